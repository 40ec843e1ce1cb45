#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Angles.h"
#include "Ellipsoides.h"
#include "Fichiers.h"
#include "Outils_Test.h"

namespace {

using V3 = std::array<double, 3>;

// A rotation from Euler angles about z, then y, then x: its columns are the known axes.
std::array<V3, 3> Axes_Connus(double a, double b, double c) {
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c),
               sc = std::sin(c);
  // R = Rz(a) Ry(b) Rx(c), row by row.
  const double r[3][3] = {{ca * cb, ca * sb * sc - sa * cc, ca * sb * cc + sa * sc},
                          {sa * cb, sa * sb * sc + ca * cc, sa * sb * cc - ca * sc},
                          {-sb, cb * sc, cb * cc}};
  std::array<V3, 3> axes;
  for (int k = 0; k < 3; ++k) axes[k] = {r[0][k], r[1][k], r[2][k]};
  return axes;
}

// C = sum of l_k u_k u_k'.
Matrice_3 Compose(const std::array<V3, 3>& u, const V3& l) {
  Matrice_3 c{};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) c[3 * i + j] += l[k] * u[k][i] * u[k][j];
  return c;
}

double Scalaire(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The sign the listing expects: positive dot product with (1, 1, 1), else first non-zero
// component positive.
V3 Signe_Attendu(V3 u) {
  double s = u[0] + u[1] + u[2];
  if (std::fabs(s) < 1e-12) {
    for (double x : u)
      if (std::fabs(x) > 1e-12) {
        s = x;
        break;
      }
  }
  if (s < 0)
    for (double& x : u) x = -x;
  return u;
}

struct Cas {
  const char* nom;
  V3 valeurs;  // decreasing
  double a, b, c;
};

class Decomposition : public ::testing::TestWithParam<Cas> {};

TEST_P(Decomposition, Valeurs_Et_Axes_D_Une_Rotation_Connue) {
  const Cas& cas = GetParam();
  const auto u = Axes_Connus(cas.a, cas.b, cas.c);
  const Matrice_3 c = Compose(u, cas.valeurs);
  const Axes_Propres r = Decompose_Symetrique(c);
  ASSERT_TRUE(r.Fini);
  const double echelle = std::max(1e-300, cas.valeurs[0]);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.Valeurs[k], cas.valeurs[k], 1e-12 * echelle) << cas.nom << " " << k;
  for (int k = 0; k < 3; ++k) {
    // Unit, orthogonal, and C v = lambda v.
    EXPECT_NEAR(Scalaire(r.Vecteurs[k], r.Vecteurs[k]), 1.0, 1e-12);
    for (int j = k + 1; j < 3; ++j) EXPECT_NEAR(Scalaire(r.Vecteurs[k], r.Vecteurs[j]), 0.0, 1e-12);
    for (int i = 0; i < 3; ++i) {
      double cv = 0;
      for (int j = 0; j < 3; ++j) cv += c[3 * i + j] * r.Vecteurs[k][j];
      EXPECT_NEAR(cv, r.Valeurs[k] * r.Vecteurs[k][i], 1e-11 * echelle) << cas.nom;
    }
    // Sign rule, whatever the eigenspace.
    EXPECT_EQ(r.Vecteurs[k], Signe_Attendu(r.Vecteurs[k])) << cas.nom << " " << k;
  }
  // A distinct eigenvalue has one axis: the known one, with the listing's sign.
  for (int k = 0; k < 3; ++k) {
    const double ecart = std::min(k > 0 ? cas.valeurs[k - 1] - cas.valeurs[k] : 1e300,
                                  k < 2 ? cas.valeurs[k] - cas.valeurs[k + 1] : 1e300);
    if (ecart < 1e-6 * echelle) continue;
    const V3 attendu = Signe_Attendu(u[k]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.Vecteurs[k][i], attendu[i], 1e-9) << cas.nom << " axis " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tableau_De_Covariances, Decomposition,
    ::testing::Values(Cas{"distinctes", {9e-6, 4e-6, 1e-6}, 0.3, 0.2, 0.1},
                      Cas{"distinctes_fortes_rotations", {2.5e-5, 1.2e-5, 3e-6}, 2.1, -1.0, 0.7},
                      Cas{"double_grande", {4e-6, 4e-6, 1e-6}, 0.5, 0.4, -0.3},
                      Cas{"double_petite", {9e-6, 1e-6, 1e-6}, -0.8, 0.6, 1.2},
                      Cas{"triple", {2e-6, 2e-6, 2e-6}, 0.1, 0.2, 0.3},
                      Cas{"une_nulle", {3e-6, 1e-6, 0}, 0.9, -0.4, 0.25},
                      Cas{"deux_nulles", {5e-6, 0, 0}, 1.3, 0.2, -0.6},
                      Cas{"presque_singuliere", {1e-4, 1e-6, 1e-16}, 0.45, 0.35, 0.15},
                      Cas{"presque_double", {4e-6 * (1 + 1e-9), 4e-6, 1e-6}, 0.2, 0.1, 0.4},
                      Cas{"diagonale", {3e-6, 2e-6, 1e-6}, 0, 0, 0},
                      Cas{"axe_orthogonal_a_111", {6e-6, 2e-6, 1e-6}, 0.7853981633974483, 0, 0.6154797086703873}),
    [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

TEST(Ellipsoides, Axe_Orthogonal_A_111_N_Est_Pas_Perdu) {
  // C has the eigenvector (1, -1, 0)/sqrt 2 with the largest eigenvalue: an iteration from
  // (1, 1, 1) never sees it.
  const double s = 1 / std::sqrt(2.0), t = 1 / std::sqrt(3.0), w = 1 / std::sqrt(6.0);
  std::array<V3, 3> u{V3{s, -s, 0}, V3{t, t, t}, V3{w, w, -2 * w}};
  const Matrice_3 c = Compose(u, {9e-6, 4e-6, 1e-6});
  const Axes_Propres r = Decompose_Symetrique(c);
  EXPECT_NEAR(r.Valeurs[0], 9e-6, 1e-18);
  EXPECT_NEAR(r.Valeurs[1], 4e-6, 1e-18);
  EXPECT_NEAR(r.Valeurs[2], 1e-6, 1e-18);
  // (1, -1, 0): dot with (1, 1, 1) is 0, so the first component is positive.
  EXPECT_NEAR(r.Vecteurs[0][0], s, 1e-12);
  EXPECT_NEAR(r.Vecteurs[0][1], -s, 1e-12);
  // (1, 1, -2): dot product 0 too, first component positive.
  EXPECT_NEAR(r.Vecteurs[2][2], -2 * w, 1e-12);
  const auto lignes = Lignes_Ellipsoide(c, 1.0f, Unite_Grade);
  ASSERT_EQ(lignes.size(), 3u);
  // The bearing of (1, -1) is 135 degrees, 150 gon; (1, 1, 1) rises by 35.26 degrees.
  EXPECT_EQ(lignes[0], "          3.000          150.0         0.0");
  EXPECT_EQ(lignes[1], "          2.000           50.0        39.2");
  EXPECT_EQ(lignes[2], "          1.000           50.0       -60.8");
}

TEST(Ellipsoides, Cas_De_Reference_Diagonale) {
  const Matrice_3 c{4e-6, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto lignes = Lignes_Ellipsoide(c, 1.0f, Unite_Grade);
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(lignes[0], "          2.000          100.0         0.0");
  EXPECT_EQ(lignes[1], Ligne_Axe_Nul);
  EXPECT_EQ(std::string(Ligne_Axe_Nul).size(), 42u);
  EXPECT_EQ(std::string(rsaxesellipsoide).size(), 42u);
}

TEST(Ellipsoides, Bloc_Nul_Ou_Non_Fini_Donne_Le_Trait) {
  const Matrice_3 zero{};
  EXPECT_EQ(Lignes_Ellipsoide(zero, 1.0f, Unite_Grade), std::vector<std::string>{Ligne_Axe_Nul});
  Matrice_3 nan{};
  nan[4] = std::nan("");
  EXPECT_EQ(Lignes_Ellipsoide(nan, 1.0f, Unite_Grade), std::vector<std::string>{Ligne_Axe_Nul});
  Matrice_3 inf{1e-6, 0, 0, 0, 1e-6, 0, 0, 0, HUGE_VAL};
  EXPECT_EQ(Lignes_Ellipsoide(inf, 1.0f, Unite_Grade), std::vector<std::string>{Ligne_Axe_Nul});
}

TEST(Ellipsoides, Seuil_De_La_Valeur_Propre) {
  // 1e-10 is no axis; just above it is.
  const Matrice_3 au_seuil{1e-10, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Lignes_Ellipsoide(au_seuil, 1.0f, Unite_Grade), std::vector<std::string>{Ligne_Axe_Nul});
  const Matrice_3 dessus{2e-10, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto lignes = Lignes_Ellipsoide(dessus, 1.0f, Unite_Grade);
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(lignes[0].substr(0, 15), "          0.014");
  // A negative eigenvalue (a covariance spoilt by rounding) is no axis either.
  const Matrice_3 negative{4e-6, 0, 0, 0, 1e-6, 0, 0, 0, -1e-6};
  EXPECT_EQ(Lignes_Ellipsoide(negative, 1.0f, Unite_Grade).size(), 3u);
  EXPECT_EQ(Lignes_Ellipsoide(negative, 1.0f, Unite_Grade)[2], Ligne_Axe_Nul);
}

TEST(Ellipsoides, Sigma0_Et_Unites) {
  // Vertical axis of 4 mm: site 100 gon, 90 degrees; sigma nought 0.5 halves the axis.
  const Matrice_3 c{0, 0, 0, 0, 0, 0, 0, 0, 16e-6};
  EXPECT_EQ(Lignes_Ellipsoide(c, 0.5f, Unite_Grade)[0], "          2.000          100.0       100.0");
  EXPECT_EQ(Lignes_Ellipsoide(c, 1.0f, Unite_Degre)[0], "          4.000           90.0        90.0");
  // Along Y: bearing 0, not a full turn.
  const Matrice_3 y{0, 0, 0, 0, 1e-6, 0, 0, 0, 0};
  EXPECT_EQ(Lignes_Ellipsoide(y, 1.0f, Unite_Degre)[0], "          1.000            0.0         0.0");
}

TEST(Ellipsoides, Argument_De_L_Arc_Sinus_Borne) {
  const Axe_Ellipsoide a = Axe_Liste(1e-6, {0, 0, 1.0000000000000004}, 1.0f);
  EXPECT_TRUE(std::isfinite(a.Site));
  EXPECT_DOUBLE_EQ(a.Site, Pi / 2);
  // The factor 1000 x sigma nought is a 32-bit float.
  const Axe_Ellipsoide b = Axe_Liste(1.0, {1, 0, 0}, 0.1f);
  EXPECT_EQ(b.Demi_Axe_mm, static_cast<double>(1000.0f * 0.1f));
}

TEST(Ellipsoides, Bloc_Du_Listing) {
  Dossier_Test dossier;
  Donnees d;
  d.DossierCourant = dossier.Chemin();
  ASSERT_TRUE(d.FichierListing.Cree(dossier / "l.qlm"));
  d.Sigma0 = 1.0f;
  d.UniteAngle = Unite_Grade;
  auto point = [&d](const char* nom, uint8_t contrainte, int32_t relations, int32_t inconnue) {
    Type_Point p;
    p.Nom = nom;
    p.Contrainte = contrainte;
    p.NbRelations = relations;
    p.PremiereInconnue = inconnue;
    d.Points.Ajoute(p);
  };
  point("A", Contrainte_XYZ, 3, 1);  // its constraints only: left out
  point("B", Contrainte_Libre, 4, 4);
  point("C", Contrainte_Z, 5, 7);
  point("D", Contrainte_Libre, 2, 0);  // never numbered: no term is asked for it
  // Covariance: B diagonal (4, 1, 0.25 mm^2), C zero.
  auto terme = [](int32_t i, int32_t j) -> double {
    EXPECT_GE(i, 1);
    EXPECT_GE(j, 1);
    if (i != j) return 0;
    if (i == 4) return 4e-6;
    if (i == 5) return 1e-6;
    if (i == 6) return 0.25e-6;
    return 0;
  };
  Ellipsoides_Erreur(d, terme);
  ASSERT_TRUE(d.FichierListing.Ferme());
  const std::string attendu = std::string("\r\n") + "Ellipsoïdes d'erreur (à 1 sigma)\r\n\r\n" +
                              "        1/2 axe (mm)   Azimut         Site\r\n" + "B\r\n" +
                              "          2.000          100.0         0.0\r\n" +
                              "          1.000            0.0         0.0\r\n" +
                              "          0.500          100.0       100.0\r\n" + "C\r\n" + Ligne_Axe_Nul + "\r\n" + "D\r\n" + Ligne_Axe_Nul + "\r\n";
  EXPECT_EQ(dossier.Lit("l.qlm"), attendu);

  // A complete listing names every point.
  Donnees e;
  e.ListingComplet = true;
  e.LignesParPage = 1000;
  ASSERT_TRUE(e.FichierListing.Cree(dossier / "m.qlm"));
  Type_Point p;
  p.Nom = "A";
  p.Contrainte = Contrainte_XYZ;
  p.NbRelations = 3;
  p.PremiereInconnue = 1;
  e.Points.Ajoute(p);
  e.Sigma0 = 1.0f;
  Ellipsoides_Erreur(e, [](int32_t, int32_t) { return 0.0; });
  ASSERT_TRUE(e.FichierListing.Ferme());
  EXPECT_NE(dossier.Lit("m.qlm").find("A\r\n" + std::string(Ligne_Axe_Nul)), std::string::npos);
}

}  // namespace
