// The readers of the approximate-coordinates program: coordinate and observation lines as
// this program reads them, with the red lines they give, includes, line counts, full tables.
#include <gtest/gtest.h>

#include <string>

#include "Lecture_Zav.h"
#include "Outils_Zav.h"

namespace {

using zav::Noir;
using zav::Rouge;

// Right-aligns n in six columns, as the readers print line numbers and counts: 7 gives "     7",
// and a number of six digits or more is left unpadded.
std::string Six(int n) {
  std::string t = std::to_string(n);
  return std::string(t.size() < 6 ? 6 - t.size() : 0, ' ') + t;
}
std::string Point_Err(int ligne, const std::string& champ) {
  return "erreur de lecture du fichier des points ligne : " + Six(ligne) + " champ : " + champ;
}
std::string Point_Incomplet(int ligne) {
  return "erreur de lecture du fichier des points ligne : " + Six(ligne) + " ligne incomplète";
}
// Observation counterpart of the incomplete-line message; same six-column number.
std::string Obs_Incomplet(int ligne) {
  return "erreur de lecture du fichier d'observations ligne : " + Six(ligne) + " ligne incomplète";
}
// Observation field errors take another form: the file name as read, the line number unpadded, and
// a trailing " : ".
std::string Obs_Err(const std::string& fichier, int ligne, const std::string& champ) {
  return "Erreur de lecture du fichier " + fichier + " ligne " + std::to_string(ligne) + " champ " + champ + " : ";
}

// Both the current and the calculation folders point at the temporary folder, so the relative
// names set below resolve inside it.
class Lecture_Zav : public ::testing::Test {
 protected:
  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    d.DossierCalcul = dossier.Chemin();
    d.NomCoordonnees = "pts.cor";
    d.NomObservations = "mes.obs";
  }
  // Writes the file, then reads it into d. Points and account lines pile up across calls, so an
  // observation test can reuse the points read here.
  void Coordonnees(const std::string& texte) {
    dossier.Ecrit("pts.cor", texte);
    zav::Lit_Coordonnees(d, ui);
  }
  void Observations(const std::string& texte) {
    dossier.Ecrit("mes.obs", texte);
    zav::Lit_Observations(d, ui);
  }
  Dossier_Test dossier;
  zav::Donnees d;
  Interface_Zav_Test ui;
};

// A '*' only empties the line when it is the first non-blank character; later it is an ordinary
// field.
TEST(Decoupe_Champs, Blancs_Tabulations_Et_Commentaires) {
  struct Cas {
    std::string ligne;
    std::vector<std::string> champs;
  } cas[] = {
      {"", {}},
      {"   \t  \r", {}},
      {"* commentaire", {}},
      {"   \t* commentaire apres des blancs", {}},
      {"1 A B 100 0.1 1.5 1.6", {"1", "A", "B", "100", "0.1", "1.5", "1.6"}},
      {"1\tA\t\tB  100", {"1", "A", "B", "100"}},
      {"1 A,B \"C D\"", {"1", "A,B", "\"C", "D\""}},  // commas and quotes are ordinary
      {"1 A*B 3 * fin", {"1", "A*B", "3", "*", "fin"}},  // a '*' after the first field too
      {"\x01 x\x02y \x03", {"x\x02y"}},                // control characters trimmed at the ends only
      {"@sous.cor\r", {"@sous.cor"}},
  };
  // One vector for every case: each expectation compares the whole vector, so each call must
  // replace its content rather than append to it.
  std::vector<std::string> champs;
  for (const Cas& c : cas) {
    zav::Decoupe_Champs(c.ligne, champs);
    EXPECT_EQ(champs, c.champs) << c.ligne;
  }
}

// A bare name takes the including file's folder and extension; a given extension is kept,
// upper-cased. A name with its own folder stays as written, without the including folder. "@.cor"
// keeps the including file's stem and takes the upper-cased extension.
TEST(Nom_Inclus, Complete_Par_Le_Fichier_Inclusif) {
  EXPECT_EQ(zav::Nom_Inclus("@sub", "C:\\data\\main.obs"), "C:\\data\\SUB.obs");
  EXPECT_EQ(zav::Nom_Inclus("@sub.txt", "C:\\data\\main.obs"), "C:\\data\\SUB.TXT");
  EXPECT_EQ(zav::Nom_Inclus("@d2\\sub", "C:\\data\\main.obs"), "D2\\SUB.obs");
  EXPECT_EQ(zav::Nom_Inclus("@.cor", "/tmp/x/main.obs"), "/tmp/x\\main.COR");
}

// ---------------------------------------------------------------------------
// Coordinate lines.

struct Cas_Point {
  const char* nom;
  std::string ligne;
  int32_t points;  // points read
  std::string nom_point;
  // 9 in the cases below only when X, Y and Z all convert; a coordinate that fails leaves 0.
  int32_t statut;
  bool plani, alti;
  double x, y, z, sp, sa;
  std::vector<std::string> rouges;
};

class Ligne_Point : public Lecture_Zav, public ::testing::WithParamInterface<Cas_Point> {};

TEST_P(Ligne_Point, Lue_Comme_Le_Programme_Approche) {
  const Cas_Point& c = GetParam();
  Coordonnees("* entete\r\n" + c.ligne + "\r\n");
  ASSERT_EQ(d.NbPoints(), c.points);
  EXPECT_EQ(ui.Lignes(Rouge), c.rouges);
  // The black count line is written even when no point was read, with the count right-aligned.
  EXPECT_EQ(ui.Lignes(Noir), std::vector<std::string>{"Nombre de points connus : " + Six(c.points)});
  if (c.points == 0) {
    EXPECT_TRUE(ui.Departs.empty());
    return;
  }
  // Point tables are indexed from 1, so the only point read is at index 1.
  const zav::Type_Point_Approche& p = d.Points[1];
  EXPECT_EQ(p.Nom, c.nom_point);
  EXPECT_EQ(p.Statut, c.statut);
  EXPECT_EQ(p.PlaniConnue, c.plani);
  EXPECT_EQ(p.AltiConnue, c.alti);
  EXPECT_EQ(p.X, c.x);
  EXPECT_EQ(p.Y, c.y);
  EXPECT_EQ(p.Z, c.z);
  EXPECT_EQ(p.SigmaPlani, c.sp);
  EXPECT_EQ(p.SigmaAlti, c.sa);
  EXPECT_EQ(ui.Departs, std::vector<std::string>{c.nom_point});
}

// The name keeps its first eight characters and the full text goes to the red line. Unreadable
// sigmas fall back to 0.001 without touching the status.
INSTANTIATE_TEST_SUITE_P(
    Cas, Ligne_Point,
    ::testing::Values(
        Cas_Point{"Point_Complet", "1 A1 1000.5 2000.25 100 0.005 0.01", 1, "A1", 9, true, true, 1000.5, 2000.25, 100,
                  0.005, 0.01, {}},
        // The constraint code is not read: a free point of the adjustment is known here.
        Cas_Point{"Code_Libre_Connu", "0 C3 1 2 3 0 0", 1, "C3", 9, true, true, 1, 2, 3, 0, 0, {}},
        Cas_Point{"Code_Illisible", "x C3 1 2 3 0 0", 1, "C3", 9, true, true, 1, 2, 3, 0, 0, {}},
        Cas_Point{"Tabulations", "\t1\tT\t1\t2\t3\t0\t0\t", 1, "T", 9, true, true, 1, 2, 3, 0, 0, {}},
        Cas_Point{"Nom_De_9_Caracteres", "1 ABCDEFGHI 1 2 3 0 0", 1, "ABCDEFGH", 9, true, true, 1, 2, 3, 0, 0,
                  {Point_Err(2, "ABCDEFGHI")}},
        // X or Y that does not convert: the point is not known in planimetry.
        Cas_Point{"X_Illisible", "1 P 1,5 2 3 0.1 0.2", 1, "P", 0, false, true, 0, 0, 3, 0.1, 0.2,
                  {Point_Err(2, "1,5")}},
        Cas_Point{"Y_Illisible", "1 P 1 2y 3 0.1 0.2", 1, "P", 0, false, true, 0, 0, 3, 0.1, 0.2,
                  {Point_Err(2, "2y")}},
        // Z alone: known in planimetry, its height to be computed.
        Cas_Point{"Z_Illisible", "1 P 1 2 - 0.1 0.2", 1, "P", 0, true, false, 1, 2, 0, 0.1, 0.2,
                  {Point_Err(2, "-")}},
        Cas_Point{"Sigmas_Illisibles", "1 P 1 2 3 a b", 1, "P", 9, true, true, 1, 2, 3, 0.001, 0.001,
                  {Point_Err(2, "a"), Point_Err(2, "b")}},
        Cas_Point{"Six_Champs", "1 P 1 2 3 0.1", 0, "", 0, false, false, 0, 0, 0, 0, 0, {Point_Incomplet(2)}},
        Cas_Point{"Huit_Champs", "1 P 1 2 3 0.1 0.1 0.1", 0, "", 0, false, false, 0, 0, 0, 0, 0, {Point_Incomplet(2)}},
        // A photogrammetric block line of the adjustment program.
        Cas_Point{"Ligne_De_Bloc", "B bloc.apx 0.01", 0, "", 0, false, false, 0, 0, 0, 0, 0, {Point_Incomplet(2)}},
        Cas_Point{"Commentaire_Apres_Blancs", "   * 1 P 1 2 3 0 0", 0, "", 0, false, false, 0, 0, 0, 0, 0, {}}),
    [](const ::testing::TestParamInfo<Cas_Point>& i) { return std::string(i.param.nom); });

// Each coordinate line adds a point, even with a repeated name. The observation name resolves to
// the first of them, and B is found rather than created, so the count stays at 3.
TEST_F(Lecture_Zav, Nom_Donne_Deux_Fois_Fait_Deux_Points) {
  Coordonnees("1 A 1 2 3 0 0\n1 B 4 5 6 0 0\n1 A 7 8 9 0 0\n");
  ASSERT_EQ(d.NbPoints(), 3);
  EXPECT_EQ(ui.Departs, (std::vector<std::string>{"A", "B", "A"}));
  dossier.Ecrit("mes.obs", "1 A B 10 0.01 1 1\n");
  zav::Lit_Observations(d, ui);
  ASSERT_EQ(d.NbDistances(), 1);
  EXPECT_EQ(d.Distances[1].Station, 1);  // the first point of the name
  EXPECT_EQ(d.NbPoints(), 3);
}

// The listing is created before reading, so the red line reaches the file as well, ended by CR LF.
// The coordinate message has two spaces after "fichier".
TEST_F(Lecture_Zav, Fichier_De_Coordonnees_Absent) {
  ASSERT_TRUE(d.FichierListing.Cree(dossier / "res.zav"));
  zav::Lit_Coordonnees(d, ui);
  const std::string complet = (dossier / "pts.cor").lexically_normal().string();
  EXPECT_EQ(ui.Lignes(Rouge), std::vector<std::string>{"L'ouverture du fichier  " + complet + " est impossible "});
  EXPECT_EQ(d.NbPoints(), 0);
  ASSERT_TRUE(d.FichierListing.Ferme());
  EXPECT_EQ(dossier.Lit("res.zav"), "L'ouverture du fichier  " + complet + " est impossible \r\n");
}

TEST_F(Lecture_Zav, Inclusions_Comptees_En_Une_Seule_Suite_De_Lignes) {
  // Main file of 3 lines whose second includes a file of 4 lines: its third line is line 7.
  fs::create_directories(dossier / "Sous");
  dossier.Ecrit("Sous/Inclus.cor", "1 B 1 2 3 0 0\n*\n\n1 C 1 2 3 0 0\n");
  dossier.Ecrit("Sous/AUTRE.COR", "1 D 1 2 3 0 0\n");
  // Include names are matched without regard to case: "@sous\\inclus" opens Sous/Inclus.cor and
  // "@sous\\autre" opens AUTRE.COR.
  Coordonnees("1 A 1 2 3 0 0\n@sous\\inclus\nmauvaise ligne\n@sous\\autre\n");
  EXPECT_EQ(ui.Lignes(Rouge), std::vector<std::string>{Point_Incomplet(7)});
  ASSERT_EQ(d.NbPoints(), 4);
  EXPECT_EQ(d.Points[4].Nom, "D");
}

// a includes b, and b includes a and b. Each of the two re-entries gives one red line and is
// skipped, so A and B are each read once.
TEST_F(Lecture_Zav, Inclusion_Cyclique_Signalee_Et_Sautee) {
  dossier.Ecrit("b.cor", "1 B 1 2 3 0 0\n@a\n@b\n");
  dossier.Ecrit("a.cor", "1 A 1 2 3 0 0\n@b\n");
  d.NomCoordonnees = "a.cor";
  zav::Lit_Coordonnees(d, ui);
  EXPECT_EQ(d.NbPoints(), 2);
  const auto rouges = ui.Lignes(Rouge);
  ASSERT_EQ(rouges.size(), 2u);
  EXPECT_EQ(rouges[0].rfind("Inclusion cyclique du fichier ", 0), 0u);
  EXPECT_NE(rouges[0].find("/a.cor"), std::string::npos) << rouges[0];  // found without regard to case
  EXPECT_NE(rouges[1].find("/b.cor"), std::string::npos) << rouges[1];
  // Side by side, the same file twice is legal.
  dossier.Ecrit("c.cor", "@d\n@d\n");
  dossier.Ecrit("d.cor", "1 D 1 2 3 0 0\n");
  d.NomCoordonnees = "c.cor";
  ui.Compte.clear();
  zav::Lit_Coordonnees(d, ui);
  EXPECT_EQ(d.NbPoints(), 2);
  EXPECT_TRUE(ui.Lignes(Rouge).empty());
}

// With room for two points, the third name (C) stops the program. The box names that point, and
// the points already stored stay at 2.
TEST_F(Lecture_Zav, Table_Des_Points_Pleine) {
  d.Limites.Points = 2;
  Coordonnees("1 A 1 2 3 0 0\n1 B 1 2 3 0 0\n1 C 1 2 3 0 0\n1 D 1 2 3 0 0\n");
  EXPECT_TRUE(d.Fin_Programme);
  EXPECT_EQ(ui.Boites, std::vector<std::string>{"Nombre maximum de points atteint : C"});
  EXPECT_EQ(d.NbPoints(), 2);

  // Second table, four points A–D filled by the coordinates. The unknown station E of the
  // observations is the fifth point, so the box gives the number 5 instead of a name, and the
  // distance is not stored.
  zav::Donnees e;
  e.DossierCourant = e.DossierCalcul = dossier.Chemin();
  e.NomCoordonnees = "pts.cor";
  e.NomObservations = "mes.obs";
  e.Limites.Points = 4;
  Interface_Zav_Test autre;
  zav::Lit_Coordonnees(e, autre);
  dossier.Ecrit("mes.obs", "1 A E 1 0 0 0\n1 A F 1 0 0 0\n");
  zav::Lit_Observations(e, autre);
  EXPECT_TRUE(e.Fin_Programme);
  EXPECT_EQ(autre.Boites, std::vector<std::string>{"Nombre maximum de points atteint : 5"});
  EXPECT_EQ(e.NbDistances(), 0);
}

// ---------------------------------------------------------------------------
// Observation lines.

struct Cas_Mesure {
  const char* nom;
  std::string lignes;  // after the coordinates of A and B
  int32_t points, distances, azimuts, zenithales, denivelees, gisements, tours;
  std::vector<std::string> rouges;
};

class Ligne_Mesure : public Lecture_Zav, public ::testing::WithParamInterface<Cas_Mesure> {};

// Points A and B are read first, and their account lines are cleared so only observation red lines
// are compared.
TEST_P(Ligne_Mesure, Lue_Comme_Le_Programme_Approche) {
  const Cas_Mesure& c = GetParam();
  Coordonnees("1 A 0 0 0 0 0\n1 B 10 0 0 0 0\n");
  ui.Compte.clear();
  Observations(c.lignes);
  EXPECT_EQ(ui.Lignes(Rouge), c.rouges);
  EXPECT_EQ(d.NbPoints(), c.points);
  EXPECT_EQ(d.NbDistances(), c.distances);
  EXPECT_EQ(d.NbAzimuts(), c.azimuts);
  EXPECT_EQ(d.NbZenithales(), c.zenithales);
  EXPECT_EQ(d.NbDenivelees(), c.denivelees);
  EXPECT_EQ(d.NbGisements(), c.gisements);
  EXPECT_EQ(d.NbTours(), c.tours);
}

// Code 7 both opens a round and counts as an azimuth, so the round case has two azimuths and one
// round. Code 9 stores a distance and a bearing from one line.
INSTANTIATE_TEST_SUITE_P(
    Cas, Ligne_Mesure,
    ::testing::Values(
        Cas_Mesure{"Distances_1_2_3", "1 A B 10 0.01 1 1\n2 A B 10 0.01 1 1\n3 A B 10 0.01 1 1\n", 2, 3, 0, 0, 0, 0, 0,
                   {}},
        Cas_Mesure{"Denivelee", "4 A B 1.5 0.01 0 0\n", 2, 0, 0, 0, 1, 0, 0, {}},
        Cas_Mesure{"Tour", "7 A B 0 0.001 0 0\n5 A C 100 0.001 0 0\n", 3, 0, 2, 0, 0, 0, 1, {}},
        Cas_Mesure{"Zenithale", "6 A B 100 0.001 1.5 1.6\n", 2, 0, 0, 1, 0, 0, 0, {}},
        Cas_Mesure{"Gisement", "8 A B 100 0.001 0 0\n", 2, 0, 0, 0, 0, 1, 0, {}},
        Cas_Mesure{"Meme_Position", "9 A C 0 0.001 0 0\n", 3, 1, 0, 0, 0, 1, 0, {}},
        // Codes of no measure of this program still create their points.
        Cas_Mesure{"Codes_0_12_Negatif", "0 A C 1 0 0 0\n12 A D 1 0 0 0\n-1 A E 1 0 0 0\n", 5, 0, 0, 0, 0, 0, 0, {}},
        // Image and frame declarations: incomplete lines up to six fields, nothing stored beyond.
        Cas_Mesure{"Code_10_Court", "10 A img.mes cam.cam\n", 2, 0, 0, 0, 0, 0, 0, {Obs_Incomplet(1)}},
        Cas_Mesure{"Code_11_Six_Champs", "11 A rep.xyz 0 0 0\n", 2, 0, 0, 0, 0, 0, 0, {Obs_Incomplet(1)}},
        Cas_Mesure{"Code_10_Long", "10 A img.mes cam.cam 1 2 3\n", 3, 0, 0, 0, 0, 0, 0,
                   {Obs_Err("mes.obs", 1, "cam.cam")}},
        Cas_Mesure{"Code_11_Long", "11 A R 0 0 0 0 0\n", 3, 0, 0, 0, 0, 0, 0, {}},
        Cas_Mesure{"Direction_Sans_Tour", "5 A B 0 0.001 0 0\n", 2, 0, 1, 0, 0, 0, 0,
                   {"Azimut sans référence ligne : 1"}},
        // Field errors: the points are created, the measure is not stored.
        Cas_Mesure{"Valeur_Illisible", "1 A C 10m 0.01 1 1\n", 3, 0, 0, 0, 0, 0, 0, {Obs_Err("mes.obs", 1, "10m")}},
        Cas_Mesure{"Hauteur_Illisible", "6 A B 100 0.001 1.5 h\n", 2, 0, 0, 0, 0, 0, 0, {Obs_Err("mes.obs", 1, "h")}},
        Cas_Mesure{"Sigma_Illisible_Mesure_Gardee", "1 A B 10 s 1 1\n", 2, 1, 0, 0, 0, 0, 0,
                   {Obs_Err("mes.obs", 1, "s")}},
        Cas_Mesure{"Code_Illisible", "1.0 A B 10 0.1 1 1\n", 2, 0, 0, 0, 0, 0, 0, {Obs_Err("mes.obs", 1, "1.0")}},
        Cas_Mesure{"Noms_Trop_Longs_Un_Seul_Point", "1 STATION01 STATION02 10 0.1 1 1\n", 3, 1, 0, 0, 0, 0, 0,
                   {Obs_Err("mes.obs", 1, "STATION01"), Obs_Err("mes.obs", 1, "STATION02")}},
        // A reference direction with a bad value still opens its round.
        Cas_Mesure{"Reference_Illisible_Ouvre_Son_Tour", "7 A B x 0.001 0 0\n5 A C 10 0.001 0 0\n", 3, 0, 1, 0, 0, 0, 1,
                   {Obs_Err("mes.obs", 1, "x")}},
        // Seven fields and a comment of two words: read in the eight-field form.
        Cas_Mesure{"Commentaire_En_Fin_De_Ligne", "1 A B 10 0.01 1 1 * fin\n", 2, 0, 0, 0, 0, 0, 0,
                   {Obs_Err("mes.obs", 1, "*")}},
        Cas_Mesure{"Huit_Champs", "1 A B 10 0.01 2e-6 1 1\n", 2, 1, 0, 0, 0, 0, 0, {}},
        Cas_Mesure{"Six_Champs", "1 A B 10 0.01 1\n", 2, 0, 0, 0, 0, 0, 0, {Obs_Incomplet(1)}}),
    [](const ::testing::TestParamInfo<Cas_Mesure>& i) { return std::string(i.param.nom); });

// B and C are created by the observations; C, created by code 9, has status 0 and is not known in
// planimetry. In the eight-field code 6 line the extra field is passed over and the heights are
// the last two fields. The code 2 distance is stored as horizontal, like code 1.
TEST_F(Lecture_Zav, Mesures_Stockees_Avec_Leurs_Valeurs) {
  Coordonnees("1 A 0 0 0 0 0\n");
  Observations(
      "2 A B 10.5 0.01 1.5 1.6\n"
      "6 A B 99.5 0.001 2e-6 1.45 1.55\n"
      "9 B C 7 0.01 3 4\n");
  ASSERT_EQ(d.NbDistances(), 2);
  EXPECT_EQ(d.Distances[1].Station, 1);
  EXPECT_EQ(d.Distances[1].Vise, 2);
  EXPECT_EQ(d.Distances[1].Valeur, 10.5);
  EXPECT_EQ(d.Distances[1].HauteurStation, 1.5);
  EXPECT_EQ(d.Distances[1].HauteurVise, 1.6);
  EXPECT_TRUE(d.Distances[1].Horizontale);
  // Code 9: value and heights 0, horizontal, and a bearing 0.
  EXPECT_EQ(d.Distances[2].Valeur, 0.0);
  EXPECT_EQ(d.Distances[2].HauteurStation, 0.0);
  EXPECT_TRUE(d.Distances[2].Horizontale);
  ASSERT_EQ(d.NbGisements(), 1);
  EXPECT_EQ(d.Gisements[1].Valeur, 0.0);
  EXPECT_EQ(d.Gisements[1].Station, 2);
  ASSERT_EQ(d.NbZenithales(), 1);
  EXPECT_EQ(d.Zenithales[1].Valeur, 99.5);  // in the project's unit until converted
  EXPECT_EQ(d.Zenithales[1].HauteurStation, 1.45);
  EXPECT_EQ(d.Zenithales[1].HauteurVise, 1.55);
  EXPECT_EQ(d.Points[3].Statut, 0);
  EXPECT_FALSE(d.Points[3].PlaniConnue);
}

// A direction joins the round last opened at its own station, not the last round opened overall.
// The expected rounds trace it: A gets 1, B gets 2, A's second reference gets 3. C has none, so it
// gets 0 and a red line naming its line.
TEST_F(Lecture_Zav, Tours_De_Stations_Entrelaces) {
  Coordonnees("");
  Observations(
      "7 A B 0 0.001 0 0\n"
      "7 B A 0 0.001 0 0\n"
      "5 A C 10 0.001 0 0\n"   // A's round, though B's was opened last
      "5 B C 20 0.001 0 0\n"
      "5 C A 30 0.001 0 0\n"   // no round ever opened at C
      "7 A D 0 0.001 0 0\n"
      "5 A C 40 0.001 0 0\n");
  ASSERT_EQ(d.NbAzimuts(), 7);
  const int32_t tours[] = {1, 2, 1, 2, 0, 3, 3};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d.Azimuts[i + 1].Tour, tours[i]) << i + 1;
  EXPECT_EQ(ui.Lignes(Rouge), std::vector<std::string>{"Azimut sans référence ligne : 5"});
}

TEST_F(Lecture_Zav, Reference_Portee_Dans_Les_Inclusions_Et_Noms_En_Capitales) {
  fs::create_directories(dossier / "Data");
  dossier.Ecrit("Data/main.obs", "7 A B 0 0.001 0 0\n@sub\n5 A D 1 0.001 0 0\n");
  dossier.Ecrit("Data/SUB.obs", "5 A C 1 0.001 0 0\n1 A C x 0.1 0 0\n");
  d.NomObservations = "data\\MAIN.OBS";
  Coordonnees("");
  ui.Compte.clear();
  zav::Lit_Observations(d, ui);
  ASSERT_EQ(d.NbAzimuts(), 3);
  EXPECT_EQ(d.Azimuts[2].Tour, 1);
  EXPECT_EQ(d.Azimuts[3].Tour, 1);
  // The included file's own name and the running line count.
  EXPECT_EQ(ui.Lignes(Rouge), std::vector<std::string>{Obs_Err("SUB.obs", 4, "x")});
}

// A missing include gives one red line, with a single space after "fichier" here, and the reading
// goes on with the next line of the including file.
TEST_F(Lecture_Zav, Inclusion_Absente_Puis_La_Suite) {
  Coordonnees("");
  Observations("@absent\n1 A B 1 0.1 0 0\n");
  const std::string complet = (dossier / "ABSENT.obs").lexically_normal().string();
  EXPECT_EQ(ui.Lignes(Rouge), std::vector<std::string>{"L'ouverture du fichier " + complet + " est impossible "});
  EXPECT_EQ(d.NbDistances(), 1);
}

// mes.obs includes x twice and x includes mes.obs back: each re-entry is refused, so x's distance
// is read twice and two red lines appear.
TEST_F(Lecture_Zav, Inclusion_Cyclique_D_Observations) {
  dossier.Ecrit("x.obs", "1 A B 1 0.1 0 0\n@mes\n");
  Coordonnees("");
  Observations("@x\n@x\n");
  EXPECT_EQ(d.NbDistances(), 2);
  const auto rouges = ui.Lignes(Rouge);
  ASSERT_EQ(rouges.size(), 2u);
  EXPECT_EQ(rouges[0].rfind("Inclusion cyclique du fichier ", 0), 0u);
}

TEST_F(Lecture_Zav, Tables_D_Observations_Pleines) {
  struct Cas {
    std::string ligne;
    void (*limite)(zav::Donnees&);
  } cas[] = {
      {"1 A B 1 0.1 0 0\n", [](zav::Donnees& e) { e.Limites.Observations = 2; }},
      {"5 A B 1 0.1 0 0\n", [](zav::Donnees& e) { e.Limites.Observations = 2; }},
      {"7 A B 1 0.1 0 0\n", [](zav::Donnees& e) { e.Limites.Tours = 2; }},
      {"9 A B 1 0.1 0 0\n", [](zav::Donnees& e) { e.Limites.Observations = 2; }},
  };
  for (const Cas& c : cas) {
    zav::Donnees e;
    e.DossierCourant = e.DossierCalcul = dossier.Chemin();
    e.NomObservations = "mes.obs";
    c.limite(e);
    Interface_Zav_Test autre;
    dossier.Ecrit("mes.obs", "* trois lignes\n" + c.ligne + c.ligne + c.ligne + c.ligne);
    zav::Lit_Observations(e, autre);
    EXPECT_TRUE(e.Fin_Programme) << c.ligne;
    EXPECT_EQ(autre.Boites, std::vector<std::string>{"Nombre maximum d'observations atteint ligne : 4"}) << c.ligne;
  }
}

// The seven count lines come in a fixed order. Distances count codes 1 and 9, bearings codes 8 and
// 9, and the point total includes C, created by code 9.
TEST_F(Lecture_Zav, Sept_Lignes_De_Comptes) {
  Coordonnees("1 A 0 0 0 0 0\n");
  Observations("7 A B 0 0 0 0\n1 A B 10 0 0 0\n6 A B 100 0 0 0\n4 A B 1 0 0 0\n8 A B 1 0 0 0\n9 A C 0 0 0 0\n");
  ui.Compte.clear();
  zav::Ecrit_Comptes(d, ui);
  const std::vector<Ligne_Compte> attendu = {
      {"Nombre total de points  :      3", Noir}, {"Nombre d'azimuts        :      1", Noir},
      {"Nombre de zénithales    :      1", Noir}, {"Nombre de distances     :      2", Noir},
      {"Nombre de dénivellées   :      1", Noir}, {"Nombre de gisements     :      2", Noir},
      {"Nombre de tours         :      1", Noir}};
  EXPECT_EQ(ui.Compte, attendu);
}

// CR LF endings and a last line with no newline are both read without error. A line beyond the
// reader's maximum gives one red line without a field, and the identical line after it is not
// stored either, so only one distance remains.
TEST_F(Lecture_Zav, Lignes_CR_LF_Sans_Fin_Et_Ligne_Trop_Longue) {
  Coordonnees("1 A 0 0 0 0 0\r\n1 B 1 1 1 0 0");
  EXPECT_EQ(d.NbPoints(), 2);
  EXPECT_TRUE(ui.Lignes(Rouge).empty());
  ui.Compte.clear();
  Observations("1 A B 1 0.1 0 0\n" + std::string(plateforme::Lecteur_Lignes::Longueur_Maximale + 10, 'x') +
               "\n1 A B 1 0.1 0 0\n");
  EXPECT_EQ(ui.Lignes(Rouge), std::vector<std::string>{"Erreur de lecture du fichier mes.obs ligne 2"});
  EXPECT_EQ(d.NbDistances(), 1);
}

}  // namespace
