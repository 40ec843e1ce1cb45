#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Calcul.h"
#include "Compense.h"
#include "Modele_Reseau.h"
#include "Outils_Test.h"
#include "Preparation.h"
#include "TMC.h"
#include "Verdict.h"

namespace {

using modele::PI;

using modele::R45;

struct Point_Vrai {
  std::string Nom;
  double x, y, z;  // local
  uint8_t Contrainte = Contrainte_Libre;
  float SigmaPlani = 0, SigmaAlti = 0;
};

struct Mesure_Vraie {
  int Code, S, T;  // 1-based points
  float Cst, Prop = 0, Hs = 0, Ht = 0;
  double Bruit = 0;  // added to the exact value (metres or radians)
  bool Actif = true;
};

// A network given by its true local coordinates and its measures; the values come from
// the independent model of Modele_Reseau.h.
struct Reseau {
  std::vector<Point_Vrai> Points;
  std::vector<Mesure_Vraie> Mesures;
  std::vector<double> V0;  // true orientation of each round, in the order of the code 7s
  double Refraction = 0.125;

  int Point(const std::string& nom, double x, double y, double z, uint8_t contrainte = Contrainte_Libre,
            float sp = 0, float sa = 0) {
    Points.push_back({nom, x, y, z, contrainte, sp, sa});
    return static_cast<int>(Points.size());
  }
  void Mesure(int code, int s, int t, float cst, float hs = 0, float ht = 0) {
    Mesures.push_back({code, s, t, cst, 0, hs, ht});
  }
  modele::Lieu Lieu(int p) const { return {Points[p - 1].x, Points[p - 1].y, Points[p - 1].z}; }

  // The observed value of every measure (angles in grades, as a project in grades holds
  // them) from the true coordinates and orientations, with the noise added.
  std::vector<double> Valeurs() const {
    std::vector<double> v;
    std::vector<int> tour(Points.size() + 1, -1);
    int n7 = 0;
    for (const Mesure_Vraie& m : Mesures) {
      double x = 0;
      if (m.Code == 7) tour[m.S] = n7++;
      if (m.Code == 9) {
        x = 0;
      } else {
        const double v0 = (m.Code == 5 || m.Code == 7) ? V0.at(tour[m.S]) : 0.0;
        x = modele::Observation(m.Code, R45, Refraction, Lieu(m.S), m.Hs, Lieu(m.T), m.Ht, v0) + m.Bruit;
      }
      if (m.Code >= 5 && m.Code <= 8) {
        while (x < 0) x += 2 * PI;
        while (x >= 2 * PI) x -= 2 * PI;
        x = x * 200 / PI;
      }
      v.push_back(x);
    }
    return v;
  }

  // The data of a run: free points moved by `ecart` (plan) and `ecart / 4` (height) in a
  // fixed pattern; constrained points at their given values.
  void Charge(Donnees& d, double ecart) const {
    d.OrigineDonnee = true;
    d.Origine = {0, 0, 0};
    d.UniteAngle = Unite_Grade;
    d.CoefRefraction = static_cast<float>(Refraction);
    int k = 0;
    for (const Point_Vrai& p : Points) {
      Type_Point q;
      q.Nom = p.Nom;
      const double e = p.Contrainte == Contrainte_Libre ? ecart : 0.0;
      const double sx = (k % 3) - 1.0, sy = ((k / 3) % 3) - 1.0;
      modele::Vers_Projection(p.x + e * (sx == 0 ? 0.7 : sx), p.y + e * (sy == 0 ? -0.6 : sy), q.X, q.Y);
      q.Z = p.z + e / 4 * (k % 2 ? 1 : -1);
      if (p.Contrainte == Contrainte_Z) modele::Vers_Projection(p.x + ecart, p.y - ecart, q.X, q.Y);
      if (p.Contrainte == Contrainte_XY) q.Z = p.z + ecart / 4;
      q.Contrainte = p.Contrainte;
      q.SigmaPlani = p.SigmaPlani;
      q.SigmaAlti = p.SigmaAlti;
      d.Points.Ajoute(q);
      ++k;
    }
    const std::vector<double> v = Valeurs();
    for (size_t i = 0; i < Mesures.size(); ++i) {
      const Mesure_Vraie& m = Mesures[i];
      Type_Mesure q;
      q.Code = m.Code;
      q.Station = m.S;
      q.Vise = m.T;
      q.Valeur = v[i];
      q.SigmaConstant = m.Cst;
      q.SigmaProportionnel = m.Prop;
      q.HauteurStation = m.Hs;
      q.HauteurVise = m.Ht;
      q.Actif = m.Actif;
      d.Mesures.Ajoute(q);
    }
  }
};

struct Compensation_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  Interface_Test ui;

  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    d.NomSortie = "res.qlm";
    d.Compenser = true;
    ASSERT_TRUE(d.FichierListing.Cree(dossier / "res.qlm"));
  }
  std::string Listing() {
    EXPECT_TRUE(d.FichierListing.Ferme());
    return dossier.Lit("res.qlm");
  }
  Statut_Calcul Calcule(const Reseau& r, double ecart) {
    r.Charge(d, ecart);
    Prepare_Calcul(d);
    EXPECT_FALSE(d.ErreurDonnees);
    return Calcul_Compensation(d, ui);
  }
  // Largest distance between the adjusted points and the truth, in projection coordinates.
  double Ecart_A_La_Verite(const Reseau& r) {
    double e = 0;
    for (size_t k = 0; k < r.Points.size(); ++k) {
      double X, Y;
      modele::Vers_Projection(r.Points[k].x, r.Points[k].y, X, Y);
      const Type_Point& p = d.Points[static_cast<int32_t>(k) + 1];
      e = std::max({e, std::fabs(p.X - X), std::fabs(p.Y - Y), std::fabs(p.Z - r.Points[k].z)});
    }
    return e;
  }
};

// Every code from 1 to 9, two fixed points, rounds at three stations.
Reseau Reseau_Complet() {
  Reseau r;
  int a = r.Point("A", -300, -200, 100, Contrainte_XYZ, 0.001f, 0.001f);
  int b = r.Point("B", 450, -150, 104, Contrainte_XYZ, 0.001f, 0.001f);
  int c = r.Point("C", 380, 520, 121);
  int e = r.Point("E", -250, 480, 95);
  int f = r.Point("F", 60, 90, 110);
  int g = r.Point("G", 60, 90, 112.5);  // above F: same plan position
  r.V0 = {0.4, 5.9, 2.2};
  const float ang = 0.001f, dist = 0.002f;
  for (int s : {a, b, f}) {
    bool premier = true;
    for (int t : {a, b, c, e, f}) {
      if (t == s) continue;
      r.Mesure(premier ? 7 : 5, s, t, ang, 1.5f, 1.6f);
      premier = false;
      r.Mesure(6, s, t, 0.002f, 1.5f, 1.6f);
      r.Mesure(s == a ? 1 : (s == b ? 3 : 2), s, t, dist, 1.5f, 1.6f);
    }
  }
  r.Mesure(8, c, e, ang);
  r.Mesure(4, c, e, 0.003f, 1.4f, 1.3f);
  r.Mesure(4, f, g, 0.001f);
  r.Mesure(9, f, g, 0.001f);
  r.Mesure(2, g, c, dist);
  r.Mesure(2, g, e, dist);
  r.Mesure(6, g, c, 0.002f, 0.0f, 1.6f);
  return r;
}

}  // namespace

TEST_F(Compensation_Test, Tous_Les_Codes_Reviennent_A_La_Verite) {
  Reseau r = Reseau_Complet();
  EXPECT_EQ(Calcule(r, 0.8), Statut_Calcul::Termine);
  EXPECT_LT(Ecart_A_La_Verite(r), 1e-4);
  EXPECT_LT(d.Sigma0, 1e-2);
  EXPECT_GE(d.NumIteration, 2);
  EXPECT_LE(d.NumIteration, 10);
  for (int t = 1; t <= d.NbTours(); ++t) {
    double e = std::remainder(d.Tours[t].V0 - r.V0[t - 1], 2 * PI);
    EXPECT_LT(std::fabs(e), 1e-7) << t;
  }
  EXPECT_EQ(ui.Revues, 1);
  EXPECT_TRUE(ui.Boites.empty()) << ui.Boites[0];
  std::string l = Listing();
  EXPECT_NE(l.find("Nombre d'inconnues               :       21\r\n"), std::string::npos) << l;
  EXPECT_NE(l.find("Sigma_0 avant itération   1 : "), std::string::npos);
  EXPECT_NE(l.find("Résidus après compensation \r\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(dossier / "res.new"));
  EXPECT_EQ(ui.Panneaux[2], "itération " + std::to_string(d.NumIteration - 1));
  EXPECT_EQ(ui.Panneaux[3].rfind("sigma ", 0), 0u);
}

TEST_F(Compensation_Test, Contraintes_XY_Et_Z_Et_Point_Libre) {
  Reseau r;
  int a = r.Point("A", 0, 0, 50, Contrainte_XYZ, 0.001f, 0.001f);
  int b = r.Point("B", 500, 100, 60, Contrainte_XY, 0.001f, 0);   // plan given, height free
  int c = r.Point("C", 200, 400, 70, Contrainte_Z, 0, 0.001f);    // height given, plan free
  int e = r.Point("E", -150, 300, 55);
  for (auto [s, t] : {std::pair{a, b}, {a, c}, {b, c}, {a, e}, {c, e}, {b, e}}) {
    r.Mesure(2, s, t, 0.002f);
    r.Mesure(4, s, t, 0.002f);
  }
  r.Mesure(8, a, e, 0.001f);
  EXPECT_EQ(Calcule(r, 0.5), Statut_Calcul::Termine);
  EXPECT_LT(Ecart_A_La_Verite(r), 1e-4);
  EXPECT_LT(d.Sigma0, 1e-2);
}

// Weighted given coordinates that disagree with the measures, and noisy measures: the
// adjustment is the least-squares solution that an independent dense Gauss-Newton on the
// independent model finds.
TEST_F(Compensation_Test, Bruit_Connu_Comme_La_Solution_Dense_Independante) {
  Reseau r;
  r.Refraction = 0;
  int a = r.Point("A", 0, 0, 50, Contrainte_XYZ, 0.01f, 0.01f);
  int b = r.Point("B", 600, 50, 60, Contrainte_XYZ, 0.01f, 0.01f);
  int c = r.Point("C", 300, 500, 70);
  int e = r.Point("E", 250, -350, 65);
  r.V0 = {1.0, 2.0};
  std::mt19937 gen(12345);
  std::normal_distribution<double> n01(0.0, 1.0);
  auto mesure = [&](int code, int s, int t, float sigma_unite, double sigma_vrai) {
    r.Mesure(code, s, t, sigma_unite);
    r.Mesures.back().Bruit = sigma_vrai * n01(gen);
  };
  const double gon = PI / 200;
  bool premier = true;
  for (int t : {b, c, e}) {
    mesure(premier ? 7 : 5, a, t, 0.001f, 0.001 * gon);
    premier = false;
    mesure(1, a, t, 0.003f, 0.003);
    mesure(6, a, t, 0.002f, 0.002 * gon);
  }
  premier = true;
  for (int t : {a, c, e}) {
    mesure(premier ? 7 : 5, b, t, 0.001f, 0.001 * gon);
    premier = false;
    mesure(2, b, t, 0.003f, 0.003);
    mesure(4, b, t, 0.004f, 0.004);
  }
  mesure(2, c, e, 0.003f, 0.003);
  mesure(8, c, e, 0.001f, 0.001 * gon);
  // The given position of B is 2 cm off its true one in X.
  r.Points[b - 1].x += 0.02;
  Reseau vrai = r;
  vrai.Points[b - 1].x -= 0.02;
  // Values from the true network; given coordinates from the shifted one.
  std::vector<double> valeurs = vrai.Valeurs();
  r.Charge(d, 0.4);
  for (int i = 1; i <= d.NbMesures(); ++i) d.Mesures[i].Valeur = valeurs[static_cast<size_t>(i) - 1];
  Prepare_Calcul(d);
  ASSERT_EQ(Calcul_Compensation(d, ui), Statut_Calcul::Termine);

  // The same problem by Gauss-Newton: unknowns x, y, z of the points, then the two V0.
  const int np = static_cast<int>(r.Points.size()), n = 3 * np + 2;
  std::vector<double> x(static_cast<size_t>(n));
  for (int k = 0; k < np; ++k) {
    x[3 * k] = r.Points[k].x;
    x[3 * k + 1] = r.Points[k].y;
    x[3 * k + 2] = r.Points[k].z;
  }
  x[3 * np] = 1.0;
  x[3 * np + 1] = 2.0;
  std::vector<double> obs_rad(valeurs);
  for (size_t i = 0; i < r.Mesures.size(); ++i)
    if (r.Mesures[i].Code >= 5 && r.Mesures[i].Code <= 8) obs_rad[i] = valeurs[i] * PI / 200;
  double somme = 0;
  int m_total = 0;
  for (int it = 0; it < 8; ++it) {
    std::vector<double> A, l, p;
    auto calcule = [&](const std::vector<double>& v, size_t i) {
      const Mesure_Vraie& m = r.Mesures[i];
      auto lieu = [&](int q) { return modele::Lieu{v[3 * (q - 1)], v[3 * (q - 1) + 1], v[3 * (q - 1) + 2]}; };
      double v0 = 0;
      if (m.Code == 5 || m.Code == 7) v0 = v[3 * np + (m.S == a ? 0 : 1)];
      return modele::Observation(m.Code, R45, 0, lieu(m.S), m.Hs, lieu(m.T), m.Ht, v0);
    };
    for (size_t i = 0; i < r.Mesures.size(); ++i) {
      const Mesure_Vraie& m = r.Mesures[i];
      double res = calcule(x, i) - obs_rad[i];
      if (m.Code == 5 || m.Code == 7 || m.Code == 8) res = std::remainder(res, 2 * PI);
      const double sig = (m.Code >= 5 && m.Code <= 8) ? m.Cst * gon : m.Cst;
      std::vector<double> ligne(static_cast<size_t>(n));
      for (int u = 0; u < n; ++u) {
        std::vector<double> xp(x), xm(x);
        const double h = u >= 3 * np ? 1e-7 : 1e-3;
        xp[u] += h;
        xm[u] -= h;
        double dp = calcule(xp, i) - calcule(xm, i);
        if (m.Code == 5 || m.Code == 7 || m.Code == 8) dp = std::remainder(dp, 2 * PI);
        ligne[u] = dp / (2 * h);
      }
      A.insert(A.end(), ligne.begin(), ligne.end());
      l.push_back(-res);
      p.push_back(1 / (sig * sig));
    }
    for (int k = 0; k < np; ++k) {
      if (r.Points[k].Contrainte != Contrainte_XYZ) continue;
      for (int j = 0; j < 3; ++j) {
        std::vector<double> ligne(static_cast<size_t>(n), 0.0);
        ligne[3 * k + j] = 1;
        const double donne = j == 0 ? r.Points[k].x : (j == 1 ? r.Points[k].y : r.Points[k].z);
        A.insert(A.end(), ligne.begin(), ligne.end());
        l.push_back(donne - x[3 * k + j]);
        const double sig = j < 2 ? r.Points[k].SigmaPlani : r.Points[k].SigmaAlti;
        p.push_back(1 / (sig * sig));
      }
    }
    std::vector<double> dx = modele::Moindres_Carres(A, l, p, n, {}, &somme);
    // The weighted sum of squares at the current values, before the step.
    double s0 = 0;
    for (size_t k = 0; k < l.size(); ++k) s0 += p[k] * l[k] * l[k];
    if (it == 7) somme = s0;
    for (int u = 0; u < n; ++u) x[u] += dx[u];
    m_total = static_cast<int>(l.size());
  }
  const double sigma0 = std::sqrt(somme / (m_total - n));
  for (int k = 0; k < np; ++k) {
    double X, Y;
    modele::Vers_Projection(x[3 * k], x[3 * k + 1], X, Y);
    EXPECT_NEAR(d.Points[k + 1].X, X, 1e-4) << k;
    EXPECT_NEAR(d.Points[k + 1].Y, Y, 1e-4) << k;
    EXPECT_NEAR(d.Points[k + 1].Z, x[3 * k + 2], 1e-4) << k;
  }
  EXPECT_GT(sigma0, 0.3);
  EXPECT_NEAR(d.Sigma0, sigma0, 2e-3 * sigma0);
}

// Four points A, B, C, E with the horizontal distance and the height difference of each
// pair, and no constraint.
Reseau Quadrilatere_Libre() {
  Reseau r;
  int a = r.Point("A", 0, 0, 10), b = r.Point("B", 400, 0, 12), c = r.Point("C", 380, 350, 15),
      e = r.Point("E", -20, 330, 11);
  for (auto [s, t] : {std::pair{a, b}, {b, c}, {c, e}, {e, a}, {a, c}, {b, e}}) {
    r.Mesure(2, s, t, 0.002f);
    r.Mesure(4, s, t, 0.002f);
  }
  return r;
}

TEST_F(Compensation_Test, Datum_Libre_Inconnues_Tenues) {
  // No constraint at all: horizontal distances and height differences fix the shape of
  // the network; the solver holds what they leave free.
  const Reseau r = Quadrilatere_Libre();
  const int a = 1, b = 2, c = 3, e = 4;
  d.Inverser = true;
  EXPECT_EQ(Calcule(r, 0.3), Statut_Calcul::Termine);
  EXPECT_LT(d.Sigma0, 1e-2);
  // The held unknowns leave the precisions defined.
  for (int i = 1; i <= d.NbMesures(); ++i) {
    EXPECT_TRUE(std::isfinite(d.Mesures[i].VarianceCalculee)) << i;
    EXPECT_GE(d.Mesures[i].VarianceCalculee, 0.0f) << i;
  }
  // Every measure, and the diagonals not measured twice, agree with the truth.
  auto lieu = [&](int p) { return modele::Lieu{d.Points[p].X, d.Points[p].Y, d.Points[p].Z}; };
  for (auto [s, t] : {std::pair{a, b}, {b, c}, {c, e}, {e, a}, {a, c}, {b, e}}) {
    // Back in projection: compare plan distances (the scale of the projection near the
    // origin is 1 to a few 1e-9) and heights.
    const double vrai = std::hypot(r.Lieu(s).x - r.Lieu(t).x, r.Lieu(s).y - r.Lieu(t).y);
    const double calc = std::hypot(lieu(s).x - lieu(t).x, lieu(s).y - lieu(t).y);
    EXPECT_NEAR(calc, vrai, 1e-4);
    EXPECT_NEAR(lieu(t).z - lieu(s).z, r.Lieu(t).z - r.Lieu(s).z, 1e-4);
  }
  std::string l = Listing();
  EXPECT_NE(l.find("Ellipso"), std::string::npos);
  EXPECT_EQ(l.find("nan"), std::string::npos);
  EXPECT_EQ(l.find("inf"), std::string::npos);
}

// A known point and a point fixed by one horizontal distance, one bearing and one height
// difference: no redundancy.
Reseau Point_Lance() {
  Reseau r;
  int a = r.Point("A", 0, 0, 50, Contrainte_XYZ, 0.001f, 0.001f);
  int p = r.Point("P", 700, 400, 80);
  r.Mesure(2, a, p, 0.002f);
  r.Mesure(8, a, p, 0.001f);
  r.Mesure(4, a, p, 0.002f);
  return r;
}

TEST_F(Compensation_Test, Sans_Surabondance_Converge_Sur_Les_Corrections) {
  const Reseau r = Point_Lance();
  d.Inverser = true;
  EXPECT_EQ(Calcule(r, 5.0), Statut_Calcul::Termine);
  EXPECT_LT(Ecart_A_La_Verite(r), 1e-4);
  EXPECT_GE(d.NumIteration, 2);
  EXPECT_EQ(d.Sigma0, 1.0f);
  for (int i = 1; i <= 3; ++i) EXPECT_GT(d.Mesures[i].VarianceCalculee, 0.0f);
  std::string l = Listing();
  EXPECT_EQ(Occurrences(l, "Pas de surabondance : précisions calculées avec sigma 0 = 1\r\n"), 1) << l;
  EXPECT_EQ(l.find("nan"), std::string::npos);
}

// A point between two fixed points, with two horizontal distances whose circles do not
// meet: the corrections wander and the run stops at the tenth iteration.
Reseau Reseau_Sans_Solution() {
  Reseau r;
  int a = r.Point("A", 0, 0, 0, Contrainte_XYZ, 0.001f, 0.001f);
  int b = r.Point("B", 100, 0, 0, Contrainte_XYZ, 0.001f, 0.001f);
  int p = r.Point("P", 50, 10, 0);
  r.Mesure(2, a, p, 0.002f);
  r.Mesure(2, b, p, 0.002f);
  r.Mesure(4, a, p, 0.002f);
  return r;
}

void Distances_Impossibles(Donnees& d) {
  d.Mesures[1].Valeur = 40;
  d.Mesures[2].Valeur = 40;
}

TEST_F(Compensation_Test, Non_Convergence_Arret_A_La_Dixieme_Iteration) {
  Reseau r = Reseau_Sans_Solution();
  r.Charge(d, 0);
  Distances_Impossibles(d);
  Prepare_Calcul(d);
  EXPECT_EQ(Calcul_Compensation(d, ui), Statut_Calcul::Non_Converge);
  EXPECT_EQ(d.NumIteration, 10);
  std::string l = Listing();
  EXPECT_NE(l.find("Sigma_0 avant itération  10 : "), std::string::npos) << l;
  EXPECT_EQ(l.find("Sigma_0 avant itération  11 : "), std::string::npos);
}

TEST_F(Compensation_Test, Recalculer_Apres_Dix_Iterations_Borne_La_Serie) {
  Reseau r = Reseau_Sans_Solution();
  r.Charge(d, 0);
  Distances_Impossibles(d);
  Prepare_Calcul(d);
  ui.Reponses_Revue = {Choix_Revue::Recalculer, Choix_Revue::Accepter};
  EXPECT_EQ(Calcul_Compensation(d, ui), Statut_Calcul::Non_Converge);
  EXPECT_EQ(ui.Revues, 2);
  EXPECT_EQ(d.NumIteration, 20);
}

TEST_F(Compensation_Test, Recalculer_Continue_La_Numerotation) {
  Reseau r = Reseau_Complet();
  ui.Reponses_Revue = {Choix_Revue::Recalculer, Choix_Revue::Accepter};
  EXPECT_EQ(Calcule(r, 0.8), Statut_Calcul::Termine);
  EXPECT_EQ(ui.Revues, 2);
  EXPECT_LT(Ecart_A_La_Verite(r), 1e-4);
  std::string l = Listing();
  for (int i = 1; i <= d.NumIteration; ++i) {
    char t[64];
    std::snprintf(t, sizeof t, "Sigma_0 avant itération %3d : ", i);
    EXPECT_EQ(Occurrences(l, t), 1) << i;
  }
}

// A close asked at a pass of the events in one stage of the run (the status bar shows it;
// on these exact readings the series ends at its third iteration, when the corrections
// have vanished):
// the run stops there, writes no result, and says it was cancelled; once the results are
// being written, they all are first.
struct Cas_Fermeture {
  const char* Nom;
  const char* Etape;      // panel 4 when the close is asked
  const char* Iteration;  // panel 2 then, or nullptr for any
  bool Compenser;
  Statut_Calcul Statut;
  int32_t Iterations;     // NumIteration at the end
  int Revues;
};

class Fermeture_Pendant : public Compensation_Test, public ::testing::WithParamInterface<Cas_Fermeture> {};

TEST_P(Fermeture_Pendant, L_Etape_Arrete_Le_Calcul) {
  const Cas_Fermeture& c = GetParam();
  Reseau r = Reseau_Complet();
  d.Compenser = c.Compenser;
  d.Inverser = c.Compenser;
  ui.Fermer_Si = [&c](const Interface_Test& u) {
    return u.Panneaux[4].rfind(c.Etape, 0) == 0 && (!c.Iteration || u.Panneaux[2] == c.Iteration);
  };
  EXPECT_EQ(Calcule(r, 0.8), c.Statut);
  EXPECT_TRUE(d.Fermeture_Demandee);
  EXPECT_EQ(d.NumIteration, c.Iterations);
  EXPECT_EQ(ui.Revues, c.Revues);
  EXPECT_EQ(fs::exists(dossier / "res.new"), c.Statut == Statut_Calcul::Termine);
}

INSTANTIATE_TEST_SUITE_P(
    Etapes, Fermeture_Pendant,
    ::testing::Values(
        Cas_Fermeture{"structure", "structure", nullptr, true, Statut_Calcul::Annule, 0, 0},
        Cas_Fermeture{"equations_de_la_premiere_iteration", "équations", "itération 0", true, Statut_Calcul::Annule, 0,
                      0},
        Cas_Fermeture{"factorisation", "factorisation", "itération 0", true, Statut_Calcul::Annule, 0, 0},
        Cas_Fermeture{"solution", "solution", "itération 0", true, Statut_Calcul::Annule, 0, 0},
        Cas_Fermeture{"equations_de_la_deuxieme_iteration", "équations", "itération 1", true, Statut_Calcul::Annule,
                      1, 0},
        Cas_Fermeture{"revue", "revue des résidus", nullptr, true, Statut_Calcul::Annule, 3, 0},
        Cas_Fermeture{"equations_de_l_inverse", "inverse : équations", nullptr, true, Statut_Calcul::Annule, 3, 1},
        Cas_Fermeture{"factorisation_de_l_inverse", "inverse : factorisation", nullptr, true, Statut_Calcul::Annule,
                      3, 1},
        Cas_Fermeture{"inverse", "inverse", nullptr, true, Statut_Calcul::Annule, 3, 1},
        Cas_Fermeture{"precisions", "précisions", nullptr, true, Statut_Calcul::Annule, 3, 1},
        Cas_Fermeture{"resultats_ecrits_d_abord", "résidus", nullptr, true, Statut_Calcul::Termine, 3, 1},
        Cas_Fermeture{"sans_compenser", "résidus avant compensation", nullptr, false, Statut_Calcul::Annule, 0, 0}),
    [](const ::testing::TestParamInfo<Cas_Fermeture>& i) { return std::string(i.param.Nom); });

TEST_F(Compensation_Test, Simulation_Une_Iteration_Sigma_Un) {
  Reseau r = Reseau_Complet();
  d.Simuler = true;
  d.Inverser = true;
  EXPECT_EQ(Calcule(r, 0.0), Statut_Calcul::Termine);
  EXPECT_EQ(d.NumIteration, 1);
  EXPECT_EQ(d.Sigma0, 1.0f);
  for (int i = 1; i <= d.NbMesures(); ++i) {
    if (d.Mesures[i].Code == Mes_Coincidence_Plani) continue;
    EXPECT_EQ(d.Mesures[i].Residu, 0.0f) << i;
    EXPECT_GT(d.Mesures[i].VarianceCalculee, 0.0f) << i;
  }
  std::string l = Listing();
  EXPECT_NE(l.find("Sigma_0 avant itération   1 : "), std::string::npos);
}

TEST_F(Compensation_Test, Sans_Compenser_Residus_Avant_Compensation) {
  Reseau r = Reseau_Complet();
  d.Compenser = false;
  ui.Reponses_Revue = {Choix_Revue::Recalculer, Choix_Revue::Accepter};
  EXPECT_EQ(Calcule(r, 0.8), Statut_Calcul::Termine);
  EXPECT_EQ(d.NumIteration, 0);
  EXPECT_GT(ui.Pompes, 0);  // the window answers without an adjustment too
  EXPECT_EQ(ui.Revues, 2);
  EXPECT_EQ(ui.Panneaux[2], "itération 0");
  std::string l = Listing();
  EXPECT_EQ(Occurrences(l, "Résidus avant compensation \r\n"), 2);
  EXPECT_EQ(l.find("Résidus après compensation"), std::string::npos);
  EXPECT_FALSE(fs::exists(dossier / "res.new"));
}

TEST_F(Compensation_Test, Divergence_Arrete_Le_Calcul) {
  Reseau r;
  int a = r.Point("A", 0, 0, 0, Contrainte_XYZ, 0.001f, 0.001f);
  int p = r.Point("P", 1000, 0, 0);
  r.Mesure(2, a, p, 0.002f);
  r.Mesure(8, a, p, 0.001f);
  r.Mesure(4, a, p, 0.002f);
  r.Charge(d, 0);
  d.Mesures[1].Valeur = 2e7;  // farther than a quarter of the earth
  Prepare_Calcul(d);
  EXPECT_EQ(Calcul_Compensation(d, ui), Statut_Calcul::Erreur_Donnees);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], "Divergence du calcul");
  EXPECT_EQ(ui.Revues, 0);
  EXPECT_FALSE(fs::exists(dossier / "res.new"));
  std::string l = Listing();
  EXPECT_EQ(Occurrences(l, "Divergence du calcul\r\n"), 1);
}

TEST_F(Compensation_Test, Mesures_Degenerees_Une_Boite_Par_Calcul) {
  Reseau r = Reseau_Complet();
  // A distance between F and G, which share their plan position, and a measure without
  // standard deviation.
  r.Mesure(2, 5, 6, 0.002f);
  r.Mesure(6, 5, 6, 0.002f);
  r.Mesure(1, 1, 3, 0.0f);
  d.Inverser = true;
  EXPECT_EQ(Calcule(r, 0.0), Statut_Calcul::Termine);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_NE(ui.Boites[0].find("3 mesures signalées dans le listing"), std::string::npos) << ui.Boites[0];
  std::string l = Listing();
  EXPECT_EQ(Occurrences(l, "mesure entre points confondus F G\r\n"), 1);
  EXPECT_EQ(Occurrences(l, "angle zénithal d'une visée verticale F G"), 1);
  EXPECT_EQ(Occurrences(l, "mesure d'écart type nul A C"), 1);
  EXPECT_LT(Ecart_A_La_Verite(r), 1e-4);
}

TEST_F(Compensation_Test, Sauve_Inverse_Liste_Les_Inconnues) {
  Reseau r = Reseau_Complet();
  d.Inverser = true;
  d.SauveInverse = true;
  EXPECT_EQ(Calcule(r, 0.3), Statut_Calcul::Termine);
  std::string f = dossier.Lit("##INVERS##.MAT");
  EXPECT_EQ(f.rfind("Inconnue 1\r\nInconnue 2\r\n", 0), 0u);
  EXPECT_EQ(Occurrences(f, "\r\n"), 21);
  EXPECT_NE(f.find("Inconnue 21\r\n"), std::string::npos);
}

TEST_F(Compensation_Test, Inverser_Sans_Sauver_Pas_De_Fichier) {
  Reseau r = Reseau_Complet();
  d.Inverser = true;
  EXPECT_EQ(Calcule(r, 0.3), Statut_Calcul::Termine);
  EXPECT_FALSE(fs::exists(dossier / "##INVERS##.MAT"));
  EXPECT_TRUE(d.InverseDisponible);
}

TEST(Structure_Inconnues, Station_A_Deux_Tours_Et_Une_Image) {
  Donnees d;
  for (int k = 0; k < 3; ++k) d.Points.Ajoute(Type_Point{});
  d.Tours.resize(3);
  d.Tours[1].Station = 2;
  d.Tours[2].Station = 2;
  Type_Cliche c;
  c.Station = 2;
  c.PremiereMesure = 1;
  c.DerniereMesure = 0;
  d.Cliches.Ajoute(c);
  Type_Capteur cap;
  cap.Calibre = true;
  d.Capteurs.Ajoute(cap);
  d.NbCapteursCalibres = 1;
  Type_Mesure m;
  m.Code = Mes_Distance;
  m.Station = 1;
  m.Vise = 3;
  d.Mesures.Ajoute(m);
  TMC s(4);
  Structure_Inconnues(d, s);
  EXPECT_EQ(s.Lit_Taille_Noeud(1), 3);
  EXPECT_EQ(s.Lit_Taille_Noeud(2), 8);
  EXPECT_EQ(s.Lit_Taille_Noeud(3), 3);
  EXPECT_EQ(s.Lit_Taille_Noeud(4), 8);
  EXPECT_EQ(d.Points[1].PremiereInconnue, 1);
  EXPECT_EQ(d.Points[2].PremiereInconnue, 4);
  EXPECT_EQ(d.Tours[1].InconnueV0, 7);
  EXPECT_EQ(d.Tours[2].InconnueV0, 8);
  EXPECT_EQ(d.Cliches[1].PremiereInconnue, 9);
  EXPECT_EQ(d.Points[3].PremiereInconnue, 12);
  EXPECT_EQ(d.Capteurs[1].PremiereInconnue, 15);
  s.Nb_Essais = 0;
  s.Prepare();
  EXPECT_EQ(s.Nb_Inconnues, 22);
}

TEST(Exemple, Le_Projet_Du_Readme_Se_Compense) {
  const fs::path source = fs::path(QUILOM_TEST_DATA) / "reseau";
  if (!fs::exists(source / "reseau.cor")) GTEST_SKIP() << "pas de projet d'exemple";
  Dossier_Test dossier;
  for (const char* f : {"reseau.cor", "reseau.obs"}) fs::copy_file(source / f, dossier / f);
  Donnees d;
  d.DossierCourant = dossier.Chemin();
  d.NomChantier = "essai.qlx";
  Interface_Test ui;
  Demande_Calcul q;
  q.Coordonnees = "reseau.cor";
  q.Observations = "reseau.obs";
  q.Sortie = "reseau";
  q.Compenser = true;
  q.Inverser = true;
  EXPECT_EQ(BBCalculClick(d, ui, q), Statut_Calcul::Termine);
  EXPECT_TRUE(ui.Boites.empty()) << ui.Boites[0];
  EXPECT_GT(d.NumIteration, 0);
  EXPECT_LT(d.Sigma0, 5.0f);
  std::string l = dossier.Lit("reseau.qlm");
  EXPECT_NE(l.find("Sigma_0 avant itération   1 : "), std::string::npos) << l;
  EXPECT_EQ(l.find("nan"), std::string::npos);
  EXPECT_TRUE(fs::exists(dossier / "reseau.new"));
}

TEST(Exemple, Geometrie_Degeneree_Par_Les_Fichiers) {
  Dossier_Test dossier;
  // B lies exactly above A: a slope distance is fine, a horizontal distance and a zenith
  // angle between them are not; C and D coincide.
  dossier.Ecrit("pts.cor",
                "1 A 1000 2000 100 0.001 0.001\r\n"
                "0 B 1000 2000 110 0 0\r\n"
                "1 C 1200 2000 100 0.001 0.001\r\n"
                "0 D 1200 2000 100 0 0\r\n"
                "1 E 1000 2300 100 0.001 0.001\r\n");
  dossier.Ecrit("obs.obs",
                "1 A B 10 0.002 0 0 0\r\n"
                "2 A B 0 0.002 0 0 0\r\n"
                "6 A B 0 0.001 0 0 0\r\n"
                "1 C D 0 0.002 0 0 0\r\n"
                "4 C D 0 0.002 0 0 0\r\n"
                "2 E D 360.555128 0.002 0 0 0\r\n"
                "2 A D 200 0.002 0 0 0\r\n"
                "2 E B 300 0.002 0 0 0\r\n"
                "2 C B 200 0.002 0 0 0\r\n"
                "1 A C 200 0 0 0 0\r\n");
  Donnees d;
  d.DossierCourant = dossier.Chemin();
  d.NomChantier = "essai.qlx";
  Interface_Test ui;
  Demande_Calcul q;
  q.Coordonnees = "pts.cor";
  q.Observations = "obs.obs";
  q.Sortie = "res";
  q.Compenser = true;
  q.Inverser = true;
  EXPECT_EQ(BBCalculClick(d, ui, q), Statut_Calcul::Termine);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_NE(ui.Boites[0].find("4 mesures signalées"), std::string::npos) << ui.Boites[0];
  const std::string l = dossier.Lit("res.qlm");
  EXPECT_EQ(Occurrences(l, "mesure entre points confondus A B"), 1) << l;
  EXPECT_EQ(Occurrences(l, "angle zénithal d'une visée verticale A B"), 1) << l;
  EXPECT_EQ(Occurrences(l, "mesure entre points confondus C D"), 1) << l;
  EXPECT_EQ(Occurrences(l, "mesure d'écart type nul A C"), 1) << l;
  for (const char* mauvais : {"nan", "inf", "NaN"}) {
    EXPECT_EQ(l.find(mauvais), std::string::npos) << mauvais;
    EXPECT_EQ(dossier.Lit("res.new").find(mauvais), std::string::npos) << mauvais;
  }
  EXPECT_NEAR(d.Points[2].Z, 110.0, 1e-4) << l;
}

namespace {

// A review that changes the data before asking for a new series, as a person who
// corrects observations would.
class Revue_Qui_Corrige : public Interface_Test {
 public:
  std::function<void(Donnees&)> Correction;
  Choix_Revue Revue_Residus(Donnees& d) override {
    ++Revues;
    if (Revues == 1) {
      Correction(d);
      return Choix_Revue::Recalculer;
    }
    return Choix_Revue::Accepter;
  }
};

}  // namespace

TEST(Compensation_Series, Serie_Apres_Recalculer_S_Arrete_A_La_Dixieme_Du_Calcul) {
  Dossier_Test dossier;
  Donnees d;
  d.DossierCourant = dossier.Chemin();
  d.NomSortie = "res.qlm";
  d.Compenser = true;
  ASSERT_TRUE(d.FichierListing.Cree(dossier / "res.qlm"));
  Reseau r = Reseau_Sans_Solution();
  r.Charge(d, 0.5);  // consistent distances: the first series converges
  Prepare_Calcul(d);
  Revue_Qui_Corrige ui;
  int32_t premiere_serie = -1;
  ui.Correction = [&](Donnees& e) {
    premiere_serie = e.NumIteration;
    Distances_Impossibles(e);
  };
  EXPECT_EQ(Calcul_Compensation(d, ui), Statut_Calcul::Non_Converge);
  EXPECT_GE(premiere_serie, 2);
  EXPECT_LT(premiere_serie, 10);
  EXPECT_EQ(ui.Revues, 2);
  EXPECT_EQ(d.NumIteration, 10);
}

// The figures of the verdict against counts made by hand on networks of known redundancy:
// equations of the measures (a same planimetric position gives two) and of the
// constraints, unknowns (three a point, one a round) solved or held (those that no
// equation reaches and the datum that no known point gives), redundancy.
struct Comptes_Attendus {
  int32_t Mesures, Contraintes, Resolues, Tenues;
};

void Verifie_Comptes(const Type_Verdict& v, const Comptes_Attendus& a) {
  EXPECT_TRUE(v.Calcule);
  EXPECT_EQ(v.Equations_Mesures, a.Mesures);
  EXPECT_EQ(v.Equations_Contraintes, a.Contraintes);
  EXPECT_EQ(v.Inconnues_Resolues, a.Resolues);
  EXPECT_EQ(v.Inconnues_Tenues, a.Tenues);
  EXPECT_EQ(v.Surabondance, a.Mesures + a.Contraintes - a.Resolues);
}

// The issue that the interval of r = 2 gives, from the closed form of chi-squared with two
// degrees of freedom (exponential): q(p) = -2 ln(1 - p).
Issue_Test Issue_Deux_Degres(double s0) {
  if (s0 < std::sqrt(-std::log(0.975))) return Issue_Test::Trop_Petit;
  if (s0 > std::sqrt(-std::log(0.025))) return Issue_Test::Trop_Grand;
  return Issue_Test::Accepte;
}

TEST_F(Compensation_Test, Verdict_Reseau_Complet) {
  // 3 stations with 4 sights each (direction, zenith angle, distance): 36 measures, then 7
  // more, of which one same planimetric position: 44 equations; A and B held in X, Y, Z:
  // 6 constraints; 6 points and 3 rounds: 21 unknowns, all solved; r = 29.
  EXPECT_EQ(Calcule(Reseau_Complet(), 0.5), Statut_Calcul::Termine);
  Verifie_Comptes(d.Verdict, {44, 6, 21, 0});
  EXPECT_EQ(d.Verdict.Surabondance, 29);
  EXPECT_TRUE(d.Verdict.Converge);
  // Exact readings: sigma nought is a rounding, far below its interval.
  EXPECT_EQ(d.Verdict.Issue, Issue_Test::Trop_Petit);
  const std::string l = Listing();
  EXPECT_EQ(Occurrences(l, "Surabondance                     :       29\r\n"), 1) << l;
  EXPECT_EQ(Occurrences(l, "Test global du sigma_0 à 5 %     : sigma_0 trop petit : écarts types trop grands\r\n"), 1)
      << l;
}

TEST_F(Compensation_Test, Verdict_Nivellement_Seul) {
  // Height differences only, one point held in height: the plan of the four points is
  // reached by no equation and held (8 unknowns), their heights solved (4); 5 measures and
  // 1 constraint: r = 2, though the listing counts 12 unknowns.
  Reseau r;
  int a = r.Point("A", 0, 0, 10, Contrainte_Z, 0, 0.001f), b = r.Point("B", 400, 0, 12),
      c = r.Point("C", 380, 350, 15), e = r.Point("E", -20, 330, 11);
  for (auto [s, t] : {std::pair{a, b}, {b, c}, {c, e}, {e, a}, {a, c}}) r.Mesure(4, s, t, 0.002f);
  // Errors of the size of the standard deviations.
  const double bruit[] = {0.0021, -0.0013, 0.0017, 0.0009, -0.0024};
  for (size_t k = 0; k < r.Mesures.size(); ++k) r.Mesures[k].Bruit = bruit[k];
  EXPECT_EQ(Calcule(r, 0.3), Statut_Calcul::Termine);
  Verifie_Comptes(d.Verdict, {5, 1, 4, 8});
  EXPECT_EQ(d.Verdict.Surabondance, 2);
  EXPECT_NEAR(d.Verdict.Sigma0, d.Sigma0, 1e-6 * d.Sigma0);
  EXPECT_GT(d.Verdict.Sigma0, 0.1);
  EXPECT_EQ(d.Verdict.Issue, Issue_Deux_Degres(d.Verdict.Sigma0));
  const std::string l = Listing();
  EXPECT_EQ(Occurrences(l, "Nombre d'inconnues               :       12\r\n"), 1) << l;
  EXPECT_EQ(Occurrences(l, "Inconnues résolues               :        4\r\n"), 1) << l;
  EXPECT_EQ(Occurrences(l, "Inconnues tenues                 :        8\r\n"), 1) << l;
}

TEST_F(Compensation_Test, Verdict_Datum_Libre) {
  // Horizontal distances and height differences of four points, no known point: the plan
  // leaves two shifts and a turn free, the heights a shift (4 held of 12). 6 distances
  // where 5 fix the shape, 6 height differences where 3 fix it: r = 4.
  EXPECT_EQ(Calcule(Quadrilatere_Libre(), 0.3), Statut_Calcul::Termine);
  Verifie_Comptes(d.Verdict, {12, 0, 8, 4});
  EXPECT_EQ(d.Verdict.Surabondance, 4);
}

TEST_F(Compensation_Test, Verdict_Sans_Surabondance_Pas_De_Test) {
  // A known point and a point fixed by one distance, one bearing and one height
  // difference: 3 + 3 equations for 6 unknowns.
  EXPECT_EQ(Calcule(Point_Lance(), 5.0), Statut_Calcul::Termine);
  Verifie_Comptes(d.Verdict, {3, 3, 6, 0});
  EXPECT_EQ(d.Verdict.Surabondance, 0);
  EXPECT_EQ(d.Verdict.Issue, Issue_Test::Sans_Surabondance);
  EXPECT_EQ(Phrase_Verdict(d.Verdict), "Test global : aucun, sans surabondance");
  const std::string l = Listing();
  EXPECT_EQ(Occurrences(l, "Test global du sigma_0 à 5 %     : aucun, sans surabondance\r\n"), 1) << l;
  EXPECT_EQ(l.find("Sigma_0 final"), std::string::npos) << l;
  EXPECT_EQ(l.find("Intervalle du sigma_0"), std::string::npos) << l;
}

TEST_F(Compensation_Test, Verdict_Serie_Non_Convergee) {
  Reseau_Sans_Solution().Charge(d, 0);
  Distances_Impossibles(d);
  Prepare_Calcul(d);
  EXPECT_EQ(Calcul_Compensation(d, ui), Statut_Calcul::Non_Converge);
  EXPECT_EQ(d.Verdict.Iterations, 10);
  EXPECT_FALSE(d.Verdict.Converge);
  const std::string l = Listing();
  EXPECT_EQ(Occurrences(l, "Itérations de la série           :       10, non convergée\r\n"), 1) << l;
  // The message window that says so ends with the verdict.
  ASSERT_EQ(ui.Fenetres_Messages.size(), 1u);
  const std::vector<std::string>& m = ui.Fenetres_Messages[0];
  ASSERT_GE(m.size(), 3u);
  EXPECT_EQ(m.back(), Lignes_Verdict(d.Verdict).back());
  EXPECT_NE(std::find(m.begin(), m.end(), "Itérations de la série           :       10, non convergée"), m.end());
}
