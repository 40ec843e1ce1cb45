// Every output of a session of the approximate-coordinates program made to fail, at each of
// its steps in turn: "Initialisation" (the project file, the listing created), a
// computation from a departure point, "Terminer" (the ".new", the list of points not
// computed appended to the listing) and the close of the window (the listing replaces the
// old one). Whatever fails, no earlier file is lost or left half written, nothing stays
// under a temporary name, the failure is shown (a message box or a red line of the
// account), "Terminer" does not close the window when the ".new" was not written, and the
// program ends with a failure status.
#include <gtest/gtest.h>

#include <iostream>
#include <set>

#include "Calcul_Depart.h"
#include "Ecriture_Zav.h"
#include "Formate.h"
#include "Initialisation.h"
#include "Messages_Zav.h"
#include "Pannes_Ecriture.h"
#include "Terrain_Zav.h"

namespace {

using terrain::Terrain;

const std::vector<std::string> Sorties_Zav = {"zav.qlx", "res.zav", "res.new"};

class Pannes_Zav : public ::testing::Test {
 protected:
  void SetUp() override {
    Terrain t;
    t.Point("A", 1000, 2000, 100, true);
    t.Point("B", 1350, 2080, 104.5, true);
    t.Point("P", 1199.735, 2300.004, 112.207);
    t.Point("Q", 1100, 1800, 98);
    t.Tour("A", {"B", "P", "Q"});
    t.Distance_Horizontale("A", "P");
    t.Distance_Horizontale("A", "Q");
    t.Denivelee("A", "P");
    t.Denivelee("A", "Q");
    // Two points that nothing ties to the others: listed as not computed.
    t.Point("LOIN", 5000, 5000, 50);
    t.Point("LOIN2", 5100, 5000, 50);
    t.Distance_Horizontale("LOIN", "LOIN2");
    dossier.Ecrit("pts.cor", t.Coordonnees());
    dossier.Ecrit("mes.obs", t.Observations());
    for (const std::string& f : Sorties_Zav) dossier.Ecrit(f, "ancien " + f + "\r\n");
    avant = Etat_De(dossier.Chemin());
  }

  // What the person does, as the window calls the core: "Initialisation", the departure
  // point A, "Terminer" (which closes the window only when the ".new" is written; the
  // person then closes it by its close box), the close.
  struct Seance {
    zav::Donnees d;
    Interface_Zav_Test ui;
    zav::Statut_Initialisation statut{};
    bool termine = false;
  };
  void Lance(Seance& s) {
    s.d.DossierCourant = dossier.Chemin();
    s.d.NomChantier = "zav.qlx";
    s.statut = zav::Initialisation(s.d, s.ui, {"pts.cor", "mes.obs", "res"});
    if (s.statut == zav::Statut_Initialisation::Charge) zav::Calcul_Depuis_Depart(s.d, s.ui, "A");
    s.termine = zav::Ecrit_Coordonnees(s.d, s.ui);
    s.d.Vide_Tables();
    zav::Ferme_Listing(s.d, s.ui);
  }

  Dossier_Test dossier;
  Etat_Dossier avant;
};

TEST_F(Pannes_Zav, Sans_Panne_Chaque_Sortie_Passe_Par_Un_Fichier_Temporaire) {
  Pannes_Ecriture pannes(dossier.Chemin());
  Seance s;
  Lance(s);
  ASSERT_EQ(s.statut, zav::Statut_Initialisation::Charge);
  EXPECT_TRUE(s.termine);
  EXPECT_TRUE(s.ui.Boites.empty()) << s.ui.Boites[0];
  EXPECT_EQ(s.d.Code_Sortie(), 0);
  std::set<std::string> ecrits;
  for (const auto& [f, trace] : pannes.Traces()) ecrits.insert(f);
  EXPECT_EQ(ecrits, std::set<std::string>(Sorties_Zav.begin(), Sorties_Zav.end()));
  for (const auto& [f, contenu] : Etat_De(dossier.Chemin())) {
    auto it = avant.find(f);
    if (it == avant.end() || it->second != contenu) {
      EXPECT_TRUE(ecrits.count(f)) << f;
    }
  }
  // The list of points not computed went into the listing.
  EXPECT_NE(dossier.Lit("res.zav").find("LOIN"), std::string::npos);
}

class Pannes_Zav_Sortie : public Pannes_Zav, public ::testing::WithParamInterface<std::string> {};

TEST_P(Pannes_Zav_Sortie, Chaque_Etape_Echoue_A_Son_Tour) {
  const std::string sortie = GetParam();
  const std::string chemin = (dossier.Chemin() / sortie).lexically_normal().string();
  const int n = Chaque_Etape_Echoue(dossier.Chemin(), avant, sortie, [&](const Pannes_Ecriture::Cas* cas) {
    Seance s;
    Lance(s);
    if (!cas) {
      ASSERT_TRUE(s.termine);
      return;
    }
    // Shown: a box or a red line that names the file.
    std::vector<std::string> vus = s.ui.Boites;
    for (const std::string& l : s.ui.Lignes(zav::Rouge)) vus.push_back(l);
    bool nomme = false;
    for (const std::string& t : vus) nomme = nomme || t.find(chemin) != std::string::npos;
    EXPECT_TRUE(nomme) << ::testing::PrintToString(vus);
    if (sortie == "res.new") {
      EXPECT_FALSE(s.termine) << "the window closed without its .new";
    }
    EXPECT_EQ(s.d.Code_Sortie(), 1);
  });
  EXPECT_GE(n, 5);
}

INSTANTIATE_TEST_SUITE_P(Sorties, Pannes_Zav_Sortie, ::testing::ValuesIn(Sorties_Zav), Nom_De_Sortie);

// The red line of a ".new" that was created but could not be completed, then "Terminer"
// again once the disk has room: the file is written, the window closes, the program ends
// well.
TEST_F(Pannes_Zav, New_Manque_Puis_Reussi_Au_Second_Terminer) {
  Pannes_Ecriture pannes(dossier.Chemin());
  pannes.Vise({"res.new", Etape_Sortie::Ecriture, 2, 0});
  Seance s;
  s.d.DossierCourant = dossier.Chemin();
  s.d.NomChantier = "zav.qlx";
  ASSERT_EQ(zav::Initialisation(s.d, s.ui, {"pts.cor", "mes.obs", "res"}), zav::Statut_Initialisation::Charge);
  zav::Calcul_Depuis_Depart(s.d, s.ui, "A");
  const size_t rouges = s.ui.Lignes(zav::Rouge).size();
  EXPECT_FALSE(zav::Ecrit_Coordonnees(s.d, s.ui));
  ASSERT_TRUE(pannes.Declenchee());
  ASSERT_EQ(s.ui.Lignes(zav::Rouge).size(), rouges + 1);
  EXPECT_EQ(s.ui.Lignes(zav::Rouge).back(),
            plateforme::Formate(zav::rsecriturenew, {(dossier.Chemin() / "res.new").string()}));
  EXPECT_EQ(dossier.Lit("res.new"), "ancien res.new\r\n");
  EXPECT_EQ(s.d.Code_Sortie(), 1);
  EXPECT_TRUE(zav::Ecrit_Coordonnees(s.d, s.ui));
  EXPECT_NE(dossier.Lit("res.new").find("       P    1199.735"), std::string::npos) << dossier.Lit("res.new");
  EXPECT_TRUE(zav::Ferme_Listing(s.d, s.ui));
  EXPECT_EQ(s.d.Code_Sortie(), 0);
}

// A second "Initialisation" closes the listing of the first: when that fails, the old
// listing stays, the box names it and nothing is loaded; the person may try again.
TEST_F(Pannes_Zav, Listing_Precedent_Manque_A_La_Seconde_Initialisation) {
  Pannes_Ecriture pannes(dossier.Chemin());
  Seance s;
  s.d.DossierCourant = dossier.Chemin();
  s.d.NomChantier = "zav.qlx";
  ASSERT_EQ(zav::Initialisation(s.d, s.ui, {"pts.cor", "mes.obs", "res"}), zav::Statut_Initialisation::Charge);
  pannes.Vise({"res.zav", Etape_Sortie::Vidage, 1, 0});
  EXPECT_EQ(zav::Initialisation(s.d, s.ui, {"pts.cor", "mes.obs", "res"}),
            zav::Statut_Initialisation::Erreur_Entree_Sortie);
  ASSERT_TRUE(pannes.Declenchee());
  EXPECT_EQ(s.ui.Boites,
            std::vector<std::string>{plateforme::Formate(zav::rsecritureechouee, {(dossier.Chemin() / "res.zav").string()})});
  EXPECT_EQ(dossier.Lit("res.zav"), "ancien res.zav\r\n");
  EXPECT_EQ(s.d.Code_Sortie(), 1);
  EXPECT_EQ(zav::Initialisation(s.d, s.ui, {"pts.cor", "mes.obs", "res"}), zav::Statut_Initialisation::Charge);
  EXPECT_TRUE(zav::Ferme_Listing(s.d, s.ui));
  EXPECT_EQ(s.d.Code_Sortie(), 0);
  for (const auto& [f, contenu] : Etat_De(dossier.Chemin())) EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
}

}  // namespace
