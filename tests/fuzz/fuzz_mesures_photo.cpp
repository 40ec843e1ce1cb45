// Fuzz target of the measure files of images declared in an observation file: any bytes
// as two such files ("main.txt", "a.txt"), either of which may name the third ("b.txt")
// as its sensor file.
#include "Fuzz_Commun.h"
#include "Fuzz_Photo.h"
#include "Lecture.h"
#include "Lecture_Photo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const bool fichiers = [] {
    fuzz::Ecrit("points.cor", "0 S 0 0 100 0 0\n1 A 10 0 0 0.01 0.01\n0 B 0 10 0 0 0\n0 1 5 5 5 0 0\n");
    fuzz::Ecrit("images.obs", "10 S main.txt\n10 A a.txt\n10 S main.txt\n");
    fuzz::Ecrit("cam.cam", "0 0 50\n0 0 0\n0\n1 2\n");
    return true;
  }();
  (void)fichiers;
  fuzz::Ecrit_Fichiers(donnees, taille, ".txt");
  Donnees d;
  fuzz::Prepare(d, donnees, taille);
  d.CapaciteCapteurs = 2;
  d.CapaciteMesuresPhoto = 30;
  d.NomCoordonnees = "points.cor";
  Lit_Coordonnees(d);
  d.NomObservations = "images.obs";
  Lit_Observations(d);
  Lit_Mesures_Photo(d);
  fuzz::Verifie_Photo(d);
  for (const Type_Cliche& c : d.Cliches) fuzz::Verifie(d.ErreurDonnees || (c.Capteur >= 1 && c.SigmaImage > 0));
  d.FichierListing.Abandonne();
  return 0;
}
