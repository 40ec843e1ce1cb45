/*
 * Tests Liste_Residus, which writes the residual table of the listing for each observation file in
 * reading order, replaces each ranked measure's residual by its normalised (or standardised)
 * value, ranks the largest, sums squares per point, and copies each observation file into a "new"
 * folder beside it. A fixture fills Donnees by hand with points and with measures carrying the
 * residual and sigma of the last formation of the equations. It also writes the observation files
 * that the listing reads again, so stored measure k must match the k-th measure line of those
 * files. Other tests cover the field format of the copies, include cycles, copies that fail or
 * would overwrite a source, and files edited since they were read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#if defined(__unix__)
#include <sys/resource.h>
#endif

#include "Angles.h"
#include "Fichiers.h"
#include "Lecture.h"
#include "Lecture_Seule.h"
#include "Listing_Residus.h"
#include "Outils_Test.h"
#include "Pagination.h"
#include "Utilitaires.h"

namespace {

constexpr double Gon = 3.141592653589793 / 200.0;  // one grade in radians

// Heading written before the first file title when no inverse is available: the last residual
// column is the residual divided by its standard deviation ("norm.").
const std::string Entete_Sans_Inverse =
    "\r\n     Station   Vise Code    Sigma     Calculé           Résidu                      V0\r\n" +
    std::string(50, ' ') + "dmgr     mm     norm.\r\n\r\n";
// With InverseDisponible the heading gains a redundancy column in percent, and the residual is
// standardised ("stand.").
const std::string Entete_Avec_Inverse =
    "\r\n     Station   Vise Code    Sigma     Calculé           Résidu     Redondance       V0\r\n" +
    std::string(50, ' ') + "dmgr     mm    stand.      %\r\n\r\n";

// A temporary folder, the data of a run, and a test interface whose Boites collect the message
// boxes shown.
struct Listing_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  Interface_Test ui;

  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    d.RayonTerre = 6378351.723;
    // Angles are shown in grades: the table gives their sigmas and residuals in decimilligrades
    // (dmgr).
    d.UniteAngle = Unite_Grade;
  }
  int32_t Point(const std::string& nom, double x, double y, double z, uint8_t contrainte = Contrainte_Libre,
                float sp = 0, float sa = 0) {
    Type_Point p;
    p.Nom = nom;
    // The current and the starting coordinates are set alike.
    p.X = p.X0 = x;
    p.Y = p.Y0 = y;
    p.Z = p.Z0 = z;
    p.Contrainte = contrainte;
    p.SigmaPlani = sp;
    p.SigmaAlti = sa;
    // The number Ajoute returns is what Mesure takes as station and target; the tests count the
    // first point added as 1.
    return d.Points.Ajoute(p);
  }
  // A measure as the reader stores it, with the residual and the standard deviation that
  // the last formation of the equations left.
  int32_t Mesure(int32_t code, int32_t station, int32_t vise, double valeur, float residu, float sigma,
                 bool actif = true) {
    Type_Mesure m;
    m.Code = code;
    m.Station = station;
    m.Vise = vise;
    m.Valeur = valeur;
    m.Residu = residu;
    m.Sigma = sigma;
    m.Actif = actif;
    return d.Mesures.Ajoute(m);
  }
  // Opens the listing, runs Liste_Residus and closes the listing before reading it back; the
  // copies in the "new" folders are written by the same call.
  std::string Liste(const std::string& listing = "l.qlm") {
    EXPECT_TRUE(d.FichierListing.Cree(dossier / listing));
    Liste_Residus(d, ui);
    EXPECT_TRUE(d.FichierListing.Ferme());
    return dossier.Lit(listing);
  }
};

// The network of the layout tests: A tied, B and C free.
struct Listing_Reseau : Listing_Test {
  // Stored in the reading order of main.obs, with sub.obs read at its include: Dist, Ref (round
  // 1), Hor, the inactive Den, D0 from sub.obs, code 12, then C.Pl (code 9). The "A ZZZ" line
  // names an unknown point and has no stored measure.
  void SetUp() override {
    Listing_Test::SetUp();
    Point("A", 0, 0, 0, Contrainte_XYZ, 0.001f, 0.001f);
    Point("B", 1000, 0, 0);
    Point("C", 0, 1000, 5);
    dossier.Ecrit("main.obs",
                  "* comment line\r\n"
                  "1 A B 1000.0012 0.001 0 0 0 * ancienne valeur\r\n"
                  "7 A B 100 0.001 0 0 0\r\n"
                  "5 A C 0.6366 0.001 0 0 0\r\n"
                  "-4 A C 5 0.002 0 0 0\r\n"
                  "@sub\r\n"
                  "1 A ZZZ 10 0.001 0 0 0\r\n"
                  "12 A B 10.0 0.01 0 0 0\r\n"
                  "9 B C 0 0.01 0 0 0\r\n"
                  "\r\n");
    dossier.Ecrit("sub.obs", "2 B C 1414.2 0.001 0.000001 0 0");
    d.NomObservations = "main.obs";
    // 0.001 grade in radians, the sigma of both angles; it prints as 10.0 dmgr.
    const float s_angle = static_cast<float>(0.001 * Gon);
    Mesure(1, 1, 2, 1000.0012, -0.0012f, 0.001f);
    // The direction belongs to round 1, whose V0 of 0.5 rad set below is printed on its line as
    // 31.8310 grades (0.5 × 200 / π).
    Mesure(7, 1, 2, 100 * Gon, 2e-5f, s_angle).Tour = 1;
    Mesure(5, 1, 3, 0.01, -1e-4f, s_angle);
    Mesure(4, 1, 3, 5.0, 0.003f, 0.002f, false);
    Mesure(2, 2, 3, 1414.2, 0.0013f, 0.0025f);
    Mesure(12, 1, 2, 10.0, 0.5f, 0.01f);
    Mesure(9, 2, 3, 0.0, 0.005f, 0.01f);
    // Two entries so that round 1 is indexed from 1.
    d.Tours.assign(2, Type_Tour{});
    d.Tours[1].Station = 1;
    d.Tours[1].V0 = 0.5;
  }
  Type_Mesure& Mesure(int32_t code, int32_t station, int32_t vise, double valeur, float residu, float sigma,
                      bool actif = true) {
    return d.Mesures[Listing_Test::Mesure(code, station, vise, valeur, residu, sigma, actif)];
  }
};

TEST_F(Listing_Reseau, Tableau_Sans_Inverse_Octet_Par_Octet) {
  const std::string l = Liste();
  // Calculé is value plus residual: 1000.0012 − 0.0012 = 1000.0000. On the Ref line, 2e-5 rad is
  // 0.00127 grade, so 100.0013 and 13 dmgr; over the 1000 m from A to B that is 20.0 mm,
  // normalised 2e-5 / (0.001 Gon) = 1.27. On the Hor line, 0.01 rad is 0.6366 grade, and −1e-4 rad
  // normalises to −6.37, marked ***. The inactive Den shows ------. The code 12 and ZZZ lines give
  // no line, and the final empty line gives a bare CR LF.
  const std::string attendu =
      Entete_Sans_Inverse + "= = = main.obs   = = =\r\n" + "* comment line\r\n" +
      "       A         B  Dist      1.0   1000.0000            -1.2   -1.20    \r\n" +
      "       A         B  Ref      10.0    100.0013      13    20.0    1.27       31.8310\r\n" +
      "       A         C  Hor      10.0      0.6303     -64  -100.0   -6.37 ***\r\n" +
      "       A         C  Den       2.0      5.0030             3.0      ------\r\n" +
      "= = = SUB.obs   = = =\r\n" +
      "       B         C  D0        2.5   1414.2013             1.3    0.52    \r\n" +
      "       B         C  C.Pl     10.0      0.0050             5.0    0.50    \r\n" + "\r\n";
  EXPECT_EQ(l, attendu);
  EXPECT_TRUE(ui.Boites.empty());
}

TEST_F(Listing_Reseau, Copies_Dans_Le_Dossier_New) {
  // Stored measure 2 is the direction A→B, so its copy carries the code −7.
  d.Mesures[2].Actif = false;  // excluded in the review
  Liste();
  // Each stored measure's line is rewritten in fields of 12 characters (the code in 4) and loses
  // the comment at its end. The comment, the include and the unmatched ZZZ line are copied as
  // read, and the code 12 line is dropped. Every line ends in CR LF.
  const std::string principal =
      "* comment line\r\n"
      "   1           A           B   1000.0012       0.001           0           0           0\r\n"
      "  -7           A           B         100       0.001           0           0           0\r\n"
      "   5           A           C      0.6366       0.001           0           0           0\r\n"
      "  -4           A           C           5       0.002           0           0           0\r\n"
      "@sub\r\n"
      "1 A ZZZ 10 0.001 0 0 0\r\n"
      "   9           B           C           0        0.01           0           0           0\r\n"
      "\r\n";
  EXPECT_EQ(dossier.Lit("new/main.obs"), principal);
  EXPECT_EQ(dossier.Lit("new/sub.obs"),
            "   2           B           C      1414.2       0.001    0.000001           0           0\r\n");
  // The sources are untouched.
  EXPECT_EQ(dossier.Lit("sub.obs"), "2 B C 1414.2 0.001 0.000001 0 0");
}

TEST_F(Listing_Reseau, Residus_Normalises_Sommes_Et_Plus_Gros) {
  Liste();
  // The residual now holds the normalised value: −0.0012 / 0.001 = −1.2.
  EXPECT_FLOAT_EQ(d.Mesures[1].Residu, -1.2f);
  EXPECT_NEAR(d.Mesures[3].Residu, -1e-4 / (0.001 * Gon), 1e-5);
  // Inactive and code 12: unchanged.
  EXPECT_FLOAT_EQ(d.Mesures[4].Residu, 0.003f);
  EXPECT_FLOAT_EQ(d.Mesures[6].Residu, 0.5f);
  // Ranked are the active measures other than code 12, by decreasing size of the normalised
  // residual: 6.37, 1.27, 1.2, 0.52, 0.50.
  ASSERT_EQ(d.GrosResidusTopo.Nombre, 5);
  EXPECT_EQ(d.GrosResidusTopo.Numeros[0], 3);
  EXPECT_EQ(d.GrosResidusTopo.Numeros[1], 2);
  EXPECT_EQ(d.GrosResidusTopo.Numeros[2], 1);
  EXPECT_EQ(d.GrosResidusTopo.Numeros[3], 5);
  EXPECT_EQ(d.GrosResidusTopo.Numeros[4], 7);
  // A: its three constraints (at their given values) and measures 1, 2, 3.
  EXPECT_EQ(d.Points[1].NbRelations, 6);
  const double w2 = 2e-5 / (0.001 * Gon), w3 = 1e-4 / (0.001 * Gon);
  // The constraints add nothing: 1.2² = 1.44 plus the squares of the two angles' normalised
  // residuals.
  EXPECT_NEAR(d.Points[1].SommeCarres, 1.44 + w2 * w2 + w3 * w3, 1e-4);
  EXPECT_EQ(d.Points[2].NbRelations, 4);  // B: 1, 2, 5, 7
  EXPECT_EQ(d.Points[3].NbRelations, 3);  // C: 3, 5, 7
  // 0.25 is the square of the 0.50 of the C.Pl measure, number 7.
  EXPECT_NEAR(d.Points[3].SommeCarres, w3 * w3 + 0.52 * 0.52 + 0.25, 1e-4);
}

TEST_F(Listing_Test, Residu_Standardise_Avec_L_Inverse) {
  Point("A", 0, 0, 0);
  Point("B", 1000, 0, 0);
  dossier.Ecrit("o.obs",
                "1 A B 1000 0.001 0 0 0\n"
                "1 A B 1000 0.001 0 0 0\n"
                "1 A B 1000 0 0 0 0\n"
                "-1 A B 1000 0.001 0 0 0\n");
  d.NomObservations = "o.obs";
  d.InverseDisponible = true;
  // s = 1 mm, variance of the computed value 0.36 mm^2: the residual's own standard
  // deviation is 0.8 mm, the redundancy 64 %.
  Mesure(1, 1, 2, 1000, -0.0012f, 0.001f);
  d.Mesures[1].VarianceCalculee = 0.36e-6f;
  // A computed value known better than the measure is not: no standard deviation left.
  Mesure(1, 1, 2, 1000, 0.0005f, 0.001f);
  d.Mesures[2].VarianceCalculee = 1.2e-6f;
  // No weight: no normalised residual and no redundancy.
  Mesure(1, 1, 2, 1000, 0.0005f, 0.0f);
  Mesure(1, 1, 2, 1000, 0.0005f, 0.001f, false);
  d.Mesures[4].VarianceCalculee = 0.5e-6f;
  // First line: −1.2 / sqrt(1 − 0.36) = −1.50 with redundancy (1 − 0.36) × 100 = 64.0, and calculé
  // 1000 − 0.0012 = 999.9988. Second line: q exceeds s², so 0.00 is printed and the redundancy is
  // (1 − 1.2) × 100 = −20.0.
  const std::string l = Liste();
  const std::string attendu = Entete_Avec_Inverse + "= = = o.obs   = = =\r\n" +
                              "       A         B  Dist      1.0    999.9988            -1.2   -1.50       64.0\r\n" +
                              "       A         B  Dist      1.0   1000.0005             0.5    0.00      -20.0\r\n" +
                              "       A         B  Dist      0.0   1000.0005             0.5      ------\r\n" +
                              "       A         B  Dist      1.0   1000.0005             0.5      ------\r\n";
  EXPECT_EQ(l, attendu);
  EXPECT_FLOAT_EQ(d.Mesures[1].Residu, -1.5f);
  // A measure without weight keeps its raw residual.
  EXPECT_EQ(d.Mesures[3].Residu, 0.0005f);
  // Only the two weighted active measures are ranked, and only they count as A's relations.
  EXPECT_EQ(d.GrosResidusTopo.Nombre, 2);
  EXPECT_EQ(d.Points[1].NbRelations, 2);
}

TEST(Listing_Residus_Marques, Seuils_Et_Coupe) {
  // A size above 6 gives ***, above 3 gives one *, with both bounds excluded: 3.0 gets no mark and
  // 6.0 one star.
  EXPECT_STREQ(Marque_Residu(-6.5f), " ***");
  EXPECT_STREQ(Marque_Residu(3.0f), "    ");
  EXPECT_STREQ(Marque_Residu(3.01f), " *  ");
  EXPECT_STREQ(Marque_Residu(6.0f), " *  ");
  EXPECT_STREQ(Marque_Residu(-6.01f), " ***");
}

TEST(Listing_Residus_Copie, Champs_Longs_Cites_Et_Vides) {
  // Fields are right-aligned in 12 characters, and a longer one gets a single leading space. A
  // field that is empty or holds a space, comma, tab or quote is quoted, with inner quotes
  // doubled.
  EXPECT_EQ(Champ_Copie("A"), "           A");
  EXPECT_EQ(Champ_Copie("12345678901"), " 12345678901");
  EXPECT_EQ(Champ_Copie("123456789012"), " 123456789012");
  EXPECT_EQ(Champ_Copie("1234567890123"), " 1234567890123");
  EXPECT_EQ(Champ_Copie("a b"), "       \"a b\"");
  EXPECT_EQ(Champ_Copie(""), "          \"\"");
  EXPECT_EQ(Champ_Copie("x,y"), "       \"x,y\"");
  EXPECT_EQ(Champ_Copie("x\"y"), "      \"x\"\"y\"");
  EXPECT_EQ(Champ_Copie("a\tb"), "       \"a\tb\"");
  EXPECT_EQ(Champ_Copie("très long nom"), " \"très long nom\"");
}

TEST(Listing_Residus_Copie, Relue_Donne_Les_Memes_Champs) {
  const std::vector<std::string> champs{"-5", "STATION1", "très long nom", "", "x\"y", "a,b", "123456789.12345", "0"};
  // The code is put in width 4 as the copies write it; Decoupe_Champs must give back every field,
  // with the quoted ones unquoted.
  std::string ligne = "  -5";
  for (size_t i = 1; i < champs.size(); ++i) ligne += Champ_Copie(champs[i]);
  std::vector<std::string> relus;
  int32_t n;
  Decoupe_Champs(ligne, relus, n);
  EXPECT_EQ(relus, champs);
}

TEST_F(Listing_Test, Appariement_Par_Le_Lecteur_Avec_Inclusions_Et_Lignes_Ecartees) {
  // The real readers store the measures; the listing must pair line k with measure k.
  dossier.Ecrit("r.cor", "1 A 0 0 0 0.01 0.01\r\n0 B 100 0 0 0 0\r\n0 C 0 100 0 0 0\r\n0 LONGNOM12 50 50 0 0 0\r\n");
  dossier.Ecrit("r.obs",
                "1 A B 100.001 0.001 0 0 0\r\n"
                "1 A X 1 0.001 0 0 0\r\n"         // unknown target: skipped
                "1 Y B 1 0.001 0 0 0\r\n"         // unknown station: skipped
                "1 A A 1 0.001 0 0 0\r\n"         // station = target: skipped
                "3 4 5 6\r\n"                      // 4 fields: ignored
                "@sous/fils\r\n"
                "10 A B 1 0.001 0 0 0\r\n"        // measure line of code 10: a number, no line
                "4 A LONGNOM1234 1.5 0.002 0 0 0\r\n"  // names cut to 8
                "2 A C 100.002 0.001 0 0\r\n");    // 7 fields
  dossier.Ecrit("sous/fils.obs", "* fils\n1 B C 141.42 0.001 0 0 0\n");
  d.NomCoordonnees = "r.cor";
  d.NomObservations = "r.obs";
  ASSERT_TRUE(d.FichierListing.Cree(dossier / "lecture.qlm"));
  Lit_Coordonnees(d);
  Lit_Observations(d);
  ASSERT_TRUE(d.FichierListing.Ferme());
  ASSERT_FALSE(d.ErreurDonnees);
  // The five stored measures are A-B, then B-C from the included file (read where @sous/fils
  // stands), the code 10 line, the Den and the D0.
  ASSERT_EQ(d.NbMesures(), 5);
  // Distinct residuals tell which measure each line shows.
  for (int32_t k = 1; k <= d.NbMesures(); ++k) {
    // Measure k gets k mm, so each printed residual names its measure; 3.0 never appears because
    // the code 10 measure has no line.
    d.Mesures[k].Residu = 0.001f * static_cast<float>(k);
    d.Mesures[k].Sigma = 0.001f;
  }
  const std::string l = Liste();
  // The included file's title shows its path in capitals, with a backslash.
  const std::string attendu =
      Entete_Sans_Inverse + "= = = r.obs   = = =\r\n" +
      "       A         B  Dist      1.0    100.0020             1.0    1.00    \r\n" +
      "= = = SOUS\\FILS.obs   = = =\r\n" + "* fils\r\n" +
      "       B         C  Dist      1.0    141.4220             2.0    2.00    \r\n" +
      "       A  LONGNOM1  Den       1.0      1.5040             4.0    4.00 *  \r\n" +
      "       A         C  D0        1.0    100.0070             5.0    5.00 *  \r\n";
  EXPECT_EQ(l, attendu);
  // Skipped lines are copied as read, and the code 10 line is not copied. The long name is kept
  // whole in the copy, and the 7-field line keeps 7 fields.
  EXPECT_EQ(dossier.Lit("new/r.obs"),
            "   1           A           B     100.001       0.001           0           0           0\r\n"
            "1 A X 1 0.001 0 0 0\r\n"
            "1 Y B 1 0.001 0 0 0\r\n"
            "1 A A 1 0.001 0 0 0\r\n"
            "3 4 5 6\r\n"
            "@sous/fils\r\n"
            "   4           A LONGNOM1234         1.5       0.002           0           0           0\r\n"
            "   2           A           C     100.002       0.001           0           0\r\n");
  // An included file's copy goes into a "new" folder beside that file.
  EXPECT_EQ(dossier.Lit("sous/new/fils.obs"),
            "* fils\r\n   1           B           C      141.42       0.001           0           0           0\r\n");
  // The copies read back to the same measures.
  Donnees e;
  e.DossierCourant = dossier.Chemin();
  e.NomCoordonnees = "r.cor";
  e.NomObservations = "new/r.obs";
  // (The copy's include keeps its own folder, taken against the current folder: it reads
  // the original sous/fils.obs.)
  ASSERT_TRUE(e.FichierListing.Cree(dossier / "relu.qlm"));
  Lit_Coordonnees(e);
  Lit_Observations(e);
  ASSERT_TRUE(e.FichierListing.Ferme());
  ASSERT_EQ(e.NbMesures(), 4);
  // The line of code 10 is not copied.
  const int32_t paires[4][2] = {{1, 1}, {2, 2}, {3, 4}, {4, 5}};
  for (const auto& p : paires) {
    const Type_Mesure& a = e.Mesures[p[0]];
    const Type_Mesure& b = d.Mesures[p[1]];
    EXPECT_EQ(a.Code, b.Code);
    EXPECT_EQ(a.Station, b.Station);
    EXPECT_EQ(a.Vise, b.Vise);
    EXPECT_EQ(a.Valeur, b.Valeur);
    EXPECT_EQ(a.SigmaConstant, b.SigmaConstant);
    EXPECT_EQ(a.Actif, b.Actif);
  }
}

TEST_F(Listing_Test, Fichier_Vide_Compte_Pour_Une_Ligne_Vide) {
  dossier.Ecrit("vide.obs", "");
  d.NomObservations = "vide.obs";
  const std::string l = Liste();
  // An empty file counts as one empty line: its title is followed by CR LF, and its copy holds
  // only CR LF.
  EXPECT_EQ(l, Entete_Sans_Inverse + "= = = vide.obs   = = =\r\n\r\n");
  EXPECT_EQ(dossier.Lit("new/vide.obs"), "\r\n");
}

TEST_F(Listing_Test, Fichier_Illisible_Passe_Apres_Son_Titre) {
  d.NomObservations = "absent.obs";
  const std::string l = Liste();
  // An unreadable file gets its title and nothing else: no "new" folder and no message box.
  EXPECT_EQ(l, Entete_Sans_Inverse + "= = = absent.obs   = = =\r\n");
  EXPECT_FALSE(fs::exists(dossier / "new"));
  EXPECT_TRUE(ui.Boites.empty());
}

TEST_F(Listing_Test, Inclusion_Cyclique_Sans_Fin_Evitee) {
  Point("A", 0, 0, 0);
  Point("B", 100, 0, 0);
  dossier.Ecrit("a.obs", "1 A B 100 0.001 0 0 0\n@b\n");
  dossier.Ecrit("b.obs", "1 B A 100 0.001 0 0 0\n@a\n");
  d.NomObservations = "a.obs";
  Mesure(1, 1, 2, 100, 0.001f, 0.001f);
  Mesure(1, 2, 1, 100, 0.002f, 0.001f);
  const std::string l = Liste();
  EXPECT_EQ(Occurrences(l, "= = = "), 3);  // a, b, then a again, passed over
  EXPECT_EQ(Occurrences(l, "  Dist  "), 2);
  // Each file is copied once, each measure line shown once.
  EXPECT_EQ(dossier.Lit("new/a.obs"), "   1           A           B         100       0.001           0           0           0\r\n@b\r\n");
  EXPECT_EQ(dossier.Lit("new/b.obs"), "   1           B           A         100       0.001           0           0           0\r\n@a\r\n");
}

TEST_F(Listing_Test, Copie_Ne_Remplace_Jamais_Sa_Source) {
  // The main file includes a file of the folder "new" with its own name (other case):
  // the main file's copy would replace that source.
  Point("A", 0, 0, 0);
  Point("B", 100, 0, 0);
  dossier.Ecrit("main.obs", "1 A B 100 0.001 0 0 0\n@new\\MAIN\n");
  dossier.Ecrit("new/main.obs", "1 B A 100 0.001 0 0 0\n");
  d.NomObservations = "main.obs";
  Mesure(1, 1, 2, 100, 0.001f, 0.001f);
  Mesure(1, 2, 1, 100, 0.001f, 0.001f);
  const std::string l = Liste();
  // The included source keeps its content because the copy of main.obs is not written, while the
  // included file's own copy goes to new/new/main.obs.
  EXPECT_EQ(dossier.Lit("new/main.obs"), "1 B A 100 0.001 0 0 0\n");
  EXPECT_EQ(dossier.Lit("new/new/main.obs"),
            "   1           B           A         100       0.001           0           0           0\r\n");
  const std::string texte = Formate(rscopiesource, {(dossier / "new" / "main.obs").string()});
  EXPECT_NE(l.find(texte + "\r\n"), std::string::npos) << l;
  ASSERT_EQ(ui.Boites.size(), 1u);
  // The listing names the source that was spared, and one box gives the count of copies not
  // written.
  EXPECT_EQ(ui.Boites[0], Formate(rscopiesnonecrites, {"1"}));
}

TEST_F(Listing_Test, Dossier_New_Qui_Est_Le_Dossier_Lui_Meme) {
  Point("A", 0, 0, 0);
  Point("B", 100, 0, 0);
  dossier.Ecrit("o.obs", "1 A B 100 0.001 0 0 0\n");
  std::error_code ec;
  // "new" points back to the folder itself, so the copy of o.obs would be o.obs.
  fs::create_directory_symlink(".", dossier / "new", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here";
  d.NomObservations = "o.obs";
  Mesure(1, 1, 2, 100, 0.001f, 0.001f);
  Liste();
  EXPECT_EQ(dossier.Lit("o.obs"), "1 A B 100 0.001 0 0 0\n");
  ASSERT_EQ(ui.Boites.size(), 1u);
}

TEST_F(Listing_Test, Echecs_D_Ecriture_Signales_Et_Anciens_Fichiers_Gardes) {
  Point("A", 0, 0, 0);
  Point("B", 100, 0, 0);
  // "new" cannot be a folder: a file has that name.
  dossier.Ecrit("un/o.obs", "1 A B 100 0.001 0 0 0\n@deux/p\n");
  dossier.Ecrit("un/new", "pas un dossier");
  // The copy's name is taken by a folder.
  dossier.Ecrit("deux/p.obs", "1 B A 100 0.001 0 0 0\n");
  // A folder takes the name the copy of p.obs would have.
  fs::create_directories(dossier / "deux" / "new" / "p.obs");
  d.NomObservations = "un/o.obs";
  Mesure(1, 1, 2, 100, 0.001f, 0.001f);
  Mesure(1, 2, 1, 100, 0.001f, 0.001f);
  const std::string l = Liste();
  EXPECT_EQ(dossier.Lit("un/new"), "pas un dossier");
  EXPECT_TRUE(fs::is_directory(dossier / "deux" / "new" / "p.obs"));
  // Each failure is reported once in the listing, and a single box counts both.
  EXPECT_EQ(Occurrences(l, "n'est pas écrite"), 1);
  EXPECT_EQ(Occurrences(l, "a échoué"), 1);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], Formate(rscopiesnonecrites, {"2"}));
  // Nothing left behind: no temporary file in the folder.
  for (const auto& f : fs::directory_iterator(dossier / "deux" / "new")) EXPECT_EQ(f.path().filename(), "p.obs");
}

TEST_F(Listing_Test, Dossier_En_Lecture_Seule_Garde_L_Ancienne_Copie) {
  Point("A", 0, 0, 0);
  Point("B", 100, 0, 0);
  dossier.Ecrit("o.obs", "1 A B 100 0.001 0 0 0\n");
  dossier.Ecrit("new/o.obs", "ancienne copie\n");
  d.NomObservations = "o.obs";
  Mesure(1, 1, 2, 100, 0.001f, 0.001f);
  std::string l;
  {
    // The folder is read-only only within this block; the test is skipped where that cannot be
    // enforced.
    Dossier_Lecture_Seule lecture_seule(dossier / "new");
    if (!lecture_seule.Effectif()) GTEST_SKIP() << "the folder stays writable here";
    l = Liste();
  }
  EXPECT_EQ(dossier.Lit("new/o.obs"), "ancienne copie\n");
  EXPECT_NE(l.find(Formate(rscopieimpossible, {(dossier / "new" / "o.obs").string()})), std::string::npos);
  EXPECT_EQ(ui.Boites.size(), 1u);
  for (const auto& f : fs::directory_iterator(dossier / "new")) EXPECT_EQ(f.path().filename(), "o.obs");
}

#if defined(__unix__)
// A copy whose write fails half way (as on a full disk): the file size limit of the process
// stops it; the old copy stays as it was and the failure is reported.
TEST_F(Listing_Test, Echec_En_Cours_D_Ecriture_D_Une_Copie) {
  Point("A", 0, 0, 0);
  Point("B", 100, 0, 0);
  std::string obs;
  for (int k = 0; k < 30; ++k) obs += "1 A B 100 0.001 0 0 0\n";
  dossier.Ecrit("o.obs", obs);
  dossier.Ecrit("new/o.obs", "ancienne copie\n");
  d.NomObservations = "o.obs";
  for (int k = 0; k < 30; ++k) Mesure(1, 1, 2, 100, 0.001f, 0.001f);
  ASSERT_TRUE(d.FichierListing.Cree(dossier / "l.qlm"));
  rlimit ancienne{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &ancienne), 0);
  // With SIGXFSZ ignored, passing the size limit makes the write fail instead of ending the
  // process; the limit and the handler are both restored right after the call.
  auto gestionnaire = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite = ancienne;
  // The copy needs 30 × 88 = 2640 bytes, well past the 1000 allowed.
  limite.rlim_cur = 1000;  // the copy is 30 lines of 88 bytes; the listing stays buffered
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  Liste_Residus(d, ui);
  setrlimit(RLIMIT_FSIZE, &ancienne);
  std::signal(SIGXFSZ, gestionnaire);
  ASSERT_TRUE(d.FichierListing.Ferme());
  EXPECT_EQ(dossier.Lit("new/o.obs"), "ancienne copie\n");
  EXPECT_NE(dossier.Lit("l.qlm").find(Formate(rscopieimpossible, {(dossier / "new" / "o.obs").string()})),
            std::string::npos);
  EXPECT_EQ(ui.Boites.size(), 1u);
  // No temporary file is left beside the old copy.
  for (const auto& f : fs::directory_iterator(dossier / "new")) EXPECT_EQ(f.path().filename(), "o.obs");
}
#endif

TEST_F(Listing_Test, Listing_Complet_Compte_Ses_Lignes) {
  Point("A", 0, 0, 0);
  Point("B", 100, 0, 0);
  std::string obs;
  for (int k = 0; k < 30; ++k) obs += "1 A B 100 0.001 0 0 0\n";
  dossier.Ecrit("o.obs", obs);
  d.NomObservations = "o.obs";
  for (int k = 0; k < 30; ++k) Mesure(1, 1, 2, 100, 0.001f, 0.001f);
  d.ListingComplet = true;
  d.LignesParPage = 18;
  const std::string l = Liste();
  // 4 heading lines, the file line, 30 measures: 35 lines; pages of 16 lines of content.
  EXPECT_EQ(Occurrences(l, "Page : "), 2);
  // After the second page break the page number stands at 3.
  EXPECT_EQ(d.NumPage, 3);
}

}  // namespace

namespace {

TEST_F(Listing_Test, Fichier_Change_Depuis_Sa_Lecture) {
  // Read as A-B then A-C; edited since (for instance while the review was open).
  Point("A", 0, 0, 0);
  Point("B", 100, 0, 0);
  Point("C", 0, 100, 0);
  // The measures were stored as A-B then A-C, but the file now holds A-C then A-B, so the lines no
  // longer match the stored codes.
  dossier.Ecrit("o.obs", "1 A C 100 0.001 0 0 0\n1 A B 100 0.001 0 0 0\n");
  dossier.Ecrit("new/o.obs", "ancienne copie\n");
  d.NomObservations = "o.obs";
  Mesure(1, 1, 2, 100, 0.001f, 0.001f);
  Mesure(1, 1, 3, 100, 0.002f, 0.001f, false);
  const std::string l = Liste();
  // No measure line is written: the listing only notes the change and calls the copy doubtful.
  EXPECT_EQ(l, Entete_Sans_Inverse + "= = = o.obs   = = =\r\n" + Formate(rsfichierchange, {"o.obs"}) + "\r\n" +
                   Formate(rscopiedouteuse, {(dossier / "new" / "o.obs").string()}) + "\r\n");
  // The old copy is kept: a copy with the codes of other measures would be worse.
  EXPECT_EQ(dossier.Lit("new/o.obs"), "ancienne copie\n");
  ASSERT_EQ(ui.Boites.size(), 1u);
  // Nothing is ranked for a file that does not match.
  EXPECT_EQ(d.GrosResidusTopo.Nombre, 0);
}

}  // namespace
