// The drawing of the example survey, as the run with the inverse writes it: rendered by a
// real SVG renderer without an error, and read back against the run's other outputs: every
// point at its adjusted coordinates of the ".new" under the transform the drawing states,
// one line per measure of the residual listing with the class of its mark, and ellipses
// whose axes are those of the plan part of the listing's ellipsoids.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Chaine.h"
#include "Angles.h"
#include "Exemple.h"
#include "Lecture_Svg.h"
#include "Outils_Test.h"

namespace {

namespace fs = std::filesystem;
using namespace lecture_svg;

std::vector<std::string> Lignes(const std::string& t) {
  std::vector<std::string> r;
  size_t debut = 0;
  while (debut < t.size()) {
    size_t fin = t.find("\r\n", debut);
    if (fin == std::string::npos) fin = t.size();
    r.push_back(t.substr(debut, fin - debut));
    debut = fin + 2;
  }
  return r;
}

// The example as shipped, and with blunders of 4 cm and 9 mm on two slope distances and
// one direction excluded by its negative code, so that the drawing has sights of every class.
struct Cas_Dessin {
  const char* Nom;
  bool Faute;
};

void PrintTo(const Cas_Dessin& c, std::ostream* o) { *o << c.Nom; }

class Dessin_Exemple : public ::testing::TestWithParam<Cas_Dessin> {
 protected:
  void SetUp() override {
    dossier_ = std::make_unique<Dossier_Test>();
    for (const auto& e : fs::directory_iterator(fs::path(QUILOM_EXEMPLES) / "reseau"))
      fs::copy_file(e.path(), dossier_->Chemin() / e.path().filename(), fs::copy_options::overwrite_existing);
    if (GetParam().Faute) {
      std::string mesures = dossier_->Lit("terrain.obs");
      for (const auto& [avant, apres] :
           {std::pair<std::string, std::string>{" 3        S1        S2    264.3765", " 3        S1        S2    264.4165"},
            {" 3        S1        S9    291.4845", " 3        S1        S9    291.4935"},
            {" 5        S1        S9    330.7250", "-5        S1        S9    330.7250"}}) {
        const size_t p = mesures.find(avant);
        ASSERT_NE(p, std::string::npos) << avant;
        mesures.replace(p, avant.size(), apres);
      }
      dossier_->Ecrit("terrain.obs", mesures);
    }
    chaine::Options_Quilom o;
    o.Compenser = true;
    o.Inverser = true;
    resultat_ = std::make_unique<chaine::Resultat_Quilom>(chaine::Compense_Quilom(dossier_->Chemin(), exemple::Projet_Quilom, o));
    ASSERT_EQ(resultat_->Statut, "Termine") << ::testing::PrintToString(resultat_->Boites);
    svg = dossier_->Lit("reseau.svg");
    ASSERT_FALSE(svg.empty());
    const std::string racine = Elements(svg, "svg").at(0);
    x0 = Attribut_Reel(racine, "data-x0");
    y0 = Attribut_Reel(racine, "data-y0");
    k = Attribut_Reel(racine, "data-echelle");
    ox = Attribut_Reel(racine, "data-ox");
    oy = Attribut_Reel(racine, "data-oy");
  }

  std::unique_ptr<Dossier_Test> dossier_;
  std::unique_ptr<chaine::Resultat_Quilom> resultat_;
  std::string svg;
  double x0 = 0, y0 = 0, k = 0, ox = 0, oy = 0;
};

TEST_P(Dessin_Exemple, Rendu_Par_Rsvg_Sans_Erreur) {
  EXIGE_RSVG();
  std::string erreurs;
  const fs::path png = dossier_->Chemin() / "rendu" / "reseau.png";
  fs::create_directories(png.parent_path());
  EXPECT_EQ(Rend_Png(dossier_->Chemin() / "reseau.svg", png, erreurs), 0) << erreurs;
  EXPECT_EQ(erreurs, "");
  EXPECT_TRUE(Est_Png(png));
  EXPECT_GT(fs::file_size(png), 10000u);
  // The drawing that the README shows, beside the screenshots of the windows.
  std::error_code ec;
  fs::create_directories(QUILOM_CAPTURES, ec);
  fs::copy_file(png, fs::path(QUILOM_CAPTURES) / (GetParam().Faute ? "exemple_quilom_dessin_fautes.png" : "exemple_quilom_dessin.png"),
                fs::copy_options::overwrite_existing, ec);
}

TEST_P(Dessin_Exemple, Chaque_Point_A_Ses_Coordonnees_Du_New) {
  // The ".new" as the coordinate reader would take it: constraint, name, X, Y.
  struct Point_New {
    int contrainte;
    double x, y;
  };
  std::map<std::string, Point_New> nouveau;
  for (const std::string& l : Lignes(dossier_->Lit("reseau.new"))) {
    const std::vector<std::string> c = Champs_Lus(l);
    if (c.size() < 7) continue;
    nouveau[c[1]] = {std::stoi(c[0]), Reel(c[2]), Reel(c[3])};
  }
  const std::vector<std::string> points = Elements(svg, "g class=\"point");
  // The twelve stations, the marks and the facade's targets: every point the measures
  // name (the example names every point of its coordinate file).
  EXPECT_EQ(points.size(), nouveau.size());
  std::map<std::string, std::pair<double, double>> places;
  for (const std::string& g : points) {
    const std::string nom = Attribut(g, "data-nom");
    ASSERT_TRUE(nouveau.count(nom)) << g;
    const Point_New& p = nouveau.at(nom);
    const auto [x, y] = Translation(g);
    // To the hundredth of a pixel written, the ".new" to its millimetre.
    EXPECT_NEAR(x, ox + (p.x - x0) * k, 0.005 + 0.0005 * k) << g;
    EXPECT_NEAR(y, oy - (p.y - y0) * k, 0.005 + 0.0005 * k) << g;
    const bool connu = p.contrainte == 1 || p.contrainte == 2;
    EXPECT_EQ(Attribut(g, "class"), connu ? "point connu" : "point libre") << g;
    places[nom] = {x, y};
  }
  // The four points known by GNSS are drawn as known.
  for (const exemple::Connu& c : exemple::Points_Connus())
    EXPECT_NE(svg.find("<g class=\"point connu\" data-nom=\"" + c.Nom + "\""), std::string::npos) << c.Nom;
}

TEST_P(Dessin_Exemple, Une_Ligne_Par_Mesure_Avec_La_Classe_De_Sa_Marque) {
  // The residual table after adjustment: station, target, type, then the normalised
  // residual and its mark in columns 62 to 73, or "------" for an excluded measure.
  const std::vector<std::string> listing = Lignes(dossier_->Lit("reseau.qlm"));
  size_t l = 0;
  while (l < listing.size() && listing[l].rfind("Résidus après compensation", 0) != 0) ++l;
  ASSERT_LT(l, listing.size());
  struct Ligne_Listing {
    std::string station, vise, classe;
  };
  std::vector<Ligne_Listing> attendues;
  const std::array<std::string, 9> types = {"Dist", "D0  ", "Dist", "Den ", "Hor ", "Zen ", "Ref ", "Gis ", "C.Pl"};
  for (++l; l < listing.size(); ++l) {
    const std::string& t = listing[l];
    if (t.rfind("   Résidus ", 0) == 0 || t.find("Les 20 plus grands") != std::string::npos) break;
    if (t.size() < 73 || std::find(types.begin(), types.end(), t.substr(20, 4)) == types.end()) continue;
    const std::string marque = t.substr(61, 12);
    std::string classe = marque.find("***") != std::string::npos ? "visee forte"
                         : marque.find('*') != std::string::npos ? "visee signalee"
                                                                  : "visee normale";
    if (marque.find("------") != std::string::npos) classe += " exclue";
    auto sans_blancs = [](std::string s) { return s.substr(s.find_first_not_of(' ')); };
    attendues.push_back({sans_blancs(t.substr(0, 8)), sans_blancs(t.substr(10, 8)), classe});
  }
  ASSERT_EQ(static_cast<int>(attendues.size()), resultat_->Mesures);

  // The sights, by measure number, with their ends on their points.
  std::map<std::string, std::pair<double, double>> places;
  for (const std::string& g : Elements(svg, "g class=\"point")) places[Attribut(g, "data-nom")] = Translation(g);
  std::map<int, std::string> visees;
  for (const std::string& v : Elements(svg, "line class=\"visee")) {
    const int numero = std::stoi(Attribut(v, "data-mesure"));
    EXPECT_TRUE(visees.emplace(numero, v).second) << "measure " << numero << " drawn twice";
  }
  ASSERT_EQ(visees.size(), attendues.size());
  int n = 0, classees = 0;
  for (const auto& [numero, v] : visees) {
    const Ligne_Listing& a = attendues[static_cast<size_t>(n++)];
    EXPECT_EQ(numero, n);
    EXPECT_EQ(Attribut(v, "class"), a.classe) << v;
    classees += a.classe != "visee normale";
    const auto s = places.at(a.station), c = places.at(a.vise);
    EXPECT_NEAR(Attribut_Reel(v, "x1"), s.first, 0.006) << v;
    EXPECT_NEAR(Attribut_Reel(v, "y1"), s.second, 0.006) << v;
    EXPECT_NEAR(Attribut_Reel(v, "x2"), c.first, 0.006) << v;
    EXPECT_NEAR(Attribut_Reel(v, "y2"), c.second, 0.006) << v;
  }
  // With the blunder, sights of each class and the excluded one.
  if (GetParam().Faute) {
    for (const char* classe : {"visee forte", "visee signalee", "visee normale exclue"})
      EXPECT_TRUE(std::any_of(attendues.begin(), attendues.end(), [classe](const Ligne_Listing& a) { return a.classe == classe; }))
          << classe;
  }
  EXPECT_GE(classees, GetParam().Faute ? 3 : 0);
}

TEST_P(Dessin_Exemple, Ellipses_Du_Plan_Des_Ellipsoides_Du_Listing) {
  // The listing's ellipsoids, in grades: each point's axes (semi-axis in millimetres,
  // azimuth and elevation). Their plan part, sum of a² u uᵀ over the axes, has the plan
  // ellipse's axes as eigenvalues.
  const std::vector<std::string> listing = Lignes(dossier_->Lit("reseau.qlm"));
  ASSERT_NE(dossier_->Lit("reseau.qlm").find("dmgr"), std::string::npos);
  size_t l = 0;
  while (l < listing.size() && listing[l] != "Ellipsoïdes d'erreur (à 1 sigma)") ++l;
  ASSERT_LT(l, listing.size());
  std::map<std::string, std::array<double, 3>> plans;  // xx, xy, yy in mm²
  std::map<std::string, int> axes;
  std::string point;
  for (l += 3; l < listing.size(); ++l) {
    const std::string& t = listing[l];
    if (t.empty() || t.find("- - -") != std::string::npos || t.find("=====") != std::string::npos) continue;
    const std::vector<std::string> c = Champs_Lus(t);
    if (c.size() == 1 && t[0] != ' ') {
      point = c[0];
      continue;
    }
    if (c.size() != 3 || point.empty()) continue;
    const double a = Reel(c[0]), az = Reel(c[1]) * Pi / 200, site = Reel(c[2]) * Pi / 200;
    const double ue = std::cos(site) * std::sin(az), un = std::cos(site) * std::cos(az);
    std::array<double, 3>& m = plans[point];
    m[0] += a * a * ue * ue;
    m[1] += a * a * ue * un;
    m[2] += a * a * un * un;
    ++axes[point];
  }
  const std::vector<std::string> ellipses = Elements(svg, "ellipse");
  ASSERT_FALSE(ellipses.empty());
  const double facteur = Attribut_Reel(Elements(svg, "g id=\"ellipses\"").at(0), "data-facteur");
  double plus_grand = 0;
  int comparees = 0;
  for (const std::string& e : ellipses) {
    const std::string nom = Attribut(e, "data-point");
    ASSERT_TRUE(plans.count(nom)) << nom << " has no ellipsoid in the listing";
    if (axes.at(nom) < 3) continue;  // an ellipsoid cut by the dashed line
    const std::array<double, 3>& m = plans.at(nom);
    const double moyenne = 0.5 * (m[0] + m[2]), r = std::hypot(0.5 * (m[0] - m[2]), m[1]);
    const double a = std::sqrt(moyenne + r), b = std::sqrt(std::fmax(moyenne - r, 0));
    const double ea = Attribut_Reel(e, "data-a-mm"), eb = Attribut_Reel(e, "data-b-mm");
    EXPECT_NEAR(ea, a, 0.002 + 1e-3 * a) << e;
    EXPECT_NEAR(eb, b, 0.002 + 1e-3 * a) << e;
    // Drawn at the factor of the legend under the plan's scale.
    // The axes written to the micrometre, the radii to the thousandth of a pixel.
    const double pixels_mm = facteur * k / 1000, ecart = 0.0005 + 0.0005 * pixels_mm + 1e-9;
    EXPECT_NEAR(Attribut_Reel(e, "rx"), ea * pixels_mm, ecart) << e;
    EXPECT_NEAR(Attribut_Reel(e, "ry"), eb * pixels_mm, ecart) << e;
    plus_grand = std::fmax(plus_grand, Attribut_Reel(e, "rx"));
    ++comparees;
  }
  EXPECT_GE(comparees, 15);
  // The largest clearly visible, the factor round and said in the legend.
  EXPECT_GE(plus_grand, 12);
  EXPECT_LE(plus_grand, 30);
  EXPECT_NE(svg.find("agrandies " + Attribut(Elements(svg, "g id=\"ellipses\"").at(0), "data-facteur") + " fois"),
            std::string::npos);
  EXPECT_FALSE(Elements(svg, "g id=\"echelle-ellipses\"").empty());
}

TEST_P(Dessin_Exemple, Titre_Sigma0_Nord_Et_Echelle) {
  EXPECT_NE(svg.find(">reseau</text>"), std::string::npos);
  char sigma[32];
  std::snprintf(sigma, sizeof sigma, ">Sigma 0 : %.4f</text>", static_cast<double>(resultat_->Sigma0));
  EXPECT_NE(svg.find(sigma), std::string::npos) << sigma;
  // Under it, the redundancy and the global test of the last series, as the review shows them.
  const size_t verdict = svg.find(">Surabondance : ");
  ASSERT_NE(verdict, std::string::npos);
  EXPECT_GT(verdict, svg.find(sigma));
  EXPECT_NE(svg.substr(verdict, svg.find("</text>", verdict) - verdict).find(" Test global : "), std::string::npos);
  EXPECT_FALSE(Elements(svg, "g id=\"nord\"").empty());
  // The plan's bar: a round length drawn at the plan's scale.
  const std::string barre = Elements(svg, "g id=\"echelle\"").at(0);
  const double pixels = Attribut_Reel(barre, "data-longueur");
  EXPECT_GE(pixels, 60);
  EXPECT_LE(pixels, 150);
  const size_t p = svg.find(">", svg.find("<text", svg.find("<g id=\"echelle\"")));
  const std::string texte = svg.substr(p + 1, svg.find("</text>", p) - p - 1);
  ASSERT_GE(texte.size(), 3u) << texte;
  ASSERT_EQ(texte.substr(texte.size() - 2), " m") << texte;
  EXPECT_NEAR(Reel(texte.substr(0, texte.size() - 2)) * k, pixels, 0.01) << texte;
  // No date nor machine: nothing but the data.
  EXPECT_EQ(svg.find(dossier_->Chemin().string()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Exemple, Dessin_Exemple,
                         ::testing::Values(Cas_Dessin{"Tel_Quel", false}, Cas_Dessin{"Avec_Faute", true}),
                         [](const auto& i) { return std::string(i.param.Nom); });

}  // namespace
