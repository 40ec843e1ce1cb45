// Error ellipsoids at one sigma: the axes of the 3 x 3 covariance block of each adjusted
// point, with the azimuth and the elevation of each axis, written into the listing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Globales.h"

inline constexpr const char* rsellipsoide = "Ellipsoïdes d'erreur (à 1 sigma)";
inline constexpr const char* rsaxesellipsoide = "        1/2 axe (mm)   Azimut         Site";
// The line that stands for an axis too small to be drawn (and for those that follow it).
inline constexpr const char* Ligne_Axe_Nul = "           - - - - - - - - - - - - - - - -";
// Eigenvalues at or below this (square metres) are no axis.
inline constexpr double Valeur_Propre_Minimale = 1e-10;

// A symmetric 3 x 3 matrix, row by row.
using Matrice_3 = std::array<double, 9>;

// The eigen-decomposition of a symmetric 3 x 3 matrix.
struct Axes_Propres {
  std::array<double, 3> Valeurs{};                 // in decreasing order
  std::array<std::array<double, 3>, 3> Vecteurs{};  // Vecteurs[k]: unit axis of Valeurs[k]
  bool Fini = true;  // false when the matrix holds a value that is not a finite number
};

// Cyclic Jacobi rotations until the off-diagonal part vanishes, for any symmetric matrix
// (repeated and zero eigenvalues included); only the upper triangle is read. The axes are
// sorted by decreasing eigenvalue and each is signed so that its dot product with
// (1, 1, 1) is positive, or, when that product is 0, so that its first non-zero component
// is positive.
Axes_Propres Decompose_Symetrique(const Matrice_3& c);

// One axis as the listing gives it: semi-axis in millimetres (sqrt(valeur) times
// 1000 x sigma nought, the factor formed as a 32-bit float), azimuth from the Y axis
// towards the X axis in [0, 2 pi) and elevation in [-pi/2, pi/2], both in radians.
struct Axe_Ellipsoide {
  double Demi_Axe_mm = 0;
  double Azimut = 0;
  double Site = 0;
};
Axe_Ellipsoide Axe_Liste(double valeur, const std::array<double, 3>& vecteur, float sigma0);

// The lines of one point after its name: one per axis whose eigenvalue is above
// Valeur_Propre_Minimale, in decreasing order, then the dashed line in place of the first
// axis that is not (nothing after it). Angles in the unit `unite`.
std::vector<std::string> Lignes_Ellipsoide(const Matrice_3& c, float sigma0, int32_t unite);

// The covariance term (i, j) of the unknowns i and j (1-based), as the solver gives it
// once the normal matrix was inverted.
using Terme_Covariance = std::function<double(int32_t, int32_t)>;

// The covariance of point p's coordinates (square metres, unscaled), as the ellipsoid takes
// it: zero for a point without unknowns, and zero rows and columns for what the adjustment
// does not determine of it (its plan position, its height).
Matrice_3 Covariance_Point(const Donnees& d, int32_t p, const Terme_Covariance& terme_inverse);

// The block of the error ellipsoids in the listing: heading, then for each point that has
// relations beyond its own constraints (every point when the listing is complete) its name
// and its axes, scaled by Sigma0. The points' axes are computed on the run's threads
// (NbFils): `terme_inverse` may be called from several at once.
void Ellipsoides_Erreur(Donnees& d, const Terme_Covariance& terme_inverse);
