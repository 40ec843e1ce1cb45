// Fuzz target of Zav's coordinate reader: any bytes, as a coordinate file and two files it
// may include, read into small tables.
#include "Fuzz_Zav.h"
#include "Lecture_Zav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  fuzz::Ecrit_Fichiers(donnees, taille, ".cor");
  zav::Donnees d;
  fuzz::Interface_Muette ui;
  fuzz::Prepare_Zav(d);
  d.Limites.Points = 30;
  d.NomCoordonnees = "main.cor";
  zav::Lit_Coordonnees(d, ui);
  if (d.NbPoints() > d.Limites.Points) __builtin_trap();
  for (const zav::Type_Point_Approche& p : d.Points) {
    // The flags and the status agree, and no value of a point is other than finite.
    if ((p.Statut == zav::Statut_Fichier) != (p.PlaniConnue && p.AltiConnue)) __builtin_trap();
    if (p.Nom.size() > zav::Longueur_Nom || p.Nom.empty()) __builtin_trap();
    for (double v : {p.X, p.Y, p.Z, p.SigmaPlani, p.SigmaAlti})
      if (!std::isfinite(v)) __builtin_trap();
  }
  d.FichierListing.Abandonne();
  return 0;
}
