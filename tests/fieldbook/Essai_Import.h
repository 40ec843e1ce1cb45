// What the import tests share: a fresh field book with its scratch folder, files written
// line by line, the tree's measurements, the file's account, and the adjustment program's
// reader run over an exported file.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Import.h"
#include "Lecture.h"
#include "Outils_Carnet.h"
#include "Outils_Test.h"

inline std::string Lignes(const std::vector<std::string>& l, const char* fin = "\r\n") {
  std::string t;
  for (const auto& x : l) t += x + fin;
  return t;
}

struct Essai_Import : ::testing::Test {
  Carnet c{Collation_Francaise()};
  Interface_Carnet_Test ui;
  Dossier_Test dossier;
  fs::path Ecrit(const std::string& nom, const std::string& contenu) { return dossier.Ecrit(nom, contenu); }
  // A fixture of tests/data/carnex, written from the formats' public descriptions, copied
  // into the test's folder under its own name (a GSI file names its first station).
  fs::path Fixture(const std::string& nom) {
    const fs::path copie = dossier / nom;
    fs::copy_file(fs::path(QUILOM_TEST_DATA) / "carnex" / nom, copie, fs::copy_options::overwrite_existing);
    return copie;
  }
  Noeud& Station(size_t i) { return *c.ListeMesures.Stations()[i]; }
  TMesure& Mesure(size_t s, size_t m) { return *Station(s).Enfants[m]->Mesure; }
  // The lines of the account of the `i`-th file that gave one.
  std::vector<std::string> Compte(size_t i = 0) const {
    return i < ui.Comptes_Rendus.size() ? ui.Comptes_Rendus[i].second : std::vector<std::string>{};
  }
};

// The observation file `obs` of the folder read by quilom's reader against the points of
// `points` (the text of a coordinate file); the listing is closed afterwards.
inline void Relit_Observations(Donnees& d, const Dossier_Test& dossier, const std::string& points,
                               const std::string& obs) {
  dossier.Ecrit("relu.cor", points);
  d.DossierCourant = dossier.Chemin();
  ASSERT_TRUE(d.FichierListing.Cree(dossier / "relu.qlm"));
  d.NomCoordonnees = "relu.cor";
  Lit_Coordonnees(d);
  d.NomObservations = obs;
  Lit_Observations(d);
  d.FichierListing.Ferme();
}

// The horizontal directions of an observation file read by quilom that no round takes: a
// direction (code 5) belongs to the round opened last (code 7) at its station, and quilom
// stops at one that comes before any. Each as "station > target".
inline std::vector<std::string> Directions_Sans_Tour(const Donnees& d) {
  std::set<int32_t> ouvertes;
  std::vector<std::string> r;
  for (const Type_Mesure& m : d.Mesures) {
    if (m.Code == Mes_Reference)
      ouvertes.insert(m.Station);
    else if (m.Code == Mes_Direction && !ouvertes.count(m.Station))
      r.push_back(d.Points[m.Station].Nom + " > " + d.Points[m.Vise].Nom);
  }
  return r;
}
