// What the fuzz targets of the adjustment program's readers share: the files of
// Fuzz_Fichiers.h and a run's data with its listing.
#pragma once

#include "Fuzz_Fichiers.h"
#include "Globales.h"

namespace fuzz {

// A run's data with a listing open in the private folder; a complete listing with short
// pages when the first byte is odd, to reach the page breaks too.
inline void Prepare(Donnees& d, const uint8_t* donnees, size_t taille) {
  d.DossierCourant = Dossier();
  d.ListingComplet = taille > 0 && (donnees[0] & 1);
  d.LignesParPage = 10;
  d.NbChiffres = taille > 1 ? donnees[1] % 11 : 3;
  d.FichierListing.Cree(Dossier() / "liste.qlm");
}

}  // namespace fuzz
