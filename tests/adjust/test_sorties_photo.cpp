/*
 * Checks the photogrammetric and frame outputs. These are the listings of image and frame
 * residuals before and after the inverse is available, the block file res.apx.new written and then
 * read back as coordinates, and the station block appended to a surveyor's frame file. The fixture
 * opens res.qlm in SetUp; Listing() closes and reads it, and TearDown calls Abandonne on it. Each
 * writer runs on data built by hand, and its text is compared column by column. The failure tests
 * check that the file in place stays unchanged and that one message reaches both a box and the
 * listing. Remplace_Bloc_Station is also tested alone, on texts with various line ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lecture.h"
#include "Lecture_Photo.h"
#include "Lecture_Reperes.h"
#include "Limite_Ecriture.h"
#include "Nombres.h"
#include "Outils_Test.h"
#include "Preparation.h"
#include "Sorties.h"
#include "Sorties_Photo.h"
#include "Utilitaires.h"

namespace {

// The listing is open from SetUp on, so every Liste_* call in a test writes into one file.
struct Sorties_Photo_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  Interface_Test ui;
  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    d.NomSortie = "res.qlm";
    d.RayonTerre = 6378351.723;
    d.OrigineDonnee = true;
    ASSERT_TRUE(d.FichierListing.Cree(dossier / "res.qlm"));
  }
  void TearDown() override { d.FichierListing.Abandonne(); }
  std::string Listing() {
    EXPECT_TRUE(d.FichierListing.Ferme());
    return dossier.Lit("res.qlm");
  }
  // Indices start at 1: after Image(), S1, A and B are points 1, 2 and 3, and the tests read them
  // that way.
  int32_t Point(const std::string& nom, double x, double y, double z) {
    Type_Point p;
    p.Nom = nom;
    p.X = x;
    p.Y = y;
    p.Z = z;
    return d.Points.Ajoute(p);
  }
  // One image of a block with two measures, the second inactive.
  void Image() {
    // The image's measures are the range PremiereMesure..DerniereMesure, here 1 and 2, both taken
    // from station S1.
    const int32_t s = Point("S1", 0, 0, 100), a = Point("A", 1, 2, 3), b = Point("B", 4, 5, 6);
    Type_Capteur k;
    k.Fichier = (dossier.Chemin() / "cam" / "CAM1.CAM").string();
    d.Capteurs.Ajoute(k);
    Type_Cliche c;
    c.Station = s;
    c.Libelle = "vue 1";
    c.Nom = "IMG1";
    c.Entier = 7;
    c.DepuisApx = true;
    c.Capteur = 1;
    c.SigmaImage = 2.0f;
    c.Rotation = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    c.PremiereMesure = 1;
    c.DerniereMesure = 2;
    d.Cliches.Ajoute(c);
    Type_Mesure_Photo m;
    m.Station = s;
    m.Point = a;
    m.ResiduX = 9.25f;
    m.ResiduY = -3.5f;
    m.VarianceX = 1.0f;
    m.VarianceY = 3.0f;
    d.MesuresPhoto.Ajoute(m);
    m.Point = b;
    m.Actif = false;
    m.ResiduX = 0.5f;
    m.ResiduY = 30.0f;
    d.MesuresPhoto.Ajoute(m);
  }
};

}  // namespace

TEST_F(Sorties_Photo_Test, Listing_Des_Images) {
  Image();
  d.Sigma0 = 0.8f;  // at most 1: the normalised values are not divided
  Liste_Modeles_Photo(d);
  // With the inverse available, each active measure also gets two more numbers (75.0 and 25.0 for
  // A) in place of the mark column. Sigma0 is now 2.5, above 1.
  d.InverseDisponible = true;
  d.Sigma0 = 2.5f;
  Liste_Modeles_Photo(d);
  const std::string l = Listing();
  const std::string entete =
      "\r\nCompensation des modeles photogrammetriques\r\n\r\n\r\nStation    : S1\r\nImage      : vue 1\r\n"
      "Camera     : CAM1.CAM\r\n\r\n   Résidus cliches :\r\n";
  // 9.25 / 2 = 4.6 -> "  ***"; then 9.25 / 2.5 / 2 = 1.85 -> no mark.
  const std::string avant = entete + "       A       9.2      -3.5       ***\r\n       B       0.5      30.0    ------\r\n";
  const std::string apres = entete + "       A       9.2      -3.5   75.0   25.0          \r\n       B       0.5      30.0    ------\r\n";
  EXPECT_EQ(l, avant + apres);
  // ResiduMax keeps the larger residual component: 9.25 for A, and 30.0 for B even though B is
  // inactive.
  EXPECT_FLOAT_EQ(d.MesuresPhoto[1].ResiduMax, 9.25f);
  EXPECT_FLOAT_EQ(d.MesuresPhoto[2].ResiduMax, 30.0f);  // whatever the measure's state
  // Only the active measure counts, twice per pass, in standard deviations.
  EXPECT_EQ(d.Points[1].NbRelations, 4);
  EXPECT_EQ(d.Points[2].NbRelations, 4);
  EXPECT_EQ(d.Points[3].NbRelations, 0);
  // Before squaring, the residuals are divided by SigmaImage 2: 9.25 / 2 = 4.625 and 3.5 / 2 =
  // 1.75. The sum is the same in both passes, hence the factor 2.
  EXPECT_FLOAT_EQ(d.Points[2].SommeCarres, 2 * (4.625f * 4.625f + 1.75f * 1.75f));
  EXPECT_EQ(d.GrosResidusPhoto.Nombre, 2);  // the lists are emptied by the residual pass
  // Measure 1, the active one on A, heads the list.
  EXPECT_EQ(d.GrosResidusPhoto.Numeros[0], 1);
}

TEST_F(Sorties_Photo_Test, Listing_Des_Referentiels) {
  d.NbChiffres = 3;
  const int32_t s = Point("ST", 10, 20, 30), a = Point("A", 0, 0, 0), b = Point("B", 0, 0, 0);
  Type_Repere r;
  r.Station = s;
  r.Fichier = "R1.XYZ";
  r.Rotation = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // a quarter turn
  r.PremiereMesure = 1;
  r.DerniereMesure = 2;
  // The inclinations appear negated as the fourth column of the first two rotation lines:
  // -0.2500000 and 0.5000000.
  r.SigmaInclinaison = 0.001f;
  r.InclinaisonX = 0.25f;
  r.InclinaisonY = -0.5f;
  d.Reperes.Ajoute(r);
  Type_Mesure_Repere m;
  m.Station = s;
  m.Point = a;
  m.X = 1.5;
  m.Y = -2.25;
  m.Z = 3;
  m.Sigma = 0.002f;
  // Residuals are in metres and printed in millimetres: 0.0011 shows as 1.1 and -0.0052 as -5.2.
  // The sigma 0.002 shows as 2.0.
  m.ResiduX = 0.0011;
  m.ResiduY = -0.0052;
  m.ResiduZ = 0.0002;
  m.VarianceX = 1e-6f;
  m.VarianceY = 2e-6f;
  m.VarianceZ = 3e-6f;
  d.MesuresRepere.Ajoute(m);
  m.Point = b;
  m.Actif = false;
  // The height prints as 1.500 in its own column on B's line, where A's line has blanks.
  m.Hauteur = 1.5f;
  m.Sigma = 0.002f;
  d.MesuresRepere.Ajoute(m);
  Liste_Referentiels(d);
  d.InverseDisponible = true;
  Liste_Referentiels(d);
  const std::string l = Listing();
  // The inactive point: station + M'(X, Y, Z) less the height = (10 + 2.25, 20 + 1.5, 30 + 3 - 1.5),
  // brought to the projection (a few 1e-5 m here).
  double x = 12.25, y = 21.5, z = 31.5;
  // The expected text sends the same values through Vers_Projection, so the check does not rest on
  // the projection's exact numbers.
  Vers_Projection(d, x, y, z);
  double sx = 10, sy = 20, sz = 30;
  Vers_Projection(d, sx, sy, sz);
  using plateforme::Format_Fixe;
  const std::string entete = "\r\nFichier    : R1.XYZ\r\nStation    :             ST\r\n" + std::string(13, ' ') +
                             Format_Fixe(sx, 13, 3) + Format_Fixe(sy, 13, 3) + Format_Fixe(sz, 13, 3) + "\r\n" +
                             "Rotation   :     0.0000000    1.0000000    0.0000000  -0.2500000\r\n" + std::string(13, ' ') +
                             "   -1.0000000    0.0000000    0.0000000   0.5000000\r\n" + std::string(13, ' ') +
                             "    0.0000000    0.0000000    1.0000000\r\n\r\n   Résidus Reperes :\r\n";
  // 5.2 mm over 2 mm is 2.6: one star.
  const std::string a1 = "       A     1.500    -2.250     3.000             2.0     1.1    -5.2     0.2  *\r\n";
  const std::string a2 = "       A     1.500    -2.250     3.000             2.0     1.1    -5.2     0.2   75.0   50.0   25.0  *\r\n";
  const std::string b1 = "       B     1.500    -2.250     3.000   1.500     ---     1.1    -5.2     0.2" + Format_Fixe(x, 10, 3) +
                         Format_Fixe(y, 10, 3) + Format_Fixe(z, 10, 3) + "\r\n";
  EXPECT_EQ(l, "\r\nCompensation des référentiels\r\n\r\n" + entete + a1 + b1 + "\r\nCompensation des référentiels\r\n\r\n" +
                   entete + a2 + b1);
  // The largest component is |-0.0052|. It is kept as 0.0052, so ResiduMax holds a magnitude.
  EXPECT_FLOAT_EQ(d.MesuresRepere[1].ResiduMax, 0.0052f);
  EXPECT_EQ(d.GrosResidusRepere.Nombre, 2);  // the lists are emptied by the residual pass
  // Only A is active; its count on the station over the two calls comes to 6.
  EXPECT_EQ(d.Points[s].NbRelations, 6);
}

// Without inclinations set, the rotation lines have three columns only. DerniereMesure 0, below
// PremiereMesure 1, leaves the frame with no measures.
TEST_F(Sorties_Photo_Test, Listing_Referentiel_Sans_Inclinaison) {
  const int32_t s = Point("ST", 0, 0, 0);
  Type_Repere r;
  r.Station = s;
  r.Rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  r.PremiereMesure = 1;
  r.DerniereMesure = 0;
  d.Reperes.Ajoute(r);
  Liste_Referentiels(d);
  const std::string l = Listing();
  EXPECT_NE(l.find("Rotation   :     1.0000000    0.0000000    0.0000000\r\n"), std::string::npos) << l;
}

// A block file that reads back: the same points, images, labels, integers, sensors and
// rotations; numbers that fill their fields stay apart; names with blanks are quoted.
TEST_F(Sorties_Photo_Test, Bloc_Ecrit_Et_Relu) {
  // Runs once with 3 decimals and once with 0, each in a fresh Donnees. NomSortie "sortie/res.qlm"
  // sends the block to sortie/res.apx.new.
  for (int chiffres : {3, 0}) {
    SCOPED_TRACE(chiffres);
    Donnees e;
    e.DossierCourant = dossier.Chemin();
    e.NomSortie = "sortie/res.qlm";
    e.NbChiffres = chiffres;
    ASSERT_TRUE(e.FichierListing.Cree(dossier / "res2.qlm"));
    // The sensor file lies under cam/. The block names it relative to the folder, as
    // cam\\cam1.cam.
    dossier.Ecrit("cam/cam1.cam", "0 0 50\r\n0 0 0\r\n0\r\n1 2\r\n");
    fs::create_directories(dossier / "sortie");
    auto point = [&e](const std::string& nom, double x, double y, double z, int relations) {
      Type_Point p;
      p.Nom = nom;
      p.X = x;
      p.Y = y;
      p.Z = z;
      p.NbRelations = relations;
      return e.Points.Ajoute(p);
    };
    point("A", 601234.5678, 2201234.5678, -123.4567, 4);
    point("SANS", 1, 2, 3, 0);  // no relation: not written
    const int32_t s = point("P 1", 9876543.21, -9876543.21, 12345.678, 2);
    // The point count is written at the head of the point list: 2, for A and "P 1".
    e.NbPointsApx = 2;
    Type_Capteur k;
    k.Fichier = (dossier.Chemin() / "cam" / "cam1.cam").string();
    e.Capteurs.Ajoute(k);
    Type_Cliche c;
    c.Station = s;
    c.Nom = "IMG1";
    // An empty label is written as "", so the line keeps its field.
    c.Libelle = "";
    c.Entier = 12345;
    c.Capteur = 1;
    c.Rotation = {-0.5, -0.25, 0.125, 0.75, -0.875, -1, 0, 1, -0.0625};
    e.Cliches.Ajoute(c);
    // Quotes inside a label are doubled, and the whole label is quoted: "vue ""aval""".
    c.Libelle = "vue \"aval\"";
    c.Nom = "IMG2";
    c.Entier = 1;
    e.Cliches.Ajoute(c);
    ASSERT_TRUE(Ecrit_Apx_New(e, ui));
    const std::string t = dossier.Lit("sortie/res.apx.new");
    if (chiffres == 3) {
      // At 3 decimals each point line has a 10-column name and 14-column coordinates. Image lines
      // have a 14-column name, 13-column coordinates, and the integer in 5 columns (12345, then "
      // 1").
      EXPECT_EQ(t,
                "2\r\n"
                "         A    601234.568   2201234.568      -123.457\r\n"
                "     \"P 1\"   9876543.210  -9876543.210     12345.678\r\n"
                "2\r\n"
                "         \"P 1\"  9876543.210 -9876543.210    12345.678 IMG1 \"\" cam\\cam1.cam 12345\r\n"
                "   -0.5000000   -0.2500000    0.1250000\r\n"
                "    0.7500000   -0.8750000   -1.0000000\r\n"
                "    0.0000000    1.0000000   -0.0625000\r\n"
                "         \"P 1\"  9876543.210 -9876543.210    12345.678 IMG2 \"vue \"\"aval\"\"\" cam\\cam1.cam    1\r\n"
                "   -0.5000000   -0.2500000    0.1250000\r\n"
                "    0.7500000   -0.8750000   -1.0000000\r\n"
                "    0.0000000    1.0000000   -0.0625000\r\n");
    } else {
      // Numbers that fill their ten columns get a blank before them.
      EXPECT_NE(t.find("\r\n -0.5000000 -0.2500000 0.1250000\r\n 0.7500000 -0.8750000 -1.0000000\r\n"
                       " 0.0000000 1.0000000 -0.0625000\r\n"),
                std::string::npos)
          << t;
      // At 0 decimals 12345.678 is written as 12346, and the coordinates stay apart by a blank.
      EXPECT_NE(t.find("         \"P 1\"   9876543  -9876543     12346 IMG1"), std::string::npos) << t;
    }
    // Read back as the block of a later run.
    Donnees r;
    r.DossierCourant = dossier.Chemin();
    ASSERT_TRUE(r.FichierListing.Cree(dossier / "res3.qlm"));
    // relu.cor names the block by its path and names "mes". An empty sortie/mes.new is written for
    // the latter.
    dossier.Ecrit("relu.cor", "10 sortie/res.apx.new mes\r\n");
    dossier.Ecrit("sortie/mes.new", "");
    r.NomCoordonnees = "relu.cor";
    Lit_Coordonnees(r);
    EXPECT_FALSE(r.ErreurDonnees) << (r.Memo.empty() ? "" : r.Memo[0]);
    // The point SANS had no relation and was not written, so only A and "P 1" come back.
    ASSERT_EQ(r.NbPoints(), 2);
    EXPECT_EQ(r.Points[2].Nom, "P 1");
    // At 0 decimals 601234.5678 was written as 601235, hence the wider tolerance of 1.
    EXPECT_NEAR(r.Points[1].X, 601234.5678, chiffres == 3 ? 1e-3 : 1);
    ASSERT_EQ(r.NbCliches(), 2);
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(r.Cliches[i].Nom, e.Cliches[i].Nom);
      EXPECT_EQ(r.Cliches[i].Libelle, e.Cliches[i].Libelle);
      EXPECT_EQ(r.Cliches[i].Entier, e.Cliches[i].Entier);
      EXPECT_EQ(r.Cliches[i].Rotation, c.Rotation);  // exact in 7 decimals
      ASSERT_EQ(r.Cliches[i].Capteur, 1);
    }
    EXPECT_EQ(r.Capteurs[1].Fichier, k.Fichier);
    r.FichierListing.Abandonne();
    e.FichierListing.Abandonne();
  }
}

// The guard records res.apx.new as a file read, under another case (RES.APX.NEW). Writing the
// block over it is therefore refused, and the old text is kept.
TEST_F(Sorties_Photo_Test, Bloc_Qui_Remplacerait_Un_Fichier_Lu) {
  Image();
  dossier.Ecrit("res.apx.new", "ancien\r\n");
  d.Garde.Lit(dossier / "RES.APX.NEW");
  EXPECT_FALSE(Ecrit_Apx_New(d, ui));
  EXPECT_EQ(dossier.Lit("res.apx.new"), "ancien\r\n");
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_NE(Listing().find(ui.Boites[0]), std::string::npos);
}

namespace {

// Nom names the test case; Avant is the text given and Apres the text expected after the rewrite.
struct Cas_Bloc {
  const char* Nom;
  std::string Avant, Apres;
};

// Bloc holds the new block's lines without ends. Nouveau is those lines joined with CRLF, as they
// are expected after the rewrite.
const std::vector<std::string> Bloc = {"*  Station    :             S1", "* 1 2 3", "* 1 0 0", "* 0 1 0", "* 0 0 1"};
const std::string Nouveau = "*  Station    :             S1\r\n* 1 2 3\r\n* 1 0 0\r\n* 0 1 0\r\n* 0 0 1\r\n";
// A block left by an earlier run, with numbers that touch, exponents and a different layout. It
// still counts as the block and is replaced whole.
const std::string Ancien = "*  Station    :             S1\r\n*     9.000     9.000     9.000\r\n"
                           "*  -0.1234567-0.1234567 0.0000000\r\n*  0.5 0.5 0.5\r\n* 1e-05 2E+01 3\r\n";

class Bloc_Station_Remplace : public ::testing::TestWithParam<Cas_Bloc> {};

TEST_P(Bloc_Station_Remplace, Lignes_De_L_Utilisateur_Gardees) {
  // The rewrite must be idempotent: its output fed back in comes out the same.
  EXPECT_EQ(Remplace_Bloc_Station(GetParam().Avant, Bloc), GetParam().Apres);
  // A second rewrite changes nothing more.
  EXPECT_EQ(Remplace_Bloc_Station(GetParam().Apres, Bloc), GetParam().Apres);
}

// An empty text gets only the block. A last line without an end gets a CRLF before the block.
// Lines ending in LF or in CR alone keep their ends, while the block always uses CRLF. An old
// block at the end or in the middle is replaced in place. A block cut short is replaced by the
// full one, and the lines after it are kept.
INSTANTIATE_TEST_SUITE_P(
    Sorties_Photo, Bloc_Station_Remplace,
    ::testing::Values(
        Cas_Bloc{"Vide", "", Nouveau},
        Cas_Bloc{"Premiere_Ecriture", "A 1 2 3 0.01\r\n", "A 1 2 3 0.01\r\n" + Nouveau},
        Cas_Bloc{"Derniere_Ligne_Sans_Fin", "A 1 2 3 0.01", "A 1 2 3 0.01\r\n" + Nouveau},
        Cas_Bloc{"Fins_LF_Et_CR", "* relevé\nA 1 2 3 0.01\rB 1 2 3 0.01\n", "* relevé\nA 1 2 3 0.01\rB 1 2 3 0.01\n" + Nouveau},
        // A point named STATION1 and a remark that says station are the user's lines.
        Cas_Bloc{"Mot_Station", "* STATION de l'ouest\r\nSTATION1 1 2 3 0.01\r\n* station 2\r\nB 1 2 3 0.01\r\n",
                 "* STATION de l'ouest\r\nSTATION1 1 2 3 0.01\r\n* station 2\r\nB 1 2 3 0.01\r\n" + Nouveau},
        Cas_Bloc{"Bloc_En_Fin", "A 1 2 3 0.01\r\n" + Ancien, "A 1 2 3 0.01\r\n" + Nouveau},
        Cas_Bloc{"Bloc_Au_Milieu", "A 1 2 3 0.01\n" + Ancien + "* fin\nB 1 2 3 0.01\n",
                 "A 1 2 3 0.01\n" + Nouveau + "* fin\nB 1 2 3 0.01\n"},
        // A block cut short by the user: what follows it is kept.
        Cas_Bloc{"Bloc_Tronque", "*  Station    :  S1\r\n* 1 2 3\r\n* note 1\r\nB 1 2 3 0.01", Nouveau + "* note 1\r\nB 1 2 3 0.01"},
        Cas_Bloc{"Marque_En_Derniere_Ligne", "A 1 2 3 0.01\r\n*  Station    :             S1", "A 1 2 3 0.01\r\n" + Nouveau}),
    [](const ::testing::TestParamInfo<Cas_Bloc>& i) { return std::string(i.param.Nom); });

}  // namespace

namespace {

// A frame file as a surveyor writes it, and the data of a run that adjusted it.
struct Reperes_Fichiers_Test : Sorties_Photo_Test {
  // It mixes CRLF and LF, has a blank line, and ends without a line end. Its lines name a point
  // STATION1 and a remark that says station; none of them may be taken for the block.
  std::string Utilisateur = "* scanner, station S\r\nSTATION1 1.0 2.0 3.0 0.005\r\n* remarque : station de l'ouest\r\n"
                            "A 4 5 6 -0.005\r\n\r\nB 7 8 9 1.5 0.002\n* fin";
  // Each call clears points and frames, then leaves one station S at the given X and one frame on
  // it. The frame is named R1.XYZ while the file on disk is r1.xyz, and the writer still finds it.
  void Repere(double x) {
    d.Points.Efface();
    d.Reperes.Efface();
    const int32_t s = Point("S", x, 200.25, 10.5);
    Type_Repere r;
    r.Station = s;
    r.Fichier = "R1.XYZ";
    r.Rotation = {0.6, -0.8, 0, 0.8, 0.6, 0, 0, 0, 1};
    d.Reperes.Ajoute(r);
  }
};

}  // namespace

TEST_F(Reperes_Fichiers_Test, Deux_Reecritures_Gardent_Les_Lignes_De_L_Utilisateur) {
  dossier.Ecrit("r1.xyz", Utilisateur);
  Repere(100.125);
  ASSERT_TRUE(Ecrit_Fichiers_Reperes(d, ui));
  const std::string bloc1 =
      "*  Station    :              S\r\n*       100.125      200.250       10.500\r\n"
      "*     0.6000000   -0.8000000    0.0000000\r\n*     0.8000000    0.6000000    0.0000000\r\n"
      "*     0.0000000    0.0000000    1.0000000\r\n";
  // The user's text had no line end at its close, so a CRLF goes before the appended block.
  EXPECT_EQ(dossier.Lit("r1.xyz"), Utilisateur + "\r\n" + bloc1);
  // A second run, with 0 decimals: the block is replaced, the user's lines stay.
  Repere(-2.5);
  // At 0 decimals -2.5 is written as -2, 200.25 as 200 and 10.5 as 10.
  d.NbChiffres = 0;
  d.Reperes[1].Rotation = {-0.6, -0.8, 0, 0.8, -0.6, 0, 0, 0, 1};
  ASSERT_TRUE(Ecrit_Fichiers_Reperes(d, ui));
  // Here the rotation numbers fill their ten columns with no blank between them. The block file
  // earlier got a blank in the same case.
  const std::string bloc2 =
      "*  Station    :              S\r\n*         -2       200        10\r\n"
      "* -0.6000000-0.8000000 0.0000000\r\n*  0.8000000-0.6000000 0.0000000\r\n"
      "*  0.0000000 0.0000000 1.0000000\r\n";
  const std::string apres = dossier.Lit("r1.xyz");
  // Only the block changed. The user's text, with the CRLF added by the first run, is kept.
  EXPECT_EQ(apres, Utilisateur + "\r\n" + bloc2);
  EXPECT_TRUE(ui.Boites.empty());
  // The file reads back with the same measures.
  Donnees r;
  r.DossierCourant = dossier.Chemin();
  ASSERT_TRUE(r.FichierListing.Cree(dossier / "r.qlm"));
  dossier.Ecrit("p.cor", "0 S 0 0 0 0 0\r\n0 STATION1 0 0 0 0 0\r\n0 A 0 0 0 0 0\r\n0 B 0 0 0 0 0\r\n");
  // The same station reads both the rewritten r1.xyz and a copy of the user's original. The block
  // lines start with "*", so the two files must give the same measures.
  dossier.Ecrit("o.obs", "11 S r1.xyz\r\n11 S avant.xyz\r\n");
  dossier.Ecrit("avant.xyz", Utilisateur);
  r.NomCoordonnees = "p.cor";
  r.NomObservations = "o.obs";
  Lit_Coordonnees(r);
  Lit_Observations(r);
  Lit_Reperes(r);
  EXPECT_FALSE(r.ErreurDonnees);
  // Three measures from each file: STATION1, A and B.
  ASSERT_EQ(r.NbMesuresRepere(), 6);
  for (int32_t k = 1; k <= 3; ++k) {
    const Type_Mesure_Repere &a = r.MesuresRepere[k], &b = r.MesuresRepere[k + 3];
    EXPECT_EQ(a.Point, b.Point);
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Z, b.Z);
    EXPECT_EQ(a.Sigma, b.Sigma);
    EXPECT_EQ(a.Actif, b.Actif);
    EXPECT_EQ(a.Hauteur, b.Hauteur);
  }
  r.FichierListing.Abandonne();
}

// The guard's refusal (its cases are the guard's: tests/platform/test_garde_sorties.cpp)
// leaves the file as it was and is reported; a frame whose file is gone is passed over.
TEST_F(Reperes_Fichiers_Test, Fichier_Refuse_Par_La_Garde_Ou_Illisible) {
  dossier.Ecrit("r1.xyz", Utilisateur);
  Repere(1);
  // Read as something else too (an observation file).
  d.Garde.Lit(dossier / "R1.XYZ");
  EXPECT_FALSE(Ecrit_Fichiers_Reperes(d, ui));
  EXPECT_EQ(dossier.Lit("r1.xyz"), Utilisateur);
  ASSERT_EQ(ui.Boites.size(), 1u);
  // The message rsreperesurdonnees carries the file's full path.
  EXPECT_EQ(ui.Boites[0], Formate(rsreperesurdonnees, {(dossier.Chemin() / "r1.xyz").string()}));
  // Once the guard is cleared, a frame whose file is absent is passed over. The call succeeds and
  // creates nothing.
  d.Garde.Efface();
  d.Reperes[1].Fichier = "absent.xyz";
  EXPECT_TRUE(Ecrit_Fichiers_Reperes(d, ui));
  EXPECT_FALSE(fs::exists(dossier / "absent.xyz"));
}

#if defined(__unix__)
// A rewrite whose write fails half way (as on a full disk) leaves the frame file as it was,
// and says so.
TEST_F(Reperes_Fichiers_Test, Ecriture_Qui_Echoue_Garde_L_Original) {
  // 200 extra lines push the rewritten file well past the 1000-byte limit used below.
  std::string grand = Utilisateur;
  for (int k = 0; k < 200; ++k) grand += "\r\nP" + std::to_string(k) + " 1.000 2.000 3.000 0.005";
  dossier.Ecrit("r1.xyz", grand);
  Repere(1);
  bool bon = true;
  ASSERT_TRUE(Avec_Fichiers_Limites(1000, [&] { bon = Ecrit_Fichiers_Reperes(d, ui); }));
  EXPECT_FALSE(bon);
  EXPECT_EQ(dossier.Lit("r1.xyz"), grand);
  ASSERT_EQ(ui.Boites.size(), 1u);
  const std::string texte = Formate(rsecriturerepere, {(dossier.Chemin() / "r1.xyz").string()});
  EXPECT_EQ(ui.Boites[0], texte);
  EXPECT_NE(Listing().find(texte + "\r\n"), std::string::npos);
  // Only the frame file and the listing remain, so nothing from the failed write is left behind.
  for (const auto& f : fs::directory_iterator(dossier.Chemin()))
    EXPECT_TRUE(f.path().filename() == "r1.xyz" || f.path().filename() == "res.qlm") << f.path();
}
#endif
