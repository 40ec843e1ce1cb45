// "Initialisation": the missing files, the output names that would replace a file, the
// listing kept open until the close, the folder of the run, and the settings dialog's values.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Chantier.h"
#include "Ecriture_Zav.h"
#include "Initialisation.h"
#include "Outils_Zav.h"
#include "Projet_Zav.h"

namespace {

using zav::Statut_Initialisation;

class Initialisation_Zav : public ::testing::Test {
 protected:
  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    d.NomChantier = "essai.qlx";
    dossier.Ecrit("pts.cor", "1 A 0 0 0 0 0\r\n1 B 10 0 0 0 0\r\n");
    dossier.Ecrit("mes.obs", "7 A B 0 0.001 0 0\r\n1 A C 5 0.01 0 0\r\n");
  }
  Statut_Initialisation Lance(const std::string& coord, const std::string& obs, const std::string& sortie) {
    return zav::Initialisation(d, ui, {coord, obs, sortie});
  }
  Dossier_Test dossier;
  zav::Donnees d;
  Interface_Zav_Test ui;
};

TEST_F(Initialisation_Zav, Deux_Fichiers_Absents_Deux_Boites_Rien_Ecrit) {
  EXPECT_EQ(Lance("x.cor", "y.obs", "res"), Statut_Initialisation::Refuse);
  EXPECT_EQ(ui.Boites, (std::vector<std::string>{"Le fichier x.cor n'existe pas ", "Le fichier y.obs n'existe pas "}));
  EXPECT_FALSE(fs::exists(dossier / "essai.qlx"));
  EXPECT_FALSE(fs::exists(dossier / "res.zav"));
  EXPECT_TRUE(ui.Compte.empty());
  ui.Boites.clear();
  EXPECT_EQ(Lance("pts.cor", "", "res"), Statut_Initialisation::Refuse);
  EXPECT_EQ(ui.Boites, std::vector<std::string>{"Le fichier  n'existe pas "});
}

TEST_F(Initialisation_Zav, Chargement_Et_Listing_Res_Zav) {
  ASSERT_EQ(Lance("pts.cor", "mes.obs", "res"), Statut_Initialisation::Charge);
  EXPECT_EQ(d.NomSortie, "res.zav");
  EXPECT_TRUE(ui.Boites.empty());
  EXPECT_EQ(d.NbPoints(), 3);
  EXPECT_EQ(ui.Departs, (std::vector<std::string>{"A", "B"}));
  ASSERT_FALSE(ui.Compte.empty());
  EXPECT_EQ(ui.Compte.back().texte, "Nombre de tours         :      1");
  // The project keeps the output name as typed; the edits show it without extension.
  zav::Donnees e;
  e.DossierCourant = dossier.Chemin();
  e.NomChantier = "essai.qlx";
  ASSERT_TRUE(zav::Lit_Config(e, ui));
  EXPECT_EQ(e.NomSortie, "res");
  // The listing is written through a temporary file: it appears when it is closed.
  EXPECT_TRUE(d.FichierListing.Ouvert());
  EXPECT_TRUE(zav::Ferme_Listing(d, ui));
  EXPECT_TRUE(fs::exists(dossier / "res.zav"));

  ASSERT_EQ(Lance("pts.cor", "mes.obs", "res.txt"), Statut_Initialisation::Charge);
  EXPECT_EQ(d.NomSortie, "res.txt");
}

TEST_F(Initialisation_Zav, Seconde_Initialisation_Recharge_Tout) {
  ASSERT_EQ(Lance("pts.cor", "mes.obs", "res"), Statut_Initialisation::Charge);
  ASSERT_EQ(Lance("pts.cor", "mes.obs", "res"), Statut_Initialisation::Charge);
  EXPECT_EQ(ui.Departs, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ui.Vidages, 2);
  EXPECT_EQ(d.NbPoints(), 3);
  EXPECT_EQ(d.NbAzimuts(), 1);
  EXPECT_EQ(d.NbTours(), 1);
}

struct Cas_Conflit {
  const char* nom;
  std::string sortie;
  std::string remplace;  // the file named in the message
  bool listing;          // the listing (else the ".new") would replace it
};

class Conflit_Zav : public Initialisation_Zav, public ::testing::WithParamInterface<Cas_Conflit> {};

TEST_P(Conflit_Zav, Refuse_Sans_Rien_Ecrire) {
  const Cas_Conflit& c = GetParam();
  const std::string coord_avant = dossier.Lit("pts.cor"), obs_avant = dossier.Lit("mes.obs");
  dossier.Ecrit("essai.qlx", "ancien");
  EXPECT_EQ(Lance("pts.cor", "mes.obs", c.sortie), Statut_Initialisation::Refuse);
  ASSERT_EQ(ui.Boites.size(), 1u);
  const std::string& m = ui.Boites[0];
  EXPECT_EQ(m.rfind(c.listing ? "Le listing " : "Le fichier de coordonnées ", 0), 0u) << m;
  EXPECT_NE(m.find("remplacerait le fichier " + (dossier / c.remplace).lexically_normal().string()), std::string::npos)
      << m;
  EXPECT_EQ(dossier.Lit("pts.cor"), coord_avant);
  EXPECT_EQ(dossier.Lit("mes.obs"), obs_avant);
  EXPECT_EQ(dossier.Lit("essai.qlx"), "ancien");
  EXPECT_TRUE(ui.Compte.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Conflit_Zav,
    ::testing::Values(Cas_Conflit{"Listing_Coordonnees", "PTS.COR", "pts.cor", true},
                      Cas_Conflit{"Listing_Observations", "mes.obs", "mes.obs", true},
                      Cas_Conflit{"Listing_Projet", "essai.qlx", "essai.qlx", true},
                      Cas_Conflit{"New_Est_Le_Listing", "res.new", "res.new", false}),
    [](const ::testing::TestParamInfo<Cas_Conflit>& i) { return std::string(i.param.nom); });

TEST_F(Initialisation_Zav, New_Sur_Un_Fichier_D_Entree) {
  // A coordinate input named like the ".new" of the output: the ".new" would replace it.
  dossier.Ecrit("res.new", "1 A 0 0 0 0 0\r\n");
  EXPECT_EQ(Lance("res.new", "mes.obs", "res"), Statut_Initialisation::Refuse);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0].rfind("Le fichier de coordonnées ", 0), 0u);
  ui.Boites.clear();
  dossier.Ecrit("obs.new", "1 A B 1 0.1 0 0\r\n");
  EXPECT_EQ(Lance("pts.cor", "obs.new", "OBS.txt"), Statut_Initialisation::Refuse);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_NE(ui.Boites[0].find("remplacerait le fichier " + (dossier / "obs.new").lexically_normal().string()),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dossier / "essai.qlx"));
}

// A refused "Initialisation" takes none of its names and drops what the one before loaded:
// "Terminer" then writes nothing, not even over the input ".new" that the box protected.
TEST_F(Initialisation_Zav, Refusee_Ne_Laisse_Rien_A_Terminer) {
  ASSERT_EQ(Lance("pts.cor", "mes.obs", "res"), Statut_Initialisation::Charge);
  EXPECT_EQ(d.Etat, zav::Etat_Donnees::Chargees);
  const std::string entree = "1 A 0 0 0 0 0\r\n";
  dossier.Ecrit("res.new", entree);
  EXPECT_EQ(Lance("res.new", "mes.obs", "res"), Statut_Initialisation::Refuse);
  EXPECT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(d.Etat, zav::Etat_Donnees::Abandonnees);
  EXPECT_EQ(d.NbPoints(), 0);
  EXPECT_TRUE(ui.Departs.empty());
  EXPECT_EQ(d.NomCoordonnees, "pts.cor");
  EXPECT_FALSE(zav::Terminer(d, ui));
  EXPECT_EQ(dossier.Lit("res.new"), entree);
  // A missing file refuses as well.
  ASSERT_EQ(Lance("pts.cor", "mes.obs", "res"), Statut_Initialisation::Charge);
  EXPECT_EQ(Lance("pts.cor", "absent.obs", "res"), Statut_Initialisation::Refuse);
  EXPECT_EQ(d.Etat, zav::Etat_Donnees::Abandonnees);
  EXPECT_EQ(d.NbPoints(), 0);
}

// A project opened after one with an origin and the adjustment program's scale line, that
// gives no origin itself (a line it cannot read before its line 9, or in it): "Initialisation"
// writes it without one, so that the adjustment program computes its origin from the points,
// at scale 1, instead of the other project's.
struct Cas_Sans_Origine {
  const char* nom;
  std::string projet;
};

class Projet_Sans_Origine_Zav : public Initialisation_Zav, public ::testing::WithParamInterface<Cas_Sans_Origine> {};

TEST_P(Projet_Sans_Origine_Zav, Ecrit_Sans_L_Origine_Du_Projet_Precedent) {
  dossier.Ecrit("echelle.qlx", "1\r\n1\r\n3\r\n 4.5E+01\r\n 1.2E-01\r\npts.cor\r\nmes.obs\r\nres\r\n"
                               " 6.52E+005 6.862E+006 0\r\n 9.996E-001\r\n");
  d.NomChantier = "echelle.qlx";
  ASSERT_TRUE(zav::Lit_Config(d, ui));
  ASSERT_TRUE(d.OrigineDonnee);
  dossier.Ecrit("essai.qlx", GetParam().projet);
  d.NomChantier = "essai.qlx";
  EXPECT_FALSE(zav::Lit_Config(d, ui));
  EXPECT_EQ(ui.Boites, std::vector<std::string>{"Erreur d'ouverture du fichier de configuration"});
  EXPECT_FALSE(d.OrigineDonnee);
  ui.Boites.clear();
  ASSERT_EQ(Lance(d.NomCoordonnees, d.NomObservations, d.NomSortie), Statut_Initialisation::Charge);
  EXPECT_EQ(dossier.Lit("essai.qlx"), "1\r\n1\r\n3\r\n 4.50000000000000E+0001\r\n 1.20000000000000E-0001\r\npts.cor\r\n"
                                      "mes.obs\r\nres\r\n");
  ::Donnees q;
  q.DossierCourant = dossier.Chemin();
  q.NomChantier = "essai.qlx";
  q.Origine = {1, 2, 3};
  q.OrigineDonnee = true;
  q.Echelle = 0.9996;
  Interface_Test ui_quilom;
  ASSERT_TRUE(::Lit_Config(q, ui_quilom));
  EXPECT_FALSE(q.OrigineDonnee);
  EXPECT_EQ(q.Echelle, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Projet_Sans_Origine_Zav,
    ::testing::Values(Cas_Sans_Origine{"Ligne_9_Illisible", "1\r\n1\r\n3\r\n 4.5E+01\r\n 1.2E-01\r\npts.cor\r\nmes.obs\r\n"
                                                            "res\r\n 6.52E+005 6.862E+006 z\r\n"},
                      Cas_Sans_Origine{"Latitude_Illisible", "1\r\n1\r\n3\r\nnord\r\n 1.2E-01\r\npts.cor\r\nmes.obs\r\n"
                                                             "res\r\n 6.52E+005 6.862E+006 0\r\n"}),
    [](const ::testing::TestParamInfo<Cas_Sans_Origine>& i) { return std::string(i.param.nom); });

TEST_F(Initialisation_Zav, Sans_Projet_Ou_Listing_Impossible) {
  d.NomChantier.clear();
  EXPECT_EQ(Lance("pts.cor", "mes.obs", "res"), Statut_Initialisation::Erreur_Entree_Sortie);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_FALSE(fs::exists(dossier / "res.zav"));
  d.NomChantier = "essai.qlx";
  ui.Boites.clear();
  EXPECT_EQ(Lance("pts.cor", "mes.obs", "absent/res"), Statut_Initialisation::Erreur_Entree_Sortie);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0].rfind("La création du fichier ", 0), 0u);
  EXPECT_TRUE(fs::exists(dossier / "essai.qlx"));  // written before the listing
}

TEST_F(Initialisation_Zav, Noms_Relatifs_Sans_Changer_De_Dossier) {
  const fs::path avant = fs::current_path();
  fs::create_directories(dossier / "chantier" / "sous");
  dossier.Ecrit("chantier/pts.cor", "1 A 0 0 0 0 0\r\n@sous\\inc\r\n");
  dossier.Ecrit("chantier/SOUS/INC.cor", "1 B 1 1 1 0 0\r\n");
  dossier.Ecrit("chantier/mes.obs", "1 A B 1 0.1 0 0\r\n");
  ASSERT_EQ(Lance("chantier/pts.cor", "chantier\\mes.obs", "chantier/res"), Statut_Initialisation::Charge);
  EXPECT_EQ(fs::current_path(), avant);
  EXPECT_EQ(d.NbPoints(), 2);
  EXPECT_EQ(d.NbDistances(), 1);
  EXPECT_TRUE(ui.Lignes(zav::Rouge).empty());
  ASSERT_TRUE(zav::Ferme_Listing(d, ui));
  EXPECT_TRUE(fs::exists(dossier / "chantier" / "res.zav"));
  // The project keeps the names as typed.
  EXPECT_NE(dossier.Lit("essai.qlx").find("\r\nchantier/pts.cor\r\nchantier\\mes.obs\r\nchantier/res\r\n"),
            std::string::npos);
}

TEST_F(Initialisation_Zav, Listing_En_Windows_1252_CR_LF) {
  dossier.Ecrit("pts.cor", "@absent\r\n");
  ASSERT_EQ(Lance("pts.cor", "mes.obs", "Résultat"), Statut_Initialisation::Charge);
  ASSERT_TRUE(zav::Ferme_Listing(d, ui));
  const std::string complet = (dossier / "ABSENT.cor").lexically_normal().string();
  EXPECT_EQ(dossier.Lit("Résultat.zav"), "L'ouverture du fichier  " + complet + " est impossible \r\n");
  // The name of the listing in the account is in UTF-8, the bytes in the file in the code page.
  dossier.Ecrit("pts.cor", "@dossier_é\r\n");
  ASSERT_EQ(Lance("pts.cor", "mes.obs", "res"), Statut_Initialisation::Charge);
  ASSERT_TRUE(zav::Ferme_Listing(d, ui));
  const std::string listing = dossier.Lit("res.zav");
  EXPECT_NE(listing.find("DOSSIER_\xE9.cor"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("\xC3\xA9"), std::string::npos);
}

TEST_F(Initialisation_Zav, Table_Pleine_Fin_Du_Programme) {
  d.Limites.Points = 2;
  EXPECT_EQ(Lance("pts.cor", "mes.obs", "res"), Statut_Initialisation::Fin_Programme);
  EXPECT_EQ(ui.Boites, std::vector<std::string>{"Nombre maximum de points atteint : 3"});
  // The window then closes the listing, which holds what was written.
  EXPECT_TRUE(zav::Ferme_Listing(d, ui));
  EXPECT_TRUE(fs::exists(dossier / "res.zav"));
}

// ---------------------------------------------------------------------------
// The settings dialog's values.

TEST(Parametres_Zav, Affiches_Et_Repris) {
  zav::Donnees d;
  Interface_Zav_Test ui;
  zav::Saisie_Parametres vu = zav::Parametres_Affiches(d);
  EXPECT_EQ(vu.Latitude, "     45.0000");
  EXPECT_EQ(vu.CoefRefraction, "      0.1200");
  EXPECT_EQ(vu.Origine[0], "0");
  zav::Saisie_Parametres s = vu;
  s.UniteAngle = 2;
  s.NbChiffres = 4;
  s.Latitude = " 46.5 ";
  ASSERT_TRUE(zav::Reprend_Parametres(d, ui, vu, s));
  EXPECT_EQ(d.UniteAngle, 2);
  EXPECT_EQ(d.NbChiffres, 4);
  EXPECT_EQ(d.Latitude, 46.5);
  EXPECT_FALSE(d.OrigineDonnee);
  EXPECT_EQ(d.Origine[0], 0.0);
}

TEST(Parametres_Zav, Texte_Laisse_Tel_Quel_Garde_La_Valeur_Exacte) {
  zav::Donnees d;
  Interface_Zav_Test ui;
  d.Latitude = 45.302512;
  d.OrigineDonnee = true;
  d.Origine = {600123.456789, 5, -2.5};
  d.TexteOrigine = "600123.456789 5 -2.5";
  const zav::Saisie_Parametres vu = zav::Parametres_Affiches(d);
  EXPECT_EQ(vu.Origine[0], " 600123.4568");
  ASSERT_TRUE(zav::Reprend_Parametres(d, ui, vu, vu));
  EXPECT_EQ(d.Latitude, 45.302512);
  EXPECT_EQ(d.Origine[0], 600123.456789);
  EXPECT_EQ(d.TexteOrigine, "600123.456789 5 -2.5");
  zav::Saisie_Parametres s = vu;
  s.Origine[2] = "-3";
  ASSERT_TRUE(zav::Reprend_Parametres(d, ui, vu, s));
  EXPECT_EQ(d.Origine[2], -3.0);
  EXPECT_EQ(d.TexteOrigine, "");  // line 9 is written from the values now
}

TEST(Parametres_Zav, Nombre_Illisible_Arrete_La_Reprise) {
  zav::Donnees d;
  Interface_Zav_Test ui;
  d.OrigineDonnee = true;
  const zav::Saisie_Parametres vu = zav::Parametres_Affiches(d);
  zav::Saisie_Parametres s = vu;
  s.Latitude = "44";
  s.CoefRefraction = "0,13";
  s.Origine[0] = "7";
  EXPECT_FALSE(zav::Reprend_Parametres(d, ui, vu, s));
  EXPECT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(d.Latitude, 44.0);
  EXPECT_EQ(d.CoefRefraction, 0.12);
  EXPECT_EQ(d.Origine[0], 0.0);
}

// An origin typed into the dialog becomes given only when its three coordinates are taken:
// one refused leaves the origin as it was before the dialog, computed or given, and the
// coordinates before it too.
TEST(Parametres_Zav, Origine_Tapee_Refusee_Laisse_L_Origine_D_Avant) {
  for (const bool donnee : {false, true}) {
    SCOPED_TRACE(donnee);
    zav::Donnees d;
    Interface_Zav_Test ui;
    d.OrigineDonnee = donnee;
    if (donnee) d.Origine = {600000, 2200000, 0};
    const std::array<double, 3> avant = d.Origine;
    const zav::Saisie_Parametres vu = zav::Parametres_Affiches(d);
    zav::Saisie_Parametres s = vu;
    s.Origine[0] = "1000";
    s.Origine[1] = "1e20";
    EXPECT_FALSE(zav::Reprend_Parametres(d, ui, vu, s, true));
    EXPECT_EQ(ui.Boites.size(), 1u);
    EXPECT_EQ(d.OrigineDonnee, donnee);
    EXPECT_EQ(d.Origine, avant);
    s.Origine[1] = "2000";
    EXPECT_TRUE(zav::Reprend_Parametres(d, ui, vu, s, true));
    EXPECT_TRUE(d.OrigineDonnee);
    EXPECT_EQ(d.Origine, (std::array<double, 3>{1000, 2000, 0}));
  }
}

// Zav writes line 9 too: an origin that the adjustment would refuse as an error of its
// project is refused here, the origin left as it was. 1e8 m is still an origin.
struct Cas_Origine_Zav {
  const char* nom;
  const char* texte;
  bool prise;
};
class Origine_Zav : public ::testing::TestWithParam<Cas_Origine_Zav> {};

TEST_P(Origine_Zav, Refusee_Au_Dela_De_1e8) {
  const Cas_Origine_Zav& c = GetParam();
  zav::Donnees d;
  Interface_Zav_Test ui;
  d.OrigineDonnee = true;
  d.Origine = {600000, 2200000, 0};
  const zav::Saisie_Parametres vu = zav::Parametres_Affiches(d);
  zav::Saisie_Parametres s = vu;
  s.Origine[1] = c.texte;
  EXPECT_EQ(zav::Reprend_Parametres(d, ui, vu, s), c.prise);
  if (c.prise) {
    EXPECT_TRUE(ui.Boites.empty());
    EXPECT_NE(d.Origine[1], 2200000.0);
  } else {
    ASSERT_EQ(ui.Boites.size(), 1u);
    EXPECT_NE(ui.Boites[0].find(c.texte), std::string::npos) << ui.Boites[0];
    EXPECT_NE(ui.Boites[0].find("1e8"), std::string::npos) << ui.Boites[0];
    EXPECT_EQ(d.Origine[1], 2200000.0);
  }
  EXPECT_EQ(d.Origine[0], 600000.0);
}

INSTANTIATE_TEST_SUITE_P(Parametres_Zav, Origine_Zav,
                         ::testing::Values(Cas_Origine_Zav{"Un_Milliard", "1e9", false},
                                           Cas_Origine_Zav{"Moins_1e20", "-1e20", false},
                                           Cas_Origine_Zav{"Y_De_1e154", "1e154", false},
                                           Cas_Origine_Zav{"Juste_1e8", "1e8", true},
                                           Cas_Origine_Zav{"Moins_1e8", "-100000000", true}),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
