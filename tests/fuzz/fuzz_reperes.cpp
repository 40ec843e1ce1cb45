// Fuzz target of the frame point files: any bytes as the files of three frames, a free
// one, a levelled one and one with observed tilts; then their approximate rotations,
// which either fit a rotation or report why not; then the rewrite of the first file with
// a station block, which must read back with the same measures and stay as it is when it
// is rewritten again.
#include <cmath>

#include "Fuzz_Commun.h"
#include "Fuzz_Photo.h"
#include "Lecture.h"
#include "Lecture_Reperes.h"
#include "Rotations.h"
#include "Sorties_Photo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const bool fichiers = [] {
    fuzz::Ecrit("points.cor", "0 S 0 0 0 0 0\n1 A 10 0 0 0.01 0.01\n0 B 0 10 0 0 0\n0 C 3 4 5 0 0\n0 1 5 5 5 0 0\n");
    fuzz::Ecrit("reperes.obs", "11 S main.xyz\n11 A a.xyz 1\n11 B b.xyz 0.01 0.02 0.001\n");
    return true;
  }();
  (void)fichiers;
  fuzz::Ecrit_Fichiers(donnees, taille, ".xyz");
  Donnees d;
  fuzz::Prepare(d, donnees, taille);
  d.CapaciteMesuresRepere = 40;
  d.NomCoordonnees = "points.cor";
  Lit_Coordonnees(d);
  d.NomObservations = "reperes.obs";
  Lit_Observations(d);
  Lit_Reperes(d);
  fuzz::Verifie_Photo(d);
  d.ErreurDonnees = false;
  d.Memo.clear();
  Orientations_Approchees(d);
  for (const Type_Repere& r : d.Reperes) {
    bool rotation = true;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double s = 0;
        for (int k = 0; k < 3; ++k) s += r.Rotation[static_cast<size_t>(i * 3 + k)] * r.Rotation[static_cast<size_t>(j * 3 + k)];
        if (!(std::fabs(s - (i == j ? 1.0 : 0.0)) < 1e-9)) rotation = false;
      }
    // A frame that was not fitted was reported.
    fuzz::Verifie(rotation || d.ErreurDonnees);
  }
  fuzz::Verifie(!d.ErreurDonnees || !d.Memo.empty());
  d.FichierListing.Abandonne();

  std::string contenu;
  if (!plateforme::Lit_Tout(fuzz::Dossier() / "main.xyz", contenu)) return 0;
  const std::vector<std::string> bloc = {"*  Station    :              S", "*      1.000     2.000     3.000",
                                         "*  1.0000000 0.0000000 0.0000000", "*  0.0000000 1.0000000 0.0000000",
                                         "*  0.0000000 0.0000000 1.0000000"};
  const std::string recrit = Remplace_Bloc_Station(contenu, bloc);
  fuzz::Verifie(Remplace_Bloc_Station(recrit, bloc) == recrit);
  fuzz::Ecrit("relu.xyz", recrit);
  fuzz::Ecrit("relu.obs", "11 S main.xyz\n11 S relu.xyz\n");
  Donnees e;
  fuzz::Prepare(e, donnees, taille);
  e.CapaciteMesuresRepere = 1000;
  e.NomCoordonnees = "points.cor";
  Lit_Coordonnees(e);
  e.NomObservations = "relu.obs";
  Lit_Observations(e);
  Lit_Reperes(e);
  const Type_Repere &a = e.Reperes[1], &b = e.Reperes[2];
  fuzz::Verifie(a.DerniereMesure - a.PremiereMesure == b.DerniereMesure - b.PremiereMesure);
  for (int32_t k = 0; k <= a.DerniereMesure - a.PremiereMesure; ++k) {
    const Type_Mesure_Repere &x = e.MesuresRepere[a.PremiereMesure + k], &y = e.MesuresRepere[b.PremiereMesure + k];
    fuzz::Verifie(x.Point == y.Point && (x.X == y.X || (x.X != x.X && y.X != y.X)) && x.Sigma == y.Sigma &&
                  x.Actif == y.Actif);
  }
  e.FichierListing.Abandonne();
  return 0;
}
