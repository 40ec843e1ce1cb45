// The project file as the approximate-coordinates program writes and reads it, and the
// round trips with the adjustment program's ten-line form.
#include <gtest/gtest.h>

#include <string>

#include "Chantier.h"
#include "Outils_Zav.h"
#include "Projet_Zav.h"

namespace {

class Projet_Zav : public ::testing::Test {
 protected:
  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    d.NomChantier = "essai.qlx";
  }
  bool Lit(const std::string& contenu) {
    dossier.Ecrit("essai.qlx", contenu);
    return zav::Lit_Config(d, ui);
  }
  std::string Ecrit() {
    EXPECT_TRUE(zav::Ecrit_Config(d));
    return dossier.Lit("essai.qlx");
  }
  // The adjustment program's reading of the file just written.
  const ::Donnees& Lu_Par_Quilom() {
    q.DossierCourant = dossier.Chemin();
    q.NomChantier = "essai.qlx";
    q.Echelle = 7.0;
    q.OrigineDonnee = false;
    EXPECT_TRUE(::Lit_Config(q, ui_quilom));
    return q;
  }
  ::Donnees q;
  Dossier_Test dossier;
  zav::Donnees d;
  Interface_Zav_Test ui;
  Interface_Test ui_quilom;
};

const std::string Huit_Lignes =
    "1\r\n1\r\n3\r\n 4.50000000000000E+0001\r\n 1.20000000000000E-0001\r\nc.cor\r\no.obs\r\nres\r\n";

const std::string Projet_Quilom =
    "1\r\n2\r\n4\r\n 4.500000000E+01\r\n 1.199999973E-01\r\nc.cor\r\no.obs\r\nsortie\r\n"
    " 6.0012345678901234E+005 5.0000000000000000E+000 -2.5000000000000000E+000\r\n"
    " 1.0000400000000000E+000\r\n";

TEST_F(Projet_Zav, Sans_Origine_Huit_Lignes_Octet_Par_Octet) {
  d.NomCoordonnees = "c.cor";
  d.NomObservations = "o.obs";
  d.NomSortie = "res";
  EXPECT_EQ(Ecrit(), Huit_Lignes);
  // The adjustment program then computes its origin from the points, at scale 1, whatever
  // the project it held before.
  Lu_Par_Quilom();
  EXPECT_FALSE(q.OrigineDonnee);
  EXPECT_EQ(q.Echelle, 1.0);
  EXPECT_EQ(q.NomSortie, "res");
  EXPECT_FLOAT_EQ(q.CoefRefraction, 0.12f);
}

TEST_F(Projet_Zav, Origine_Donnee_Ecrite_En_Neuvieme_Ligne) {
  d.NomSortie = "res";
  d.OrigineDonnee = true;
  d.Origine = {-10, 5, -2.5};
  EXPECT_EQ(Ecrit(), "1\r\n1\r\n3\r\n 4.50000000000000E+0001\r\n 1.20000000000000E-0001\r\n\r\n\r\nres\r\n"
                     " -1.00000000000000E+0001 5.00000000000000E+0000 -2.50000000000000E+0000\r\n");
  zav::Donnees e;
  e.DossierCourant = dossier.Chemin();
  e.NomChantier = "essai.qlx";
  ASSERT_TRUE(zav::Lit_Config(e, ui));
  EXPECT_TRUE(e.OrigineDonnee);
  EXPECT_EQ(e.Origine, (std::array<double, 3>{-10, 5, -2.5}));
  Lu_Par_Quilom();
  EXPECT_TRUE(q.OrigineDonnee);
  EXPECT_EQ(q.Origine, (std::array<double, 3>{-10, 5, -2.5}));
}

TEST_F(Projet_Zav, Reel_De_23_Caracteres) {
  EXPECT_EQ(zav::Reel_Projet(45), " 4.50000000000000E+0001");
  EXPECT_EQ(zav::Reel_Projet(0.12), " 1.20000000000000E-0001");
  EXPECT_EQ(zav::Reel_Projet(-2.5), "-2.50000000000000E+0000");
  EXPECT_EQ(zav::Reel_Projet(0), " 0.00000000000000E+0000");
  EXPECT_EQ(zav::Reel_Projet(45).size(), 23u);
}

TEST_F(Projet_Zav, Projet_De_Quilom_Relu_Et_Reecrit_Garde_Origine_Et_Echelle) {
  ASSERT_TRUE(Lit(Projet_Quilom));
  EXPECT_EQ(d.UniteAngle, 2);
  EXPECT_EQ(d.NbChiffres, 4);
  EXPECT_EQ(d.Latitude, 45.0);
  EXPECT_NEAR(d.CoefRefraction, 0.12, 1e-8);
  EXPECT_EQ(d.NomSortie, "sortie");
  EXPECT_TRUE(d.OrigineDonnee);
  EXPECT_EQ(d.Origine[0], 600123.45678901234);
  ui.Boites.clear();
  // Rewritten: line 9 byte for byte, the scale factor kept.
  const std::string t = Ecrit();
  EXPECT_NE(t.find("\r\nsortie\r\n 6.0012345678901234E+005 5.0000000000000000E+000 -2.5000000000000000E+000\r\n"
                   " 1.0000400000000000E+000\r\n"),
            std::string::npos)
      << t;
  Lu_Par_Quilom();
  EXPECT_EQ(q.Echelle, 1.00004);
  EXPECT_EQ(q.Origine, (std::array<double, 3>{600123.45678901234, 5, -2.5}));
  EXPECT_TRUE(ui.Boites.empty());
}

TEST_F(Projet_Zav, Projet_Ecrit_Par_Quilom_Lu_Par_Zav) {
  q.DossierCourant = dossier.Chemin();
  q.NomChantier = "essai.qlx";
  q.UniteAngle = 3;
  q.NbChiffres = 2;
  q.NomCoordonnees = "a b.cor";
  q.NomObservations = "";
  q.NomSortie = "x.txt";
  q.Origine = {1000.5, -2, 3};
  q.OrigineDonnee = true;
  q.Echelle = 0.9996;
  ASSERT_TRUE(::Ecrit_Config(q));
  const std::string avant = dossier.Lit("essai.qlx");
  ASSERT_TRUE(zav::Lit_Config(d, ui));
  EXPECT_EQ(d.UniteAngle, 3);
  EXPECT_EQ(d.NbChiffres, 2);
  EXPECT_EQ(d.NomCoordonnees, "a b.cor");
  EXPECT_EQ(d.NomObservations, "");
  EXPECT_EQ(d.NomSortie, "x.txt");
  EXPECT_EQ(d.Origine, (std::array<double, 3>{1000.5, -2, 3}));
  // Written back without a change: the same bytes but for lines 4 and 5 in this program's form.
  const std::string apres = Ecrit();
  EXPECT_EQ(apres.substr(apres.find("a b.cor")), avant.substr(avant.find("a b.cor")));
  EXPECT_EQ(Lu_Par_Quilom().Echelle, 0.9996);
}

// The lines after line 9 go back line for line, empty ones at the end included: each
// write used to drop the last of them.
TEST_F(Projet_Zav, Lignes_Suivantes_Vides_A_La_Fin_Gardees) {
  const std::string projet = Projet_Quilom + "\r\nnote\r\n\r\n\r\n";
  ASSERT_TRUE(Lit(projet));
  const std::string premier = Ecrit();
  EXPECT_EQ(premier.substr(premier.find("\r\nsortie\r\n")), projet.substr(projet.find("\r\nsortie\r\n")));
  ASSERT_TRUE(zav::Lit_Config(d, ui));
  EXPECT_EQ(Ecrit(), premier);
  EXPECT_TRUE(ui.Boites.empty());
}

TEST_F(Projet_Zav, Lignes_Suivantes_Seulement_Pour_Le_Meme_Projet) {
  ASSERT_TRUE(Lit(Projet_Quilom));
  d.NomChantier = "autre.qlx";
  const std::string autre = (zav::Ecrit_Config(d), dossier.Lit("autre.qlx"));
  EXPECT_EQ(autre.find("1.0000400000000000E+000"), std::string::npos);
  // The origin is written from its values in another project.
  EXPECT_NE(autre.find(" 6.00123456789012E+0005 5.00000000000000E+0000 -2.50000000000000E+0000\r\n"),
            std::string::npos)
      << autre;
  // The same project under another spelling of its name keeps them.
  d.NomChantier = "ESSAI.QLX";
  EXPECT_NE(Ecrit().find("1.0000400000000000E+000"), std::string::npos);
}

TEST_F(Projet_Zav, Nouveau_Ou_Projet_De_Neuf_Lignes_Oublie_La_Dixieme) {
  ASSERT_TRUE(Lit(Projet_Quilom));
  zav::Nouveau_Chantier(d, "essai.qlx");
  EXPECT_EQ(d.NomCoordonnees, "");
  std::string t = Ecrit();
  EXPECT_EQ(t.find("1.0000400000000000E+000"), std::string::npos);
  EXPECT_NE(t.find("6.00123456789012E+0005"), std::string::npos);  // the origin stays given

  ASSERT_TRUE(Lit(Projet_Quilom));
  ASSERT_TRUE(Lit(Huit_Lignes + " 1 2 3\r\n"));
  EXPECT_EQ(Ecrit(), Huit_Lignes + " 1 2 3\r\n");
}

TEST_F(Projet_Zav, Origine_Modifiee_Reecrite_Depuis_Ses_Valeurs) {
  ASSERT_TRUE(Lit(Projet_Quilom));
  zav::Origine_Modifiee(d);
  d.Origine[1] = 6;
  const std::string t = Ecrit();
  EXPECT_NE(t.find("\r\n 6.00123456789012E+0005 6.00000000000000E+0000 -2.50000000000000E+0000\r\n"
                   " 1.0000400000000000E+000\r\n"),
            std::string::npos)
      << t;
}

TEST_F(Projet_Zav, Sans_Ligne_9_Pas_D_Origine_Donnee) {
  d.Origine = {1, 2, 3};
  ASSERT_TRUE(Lit(Huit_Lignes));
  EXPECT_FALSE(d.OrigineDonnee);
  EXPECT_EQ(Ecrit(), Huit_Lignes);  // and no line 9 written
  // Opened after a project that gave an origin: the origin is not taken over, and the
  // project is written back without one.
  d.OrigineDonnee = true;
  ASSERT_TRUE(Lit(Huit_Lignes));
  EXPECT_FALSE(d.OrigineDonnee);
  EXPECT_EQ(Ecrit(), Huit_Lignes);
}

TEST_F(Projet_Zav, Trois_Lignes_Sans_Message) {
  d.NomCoordonnees = "x";
  ASSERT_TRUE(Lit("1\r\n2\r\n5\r\n"));
  EXPECT_EQ(d.UniteAngle, 2);
  EXPECT_EQ(d.NbChiffres, 5);
  EXPECT_EQ(d.Latitude, 0.0);
  EXPECT_EQ(d.CoefRefraction, 0.0);
  EXPECT_EQ(d.NomCoordonnees, "");
  EXPECT_EQ(d.NomSortie, "");
  EXPECT_TRUE(ui.Boites.empty());
}

TEST_F(Projet_Zav, Fins_De_Ligne_De_Toutes_Sortes) {
  // LF, CR LF and a lone CR end lines, as in the adjustment program's reading.
  ASSERT_TRUE(Lit("1\r2\n4\r\n45\r0.1\na.cor\rb.obs\r\nres\r1 2 3\n 1.5E+000\r"));
  EXPECT_EQ(d.UniteAngle, 2);
  EXPECT_EQ(d.NomCoordonnees, "a.cor");
  EXPECT_EQ(d.NomObservations, "b.obs");
  EXPECT_EQ(d.NomSortie, "res");
  // Rewritten with CR LF, the origin and the scale line as they were.
  EXPECT_EQ(Ecrit().substr(Ecrit().find("res\r\n")), "res\r\n1 2 3\r\n 1.5E+000\r\n");
}

TEST_F(Projet_Zav, Noms_Entiers_Sans_Leur_CR) {
  ASSERT_TRUE(Lit("1\r\n1\r\n3\r\n45\r\n0.12\r\n dossier\\a b.cor  \r\no.obs\nres\r\n"));
  EXPECT_EQ(d.NomCoordonnees, " dossier\\a b.cor  ");
  EXPECT_EQ(d.NomObservations, "o.obs");
  EXPECT_EQ(d.NomSortie, "res");
}

struct Cas_Erreur {
  const char* nom;
  std::string contenu;
  int32_t unite, chiffres;
  double latitude;
  const char* coordonnees;
};

class Projet_Zav_Erreur : public Projet_Zav, public ::testing::WithParamInterface<Cas_Erreur> {};

TEST_P(Projet_Zav_Erreur, Message_Et_Valeurs_Precedentes) {
  const Cas_Erreur& c = GetParam();
  d.UniteAngle = 3;
  d.NbChiffres = 6;
  d.Latitude = 12;
  d.NomCoordonnees = "avant.cor";
  EXPECT_FALSE(Lit(c.contenu));
  EXPECT_EQ(ui.Boites, std::vector<std::string>{"Erreur d'ouverture du fichier de configuration"});
  EXPECT_EQ(d.UniteAngle, c.unite);
  EXPECT_EQ(d.NbChiffres, c.chiffres);
  EXPECT_EQ(d.Latitude, c.latitude);
  EXPECT_EQ(d.NomCoordonnees, c.coordonnees);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Projet_Zav_Erreur,
    ::testing::Values(
        // Unusable values keep the previous one; the other lines are still read.
        Cas_Erreur{"Unite_4", "1\n4\n2\n45\n0.1\nc.cor\no\nr\n", 3, 2, 45, "c.cor"},
        Cas_Erreur{"Unite_0", "1\n0\n2\n45\n0.1\nc.cor\no\nr\n", 3, 2, 45, "c.cor"},
        Cas_Erreur{"Onze_Decimales", "1\n2\n11\n45\n0.1\nc.cor\no\nr\n", 2, 6, 45, "c.cor"},
        Cas_Erreur{"Decimales_Negatives", "1\n2\n-1\n45\n0.1\nc.cor\no\nr\n", 2, 6, 45, "c.cor"},
        // A line that cannot be read: that line and the later ones keep their values.
        Cas_Erreur{"Unite_Reelle", "1\n2.0\n2\n45\n0.1\nc.cor\no\nr\n", 3, 6, 12, "avant.cor"},
        Cas_Erreur{"Latitude_Texte", "1\n2\n4\nnord\n0.1\nc.cor\no\nr\n", 2, 4, 12, "avant.cor"},
        Cas_Erreur{"Origine_Incomplete", "1\n2\n4\n44\n0.1\nc.cor\no\nr\n1 2 z\n", 2, 4, 44, "c.cor"},
        Cas_Erreur{"Fichier_Vide_De_Sens", "x\n", 3, 6, 12, "avant.cor"}),
    [](const ::testing::TestParamInfo<Cas_Erreur>& i) { return std::string(i.param.nom); });

TEST_F(Projet_Zav, Fichier_Absent_Ou_Sans_Nom) {
  d.NomChantier = "absent.qlx";
  EXPECT_FALSE(zav::Lit_Config(d, ui));
  d.NomChantier = "";
  EXPECT_FALSE(zav::Lit_Config(d, ui));
  EXPECT_EQ(ui.Boites.size(), 2u);
  EXPECT_FALSE(zav::Ecrit_Config(d));
}

TEST_F(Projet_Zav, Ecriture_Impossible_Garde_L_Ancien) {
  dossier.Ecrit("essai.qlx", Projet_Quilom);
  d.NomChantier = "absent/essai.qlx";
  EXPECT_FALSE(zav::Ecrit_Config(d));
  fs::create_directories(dossier / "rep.qlx");
  d.NomChantier = "rep.qlx";
  EXPECT_FALSE(zav::Ecrit_Config(d));
  EXPECT_EQ(dossier.Lit("essai.qlx"), Projet_Quilom);
}

}  // namespace
