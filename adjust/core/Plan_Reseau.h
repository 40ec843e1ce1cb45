// The network seen in plan, free of any drawing toolkit: the points that the measures, the
// images and the frames name, with their plan coordinates and whether they are held in
// plan; one sight per topographic measure, active or excluded, with its normalised residual
// and the class the listing marks it by; and, once the normal matrix was inverted, the plan
// error ellipse of each point at one sigma. The file of the drawing and the plan of the
// review of residuals both draw this model, so that they always show the same network.
// Images and frames stand in it as their stations, which are points.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Ellipsoides.h"
#include "Globales.h"
#include "Listing_Residus.h"

struct Point_Plan {
  std::string Nom;
  double X = 0, Y = 0;  // east and north, metres
  bool Connu = false;   // held in plan (constraint XYZ or XY)
  int32_t Numero = 0;   // in Points
};

struct Visee_Plan {
  int32_t Station = 0, Vise = 0;  // positions in Plan_Reseau::Points
  int32_t Numero = 0;             // the measure's number in Mesures
  int32_t Code = 0;
  // The normalised residual (NaN for a measure that has none: no weight).
  float Residu = 0;
  Classe_Residu Classe = Classe_Residu::Normal;
  bool Actif = true;
};

// The plan ellipse of a point at one sigma: its semi-axes in millimetres (the factor
// 1000 x sigma nought formed as the listing forms it), the bearing of its major axis from
// north towards east, in radians in [0, pi).
struct Ellipse_Plan {
  int32_t Point = 0;  // position in Plan_Reseau::Points
  double A_mm = 0, B_mm = 0;
  double Gisement = 0;
};

struct Plan_Reseau {
  std::string Titre;    // the project's name
  float Sigma0 = 0;
  std::string Verdict;  // the line that says what the run concluded, above the drawing
  std::vector<Point_Plan> Points;
  std::vector<Visee_Plan> Visees;  // in the order of the measures
  std::vector<Ellipse_Plan> Ellipses;
  bool Avec_Ellipses = false;  // the inverse was formed: Ellipses holds what it gives

  // The position in Points of point number `numero` of the tables; -1 when not drawn.
  int32_t Position(int32_t numero) const;
  // The sight of measure `numero`; -1 when it has none.
  int32_t Visee_De_Mesure(int32_t numero) const;
  // The sights in the order they are drawn, each over those before it: the active ones by
  // class, so that the worst show on top, then the excluded, dashed over the active sights
  // of the same points; last, over all, those that `dessus` picks (a selection).
  std::vector<int32_t> Ordre_Des_Visees(const std::function<bool(const Visee_Plan&)>& dessus = {}) const;

  std::vector<int32_t> Positions;  // by point number of the tables (0 unused)
};

// The colour of a sight by its class, as "#rrggbb": grey, orange, red. Both drawings use it.
const char* Couleur_Classe(Classe_Residu c);

// The edges of the drawn points, metres: a single point, or points on one line, get a
// square of the other side's length (a metre at least) around them, so that a drawing
// always has an area to fit.
struct Etendue_Plan {
  double Ouest = -0.5, Est = 0.5, Sud = -0.5, Nord = 0.5;
};
Etendue_Plan Etendue(const Plan_Reseau& plan);

// Where the normalised residuals come from: the last residual listing (the values it
// printed and marked), or the residual of the last formation of the equations over its
// standard deviation, as the review shows it.
enum class Source_Residus { Listing, Equations };

// The model of the network as the tables hold it now. A point whose plan nothing gives (a
// height-only point left at 0, 0, not held in plan) is not drawn, nor its sights.
Plan_Reseau Forme_Plan(const Donnees& d, Source_Residus source);

// The plan ellipse of the covariance block `c` (square metres), axes scaled by sigma nought
// as the listing scales the ellipsoid's: false when the plan part is not a covariance (a
// value not finite, no positive axis).
bool Ellipse_De_Covariance(const Matrice_3& c, float sigma0, Ellipse_Plan& e);

// Adds the ellipses of the points whose plan the adjustment determines, from the inverse.
void Ajoute_Ellipses(Plan_Reseau& plan, const Donnees& d, const Terme_Covariance& terme_inverse);

// What the drawing says of the run above the plan, for now its sigma nought:
// "Sigma 0 : 1.0234".
std::string Ligne_Sigma0_Plan(float sigma0);
