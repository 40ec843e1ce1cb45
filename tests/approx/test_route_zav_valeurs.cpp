// Zav on the road a person takes (files on disk, "Initialisation", the departure, "Terminer")
// with values that no survey holds: negative, zero or overflowing distances, zenith angles at
// the vertical, coordinates beyond any grid, texts that are no numbers. No point may be
// announced as computed from them, and no output may hold a NaN, an infinity, an absurd
// coordinate or a number wider than its column. Then the ordinary faults of the same road:
// a computation in plan only, a height given alone, height blunders, files that name no
// point, a folder named as a file, a byte-order mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Arret_Systeme.h"
#include "Nombres.h"
#include "Terrain_Zav.h"

namespace {

using terrain::PI;
using terrain::Terrain;

std::vector<std::string> Lignes_De(const std::string& texte) {
  std::vector<std::string> r;
  std::istringstream lignes(texte);
  for (std::string l; std::getline(lignes, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    r.push_back(l);
  }
  return r;
}

std::vector<std::string> Champs_De(const std::string& ligne) {
  std::vector<std::string> r;
  std::istringstream champs(ligne);
  for (std::string c; champs >> c;) r.push_back(c);
  return r;
}

std::string Minuscules(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// A text that holds a NaN or an infinity as a program prints them.
bool Nan_Ou_Inf(const std::string& texte) {
  const std::string t = Minuscules(texte);
  return t.find("nan") != std::string::npos || t.find("inf") != std::string::npos;
}

// The ".new" is a table of point lines: seven fields each, the same length, every number
// ending where its column ends, coordinates and standard deviations within 1e8 m, the
// standard deviations not negative.
::testing::AssertionResult New_Sain(const std::string& nouveau) {
  const std::vector<std::string> lignes = Lignes_De(nouveau);
  std::vector<size_t> fins;
  for (const std::string& l : lignes) {
    const std::vector<std::string> champs = Champs_De(l);
    if (champs.size() != 7) return ::testing::AssertionFailure() << "not 7 fields: " << l;
    std::vector<size_t> f;
    for (size_t p = 0, k = 0; k < champs.size(); ++k) {
      p = l.find(champs[k], p) + champs[k].size();
      f.push_back(p);
    }
    if (fins.empty()) fins = f;
    if (f != fins || l.size() != lignes[0].size())
      return ::testing::AssertionFailure() << "out of its columns: " << l << "\nagainst: " << lignes[0];
    for (size_t k = 2; k < 7; ++k) {
      double v;
      if (!plateforme::Lit_Reel(champs[k], v)) return ::testing::AssertionFailure() << "not a number: " << l;
      if (k < 5 ? !(std::fabs(v) <= 1e8) : !(v >= 0 && v <= 1e8))
        return ::testing::AssertionFailure() << "an absurd value: " << l;
    }
  }
  return ::testing::AssertionSuccess();
}

// The deviation lines of the listing keep their columns: 21 characters of names, then fields
// of 13 that are blank, a number with a blank before it, or stars.
::testing::AssertionResult Listing_Sain(const std::string& listing) {
  for (const std::string& l : Lignes_De(listing)) {
    if (l.size() <= 21 || l.substr(8, 5) != "     ") continue;  // not a deviation line
    if (l.size() > 21 + 4 * 13 || (l.size() - 21) % 13 != 0)
      return ::testing::AssertionFailure() << "out of its columns: " << l;
    for (size_t p = 21; p < l.size(); p += 13) {
      const std::string champ = l.substr(p, 13);
      if (champ == std::string(13, ' ') || champ == std::string(13, '*')) continue;
      double v;
      if (champ[0] != ' ' || !plateforme::Lit_Reel(champ, v))
        return ::testing::AssertionFailure() << "a field that is no number in its column: " << l;
    }
  }
  return ::testing::AssertionSuccess();
}

// The account without the lines that quote a field of a file as it was written (a red line
// says which field it refuses).
std::string Compte_Sans_Champs_Cites(const Interface_Zav_Test& ui) {
  std::string t;
  for (const Ligne_Compte& l : ui.Compte)
    if (l.texte.find("champ") == std::string::npos) t += l.texte + "\n";
  for (const std::string& b : ui.Boites) t += b + "\n";
  return t;
}

bool Annonce_Calcule(const Interface_Zav_Test& ui, const std::string& nom) {
  char t[64];
  std::snprintf(t, sizeof t, "Point : %8s calculé", nom.c_str());
  const std::vector<std::string> vertes = ui.Lignes(zav::Vert);
  return std::find(vertes.begin(), vertes.end(), t) != vertes.end();
}

// A and B known, P unknown at (1200, 2300, `z`) in A's round on B: what a test observes
// of P comes on top.
Terrain Reseau_A_B_P(double z = 105) {
  Terrain t;
  t.Point("A", 1000, 2000, 100, true);
  t.Point("B", 1350, 2080, 104.5, true);
  t.Point("P", 1200, 2300, z);
  t.Tour("A", {"B", "P"});
  return t;
}

// The same with P's horizontal distance and height difference from A: P radiated and levelled.
Terrain Reseau_Rayonne() {
  Terrain t = Reseau_A_B_P();
  t.Distance_Horizontale("A", "P");
  t.Denivelee("A", "P");
  return t;
}

// "Initialisation" on the two files given as they are, in the folder of `r`.
zav::Statut_Initialisation Initialise(terrain::Chantier_Zav& r, const std::string& coordonnees,
                                      const std::string& observations) {
  r.d.DossierCourant = r.dossier.Chemin();
  r.d.NomChantier = "zav.qlx";
  r.dossier.Ecrit("pts.cor", coordonnees);
  r.dossier.Ecrit("mes.obs", observations);
  return zav::Initialisation(r.d, r.ui, {"pts.cor", "mes.obs", "res"});
}

// ---------------------------------------------------------------------------
// Every distance code refuses a negative distance as a bad field.

struct Cas_Negatif {
  const char* nom;
  int code;
};

void PrintTo(const Cas_Negatif& c, std::ostream* o) { *o << c.nom; }

class Route_Zav_Distance_Negative_Par_Code : public ::testing::TestWithParam<Cas_Negatif> {};

TEST_P(Route_Zav_Distance_Negative_Par_Code, Champ_Refuse_Et_Point_Non_Calcule) {
  // P seen from A at a slope distance of 141.4214 m and a zenith angle of 98 gon: its true
  // height is 104.443, and with the distance's sign turned 95.559.
  const Cas_Negatif& c = GetParam();
  Terrain t;
  t.Point("A", 1000, 2000, 100, true);
  t.Point("B", 1350, 2080, 104.5, true);
  const double z = 98 * PI / 200, D = 141.4214;
  t.Point("P", 1000 + D * std::sin(z) * std::sin(0.6), 2000 + D * std::sin(z) * std::cos(0.6), 0);
  t.Tour("A", {"B", "P"});
  const double H = c.code == 2 ? D * std::sin(z) : D;
  t.Ligne(c.code, "A", "P", -H);
  t.Ligne(6, "A", "P", 98);
  terrain::Chantier_Zav r;
  ASSERT_TRUE(r.Charge(t));
  const std::vector<std::string> rouges = r.Lignes(zav::Rouge);
  char attendu[128];
  std::snprintf(attendu, sizeof attendu, "Erreur de lecture du fichier mes.obs ligne 3 champ %.10f : ", -H);
  EXPECT_EQ(rouges, std::vector<std::string>{attendu});
  EXPECT_EQ(r.d.NbDistances(), 0);
  ASSERT_TRUE(r.Calcule_Et_Termine("A"));
  EXPECT_FALSE(Annonce_Calcule(r.ui, "P")) << r.Listing();
  EXPECT_FALSE(r.Point("P")->AltiConnue) << r.Point("P")->Z;
  EXPECT_EQ(r.New().find("       P "), std::string::npos) << r.New();
}

INSTANTIATE_TEST_SUITE_P(Codes, Route_Zav_Distance_Negative_Par_Code,
                         ::testing::Values(Cas_Negatif{"Inclinee_Code_1", 1}, Cas_Negatif{"Horizontale_Code_2", 2},
                                           Cas_Negatif{"Inclinee_Code_3", 3}),
                         [](const ::testing::TestParamInfo<Cas_Negatif>& i) { return std::string(i.param.nom); });

// ---------------------------------------------------------------------------
// Hostile values through the road.

struct Cas_Hostile {
  std::string nom;
  std::string coordonnees;   // the coordinate file
  std::string observations;  // the observation file
  bool p_en_plan;            // P gets its plan position (1200, 2300) from sound values
  bool p_en_hauteur;         // P gets its height 105 from sound values
  bool hors_limites;         // a method would put P outside the limits: a red line says so
};

void PrintTo(const Cas_Hostile& c, std::ostream* o) { *o << c.nom; }

// A and B known, P unknown at (1200, 2300, 105): the lines of a round at A on B, and of what
// a case may give about P.
struct Lignes_P {
  std::string tour, direction, distance, denivelee;
  Lignes_P() {
    Terrain t = Reseau_A_B_P();
    const std::string o = t.Observations();
    const size_t fin = o.find("\r\n") + 2;
    tour = o.substr(0, fin);
    direction = o.substr(fin);
    t.Distance_Horizontale("A", "P");
    distance = t.Observations().substr(o.size());
    t.Denivelee("A", "P");
    denivelee = t.Observations().substr(o.size() + distance.size());
  }
};

const char* const Connus = "1 A 1000 2000 100 0.001 0.001\r\n1 B 1350 2080 104.5 0.001 0.001\r\n";

std::string Ligne(const char* code, const char* valeur, const char* hs = "0", const char* ht = "0") {
  return std::string(code) + " A P " + valeur + " 0.001 " + hs + " " + ht + "\r\n";
}

std::vector<Cas_Hostile> Cas_Hostiles() {
  const Lignes_P l;
  std::vector<Cas_Hostile> t;
  const char* distances[] = {"-360.5551", "0", "1e308"};
  const char* noms_distances[] = {"Negative", "Nulle", "1e308"};
  for (int k = 0; k < 3; ++k) {
    const std::string n = noms_distances[k];
    // A slope distance with its zenith angle, a horizontal one or a slope one with a height
    // difference: the only way to P's position (and, for the first, to its height).
    t.push_back({"Distance_Code_1_" + n, Connus, l.tour + l.direction + Ligne("1", distances[k]) + Ligne("6", "99.1174"),
                 false, false, false});
    t.push_back({"Distance_Code_2_" + n, Connus, l.tour + l.direction + Ligne("2", distances[k]) + l.denivelee, false,
                 true, false});
    t.push_back({"Distance_Code_3_" + n, Connus, l.tour + l.direction + Ligne("3", distances[k]) + l.denivelee, false,
                 true, false});
  }
  // Zenith angles at the vertical with a horizontal distance: no height difference.
  for (const char* z : {"0", "200", "400"})
    t.push_back({std::string("Zenithale_") + z + "_Distance_Horizontale", Connus,
                 l.tour + l.direction + l.distance + Ligne("6", z), true, false, false});
  t.push_back({"Zenithale_1e308", Connus, l.tour + l.direction + l.distance + Ligne("6", "1e308"), true, false, false});
  t.push_back({"Direction_1e308", Connus, l.tour + Ligne("5", "1e308") + l.distance + l.denivelee, false, true, false});
  t.push_back({"Gisement_1e308", Connus, Ligne("8", "1e308") + l.distance + l.denivelee, false, true, false});
  t.push_back({"Denivelee_1e308", Connus, l.tour + l.direction + l.distance + Ligne("4", "1e308"), true, false, false});
  t.push_back({"Hauteur_Station_1e308", Connus,
               l.tour + l.direction + Ligne("1", "360.5898", "1e308") + Ligne("6", "99.1174", "1e308"), false, false,
               false});
  // Texts that are no numbers, and a number beyond the reals.
  for (const char* v : {"nan", "NaN", "inf", "-Inf", "1e309"})
    t.push_back({std::string("Distance_") + (v[0] == '-' ? "Moins_Inf" : v), Connus,
                 l.tour + l.direction + Ligne("2", v) + l.denivelee, false, true, false});
  t.push_back({"Zenithale_nan", Connus, l.tour + l.direction + Ligne("1", "360.5898") + Ligne("6", "nan"), false, false,
               false});
  // Coordinates beyond any grid: B is not known in plan, so A's round is not oriented.
  const std::string bon = l.tour + l.direction + l.distance + l.denivelee;
  for (const auto& [nom, ligne] : std::vector<std::pair<const char*, const char*>>{
           {"B_X_1e308", "1 B 1e308 2080 104.5 0.001 0.001\r\n"},
           {"B_Y_Moins_1e308", "1 B 1350 -1e308 104.5 0.001 0.001\r\n"},
           {"B_X_1e9", "1 B 1e9 2080 104.5 0.001 0.001\r\n"},
           {"B_X_nan", "1 B nan 2080 104.5 0.001 0.001\r\n"},
           {"B_Y_Inf", "1 B 1350 Inf 104.5 0.001 0.001\r\n"}})
    t.push_back({nom, std::string("1 A 1000 2000 100 0.001 0.001\r\n") + ligne, bon, false, true, false});
  // A height beyond reason: P gets no height from it.
  t.push_back({"A_Z_1e308", "1 A 1000 2000 1e308 0.001 0.001\r\n1 B 1350 2080 104.5 0.001 0.001\r\n", bon, true, false,
               false});
  // Standard deviations beyond reason or below 0: the file's points keep sound ones, and P,
  // computed from sound values, is computed.
  t.push_back({"Ecarts_Types_1e308_Et_Negatif", "1 A 1000 2000 100 1e308 0.001\r\n1 B 1350 2080 104.5 0.001 -0.002\r\n",
               bon, true, true, false});
  // Sound values that would put P beyond 1e8 m: A and B at the edge of the limits, P 5 km
  // further east; P's height 20 m above a height at the limit.
  t.push_back({"Point_Au_Dela_De_1e8_En_X", "1 A 99999000 2000 100 0.001 0.001\r\n1 B 99999000 2500 100 0.001 0.001\r\n",
               "7 A B 0 0.001 0 0\r\n5 A P 100 0.001 0 0\r\n2 A P 5000 0.001 0 0\r\n4 A P 5 0.001 0 0\r\n", false,
               true, true});
  t.push_back({"Point_Au_Dela_De_1e8_En_Z", "1 A 1000 2000 99999990 0.001 0.001\r\n1 B 1350 2080 104.5 0.001 0.001\r\n",
               l.tour + l.direction + l.distance + Ligne("4", "20"), true, false, true});
  // Sound values whose deviation is too wide for its column: A and C 180 000 km apart, P
  // radiated from A, and C's distance to P 1 m instead of 180 000 km. A's coordinates are
  // too wide for the columns of the ".new", which widen for every line.
  t.push_back({"Ecart_Trop_Large_Pour_Sa_Colonne",
               "1 A -90000000 2000 100 0.001 0.001\r\n1 B -89999650 2080 104.5 0.001 0.001\r\n"
               "1 C 90000000 2000 100 0.001 0.001\r\n",
               "7 A B 85.6944 0.001 0 0\r\n5 A P 37.4334 0.001 0 0\r\n2 A P 360.5551 0.001 0 0\r\n"
               "4 A P 5 0.001 0 0\r\n2 C P 1 0.001 0 0\r\n",
               true, true, false});
  return t;
}

class Route_Zav_Valeur_Hostile : public ::testing::TestWithParam<Cas_Hostile> {};

TEST_P(Route_Zav_Valeur_Hostile, Rien_D_Absurde_Dans_Les_Sorties) {
  const Cas_Hostile& c = GetParam();
  terrain::Chantier_Zav r;
  ASSERT_EQ(Initialise(r, c.coordonnees, c.observations), zav::Statut_Initialisation::Charge);
  zav::Calcul_Depuis_Depart(r.d, r.ui, "A");
  ASSERT_TRUE(r.Termine());
  const std::string nouveau = r.New(), listing = r.Listing(), compte = Compte_Sans_Champs_Cites(r.ui);
  EXPECT_FALSE(Nan_Ou_Inf(nouveau)) << nouveau;
  EXPECT_FALSE(Nan_Ou_Inf(listing)) << listing;
  EXPECT_FALSE(Nan_Ou_Inf(compte)) << compte;
  EXPECT_TRUE(New_Sain(nouveau)) << nouveau;
  EXPECT_TRUE(Listing_Sain(listing)) << listing;
  // P is announced as computed only from sound values, and holds only what they give.
  EXPECT_EQ(Annonce_Calcule(r.ui, "P"), c.p_en_plan && c.p_en_hauteur) << compte;
  const zav::Type_Point_Approche* P = r.Point("P");
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->PlaniConnue, c.p_en_plan) << P->X << " " << P->Y;
  EXPECT_EQ(P->AltiConnue, c.p_en_hauteur) << P->Z;
  if (c.p_en_plan) {
    EXPECT_NEAR(P->X - r.Point("A")->X, 200, 1e-3);
    EXPECT_NEAR(P->Y, 2300, 1e-3);
  }
  if (c.p_en_hauteur) {
    EXPECT_NEAR(P->Z, 105, 1e-3);
  }
  const std::vector<std::string> rouges = r.Lignes(zav::Rouge);
  const bool dit_hors_limites = std::any_of(rouges.begin(), rouges.end(), [](const std::string& ligne) {
    return ligne.find("hors des limites de -1e8 à 1e8 m") != std::string::npos;
  });
  EXPECT_EQ(dit_hors_limites, c.hors_limites) << ::testing::PrintToString(rouges);
  // The bad value, or the point it leaves without a position or a height, is always said.
  if (!c.p_en_plan || !c.p_en_hauteur) {
    EXPECT_FALSE(rouges.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Valeurs, Route_Zav_Valeur_Hostile, ::testing::ValuesIn(Cas_Hostiles()),
                         [](const ::testing::TestParamInfo<Cas_Hostile>& i) { return i.param.nom; });

// ---------------------------------------------------------------------------
// A computation in plan only: the points computed count, for the box and for "Terminer".

TEST(Route_Zav_Plan_Seul, Sans_Boite_Et_Ecrit_Par_Terminer) {
  // A and B known; directions and horizontal distances only: P and Q get their plan
  // positions and no height.
  Terrain t = Reseau_A_B_P(0);
  t.Point("Q", 900, 1800, 0);
  t.Ligne(5, "A", "Q", t.Grades(t.Gisement("A", "Q") - 0.37));
  t.Distance_Horizontale("A", "P");
  t.Distance_Horizontale("A", "Q");
  terrain::Chantier_Zav r;
  r.dossier.Ecrit("res.new", "* the last result\r\n");
  ASSERT_TRUE(r.Charge(t));
  zav::Calcul_Depuis_Depart(r.d, r.ui, "A");
  EXPECT_TRUE(r.ui.Boites.empty()) << ::testing::PrintToString(r.ui.Boites);
  // "Terminer" writes the result without asking (a "Non" would have dropped it).
  EXPECT_TRUE(zav::Terminer(r.d, r.ui));
  EXPECT_TRUE(r.ui.Boites.empty()) << ::testing::PrintToString(r.ui.Boites);
  EXPECT_TRUE(zav::Ferme_Listing(r.d, r.ui));
  EXPECT_NE(r.New().find(" 0        P    1200.000    2300.000       0.000   0.0000  0.0000\r\n"), std::string::npos)
      << r.New();
  EXPECT_NE(r.New().find(" 0        Q     900.000    1800.000       0.000   0.0000  0.0000\r\n"), std::string::npos)
      << r.New();
  // They are named for their height, as every point not computed in full is.
  EXPECT_NE(r.Listing().find("\r\nP\r\nQ\r\n"), std::string::npos) << r.Listing();
}

TEST(Route_Zav_Plan_Seul, Depart_Sans_Rien_Autour_Montre_La_Boite) {
  // A second run from the same departure finds nothing new: the box, as before.
  Terrain t = Reseau_A_B_P(0);
  t.Distance_Horizontale("A", "P");
  terrain::Chantier_Zav r;
  ASSERT_TRUE(r.Charge(t));
  zav::Calcul_Depuis_Depart(r.d, r.ui, "A");
  EXPECT_TRUE(r.ui.Boites.empty());
  zav::Calcul_Depuis_Depart(r.d, r.ui, "A");
  EXPECT_EQ(r.ui.Boites, std::vector<std::string>{"Aucun point ne peut être déterminé"});
}

// ---------------------------------------------------------------------------
// A point that the coordinate file gives in height only keeps its height in the ".new".

TEST(Route_Zav_Hauteur_Seule, Ecrite_Avec_Le_Code_3_Meme_Sans_Position) {
  // L's X does not convert and nothing places L in plan; M's Y does not convert, and A's
  // round places it.
  Terrain t;
  t.Point("A", 1000, 2000, 100, true);
  t.Point("B", 1350, 2080, 104.5, true);
  t.Point("M", 1100, 2400, 107);
  t.Tour("A", {"B", "M"});
  t.Distance_Horizontale("A", "M");
  terrain::Chantier_Zav r;
  ASSERT_TRUE(r.Charge(t, "1 L onze 2400 107 0.004 0.005\r\n1 M 1100 douze 107 0.004 0.005\r\n"));
  ASSERT_TRUE(r.Calcule_Et_Termine("A"));
  const std::string nouveau = r.New();
  EXPECT_NE(nouveau.find(" 3        L       0.000       0.000     107.000   0.0040  0.0050\r\n"), std::string::npos)
      << nouveau;
  EXPECT_NE(nouveau.find(" 3        M    1100.000    2400.000     107.000   0.0040  0.0050\r\n"), std::string::npos)
      << nouveau;
  // L is still named among the points not computed: its plan position is not known.
  EXPECT_NE(r.Listing().find("\r\nL\r\n"), std::string::npos) << r.Listing();
}

// ---------------------------------------------------------------------------
// A weakly given point keeps its standard deviations, however large: the ".new" widens their
// columns for every line, so that the two stay apart and the file stays a table.

struct Cas_Ecarts_Larges {
  const char* nom;
  const char* ecarts_a;            // A's two standard deviations in the coordinate file
  std::vector<std::string> lignes;  // the ".new", A, B, P
};

void PrintTo(const Cas_Ecarts_Larges& c, std::ostream* o) { *o << c.nom; }

class Route_Zav_Ecarts_Types_Larges : public ::testing::TestWithParam<Cas_Ecarts_Larges> {};

TEST_P(Route_Zav_Ecarts_Types_Larges, Gardes_Et_Ecrits_Dans_Leurs_Colonnes) {
  const Cas_Ecarts_Larges& c = GetParam();
  terrain::Chantier_Zav r;
  const Terrain t = Reseau_Rayonne();
  ASSERT_EQ(Initialise(r, std::string("1 A 1000.000 2000.000 100.000 ") + c.ecarts_a +
                              "\r\n1 B 1350 2080 104.5 0.001 0.001\r\n",
                       t.Observations()),
            zav::Statut_Initialisation::Charge);
  EXPECT_EQ(r.Lignes(zav::Rouge), std::vector<std::string>{});
  zav::Calcul_Depuis_Depart(r.d, r.ui, "A");
  ASSERT_TRUE(Annonce_Calcule(r.ui, "P"));
  ASSERT_TRUE(r.Termine());
  std::string attendu;
  for (const std::string& l : c.lignes) attendu += l + "\r\n";
  EXPECT_EQ(r.New(), attendu);
  EXPECT_TRUE(New_Sain(r.New())) << r.New();
}

INSTANTIATE_TEST_SUITE_P(
    Ecarts, Route_Zav_Ecarts_Types_Larges,
    ::testing::Values(
        // Below 100 the columns keep their width: d + 5 characters, one blank at least.
        Cas_Ecarts_Larges{"Sous_Cent",
                          "99.9999 99.9999",
                          {" 1        A    1000.000    2000.000     100.000  99.9999 99.9999",
                           " 1        B    1350.000    2080.000     104.500   0.0010  0.0010",
                           " 0        P    1200.000    2300.000     105.000   0.0000  0.0000"}},
        Cas_Ecarts_Larges{"Cent_Cinquante",
                          "150.000 150.000",
                          {" 1        A    1000.000    2000.000     100.000  150.0000 150.0000",
                           " 1        B    1350.000    2080.000     104.500    0.0010   0.0010",
                           " 0        P    1200.000    2300.000     105.000    0.0000   0.0000"}},
        // A value that rounds up to 100 in its decimals needs the wider column too.
        Cas_Ecarts_Larges{"Arrondi_A_Cent",
                          "0.001 99.99996",
                          {" 1        A    1000.000    2000.000     100.000    0.0010 100.0000",
                           " 1        B    1350.000    2080.000     104.500    0.0010   0.0010",
                           " 0        P    1200.000    2300.000     105.000    0.0000   0.0000"}},
        Cas_Ecarts_Larges{"Cent_Millions",
                          "1e8 0.002",
                          {" 1        A    1000.000    2000.000     100.000  100000000.0000         0.0020",
                           " 1        B    1350.000    2080.000     104.500          0.0010         0.0010",
                           " 0        P    1200.000    2300.000     105.000          0.0000         0.0000"}}),
    [](const ::testing::TestParamInfo<Cas_Ecarts_Larges>& i) { return std::string(i.param.nom); });

// ---------------------------------------------------------------------------
// Height deviations against what was observed.

struct Ecarts_Hauteur {
  bool trouve = false;
  std::string hauteur;
};

Ecarts_Hauteur Hauteur_De(const std::string& listing, const std::string& station, const std::string& vise) {
  char debut[32];
  std::snprintf(debut, sizeof debut, "%8s     %8s", station.c_str(), vise.c_str());
  for (const std::string& l : Lignes_De(listing)) {
    if (l.rfind(debut, 0) != 0) continue;
    std::string h = l.size() > 60 ? l.substr(60, 13) : "";
    h.erase(0, h.find_first_not_of(' '));
    return {true, h};
  }
  return {};
}

struct Cas_Faute_Hauteur {
  const char* nom;
  double faute_denivelee;  // on A's height difference to P, metres
  double faute_zenithale;  // on the height that P's zenith angle to A gives, metres
  const char* ecart_p_a;   // the height deviation of the sight from P to A, mm
  const char* ecart_a_p;   // of the sight from A to P
};

void PrintTo(const Cas_Faute_Hauteur& c, std::ostream* o) { *o << c.nom; }

class Route_Zav_Ecarts_De_Hauteur : public ::testing::TestWithParam<Cas_Faute_Hauteur> {};

TEST_P(Route_Zav_Ecarts_De_Hauteur, Contre_La_Valeur_Observee) {
  // P radiated from A and levelled by A's height difference; P observes A back with a
  // zenith angle (no distance: the one between the points serves). A blunder in one of the
  // two shows on the sight that did not place P.
  const Cas_Faute_Hauteur& c = GetParam();
  Terrain t = Reseau_A_B_P();
  t.Distance_Horizontale("A", "P");
  t.Ligne(4, "A", "P", 5 + c.faute_denivelee);
  t.Tour("P", {"A"});
  const double hs = 1.55, ht = 1.60, H = t.Horizontale("P", "A");
  const double v = (100.0 - 105.0 + c.faute_zenithale) - hs + ht - (H / 1000) * (H / 1000) / 15;
  t.Ligne(6, "P", "A", t.Grades(std::atan2(H, v)), hs, ht);
  terrain::Chantier_Zav r;
  ASSERT_TRUE(r.Charge(t));
  ASSERT_TRUE(r.Calcule_Et_Termine("A"));
  EXPECT_NEAR(r.Point("P")->Z, 105 + c.faute_denivelee, 1e-6);
  const std::string listing = r.Listing();
  const Ecarts_Hauteur p_a = Hauteur_De(listing, "P", "A"), a_p = Hauteur_De(listing, "A", "P");
  ASSERT_TRUE(p_a.trouve && a_p.trouve) << listing;
  EXPECT_EQ(p_a.hauteur, c.ecart_p_a) << listing;
  EXPECT_EQ(a_p.hauteur, c.ecart_a_p) << listing;
}

INSTANTIATE_TEST_SUITE_P(Fautes, Route_Zav_Ecarts_De_Hauteur,
                         ::testing::Values(Cas_Faute_Hauteur{"Sans_Faute", 0, 0, "0.0", "0.0"},
                                           Cas_Faute_Hauteur{"Denivelee_Fausse_De_3_Metres", 3, 0, "3000.0", "0.0"},
                                           Cas_Faute_Hauteur{"Zenithale_Fausse_De_2_Metres", 0, 2, "2000.0", "0.0"}),
                         [](const ::testing::TestParamInfo<Cas_Faute_Hauteur>& i) { return std::string(i.param.nom); });

// ---------------------------------------------------------------------------
// Files that give no point.

TEST(Route_Zav_Sans_Point, Depart_Choisi_Montre_La_Boite) {
  for (const char* depart : {"", "S1"}) {
    SCOPED_TRACE(depart);
    terrain::Chantier_Zav r;
    ASSERT_EQ(Initialise(r, "", "* nothing yet\r\n"), zav::Statut_Initialisation::Charge);
    const size_t avant = r.ui.Compte.size();
    zav::Calcul_Depuis_Depart(r.d, r.ui, depart);
    EXPECT_EQ(r.ui.Boites, std::vector<std::string>{"Aucun point ne peut être déterminé"});
    EXPECT_EQ(r.ui.Compte.size(), avant);
  }
}

TEST(Route_Zav_Sans_Point, Fichier_De_Coordonnees_Vide_Et_Observations) {
  // The observations name points, none of which is known: nothing can be determined from
  // any of them, nor from an empty name.
  Terrain t;
  t.Point("A", 1000, 2000, 100);
  t.Point("B", 1350, 2080, 104.5);
  t.Tour("A", {"B"});
  for (const char* depart : {"", "A"}) {
    SCOPED_TRACE(depart);
    terrain::Chantier_Zav r;
    ASSERT_TRUE(r.Charge(t));
    zav::Calcul_Depuis_Depart(r.d, r.ui, depart);
    EXPECT_EQ(r.ui.Boites, std::vector<std::string>{"Aucun point ne peut être déterminé"});
  }
}

// ---------------------------------------------------------------------------
// A folder named where a file is wanted.

TEST(Route_Zav_Dossier_Pour_Fichier, Dit_Qu_Il_Ne_Se_Lit_Pas_Comme_Un_Fichier) {
  terrain::Chantier_Zav r;
  r.d.DossierCourant = r.dossier.Chemin();
  r.d.NomChantier = "zav.qlx";
  fs::create_directories(r.dossier / "dir.obs");
  fs::create_directories(r.dossier / "dir.cor");
  EXPECT_EQ(zav::Initialisation(r.d, r.ui, {"dir.cor", "dir.obs", "res"}), zav::Statut_Initialisation::Refuse);
  EXPECT_EQ(r.ui.Boites, (std::vector<std::string>{"« dir.cor » est un dossier : il ne peut pas être lu comme un fichier",
                                                   "« dir.obs » est un dossier : il ne peut pas être lu comme un fichier"}));
  EXPECT_FALSE(fs::exists(r.dossier / "zav.qlx"));
  EXPECT_FALSE(fs::exists(r.dossier / "res.zav"));
}

// ---------------------------------------------------------------------------
// The byte-order mark that an editor on Windows writes at the start of a UTF-8 file.

TEST(Route_Zav_Marque_Utf8, Fichiers_Lus_Comme_Sans_Elle) {
  const Terrain t = Reseau_Rayonne();
  terrain::Chantier_Zav sans;
  ASSERT_TRUE(sans.Charge(t));
  ASSERT_TRUE(sans.Calcule_Et_Termine("A"));
  terrain::Chantier_Zav avec;
  ASSERT_EQ(Initialise(avec, "\xEF\xBB\xBF" + t.Coordonnees(), "\xEF\xBB\xBF" + t.Observations()),
            zav::Statut_Initialisation::Charge);
  ASSERT_TRUE(avec.Calcule_Et_Termine("A"));
  EXPECT_TRUE(avec.Lignes(zav::Rouge).empty()) << ::testing::PrintToString(avec.Lignes(zav::Rouge));
  EXPECT_EQ(avec.ui.Compte, sans.ui.Compte);
  EXPECT_EQ(avec.New(), sans.New());
  EXPECT_EQ(avec.Listing(), sans.Listing());
  avec.Verifie(t);
}

// ---------------------------------------------------------------------------
// A run ended by the system leaves its listing half written under its temporary name: the
// next "Initialisation" in that folder removes it.

#ifndef _WIN32
TEST(Route_Zav_Temporaires, Listing_D_Un_Programme_Arrete_Retire_A_L_Initialisation_Suivante) {
  const Terrain t = Reseau_Rayonne();
  terrain::Chantier_Zav r;
  r.dossier.Ecrit("pts.cor", t.Coordonnees());
  r.dossier.Ecrit("mes.obs", t.Observations());
  ASSERT_TRUE(Arrete_Pendant([&r] {
    // The program loads its data, its listing open, and the system ends it there.
    zav::Donnees d;
    Interface_Zav_Test ui;
    d.DossierCourant = r.dossier.Chemin();
    d.NomChantier = "zav.qlx";
    if (zav::Initialisation(d, ui, {"pts.cor", "mes.obs", "res"}) == zav::Statut_Initialisation::Charge)
      Arrete_Par_Le_Systeme();
  }));
  auto noms = [&r] {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(r.dossier.Chemin())) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  };
  ASSERT_EQ(noms().size(), 4u) << ::testing::PrintToString(noms());  // the inputs, the project, the listing begun
  ASSERT_EQ(Initialise(r, t.Coordonnees(), t.Observations()), zav::Statut_Initialisation::Charge);
  ASSERT_TRUE(r.Calcule_Et_Termine("A"));
  EXPECT_EQ(noms(), (std::vector<std::string>{"mes.obs", "pts.cor", "res.new", "res.zav", "zav.qlx"}));
  r.Verifie(t);
}
#endif

}  // namespace
