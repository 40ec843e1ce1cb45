// Plane geometry of the approximate coordinates: X east, Y north, bearings clockwise from
// north in [0, 2π), angles in radians, lengths in metres. Nothing here touches the tables.
#pragma once

#include <cstdint>

#include "Angles.h"

namespace zav {

// Tolerances of the acceptance tests.
inline constexpr double Tol_Intersection = 0.015707963267948967;      // 1 gon
inline constexpr double Tol_Cercle_Dangereux = 0.06283185307179587;   // 4 gon
inline constexpr double Tol_Angle_Releve = 0.06283185307179587;       // 4 gon
inline constexpr double Tol_Controle_Distance = 5.0;                  // metres
inline constexpr double Tol_Controle_Gisement = 0.007853981633974483; // 0.5 gon
// How near the horizon a zenith angle leaves a height difference without a horizontal
// distance, and how near the vertical it leaves a horizontal distance without a height
// difference (radians).
inline constexpr double Tol_Zenithale = 0.01;

// a brought into [−π, π].
double Normalise_Angle(double a);

// Bearing G in [0, 2π) and horizontal distance D of the vector (dX east, dY north); G is 0
// when D < 1e-4.
void Gisement_Distance(double dX, double dY, double& G, double& D);
void Gisement_Distance_Points(double X1, double Y1, double X2, double Y2, double& G, double& D);
// Orientation of a round: bearing from s to t less the direction reading r.
void Orientation_Visee(double Xs, double Ys, double r, double Xt, double Yt, double& V0);
void Point_Rayonne(double X0, double Y0, double D, double G, double& X, double& Y);

// Height differences, target less station (mark to mark), with the allowance for earth
// curvature and refraction (H/1000)²/15.
void Denivelee_Inclinee(double D, double z, double hs, double ht, double& dh);
void Denivelee_Horizontale(double H, double z, double hs, double ht, double& dh);
void Distance_Horizontale(double D, double z, double& H);
// A horizontal distance gives a height difference through the zenith angle z only when the
// line of sight is not within Tol_Zenithale of the vertical (up or down): there the
// cotangent, and the height difference with it, is undefined.
bool Denivelee_Horizontale_Definie(double z);

void Somme(double a, double b, double& r);
void Difference(double a, double b, double& r);          // b − a
void Difference_Inverse(double a, double b, double& r);  // a − b
double Maximum3(double a, double b, double c);

// The two lines cross at more than 1 gon.
bool Controle_Intersection(double G1, double G2);
// Crossing point of the line through 1 with bearing G1 and the line through 2 with bearing
// G2; false (nothing written) when the lines are parallel or the point is not finite.
bool Intersecte_Gisements(double X1, double Y1, double G1, double X2, double Y2, double G2, double& X, double& Y);
bool Distance_Inferieure_Base(double XA, double YA, double XB, double YB, double d);
// P from A, B, the angle at P (reading to B less reading to A) and |PA|, |PB|.
bool Point_Triangule(double XA, double YA, double XB, double YB, double omega, double dA, double dB, double& X,
                     double& Y);
// The station P from A, B, its readings rA, rB and |PA| (< |AB|, checked by the caller).
bool Point_Excentre(double XA, double YA, double XB, double YB, double rA, double rB, double dA, double& X,
                    double& Y);
// The three-point resection is well conditioned: the station is not near the circle through
// the three points, and the directions are not too close.
bool Controle_Releve(double X1, double Y1, double X2, double Y2, double X3, double Y3, double r1, double r2,
                     double r3);
// The station from three known points and its three readings; false when the readings or
// the weights leave it undetermined.
bool Point_Releve(double X1, double Y1, double X2, double Y2, double X3, double Y3, double r1, double r2, double r3,
                  double& X, double& Y);
// The point at d1 from 1 and d2 from 2, of the two mirror solutions the one that meets the
// control (type 1: horizontal distance v from (Xc, Yc); type 2: bearing v from it), the one
// with the smaller gap when both do. False when the base is empty, the triangle does not
// close, neither solution meets the control, or both do while lying further apart than the
// distance tolerance.
bool Point_Trilatere(int32_t type, double X1, double Y1, double X2, double Y2, double d1, double d2, double Xc,
                     double Yc, double v, double& X, double& Y);

}  // namespace zav
