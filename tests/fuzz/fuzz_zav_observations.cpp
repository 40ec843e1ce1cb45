// Fuzz target of Zav's observation reader: any bytes, as an observation file and two files
// it may include, read against a few known points into small tables.
#include "Fuzz_Zav.h"
#include "Lecture_Zav.h"

namespace {

template <class T>
void Verifie_Paires(const zav::Donnees& d, const plateforme::Tableau<T>& t) {
  for (const T& m : t)
    if (m.Station < 1 || m.Station > d.NbPoints() || m.Vise < 1 || m.Vise > d.NbPoints() || !std::isfinite(m.Valeur))
      __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const bool points = [] {
    fuzz::Ecrit("points.cor", "0 S1 0 0 0 0 0\n1 A 10 0 0 0.01 0.01\n0 B 0 10 0 0 0\n");
    return true;
  }();
  (void)points;
  fuzz::Ecrit_Fichiers(donnees, taille, ".obs");
  zav::Donnees d;
  fuzz::Interface_Muette ui;
  fuzz::Prepare_Zav(d);
  d.Limites.Points = 20;
  d.Limites.Observations = 20;
  d.Limites.Tours = 5;
  d.NomCoordonnees = "points.cor";
  zav::Lit_Coordonnees(d, ui);
  d.NomObservations = "main.obs";
  zav::Lit_Observations(d, ui);
  Verifie_Paires(d, d.Distances);
  Verifie_Paires(d, d.Azimuts);
  Verifie_Paires(d, d.Zenithales);
  Verifie_Paires(d, d.Denivelees);
  Verifie_Paires(d, d.Gisements);
  for (const zav::Type_Azimut& a : d.Azimuts)
    if (a.Tour < 0 || a.Tour > d.NbTours()) __builtin_trap();
  if (d.NbTours() > d.Limites.Tours || d.NbPoints() > d.Limites.Points) __builtin_trap();
  d.FichierListing.Abandonne();
  return 0;
}
