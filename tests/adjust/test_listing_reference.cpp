// The listing of a whole run on a small network with every kind of observation, compared
// byte for byte with a reference, and its numbers checked against an independent truth:
// the network is made from known coordinates, every measure is taken twice with errors of
// opposite signs (so the known coordinates are the exact least-squares solution and every
// residual is the error put in), and the precisions come from a dense inverse built here
// from the independent vector model of Modele_Reseau.h.
//
// When a deliberate change of the listing alters the reference, run this test once with
// QUILOM_ECRIT_REFERENCE=1 in the environment: it rewrites tests/data/listing_reference/
// reseau.qlm, and the checks against the truth must still pass before it is committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Calcul.h"
#include "Chantier.h"
#include "Ellipsoides.h"
#include "Fichiers.h"
#include "Lecture.h"
#include "Modele_Reseau.h"
#include "Nombres.h"
#include "Outils_Test.h"

namespace {

using modele::PI;

// The sphere of a run at latitude 45 degrees, origin at height 0.
using modele::R45;
constexpr double Refraction = 0.125;

struct Point_Vrai {
  const char* Nom;
  double x, y, z;
  int Contrainte;
};

// A measure line: code, station, target, error put in (metres, or grades for angles),
// constant standard deviation (same units), heights; `tour` is the round of a direction.
struct Ligne_Mesure {
  int Code, S, T;
  double Erreur;
  double Sigma;
  double Hs, Ht;
  int Tour;
  bool Actif;
};

const std::vector<Point_Vrai> Points_Vrais = {
    {"A", -300, -200, 100, 1}, {"B", 450, -150, 104, 1}, {"C", 380, 520, 121, 0},
    {"E", -250, 480, 95, 0},   {"F", 60, 90, 110, 0},    {"G", 60, 90, 112.5, 0},
};
const double V0_Vrais[2] = {0.4, 5.9};  // radians, rounds at A then F

// Every measure twice: the second with twice the standard deviation and minus four times
// the error, so that the weighted errors of a pair cancel (the true coordinates stay the
// exact solution) while no two residuals are alike. One inactive blunder.
std::vector<Ligne_Mesure> Mesures_Reseau() {
  std::vector<Ligne_Mesure> m;
  auto paire = [&m](int code1, int code2, int s, int t, double e, double sigma, double hs, double ht, int tour) {
    m.push_back({code1, s, t, e, sigma, hs, ht, tour, true});
    m.push_back({code2, s, t, -4 * e, 2 * sigma, hs, ht, tour, true});
  };
  // Station A: a round, zenith angles, distances of the three kinds.
  paire(7, 5, 1, 2, 0.0011, 0.0010, 1.5, 1.6, 1);
  paire(5, 5, 1, 3, 0.0013, 0.0010, 1.5, 1.6, 1);
  paire(5, 5, 1, 4, -0.0007, 0.0010, 1.5, 1.6, 1);
  paire(5, 5, 1, 5, 0.0009, 0.0010, 1.5, 1.6, 1);
  paire(6, 6, 1, 3, 0.0017, 0.0020, 1.5, 1.6, 0);
  paire(1, 1, 1, 3, 0.0013, 0.0020, 1.5, 1.6, 0);
  paire(3, 3, 1, 4, -0.0021, 0.0020, 1.5, 1.6, 0);
  paire(2, 2, 1, 5, 0.0007, 0.0020, 1.5, 1.6, 0);
  // Station F: a round, distances, a zenith angle.
  paire(7, 5, 5, 1, 0.0008, 0.0010, 1.45, 1.6, 2);
  paire(5, 5, 5, 2, -0.0012, 0.0010, 1.45, 1.6, 2);
  paire(5, 5, 5, 3, 0.0006, 0.0010, 1.45, 1.6, 2);
  paire(5, 5, 5, 4, 0.0014, 0.0010, 1.45, 1.6, 2);
  paire(1, 1, 5, 2, 0.0011, 0.0020, 1.45, 1.6, 0);
  paire(1, 1, 5, 3, -0.0016, 0.0020, 1.45, 1.6, 0);
  paire(1, 1, 5, 4, 0.0009, 0.0020, 1.45, 1.6, 0);
  paire(6, 6, 5, 3, -0.0023, 0.0020, 1.45, 1.6, 0);
  // C to E: a bearing and a height difference; F to G: height difference and same plan.
  paire(8, 8, 3, 4, 0.0012, 0.0010, 0, 0, 0);
  paire(4, 4, 3, 4, 0.0019, 0.0030, 1.4, 1.3, 0);
  paire(4, 4, 5, 6, 0.0006, 0.0010, 0, 0, 0);
  m.push_back({9, 5, 6, 0, 0.0010, 0, 0, 0, true});
  // G to C: horizontal distance and zenith angle.
  paire(2, 2, 6, 3, -0.0014, 0.0020, 0, 0, 0);
  paire(6, 6, 6, 3, 0.0015, 0.0020, 0, 1.6, 0);
  // A blunder of 5 cm, excluded.
  m.push_back({1, 3, 4, 0.05, 0.0020, 1.4, 1.3, 0, false});
  return m;
}

// The true value of a measure: metres, or radians for angles, for unknowns x (x, y, z of
// each point, then the orientations of the rounds).
double Valeur_Vraie(const Ligne_Mesure& m, const std::vector<double>& x) {
  auto lieu = [&x](int p) { return modele::Lieu{x[3 * (p - 1)], x[3 * (p - 1) + 1], x[3 * (p - 1) + 2]}; };
  const double v0 = m.Tour ? x[18 + m.Tour - 1] : 0;
  return modele::Observation(m.Code, R45, Refraction, lieu(m.S), m.Hs, lieu(m.T), m.Ht, v0);
}

std::vector<double> Inconnues_Vraies() {
  std::vector<double> x;
  for (const Point_Vrai& p : Points_Vrais) x.insert(x.end(), {p.x, p.y, p.z});
  x.push_back(V0_Vrais[0]);
  x.push_back(V0_Vrais[1]);
  return x;
}

double Grades(double radians) {
  double g = radians * 200 / PI;
  while (g < 0) g += 400;
  while (g >= 400) g -= 400;
  return g;
}

std::string Fichier_Observations(const std::vector<Ligne_Mesure>& mesures, size_t debut, size_t fin) {
  const std::vector<double> x = Inconnues_Vraies();
  std::string t;
  for (size_t k = debut; k < fin; ++k) {
    const Ligne_Mesure& m = mesures[k];
    double v = 0;
    if (m.Code != 9) {
      v = Valeur_Vraie(m, x);
      v = m.Code >= 5 ? Grades(v) + m.Erreur : v + m.Erreur;
    }
    t += plateforme::Format_Entier(m.Actif ? m.Code : -m.Code) + " " + Points_Vrais[m.S - 1].Nom + " " +
         Points_Vrais[m.T - 1].Nom + " " + plateforme::Format_Fixe(v, 0, 10) + " " +
         plateforme::Format_Fixe(m.Sigma, 0, 4) + " 0 " + plateforme::Format_Fixe(m.Hs, 0, 2) + " " +
         plateforme::Format_Fixe(m.Ht, 0, 2) + "\r\n";
  }
  return t;
}

struct Reference_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  Interface_Test ui;
  std::vector<Ligne_Mesure> mesures = Mesures_Reseau();

  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
    d.NomChantier = "reseau.qlx";
    d.OrigineDonnee = true;
    d.Origine = {0, 0, 0};
    std::string cor = "* Réseau de référence\r\n";
    int k = 0;
    for (const Point_Vrai& p : Points_Vrais) {
      double X, Y;
      // Free points start some decimetres away from the truth.
      const double e = p.Contrainte ? 0 : 0.3;
      modele::Vers_Projection(p.x + e * ((k % 3) - 1 + 0.5), p.y - e * ((k % 2) + 0.5), X, Y);
      const double Z = p.z + (p.Contrainte ? 0 : 0.05);
      cor += plateforme::Format_Entier(p.Contrainte) + " " + p.Nom + " " + plateforme::Format_Fixe(X, 0, 6) + " " +
             plateforme::Format_Fixe(Y, 0, 6) + " " + plateforme::Format_Fixe(Z, 0, 6) +
             (p.Contrainte ? " 0.001 0.001\r\n" : " 0 0\r\n");
      ++k;
    }
    dossier.Ecrit("reseau.cor", cor);
    // The measures of station F in an included file.
    size_t debut_f = 16, fin_f = 32;
    dossier.Ecrit("reseau.obs", "* Station A\r\n" + Fichier_Observations(mesures, 0, debut_f) + "@stf\r\n" +
                                    "* Autres visées\r\n" + Fichier_Observations(mesures, fin_f, mesures.size()));
    dossier.Ecrit("stf.obs", Fichier_Observations(mesures, debut_f, fin_f));
  }
  Statut_Calcul Lance() {
    Demande_Calcul q;
    q.Coordonnees = "reseau.cor";
    q.Observations = "reseau.obs";
    q.Sortie = "reseau";
    q.Compenser = true;
    q.Inverser = true;
    return BBCalculClick(d, ui, q);
  }
};

// ---------------------------------------------------------------------------
// The independent truth: the dense normal matrix of the linearised problem at the true
// values, with partial derivatives taken numerically from the vector model.

struct Verite {
  std::vector<double> q;        // variance of each measure's computed value (weight units)
  std::vector<double> sigma;    // standard deviation (metres or radians)
  std::vector<double> residu;   // computed minus observed (metres or radians)
  std::vector<double> Q;        // inverse of the normal matrix, 20 x 20
  double sigma0 = 0;
  int equations = 0;            // active rows of the dense model, the ties of A and B included
};

constexpr int N_Inc = 20;

double Radians(double grades) { return grades * PI / 200; }

std::vector<double> Inverse(std::vector<double> a, int n) {
  std::vector<double> b(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) b[i * n + i] = 1;
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r * n + c]) > std::fabs(a[piv * n + c])) piv = r;
    for (int j = 0; j < n; ++j) {
      std::swap(a[c * n + j], a[piv * n + j]);
      std::swap(b[c * n + j], b[piv * n + j]);
    }
    const double p = a[c * n + c];
    for (int j = 0; j < n; ++j) {
      a[c * n + j] /= p;
      b[c * n + j] /= p;
    }
    for (int r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = a[r * n + c];
      if (f == 0) continue;
      for (int j = 0; j < n; ++j) {
        a[r * n + j] -= f * a[c * n + j];
        b[r * n + j] -= f * b[c * n + j];
      }
    }
  }
  return b;
}

Verite Calcule_Verite(const std::vector<Ligne_Mesure>& mesures) {
  const std::vector<double> x0 = Inconnues_Vraies();
  std::vector<std::vector<double>> lignes;  // design rows
  std::vector<double> poids;
  std::vector<std::vector<int>> lignes_de(mesures.size());
  Verite v;
  auto ajoute = [&](std::vector<double> a, double s) {
    lignes.push_back(std::move(a));
    poids.push_back(1 / (s * s));
    return static_cast<int>(lignes.size()) - 1;
  };
  for (size_t k = 0; k < mesures.size(); ++k) {
    const Ligne_Mesure& m = mesures[k];
    const bool angle = m.Code >= 5 && m.Code <= 8;
    const double s = angle ? Radians(m.Sigma) : m.Sigma;
    v.sigma.push_back(s);
    if (m.Code == 9) {
      v.residu.push_back(0);
      for (int axe = 0; axe < 2; ++axe) {
        std::vector<double> a(N_Inc, 0.0);
        a[3 * (m.S - 1) + axe] = -1;
        a[3 * (m.T - 1) + axe] = 1;
        lignes_de[k].push_back(ajoute(a, s));
      }
      continue;
    }
    v.residu.push_back(-(angle ? Radians(m.Erreur) : m.Erreur));
    std::vector<double> a(N_Inc, 0.0);
    for (int j = 0; j < N_Inc; ++j) {
      const double h = j < 18 ? 1e-3 : 1e-6;
      std::vector<double> xp = x0, xm = x0;
      xp[j] += h;
      xm[j] -= h;
      double fp = Valeur_Vraie(m, xp), fm = Valeur_Vraie(m, xm);
      if (angle) {  // across north
        while (fp - fm > PI) fm += 2 * PI;
        while (fm - fp > PI) fp += 2 * PI;
      }
      a[j] = (fp - fm) / (2 * h);
    }
    if (m.Actif) {
      lignes_de[k].push_back(ajoute(a, s));
    } else {
      // Out of the normal matrix; its variance is still wanted.
      lignes.push_back(a);
      poids.push_back(0);
      lignes_de[k].push_back(static_cast<int>(lignes.size()) - 1);
    }
  }
  int n_equations = 0;
  for (double p : poids) n_equations += p > 0;
  // The tied points A and B.
  for (int p : {1, 2})
    for (int axe = 0; axe < 3; ++axe) {
      std::vector<double> a(N_Inc, 0.0);
      a[3 * (p - 1) + axe] = 1;
      ajoute(a, 0.001);
      ++n_equations;
    }
  std::vector<double> N(N_Inc * N_Inc, 0.0);
  for (size_t r = 0; r < lignes.size(); ++r)
    for (int i = 0; i < N_Inc; ++i)
      for (int j = 0; j < N_Inc; ++j) N[i * N_Inc + j] += lignes[r][i] * poids[r] * lignes[r][j];
  v.Q = Inverse(N, N_Inc);
  double somme = 0;
  for (size_t k = 0; k < mesures.size(); ++k) {
    double q = 0;
    for (int r : lignes_de[k]) {
      const std::vector<double>& a = lignes[static_cast<size_t>(r)];
      double qr = 0;
      for (int i = 0; i < N_Inc; ++i)
        for (int j = 0; j < N_Inc; ++j) qr += a[i] * v.Q[i * N_Inc + j] * a[j];
      q = std::max(q, qr);
    }
    v.q.push_back(q);
    if (mesures[k].Actif) somme += v.residu[k] * v.residu[k] / (v.sigma[k] * v.sigma[k]);
  }
  v.sigma0 = std::sqrt(somme / (n_equations - N_Inc));
  v.equations = n_equations;
  return v;
}

// Eigenvalues of a symmetric 3 x 3 matrix from its characteristic polynomial (the
// trigonometric solution), in decreasing order.
std::array<double, 3> Valeurs_Propres(const double c[3][3]) {
  const double p1 = c[0][1] * c[0][1] + c[0][2] * c[0][2] + c[1][2] * c[1][2];
  const double q = (c[0][0] + c[1][1] + c[2][2]) / 3;
  const double p2 = (c[0][0] - q) * (c[0][0] - q) + (c[1][1] - q) * (c[1][1] - q) + (c[2][2] - q) * (c[2][2] - q) + 2 * p1;
  const double p = std::sqrt(p2 / 6);
  double b[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) b[i][j] = (c[i][j] - (i == j ? q : 0)) / p;
  const double det = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) - b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                     b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
  const double r = std::clamp(det / 2, -1.0, 1.0);
  const double phi = std::acos(r) / 3;
  const double e1 = q + 2 * p * std::cos(phi);
  const double e3 = q + 2 * p * std::cos(phi + 2 * PI / 3);
  return {e1, 3 * q - e1 - e3, e3};
}

double Nombre(const std::string& ligne, size_t debut, size_t largeur) {
  double v = 0;
  EXPECT_TRUE(plateforme::Lit_Reel(ligne.substr(debut, largeur), v)) << "[" << ligne << "]";
  return v;
}

std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> l;
  size_t debut = 0;
  for (size_t p = texte.find("\r\n"); p != std::string::npos; p = texte.find("\r\n", debut)) {
    l.push_back(texte.substr(debut, p - debut));
    debut = p + 2;
  }
  return l;
}

// A tied point's displacement is zero: its sign is rounding noise, not information.
std::string Sans_Zero_Negatif(std::string t) {
  for (size_t p = t.find(" -0.000"); p != std::string::npos; p = t.find(" -0.000", p)) t.replace(p, 7, "  0.000");
  return t;
}

TEST_F(Reference_Test, Listing_De_Reference_Et_Verite_Independante) {
  ASSERT_EQ(Lance(), Statut_Calcul::Termine);
  EXPECT_TRUE(ui.Boites.empty());
  const std::string listing = dossier.Lit("reseau.qlm");

  // 1. Byte for byte against the reference.
  const fs::path reference = fs::path(QUILOM_TEST_DATA) / "listing_reference" / "reseau.qlm";
  if (std::getenv("QUILOM_ECRIT_REFERENCE")) {
    fs::create_directories(reference.parent_path());
    ASSERT_TRUE(plateforme::Ecrit_Tout(reference, listing));
  }
  std::string attendu;
  ASSERT_TRUE(plateforme::Lit_Tout(reference, attendu)) << reference;
  EXPECT_EQ(Sans_Zero_Negatif(listing), Sans_Zero_Negatif(attendu));

  // 2. The numbers of the listing against the independent truth.
  const Verite v = Calcule_Verite(mesures);
  const std::vector<double> x = Inconnues_Vraies();
  const std::vector<std::string> l = Lignes(listing);
  size_t i = 0;
  while (i < l.size() && l[i].rfind("Résidus après compensation", 0) != 0) ++i;
  ASSERT_LT(i, l.size());
  // Sigma nought of the last iteration.
  double sigma0_liste = 0;
  for (const std::string& t : l)
    if (t.rfind("Sigma_0 avant itération", 0) == 0) sigma0_liste = Nombre(t, t.size() - 12, 12);
  EXPECT_NEAR(sigma0_liste, v.sigma0, 2e-5);
  // The verdict: the dense model's rows and unknowns, its sigma nought, and the interval of
  // chi-squared with 30 degrees from printed quantiles (16.791 and 46.979).
  auto valeur = [&l](const std::string& debut) {
    for (const std::string& t : l)
      if (t.rfind(debut, 0) == 0) return t.substr(t.find(" : ") + 3);
    ADD_FAILURE() << debut;
    return std::string();
  };
  ASSERT_EQ(v.equations - N_Inc, 30);
  EXPECT_EQ(std::stoi(valeur("Équations des mesures actives")) + std::stoi(valeur("Équations de contrainte")),
            v.equations);
  EXPECT_EQ(std::stoi(valeur("Équations de contrainte")), 6);
  EXPECT_EQ(std::stoi(valeur("Inconnues résolues")), N_Inc);
  EXPECT_EQ(std::stoi(valeur("Inconnues tenues")), 0);
  EXPECT_EQ(std::stoi(valeur("Surabondance")), v.equations - N_Inc);
  EXPECT_NEAR(std::stod(valeur("Sigma_0 final")), v.sigma0, 2e-5);
  const std::string intervalle = valeur("Intervalle du sigma_0");
  EXPECT_NEAR(std::stod(intervalle.substr(0, 12)), std::sqrt(16.791 / 30), 2e-5) << intervalle;
  EXPECT_NEAR(std::stod(intervalle.substr(intervalle.size() - 12)), std::sqrt(46.979 / 30), 2e-5) << intervalle;
  ASSERT_GT(v.sigma0, std::sqrt(46.979 / 30));
  EXPECT_EQ(valeur("Test global du sigma_0"), "sigma_0 trop grand : fautes ou écarts types trop petits");

  std::vector<double> w(mesures.size(), 0.0);
  size_t k = 0;
  for (; i < l.size() && l[i] != "Les 20 plus gros résidus"; ++i) {
    const std::string& t = l[i];
    // Measure lines only: not the headings, the file lines or the comments.
    if (t.size() < 61 || t[0] == '=' || t[0] == '*' || t.substr(5, 7) == "Station" || t.substr(0, 8) == "        ")
      continue;
    ASSERT_LT(k, mesures.size());
    const Ligne_Mesure& m = mesures[k];
    SCOPED_TRACE(t);
    const bool angle = m.Code >= 5 && m.Code <= 8;
    EXPECT_EQ(t.substr(0, 8), plateforme::A_Droite(Points_Vrais[m.S - 1].Nom, 8));
    EXPECT_EQ(t.substr(10, 8), plateforme::A_Droite(Points_Vrais[m.T - 1].Nom, 8));
    EXPECT_EQ(t.substr(20, 4), Libelle_Type(m.Code));
    const double vraie = m.Code == 9 ? 0 : Valeur_Vraie(m, x);
    EXPECT_NEAR(Nombre(t, 24, 9), m.Sigma * (angle ? 1e4 : 1e3), 0.0501);
    EXPECT_NEAR(Nombre(t, 33, 12), angle ? Grades(vraie) : vraie, 1.2e-4);
    const double r = v.residu[k];
    if (angle) {
      EXPECT_NEAR(Nombre(t, 45, 8), -m.Erreur * 1e4, 0.5);
      const double dh = std::hypot(x[3 * (m.T - 1)] - x[3 * (m.S - 1)], x[3 * (m.T - 1) + 1] - x[3 * (m.S - 1) + 1]);
      EXPECT_NEAR(Nombre(t, 53, 8), r * dh * 1000, 0.0501);
    } else {
      EXPECT_EQ(t.substr(45, 8), std::string(8, ' '));
      EXPECT_NEAR(Nombre(t, 53, 8), r * 1000, 0.0501);
    }
    if (!m.Actif) {
      EXPECT_EQ(t.substr(61), "      ------");
    } else {
      const double s2 = v.sigma[k] * v.sigma[k];
      w[k] = s2 - v.q[k] > 0 ? r / std::sqrt(s2 - v.q[k]) : 0;
      EXPECT_NEAR(Nombre(t, 61, 8), w[k], 0.0052);
      EXPECT_NEAR(Nombre(t, 73, 7), (1 - v.q[k] / s2) * 100, 0.052);
      if (m.Code == 7) {
        EXPECT_NEAR(Nombre(t, 80, 10), Grades(x[18 + m.Tour - 1]), 6e-5);
      }
    }
    ++k;
  }
  EXPECT_EQ(k, mesures.size());

  // The 20 largest, in decreasing order (listing order among equals: none here).
  std::vector<size_t> ordre;
  for (size_t j = 0; j < mesures.size(); ++j)
    if (mesures[j].Actif) ordre.push_back(j);
  std::stable_sort(ordre.begin(), ordre.end(), [&w](size_t a, size_t b) { return std::fabs(w[a]) > std::fabs(w[b]); });
  for (size_t j = 0; j + 1 < 21; ++j)
    ASSERT_GT(std::fabs(w[ordre[j]]) - std::fabs(w[ordre[j + 1]]), 1e-6) << "near tie: the order would be noise";
  ++i;  // the heading
  ++i;  // empty line
  for (size_t j = 0; j < 20; ++j, ++i) {
    const Ligne_Mesure& m = mesures[ordre[j]];
    ASSERT_LT(i, l.size());
    EXPECT_EQ(l[i].substr(0, 24), plateforme::A_Droite(Points_Vrais[m.S - 1].Nom, 8) + "  " +
                                       plateforme::A_Droite(Points_Vrais[m.T - 1].Nom, 8) + "  " + Libelle_Type(m.Code));
    EXPECT_NEAR(Nombre(l[i], 24, 8), w[ordre[j]], 0.0052);
  }

  // Displacements of the tied points: zero; mean residuals from the standardised ones.
  for (; i < l.size() && l[i].find("Nb.Rel") == std::string::npos; ++i) {
  }
  for (int p : {1, 2}) {
    ++i;
    ASSERT_LT(i, l.size());
    double somme = 0;
    int n = 3;
    for (size_t j = 0; j < mesures.size(); ++j)
      if (mesures[j].Actif && (mesures[j].S == p || mesures[j].T == p)) somme += w[j] * w[j], ++n;
    EXPECT_EQ(l[i].substr(0, 14), plateforme::A_Droite(Points_Vrais[p - 1].Nom, 14));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(Nombre(l[i], 14 + 8 * c, 8), 0.0, 1e-9);
    EXPECT_EQ(Nombre(l[i], 38, 8), n);
    EXPECT_NEAR(Nombre(l[i], 46, 10), std::sqrt(somme / (n - 3)), 0.0052);
  }

  // Ellipsoids: semi-axes from the eigenvalues of sigma0^2 times the covariance block.
  for (; i < l.size() && l[i] != rsaxesellipsoide; ++i) {
  }
  for (int p = 1; p <= 6; ++p) {
    ++i;
    ASSERT_LT(i + 3, l.size());
    EXPECT_EQ(l[i], Points_Vrais[p - 1].Nom);
    double c[3][3];
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) c[a][b] = v.Q[(3 * (p - 1) + a) * N_Inc + 3 * (p - 1) + b] * v.sigma0 * v.sigma0;
    const std::array<double, 3> lambda = Valeurs_Propres(c);
    for (int a = 0; a < 3; ++a) {
      ++i;
      const double demi_axe = std::sqrt(lambda[a]) * 1000;
      EXPECT_NEAR(Nombre(l[i], 0, 15), demi_axe, 5e-4 + 2e-4 * demi_axe) << Points_Vrais[p - 1].Nom;
    }
  }

  // 3. The ".new" file: the true coordinates, and it reads back.
  const std::vector<std::string> nouveau = Lignes(dossier.Lit("reseau.new"));
  ASSERT_EQ(nouveau.size(), Points_Vrais.size());
  for (size_t p = 0; p < Points_Vrais.size(); ++p) {
    double X, Y;
    modele::Vers_Projection(Points_Vrais[p].x, Points_Vrais[p].y, X, Y);
    EXPECT_NEAR(Nombre(nouveau[p], 13, 13), X, 6e-4);
    EXPECT_NEAR(Nombre(nouveau[p], 27, 13), Y, 6e-4);
    EXPECT_NEAR(Nombre(nouveau[p], 41, 13), Points_Vrais[p].z, 6e-4);
  }
  // Read back by the program's readers, with the copies of the observations: the same
  // points and the same measures as the original files.
  Donnees original, copie;
  for (Donnees* e : {&original, &copie}) {
    e->DossierCourant = dossier.Chemin();
    e->NomCoordonnees = e == &original ? "reseau.cor" : "reseau.new";
    e->NomObservations = e == &original ? "reseau.obs" : "new/reseau.obs";
    ASSERT_TRUE(e->FichierListing.Cree(dossier / (e == &original ? "o.qlm" : "c.qlm")));
    Lit_Coordonnees(*e);
    Lit_Observations(*e);
    ASSERT_TRUE(e->FichierListing.Ferme());
    EXPECT_FALSE(e->ErreurDonnees);
  }
  ASSERT_EQ(copie.NbPoints(), original.NbPoints());
  for (int32_t p = 1; p <= original.NbPoints(); ++p) {
    EXPECT_EQ(copie.Points[p].Nom, original.Points[p].Nom);
    EXPECT_EQ(copie.Points[p].Contrainte, original.Points[p].Contrainte);
    EXPECT_EQ(copie.Points[p].SigmaPlani, original.Points[p].SigmaPlani);
    EXPECT_EQ(copie.Points[p].SigmaAlti, original.Points[p].SigmaAlti);
  }
  ASSERT_EQ(copie.NbMesures(), original.NbMesures());
  ASSERT_EQ(copie.NbTours(), original.NbTours());
  for (int32_t j = 1; j <= original.NbMesures(); ++j) {
    const Type_Mesure &a = copie.Mesures[j], &b = original.Mesures[j];
    EXPECT_EQ(a.Code, b.Code);
    EXPECT_EQ(a.Station, b.Station);
    EXPECT_EQ(a.Vise, b.Vise);
    EXPECT_EQ(a.Valeur, b.Valeur);
    EXPECT_EQ(a.SigmaConstant, b.SigmaConstant);
    EXPECT_EQ(a.SigmaProportionnel, b.SigmaProportionnel);
    EXPECT_EQ(a.HauteurStation, b.HauteurStation);
    EXPECT_EQ(a.HauteurVise, b.HauteurVise);
    EXPECT_EQ(a.Actif, b.Actif);
  }
  // The excluded blunder keeps its negative code in the copy.
  EXPECT_NE(dossier.Lit("new/reseau.obs").find("  -1           C           E"), std::string::npos);
}

}  // namespace
