// Every output of a run of the adjustment program made to fail, at each of its steps in
// turn: the run is that of the button "calcul" on a network with topographic measures in an
// included file, a photogrammetric block and a frame, with the inverse saved, so that it
// writes every file it can write. Whatever fails, no earlier file is lost or left half
// written, nothing stays under a temporary name, the failure is reported and the run ends
// with a status that says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "Calcul.h"
#include "Chantier.h"
#include "Modele_Reseau.h"
#include "Outils_Test.h"
#include "Pannes_Ecriture.h"
#include "Reseau_Photo.h"

namespace {

using namespace modele_photo;
using namespace reseau_photo;

// Four tied points and two free ones under one camera of a block, a frame on a free
// station, and slope distances between the ground points.
Reseau_Photo Reseau_Petit() {
  Reseau_Photo r;
  auto point = [&r](const std::string& n, V3 v, int contrainte, double e) {
    r.Points.push_back({n, v, {v[0] + e, v[1] - 0.7 * e, v[2] + 0.5 * e}, contrainte});
  };
  point("G1", {-40, -35, 100}, 1, 0);
  point("G2", {45, -30, 102}, 1, 0);
  point("G3", {40, 42, 98}, 1, 0);
  point("G4", {-38, 40, 101}, 1, 0);
  point("G5", {0, 0, 105}, 0, 0.3);
  point("G6", {20, -10, 99}, 0, 0.3);
  point("T1", {52, -48, 101.6}, 0, 2);
  Capteur k;
  k.Focale = 100;
  r.Cameras.push_back({"C1", {-10, 0, 170}, Produit(Rz(0.3), Produit(Rx(0.04), Ry(-0.02))), k,
                       {"G1", "G2", "G3", "G4", "G5", "G6"}, true});
  r.Reperes.push_back({"T1", {52, -48, 101.6}, Produit(Rz(2.0), Rx(0.1)), {{"G1", 0}, {"G2", 0}, {"G5", 0}, {"G6", 0}}});
  return r;
}

// The outputs of the run, by their names in its folder.
const std::vector<std::string> Sorties = {"res.qlm",     "res.new",       "new/obs.obs", "new/topo.obs",
                                          "##INVERS##.MAT", "projet.qlx", "res.apx.new", "r1.xyz",
                                          "res.svg"};

class Pannes_Quilom : public ::testing::Test {
 protected:
  void SetUp() override {
    const Reseau_Photo r = Reseau_Petit();
    r.Ecrit(dossier);
    std::string topo;
    const std::pair<const char*, const char*> paires[] = {{"G1", "G5"}, {"G2", "G5"}, {"G3", "G6"},
                                                          {"G4", "G6"}, {"G5", "G6"}, {"G1", "G6"}};
    for (const auto& [s, v] : paires) {
      const V3 a = r.P(s).Vrai, b = r.P(v).Vrai;
      const double l = modele::Observation(3, modele::R45, 0.12, {a[0], a[1], a[2]}, 0, {b[0], b[1], b[2]}, 0);
      topo += std::string("3 ") + s + " " + v + " " + F(l, 6) + " 0.001 0 0 0\r\n";
    }
    dossier.Ecrit("topo.obs", topo);
    dossier.Ecrit("obs.obs", dossier.Lit("obs.obs") + "@topo.obs\r\n");
    // The outputs of an earlier run, which a failed one must leave as they are.
    for (const std::string& f : Sorties)
      if (f != "r1.xyz") dossier.Ecrit(f, "ancien " + f + "\r\n");
    avant = Etat_De(dossier.Chemin());
  }

  // One run of "calcul" with adjustment, inverse and the list of unknowns, the origin to be
  // computed (so that the project is written twice).
  Statut_Calcul Lance(Interface_Test& ui) {
    Donnees e;
    Initialise_Globales(e, [](const char*) -> const char* { return nullptr; });
    e.DossierCourant = dossier.Chemin();
    e.NomChantier = "projet.qlx";
    e.NbChiffres = 4;
    Demande_Calcul q;
    q.Coordonnees = "points.cor";
    q.Observations = "obs.obs";
    q.Sortie = "res";
    q.Compenser = true;
    q.Inverser = true;
    q.SauveInverse = true;
    return BBCalculClick(e, ui, q);
  }

  Dossier_Test dossier;
  Etat_Dossier avant;
};

TEST_F(Pannes_Quilom, Sans_Panne_Chaque_Sortie_Passe_Par_Un_Fichier_Temporaire) {
  Pannes_Ecriture pannes(dossier.Chemin());
  Interface_Test ui;
  ASSERT_EQ(Lance(ui), Statut_Calcul::Termine);
  EXPECT_TRUE(ui.Boites.empty()) << ui.Boites[0];
  std::set<std::string> ecrits;
  for (const auto& [f, trace] : pannes.Traces()) {
    ecrits.insert(f);
    EXPECT_EQ(trace.Etapes.front(), Etape_Sortie::Creation) << f;
    EXPECT_EQ(trace.Etapes.back(), Etape_Sortie::Renommage) << f;
  }
  EXPECT_EQ(ecrits, std::set<std::string>(Sorties.begin(), Sorties.end()));
  // Every file that changed or appeared was written through the class.
  for (const auto& [f, contenu] : Etat_De(dossier.Chemin())) {
    auto it = avant.find(f);
    if (it == avant.end() || it->second != contenu) {
      EXPECT_TRUE(ecrits.count(f)) << f;
    }
  }
  // The project once, before the readers: an origin the preparation computes is not
  // written into it.
  EXPECT_EQ(pannes.Traces().at("projet.qlx").Versions.size(), 1u);
}

// A run stopped by a close during the review writes no output but the project, which it
// wrote before it read anything: the listing begun is dropped, so that nothing can fail
// when the run ends, and every other file is as it was.
TEST_F(Pannes_Quilom, Calcul_Arrete_N_Ecrit_Que_Le_Projet) {
  Pannes_Ecriture pannes(dossier.Chemin());
  Interface_Test ui;
  ui.Pendant_Revue = [](Donnees& d) { d.Fermeture_Demandee = true; };
  const Statut_Calcul s = Lance(ui);
  EXPECT_EQ(s, Statut_Calcul::Annule);
  EXPECT_EQ(Code_Sortie(s), 1);
  EXPECT_EQ(ui.Boites, std::vector<std::string>{});
  for (const auto& [f, trace] : pannes.Traces()) {
    const bool remplace =
        std::find(trace.Etapes.begin(), trace.Etapes.end(), Etape_Sortie::Renommage) != trace.Etapes.end();
    EXPECT_EQ(remplace, f == "projet.qlx") << f;
  }
  for (const auto& [f, contenu] : Etat_De(dossier.Chemin()))
    if (f != "projet.qlx") {
      EXPECT_EQ(contenu, avant.at(f)) << f;
    }
}

class Pannes_Quilom_Sortie : public Pannes_Quilom, public ::testing::WithParamInterface<std::string> {};

TEST_P(Pannes_Quilom_Sortie, Chaque_Etape_Echoue_A_Son_Tour) {
  const std::string sortie = GetParam();
  const std::string chemin = (dossier.Chemin() / sortie).lexically_normal().string();
  const int n = Chaque_Etape_Echoue(dossier.Chemin(), avant, sortie, [&](const Pannes_Ecriture::Cas* cas) {
    Interface_Test ui;
    const Statut_Calcul s = Lance(ui);
    if (!cas) {
      ASSERT_EQ(s, Statut_Calcul::Termine);
      return;
    }
    // Reported in a box, naming the file there or in the listing (a copy: the box counts
    // the copies, the listing names them).
    ASSERT_FALSE(ui.Boites.empty());
    bool nomme = false;
    for (const std::string& b : ui.Boites) nomme = nomme || b.find(chemin) != std::string::npos;
    if (!nomme && sortie != "res.qlm") nomme = dossier.Lit("res.qlm").find(chemin) != std::string::npos;
    EXPECT_TRUE(nomme) << ui.Boites[0];
    EXPECT_NE(s, Statut_Calcul::Termine);
    EXPECT_EQ(Code_Sortie(s), 1);
  });
  EXPECT_GE(n, 5);
}

INSTANTIATE_TEST_SUITE_P(Sorties, Pannes_Quilom_Sortie, ::testing::ValuesIn(Sorties), Nom_De_Sortie);

}  // namespace
