// Fuzz target of the block reader: any bytes, as a block's .apx file, its measure file
// and a file that the block may name as a sensor file ("b.apx"), read through the block
// line of a coordinate file, then the image measures.
#include "Fuzz_Commun.h"
#include "Fuzz_Photo.h"
#include "Lecture.h"
#include "Lecture_Photo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const bool points = [] {
    fuzz::Ecrit("points.cor", "0 A 0 0 0 0 0\n1 B 10 0 0 0.01 0.01\n0 1 5 5 5 0 0\n10 main a\n");
    fuzz::Ecrit("cam.cam", "0 0 50\n0 0 0\n0\n1 2\n");
    return true;
  }();
  (void)points;
  fuzz::Ecrit_Fichiers(donnees, taille, ".apx");
  Donnees d;
  fuzz::Prepare(d, donnees, taille);
  d.CapacitePoints = 40;
  d.CapaciteCliches = 8;
  d.CapaciteCapteurs = 2;
  d.CapaciteMesuresPhoto = 30;
  d.NomCoordonnees = "points.cor";
  Lit_Coordonnees(d);
  Lit_Mesures_Photo(d);
  fuzz::Verifie_Photo(d);
  d.FichierListing.Abandonne();
  return 0;
}
