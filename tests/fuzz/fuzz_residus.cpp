// Fuzz target of the pass of the residual listing, which reads the observation files again
// to list every measure beside its line and to copy the files into "new": any bytes as an
// observation file and two files it may include, read by the observation reader, prepared,
// then listed. The files do not change between the two readings, so the pass must pair
// every line with the measure the reader stored from it: it never finds a file changed, and
// never leaves a copy out for that reason.
#include <string>

#include "Fuzz_Commun.h"
#include "Fichiers.h"
#include "Formate.h"
#include "Lecture.h"
#include "Lecture_Photo.h"
#include "Lecture_Reperes.h"
#include "Listing_Residus.h"
#include "Preparation.h"

using fuzz::Interface_Silencieuse;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const bool points = [] {
    fuzz::Ecrit("points.cor",
                "1 S1 0 0 0 0.01 0.01\n1 A 10 0 0 0.01 0.01\n0 B 0 10 0 0 0\n0 10 1 1 1 0 0\n0 11 2 2 2 0 0\n");
    return true;
  }();
  (void)points;
  Donnees d;
  fuzz::Prepare_Observations(d, donnees, taille);
  d.OrigineDonnee = true;
  Lit_Coordonnees(d);
  Lit_Observations(d);
  Lit_Mesures_Photo(d);
  Lit_Reperes(d);
  d.IndexNoms.clear();
  if (!d.ErreurDonnees) Prepare_Calcul(d);
  if (d.ErreurDonnees) {
    d.FichierListing.Abandonne();
    return 0;
  }
  Interface_Silencieuse ui;
  Liste_Residus(d, ui);
  if (!d.FichierListing.Ferme()) __builtin_trap();
  std::string listing;
  plateforme::Lit_Tout(fuzz::Dossier() / "liste.qlm", listing);
  const std::string change = rsfichierchange;
  if (listing.find(change.substr(change.find("%s") + 2)) != std::string::npos) __builtin_trap();
  const std::string douteuse = rscopiedouteuse;
  if (listing.find(douteuse.substr(douteuse.find("%s") + 2)) != std::string::npos) __builtin_trap();
  return 0;
}
