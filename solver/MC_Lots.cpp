// Equations formed on several threads and added as if one after the other.
//
// The threads form the batches of the pieces, any piece on any thread; each
// thread then adds every batch, in the order of the pieces, to its own part of
// the store only: the terms of a run of consecutive columns, and the same rows
// of the constant-term column. Every term thus receives its additions from one
// thread, in the order of the equations, each addition the product that
// Ajoute_Equation adds: the store holds the same bits as after the same
// equations added one by one, whatever the number of threads.
#include "MoindresCarres.h"

#include "Equipe.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

void Lot_Equations::Vide()
{
  Cols.clear();
  Vals.clear();
  Fins.clear();
  Poids.clear();
  Parts.clear();
  Erreur = nullptr;
}

void MC_Plein::Ajoute_Au_Lot(Lot_Equations& Lot, const double* Coefs, const int32_t* Inconnues, int32_t Nombre,
                             double Sigma) const
{
  Ajoute_Au_Lot_Inconnues(Lot, Coefs, Inconnues, Nombre, Sigma, nullptr);
}

void MC_Plein::Ajoute_Au_Lot_Inconnues(Lot_Equations& Lot, const double* Coefs, const int32_t* Inconnues,
                                       int32_t Nombre, double Sigma, const int32_t* Colonne_De) const
{
  // A batch stops at its first refused equation.
  if (Lot.Erreur || Nombre <= 0)
    return;
  constexpr int32_t Pile = 32;
  int32_t Cols_P[Pile], Cl_P[Pile];
  double V_P[Pile];
  std::vector<int32_t> Cols_V, Cl_V;
  std::vector<double> V_V;
  int32_t* Cols = Cols_P;
  int32_t* Cl = Cl_P;
  double* V = V_P;
  if (Nombre > Pile) {
    Cols_V.resize(static_cast<size_t>(Nombre));
    Cl_V.resize(static_cast<size_t>(Nombre));
    V_V.resize(static_cast<size_t>(Nombre));
    Cols = Cols_V.data();
    Cl = Cl_V.data();
    V = V_V.data();
  }
  int32_t m = 0;
  try {
    Colonnes_Des_Inconnues(Inconnues, Nombre, Colonne_De, Cols);
    if (!(Sigma > 0.0))
      return;
    m = Fusionne(Coefs, Cols, Nombre, Cl, V);
  } catch (...) {
    Lot.Erreur = std::current_exception();
    return;
  }
  // In increasing column order (a few terms): the products do not depend on it.
  for (int32_t a = 1; a < m; ++a)
    for (int32_t b = a; b > 0 && Cl[b - 1] > Cl[b]; --b) {
      std::swap(Cl[b - 1], Cl[b]);
      std::swap(V[b - 1], V[b]);
    }
  Lot.Cols.insert(Lot.Cols.end(), Cl, Cl + m);
  Lot.Vals.insert(Lot.Vals.end(), V, V + m);
  Lot.Fins.push_back(static_cast<int32_t>(Lot.Cols.size()));
  Lot.Poids.push_back(1.0 / (Sigma * Sigma));
}

// The parts that each equation of the batch adds to: those of its columns
// (a term goes to the part of its column), and, since every equation has a
// constant term, those of its rows in the constant-term column, which are
// the parts of its columns again.
void MC_Plein::Marque_Parts(Lot_Equations& Lot) const
{
  Lot.Parts.resize(Lot.Poids.size());
  int32_t Debut = 0;
  for (size_t e = 0; e < Lot.Poids.size(); ++e) {
    uint64_t Parts = 0;
    for (int32_t a = Debut; a < Lot.Fins[e]; ++a)
      Parts |= uint64_t{1} << Part_De[static_cast<size_t>(Lot.Cols[static_cast<size_t>(a)])];
    Lot.Parts[e] = Parts;
    Debut = Lot.Fins[e];
  }
}

void MC_Plein::Partage_Stock(int32_t Nf)
{
  const int32_t n = Nb_Inconnues;
  Part_De.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t t = 0; t < Nf; ++t) {
    const int32_t a = static_cast<int32_t>(static_cast<int64_t>(n) * t / Nf);
    const int32_t b = static_cast<int32_t>(static_cast<int64_t>(n) * (t + 1) / Nf);
    std::fill(Part_De.begin() + a, Part_De.begin() + b, static_cast<uint8_t>(t));
  }
  Part_De[static_cast<size_t>(n)] = static_cast<uint8_t>(Nf - 1);
}

void MC_Plein::Ajoute_Part_Lot(const Lot_Equations& Lot, int32_t Part)
{
  const uint64_t Bit = uint64_t{1} << Part;
  const int32_t n = Nb_Inconnues;
  const uint8_t* Part_Col = Part_De.data();
  const int32_t* Cl = Lot.Cols.data();
  const double* V = Lot.Vals.data();
  double* Constante = Colonne_Stock(n, 0);
  const int32_t Ne = Lot.Nombre();
  int32_t Debut = 0;
  for (int32_t e = 0; e < Ne; ++e) {
    const int32_t Fin = Lot.Fins[static_cast<size_t>(e)];
    if (Lot.Parts[static_cast<size_t>(e)] & Bit) {
      const double w = Lot.Poids[static_cast<size_t>(e)];
      for (int32_t q = Debut; q < Fin; ++q) {
        const int32_t c = Cl[q];
        const double vq = V[q];
        if (c < n) {
          if (Part_Col[c] != Part)
            continue;
          double* Col = Stock.get() + Colonnes[static_cast<size_t>(c)].Origine;
          for (int32_t p = Debut; p <= q; ++p)
            Col[Cl[p]] += (V[p] * vq) * w;
        } else {
          for (int32_t p = Debut; p <= q; ++p)
            if (Part_Col[Cl[p]] == Part)
              Constante[Cl[p]] += (V[p] * vq) * w;
        }
      }
    }
    Debut = Fin;
  }
}

void MC_Plein::Ajoute_Lots(int32_t Nb_Morceaux, const std::function<void(int32_t, Lot_Equations&)>& Forme)
{
  if (Colonnes.empty())
    throw std::logic_error("Ajoute_Equation: la structure n'est pas preparee");
  if (Nb_Morceaux <= 0)
    return;
  constexpr int32_t Parts_Max = 64; // bits of Lot_Equations::Parts
  const int32_t n = Nb_Inconnues;
  int32_t Nf = Nb_Fils > 0 ? Nb_Fils : equipe::Coeurs();
  Nf = std::clamp<int32_t>(Nf, 1, std::min<int32_t>({Parts_Max, Nb_Morceaux, std::max<int32_t>(1, n)}));
  Partage_Stock(Nf);
  if (static_cast<int32_t>(Lots.size()) < Nb_Morceaux)
    Lots.resize(static_cast<size_t>(Nb_Morceaux));
  for (int32_t k = 0; k < Nb_Morceaux; ++k)
    Lots[static_cast<size_t>(k)].Vide();

  std::vector<std::atomic<uint8_t>> Pret(static_cast<size_t>(Nb_Morceaux));
  std::atomic<int32_t> Prochain{0};          // next piece to form
  std::atomic<uint32_t> Formes{0};           // pieces formed, for the waits
  std::atomic<int32_t> Dernier{Nb_Morceaux}; // past the last batch to add: the first refused one
  std::atomic<bool> Arret{false};
  // How far the calling thread is, for Rappel: the pieces formed by all and
  // the batches it added.
  const int64_t Total = 2 * static_cast<int64_t>(Nb_Morceaux);
  int64_t Fait = 0;
  auto Suite = [&]() {
    const int64_t f = Fait + std::min(Prochain.load(std::memory_order_relaxed), Nb_Morceaux);
    if (!Arret.load(std::memory_order_relaxed) && !Poursuit(Etape_Resolution::Formation, f, Total)) {
      Arret.store(true, std::memory_order_relaxed);
      Formes.fetch_add(1, std::memory_order_release);
      Formes.notify_all();
    }
    return !Arret.load(std::memory_order_relaxed);
  };
  auto Forme_Un = [&](int32_t k) {
    Lot_Equations& L = Lots[static_cast<size_t>(k)];
    try {
      Forme(k, L);
    } catch (...) {
      if (!L.Erreur)
        L.Erreur = std::current_exception();
    }
    Marque_Parts(L);
    if (L.Erreur) {
      int32_t d = Dernier.load(std::memory_order_relaxed);
      while (k + 1 < d && !Dernier.compare_exchange_weak(d, k + 1, std::memory_order_relaxed))
        ;
    }
    Pret[static_cast<size_t>(k)].store(1, std::memory_order_release);
    Formes.fetch_add(1, std::memory_order_release);
    Formes.notify_all();
  };
  equipe::Lance_Equipe(Nf, [&](int32_t Rang) {
    const bool Appelant = Rang == 0;
    for (int32_t Suivant = 0;;) {
      if (Arret.load(std::memory_order_relaxed))
        return;
      // The next batch to add once it is formed, else a piece to form, else a wait.
      if (Suivant < Dernier.load(std::memory_order_relaxed) &&
          Pret[static_cast<size_t>(Suivant)].load(std::memory_order_acquire)) {
        Ajoute_Part_Lot(Lots[static_cast<size_t>(Suivant)], Rang);
        ++Suivant;
        if (Appelant) {
          ++Fait;
          if (!Suite())
            return;
        }
        continue;
      }
      if (Suivant >= Dernier.load(std::memory_order_acquire))
        return;
      if (Prochain.load(std::memory_order_relaxed) < Nb_Morceaux) {
        const int32_t k = Prochain.fetch_add(1, std::memory_order_relaxed);
        if (k < Nb_Morceaux) {
          Forme_Un(k);
          if (Appelant && !Suite())
            return;
          continue;
        }
      }
      const uint32_t Vu = Formes.load(std::memory_order_acquire);
      equipe::Attend(Formes, [&] {
        return Formes.load(std::memory_order_acquire) != Vu || Arret.load(std::memory_order_relaxed) ||
               Pret[static_cast<size_t>(Suivant)].load(std::memory_order_acquire);
      });
    }
  });
  if (Arret.load(std::memory_order_relaxed))
    throw Resolution_Interrompue();
  Inverse_Pret = false;
  const int32_t Fin = Dernier.load(std::memory_order_relaxed);
  for (int32_t k = 0; k < Fin; ++k)
    Nb_Equations += Lots[static_cast<size_t>(k)].Nombre();
  if (Lots[static_cast<size_t>(Fin) - 1].Erreur)
    std::rethrow_exception(Lots[static_cast<size_t>(Fin) - 1].Erreur);
}
