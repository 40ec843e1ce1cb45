/*
 * Runs teams of threads on a pool that grows as teams need it. Each worker sleeps on its own
 * Signal counter. Lance publishes the task in Courante, sets Restants, bumps each worker's Signal,
 * runs rank 0 on the caller and waits until Restants reaches 0. The first exception thrown by any
 * rank is kept and rethrown on the caller. Pour_Chaque deals pieces out from a shared atomic
 * counter, and Barriere releases its waiters by bumping a generation number.
 */
#include "Equipe.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace equipe {

namespace {

// Set only while a task runs, so a task that starts a team is refused before Verrou is taken.
thread_local bool Dans_Une_Equipe = false;

// The pool: one thread per rank above 0 used so far, each asleep on its own
// signal until a team needs it.
class Reserve {
public:
  ~Reserve()
  {
    // Arret is set before the signals, so each woken worker sees it and returns instead of running
    // a task.
    Arret.store(true, std::memory_order_release);
    for (auto& P : Postes) {
      P->Signal.fetch_add(1, std::memory_order_release);
      P->Signal.notify_one();
    }
    for (auto& P : Postes)
      if (P->Fil.joinable())
        P->Fil.join();
  }

  void Lance(int32_t Nb, const std::function<void(int32_t)>& Tache)
  {
    if (Dans_Une_Equipe)
      throw std::logic_error("Lance_Equipe: une tache ne lance pas d'equipe");
    std::lock_guard<std::mutex> Une_Equipe(Verrou);
    // Threads are only ever added. After a team of 8, a team of 4 wakes ranks 1 to 3, and ranks 4
    // to 7 stay asleep.
    while (static_cast<int32_t>(Postes.size()) < Nb - 1) {
      auto P = std::make_unique<Poste>();
      const int32_t Rang = static_cast<int32_t>(Postes.size()) + 1;
      Poste* Q = P.get();
      Postes.push_back(std::move(P));
      // Q stays valid after the move because the Poste lives on the heap and the vector only holds
      // its pointer.
      Q->Fil = std::thread([this, Q, Rang] { Travaille(*Q, Rang); });
    }
    Courante = &Tache;
    Erreur = nullptr;
    // Restants is set before any signal, so no worker can count down before it holds Nb - 1.
    Restants.store(Nb - 1, std::memory_order_relaxed);
    for (int32_t r = 1; r < Nb; ++r) {
      Postes[static_cast<size_t>(r) - 1]->Signal.fetch_add(1, std::memory_order_release);
      Postes[static_cast<size_t>(r) - 1]->Signal.notify_one();
    }
    Execute(0);
    Attend(Restants, [&] { return Restants.load(std::memory_order_acquire) == 0; });
    Courante = nullptr;
    if (Erreur)
      std::rethrow_exception(Erreur);
  }

private:
  struct Poste {
    std::atomic<uint32_t> Signal{0};
    std::thread Fil;
  };

  void Execute(int32_t Rang)
  {
    Dans_Une_Equipe = true;
    try {
      (*Courante)(Rang);
    } catch (...) {
      std::lock_guard<std::mutex> L(Verrou_Erreur);
      // Only the first exception is kept, and later ones are dropped.
      if (!Erreur)
        Erreur = std::current_exception();
    }
    Dans_Une_Equipe = false;
  }

  void Travaille(Poste& P, int32_t Rang)
  {
    uint32_t Vu = 0;
    for (;;) {
      // wait returns once Signal differs from Vu. Vu is then updated, so each bump runs the task
      // once.
      P.Signal.wait(Vu, std::memory_order_acquire);
      Vu = P.Signal.load(std::memory_order_acquire);
      if (Arret.load(std::memory_order_acquire))
        return;
      Execute(Rang);
      // The worker whose decrement takes Restants from 1 to 0 wakes the caller that waits in
      // Lance.
      if (Restants.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Restants.notify_all();
    }
  }

  std::mutex Verrou; // one team at a time
  std::vector<std::unique_ptr<Poste>> Postes;
  const std::function<void(int32_t)>* Courante = nullptr;
  std::atomic<int32_t> Restants{0};
  std::exception_ptr Erreur;
  std::mutex Verrou_Erreur;
  std::atomic<bool> Arret{false};
};

Reserve& La_Reserve()
{
  static Reserve R;
  return R;
}

} // namespace

void Lance_Equipe(int32_t Nb, const std::function<void(int32_t)>& Tache)
{
  if (Nb <= 1) {
    Tache(0);
    return;
  }
  La_Reserve().Lance(Nb, Tache);
}

int32_t Coeurs()
{
  // hardware_concurrency may give 0, which is raised to 1.
  static const int32_t N = std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
  return N;
}

int32_t Fils_Pour(int32_t Nb_Fils, int32_t Nb)
{
  // For example, on 8 cores, Fils_Pour(0, 3) gives 3 and Fils_Pour(2, 0) gives 1.
  const int32_t Nf = Nb_Fils > 0 ? Nb_Fils : Coeurs();
  return std::max<int32_t>(1, std::min(Nf, Nb));
}

bool Pour_Chaque(int32_t Nf, int32_t Nb, const std::function<void(int32_t, int32_t)>& Tache,
                 const std::function<bool(int32_t)>& Suite)
{
  std::atomic<int32_t> Prochain{0};
  std::atomic<bool> Arret{false};
  Lance_Equipe(std::max<int32_t>(1, std::min(Nf, Nb)), [&](int32_t Rang) {
    for (;;) {
      if (Arret.load(std::memory_order_relaxed))
        return;
      // Only rank 0 asks Suite. Prochain can run past Nb as threads overshoot, so it is capped at
      // Nb.
      if (Rang == 0 && Suite && !Suite(std::min(Prochain.load(std::memory_order_relaxed), Nb))) {
        Arret.store(true, std::memory_order_relaxed);
        return;
      }
      const int32_t k = Prochain.fetch_add(1, std::memory_order_relaxed);
      // Each k is taken once from the counter. A thread that draws k >= Nb has no piece left and
      // ends.
      if (k >= Nb)
        return;
      Tache(k, Rang);
    }
  });
  return !Arret.load(std::memory_order_relaxed);
}

void Barriere::Attend()
{
  const uint32_t g = Generation.load(std::memory_order_acquire);
  // g is read before arriving so that a bump in between is not missed. The last of the Nb arrivals
  // resets Arrivees before bumping Generation, so the next round counts from 0.
  if (Arrivees.fetch_add(1, std::memory_order_acq_rel) == Nb - 1) {
    Arrivees.store(0, std::memory_order_relaxed);
    Generation.fetch_add(1, std::memory_order_release);
    Generation.notify_all();
    return;
  }
  equipe::Attend(Generation, [&] { return Generation.load(std::memory_order_acquire) != g; });
}

} // namespace equipe
