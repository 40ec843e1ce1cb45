// Rotations of images and frames: the two conversions between a rotation matrix and an
// axis with an angle, the three-dimensional similarity that fits a frame's own points onto
// their local coordinates, the rotation that turns the directions of an image's measures
// onto the directions to its points, and the approximate rotations and frame positions
// that the preparation of a run computes with them.
//
// Rotation matrices are 3 x 3, row by row. The fits are closed forms (the unit quaternion
// of the best rotation is the eigenvector of the largest eigenvalue of a symmetric 4 x 4
// matrix), so that a half turn is no special case.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Globales.h"

using Coor3d = std::array<double, 3>;
using Matrice_Rotation = std::array<double, 9>;

inline constexpr const char* rsreperepeudepoints =
    "Repère %s (station %s) : %d point(s), il en faut au moins %d pour son orientation approchée";
inline constexpr const char* rsreperedegenere =
    "Repère %s (station %s) : ses points sont confondus ou alignés, son orientation approchée ne peut pas "
    "être calculée";
inline constexpr const char* rsclichesansdirections =
    "Cliché %s (station %s) : il faut au moins deux directions non parallèles pour son orientation approchée";

// The rotation by `theta` radians about the axis (x, y, z), whose length does not matter.
// An axis of length 0 gives the identity.
void Rotation_Axe_Angle(double x, double y, double z, double theta, Matrice_Rotation& R);

// The angle (0 to pi) and the unit axis of rotation R. The identity gives 0 and (1, 0, 0);
// a half turn gives pi and its axis (either sense).
void Axe_Angle_Rotation(const Matrice_Rotation& R, double& theta, double& x, double& y, double& z);

// What a fit found.
enum class Etat_Ajustement {
  Bon,
  Sans_Point,   // no pair at all
  Degenere,     // the points coincide, or lie on one line (the rotation about it is free)
};

// Fits A_i ~ lambda R F_i + T over the first N pairs: lambda = sqrt(S_A / S_F) from the
// spreads about the centroids, R the rotation that best turns the centred F onto the
// centred A (least squares), T = G_A - lambda R G_F. R, T and lambda are left as they were
// unless the fit is good.
Etat_Ajustement Similitude_3D(const std::vector<Coor3d>& F, const std::vector<Coor3d>& A, int32_t N,
                              Matrice_Rotation& R, Coor3d& T, double& lambda);

// The rotation R that best turns the directions u_i onto the directions v_i (each pair
// weighted alike; lengths do not matter). Degenerate without two non-parallel directions.
Etat_Ajustement Rotation_Directions(const std::vector<Coor3d>& u, const std::vector<Coor3d>& v, Matrice_Rotation& R);

// For every frame, its approximate rotation and the position of its station from the
// similarity between its points' frame and local coordinates (a levelled frame turns about
// the vertical only); for every image declared in an observation file, its approximate
// rotation from the directions of its measures. A frame or an image that cannot be fitted
// is reported and raises ErreurDonnees. Points must be in the local system.
void Orientations_Approchees(Donnees& d);
