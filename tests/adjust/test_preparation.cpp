#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Angles.h"
#include "Outils_Test.h"
#include "Preparation.h"

namespace {

constexpr double PI = 3.14159265358979323846;

struct Preparation_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;

  void SetUp() override { ASSERT_TRUE(d.FichierListing.Cree(dossier / "res.qlm")); }
  std::string Listing() {
    EXPECT_TRUE(d.FichierListing.Ferme());
    return dossier.Lit("res.qlm");
  }
  int32_t Point(const std::string& nom, double x, double y, double z = 0) {
    Type_Point p;
    p.Nom = nom;
    p.X = x;
    p.Y = y;
    p.Z = z;
    return d.Points.Ajoute(p);
  }
  int32_t Mesure(int32_t code, int32_t s, int32_t v, double valeur, bool actif = true) { return Mesure(d, code, s, v, valeur, actif); }
  static int32_t Mesure(Donnees& e, int32_t code, int32_t s, int32_t v, double valeur, bool actif = true) {
    Type_Mesure m;
    m.Code = code;
    m.Station = s;
    m.Vise = v;
    m.Valeur = valeur;
    m.Actif = actif;
    m.SigmaConstant = 0.001f;
    return e.Mesures.Ajoute(m);
  }
  // A run adjusts its points through its active measures: a distance between two points.
  static void Observe(Donnees& e, int32_t a, int32_t b) { Mesure(e, Mes_Distance, a, b, 100.0); }
};

// The stereographic projection of the sphere tangent at the origin, seen orthographically:
// a plane radius rho is the central angle 2 atan(rho / 2R), whose sine gives the local radius.
void Local_Independant(double R, double X, double Y, double& x, double& y) {
  const double rho = std::hypot(X, Y);
  if (rho == 0) {
    x = y = 0;
    return;
  }
  const double psi = 2 * std::atan(rho / (2 * R));
  x = R * std::sin(psi) * X / rho;
  y = R * std::sin(psi) * Y / rho;
}

}  // namespace

TEST_F(Preparation_Test, Rayon_De_La_Terre) {
  const int32_t a = Point("A", 0, 0);
  Observe(d, a, Point("B", 100, 0));
  d.OrigineDonnee = true;
  Prepare_Calcul(d);
  EXPECT_NEAR(d.RayonTerre, 6378351.723, 0.0005);
  Donnees e;
  e.Latitude = 0.0f;
  e.OrigineDonnee = true;
  e.Origine = {0, 0, 500};
  e.Points.Ajoute(Type_Point{});
  e.Points.Ajoute(Type_Point{});
  Observe(e, 1, 2);
  ASSERT_TRUE(e.FichierListing.Cree(dossier / "e.qlm"));
  Prepare_Calcul(e);
  EXPECT_NEAR(e.RayonTerre, 6356911.946 + 500, 0.0005);
  EXPECT_FALSE(e.ErreurDonnees);
}

TEST_F(Preparation_Test, Origine_Automatique_Au_Kilometre_Moitie_Paire) {
  const int32_t a = Point("A", 2000, 3000);  // means 2500 and 3500
  Observe(d, a, Point("B", 3000, 4000));
  Prepare_Calcul(d);
  EXPECT_EQ(d.Origine[0], 2000.0);
  EXPECT_EQ(d.Origine[1], 4000.0);
  EXPECT_EQ(d.Origine[2], 0.0);
  Donnees e;
  ASSERT_TRUE(e.FichierListing.Cree(dossier / "e.qlm"));
  Type_Point p;
  p.X = 652499.9;
  p.Y = 100.0;
  e.Points.Ajoute(p);
  e.Points.Ajoute(p);
  Observe(e, 1, 2);
  Prepare_Calcul(e);
  EXPECT_EQ(e.Origine[0], 652000.0);
  EXPECT_EQ(e.Origine[1], 0.0);
}

TEST_F(Preparation_Test, Origine_Donnee_Nulle_Gardee) {
  const int32_t a = Point("A", 5000, 7000, 10);
  Observe(d, a, Point("B", 5100, 7000, 10));
  d.OrigineDonnee = true;
  Prepare_Calcul(d);
  EXPECT_EQ(d.Origine[0], 0.0);
  EXPECT_EQ(d.Origine[1], 0.0);
  double x, y;
  Local_Independant(d.RayonTerre, 5000, 7000, x, y);
  EXPECT_NEAR(d.Points[1].X, x, 1e-9);
  EXPECT_NEAR(d.Points[1].Y, y, 1e-9);
  EXPECT_EQ(d.Points[1].Z, 10.0);
  EXPECT_EQ(d.Points[1].X0, d.Points[1].X);
  EXPECT_EQ(d.Points[1].Z0, 10.0);
}

TEST_F(Preparation_Test, Systeme_Local_Et_Retour) {
  d.OrigineDonnee = true;
  d.Origine = {600000, 200000, 100};
  d.Echelle = 0.9996;
  Point("A", 612345.678, 187654.321, 432.1);
  Point("B", 600000, 200000, 100);
  Observe(d, 1, 2);
  Prepare_Calcul(d);
  const double R = d.RayonTerre;
  double x, y;
  Local_Independant(R, 12345.678 / 0.9996, -12345.679 / 0.9996, x, y);
  EXPECT_NEAR(d.Points[1].X, x, 1e-8);
  EXPECT_NEAR(d.Points[1].Y, y, 1e-8);
  EXPECT_NEAR(d.Points[1].Z, 332.1, 1e-12);
  EXPECT_EQ(d.Points[2].X, 0.0);
  Resultats_Vers_Projection(d);
  EXPECT_NEAR(d.Points[1].X, 612345.678, 1e-8);
  EXPECT_NEAR(d.Points[1].Y, 187654.321, 1e-8);
  EXPECT_NEAR(d.Points[1].Z, 432.1, 1e-11);
  EXPECT_NEAR(d.Points[1].X0, 612345.678, 1e-8);
  EXPECT_NEAR(d.Points[2].Y0, 200000, 1e-8);
}

TEST_F(Preparation_Test, Gisements) {
  EXPECT_EQ(Gisement_Composantes(0, 5), 0.0);
  EXPECT_DOUBLE_EQ(Gisement_Composantes(5, 0), PI / 2);
  EXPECT_DOUBLE_EQ(Gisement_Composantes(0, -5), PI);
  EXPECT_DOUBLE_EQ(Gisement_Composantes(-5, 0), 3 * PI / 2);
  EXPECT_DOUBLE_EQ(Gisement_Composantes(0, 0), PI / 2);
  EXPECT_DOUBLE_EQ(Gisement_Composantes(-1, 1), 7 * PI / 4);
  // Near the origin the bearing on the sphere is the plane one.
  double c, s;
  const double R = 6378351.723;
  Termes_Angle_Sphere(10 / R, 20 / R, 110 / R, 120 / R, c, s);
  EXPECT_NEAR(Gisement_Sphere(R, 10, 20, 110, 120, c), PI / 4, 1e-9);
  EXPECT_NEAR(std::asin(s) * R, std::hypot(100, 100), 1e-6);
}

TEST_F(Preparation_Test, Angles_En_Radians_Et_Zenith_Replie) {
  d.UniteAngle = Unite_Angle_Grade;
  int a = Point("A", 0, 0), b = Point("B", 100, 0);
  d.OrigineDonnee = true;
  Mesure(Mes_Zenith, a, b, 250.0);
  Mesure(Mes_Zenith, a, b, 200.0);
  Mesure(Mes_Gisement, a, b, 100.0);
  int dist = Mesure(Mes_Distance, a, b, 100.0);
  d.Mesures[3].SigmaProportionnel = 0.002f;
  Prepare_Calcul(d);
  EXPECT_FALSE(d.ErreurDonnees);
  EXPECT_DOUBLE_EQ(d.Mesures[1].Valeur, Deux_Pi - Grade_Vers_Radian(250.0));
  EXPECT_NEAR(d.Mesures[1].Valeur, Grade_Vers_Radian(150.0), 1e-15);
  EXPECT_EQ(d.Mesures[2].Valeur, Pi);
  EXPECT_FLOAT_EQ(d.Mesures[3].SigmaConstant, static_cast<float>(0.001 * PI / 200));
  EXPECT_EQ(d.Mesures[3].SigmaProportionnel, 0.002f);
  EXPECT_EQ(d.Mesures[dist].Valeur, 100.0);
  EXPECT_EQ(d.Mesures[dist].SigmaConstant, 0.001f);
}

TEST_F(Preparation_Test, Tours_Entrelaces_Et_Reference_Inactive) {
  d.OrigineDonnee = true;
  int a = Point("A", 0, 0), b = Point("B", 100, 0), c = Point("C", 0, 100);
  d.UniteAngle = Unite_Angle_Grade;
  Mesure(Mes_Reference, a, b, 0.0, false);  // inactive: still opens a round
  Mesure(Mes_Reference, b, c, 10.0);
  Mesure(Mes_Direction, a, c, 300.0);
  Mesure(Mes_Direction, b, a, 60.0);
  Mesure(Mes_Reference, a, c, 0.0);
  Mesure(Mes_Direction, a, b, 100.0);
  Prepare_Calcul(d);
  EXPECT_FALSE(d.ErreurDonnees);
  ASSERT_EQ(d.NbTours(), 3);
  EXPECT_EQ(d.Mesures[1].Tour, 1);
  EXPECT_EQ(d.Mesures[2].Tour, 2);
  EXPECT_EQ(d.Mesures[3].Tour, 1);
  EXPECT_EQ(d.Mesures[4].Tour, 2);
  EXPECT_EQ(d.Mesures[5].Tour, 3);
  EXPECT_EQ(d.Mesures[6].Tour, 3);
  EXPECT_EQ(d.Tours[1].Station, a);
  EXPECT_EQ(d.Tours[2].Station, b);
  // A to B is due east: V0 = pi/2 - 0.
  EXPECT_NEAR(d.Tours[1].V0, PI / 2, 1e-12);
  // B to C bears 315 degrees; the direction read is 10 grades.
  EXPECT_NEAR(d.Tours[2].V0, 7 * PI / 4 - 10 * PI / 200, 1e-9);
  // A to C is due north, direction 0: V0 = 0 exactly, not 2 pi.
  EXPECT_NEAR(d.Tours[3].V0, 0.0, 1e-12);
  std::string l = Listing();
  EXPECT_NE(l.find("       de tours                  :        3\r\n"), std::string::npos) << l;
}

TEST_F(Preparation_Test, Directions_Sans_Tour_Toutes_Signalees_Et_Entete_Ecrit) {
  d.OrigineDonnee = true;
  int a = Point("A", 0, 0), b = Point("B", 100, 0), c = Point("C", 0, 100);
  Mesure(Mes_Direction, a, b, 0.0, false);
  Mesure(Mes_Reference, b, c, 0.0);
  Mesure(Mes_Direction, c, a, 0.0);
  Prepare_Calcul(d);
  EXPECT_TRUE(d.ErreurDonnees);
  EXPECT_TRUE(d.Memo.empty());  // the listing only
  std::string l = Listing();
  EXPECT_NE(l.find("Mesure horizontale sans v0 : Station A Visant B\r\n"), std::string::npos) << l;
  EXPECT_NE(l.find("Mesure horizontale sans v0 : Station C Visant A\r\n"), std::string::npos) << l;
  EXPECT_NE(l.find("Nombre de points                 :        3\r\n"), std::string::npos) << l;
}

TEST_F(Preparation_Test, Entete_Du_Listing) {
  d.OrigineDonnee = true;
  d.Origine = {1234.5, -20, 7};
  d.NbChiffres = 3;  // 13 characters, 3 decimals
  const int32_t a = Point("A", 0, 0);
  Observe(d, a, Point("B", 100, 0));
  Prepare_Calcul(d);
  const std::string egal(62, '=');
  std::string attendu = egal + "\r\n" +
                        "Origine  X                       :      1234.500\r\n"
                        "         Y                       :       -20.000\r\n"
                        "         Z                       :         7.000\r\n"
                        "Nombre de points                 :        2\r\n"
                        "       de mesures topo           :        1\r\n"
                        "       de tours                  :        0\r\n"
                        "       d'images                  :        0\r\n"
                        "       de mesures photo          :        0\r\n"
                        "       de repères                :        0\r\n" +
                        egal + "\r\n\r\n";
  EXPECT_EQ(Listing(), attendu);
}

TEST_F(Preparation_Test, Sans_Point_Ni_Origine_Pas_De_Calcul) {
  Prepare_Calcul(d);
  EXPECT_TRUE(d.ErreurDonnees);
  ASSERT_EQ(d.Memo.size(), 1u);
  EXPECT_EQ(d.Memo[0], rssansorigine);
  EXPECT_TRUE(std::isfinite(d.Origine[0]));
}

// A given origin sets up a local system without points, but nothing is observed there.
TEST_F(Preparation_Test, Sans_Point_Avec_Origine_Donnee) {
  d.OrigineDonnee = true;
  Prepare_Calcul(d);
  EXPECT_TRUE(d.ErreurDonnees);
  EXPECT_EQ(d.Memo, std::vector<std::string>{rsaucunemesureactive});
}

TEST_F(Preparation_Test, Latitude_Et_Unite_Et_Echelle_Invalides) {
  Point("A", 0, 0);
  d.Latitude = 95.0f;
  Prepare_Calcul(d);
  EXPECT_TRUE(d.ErreurDonnees);
  ASSERT_EQ(d.Memo.size(), 1u);
  EXPECT_NE(d.Memo[0].find("Latitude"), std::string::npos);

  Donnees e;
  ASSERT_TRUE(e.FichierListing.Cree(dossier / "e.qlm"));
  e.Points.Ajoute(Type_Point{});
  e.UniteAngle = 4;
  Prepare_Calcul(e);
  EXPECT_TRUE(e.ErreurDonnees);
  ASSERT_EQ(e.Memo.size(), 1u);
  EXPECT_NE(e.Memo[0].find("Unité angulaire inconnue : 4"), std::string::npos);

  Donnees f;
  ASSERT_TRUE(f.FichierListing.Cree(dossier / "f.qlm"));
  f.Points.Ajoute(Type_Point{});
  f.Echelle = 0;
  Prepare_Calcul(f);
  EXPECT_TRUE(f.ErreurDonnees);
}

// A scale factor that no projection has: a data error that names the project's line 10.
TEST_F(Preparation_Test, Echelle_Hors_De_0_9_A_1_1) {
  const std::pair<double, bool> cas[] = {{1e-300, true}, {1e-3, true}, {0.8999999, true}, {1.1000001, true},
                                         {1e6, true},    {-1.0, true}, {0.9, false},      {0.9996, false},
                                         {1.0, false},   {1.0004, false}, {1.1, false}};
  for (const auto& [e, refusee] : cas) {
    Donnees f;
    ASSERT_TRUE(f.FichierListing.Cree(dossier / "f.qlm"));
    f.Points.Ajoute(Type_Point{});
    f.Points.Ajoute(Type_Point{});
    Observe(f, 1, 2);
    f.OrigineDonnee = true;  // the project keeps a scale factor after its origin only
    f.Echelle = e;
    Prepare_Calcul(f);
    EXPECT_EQ(f.ErreurDonnees, refusee) << e;
    if (refusee) {
      ASSERT_EQ(f.Memo.size(), 1u);
      EXPECT_NE(f.Memo[0].find("ligne 10 du fichier de configuration"), std::string::npos) << f.Memo[0];
    }
  }
}

// The computed origin is that of the points an active measure reaches: a point that only an
// inactive measure names, or none, moves it not, however far it lies (the one that none names
// is kept as read; the other is carried by the run and lies within its reach).
TEST_F(Preparation_Test, Origine_Des_Seuls_Points_Atteints) {
  const int a = Point("A", 2000, 3000), b = Point("B", 3000, 4000);
  const int c = Point("C", 500000, 300000);
  Point("D", 1e20, -1e20, 1e20);
  Observe(d, a, b);
  Mesure(Mes_Distance, a, c, 100.0, false);
  Prepare_Calcul(d);
  EXPECT_FALSE(d.ErreurDonnees) << ::testing::PrintToString(d.Memo);
  EXPECT_EQ(d.Origine, (std::array<double, 3>{2000, 4000, 0}));
  EXPECT_EQ(d.CoordonneesLues[4], (std::array<double, 3>{1e20, -1e20, 1e20}));
}

// Which points the measures name, and which of them an active one reaches: a topographic
// measure at both ends, an image measure at its point and its image's station, a frame
// measure at its point and its frame's station.
TEST_F(Preparation_Test, Atteinte_Par_Les_Mesures_Les_Images_Et_Les_Reperes) {
  for (const char* nom : {"A", "B", "C", "S", "P", "Q", "T", "U", "V", "W"}) Point(nom, 0, 0);
  Mesure(Mes_Distance, 1, 2, 10.0);
  Mesure(Mes_Denivelee, 2, 3, 1.0, false);
  Mesure(12, 1, 10, 1.0);  // a code of no equation names nothing
  Type_Cliche cliche;
  cliche.Station = 4;
  cliche.PremiereMesure = 1;
  cliche.DerniereMesure = 2;
  d.Cliches.Ajoute(cliche);
  Type_Mesure_Photo mp;
  mp.Station = 4;
  mp.Point = 5;
  d.MesuresPhoto.Ajoute(mp);
  mp.Point = 6;
  mp.Actif = false;
  d.MesuresPhoto.Ajoute(mp);
  Type_Repere repere;
  repere.Station = 7;
  repere.PremiereMesure = 1;
  repere.DerniereMesure = 1;
  d.Reperes.Ajoute(repere);
  Type_Mesure_Repere mr;
  mr.Station = 7;
  mr.Point = 8;
  mr.Actif = false;
  d.MesuresRepere.Ajoute(mr);
  const uint8_t N = Point_Nomme, A = Point_Nomme | Point_Atteint;
  EXPECT_EQ(Atteinte_Des_Points(d), (std::vector<uint8_t>{0, A, A, N, A, A, N, N, N, 0, 0}));
  // Plan and height apart: the height difference names only C's height (and B's).
  const uint8_t T = Plan_Nomme | Plan_Atteint | Hauteur_Nomme | Hauteur_Atteint, NT = Plan_Nomme | Hauteur_Nomme;
  EXPECT_EQ(Atteinte_Par_Axe(d), (std::vector<uint8_t>{0, T, T, Hauteur_Nomme, T, T, NT, NT, NT, 0, 0}));
}

// What each code of measure reaches, as its equation's coefficients show.
TEST_F(Preparation_Test, Portee_Des_Mesures_Selon_Leur_Code) {
  const uint8_t Plan = Portee_Plan, Hauteur = Portee_Hauteur, Les_Deux = Portee_Plan | Portee_Hauteur;
  const std::vector<uint8_t> attendu = {Les_Deux, Plan, Les_Deux, Hauteur, Plan, Les_Deux, Plan, Plan, Plan};
  for (int32_t code = Mes_Distance; code <= Mes_Coincidence_Plani; ++code)
    EXPECT_EQ(Portee_Mesure(code), attendu[static_cast<size_t>(code - 1)]) << code;
}

// A point levelled only, at 0, 0 as a point given in height alone is written, on a
// national grid: its plan, which no measure reaches, neither drags the computed origin nor
// lies too far from a given one; its height is looked at. A network levelled only takes
// the plan of its points.
TEST_F(Preparation_Test, Plan_D_Un_Point_Nivele_Seul_Hors_De_L_Origine_Et_Des_Distances) {
  const int a = Point("A", 601000, 2202000, 100), b = Point("B", 601300, 2202400, 104);
  const int l = Point("L", 0, 0, 101);
  Mesure(Mes_Reference, a, b, 1.0);
  Mesure(Mes_Distance_Horizontale, a, b, 500.0);
  Mesure(Mes_Denivelee, a, l, 1.0);
  Prepare_Calcul(d);
  EXPECT_FALSE(d.ErreurDonnees) << ::testing::PrintToString(d.Memo);
  EXPECT_EQ(d.Origine, (std::array<double, 3>{601000, 2202000, 0}));
  Donnees e;
  ASSERT_TRUE(e.FichierListing.Cree(dossier / "e.qlm"));
  e.OrigineDonnee = true;
  e.Origine = {601000, 2202000, 0};
  Type_Point p;
  p.Nom = "A";
  p.X = 601000;
  p.Y = 2202000;
  e.Points.Ajoute(p);
  p.Nom = "L";
  p.X = p.Y = 0;
  p.Z = 150000;  // its height is too far
  e.Points.Ajoute(p);
  Mesure(e, Mes_Denivelee, 1, 2, 1.0);
  Mesure(e, Mes_Reference, 1, 2, 1.0, false);  // an inactive plan measure names its plan
  Prepare_Calcul(e);
  EXPECT_TRUE(e.ErreurDonnees);
  ASSERT_EQ(e.Memo.size(), 1u);
  EXPECT_EQ(e.Memo[0].rfind("Point L à 2282.544 km en plan et 150.000 km en hauteur de l'origine", 0), 0u) << e.Memo[0];
  // Levelled only: the plan of the levelled points.
  Donnees f;
  ASSERT_TRUE(f.FichierListing.Cree(dossier / "f.qlm"));
  p.X = 3000;
  p.Y = 5000;
  p.Z = 10;
  f.Points.Ajoute(p);
  p.X = 5000;
  f.Points.Ajoute(p);
  Mesure(f, Mes_Denivelee, 1, 2, 1.0);
  Prepare_Calcul(f);
  EXPECT_FALSE(f.ErreurDonnees) << ::testing::PrintToString(f.Memo);
  EXPECT_EQ(f.Origine, (std::array<double, 3>{4000, 5000, 0}));
}

// A point that the run carries farther from the origin than its local system holds is an
// error of the data that names it with its distance; the farthest are named first, twenty
// at most.
TEST_F(Preparation_Test, Points_Trop_Loin_Nommes_Le_Plus_Loin_D_Abord) {
  d.OrigineDonnee = true;
  d.Origine = {600000, 200000, 0};
  const int a = Point("A", 600000, 200000), b = Point("B", 1700000, 200000), c = Point("C", 600000, 200000, -100000.4);
  const int e5 = Point("E", 600000, 1.3e20, 4e6);
  // Only a height difference names F: its plan is not looked at; only a direction names
  // G: its height is not.
  const int f6 = Point("F", 1e20, 200000), g7 = Point("G", 600000, 200000, 1e9);
  Observe(d, a, b);
  Mesure(Mes_Denivelee, a, c, 1.0, false);
  Mesure(Mes_Zenith, a, e5, 1.0);
  Mesure(Mes_Denivelee, a, f6, 1.0);
  Mesure(Mes_Direction, a, g7, 1.0);
  Prepare_Calcul(d);
  EXPECT_TRUE(d.ErreurDonnees);
  EXPECT_EQ(d.Memo, (std::vector<std::string>{
                        "Point E à 1.300e+17 km en plan et 4000.000 km en hauteur de l'origine de la projection "
                        "(ligne 9 du fichier de configuration) : le système local ne tient qu'à moins de 1000 km en "
                        "plan et 100 km en hauteur de son origine",
                        "Point B à 1100.000 km en plan de l'origine de la projection (ligne 9 du fichier de "
                        "configuration) : le système local ne tient qu'à moins de 1000 km de son origine",
                        "Point C à 100.000 km en hauteur de l'origine de la projection (ligne 9 du fichier de "
                        "configuration) : le système local ne tient qu'à moins de 100 km de son origine"}));
  // At the limits themselves, the points are held.
  Donnees e;
  ASSERT_TRUE(e.FichierListing.Cree(dossier / "e.qlm"));
  e.OrigineDonnee = true;
  Type_Point p;
  p.X = 1e6;
  e.Points.Ajoute(p);
  p.X = 0;
  p.Z = -1e5;
  e.Points.Ajoute(p);
  Observe(e, 1, 2);
  Prepare_Calcul(e);
  EXPECT_FALSE(e.ErreurDonnees) << ::testing::PrintToString(e.Memo);
  // Thirty points too far: the twenty farthest, then how many more.
  Donnees f;
  ASSERT_TRUE(f.FichierListing.Cree(dossier / "f.qlm"));
  f.OrigineDonnee = true;
  for (int k = 1; k <= 30; ++k) {
    char nom[16];
    std::snprintf(nom, sizeof nom, "P%d", k);
    Type_Point q;
    q.Nom = nom;
    q.X = 1e6 + 1000.0 * k;
    f.Points.Ajoute(q);
    if (k > 1) Observe(f, k - 1, k);
  }
  Prepare_Calcul(f);
  ASSERT_EQ(f.Memo.size(), 21u);
  EXPECT_EQ(f.Memo[0].rfind("Point P30 à 1030.000 km en plan", 0), 0u) << f.Memo[0];
  EXPECT_EQ(f.Memo[19].rfind("Point P11 à 1011.000 km en plan", 0), 0u) << f.Memo[19];
  EXPECT_EQ(f.Memo[20], "et 10 autres points trop loin de l'origine de la projection");
}
