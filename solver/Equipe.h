// Teams of threads for the solver: a pool of threads that sleep between
// teams, and waits that look for a short while, then sleep until woken.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace equipe {

inline void Pause_Processeur()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __builtin_ia32_pause();
#endif
}

// How long a waiting thread keeps looking before it sleeps: about the time
// the system takes to wake a sleeping thread.
inline constexpr std::chrono::microseconds Duree_Guet{20};

// Waits until Est_Pret() holds. Whoever makes it hold changes Valeur after
// that and notifies it (notify_all); the waiting thread looks for Duree_Guet,
// then sleeps on Valeur and looks again when it changes.
template <class T, class Pret>
void Attend(const std::atomic<T>& Valeur, Pret&& Est_Pret)
{
  if (Est_Pret())
    return;
  const auto Debut = std::chrono::steady_clock::now();
  for (int32_t Tour = 1;; ++Tour) {
    Pause_Processeur();
    if (Est_Pret())
      return;
    if ((Tour & 31) == 0 && std::chrono::steady_clock::now() - Debut > Duree_Guet)
      break;
  }
  for (;;) {
    const T v = Valeur.load(std::memory_order_acquire);
    if (Est_Pret())
      return;
    Valeur.wait(v, std::memory_order_acquire);
  }
}

// Runs Tache(rang) for rang = 0 .. Nb - 1 on Nb threads at once: rang 0 on the
// calling thread, the others on threads of a pool, which sleep when no team
// needs them. Returns once all have finished, rethrowing the first exception
// a task threw. One team at a time; a task must not start a team itself.
void Lance_Equipe(int32_t Nb, const std::function<void(int32_t)>& Tache);

// The processor's cores, as the system gives them (asked once: the system
// reads a file to answer).
int32_t Coeurs();

// Threads for work in Nb pieces when Nb_Fils are asked (0: one per core): no
// more than the pieces, at least one.
int32_t Fils_Pour(int32_t Nb_Fils, int32_t Nb);

// Runs Tache(k, rang) for every k < Nb on Nf threads of a team, each k once,
// the pieces taken in increasing order as the threads get free (rang: the
// thread's, 0 for the calling thread). Between the pieces it takes, the
// calling thread asks Suite(pieces started); when it answers false no piece
// starts any more, and Pour_Chaque returns false once the running ones end.
// True when every piece was done.
bool Pour_Chaque(int32_t Nf, int32_t Nb, const std::function<void(int32_t, int32_t)>& Tache,
                 const std::function<bool(int32_t)>& Suite = {});

// The work on the items [0, Nb) cut in pieces of Taille, the pieces formed on the
// threads Nb_Fils asks for (Fils_Pour): Forme(debut, fin, Resultat) for each piece, the
// pieces' results returned in their order.
template <class T, class F>
std::vector<T> Par_Morceaux(int32_t Nb_Fils, size_t Nb, size_t Taille, F&& Forme)
{
  const size_t Morceaux = (Nb + Taille - 1) / Taille;
  std::vector<T> Resultats(Morceaux);
  const int32_t n = static_cast<int32_t>(Morceaux);
  Pour_Chaque(Fils_Pour(Nb_Fils, n), n, [&](int32_t k, int32_t) {
    const size_t Debut = static_cast<size_t>(k) * Taille;
    Forme(Debut, std::min(Nb, Debut + Taille), Resultats[static_cast<size_t>(k)]);
  });
  return Resultats;
}

// Barrier for a team of Nb threads.
class Barriere {
public:
  explicit Barriere(int32_t N) : Nb(N) {}
  void Attend();

private:
  const int32_t Nb;
  std::atomic<int32_t> Arrivees{0};
  std::atomic<uint32_t> Generation{0};
};

} // namespace equipe
