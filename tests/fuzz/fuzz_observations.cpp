// Fuzz target of the observation reader: any bytes, as an observation file and two files
// it may include, read against a few known points.
#include "Fuzz_Commun.h"
#include "Lecture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const bool points = [] {
    fuzz::Ecrit("points.cor", "0 S1 0 0 0 0 0\n1 A 10 0 0 0.01 0.01\n0 B 0 10 0 0 0\n0 10 1 1 1 0 0\n0 11 2 2 2 0 0\n");
    return true;
  }();
  (void)points;
  Donnees d;
  fuzz::Prepare_Observations(d, donnees, taille);
  Lit_Coordonnees(d);
  Lit_Observations(d);
  for (int32_t i = 1; i <= d.NbMesures(); ++i) {
    const Type_Mesure& m = d.Mesures[i];
    if (m.Code < 0 || m.SigmaConstant < 0 || m.SigmaProportionnel < 0 || m.Station < 1 || m.Station > d.NbPoints() ||
        m.Vise < 1 || m.Vise > d.NbPoints() || m.Station == m.Vise)
      __builtin_trap();
  }
  if (d.NbTours() > d.NbMesures()) __builtin_trap();
  d.FichierListing.Abandonne();
  return 0;
}
