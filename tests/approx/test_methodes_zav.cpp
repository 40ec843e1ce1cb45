// Each determination method on a network made from known coordinates: the points it must
// find come back within 1 mm; the ill-conditioned cases leave the point to another method
// or to the red "non calculé" line.
#include <gtest/gtest.h>

#include "Calcul_Depart.h"
#include "Terrain_Zav.h"

namespace {

using terrain::Terrain;
using zav::Noir;
using zav::Rouge;
using zav::Vert;

bool Contient(const std::vector<std::string>& lignes, const std::string& texte) {
  return std::find(lignes.begin(), lignes.end(), texte) != lignes.end();
}

// A neighbour Q of A that can be computed, so that a run goes on to list what it could not do.
void Voisin_Calculable(Terrain& t, double y) {
  t.Point("Q", 100, y, 9);
  t.Gisement_Mesure("A", "Q");
  t.Distance_Horizontale("A", "Q");
  t.Denivelee("A", "Q");
}

// A point on the circle of radius 500 m about the origin, at bearing g.
void Sur_Cercle(Terrain& t, const std::string& nom, double g, bool connu) {
  t.Point(nom, 500 * std::sin(g), 500 * std::cos(g), 10, connu);
}

struct Methodes : ::testing::Test {
  terrain::Chantier_Zav c;
  void Calcule(const Terrain& t, const std::string& depart) {
    ASSERT_TRUE(c.Charge(t)) << ::testing::PrintToString(c.ui.Boites);
    zav::Calcul_Depuis_Depart(c.d, c.ui, depart);
  }
  void Verifie_P_Non_Calcule() {
    EXPECT_FALSE(c.Point("P")->PlaniConnue);
    EXPECT_EQ(c.Lignes(Rouge), std::vector<std::string>{"Point :        P non calculé"});
  }
};

TEST_F(Methodes, Rayonnement_Et_Nivellement) {
  Terrain t;
  t.Point("A", 1000, 2000, 100, true);
  t.Point("B", 1350, 2080, 104.5, true);
  t.Point("P", 1199.735, 2300.004, 112.207);
  t.Tour("A", {"B", "P"});
  t.Inclinee_Et_Zenithale("A", "P");
  Calcule(t, "A");
  c.Verifie(t);
  EXPECT_EQ(c.Lignes(Noir).end()[-2], "       P rayonné de        A");
  EXPECT_EQ(c.Lignes(Noir).back(), "       P nivellé de        A");
  EXPECT_EQ(c.Lignes(Vert), std::vector<std::string>{"Point :        P calculé"});
  EXPECT_TRUE(c.Lignes(Rouge).empty());
  ASSERT_EQ(c.d.Determinations.Nombre(), 1);
  EXPECT_EQ(c.d.Determinations[1].Methode, 1);
  EXPECT_EQ(c.d.Determinations[1].Niveau, 1);
}

TEST_F(Methodes, Rayonnement_Depuis_La_Liste_Des_Stations) {
  // P is the station of a sight to a known point, with bearing and distance: i lands at the
  // bearing plus π from it.
  Terrain t;
  t.Point("K", 500, 500, 50, true);
  t.Point("P", 430.5, 612.25, 48.1);
  t.Gisement_Mesure("P", "K");
  t.Distance_Horizontale("P", "K");
  t.Denivelee("P", "K");
  Calcule(t, "K");
  c.Verifie(t);
  EXPECT_TRUE(Contient(c.Lignes(Noir), "       P nivellé de        K"));
}

TEST_F(Methodes, Intersection_Et_Est_Ouest_Exact) {
  Terrain t;
  t.Point("A", 0, 0, 10, true);
  t.Point("B", 1000, -1000, 20, true);
  t.Point("P", 1000, 0, 15);  // exactly east of A: 100 gon
  t.Tour("A", {"B", "P"}, 0);
  t.Tour("B", {"A", "P"}, 0);
  t.Denivelee("A", "P");
  Calcule(t, "A");
  c.Verifie(t);
  EXPECT_TRUE(Contient(c.Lignes(Noir), "       P intersecté de        A et B"));
}

struct Cas_Angle {
  const char* nom;
  double gons;  // angle between the two lines at P
  bool calcule;
};

class Intersection_Angle : public Methodes, public ::testing::WithParamInterface<Cas_Angle> {};

TEST_P(Intersection_Angle, Seulement_Au_Dela_D_Un_Gon) {
  const Cas_Angle& k = GetParam();
  Terrain t;
  t.Point("A", 0, 0, 10, true);
  const double a = k.gons * terrain::PI / 200;
  // B seen from P at an angle `a` from the direction of A; P 1 km north of A.
  t.Point("P", 0, 1000, 12);
  t.Point("B", 1000 * std::sin(a) * 1.5, 1000 - 1500 * std::cos(a), 11, true);
  t.Point("Q", -300, 200, 9);  // a neighbour that can be computed, so that the run lists the rest
  t.Tour("A", {"B", "P", "Q"});
  t.Distance_Horizontale("A", "Q");
  t.Denivelee("A", "Q");
  t.Tour("B", {"A", "P"});
  t.Denivelee("A", "P");
  Calcule(t, "A");
  const zav::Type_Point_Approche* p = c.Point("P");
  EXPECT_EQ(p->PlaniConnue, k.calcule);
  if (k.calcule) {
    c.Verifie(t);
  } else {
    EXPECT_EQ(c.Lignes(Rouge), std::vector<std::string>{"Point :        P non calculé"});
    EXPECT_EQ(p->X, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cas, Intersection_Angle,
                         ::testing::Values(Cas_Angle{"Demi_Gon", 0.5, false}, Cas_Angle{"Un_Gon", 0.999, false},
                                           Cas_Angle{"Un_Gon_Et_Demi", 1.5, true}, Cas_Angle{"Cent_Gons", 100, true},
                                           Cas_Angle{"Deux_Cents_Gons", 200, false}),
                         [](const ::testing::TestParamInfo<Cas_Angle>& i) { return std::string(i.param.nom); });

TEST_F(Methodes, Triangulation) {
  Terrain t;
  t.Point("A", 100, 200, 30, true);
  t.Point("B", 900, 150, 35, true);
  t.Point("P", 512.25, 733.5, 40);
  t.Tour("P", {"A", "B"}, 2.1);
  t.Distance_Horizontale("P", "A");
  t.Distance_Horizontale("P", "B");
  t.Denivelee("P", "B");
  Calcule(t, "A");
  c.Verifie(t);
  EXPECT_TRUE(Contient(c.Lignes(Noir), "       P triangulé de        A et B"));
  EXPECT_TRUE(Contient(c.Lignes(Noir), "       P nivellé de        B"));
}

TEST_F(Methodes, Releve_Trois_Points) {
  Terrain t;
  t.Point("A", 0, 1000, 1, true);
  t.Point("B", 1000, 800, 2, true);
  t.Point("C", 600, -300, 3, true);
  t.Point("P", 300, 400, 4);
  t.Tour("P", {"A", "B", "C"}, 5.5);
  t.Denivelee("P", "A");
  Calcule(t, "A");
  c.Verifie(t);
  EXPECT_TRUE(Contient(c.Lignes(Noir), "       P relevé sur        A ,        B , et        C"));
}

TEST_F(Methodes, Releve_Sur_Le_Cercle_Dangereux_Non_Calcule) {
  Terrain t;
  Sur_Cercle(t, "A", 0.1, true);
  Sur_Cercle(t, "B", 1.9, true);
  Sur_Cercle(t, "C", 3.7, true);
  Sur_Cercle(t, "P", 5.0, false);
  t.Tour("P", {"A", "B", "C"});
  t.Denivelee("P", "A");
  Voisin_Calculable(t, 600);
  Calcule(t, "A");
  Verifie_P_Non_Calcule();
}

TEST_F(Methodes, Releve_Essaie_Les_Triplets_Dans_L_Ordre) {
  // Four directions: (A, B, C) fails (P on their circle), (A, C, D) passes.
  Terrain t;
  Sur_Cercle(t, "A", 0.1, true);
  Sur_Cercle(t, "B", 1.9, true);
  Sur_Cercle(t, "C", 3.7, true);
  Sur_Cercle(t, "P", 5.0, false);
  t.Point("D", 900, 900, 10, true);
  t.Tour("P", {"A", "B", "C", "D"});
  t.Denivelee("P", "A");
  Calcule(t, "A");
  c.Verifie(t);
  EXPECT_TRUE(Contient(c.Lignes(Noir), "       P relevé sur        A ,        C , et        D"));
}

TEST_F(Methodes, Station_Excentree) {
  Terrain t;
  t.Point("A", 510, 505, 20, true);
  t.Point("B", 900, 100, 25, true);
  t.Point("P", 503.1, 498.7, 19.5);
  t.Tour("P", {"A", "B"});
  t.Distance_Horizontale("P", "A");
  t.Denivelee("A", "P");
  Calcule(t, "A");
  c.Verifie(t);
  EXPECT_TRUE(Contient(c.Lignes(Noir), "       P excentré de        A et B"));
}

// Two known points 500 m apart with distances to P, and a third known point C.
Terrain Base_Trilateration(double xc, double yc, double yp) {
  Terrain t;
  t.Point("A", 0, 0, 5, true);
  t.Point("B", 500, 0, 6, true);
  t.Point("C", xc, yc, 7, true);
  t.Point("P", 250, yp, 8);
  t.Distance_Horizontale("A", "P");
  t.Distance_Horizontale("B", "P");
  return t;
}

TEST_F(Methodes, Trilateration_Controlee_Par_Une_Distance) {
  Terrain t = Base_Trilateration(250, 600, 180);
  t.Distance_Horizontale("C", "P");
  t.Denivelee("C", "P");
  Calcule(t, "A");
  c.Verifie(t);
  EXPECT_TRUE(Contient(c.Lignes(Noir), "       P trilatéré de        A et B contrôlé sur        C"));
}

TEST_F(Methodes, Trilateration_Miroir_Par_Un_Gisement) {
  Terrain t = Base_Trilateration(-400, -900, -180);
  t.Gisement_Mesure("C", "P");
  t.Denivelee("C", "P");
  Calcule(t, "A");
  c.Verifie(t);
}

TEST_F(Methodes, Trilateration_Sans_Solution_Controlee_Non_Calculee) {
  Terrain t = Base_Trilateration(250, 600, 180);
  t.Ligne(2, "C", "P", 520);  // 100 m off both mirror solutions
  t.Denivelee("C", "P");
  Voisin_Calculable(t, -600);
  Calcule(t, "A");
  Verifie_P_Non_Calcule();
}

TEST_F(Methodes, Meme_Position_Par_Le_Code_9) {
  Terrain t;
  t.Point("A", 1000, 2000, 100, true);
  t.Point("P", 1000, 2000, 101.5);
  t.Meme_Position("A", "P");
  t.Denivelee("A", "P");
  Calcule(t, "A");
  c.Verifie(t);
}

TEST_F(Methodes, Niveaux_Successifs_Et_Points_Fixes) {
  // D is fixed and seen from A; level 1 completes P from A, level 2 completes Q from P, and
  // R, seen only from the fixed point D, at level 2 through the fixed points of level 1.
  Terrain t;
  t.Point("A", 0, 0, 10, true);
  t.Point("B", 0, 500, 11, true);
  t.Point("D", 400, 0, 12, true);
  t.Point("P", 200, 300, 13);
  t.Point("Q", 350, 650, 14);
  t.Point("R", 600, -200, 15);
  t.Tour("A", {"B", "P", "D"});
  t.Distance_Horizontale("A", "P");
  t.Denivelee("A", "P");
  t.Tour("P", {"A", "Q"});
  t.Distance_Horizontale("P", "Q");
  t.Denivelee("P", "Q");
  t.Tour("D", {"A", "R"});
  t.Distance_Horizontale("D", "R");
  t.Denivelee("D", "R");
  Calcule(t, "A");
  c.Verifie(t);
  std::map<std::string, int32_t> niveau;
  for (const auto& r : c.d.Determinations) niveau[c.d.Points[r.Point].Nom] = r.Niveau;
  EXPECT_EQ(niveau, (std::map<std::string, int32_t>{{"P", 1}, {"Q", 2}, {"R", 2}}));
}

TEST_F(Methodes, Depart_Sans_Visee_Ou_Inconnu) {
  Terrain t;
  t.Point("A", 0, 0, 10, true);
  t.Point("B", 0, 500, 11, true);
  t.Point("P", 200, 300, 13);
  t.Tour("B", {"A", "P"});
  Calcule(t, "Z");  // no such point: a red line says so, and nothing is computed
  EXPECT_TRUE(c.ui.Boites.empty());
  ASSERT_FALSE(c.ui.Compte.empty());
  EXPECT_EQ(c.ui.Compte.back(), (Ligne_Compte{"Point de départ inconnu : aucun point ne s'appelle « Z »", 1}));
  EXPECT_EQ(c.d.Determinations.Nombre(), 0);
  const size_t lignes = c.ui.Compte.size();
  zav::Calcul_Depuis_Depart(c.d, c.ui, "");  // no name at all: nothing
  EXPECT_EQ(c.ui.Compte.size(), lignes);
  zav::Calcul_Depuis_Depart(c.d, c.ui, "A");  // P has no distance: nothing can be done
  EXPECT_EQ(c.ui.Boites, std::vector<std::string>{"Aucun point ne peut être déterminé"});
  EXPECT_EQ(c.ui.Compte.size(), lignes);
  zav::Calcul_Depuis_Depart(c.d, c.ui, "P");  // a point of the observations only
  EXPECT_EQ(c.ui.Boites.size(), 2u);
}

TEST_F(Methodes, Sans_Observation_Et_Second_Passage) {
  Terrain t;
  t.Point("A", 0, 0, 10, true);
  t.Point("B", 0, 500, 11, true);
  Calcule(t, "A");  // no observation at all
  EXPECT_EQ(c.ui.Boites, std::vector<std::string>{"Aucun point ne peut être déterminé"});

  terrain::Chantier_Zav k;
  Terrain u;
  u.Point("A", 0, 0, 10, true);
  u.Point("B", 0, 500, 11, true);
  u.Point("P", 200, 300, 13);
  u.Tour("A", {"B", "P"});
  u.Distance_Horizontale("A", "P");
  u.Denivelee("A", "P");
  ASSERT_TRUE(k.Charge(u));
  zav::Calcul_Depuis_Depart(k.d, k.ui, "A");
  EXPECT_TRUE(k.ui.Boites.empty());
  // Again from the same point: P is computed already, nothing is announced again.
  const size_t lignes = k.ui.Compte.size();
  zav::Calcul_Depuis_Depart(k.d, k.ui, "A");
  EXPECT_EQ(k.ui.Boites, std::vector<std::string>{"Aucun point ne peut être déterminé"});
  EXPECT_EQ(k.ui.Compte.size(), lignes);
}

struct Cas_Ecart {
  const char* nom;
  int32_t unite;
  double erreur;  // radians added to a direction
};

class Ecarts_Angulaires : public Methodes, public ::testing::WithParamInterface<Cas_Ecart> {};

TEST_P(Ecarts_Angulaires, Dans_L_Unite_Du_Projet) {
  // P radiated from A; the direction from B to P off by 0.0012 gon, 12" or 0.0012°: its
  // deviation line shows 12.0.
  Terrain t;
  t.unite = GetParam().unite;
  t.Point("A", 0, 0, 10, true);
  t.Point("B", 0, 500, 11, true);
  t.Point("P", 400, 300, 13);
  t.Tour("A", {"B", "P"});
  t.Distance_Horizontale("A", "P");
  t.Denivelee("A", "P");
  t.Ligne(7, "B", "A", t.Grades(t.Gisement("B", "A")));
  t.Ligne(5, "B", "P", t.Grades(t.Gisement("B", "P") + GetParam().erreur));
  t.Distance_Horizontale("B", "P");  // a sight with bearing and distance keeps them
  c.d.UniteAngle = GetParam().unite;
  Calcule(t, "A");
  ASSERT_TRUE(c.Point("P")->PlaniConnue);
  ASSERT_TRUE(zav::Ferme_Listing(c.d, c.ui));
  const std::string listing = c.dossier.Lit("res.zav");
  EXPECT_NE(listing.find("       B            P         12.0"), std::string::npos) << listing;
}

INSTANTIATE_TEST_SUITE_P(Cas, Ecarts_Angulaires,
                         ::testing::Values(Cas_Ecart{"Grades", 1, 0.0012 * terrain::PI / 200},
                                           Cas_Ecart{"Sexagesimal", 2, 12.0 / 3600 * terrain::PI / 180},
                                           Cas_Ecart{"Degres", 3, 0.0012 * terrain::PI / 180}),
                         [](const ::testing::TestParamInfo<Cas_Ecart>& i) { return std::string(i.param.nom); });

TEST_F(Methodes, Visee_Sur_Soi_Meme_Sans_NaN) {
  Terrain t;
  t.Point("A", 0, 0, 10, true);
  t.Point("B", 0, 500, 11, true);
  t.Point("P", 200, 300, 13);
  t.Tour("A", {"B", "P"});
  t.Ligne(5, "A", "A", 10);
  t.Ligne(1, "P", "P", 10, 1, 1);
  t.Ligne(6, "P", "P", 100, 1, 1);
  t.Ligne(2, "A", "P", 0);  // a zero distance
  t.Denivelee("A", "P");
  Calcule(t, "A");
  for (const auto& v : c.d.Visees)
    for (double x : {v.Gisement, v.DistanceHorizontale, v.Denivelee}) EXPECT_TRUE(std::isfinite(x));
  for (const auto& p : c.d.Points)
    for (double x : {p.X, p.Y, p.Z}) EXPECT_TRUE(std::isfinite(x));
}

}  // namespace
