// The project file: exact bytes written, read back, the approximate-coordinates program's
// nine-line form, and the failures; the settings taken from the environment at start-up.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Chantier.h"
#include "MessagesQuil.h"
#include "Outils_Test.h"

namespace {

using Env = std::map<std::string, const char*>;

// Runs the start-up initialisation with a lookup that serves the map as the environment. A name
// missing from the map reads as nullptr, so each test controls exactly which variables exist.
void Demarre(Donnees& d, const Env& env) {
  Initialise_Globales(d, [&env](const char* nom) -> const char* {
    auto it = env.find(nom);
    return it == env.end() ? nullptr : it->second;
  });
}

// Each test starts from globals initialised with an empty environment, then points the project at
// essai.qlx in a fresh test folder.
class Chantier_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Demarre(d, {});
    d.DossierCourant = dossier.Chemin();
    // Set after Demarre, because start-up replaces NomChantier with its default (see
    // Nom_Du_Projet_Par_Defaut).
    d.NomChantier = "essai.qlx";
  }
  // Writes `contenu` as the project file and reads it.
  bool Lit(const std::string& contenu) {
    dossier.Ecrit("essai.qlx", contenu);
    return Lit_Config(d, ui);
  }
  Dossier_Test dossier;
  Donnees d;
  Interface_Test ui;
};

// Ten CRLF lines follow, in this order: a leading 1, the angle unit, the decimals, the latitude
// and the refraction as 16-character reals, three file names, the origin as three 24-character
// reals, then the scale. The refraction shows 1.199999973E-01 because 0.12f is not exact in a
// float.
const std::string Projet_Quilom =
    "1\r\n2\r\n4\r\n 4.500000000E+01\r\n 1.199999973E-01\r\nc.cor\r\no.obs\r\nsortie\r\n"
    " -1.0000000000000000E+001 5.0000000000000000E+000 -2.5000000000000000E+000\r\n"
    " 1.0000000000000000E+000\r\n";

TEST_F(Chantier_Test, Ecrit_Les_Dix_Lignes_Octet_Par_Octet) {
  d.UniteAngle = 2;
  d.NbChiffres = 4;
  d.Latitude = 45;
  d.CoefRefraction = 0.12f;
  d.NomCoordonnees = "c.cor";
  d.NomObservations = "o.obs";
  d.NomSortie = "sortie";
  d.Origine = {-10, 5, -2.5};
  d.OrigineDonnee = true;
  d.Echelle = 1;
  ASSERT_TRUE(Ecrit_Config(d));
  // The comparison is byte for byte, so a change of width, exponent digits or line end fails here.
  EXPECT_EQ(dossier.Lit("essai.qlx"), Projet_Quilom);
  // Without a given origin the project claims none: eight lines.
  d.OrigineDonnee = false;
  d.Echelle = 0.9996;
  ASSERT_TRUE(Ecrit_Config(d));
  // The prefix ends before the origin line, so neither the origin nor the scale 0.9996 is written
  // when OrigineDonnee is false.
  EXPECT_EQ(dossier.Lit("essai.qlx"), Projet_Quilom.substr(0, Projet_Quilom.find(" -1.0")));
}

TEST_F(Chantier_Test, Reels_De_16_Et_24_Caracteres) {
  d.Latitude = 0.125f;
  // A negative zero is written without its sign, and 123456.75 becomes 1.2345675000000000E+005
  // with a three-digit exponent.
  d.CoefRefraction = -0.0f;
  d.Origine = {0, 1, 123456.75};
  d.OrigineDonnee = true;
  d.Echelle = 0.5;
  ASSERT_TRUE(Ecrit_Config(d));
  const std::string p = dossier.Lit("essai.qlx");
  EXPECT_NE(p.find("\r\n 1.250000000E-01\r\n 0.000000000E+00\r\n"), std::string::npos) << p;
  EXPECT_NE(p.find("\r\n 0.0000000000000000E+000 1.0000000000000000E+000 1.2345675000000000E+005\r\n"
                   " 5.0000000000000000E-001\r\n"),
            std::string::npos)
      << p;
}

TEST_F(Chantier_Test, Aller_Retour) {
  d.UniteAngle = 3;
  d.NbChiffres = 0;
  d.Latitude = 46.3012f;
  d.CoefRefraction = 0.13f;
  d.NomCoordonnees = "  dossier\\mon fichier.cor ";
  d.NomObservations = "";
  d.NomSortie = "res.qlm";
  d.Origine = {-10, 5, -2.5};
  d.OrigineDonnee = true;
  d.Echelle = 1.0000123456789012;
  ASSERT_TRUE(Ecrit_Config(d));
  // A separate Donnees ensures that every value compared below comes from the file, not from
  // memory.
  Donnees e;
  Demarre(e, {});
  e.DossierCourant = d.DossierCourant;
  e.NomChantier = d.NomChantier;
  ASSERT_TRUE(Lit_Config(e, ui));
  EXPECT_TRUE(ui.Boites.empty());
  EXPECT_EQ(e.UniteAngle, 3);
  EXPECT_EQ(e.NbChiffres, 0);
  EXPECT_EQ(e.Latitude, 46.3012f);
  EXPECT_EQ(e.CoefRefraction, 0.13f);
  EXPECT_EQ(e.NomCoordonnees, "  dossier\\mon fichier.cor ");
  EXPECT_EQ(e.NomObservations, "");
  EXPECT_EQ(e.NomSortie, "res.qlm");  // as typed: the extension stays in the project
  EXPECT_TRUE(e.OrigineDonnee);
  EXPECT_EQ(e.Origine[0], -10);
  EXPECT_EQ(e.Origine[1], 5);
  EXPECT_EQ(e.Origine[2], -2.5);
  // A scale with 17 significant digits must come back bit for bit, so the 24-character form has to
  // keep full double precision.
  EXPECT_EQ(e.Echelle, 1.0000123456789012);
}

TEST_F(Chantier_Test, Lit_Le_Projet_Ecrit) {
  ASSERT_TRUE(Lit(Projet_Quilom));
  EXPECT_EQ(d.UniteAngle, 2);
  EXPECT_EQ(d.NbChiffres, 4);
  EXPECT_EQ(d.Latitude, 45.0f);
  EXPECT_EQ(d.CoefRefraction, 0.12f);
  EXPECT_EQ(d.NomCoordonnees, "c.cor");
  EXPECT_EQ(d.NomObservations, "o.obs");
  EXPECT_EQ(d.NomSortie, "sortie");
  EXPECT_TRUE(d.OrigineDonnee);
  EXPECT_EQ(d.Origine[0], -10);
  EXPECT_EQ(d.Origine[2], -2.5);
  EXPECT_EQ(d.Echelle, 1.0);
}

TEST_F(Chantier_Test, Projet_De_Neuf_Lignes_Du_Programme_Approche) {
  d.Echelle = 0.9996;
  // This is the nine-line form: reals with 14-digit mantissas and four-digit exponents, an empty
  // observations name, and an origin line but no scale line.
  ASSERT_TRUE(Lit("1\r\n3\r\n2\r\n 4.50000000000000E+0001\r\n 1.20000000000000E-0001\r\npoints.cor\r\n\r\nsortie.zav\r\n"
                  " 1.00000000000000E+0002 -2.00000000000000E+0001 0.00000000000000E+0000\r\n"));
  EXPECT_TRUE(ui.Boites.empty());
  EXPECT_EQ(d.UniteAngle, 3);
  EXPECT_EQ(d.NbChiffres, 2);
  EXPECT_EQ(d.Latitude, 45.0f);
  EXPECT_EQ(d.CoefRefraction, 0.12f);
  EXPECT_EQ(d.NomCoordonnees, "points.cor");
  EXPECT_EQ(d.NomObservations, "");
  EXPECT_EQ(d.NomSortie, "sortie.zav");
  EXPECT_TRUE(d.OrigineDonnee);
  EXPECT_EQ(d.Origine[0], 100);
  EXPECT_EQ(d.Origine[1], -20);
  // The nine-line form has no scale line: scale 1, whatever the project read before had.
  EXPECT_EQ(d.Echelle, 1.0);
}

TEST_F(Chantier_Test, Huit_Lignes_Sans_Origine_Et_Fins_LF) {
  d.Origine = {7, 8, 9};
  d.Echelle = 0.9996;
  // Only LF line ends are used, and there is no origin line. The origin 7, 8, 9 and the scale
  // 0.9996 set above must not survive the read.
  ASSERT_TRUE(Lit("1\n1\n3\n45\n0.125\na.cor\nb.obs\nc\n"));
  // The origin each run computes, at scale 1: nothing of the project read before.
  EXPECT_FALSE(d.OrigineDonnee);
  EXPECT_EQ(d.Origine, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(d.Echelle, 1.0);
  EXPECT_EQ(d.NomSortie, "c");
  // The last line may have no end, and blanks and empty lines may stand before a number.
  ASSERT_TRUE(Lit("  1\r\n\r\n 2 \r\n3\r\n45.1\r\n0.1\r\na\r\nb\r\nc"));
  EXPECT_EQ(d.UniteAngle, 2);
  EXPECT_EQ(d.NbChiffres, 3);
  EXPECT_EQ(d.Latitude, 45.1f);
  EXPECT_EQ(d.CoefRefraction, 0.1f);
  EXPECT_EQ(d.NomCoordonnees, "a");
  EXPECT_EQ(d.NomObservations, "b");
  EXPECT_EQ(d.NomSortie, "c");
}

TEST_F(Chantier_Test, Projet_Sans_Origine_Ouvert_Apres_Un_Projet_Qui_En_A_Une) {
  // A project with its origin and scale, then one that names neither, as the menu opens them.
  ASSERT_TRUE(Lit("1\r\n2\r\n4\r\n 4.500000000E+01\r\n 1.199999973E-01\r\nc.cor\r\no.obs\r\nsortie\r\n"
                  " 6.0000000000000000E+005 2.2000000000000000E+006 0.0000000000000000E+000\r\n"
                  " 9.9960000000000004E-001\r\n"));
  ASSERT_TRUE(d.OrigineDonnee);
  ASSERT_EQ(d.Echelle, 0.9996);
  // This is the same eight lines as the project read above but without its origin. Reading it must
  // reset OrigineDonnee and the scale, not keep the ones before.
  ASSERT_TRUE(Lit("1\r\n2\r\n4\r\n 4.500000000E+01\r\n 1.199999973E-01\r\nb.cor\r\nb.obs\r\nb\r\n"));
  EXPECT_FALSE(d.OrigineDonnee);
  EXPECT_EQ(d.Echelle, 1);
  EXPECT_EQ(d.NomCoordonnees, "b.cor");
}

TEST_F(Chantier_Test, Noms_Lus_Entiers_Sans_Leur_CR) {
  // Names are kept whole: blanks at both ends, a backslash, non-ASCII bytes, and a line holding
  // only a tab.
  ASSERT_TRUE(Lit("1\r\n1\r\n3\r\n45\r\n0.125\r\n  c:\\Mes données\\a b.cor  \r\n\t\r\nsortie\r\r\n"));
  EXPECT_EQ(d.NomCoordonnees, "  c:\\Mes données\\a b.cor  ");
  EXPECT_EQ(d.NomObservations, "\t");
  // A lone CR ends a line, as in every text file: CR CR LF ends the name, then an empty
  // line, which claims no origin.
  EXPECT_EQ(d.NomSortie, "sortie");
  EXPECT_FALSE(d.OrigineDonnee);
}

// A bad value: the message once, the setting keeps its previous value, the other lines are read.
struct Cas_Valeur {
  const char* fichier;
  const char* quoi;
};

TEST_F(Chantier_Test, Valeurs_Inutilisables_Gardent_La_Valeur_Precedente) {
  // The ranges shown: units 0 and 4 are rejected, decimals -1 and 11 are rejected, scales 0 and
  // -1.5 are rejected, and a latitude of 1e39, beyond a float, is rejected. The "tout" case has
  // three bad lines at once.
  const Cas_Valeur cas[] = {
      {"1\r\n4\r\n5\r\n46\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n 1 2 3\r\n 2\r\n", "unite"},
      {"1\r\n0\r\n5\r\n46\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n 1 2 3\r\n 2\r\n", "unite"},
      {"1\r\n2\r\n11\r\n46\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n 1 2 3\r\n 2\r\n", "decimales"},
      {"1\r\n2\r\n-1\r\n46\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n 1 2 3\r\n 2\r\n", "decimales"},
      {"1\r\n2\r\n5\r\n46\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n 1 2 3\r\n 0\r\n", "echelle"},
      {"1\r\n2\r\n5\r\n46\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n 1 2 3\r\n -1.5\r\n", "echelle"},
      {"1\r\n2\r\n5\r\n1e39\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n 1 2 3\r\n 2\r\n", "latitude"},
      {"1\r\n9\r\n99\r\n46\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n 1 2 3\r\n 0\r\n", "tout"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fichier);
    Donnees& e = d;
    // These preset values (1, 3, 45, 1) are what a rejected line must leave in place. For example,
    // with unit 4, UniteAngle stays 1 while NbChiffres still becomes 5.
    e.UniteAngle = 1;
    e.NbChiffres = 3;
    e.Latitude = 45;
    e.Echelle = 1;
    ui.Boites.clear();
    EXPECT_FALSE(Lit(c.fichier));
    // Only one message is shown, even in the "tout" case with three bad values.
    ASSERT_EQ(ui.Boites.size(), 1u);
    EXPECT_EQ(ui.Boites[0], "Erreur d'ouverture du fichier de configuration");
    const std::string quoi = c.quoi;
    // The expected value is the preset when the case marks that line bad (or "tout"), and the
    // file's value otherwise.
    EXPECT_EQ(e.UniteAngle, quoi == "unite" || quoi == "tout" ? 1 : 2);
    EXPECT_EQ(e.NbChiffres, quoi == "decimales" || quoi == "tout" ? 3 : 5);
    EXPECT_EQ(e.Latitude, quoi == "latitude" ? 45.0f : 46.0f);
    EXPECT_EQ(e.Echelle, quoi == "echelle" || quoi == "tout" ? 1.0 : 2.0);
    EXPECT_EQ(e.CoefRefraction, 0.2f);
    EXPECT_EQ(e.NomCoordonnees, "x.cor");
    EXPECT_EQ(e.NomObservations, "y.obs");
    EXPECT_EQ(e.NomSortie, "z");
    EXPECT_EQ(e.Origine[2], 3);
  }
}

// A line that cannot be read: the message once; the values before it are new, the others stay.
TEST_F(Chantier_Test, Echecs_De_Lecture) {
  struct Cas {
    const char* fichier;
    // The lines before the unreadable one still take their file values, so the unit becomes 2
    // whenever the failure comes after it.
    int unite;  // UniteAngle afterwards (previously 1)
    const char* coordonnees;
    bool origine;
  };
  const Cas cas[] = {
      {"1\r\n2.0\r\n5\r\n46\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n", 1, "avant", false},
      {"un\r\n2\r\n5\r\n46\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n", 1, "avant", false},
      {"1\r\n2\r\n5\r\nquarante\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n", 2, "avant", false},
      {"1\r\n2\r\n5\r\n46\r\n0,2\r\nx.cor\r\ny.obs\r\nz\r\n", 2, "avant", false},
      {"1\r\n2\r\n5\r\n46\r\n0.2\r\n", 2, "avant", false},
      {"1\r\n2\r\n5\r\n46\r\n0.2\r\nx.cor\r\n", 2, "x.cor", false},
      {"1\r\n2\r\n5\r\n46\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n 1 2 trois\r\n", 2, "x.cor", false},
      {"1\r\n2\r\n5\r\n46\r\n0.2\r\nx.cor\r\ny.obs\r\nz\r\n 1 2 3\r\n un\r\n", 2, "x.cor", true},
      {"", 1, "avant", false},
      {"\x01\x02\xff\xfe", 1, "avant", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fichier);
    d.UniteAngle = 1;
    d.NomCoordonnees = "avant";
    d.OrigineDonnee = false;
    ui.Boites.clear();
    EXPECT_FALSE(Lit(c.fichier));
    ASSERT_EQ(ui.Boites.size(), 1u);
    EXPECT_EQ(ui.Boites[0], rserreurconfig);
    EXPECT_EQ(d.UniteAngle, c.unite);
    EXPECT_EQ(d.NomCoordonnees, c.coordonnees);
    EXPECT_EQ(d.OrigineDonnee, c.origine);
  }
}

// A missing file and a folder bearing the project's name each fail with one message. Neither
// changes the unit set at start-up.
TEST_F(Chantier_Test, Fichier_Absent_Ou_Dossier) {
  d.NomChantier = "absent.qlx";
  EXPECT_FALSE(Lit_Config(d, ui));
  fs::create_directories(dossier / "rep.qlx");
  d.NomChantier = "rep.qlx";
  EXPECT_FALSE(Lit_Config(d, ui));
  EXPECT_EQ(ui.Boites, (std::vector<std::string>{rserreurconfig, rserreurconfig}));
  EXPECT_EQ(d.UniteAngle, 1);
}

TEST_F(Chantier_Test, Nom_Du_Projet_Sans_Casse) {
  // The name is matched regardless of case and with a backslash as the separator:
  // "projets\\essai.qlx" finds Projets/Essai.QLX.
  dossier.Ecrit("Projets/Essai.QLX", Projet_Quilom);
  d.NomChantier = "projets\\essai.qlx";
  EXPECT_TRUE(Lit_Config(d, ui));
  EXPECT_EQ(d.UniteAngle, 2);
}

TEST_F(Chantier_Test, Ecriture_Impossible_Garde_L_Ancien) {
  // Writing fails when the folder is missing and when the name is a directory. The existing
  // essai.qlx keeps its bytes "ancien".
  d.NomChantier = "absent/essai.qlx";
  EXPECT_FALSE(Ecrit_Config(d));
  dossier.Ecrit("essai.qlx", "ancien");
  d.NomChantier = "essai.qlx";
  fs::create_directories(dossier / "rep.qlx");
  d.NomChantier = "rep.qlx";
  EXPECT_FALSE(Ecrit_Config(d));
  EXPECT_EQ(dossier.Lit("essai.qlx"), "ancien");
}

// ---------------------------------------------------------------------------
// Environment at start-up.

TEST(Initialise_Globales, Longueur_De_Page) {
  // QLMLPP gives the page length minus 2: "70" gives 68, "20" gives 18 and "12" gives 10. Values
  // below 12, fractions, text, a value too large for an int, an empty string and an absent
  // variable all give 62. A leading blank is accepted.
  const std::pair<const char*, int> cas[] = {
      {nullptr, 62}, {"", 62}, {"70", 68}, {"20", 18}, {"12", 10}, {"11", 62}, {"0", 62}, {"-5", 62},
      {"abc", 62},   {"7.5", 62}, {"99999999999", 62}, {" 70", 68},
  };
  for (const auto& [valeur, attendu] : cas) {
    SCOPED_TRACE(valeur ? valeur : "(absent)");
    Donnees d;
    Demarre(d, {{"QLMLPP", valeur}});
    EXPECT_EQ(d.LignesParPage, attendu);
  }
}

TEST(Initialise_Globales, Titre_Centre_Entre_Signes_Egal) {
  Donnees d;
  Demarre(d, {});
  // With no QLMTIT the title is 80 equals signs.
  EXPECT_EQ(d.Titre, std::string(80, '='));
  Demarre(d, {{"QLMTIT", "Chantier A"}});
  // The text is centred in 80 columns: "Chantier A" is 10 bytes, and (80 - 10) / 2 = 35 signs on
  // each side.
  EXPECT_EQ(d.Titre, std::string(35, '=') + "Chantier A" + std::string(35, '='));
  Demarre(d, {{"QLMTIT", "Réseau"}});  // bytes as they are: 7 bytes, 37 signs each side
  EXPECT_EQ(d.Titre, std::string(37, '=') + "Réseau" + std::string(37, '='));
  const std::string long_titre(81, 't');
  // A title longer than 80 bytes is kept as it is, with no signs added.
  Demarre(d, {{"QLMTIT", long_titre.c_str()}});
  EXPECT_EQ(d.Titre, long_titre);
}

TEST(Initialise_Globales, Nom_Du_Projet_Par_Defaut) {
  Donnees d;
  Demarre(d, {});
  EXPECT_EQ(d.NomChantier, "##quil##.cfg");
  // An empty QLMCFG counts as absent and gives the default project name.
  Demarre(d, {{"QLMCFG", ""}});
  EXPECT_EQ(d.NomChantier, "##quil##.cfg");
  Demarre(d, {{"QLMCFG", "C:\\chantiers\\nord.qlx"}});
  EXPECT_EQ(d.NomChantier, "C:\\chantiers\\nord.qlx");
  d.OrigineDonnee = true;
  d.Origine = {1, 2, 3};
  d.Simuler = true;
  // Start-up can run again on the same Donnees. It then clears OrigineDonnee and Simuler, whatever
  // they held.
  Demarre(d, {});
  EXPECT_FALSE(d.OrigineDonnee);
  EXPECT_FALSE(d.Simuler);
  EXPECT_EQ(d.Origine[0], 0);
  EXPECT_EQ(d.Origine[1], 0);
  EXPECT_EQ(d.Origine[2], 3);  // only X and Y are cleared
}

}  // namespace
