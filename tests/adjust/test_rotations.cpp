/*
 * Checks the rotation and similarity fits and the approximate orientation of frames and images.
 * The truths are built from products of axis turns (Rx, Ry, Rz, Produit), which are independent of
 * the code under test. Transforme applies A = l·R·F + T. Ecart compares matrices by their largest
 * element difference. The tests check that Similitude_3D, Rotation_Directions and the axis-angle
 * pair recover those truths, and that failed fits leave their outputs untouched. The fixture
 * builds a Donnees with points, frames and images; Point must be called before Repere, because
 * Repere reads d.Points[p] to make its measures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Outils_Test.h"
#include "Rotations.h"
#include "Utilitaires.h"

namespace {

// Used to build half turns and as the upper bound that Axe_Angle_Rotation must respect for theta.
constexpr double Pi = 3.14159265358979323846;

using M3 = Matrice_Rotation;

// Rotations built apart from the code under test: products of turns about the axes.
M3 Produit(const M3& a, const M3& b) {
  // Zeroed so the triple loop can accumulate; matrices are row-major, with element (i, j) at index
  // i*3+j.
  M3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
  return c;
}
// Counter-clockwise turns by a radians in row-major form; for example Rz(Pi/2) sends (1, 0, 0) to
// (0, 1, 0).
M3 Rx(double a) { return {1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)}; }
M3 Ry(double a) { return {std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a)}; }
M3 Rz(double a) { return {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1}; }
// Matrix times column vector, with the same row-major indexing as Produit.
Coor3d Applique(const M3& r, const Coor3d& v) {
  return {r[0] * v[0] + r[1] * v[1] + r[2] * v[2], r[3] * v[0] + r[4] * v[1] + r[5] * v[2],
          r[6] * v[0] + r[7] * v[1] + r[8] * v[2]};
}
// Largest absolute difference over the nine entries, so a bound such as 1e-14 holds for every
// element.
double Ecart(const M3& a, const M3& b) {
  double e = 0;
  for (int k = 0; k < 9; ++k) e = std::max(e, std::fabs(a[k] - b[k]));
  return e;
}

// Five points that are not coplanar, so rotation, scale and translation are all fixed by them.
const std::vector<Coor3d> Points_F = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {4, 5, -1}, {-2, 1, 2}};

// Each target is l·R·f + T, the model that Similitude_3D must invert.
std::vector<Coor3d> Transforme(const std::vector<Coor3d>& F, const M3& R, double l, const Coor3d& T) {
  std::vector<Coor3d> A;
  for (const Coor3d& f : F) {
    Coor3d a = Applique(R, f);
    A.push_back({l * a[0] + T[0], l * a[1] + T[1], l * a[2] + T[2]});
  }
  return A;
}

}  // namespace

TEST(Rotations, Similitude_Trente_Degres_Echelle_Deux_Translation) {
  const M3 vraie = Rz(Pi / 6);
  const auto A = Transforme(Points_F, vraie, 2.0, {10, 20, 30});
  M3 R{};
  Coor3d T{};
  double l = 0;
  ASSERT_EQ(Similitude_3D(Points_F, A, static_cast<int32_t>(A.size()), R, T, l), Etat_Ajustement::Bon);
  EXPECT_NEAR(l, 2.0, 1e-14);
  EXPECT_LT(Ecart(R, vraie), 1e-14);
  EXPECT_NEAR(T[0], 10, 1e-12);
  EXPECT_NEAR(T[1], 20, 1e-12);
  EXPECT_NEAR(T[2], 30, 1e-12);
  // Only the first N pairs count.
  auto B = A;
  // A wild seventh target beyond the first five pairs; with N = 5 it must have no effect on R.
  B.push_back({1e6, -1e6, 3});
  ASSERT_EQ(Similitude_3D(Points_F, B, 5, R, T, l), Etat_Ajustement::Bon);
  EXPECT_LT(Ecart(R, vraie), 1e-14);
}

struct Cas_Rotation {
  const char* Nom;
  M3 R;
};

class Similitude_Rotations : public ::testing::TestWithParam<Cas_Rotation> {};

// Every rotation is recovered, half turns and turns close to them included (where the
// Cayley form of the fit breaks down), with coplanar points too.
TEST_P(Similitude_Rotations, Rotation_Retrouvee) {
  const M3 vraie = GetParam().R;
  // Three point sets: the five general points, four points in the plane z = 0, and the minimal
  // three coplanar ones.
  for (const auto& F : {Points_F, std::vector<Coor3d>{{0, 0, 0}, {5, 0, 0}, {0, 7, 0}, {3, 3, 0}},
                        std::vector<Coor3d>{{0, 0, 0}, {5, 0, 0}, {0, 7, 0}}}) {
    const auto A = Transforme(F, vraie, 1.0, {-3, 7.5, 100});
    M3 R{};
    Coor3d T{};
    double l = 0;
    ASSERT_EQ(Similitude_3D(F, A, static_cast<int32_t>(F.size()), R, T, l), Etat_Ajustement::Bon);
    EXPECT_LT(Ecart(R, vraie), 1e-13);
    EXPECT_NEAR(l, 1.0, 1e-14);
    EXPECT_NEAR(T[2], 100, 1e-12);
    // The same turn between directions.
    std::vector<Coor3d> u, v;
    for (const Coor3d& f : F) {
      // The origin has no direction, and Rotation_Directions treats a zero vector as none, so it
      // is left out.
      if (f == Coor3d{0, 0, 0}) continue;
      u.push_back(f);
      const Coor3d w = Applique(vraie, f);
      // Tripled lengths check that only directions are compared.
      v.push_back({3 * w[0], 3 * w[1], 3 * w[2]});  // lengths do not matter
    }
    ASSERT_EQ(Rotation_Directions(u, v, R), Etat_Ajustement::Bon);
    EXPECT_LT(Ecart(R, vraie), 1e-13);
  }
  // Axis and angle back and forth.
  double theta, x, y, z;
  // The round trip must give theta in [0, Pi] and a unit axis, then rebuild the same matrix.
  Axe_Angle_Rotation(vraie, theta, x, y, z);
  EXPECT_GE(theta, 0);
  EXPECT_LE(theta, Pi);
  EXPECT_NEAR(x * x + y * y + z * z, 1.0, 1e-14);
  M3 R;
  Rotation_Axe_Angle(x, y, z, theta, R);
  EXPECT_LT(Ecart(R, vraie), 1e-12) << theta;
}

// The Nom field becomes the test name suffix, so names must stay unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Rotations, Similitude_Rotations,
    ::testing::Values(Cas_Rotation{"Identite", Rz(0)}, Cas_Rotation{"Petite", Produit(Rx(1e-9), Rz(2e-9))},
                      Cas_Rotation{"Quart_Z", Rz(Pi / 2)}, Cas_Rotation{"Demi_Tour_Z", Rz(Pi)},
                      Cas_Rotation{"Demi_Tour_X", Rx(Pi)},
                      Cas_Rotation{"Demi_Tour_Oblique", Produit(Rz(0.7), Produit(Rx(Pi), Rz(-0.7)))},
                      Cas_Rotation{"Presque_Demi_Tour", Produit(Ry(0.3), Produit(Rz(Pi - 1e-7), Ry(-0.3)))},
                      Cas_Rotation{"Quelconque", Produit(Rz(-2.1), Produit(Rx(0.4), Ry(1.3)))},
                      Cas_Rotation{"Vers_Le_Bas", Produit(Rx(Pi / 2), Rz(-0.3))}),
    [](const ::testing::TestParamInfo<Cas_Rotation>& i) { return std::string(i.param.Nom); });

TEST(Rotations, Ajustements_Degeneres) {
  M3 R{};
  // A sentinel, so the later checks can show that no failed fit wrote R, T or l.
  R[0] = 7;
  Coor3d T{1, 2, 3};
  double l = 5;
  const std::vector<Coor3d> vide;
  EXPECT_EQ(Similitude_3D(vide, vide, 0, R, T, l), Etat_Ajustement::Sans_Point);
  const std::vector<Coor3d> confondus = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
  EXPECT_EQ(Similitude_3D(confondus, Points_F, 3, R, T, l), Etat_Ajustement::Degenere);
  EXPECT_EQ(Similitude_3D(Points_F, confondus, 3, R, T, l), Etat_Ajustement::Degenere);
  const std::vector<Coor3d> alignes = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {-5, -5, -5}};
  // Collinear points leave the turn about their line free, so the fit is degenerate even though
  // the targets are an exact rigid motion.
  EXPECT_EQ(Similitude_3D(alignes, Transforme(alignes, Rz(1), 1, {1, 1, 1}), 4, R, T, l), Etat_Ajustement::Degenere);
  // A NaN coordinate must be reported as Degenere rather than producing a NaN rotation.
  const std::vector<Coor3d> nan = {{0, 0, 0}, {1, 0, 0}, {0, NAN, 1}};
  EXPECT_EQ(Similitude_3D(nan, Points_F, 3, R, T, l), Etat_Ajustement::Degenere);
  // Nothing is changed by a fit that fails.
  EXPECT_EQ(R[0], 7);
  EXPECT_EQ(T[2], 3);
  EXPECT_EQ(l, 5);
  // Directions: parallel ones, or a single one, fix no rotation; zero vectors are no direction.
  EXPECT_EQ(Rotation_Directions({{1, 0, 0}, {2, 0, 0}, {-3, 0, 0}}, {{0, 1, 0}, {0, 1, 0}, {0, -1, 0}}, R),
            Etat_Ajustement::Degenere);
  // A single zero vector leaves no direction at all: Sans_Point, not Degenere.
  EXPECT_EQ(Rotation_Directions({{0, 0, 0}}, {{0, 1, 0}}, R), Etat_Ajustement::Sans_Point);
  // One true direction plus a zero one is a single direction, which fixes no rotation, hence
  // Degenere.
  EXPECT_EQ(Rotation_Directions({{1, 0, 0}, {0, 0, 0}}, {{0, 1, 0}, {0, 0, 1}}, R), Etat_Ajustement::Degenere);
  EXPECT_EQ(R[0], 7);
}

TEST(Rotations, Axe_Angle) {
  M3 R;
  // The axis (0, 0, 2) is not of unit length; the exact quarter turn expected shows that it is
  // normalised.
  Rotation_Axe_Angle(0, 0, 2, Pi / 2, R);
  const Coor3d v = Applique(R, {1, 0, 0});
  EXPECT_NEAR(v[0], 0, 1e-15);
  EXPECT_NEAR(v[1], 1, 1e-15);
  EXPECT_NEAR(v[2], 0, 1e-15);
  // A zero axis must give exactly the identity, whatever the angle.
  Rotation_Axe_Angle(0, 0, 0, 1.0, R);
  EXPECT_EQ(R, (M3{1, 0, 0, 0, 1, 0, 0, 0, 1}));

  double theta, x, y, z;
  Axe_Angle_Rotation(Rz(-Pi / 6), theta, x, y, z);
  EXPECT_NEAR(theta, Pi / 6, 1e-15);
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, 0, 1e-15);
  EXPECT_NEAR(z, -1, 1e-15);
  // The identity gives theta 0 and, by convention, the axis (1, 0, 0) exactly.
  Axe_Angle_Rotation(Rz(0), theta, x, y, z);
  EXPECT_EQ(theta, 0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);
  // A half turn about Z is about Z, not about X.
  Axe_Angle_Rotation(Rz(Pi), theta, x, y, z);
  EXPECT_NEAR(theta, Pi, 1e-15);
  // For a half turn the sign of the axis is free, so only |z| is checked.
  EXPECT_NEAR(std::fabs(z), 1, 1e-15);
}

namespace {

// A run's data with points given directly in the local system (origin 0, sphere of the
// run), so that frames and images can be built around them.
struct Orientations_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  // The listing file is created in the test folder, so Listing can close it and read it back.
  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    ASSERT_TRUE(d.FichierListing.Cree(dossier / "res.qlm"));
  }
  void TearDown() override { d.FichierListing.Abandonne(); }
  int32_t Point(const std::string& nom, Coor3d p) {
    Type_Point q;
    q.Nom = nom;
    q.X = p[0];
    q.Y = p[1];
    q.Z = p[2];
    // The returned index is what Repere and the images use as station or point number.
    return d.Points.Ajoute(q);
  }
  // A frame at `station` whose rotation M takes local differences into its axes; measures
  // of the points, from the truth.
  int32_t Repere(int32_t station, const Coor3d& vraie, const M3& M, const std::vector<int32_t>& points,
                 bool vertical = false, float hauteur = 0) {
    Type_Repere r;
    r.Station = station;
    // The name counts frames from 1, e.g. R3.XYZ for the third; the messages checked in the next
    // tests quote these names.
    r.Fichier = "R" + std::to_string(d.NbReperes() + 1) + ".XYZ";
    r.AxeVertical = vertical;
    // PremiereMesure and DerniereMesure bound a 1-based inclusive range in MesuresRepere; an empty
    // point list leaves DerniereMesure one below PremiereMesure.
    r.PremiereMesure = d.NbMesuresRepere() + 1;
    for (int32_t p : points) {
      Type_Mesure_Repere m;
      m.Station = station;
      m.Point = p;
      m.Hauteur = hauteur;
      const Type_Point& q = d.Points[p];
      // A measure is M·(point + target height − station). For example, a hauteur of 1.5 raises Z
      // by 1.5 before the turn, so the run must remove the same height.
      const Coor3d v = Applique(M, {q.X - vraie[0], q.Y - vraie[1], q.Z + hauteur - vraie[2]});
      m.X = v[0];
      m.Y = v[1];
      m.Z = v[2];
      m.Sigma = 0.001f;
      d.MesuresRepere.Ajoute(m);
    }
    r.DerniereMesure = d.NbMesuresRepere();
    return d.Reperes.Ajoute(r);
  }
  std::string Listing() {
    // The file is closed before it is read, so everything written is flushed.
    EXPECT_TRUE(d.FichierListing.Ferme());
    return dossier.Lit("res.qlm");
  }
};

}  // namespace

TEST_F(Orientations_Test, Reperes_Libre_Demi_Tour_Et_Nivele) {
  const int32_t a = Point("A", {10, 20, 100}), b = Point("B", {-40, 35, 102}), c = Point("C", {5, -60, 98}),
                e = Point("E", {30, 30, 130});
  // Every station starts at the origin, so Orientations_Approchees must compute their positions
  // from the measures.
  const int32_t s1 = Point("S1", {0, 0, 0}), s2 = Point("S2", {0, 0, 0}), s3 = Point("S3", {0, 0, 0}),
                s4 = Point("S4", {0, 0, 0});
  const Coor3d v1{1, 2, 101.5}, v2{-7, 3, 99}, v3{12, -4, 100.25}, v4{-3, -3, 101};
  const M3 libre = Produit(Rx(0.2), Produit(Ry(-0.1), Rz(2.5)));
  const M3 demi_tour = Produit(Rz(0.4), Produit(Rx(Pi), Rz(-0.4)));
  Repere(s1, v1, libre, {a, b, c, e});
  Repere(s2, v2, demi_tour, {a, b, c}, false, 1.5f);
  // Levelled, facing backwards, and turned the negative way: two measures suffice.
  Repere(s3, v3, Rz(Pi), {a, b}, true);
  Repere(s4, v4, Rz(-2.2), {c, e}, true, 0.75f);
  Orientations_Approchees(d);
  EXPECT_FALSE(d.ErreurDonnees) << Listing();
  // Expected station and rotation for frames 1 to 4, in the order they were added.
  const std::vector<std::pair<Coor3d, M3>> attendus = {{v1, libre}, {v2, demi_tour}, {v3, Rz(Pi)}, {v4, Rz(-2.2)}};
  // Reperes are numbered from 1.
  for (int32_t r = 1; r <= 4; ++r) {
    const Type_Point& s = d.Points[d.Reperes[r].Station];
    EXPECT_NEAR(s.X, attendus[r - 1].first[0], 1e-10) << r;
    EXPECT_NEAR(s.Y, attendus[r - 1].first[1], 1e-10) << r;
    EXPECT_NEAR(s.Z, attendus[r - 1].first[2], 1e-10) << r;
    EXPECT_LT(Ecart(d.Reperes[r].Rotation, attendus[r - 1].second), 1e-12) << r;
  }
  EXPECT_TRUE(d.Reperes[3].AxeVertical);
}

TEST_F(Orientations_Test, Trop_Peu_De_Points_Ou_Points_Alignes_Signales) {
  const int32_t a = Point("A", {10, 20, 100}), b = Point("B", {20, 40, 100}), c = Point("C", {30, 60, 100});
  const int32_t s = Point("S", {0, 0, 0});
  Repere(s, {0, 0, 0}, Rz(1), {a, b});           // free: two are too few
  Repere(s, {0, 0, 0}, Rz(1), {a, b, c});        // aligned
  Repere(s, {0, 0, 0}, Rz(1), {});               // none
  Repere(s, {0, 0, 0}, Rz(1), {a}, true);        // levelled: one is too few
  Repere(s, {0, 0, 0}, Rz(1), {a, b}, true);     // levelled: two points suffice
  Orientations_Approchees(d);
  EXPECT_TRUE(d.ErreurDonnees);
  const std::string l = Listing();
  // The last two arguments are the measures given and the measures needed: 3 for a free frame, 2
  // for a levelled one.
  EXPECT_NE(l.find(Formate(rsreperepeudepoints, {"R1.XYZ", "S", "2", "3"})), std::string::npos) << l;
  EXPECT_NE(l.find(Formate(rsreperedegenere, {"R2.XYZ", "S"})), std::string::npos) << l;
  EXPECT_NE(l.find(Formate(rsreperepeudepoints, {"R3.XYZ", "S", "0", "3"})), std::string::npos) << l;
  EXPECT_NE(l.find(Formate(rsreperepeudepoints, {"R4.XYZ", "S", "1", "2"})), std::string::npos) << l;
  // The fifth, levelled frame with two points is sufficient, so its file is never named.
  EXPECT_EQ(l.find("R5.XYZ"), std::string::npos) << l;
  // One memo for each of the four frames that fail.
  EXPECT_EQ(d.Memo.size(), 4u);
  // Even with measures that fix the turn poorly, the last frame's rotation must hold no NaN or
  // infinity.
  for (double v : d.Reperes[5].Rotation) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(Orientations_Test, Cliche_Declare_Tourne_Depuis_Ses_Directions) {
  // A camera 50 m above the ground, tilted and turned, looking at four points.
  const Coor3d C{5, -3, 150};
  const M3 M = Produit(Rx(0.15), Produit(Ry(-0.08), Rz(0.9)));
  std::vector<int32_t> points = {Point("A", {10, 20, 100}), Point("B", {-15, 5, 98}), Point("D", {0, -12, 103}),
                                 Point("E", {20, -5, 99})};
  const int32_t s = Point("S", C);
  Type_Capteur capteur;
  capteur.Focale = 50;
  capteur.PointPrincipalX = 0.25f;
  capteur.PointPrincipalY = -0.5f;
  d.Capteurs.Ajoute(capteur);
  Type_Cliche cl;
  cl.Station = s;
  cl.Capteur = 1;
  cl.FichierMesures = "IMG1.TXT";
  cl.PremiereMesure = 1;
  for (int32_t p : points) {
    const Type_Point& q = d.Points[p];
    const Coor3d u = Applique(M, {q.X - C[0], q.Y - C[1], q.Z - C[2]});
    Type_Mesure_Photo m;
    m.Station = s;
    m.Point = p;
    // Pinhole projection with focal length 50 and principal point (0.25, −0.5): x = x0 − f·u/w.
    // The measures are stored as float, which is why the rotation is later checked only to 1e-6.
    m.X = static_cast<float>(0.25 - 50 * u[0] / u[2]);
    m.Y = static_cast<float>(-0.5 - 50 * u[1] / u[2]);
    d.MesuresPhoto.Ajoute(m);
  }
  cl.DerniereMesure = d.NbMesuresPhoto();
  d.Cliches.Ajoute(cl);
  // An image of a block keeps the rotation of its file.
  Type_Cliche bloc = cl;
  bloc.DepuisApx = true;
  // A swap of X and Y, a value that no fit on these measures would give, so keeping it shows the
  // file's rotation is used.
  bloc.Rotation = {0, 1, 0, 1, 0, 0, 0, 0, 1};
  d.Cliches.Ajoute(bloc);
  // An image with a single measure has no direction pair to turn.
  Type_Cliche seul = cl;
  seul.FichierMesures = "IMG3.TXT";
  // First and last measure are the same, so there is a single direction and no pair.
  seul.DerniereMesure = seul.PremiereMesure;
  d.Cliches.Ajoute(seul);
  Orientations_Approchees(d);
  EXPECT_LT(Ecart(d.Cliches[1].Rotation, M), 1e-6);
  EXPECT_EQ(d.Cliches[2].Rotation, bloc.Rotation);
  EXPECT_TRUE(d.ErreurDonnees);
  const std::string l = Listing();
  EXPECT_NE(l.find(Formate(rsclichesansdirections, {"IMG3.TXT", "S"})), std::string::npos) << l;
  // Only the single-measure image is reported in the listing.
  EXPECT_EQ(Occurrences(l, "Cliché"), 1);
}
