#include <gtest/gtest.h>

#include "Calcul.h"
#include "Chantier.h"
#include "Fichiers.h"
#include "Outils_Test.h"

namespace {

// A run needs an active measure: two fixed points and a distance between them.
const std::string Deux_Points = "1 A 1000 2000 100 0.01 0.01\r\n1 B 1100 2000 100 0.01 0.01\r\n";
const std::string Une_Mesure = "1 A B 100.0 0.001 0 0 0\r\n";

struct Calcul_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  Interface_Test ui;

  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
    d.NomChantier = "essai.qlx";
  }
  Demande_Calcul Demande(const std::string& cor, const std::string& obs, const std::string& lis) {
    Demande_Calcul q;
    q.Coordonnees = cor;
    q.Observations = obs;
    q.Sortie = lis;
    return q;
  }
};

}  // namespace

TEST_F(Calcul_Test, Fichiers_Absents_Coordonnees_D_Abord_Et_Pas_De_Calcul) {
  dossier.Ecrit("obs/x.txt", "");
  Statut_Calcul s = BBCalculClick(d, ui, Demande("absent.cor", "obs/absent.obs", "res"));
  EXPECT_EQ(s, Statut_Calcul::Refuse);
  ASSERT_EQ(ui.Boites.size(), 2u);
  EXPECT_EQ(ui.Boites[0], "Le fichier absent.cor n'existe pas ");
  EXPECT_EQ(ui.Boites[1], "Le fichier obs/absent.obs n'existe pas ");
  EXPECT_TRUE(ui.Fenetres_Messages.empty());
  EXPECT_FALSE(fs::exists(dossier / "essai.qlx"));
  EXPECT_FALSE(fs::exists(dossier / "res.qlm"));
  // The folder of the names stays where they were typed: a corrected name is found there.
  EXPECT_EQ(d.DossierCourant, dossier.Chemin());
}

TEST_F(Calcul_Test, Observations_Absentes_Seules) {
  dossier.Ecrit("pts.cor", "");
  EXPECT_EQ(BBCalculClick(d, ui, Demande("pts.cor", "absent.obs", "res")), Statut_Calcul::Refuse);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], "Le fichier absent.obs n'existe pas ");
}

TEST_F(Calcul_Test, Nom_De_Sortie_Sans_Extension_Prend_Qlm) {
  dossier.Ecrit("chantier/pts.cor", Deux_Points);
  dossier.Ecrit("chantier/m.obs", Une_Mesure);
  // Relative names with a folder of their own, read from the folder they were typed in.
  d.OrigineDonnee = true;
  Statut_Calcul s = BBCalculClick(d, ui, Demande("chantier/pts.cor", "chantier/m.obs", "res"));
  EXPECT_EQ(s, Statut_Calcul::Termine);
  EXPECT_EQ(d.NomSortie, "res.qlm");
  EXPECT_TRUE(fs::exists(dossier / "chantier" / "res.qlm"));
  // The project records the output as typed, in the folder made current.
  std::string projet = dossier.Lit("chantier/essai.qlx");
  EXPECT_NE(projet.find("\r\nchantier/pts.cor\r\nchantier/m.obs\r\nres\r\n"), std::string::npos) << projet;
  EXPECT_EQ(ui.Panneaux[1], "1 obs");
  EXPECT_TRUE(ui.Boites.empty());
}

TEST_F(Calcul_Test, Nom_De_Sortie_Avec_Extension_Garde) {
  dossier.Ecrit("pts.cor", Deux_Points);
  dossier.Ecrit("m.obs", Une_Mesure);
  EXPECT_EQ(BBCalculClick(d, ui, Demande("pts.cor", "m.obs", "res.txt")), Statut_Calcul::Termine);
  EXPECT_EQ(d.NomSortie, "res.txt");
  EXPECT_TRUE(fs::exists(dossier / "res.txt"));
}

TEST_F(Calcul_Test, Nom_De_Sortie_Vide_Donne_Point_Qlm) {
  dossier.Ecrit("pts.cor", Deux_Points);
  dossier.Ecrit("m.obs", Une_Mesure);
  EXPECT_EQ(BBCalculClick(d, ui, Demande("pts.cor", "m.obs", "")), Statut_Calcul::Termine);
  EXPECT_TRUE(fs::exists(dossier / ".qlm"));
}

// The two tied points and their distance by hand: one equation of a measure, three
// constraints a point, three unknowns a point, all reached by the slope distance; r = 1.
namespace {
Verdict_Attendu Verdict_Deux_Points(const Donnees& d) { return Verdict_De_La_Serie(d, 1, 6, 6); }
}  // namespace

// A run without adjustment that has nothing to report shows no message window.
TEST_F(Calcul_Test, Sans_Message_La_Fenetre_De_Messages_N_Apparait_Pas) {
  dossier.Ecrit("pts.cor", Deux_Points);
  dossier.Ecrit("m.obs", Une_Mesure);
  Demande_Calcul q = Demande("pts.cor", "m.obs", "res");
  q.Compenser = false;
  EXPECT_EQ(BBCalculClick(d, ui, q), Statut_Calcul::Termine);
  EXPECT_TRUE(fs::exists(dossier / "res.qlm"));
  EXPECT_TRUE(ui.Fenetres_Messages.empty());
}

// A run that adjusts and has nothing else to report ends with the message window, which
// holds the verdict of its series and nothing more.
TEST_F(Calcul_Test, Sans_Message_La_Fenetre_De_Fin_Ne_Montre_Que_Le_Verdict) {
  dossier.Ecrit("pts.cor", Deux_Points);
  dossier.Ecrit("m.obs", Une_Mesure);
  EXPECT_EQ(BBCalculClick(d, ui, Demande("pts.cor", "m.obs", "res")), Statut_Calcul::Termine);
  EXPECT_EQ(ui.Fenetres_Messages, std::vector<std::vector<std::string>>{Lignes_Attendues(Verdict_Deux_Points(d))});
  EXPECT_GE(d.NumIteration, 1);
}

TEST_F(Calcul_Test, Listing_Impossible_Est_Une_Erreur_D_Entree_Sortie) {
  dossier.Ecrit("pts.cor", "");
  fs::create_directories(dossier / "res.qlm");  // a folder in the way of the listing
  EXPECT_EQ(BBCalculClick(d, ui, Demande("pts.cor", "", "res")), Statut_Calcul::Erreur_Entree_Sortie);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_NE(ui.Boites[0].find("res.qlm"), std::string::npos);
  EXPECT_TRUE(ui.Fenetres_Messages.empty());
}

TEST_F(Calcul_Test, Deux_Calculs_Dans_Un_Processus_Ont_Chacun_Leur_Dossier) {
  for (const char* sous : {"a", "b"}) {
    dossier.Ecrit(std::string(sous) + "/pts.cor", Deux_Points);
    dossier.Ecrit(std::string(sous) + "/m.obs", Une_Mesure);
  }
  Donnees autre;
  autre.DossierCourant = dossier.Chemin();
  autre.NomChantier = "essai.qlx";
  Interface_Test ui2;
  // As above: relative names in a sub-folder, a given origin.
  d.OrigineDonnee = autre.OrigineDonnee = true;
  EXPECT_EQ(BBCalculClick(d, ui, Demande("a/pts.cor", "a/m.obs", "r")), Statut_Calcul::Termine);
  EXPECT_EQ(BBCalculClick(autre, ui2, Demande("b/pts.cor", "b/m.obs", "r")), Statut_Calcul::Termine);
  EXPECT_TRUE(fs::exists(dossier / "a" / "r.qlm"));
  EXPECT_TRUE(fs::exists(dossier / "b" / "r.qlm"));
}

TEST_F(Calcul_Test, Noms_Relatifs_Avec_Dossier_Lus_Depuis_Le_Dossier_De_Depart) {
  dossier.Ecrit("chantier/pts.cor", "1 A 0 0 0 0.01 0.01\r\n1 B 100 0 0 0.01 0.01\r\n");
  dossier.Ecrit("mesures/m.obs", "1 A B 100.0 0.001 0 0 0\r\n");
  EXPECT_EQ(BBCalculClick(d, ui, Demande("chantier/pts.cor", "mesures/m.obs", "res")), Statut_Calcul::Termine);
  EXPECT_EQ(d.NbPoints(), 2);
  EXPECT_EQ(d.NbMesures(), 1);
  EXPECT_EQ(ui.Panneaux[0], "2 points");
  EXPECT_EQ(ui.Panneaux[1], "1 obs");
  // Nothing to report but the verdict at the end.
  EXPECT_EQ(ui.Fenetres_Messages, std::vector<std::vector<std::string>>{Lignes_Attendues(Verdict_Deux_Points(d))});
  // The project keeps the names as typed.
  std::string projet = dossier.Lit("chantier/essai.qlx");
  EXPECT_NE(projet.find("\r\nchantier/pts.cor\r\nmesures/m.obs\r\nres\r\n"), std::string::npos) << projet;
}
