// What the fuzz targets of the adjustment program's readers share: the files of
// Fuzz_Fichiers.h and a run's data with its listing.
#pragma once

#include "Fuzz_Fichiers.h"
#include "Globales.h"
#include "Interface.h"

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

// The data of the observation files of the input ("main.obs" and the files it includes),
// read against the points of "points.cor", with tables small enough for inputs to fill.
inline void Prepare_Observations(Donnees& d, const uint8_t* donnees, size_t taille) {
  Ecrit_Fichiers(donnees, taille, ".obs");
  Prepare(d, donnees, taille);
  d.CapaciteMesures = 40;
  d.CapaciteCliches = 5;
  d.CapaciteReperes = 5;
  d.NomCoordonnees = "points.cor";
  d.NomObservations = "main.obs";
}

// A seam that shows nothing and accepts the review as it stands.
struct Interface_Silencieuse : Interface_Quilom {
  void Boite_Message(const std::string&) override {}
  void Montre_Messages(const std::vector<std::string>&) override {}
  void Panneau(int, const std::string&) override {}
  bool Pompe() override { return false; }
  Choix_Revue Revue_Residus(Donnees&) override { return Choix_Revue::Accepter; }
};

}  // namespace fuzz
