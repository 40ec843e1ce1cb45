// The model of the network in plan and its drawing as an SVG file: what is drawn and how it
// is classed, the plan ellipses against covariances built from known axes, the round
// factors, and the file read back (and rendered by rsvg-convert) with its stated transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Angles.h"
#include "Dessin_Svg.h"
#include "Lecture_Svg.h"
#include "Outils_Test.h"
#include "Plan_Reseau.h"

namespace {

using namespace lecture_svg;

// --- round values -----------------------------------------------------------------------

struct Cas_Ronde {
  const char* nom;
  double x, attendu;
};

class Valeurs_Rondes : public ::testing::TestWithParam<Cas_Ronde> {};

TEST_P(Valeurs_Rondes, Plus_Grande_Au_Plus_Egale) { EXPECT_EQ(Valeur_Ronde(GetParam().x), GetParam().attendu); }

INSTANTIATE_TEST_SUITE_P(Dessin, Valeurs_Rondes,
                         ::testing::Values(Cas_Ronde{"Un", 1, 1}, Cas_Ronde{"Sous_Deux", 1.99, 1},
                                           Cas_Ronde{"Deux", 2, 2}, Cas_Ronde{"Sous_Cinq", 4.99, 2},
                                           Cas_Ronde{"Cinq", 5, 5}, Cas_Ronde{"Sous_Dix", 9.99, 5},
                                           Cas_Ronde{"Mille", 1000, 1000}, Cas_Ronde{"Trois_Mille", 3456, 2000},
                                           Cas_Ronde{"Centiemes", 0.034, 0.02}, Cas_Ronde{"Milliemes", 0.001, 0.001},
                                           Cas_Ronde{"Zero", 0, 1}, Cas_Ronde{"Negatif", -3, 1},
                                           Cas_Ronde{"Infini", std::numeric_limits<double>::infinity(), 1}),
                         [](const auto& i) { return std::string(i.param.nom); });

// --- plan ellipses ----------------------------------------------------------------------

struct Cas_Ellipse {
  const char* nom;
  double a_mm, b_mm, gisement_deg;
  float sigma0;
};

class Ellipses_Plan : public ::testing::TestWithParam<Cas_Ellipse> {};

// The covariance of an ellipse of semi-axes a, b (millimetres) whose major axis has the
// bearing g from north, with a height of its own uncorrelated: the plan ellipse gives them
// back, scaled by sigma nought.
TEST_P(Ellipses_Plan, Axes_Et_Gisement_De_La_Covariance) {
  const Cas_Ellipse& c = GetParam();
  const double g = c.gisement_deg * Pi / 180;
  const double e = std::sin(g), n = std::cos(g);  // the major axis, east and north
  const double a2 = c.a_mm * c.a_mm * 1e-6, b2 = c.b_mm * c.b_mm * 1e-6;
  Matrice_3 m{};
  m[0] = a2 * e * e + b2 * n * n;
  m[4] = a2 * n * n + b2 * e * e;
  m[1] = m[3] = (a2 - b2) * e * n;
  m[8] = 9e-6;
  Ellipse_Plan r;
  ASSERT_TRUE(Ellipse_De_Covariance(m, c.sigma0, r));
  EXPECT_NEAR(r.A_mm, c.a_mm * c.sigma0, 1e-9);
  EXPECT_NEAR(r.B_mm, c.b_mm * c.sigma0, 1e-9);
  EXPECT_NEAR(r.Gisement, std::fmod(g, Pi), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Dessin, Ellipses_Plan,
                         ::testing::Values(Cas_Ellipse{"Nord", 3, 1, 0, 1}, Cas_Ellipse{"Trente", 3, 1, 30, 1},
                                           Cas_Ellipse{"Est", 2, 0.5, 90, 1}, Cas_Ellipse{"Cent_Cinquante", 4, 3, 150, 1},
                                           Cas_Ellipse{"Sigma_Deux", 3, 1, 60, 2},
                                           Cas_Ellipse{"Demi_Tour", 5, 2, 200, 0.5f}),
                         [](const auto& i) { return std::string(i.param.nom); });

TEST(Dessin_Ellipse, Covariance_Nulle_Ou_Non_Finie_N_En_Donne_Pas) {
  Ellipse_Plan e;
  EXPECT_FALSE(Ellipse_De_Covariance(Matrice_3{}, 1, e));
  Matrice_3 m{};
  m[0] = std::numeric_limits<double>::quiet_NaN();
  m[4] = 1e-6;
  EXPECT_FALSE(Ellipse_De_Covariance(m, 1, e));
  // A plan determined in one direction only: its minor axis is 0.
  Matrice_3 l{};
  l[0] = 4e-6;
  ASSERT_TRUE(Ellipse_De_Covariance(l, 1, e));
  EXPECT_NEAR(e.A_mm, 2, 1e-12);
  EXPECT_EQ(e.B_mm, 0);
  EXPECT_NEAR(e.Gisement, Pi / 2, 1e-12);
}

// --- the model --------------------------------------------------------------------------

struct Plan_Test : ::testing::Test {
  Donnees d;
  int32_t Point(const std::string& nom, uint8_t contrainte, double x, double y) {
    Type_Point p;
    p.Nom = nom;
    p.Contrainte = contrainte;
    p.X = p.X0 = x;
    p.Y = p.Y0 = y;
    return d.Points.Ajoute(p);
  }
  int32_t Mesure(int32_t s, int32_t v, int32_t code, float residu, float sigma, bool actif = true) {
    Type_Mesure m;
    m.Station = s;
    m.Vise = v;
    m.Code = code;
    m.Residu = m.ResiduBrut = residu;
    m.Sigma = sigma;
    m.Actif = actif;
    return d.Mesures.Ajoute(m);
  }
};

TEST_F(Plan_Test, Points_Nommes_Visees_Et_Classes) {
  const int32_t a = Point("A", Contrainte_XYZ, 100, 200);
  const int32_t b = Point("B", Contrainte_Z, 0, 0);  // height only: no place in plan
  const int32_t c = Point("C", Contrainte_Libre, 150, 260);
  Point("D", Contrainte_XY, 500, 500);  // named by no measure
  const int32_t e = Point("E", Contrainte_XY, 120, 300);
  Mesure(a, c, Mes_Distance, 0.007f, 0.002f);          // 3.5: marked
  Mesure(c, a, Mes_Direction, 1e-5f, 1e-5f, false);    // excluded
  Mesure(a, b, Mes_Denivelee, 0.001f, 0.001f);         // to a point not drawn
  Mesure(c, e, Mes_Distance, -0.013f, 0.002f);         // -6.5: strong
  Mesure(e, a, Mes_Distance, 0.006f, 0.002f);          // exactly 3: not marked
  Mesure(e, c, Mes_Distance, 0.001f, 0);               // no weight
  const Plan_Reseau p = Forme_Plan(d, Source_Residus::Equations);
  ASSERT_EQ(p.Points.size(), 3u);
  EXPECT_EQ(p.Points[0].Nom, "A");
  EXPECT_TRUE(p.Points[0].Connu);
  EXPECT_EQ(p.Points[1].Nom, "C");
  EXPECT_FALSE(p.Points[1].Connu);
  EXPECT_EQ(p.Points[2].Nom, "E");
  EXPECT_EQ(p.Position(b), -1);
  ASSERT_EQ(p.Visees.size(), 5u);
  EXPECT_EQ(p.Visees[0].Classe, Classe_Residu::Signale);
  EXPECT_FALSE(p.Visees[1].Actif);
  EXPECT_EQ(p.Visees[2].Numero, 4);
  EXPECT_EQ(p.Visees[2].Classe, Classe_Residu::Fort);
  EXPECT_EQ(p.Visees[3].Classe, Classe_Residu::Normal);
  EXPECT_TRUE(std::isnan(p.Visees[4].Residu));
  EXPECT_EQ(p.Visee_De_Mesure(3), -1);
  EXPECT_EQ(p.Visee_De_Mesure(4), 2);
  // From the listing: the value it printed for an active measure.
  d.Mesures[1].Residu = 7.0f;
  EXPECT_EQ(Forme_Plan(d, Source_Residus::Listing).Visees[0].Classe, Classe_Residu::Fort);
}

TEST_F(Plan_Test, Svg_Relu_Sous_Sa_Transformation_Et_Rendu) {
  const int32_t a = Point("A&<\"", Contrainte_XY, 652100.25, 6862000.5);
  const int32_t b = Point("\xE9t\xE9", Contrainte_Libre, 652400.75, 6862310);
  const int32_t c = Point("C", Contrainte_Libre, 652250, 6861900);
  Mesure(a, b, Mes_Distance, 0.001f, 0.002f);
  Mesure(b, c, Mes_Distance, 0.02f, 0.002f, false);
  Mesure(c, a, Mes_Distance, 0.009f, 0.002f);
  Plan_Reseau p = Forme_Plan(d, Source_Residus::Equations);
  p.Titre = "essai <1>";
  p.Verdict = Ligne_Sigma0_Plan(1.25f);
  p.Avec_Ellipses = true;
  p.Ellipses.push_back({1, 12.5, 4, 0.3});
  const std::string svg = Texte_Svg(p);
  EXPECT_EQ(Texte_Svg(p), svg);
  EXPECT_NE(svg.find(">essai &lt;1&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Sigma 0 : 1.2500</text>"), std::string::npos);
  // The name's Windows-1252 bytes in UTF-8.
  EXPECT_NE(svg.find("data-nom=\"\xC3\xA9t\xC3\xA9\""), std::string::npos);
  EXPECT_NE(svg.find("data-nom=\"A&amp;&lt;&quot;\""), std::string::npos);

  const std::string racine = Elements(svg, "svg").at(0);
  const double x0 = Attribut_Reel(racine, "data-x0"), y0 = Attribut_Reel(racine, "data-y0");
  const double k = Attribut_Reel(racine, "data-echelle");
  const double ox = Attribut_Reel(racine, "data-ox"), oy = Attribut_Reel(racine, "data-oy");
  const std::vector<std::string> points = Elements(svg, "g class=\"point");
  ASSERT_EQ(points.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const auto [x, y] = Translation(points[i]);
    EXPECT_NEAR(x, ox + (p.Points[i].X - x0) * k, 0.006) << points[i];
    EXPECT_NEAR(y, oy - (p.Points[i].Y - y0) * k, 0.006) << points[i];
  }
  // The drawing stays within its page, the names right of the points.
  const double largeur = Attribut_Reel(racine, "width"), hauteur = Attribut_Reel(racine, "height");
  for (const std::string& g : points) {
    const auto [x, y] = Translation(g);
    EXPECT_GT(x, 0);
    EXPECT_LT(x + 60, largeur);
    EXPECT_GT(y, 80);
    EXPECT_LT(y, hauteur - 100);
  }
  EXPECT_NE(points[0].find("class=\"point connu\""), std::string::npos);
  const std::vector<std::string> lignes = Elements(svg, "line class=\"visee");
  ASSERT_EQ(lignes.size(), 3u);
  // By class, then the excluded over them.
  EXPECT_EQ(Attribut(lignes[2], "class"), "visee forte exclue");
  // The classes drawn as the listing marks them, the excluded dashed.
  EXPECT_NE(svg.find(".exclue{stroke-dasharray:6 4}"), std::string::npos);
  EXPECT_NE(svg.find(std::string(".forte{stroke:") + Couleur_Classe(Classe_Residu::Fort)), std::string::npos);
  EXPECT_NE(svg.find(std::string(".signalee{stroke:") + Couleur_Classe(Classe_Residu::Signale)), std::string::npos);
  EXPECT_NE(svg.find(std::string(".normale{stroke:") + Couleur_Classe(Classe_Residu::Normal)), std::string::npos);
  EXPECT_EQ(Attribut(lignes[0], "class"), "visee normale");
  EXPECT_EQ(Attribut(lignes[1], "class"), "visee signalee");
  EXPECT_EQ(Attribut(lignes[1], "data-mesure"), "3");
  // The ellipse: the factor round, the largest drawn visibly.
  const std::vector<std::string> ellipses = Elements(svg, "ellipse");
  ASSERT_EQ(ellipses.size(), 1u);
  const double f = Facteur_Ellipses(p, k);
  EXPECT_EQ(Valeur_Ronde(f), f);
  EXPECT_NEAR(Attribut_Reel(ellipses[0], "rx"), 12.5e-3 * f * k, 0.001);
  EXPECT_NEAR(Attribut_Reel(ellipses[0], "ry"), 4e-3 * f * k, 0.001);
  EXPECT_GE(Attribut_Reel(ellipses[0], "rx"), 12);
  EXPECT_LE(Attribut_Reel(ellipses[0], "rx"), 30);
  EXPECT_NE(svg.find("agrandies " + plateforme::Format_Fixe(f, 0, 0) + " fois"), std::string::npos);

  EXIGE_RSVG();
  Dossier_Test dossier;
  dossier.Ecrit("plan.svg", svg);
  std::string erreurs;
  EXPECT_EQ(Rend_Png(dossier / "plan.svg", dossier / "plan.png", erreurs), 0) << erreurs;
  EXPECT_EQ(erreurs, "");
  EXPECT_TRUE(Est_Png(dossier / "plan.png"));
}

TEST_F(Plan_Test, Un_Seul_Point_Et_Aucun) {
  Plan_Reseau vide;
  const std::string svg = Texte_Svg(vide);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  const int32_t a = Point("A", Contrainte_XY, 10, 20);
  Mesure(a, a, Mes_Distance, 0, 0.001f);
  const std::string un = Texte_Svg(Forme_Plan(d, Source_Residus::Equations));
  EXPECT_EQ(un.find("nan"), std::string::npos);
  EXPECT_EQ(un.find("inf"), std::string::npos);
  EXPECT_EQ(Elements(un, "g class=\"point").size(), 1u);
}

// Ellipses of metres on a network of a few metres: drawn smaller, by a round factor.
TEST_F(Plan_Test, Ellipses_Plus_Grandes_Que_Le_Reseau_Reduites) {
  const int32_t a = Point("A", Contrainte_XY, 0, 0);
  const int32_t b = Point("B", Contrainte_Libre, 3, 4);
  Mesure(a, b, Mes_Distance, 0, 0.001f);
  Plan_Reseau p = Forme_Plan(d, Source_Residus::Equations);
  p.Avec_Ellipses = true;
  p.Ellipses.push_back({1, 2500, 800, 1});
  const double k = Cadre_Du_Plan(p).Echelle;
  const double f = Facteur_Ellipses(p, k);
  EXPECT_LT(f, 1);
  EXPECT_EQ(Valeur_Ronde(f), f);
  EXPECT_GE(2.5 * f * k, 12);
  EXPECT_LE(2.5 * f * k, 30);
  const std::string svg = Texte_Svg(p);
  EXPECT_NE(svg.find("Ellipses d'erreur à 1 sigma, réduites " + plateforme::Format_Fixe(1 / f, 0, 0) + " fois"),
            std::string::npos);
}

// A network larger than the pieces the threads share (thousands of points and sights, of
// every class, some excluded, some unweighted, a height-only point): the model and its
// drawing are the same whatever the threads that form them.
TEST_F(Plan_Test, Meme_Dessin_Sur_1_2_Et_8_Fils) {
  constexpr int32_t Cote = 70;
  std::vector<int32_t> grille;
  for (int32_t i = 0; i < Cote; ++i)
    for (int32_t j = 0; j < Cote; ++j) {
      std::string nom = std::to_string(i);
      nom.append("_").append(std::to_string(j));
      grille.push_back(Point(nom, (i + j) % 23 == 0 ? Contrainte_XY : Contrainte_Libre, 652000 + 25.5 * i,
                             6862000 + 24.75 * j + (i % 3)));
    }
  const int32_t haut = Point("H", Contrainte_Z, 0, 0);
  int32_t vues = 0;
  for (size_t k = 0; k + 1 < grille.size(); ++k) {
    const float r = 0.0005f * static_cast<float>(static_cast<int32_t>(k % 29) - 14);
    const int32_t voisin = grille[(k + Cote) % grille.size()];
    Mesure(grille[k], grille[k + 1], Mes_Distance, r, 0.001f, k % 97 != 0);
    Mesure(grille[k], voisin, Mes_Direction, r * 1e-2f, k % 11 == 0 ? 0 : 1e-5f);
    Mesure(grille[k], haut, Mes_Denivelee, r, 0.001f);  // to a point not drawn
    vues += 2;
  }
  int32_t u = 1;
  for (int32_t k : grille)
    if (d.Points[k].Contrainte == Contrainte_Libre) {
      d.Points[k].PremiereInconnue = u;
      u += 3;
    }
  // A covariance of its own for each point: variances that grow with the unknown, the
  // plan axes correlated.
  const Terme_Covariance inverse = [](int32_t i, int32_t j) {
    if (i == j) return 1e-6 * (1 + (i % 13));
    return (i - 1) / 3 == (j - 1) / 3 && (i - 1) % 3 + (j - 1) % 3 == 1 ? 3e-7 * ((i % 5) - 2) : 0.0;
  };
  auto dessin = [&](int32_t fils) {
    d.NbFils = fils;
    Plan_Reseau p = Forme_Plan(d, Source_Residus::Equations);
    Ajoute_Ellipses(p, d, inverse);
    return Texte_Svg(p, fils);
  };
  const std::string un = dessin(1);
  EXPECT_EQ(Elements(un, "line class=\"visee").size(), static_cast<size_t>(vues));
  EXPECT_EQ(Elements(un, "g class=\"point").size(), grille.size());
  EXPECT_EQ(Elements(un, "ellipse").size(), static_cast<size_t>(u / 3));
  EXPECT_NE(un.find("visee forte exclue"), std::string::npos);
  EXPECT_NE(un.find("visee signalee\""), std::string::npos);
  // Where two drawings part, a few lines of each; empty when they are the same.
  auto ecart = [&un](const std::string& autre) {
    const size_t n = std::min(un.size(), autre.size());
    size_t i = 0;
    while (i < n && un[i] == autre[i]) ++i;
    if (i == n && un.size() == autre.size()) return std::string();
    const size_t debut = i > 200 ? i - 200 : 0;
    return un.substr(debut, 400) + "\n---\n" + autre.substr(debut, 400);
  };
  EXPECT_EQ(ecart(dessin(2)), "");
  EXPECT_EQ(ecart(dessin(8)), "");
}

TEST(Dessin_Noms, Extension_Svg) {
  EXPECT_EQ(Nom_Fichier_Svg("res.qlm"), "res.svg");
  EXPECT_EQ(Nom_Fichier_Svg("res"), "res.svg");
  EXPECT_EQ(Nom_Fichier_Svg("dir.x\\res"), "dir.x\\res.svg");
}

}  // namespace
