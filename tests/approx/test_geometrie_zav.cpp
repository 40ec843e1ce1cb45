// The plane geometry: bearings, intersections, resections, trilaterations and their tests,
// against values computed here from known coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "Geometrie.h"

namespace {

using namespace zav;

constexpr double Gon = Pi / 200;

struct Cas_Gisement {
  const char* nom;
  double dX, dY, G, D;
};

class Gisement_Cas : public ::testing::TestWithParam<Cas_Gisement> {};

TEST_P(Gisement_Cas, Bearing_Et_Distance) {
  const Cas_Gisement& c = GetParam();
  double G = -1, D = -1;
  Gisement_Distance(c.dX, c.dY, G, D);
  EXPECT_NEAR(G, c.G, 1e-15) << c.nom;
  EXPECT_DOUBLE_EQ(D, c.D);
  EXPECT_GE(G, 0);
  EXPECT_LT(G, Deux_Pi);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Gisement_Cas,
    ::testing::Values(Cas_Gisement{"Nul", 0, 0, 0, 0}, Cas_Gisement{"Sous_1e4", 0.00005, 0, 0, 0.00005},
                      Cas_Gisement{"Est", 10, 0, Pi / 2, 10}, Cas_Gisement{"Ouest", -10, 0, 3 * Pi / 2, 10},
                      Cas_Gisement{"Nord", 0, 10, 0, 10}, Cas_Gisement{"Sud", 0, -10, Pi, 10},
                      Cas_Gisement{"Sud_Est", 1, -1, 3 * Pi / 4, std::sqrt(2.0)},
                      Cas_Gisement{"Nord_Ouest", -1, 1, 7 * Pi / 4, std::sqrt(2.0)},
                      // Both components count: a line a hair off east–west keeps its bearing.
                      Cas_Gisement{"Presque_Est_1e5", 10, 0.00001, std::atan2(10.0, 0.00001), std::hypot(10.0, 0.00001)},
                      Cas_Gisement{"Presque_Est_4cm", 10, 0.04, std::atan2(10.0, 0.04), std::hypot(10.0, 0.04)},
                      Cas_Gisement{"Presque_Est_5cm", 10, 0.05, std::atan2(10.0, 0.05), std::hypot(10.0, 0.05)}),
    [](const ::testing::TestParamInfo<Cas_Gisement>& i) { return std::string(i.param.nom); });

TEST(Gisement_Distance, Exactement_Est_Et_Quatre_Centimetres) {
  double G, D;
  Gisement_Distance(10, 0, G, D);
  EXPECT_EQ(G, Pi / 2);
  Gisement_Distance(10, 0.04, G, D);
  EXPECT_NEAR(G / Gon, 99.7454, 5e-5);
  // At 1 km, 0.44 m off east–west is 0.028 gon off.
  Gisement_Distance(1000, 0.44, G, D);
  EXPECT_NEAR(G / Gon, 100 - 0.44 / 1000 / Gon, 1e-6);
}

TEST(Normalise_Angle, Dans_Moins_Pi_Pi) {
  EXPECT_DOUBLE_EQ(Normalise_Angle(3 * Pi / 2), -Pi / 2);
  EXPECT_DOUBLE_EQ(Normalise_Angle(-3 * Pi / 2), Pi / 2);
  EXPECT_EQ(Normalise_Angle(Pi), Pi);
  EXPECT_EQ(Normalise_Angle(-Pi), -Pi);
  EXPECT_NEAR(Normalise_Angle(1e9), std::remainder(1e9, Deux_Pi), 1e-6);
}

TEST(Controle_Intersection, Un_Gon_Au_Moins) {
  EXPECT_FALSE(Controle_Intersection(0, Pi));
  EXPECT_FALSE(Controle_Intersection(0, Pi / 200));
  EXPECT_TRUE(Controle_Intersection(0, 1.01 * Gon));
  EXPECT_TRUE(Controle_Intersection(0, 1.5 * Gon));
  EXPECT_FALSE(Controle_Intersection(0.3, 0.3 + 200 * Gon));
  EXPECT_TRUE(Controle_Intersection(0, Pi / 2));
}

TEST(Denivelees, Courbure_Et_Refraction) {
  double dh;
  Denivelee_Horizontale(1000, Pi / 2, 1.5, 1.5, dh);
  EXPECT_NEAR(dh, 1.0 / 15, 1e-12);
  Denivelee_Inclinee(100, Pi / 2, 1.5, 1.6, dh);
  EXPECT_NEAR(dh, -0.1 + 0.01 / 15, 1e-12);
  double H;
  Distance_Horizontale(100, Pi / 2, H);
  EXPECT_DOUBLE_EQ(H, 100);
}

// Truth: a point P and stations placed around it, the bearings computed from them.
double Gis(double x1, double y1, double x2, double y2) {
  double G, D;
  Gisement_Distance_Points(x1, y1, x2, y2, G, D);
  return G;
}
double Dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

TEST(Intersecte_Gisements, Retrouve_Le_Point_Vrai) {
  const double Px = 1234.567, Py = 2345.678;
  struct Stations {
    double x1, y1, x2, y2;
  } cas[] = {{1000, 2000, 1500, 2100}, {2000, 2345.678, 1000, 1000}, {1234.567, 1000, 500, 2345.678},
             {0, 0, 3000, 3000}};
  for (const auto& s : cas) {
    double X = 0, Y = 0;
    ASSERT_TRUE(Intersecte_Gisements(s.x1, s.y1, Gis(s.x1, s.y1, Px, Py), s.x2, s.y2, Gis(s.x2, s.y2, Px, Py), X, Y));
    EXPECT_NEAR(X, Px, 1e-6);
    EXPECT_NEAR(Y, Py, 1e-6);
  }
}

TEST(Intersecte_Gisements, Est_Ouest_Exact) {
  // The first line runs exactly east (100 gon): the tangent form put the point on station 1.
  double X = 0, Y = 0;
  ASSERT_TRUE(Intersecte_Gisements(0, 0, 100 * Gon, 1000, -1000, 0, X, Y));
  EXPECT_NEAR(X, 1000, 1e-9);
  EXPECT_NEAR(Y, 0, 1e-9);
  ASSERT_TRUE(Intersecte_Gisements(500, 0, 300 * Gon, 0, 300, Gis(0, 300, 100, 0), X, Y));
  EXPECT_NEAR(X, 100, 1e-9);
  EXPECT_NEAR(Y, 0, 1e-9);
  EXPECT_FALSE(Intersecte_Gisements(0, 0, 0.5, 10, 0, 0.5, X, Y));  // parallel
}

TEST(Point_Triangule, Angle_En_P_Et_Deux_Distances) {
  const double Px = 512.25, Py = 733.5, Ax = 100, Ay = 200, Bx = 900, By = 150;
  // Readings from P: any orientation; ω is reading to B less reading to A.
  const double omega = Gis(Px, Py, Bx, By) - Gis(Px, Py, Ax, Ay);
  double X = 0, Y = 0;
  ASSERT_TRUE(Point_Triangule(Ax, Ay, Bx, By, omega, Dist(Px, Py, Ax, Ay), Dist(Px, Py, Bx, By), X, Y));
  EXPECT_NEAR(X, Px, 1e-6);
  EXPECT_NEAR(Y, Py, 1e-6);
  EXPECT_FALSE(Point_Triangule(Ax, Ay, Ax, Ay, omega, 10, 10, X, Y));
  EXPECT_FALSE(Point_Triangule(0, 0, 10, 0, Pi / 2, 5, 50, X, Y));  // sin ω · dB > |AB|
  EXPECT_FALSE(Point_Triangule(Ax, Ay, Bx, By, omega, 0, 10, X, Y));   // a zero distance
}

TEST(Point_Excentre, Deux_Lectures_Et_Une_Distance) {
  const double Px = 503.1, Py = 498.7, Ax = 510, Ay = 505, Bx = 900, By = 100;
  const double rA = Gis(Px, Py, Ax, Ay) + 0.7, rB = Gis(Px, Py, Bx, By) + 0.7;
  const double dA = Dist(Px, Py, Ax, Ay);
  ASSERT_TRUE(Distance_Inferieure_Base(Ax, Ay, Bx, By, dA));
  double X = 0, Y = 0;
  ASSERT_TRUE(Point_Excentre(Ax, Ay, Bx, By, rA, rB, dA, X, Y));
  EXPECT_NEAR(X, Px, 1e-6);
  EXPECT_NEAR(Y, Py, 1e-6);
}

TEST(Releve, Retrouve_La_Station) {
  const double Px = 300, Py = 400;
  const double X1 = 0, Y1 = 1000, X2 = 1000, Y2 = 800, X3 = 600, Y3 = -300;
  const double o = 1.234;  // any orientation of the circle
  const double r1 = Gis(Px, Py, X1, Y1) + o, r2 = Gis(Px, Py, X2, Y2) + o, r3 = Gis(Px, Py, X3, Y3) + o;
  ASSERT_TRUE(Controle_Releve(X1, Y1, X2, Y2, X3, Y3, r1, r2, r3));
  double X = 0, Y = 0;
  ASSERT_TRUE(Point_Releve(X1, Y1, X2, Y2, X3, Y3, r1, r2, r3, X, Y));
  EXPECT_NEAR(X, Px, 1e-6);
  EXPECT_NEAR(Y, Py, 1e-6);
}

TEST(Releve, Station_Sur_Le_Cercle_Dangereux_Refusee) {
  // Three points on the circle of radius 500 about the origin, the station on it too: on
  // either arc (the observed angle t or π − t) the test fails.
  auto sur_cercle = [](double g, double& x, double& y) {
    x = 500 * std::sin(g);
    y = 500 * std::cos(g);
  };
  double X1, Y1, X2, Y2, X3, Y3;
  sur_cercle(0.1, X1, Y1);
  sur_cercle(1.9, X2, Y2);
  sur_cercle(3.7, X3, Y3);
  for (double g : {1.0, 2.8, 5.0, 6.0}) {
    double Px, Py;
    sur_cercle(g, Px, Py);
    const double r1 = Gis(Px, Py, X1, Y1), r2 = Gis(Px, Py, X2, Y2), r3 = Gis(Px, Py, X3, Y3);
    EXPECT_FALSE(Controle_Releve(X1, Y1, X2, Y2, X3, Y3, r1, r2, r3)) << g;
    // Near it as well (2 m off the circle of 500 m).
    const double Qx = Px * 1.004, Qy = Py * 1.004;
    EXPECT_FALSE(Controle_Releve(X1, Y1, X2, Y2, X3, Y3, Gis(Qx, Qy, X1, Y1), Gis(Qx, Qy, X2, Y2), Gis(Qx, Qy, X3, Y3)))
        << g;
  }
}

TEST(Releve, Lectures_Trop_Proches_Ou_Egales) {
  EXPECT_FALSE(Controle_Releve(0, 1000, 10, 1000, 2000, 0, 0, 0.01, 0.02));
  double X, Y;
  EXPECT_FALSE(Point_Releve(0, 1000, 1000, 0, -1000, 0, 0.3, 0.3, 2.0, X, Y));
}

TEST(Point_Trilatere, La_Solution_Qui_Passe_Le_Controle) {
  const double Px = 250, Py = 180, X1 = 0, Y1 = 0, X2 = 500, Y2 = 0;
  const double d1 = Dist(X1, Y1, Px, Py), d2 = Dist(X2, Y2, Px, Py);
  const double Xc = 250, Yc = 600;  // north of the base, where P is
  double X = 0, Y = 0;
  ASSERT_TRUE(Point_Trilatere(1, X1, Y1, X2, Y2, d1, d2, Xc, Yc, Dist(Xc, Yc, Px, Py), X, Y));
  EXPECT_NEAR(X, Px, 1e-6);
  EXPECT_NEAR(Y, Py, 1e-6);
  // The mirror point below the base, by a bearing control from a point south of it.
  ASSERT_TRUE(Point_Trilatere(2, X1, Y1, X2, Y2, d1, d2, -400, -900, Gis(-400, -900, 250, -180), X, Y));
  EXPECT_NEAR(X, 250, 1e-6);
  EXPECT_NEAR(Y, -180, 1e-6);
  // A bearing control given across north (a value below 0 for a bearing near 2π) still decides.
  ASSERT_TRUE(Point_Trilatere(2, X1, Y1, X2, Y2, d1, d2, 400, -900, Gis(400, -900, 250, -180) - Deux_Pi, X, Y));
  EXPECT_NEAR(X, 250, 1e-6);
  EXPECT_NEAR(Y, -180, 1e-6);
}

TEST(Point_Trilatere, Aucune_Solution_Ne_Passe) {
  const double X1 = 0, Y1 = 0, X2 = 500, Y2 = 0;
  double X = 7, Y = 7;
  // A control 100 m off both solutions: no point rather than the mirror one.
  EXPECT_FALSE(Point_Trilatere(1, X1, Y1, X2, Y2, 307.97, 307.97, 250, 600, 520, X, Y));
  // Both solutions pass and lie far apart: undecided.
  EXPECT_FALSE(Point_Trilatere(1, X1, Y1, X2, Y2, 307.97, 307.97, 1000, 0, Dist(1000, 0, 250, 180), X, Y));
  // The triangle does not close; the base is empty; a zero distance.
  EXPECT_FALSE(Point_Trilatere(1, X1, Y1, X2, Y2, 100, 100, 250, 600, 420, X, Y));
  EXPECT_FALSE(Point_Trilatere(1, X1, Y1, X1, Y1, 100, 100, 250, 600, 420, X, Y));
  EXPECT_FALSE(Point_Trilatere(1, X1, Y1, X2, Y2, 0, 500, 250, 600, 420, X, Y));
  EXPECT_EQ(X, 7);
  EXPECT_EQ(Y, 7);
  // Grazing: d1 + d2 = D exactly closes on the base.
  ASSERT_TRUE(Point_Trilatere(3, X1, Y1, X2, Y2, 200, 300, 0, 0, 0, X, Y));
  EXPECT_NEAR(X, 200, 1e-6);
  EXPECT_NEAR(Y, 0, 1e-6);
}

}  // namespace
