#include "Formation.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "Equations_Photo.h"
#include "Equipe.h"
#include "TMC.h"

namespace {

// Consecutive items of one kind, [Debut, Fin).
struct Morceau {
  enum Sorte : uint8_t { Mesures, Cliches, Reperes, Points } Genre = Mesures;
  int32_t Debut = 0, Fin = 0;
};

// About this many equations a piece: enough to pay for a handover, few enough that a
// network of a few hundred points gives every thread some.
constexpr int32_t Taille_Morceau = 256;

// The items of a pass in its order, cut into pieces; an image or a frame weighs its
// measures. The cut depends on the data only.
std::vector<Morceau> Decoupe(const Donnees& d, bool variances) {
  std::vector<Morceau> m;
  auto coupe = [&m](Morceau::Sorte genre, int32_t nombre, auto poids) {
    int32_t debut = 1, charge = 0;
    for (int32_t i = 1; i <= nombre; ++i) {
      charge += std::max<int32_t>(1, poids(i));
      if (charge >= Taille_Morceau || i == nombre) {
        m.push_back({genre, debut, i + 1});
        debut = i + 1;
        charge = 0;
      }
    }
  };
  coupe(Morceau::Mesures, d.NbMesures(), [](int32_t) { return 1; });
  coupe(Morceau::Cliches, d.NbCliches(),
        [&d](int32_t i) { return d.Cliches[i].DerniereMesure - d.Cliches[i].PremiereMesure + 1; });
  coupe(Morceau::Reperes, d.NbReperes(),
        [&d](int32_t r) { return 3 * (d.Reperes[r].DerniereMesure - d.Reperes[r].PremiereMesure + 1); });
  if (!variances) coupe(Morceau::Points, d.NbPoints(), [](int32_t) { return 1; });
  return m;
}

void Forme_Morceau(Donnees& d, Contexte_Equations& c, const Morceau& m) {
  for (int32_t i = m.Debut; i < m.Fin; ++i) switch (m.Genre) {
      case Morceau::Mesures: Equation_Mesure_Topo(d, c, i); break;
      case Morceau::Cliches: Equation_Cliche(d, c, i); break;
      case Morceau::Reperes: Equation_Repere(d, c, i); break;
      case Morceau::Points: Equation_Contrainte_Point(d, c, i); break;
    }
}

// The equations of a piece formed on another thread go to its batch; one that the solver
// refuses ends the piece there, as it ends a pass made on one thread.
struct Equation_Refusee {};

class Recepteur_Lot : public Recepteur_Equations {
 public:
  Recepteur_Lot(TMC& s, Lot_Equations& lot) : s_(s), lot_(lot) {}
  int32_t Nb_Colonnes() const override { return s_.Nb_Colonnes; }
  void Ajoute_Equation(const Type_Equation& e) override {
    s_.Ajoute_Au_Lot(lot_, e.Coefs.data(), e.Inconnues.data(), e.Nombre, e.Sigma);
    if (lot_.Refuse()) throw Equation_Refusee{};
  }
  double Terme_Inverse(int32_t i, int32_t j) override { return s_.Terme_Inverse(i, j); }

 private:
  TMC& s_;
  Lot_Equations& lot_;
};

}  // namespace

bool Recepteur_TMC::Ajoute_Par_Morceaux(int32_t nb, const std::function<void(int32_t, Recepteur_Equations&)>& forme) {
  s_.Ajoute_Lots(nb, [&](int32_t k, Lot_Equations& lot) {
    Recepteur_Lot r(s_, lot);
    forme(k, r);
  });
  return true;
}

bool Recepteur_TMC::Lit_Par_Morceaux(int32_t nb, const std::function<void(int32_t)>& lit) {
  equipe::Pour_Chaque(equipe::Fils_Pour(s_.Nb_Fils, nb), nb, [&](int32_t k, int32_t) { lit(k); });
  return true;
}

void Passe_Equations(Donnees& d, Contexte_Equations& c, bool variances) {
  const std::vector<Morceau> morceaux = Decoupe(d, variances);
  const int32_t nb = static_cast<int32_t>(morceaux.size());
  // The reports of each piece, and the first piece that stopped on an error.
  std::vector<std::vector<Signalement_Mesure>> differes(morceaux.size());
  std::atomic<int32_t> echec{nb};
  auto forme = [&](int32_t k, Recepteur_Equations& r) {
    Contexte_Equations cm;
    cm.Solveur = &r;
    cm.Differes = &differes[static_cast<size_t>(k)];
    try {
      Forme_Morceau(d, cm, morceaux[static_cast<size_t>(k)]);
    } catch (...) {
      int32_t e = echec.load(std::memory_order_relaxed);
      while (k < e && !echec.compare_exchange_weak(e, k, std::memory_order_relaxed))
        ;
      throw;
    }
  };
  // What the pieces up to `fin` reported, in their order, as one thread would have.
  auto signale = [&](int32_t fin) {
    for (int32_t k = 0; k < fin; ++k)
      for (Signalement_Mesure& s : differes[static_cast<size_t>(k)]) Signale_Une_Fois(d, c, std::move(s));
  };
  bool partage = false;
  try {
    if (c.Solveur && nb > 1)
      partage = variances ? c.Solveur->Lit_Par_Morceaux(nb, [&](int32_t k) { forme(k, *c.Solveur); })
                          : c.Solveur->Ajoute_Par_Morceaux(nb, forme);
  } catch (...) {
    signale(std::min(nb, echec.load(std::memory_order_relaxed) + 1));
    throw;
  }
  if (partage) {
    signale(nb);
    return;
  }
  for (const Morceau& m : morceaux) Forme_Morceau(d, c, m);
}
