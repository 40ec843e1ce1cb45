// What the fuzz targets of Zav's readers share: an interface that shows nothing, and the
// run's folder and listing in the private folder.
#pragma once

#include <cmath>
#include <string>

#include "Fuzz_Fichiers.h"
#include "Global.h"
#include "Interface_Zav.h"

namespace fuzz {

struct Interface_Muette : zav::Interface_Zav {
  void Affiche(const std::string&, int32_t) override {}
  void Boite_Message(const std::string&) override {}
  bool Question(const std::string&) override { return true; }
  void Vide_Departs() override {}
  void Ajoute_Depart(const std::string&) override {}
};

inline void Prepare_Zav(zav::Donnees& d) {
  d.DossierCourant = Dossier();
  d.DossierCalcul = Dossier();
  d.FichierListing.Cree(Dossier() / "liste.zav");
}

}  // namespace fuzz
