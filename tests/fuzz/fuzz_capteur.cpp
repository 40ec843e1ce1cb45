// Fuzz target of the sensor reader: any bytes as a sensor file, read twice under two
// spellings of its name (the second finds the first).
#include "Fuzz_Commun.h"
#include "Fuzz_Photo.h"
#include "Lecture_Photo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  fuzz::Ecrit_Fichiers(donnees, taille, ".cam");
  Donnees d;
  fuzz::Prepare(d, donnees, taille);
  const int32_t p = Capteur_De(d, Nom_Capteur(d, "main.cam"), "image");
  const int32_t q = Capteur_De(d, Nom_Capteur(d, "MAIN.CAM"), "image");
  fuzz::Verifie(p == -1 || (p == 1 && q == 1 && d.NbCapteurs() == 1 && d.Capteurs[1].Focale != 0));
  fuzz::Verifie(p != -1 || d.ErreurDonnees);
  fuzz::Verifie_Photo(d);
  d.FichierListing.Abandonne();
  return 0;
}
