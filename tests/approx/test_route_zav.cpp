// Zav as a surveyor uses it: files on disk, "Initialisation", a departure point, "Terminer";
// the ".new", the listing and the account checked against networks made from known
// coordinates, where a blunder put into one observation must show in the deviations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "Terrain_Zav.h"

namespace {

using terrain::PI;
using terrain::Terrain;

constexpr double Gon = PI / 200;

// The fields of one deviation line of the listing (blank ones absent).
struct Ecarts {
  bool trouve = false;
  std::string angle, transversal, distance, hauteur;
};

std::string Champ(const std::string& ligne, size_t debut) {
  if (ligne.size() <= debut) return "";
  std::string t = ligne.substr(debut, 13);
  t.erase(0, t.find_first_not_of(' '));
  return t;
}

// The deviation line from `station` to `vise` in the listing.
Ecarts Ecarts_De(const std::string& listing, const std::string& station, const std::string& vise) {
  char debut[32];
  std::snprintf(debut, sizeof debut, "%8s     %8s", station.c_str(), vise.c_str());
  std::istringstream lignes(listing);
  for (std::string l; std::getline(lignes, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.rfind(debut, 0) != 0) continue;
    return {true, Champ(l, 21), Champ(l, 34), Champ(l, 47), Champ(l, 60)};
  }
  return {};
}

std::string Un_Chiffre(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.1f", v);
  return t;
}

// ---------------------------------------------------------------------------
// Deviations: against what was observed, so that a blunder shows.

// A and B known; P radiated from A; B and C observe P with one blunder each.
Terrain Reseau_Ecarts() {
  Terrain t;
  t.Point("A", 0, 0, 10, true);
  t.Point("B", 0, 500, 11, true);
  t.Point("C", 800, 0, 12, true);
  t.Point("P", 400, 300, 13);
  t.Tour("A", {"B", "P"});
  t.Distance_Horizontale("A", "P");
  t.Denivelee("A", "P");
  return t;
}

// The network computed from A and "Terminer": the listing, P back at its true place.
std::string Listing_Du_Calcul(const Terrain& t) {
  terrain::Chantier_Zav c;
  EXPECT_TRUE(c.Charge(t));
  EXPECT_TRUE(c.Calcule_Et_Termine("A"));
  c.Verifie(t);
  return c.Listing();
}

TEST(Route_Zav_Ecarts, Direction_Sans_Distance_Fausse_De_Un_Demi_Grade) {
  Terrain t = Reseau_Ecarts();
  // B's round: the reference to A, then P read 0.5 gon too far clockwise.
  t.Ligne(7, "B", "A", t.Grades(t.Gisement("B", "A") - 1.1));
  t.Ligne(5, "B", "P", t.Grades(t.Gisement("B", "P") - 1.1 + 0.5 * Gon));
  const std::string listing = Listing_Du_Calcul(t);
  const Ecarts e = Ecarts_De(listing, "B", "P");
  ASSERT_TRUE(e.trouve) << listing;
  EXPECT_EQ(e.angle, "5000.0");
  EXPECT_EQ(e.transversal, Un_Chiffre(std::tan(0.5 * Gon) * t.Horizontale("B", "P") * 1000));
  EXPECT_EQ(e.distance, "");
  // The sight that oriented the round, and A's sights, agree with the computed points.
  EXPECT_EQ(Ecarts_De(listing, "A", "P").angle, "0.0");
  EXPECT_EQ(Ecarts_De(listing, "A", "P").distance, "0.0");
}

TEST(Route_Zav_Ecarts, Distance_Horizontale_Sans_Direction_Fausse_De_Trois_Metres) {
  Terrain t = Reseau_Ecarts();
  t.Ligne(2, "C", "P", t.Horizontale("C", "P") + 3);
  const std::string listing = Listing_Du_Calcul(t);
  const Ecarts e = Ecarts_De(listing, "C", "P");
  ASSERT_TRUE(e.trouve) << listing;
  EXPECT_EQ(e.angle, "");
  EXPECT_EQ(e.distance, "3000.0");
}

TEST(Route_Zav_Ecarts, Distance_Inclinee_Sans_Direction_Fausse_De_Trois_Metres) {
  // A slope distance 3 m too long with its zenith angle: reduced to the horizontal with that
  // angle, 3 m · sin z too long.
  Terrain t = Reseau_Ecarts();
  const double hs = 1.5, ht = 1.7;
  const double H = t.Horizontale("C", "P");
  const double v = (13.0 - 12.0) - hs + ht - (H / 1000) * (H / 1000) / 15;
  const double z = std::atan2(H, v);
  t.Ligne(1, "C", "P", std::hypot(H, v) + 3, hs, ht);
  t.Ligne(6, "C", "P", t.Grades(z), hs, ht);
  const std::string listing = Listing_Du_Calcul(t);
  const Ecarts e = Ecarts_De(listing, "C", "P");
  ASSERT_TRUE(e.trouve) << listing;
  EXPECT_EQ(e.distance, Un_Chiffre(3 * std::sin(z) * 1000));
}

// ---------------------------------------------------------------------------
// Trilateration: of two mirror solutions that both pass the control, the nearer one.

struct Cas_Miroir {
  const char* nom;
  bool gisement;  // a bearing control from C, else a third distance
  double xc, yc;
};

void PrintTo(const Cas_Miroir& c, std::ostream* o) { *o << c.nom; }

class Route_Zav_Trilateration : public ::testing::TestWithParam<Cas_Miroir> {};

TEST_P(Route_Zav_Trilateration, Les_Deux_Passent_Le_Controle_La_Plus_Proche_Est_Prise) {
  // P 2 m north of the base AB: its mirror, 2 m south, is 4 m away, within the tolerances
  // of both kinds of control.
  const Cas_Miroir& m = GetParam();
  Terrain t;
  t.Point("A", 1000, 1000, 5, true);
  t.Point("B", 2000, 1000, 6, true);
  t.Point("C", m.xc, m.yc, 7, true);
  t.Point("P", 1500, 1002, 8);
  t.Distance_Horizontale("A", "P");
  t.Distance_Horizontale("B", "P");
  if (m.gisement)
    t.Gisement_Mesure("C", "P");
  else
    t.Distance_Horizontale("C", "P");
  t.Denivelee("A", "P");
  terrain::Chantier_Zav c;
  ASSERT_TRUE(c.Charge(t));
  ASSERT_TRUE(c.Calcule_Et_Termine("A"));
  EXPECT_NE(c.New().find(" 0        P    1500.000    1002.000       8.000   0.0000  0.0000\r\n"), std::string::npos)
      << c.New();
  c.Verifie(t);
}

INSTANTIATE_TEST_SUITE_P(Cas, Route_Zav_Trilateration,
                         ::testing::Values(Cas_Miroir{"Controle_Par_Une_Distance", false, 1500, 1500},
                                           Cas_Miroir{"Controle_Par_Un_Gisement", true, 1000, 1500}),
                         [](const ::testing::TestParamInfo<Cas_Miroir>& i) { return std::string(i.param.nom); });

// ---------------------------------------------------------------------------
// Points of the coordinate file given in part.

struct Route_Zav_Points_Partiels : ::testing::Test {
  terrain::Chantier_Zav c;
  Terrain t;
  void SetUp() override {
    // A given whole; B given in plan (its height does not convert), L in height (its X does
    // not convert). B's height comes from A's, L's plan from A's round; Q is seen from B only.
    t.Point("A", 1000, 2000, 100, true);
    t.Point("B", 1350, 2080, 104.5);
    t.Point("L", 1100, 2400, 107);
    t.Point("P", 1199.735, 2300.004, 112.207);
    t.Point("Q", 1500, 2300, 103);
    t.Tour("A", {"B", "P", "L"});
    for (const char* v : {"P", "L"}) t.Distance_Horizontale("A", v);
    t.Denivelee("A", "P");
    t.Denivelee("A", "B");
    t.Tour("B", {"A", "Q"});
    t.Distance_Horizontale("B", "Q");
    t.Denivelee("B", "Q");
    ASSERT_TRUE(c.Charge(t, "1 B 1350 2080 cent 0.002 0.003\r\n1 L onze 2400 107 0.004 0.005\r\n"));
  }
};

TEST_F(Route_Zav_Points_Partiels, Codes_2_Et_3_Dans_Le_New) {
  ASSERT_TRUE(c.Calcule_Et_Termine("A"));
  c.Verifie(t);
  const std::string nouveau = c.New();
  EXPECT_NE(nouveau.find(" 1        A    1000.000    2000.000     100.000   0.0010  0.0010\r\n"), std::string::npos)
      << nouveau;
  // B keeps its given plan position and standard deviations, with its computed height.
  EXPECT_NE(nouveau.find(" 2        B    1350.000    2080.000     104.500   0.0020  0.0030\r\n"), std::string::npos)
      << nouveau;
  // L keeps its given height, with its computed plan position.
  EXPECT_NE(nouveau.find(" 3        L    1100.000    2400.000     107.000   0.0040  0.0050\r\n"), std::string::npos)
      << nouveau;
  EXPECT_NE(nouveau.find(" 0        Q    1500.000    2300.000     103.000   0.0000  0.0000\r\n"), std::string::npos)
      << nouveau;
}

TEST_F(Route_Zav_Points_Partiels, Point_Donne_En_Plan_Pris_Pour_Depart) {
  // From B: its height is levelled from A first, then B's round gives Q, and the run goes on.
  ASSERT_TRUE(c.Calcule_Et_Termine("B"));
  EXPECT_TRUE(c.ui.Boites.empty()) << ::testing::PrintToString(c.ui.Boites);
  c.Verifie(t);
  const std::vector<std::string> vertes = c.Lignes(zav::Vert);
  ASSERT_FALSE(vertes.empty());
  EXPECT_EQ(vertes[0], "Point :        B calculé");
  EXPECT_NE(c.New().find(" 2        B    1350.000    2080.000     104.500   0.0020  0.0030\r\n"), std::string::npos)
      << c.New();
}

// ---------------------------------------------------------------------------
// A negative horizontal distance is a bad value, not a point on the other side.

TEST(Route_Zav_Distance_Negative, Ligne_Rouge_Mesure_Ecartee) {
  Terrain t;
  t.Point("A", 1000, 2000, 100, true);
  t.Point("B", 1350, 2080, 104.5, true);
  t.Point("P", 1200, 2300, 105);
  t.Point("Q", 1100, 1900, 99);
  t.Tour("A", {"B", "P", "Q"});
  t.Ligne(2, "A", "P", -300);
  t.Ligne(4, "A", "P", 5);
  t.Distance_Horizontale("A", "Q");
  t.Denivelee("A", "Q");
  terrain::Chantier_Zav c;
  ASSERT_TRUE(c.Charge(t));
  EXPECT_EQ(c.Lignes(zav::Rouge),
            std::vector<std::string>{"Erreur de lecture du fichier mes.obs ligne 4 champ -300.0000000000 : "});
  EXPECT_EQ(c.d.NbDistances(), 1);
  ASSERT_TRUE(c.Calcule_Et_Termine("A"));
  EXPECT_FALSE(c.Point("P")->PlaniConnue) << c.Point("P")->X << " " << c.Point("P")->Y;
  ASSERT_EQ(c.Lignes(zav::Rouge).size(), 2u);
  EXPECT_EQ(c.Lignes(zav::Rouge).back(), "Point :        P non calculé");
  EXPECT_EQ(c.New().find("       P "), std::string::npos) << c.New();
}

// ---------------------------------------------------------------------------
// The end of the program.

TEST(Route_Zav_Table_Pleine, Fin_Du_Programme_En_Echec) {
  // A full table ends the program without its ".new": a failure, as a missing output is.
  Terrain t = Reseau_Ecarts();
  terrain::Chantier_Zav c;
  c.d.Limites.Points = 3;
  EXPECT_FALSE(c.Charge(t));
  EXPECT_TRUE(c.d.Fin_Programme);
  EXPECT_EQ(c.ui.Boites, std::vector<std::string>{"Nombre maximum de points atteint : 4"});
  // The window then closes: the tables are emptied, the listing written.
  c.d.Vide_Tables();
  EXPECT_TRUE(zav::Ferme_Listing(c.d, c.ui));
  EXPECT_EQ(c.d.Code_Sortie(), 1);
  // A run that ends well ends with 0.
  terrain::Chantier_Zav bon;
  ASSERT_TRUE(bon.Charge(t));
  ASSERT_TRUE(bon.Calcule_Et_Termine("A"));
  EXPECT_EQ(bon.d.Code_Sortie(), 0);
}

// ---------------------------------------------------------------------------
// Names with a byte that Windows-1252 leaves unused.

class Route_Zav_Octet_Inutilise : public ::testing::TestWithParam<int> {};

TEST_P(Route_Zav_Octet_Inutilise, Le_Depart_Choisi_Dans_La_Liste_Calcule) {
  const std::string nom = std::string("K") + static_cast<char>(GetParam());
  Terrain t = Reseau_Ecarts();
  t.Point(nom, -300, 200, 9, true);
  t.Gisement_Mesure(nom, "P");
  t.Distance_Horizontale(nom, "P");
  t.Denivelee(nom, "P");
  terrain::Chantier_Zav c;
  ASSERT_TRUE(c.Charge(t));
  // The list shows the name as the window gets it; choosing it starts the run from it.
  ASSERT_EQ(c.ui.Departs.size(), 4u);
  const std::string affiche = c.ui.Departs.back();
  EXPECT_NE(affiche, nom);  // turned into UTF-8
  EXPECT_EQ(zav::Cherche_Depart(c.d, affiche), 4);
  ASSERT_TRUE(c.Calcule_Et_Termine(affiche));
  EXPECT_TRUE(c.ui.Boites.empty()) << ::testing::PrintToString(c.ui.Boites);
  c.Verifie(t);
}

INSTANTIATE_TEST_SUITE_P(Octets, Route_Zav_Octet_Inutilise, ::testing::Values(0x81, 0x8D, 0x8F, 0x90, 0x9D),
                         [](const ::testing::TestParamInfo<int>& i) {
                           char t[8];
                           std::snprintf(t, sizeof t, "x%02X", i.param);
                           return std::string(t);
                         });

}  // namespace
