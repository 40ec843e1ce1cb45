// Fuzz target of the coordinate reader: any bytes, as a coordinate file and two files it
// may include, must read without a crash or a read out of bounds.
#include "Fuzz_Commun.h"
#include "Lecture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  fuzz::Ecrit_Fichiers(donnees, taille, ".cor");
  Donnees d;
  fuzz::Prepare(d, donnees, taille);
  d.CapacitePoints = 50;  // small enough for inputs to reach the limit
  d.NomCoordonnees = "main.cor";
  Lit_Coordonnees(d);
  for (int32_t i = 1; i <= d.NbPoints(); ++i)
    if (d.Points[i].Nom.size() > Longueur_Nom) __builtin_trap();
  d.FichierListing.Abandonne();
  return 0;
}
