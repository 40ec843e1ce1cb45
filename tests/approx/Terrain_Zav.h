// Test networks of the approximate-coordinates program in its plane: true coordinates,
// some points given in the coordinate file, observations computed here from the truth
// (bearings by atan2, horizontal distances by hypot, zenith angles and slope distances
// through the program's allowance for curvature and refraction), written as the files that
// "Initialisation" reads.
#pragma once

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Calcul_Depart.h"
#include "Ecriture_Zav.h"
#include "Initialisation.h"
#include "Outils_Zav.h"

namespace terrain {

constexpr double PI = 3.14159265358979323846;

struct Point {
  std::string nom;
  double x, y, z;
  bool connu;  // in the coordinate file
};

class Terrain {
 public:
  void Point(const std::string& nom, double x, double y, double z, bool connu = false) {
    points_.push_back({nom, x, y, z, connu});
  }
  const terrain::Point& P(const std::string& nom) const {
    for (const auto& p : points_)
      if (p.nom == nom) return p;
    throw std::runtime_error(nom);
  }
  // Bearing in [0, 2π) from a to b.
  double Gisement(const std::string& a, const std::string& b) const {
    double g = std::atan2(P(b).x - P(a).x, P(b).y - P(a).y);
    return g < 0 ? g + 2 * PI : g;
  }
  double Horizontale(const std::string& a, const std::string& b) const {
    return std::hypot(P(b).x - P(a).x, P(b).y - P(a).y);
  }
  // A round at station s: a reference direction to the first target, directions to the
  // others, with the circle's orientation `orientation` (radians).
  void Tour(const std::string& s, const std::vector<std::string>& cibles, double orientation = 0.37) {
    for (size_t k = 0; k < cibles.size(); ++k)
      Ligne(k == 0 ? 7 : 5, s, cibles[k], Grades(Gisement(s, cibles[k]) - orientation));
  }
  void Distance_Horizontale(const std::string& s, const std::string& t) { Ligne(2, s, t, Horizontale(s, t)); }
  // Slope distance and zenith angle with instrument height hs and target height ht.
  void Inclinee_Et_Zenithale(const std::string& s, const std::string& t, double hs = 1.55, double ht = 1.60) {
    const double H = Horizontale(s, t);
    const double v = (P(t).z - P(s).z) - hs + ht - (H / 1000) * (H / 1000) / 15;
    Ligne(1, s, t, std::hypot(H, v), hs, ht);
    Ligne(6, s, t, Grades(std::atan2(H, v)), hs, ht);
  }
  void Denivelee(const std::string& s, const std::string& t) { Ligne(4, s, t, P(t).z - P(s).z); }
  void Gisement_Mesure(const std::string& s, const std::string& t) { Ligne(8, s, t, Grades(Gisement(s, t))); }
  void Meme_Position(const std::string& s, const std::string& t) { Ligne(9, s, t, 0); }
  void Ligne(int code, const std::string& s, const std::string& t, double valeur, double hs = 0, double ht = 0) {
    char b[200];
    std::snprintf(b, sizeof b, "%d %s %s %.10f 0.001 %.4f %.4f\r\n", code, s.c_str(), t.c_str(), valeur, hs, ht);
    obs_ += b;
  }
  std::string Coordonnees() const {
    std::string t;
    for (const auto& p : points_)
      if (p.connu) {
        char b[200];
        std::snprintf(b, sizeof b, "1 %s %.6f %.6f %.6f 0.001 0.001\r\n", p.nom.c_str(), p.x, p.y, p.z);
        t += b;
      }
    return t;
  }
  const std::string& Observations() const { return obs_; }
  const std::vector<terrain::Point>& Points() const { return points_; }

  // An angle in the project's unit (`unite`: 1 grades, 2 DD.MMSS, 3 decimal degrees).
  double Grades(double r) const {
    while (r < 0) r += 2 * PI;
    while (r >= 2 * PI) r -= 2 * PI;
    if (unite == 1) return r * 200 / PI;
    const double deg = r * 180 / PI;
    if (unite == 3) return deg;
    const double d = std::floor(deg), m = std::floor((deg - d) * 60), sec = ((deg - d) * 60 - m) * 60;
    return d + m / 100 + sec / 10000;
  }
  int unite = 1;

 private:
  std::vector<terrain::Point> points_;
  std::string obs_;
};

// Loads a network by "Initialisation" in a fresh folder, ready for a departure point.
struct Chantier_Zav {
  Dossier_Test dossier;
  zav::Donnees d;
  Interface_Zav_Test ui;

  bool Charge(const Terrain& t, const std::string& coordonnees_en_plus = "") {
    d.DossierCourant = dossier.Chemin();
    d.NomChantier = "zav.qlx";
    dossier.Ecrit("pts.cor", t.Coordonnees() + coordonnees_en_plus);
    dossier.Ecrit("mes.obs", t.Observations());
    return zav::Initialisation(d, ui, {"pts.cor", "mes.obs", "res"}) == zav::Statut_Initialisation::Charge;
  }
  // The departure point chosen, then "Terminer": the ".new" and the listing written.
  bool Calcule_Et_Termine(const std::string& depart) {
    zav::Calcul_Depuis_Depart(d, ui, depart);
    return Termine();
  }
  bool Termine() { return zav::Ecrit_Coordonnees(d, ui) && zav::Ferme_Listing(d, ui); }
  std::string New() const { return dossier.Lit("res.new"); }
  std::string Listing() const { return dossier.Lit("res.zav"); }
  const zav::Type_Point_Approche* Point(const std::string& nom) const {
    for (const auto& p : d.Points)
      if (p.Nom == nom) return &p;
    return nullptr;
  }
  // Largest plan and height distance of the computed points from the truth (infinite for a
  // point not computed); names in `sans_verite` must stay not computed.
  void Verifie(const Terrain& t, double tolerance = 1e-3) const {
    for (const auto& v : t.Points()) {
      const zav::Type_Point_Approche* p = Point(v.nom);
      ASSERT_NE(p, nullptr) << v.nom;
      ASSERT_TRUE(p->PlaniConnue && p->AltiConnue) << v.nom;
      EXPECT_NEAR(p->X, v.x, tolerance) << v.nom;
      EXPECT_NEAR(p->Y, v.y, tolerance) << v.nom;
      EXPECT_NEAR(p->Z, v.z, tolerance) << v.nom;
    }
  }
  std::vector<std::string> Lignes(int32_t couleur) const { return ui.Lignes(couleur); }
};

}  // namespace terrain
