/*
 * Plane survey computations for the approximate-coordinates methods: bearing and distance between
 * points, orientation of a round, radiation, height differences with curvature and refraction, and
 * the position of a new point by intersection, triangle, eccentric station, three-point resection
 * or trilateration. Each function that places a point and returns bool writes X and Y only when it
 * succeeds with a finite result, so the caller's previous values survive a failure. The Controle_
 * functions judge conditioning with the header's tolerances, and Point_Trilatere uses
 * Controle_Trilateration to pick between its two mirror solutions.
 */
#include "Geometrie.h"

#include <algorithm>
#include <cmath>

namespace zav {

namespace {

bool Fini(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// The gap between the control and the point (X, Y): of the distance from (Xc, Yc) (type 1)
// or of the bearing from it (type 2); 0 for any other type. True when the point passes.
bool Controle_Trilateration(int32_t type, double Xc, double Yc, double v, double X, double Y, double& ecart) {
  double G, D;
  Gisement_Distance_Points(Xc, Yc, X, Y, G, D);
  ecart = 0;
  // Type 1 compares the distance from the control point: a candidate 103 m away from a control of
  // 100 m is 3 m off and passes under the 5 m tolerance.
  if (type == 1) {
    ecart = std::fabs(D - v);
    return ecart < Tol_Controle_Distance;
  }
  if (type == 2) {
    // Normalising first keeps a bearing of 6.28 against a control of 0.001 about 0.004 apart, not
    // nearly 2π.
    ecart = std::fabs(Normalise_Angle(G - v));
    return ecart < Tol_Controle_Gisement;
  }
  // Any other type sets no condition, so both mirror solutions pass.
  return true;
}

}  // namespace

double Normalise_Angle(double a) {
  if (!std::isfinite(a)) return a;
  // A turn at a time, as far as that makes sense; beyond, in one step.
  if (std::fabs(a) > 1e6) a = std::remainder(a, Deux_Pi);
  while (a < -Pi) a += Deux_Pi;
  while (a > Pi) a -= Deux_Pi;
  return a;
}

void Gisement_Distance(double dX, double dY, double& G, double& D) {
  G = 0;
  D = std::sqrt(dX * dX + dY * dY);
  if (std::fabs(D) < 1e-4) return;
  // Both components count: a line a little off east–west keeps its own bearing.
  G = std::atan2(dX, dY);
  // atan2 gives (−π, π]: dX = −1, dY = 0 gives −π/2, brought to 3π/2 (west).
  if (G < 0) G += Deux_Pi;
  // A tiny negative angle plus 2π may round to exactly 2π, which is folded back to 0 to keep G
  // below 2π.
  if (G >= Deux_Pi) G = 0;
}

void Gisement_Distance_Points(double X1, double Y1, double X2, double Y2, double& G, double& D) {
  Gisement_Distance(X2 - X1, Y2 - Y1, G, D);
}

void Orientation_Visee(double Xs, double Ys, double r, double Xt, double Yt, double& V0) {
  double G, D;
  Gisement_Distance_Points(Xs, Ys, Xt, Yt, G, D);
  // Adding V0 to any reading of the same round gives that sight's bearing.
  V0 = G - r;
}

void Point_Rayonne(double X0, double Y0, double D, double G, double& X, double& Y) {
  // Sine to X and cosine to Y match bearings clockwise from north: G = π/2 points due east.
  X = X0 + D * std::sin(G);
  Y = Y0 + D * std::cos(G);
}

void Denivelee_Inclinee(double D, double z, double hs, double ht, double& dh) {
  // h is the horizontal distance in kilometres, so 1000 m at z = π/2 adds 1/15 ≈ 0.067 m to hs −
  // ht.
  const double h = D * std::sin(z) / 1000.0;
  dh = D * std::cos(z) + hs - ht + h * h / 15.0;
}

void Denivelee_Horizontale(double H, double z, double hs, double ht, double& dh) {
  const double h = H / 1000.0;
  // tan(π/2 − z) is the cotangent of z, unbounded at the vertical.
  dh = H * std::tan(Pi / 2 - z) + hs - ht + h * h / 15.0;
}

void Distance_Horizontale(double D, double z, double& H) { H = D * std::sin(z); }

// remainder folds z into [−π/2, π/2] about the nearest multiple of π, so z near 0 and z near π are
// both refused.
bool Denivelee_Horizontale_Definie(double z) { return std::fabs(std::remainder(z, Pi)) > Tol_Zenithale; }

void Somme(double a, double b, double& r) { r = a + b; }
void Difference(double a, double b, double& r) { r = b - a; }
void Difference_Inverse(double a, double b, double& r) { r = a - b; }

double Maximum3(double a, double b, double c) {
  double m = a;
  if (b > m) m = b;
  if (c > m) m = c;
  return m;
}

bool Controle_Intersection(double G1, double G2) {
  double c = std::fabs(G1 - G2);
  if (!std::isfinite(c)) return false;
  c = std::fmod(c, Pi);  // the sense of either line does not matter
  // Folding to (−π/2, π/2] measures the acute crossing angle: bearings 0 and 3.1 differ by 3.1,
  // folded to about −0.042, still above 1 gon (0.0157).
  if (c > Pi / 2) c -= Pi;
  return std::fabs(c) > Tol_Intersection;
}

bool Intersecte_Gisements(double X1, double Y1, double G1, double X2, double Y2, double G2, double& X, double& Y) {
  // P = P1 + s u1 = P2 + t u2 with u = (sin G, cos G): s from the cross products.
  const double ux1 = std::sin(G1), uy1 = std::cos(G1);
  const double ux2 = std::sin(G2), uy2 = std::cos(G2);
  // croix is sin(G1 − G2), zero when the lines are parallel or opposite.
  const double croix = ux1 * uy2 - uy1 * ux2;
  if (croix == 0) return false;
  const double s = ((X2 - X1) * uy2 - (Y2 - Y1) * ux2) / croix;
  const double x = X1 + s * ux1, y = Y1 + s * uy1;
  if (!Fini(x, y)) return false;
  X = x;
  Y = y;
  return true;
}

bool Distance_Inferieure_Base(double XA, double YA, double XB, double YB, double d) {
  double G, D;
  Gisement_Distance_Points(XA, YA, XB, YB, G, D);
  return d < D;
}

bool Point_Triangule(double XA, double YA, double XB, double YB, double omega, double dA, double dB, double& X,
                     double& Y) {
  double G, D;
  Gisement_Distance_Points(XA, YA, XB, YB, G, D);
  if (D == 0 || !(dA > 0) || !(dB > 0)) return false;
  // Sine rule in triangle ABP: sin A / |PB| = sin ω / |AB| gives the angle at A up to its
  // supplement.
  const double s = std::sin(omega) * dB / D;
  if (!(std::fabs(s) <= 1)) return false;
  double alpha = std::asin(s);
  // asin yields only an acute angle; when |PB|² exceeds |PA|² + |AB|² the angle at A is obtuse by
  // the law of cosines, so its supplement is taken.
  if (dB * dB > dA * dA + D * D) alpha = Pi - alpha;
  double x, y;
  Point_Rayonne(XA, YA, dA, G + alpha, x, y);
  if (!Fini(x, y)) return false;
  X = x;
  Y = y;
  return true;
}

bool Point_Excentre(double XA, double YA, double XB, double YB, double rA, double rB, double dA, double& X,
                    double& Y) {
  double G, D;
  Gisement_Distance_Points(XA, YA, XB, YB, G, D);
  if (!(D > 0) || !(dA > 0)) return false;
  // h is the angle at P between the sights to A and B.
  const double h = Normalise_Angle(rB - rA);
  const double s = std::sin(h) * dA / D;
  if (!(std::fabs(s) <= 1)) return false;
  // By the sine rule beta is the angle at B; since |PA| < |AB| it is opposite the shorter side and
  // so acute, which is the one value asin gives.
  const double beta = std::asin(s);
  double x, y;
  // The angle at A is π − (β + h), added to the bearing of AB.
  Point_Rayonne(XA, YA, dA, G + (Pi - (beta + h)), x, y);
  if (!Fini(x, y)) return false;
  X = x;
  Y = y;
  return true;
}

bool Controle_Releve(double X1, double Y1, double X2, double Y2, double X3, double Y3, double r1, double r2,
                     double r3) {
  // Separation of two readings around the circle, in [0, π]: 0.1 and 6.2 are about 0.183 apart,
  // not 6.1.
  auto ecart = [](double a, double b) {
    double d = std::fabs(a - b);
    if (d > Pi) d = Deux_Pi - d;
    return d;
  };
  const double d12 = ecart(r1, r2), d23 = ecart(r2, r3), d31 = ecart(r3, r1);
  const double M = Maximum3(d12, d23, d31);
  if (!std::isfinite(M)) return false;
  double XA, YA, XB, YB;
  // A and B are the pair spanned by the largest separation M; a tie goes to the first pair tested.
  if (M == d12) {
    XA = X1, YA = Y1, XB = X2, YB = Y2;
  } else if (M == d23) {
    XA = X2, YA = Y2, XB = X3, YB = Y3;
  } else {
    XA = X1, YA = Y1, XB = X3, YB = Y3;
  }
  // det is twice the signed area of triangle 1-2-3, zero when the points are collinear; otherwise
  // (Sx, Sy) / (2 det) is the centre of their circle.
  const double det = X1 * Y2 - X2 * Y1 + X2 * Y3 - X3 * Y2 + X3 * Y1 - X1 * Y3;
  const double q1 = X1 * X1 + Y1 * Y1, q2 = X2 * X2 + Y2 * Y2, q3 = X3 * X3 + Y3 * Y3;
  const double Sx = q1 * (Y2 - Y3) + q2 * (Y3 - Y1) + q3 * (Y1 - Y2);
  const double Sy = q1 * (X3 - X2) + q2 * (X1 - X3) + q3 * (X2 - X1);
  double t;
  // Collinear points have no circle: the inscribed angle is taken as 0, so only a largest
  // separation near 0 or π is refused.
  if (det == 0) {
    if (Sx == 0 || Sy == 0) return false;
    t = 0;
  } else {
    double g1, g2, d;
    Gisement_Distance_Points(XB, YB, XA, YA, g1, d);
    Gisement_Distance_Points(XB, YB, Sx / (2 * det), Sy / (2 * det), g2, d);
    // u is the angle at B between A and the centre; that triangle is isosceles, so the inscribed
    // angle over AB is π/2 − u.
    double u = std::fabs(g1 - g2);
    if (u > Pi) u = Deux_Pi - u;
    t = Pi / 2 - u;
  }
  // On the circle the largest observed angle is the inscribed angle t, or its supplement
  // when the station is on the other arc.
  if (std::fabs(M - t) < Tol_Cercle_Dangereux || std::fabs((Pi - M) - t) < Tol_Cercle_Dangereux) return false;
  // Two or more separations under 4 gon mean at least two directions nearly coincide.
  const int petits = (d12 < Tol_Angle_Releve) + (d23 < Tol_Angle_Releve) + (d31 < Tol_Angle_Releve);
  return petits < 2;
}

bool Point_Releve(double X1, double Y1, double X2, double Y2, double X3, double Y3, double r1, double r2, double r3,
                  double& X, double& Y) {
  const double t12 = r1 - r2, t23 = r2 - r3, t31 = r3 - r1;
  const double tan12 = std::tan(t12), tan23 = std::tan(t23), tan31 = std::tan(t31);
  if (tan12 == 0 || tan23 == 0 || tan31 == 0) return false;  // two equal readings
  const double D = X1 * Y2 - Y1 * X2 + X2 * Y3 - Y2 * X3 + X3 * Y1 - Y3 * X1;
  // Each n uses the cotangent of the angle the station sees between the other two points, less the
  // dot product of the two sides from this point; its inverse is this point's weight.
  const double n1 = D / tan23 - (X2 - X1) * (X3 - X1) - (Y2 - Y1) * (Y3 - Y1);
  const double n2 = D / tan31 - (X3 - X2) * (X1 - X2) - (Y3 - Y2) * (Y1 - Y2);
  const double n3 = D / tan12 - (X1 - X3) * (X2 - X3) - (Y1 - Y3) * (Y2 - Y3);
  if (n1 == 0 || n2 == 0 || n3 == 0) return false;
  const double w1 = 1 / n1, w2 = 1 / n2, w3 = 1 / n3;
  const double S = w1 + w2 + w3;
  const double plus_grand = std::max({std::fabs(w1), std::fabs(w2), std::fabs(w3)});
  // Weights that nearly cancel leave the station anywhere on the circle.
  if (!(std::fabs(S) >= 1e-9 * plus_grand)) return false;
  // The station is the weighted mean of the three points, k3 taken as the remainder so the three
  // add to 1.
  const double k1 = w1 / S, k2 = w2 / S, k3 = 1 - k1 - k2;
  const double x = k1 * X1 + k2 * X2 + k3 * X3, y = k1 * Y1 + k2 * Y2 + k3 * Y3;
  if (!Fini(x, y)) return false;
  X = x;
  Y = y;
  return true;
}

bool Point_Trilatere(int32_t type, double X1, double Y1, double X2, double Y2, double d1, double d2, double Xc,
                     double Yc, double v, double& X, double& Y) {
  if (X2 == X1 && Y2 == Y1) return false;
  double G, D;
  Gisement_Distance_Points(X1, Y1, X2, Y2, G, D);
  // d2 may be 0 (P on point 2), but d1 may not, since it divides c.
  if (!(D > 0) || !(d1 > 0) || !(d2 >= 0)) return false;
  // Law of cosines in the triangle of 1, 2 and P gives the cosine of the angle at 1: d1 = 3, base
  // 5, d2 = 4 gives (9 + 25 − 16) / 30 = 0.6.
  double c = (d1 * d1 + D * D - d2 * d2) / (2 * d1 * D);
  if (!std::isfinite(c)) return false;
  // Rounding alone may put a grazing triangle a hair outside; farther, it does not close.
  if (std::fabs(c) > 1) {
    if (std::fabs(c) > 1 + 1e-12) return false;
    c = c > 0 ? 1 : -1;
  }
  const double alpha = std::acos(c);
  double xp, yp, xm, ym;
  // G + α and G − α give the two mirror positions, one on each side of the base.
  Point_Rayonne(X1, Y1, d1, G + alpha, xp, yp);
  Point_Rayonne(X1, Y1, d1, G - alpha, xm, ym);
  if (!Fini(xp, yp) || !Fini(xm, ym)) return false;
  double ecart_plus, ecart_moins;
  bool plus = Controle_Trilateration(type, Xc, Yc, v, xp, yp, ecart_plus);
  const bool moins = Controle_Trilateration(type, Xc, Yc, v, xm, ym, ecart_moins);
  if (plus && moins) {
    // Both pass but lie more than 5 m apart, so the control cannot choose; with a type other than
    // 1 or 2 both always pass, so only nearly coincident solutions, as in a grazing triangle, are
    // accepted.
    if (std::hypot(xp - xm, yp - ym) > Tol_Controle_Distance) return false;
    // Both near the control: the one nearer to it.
    plus = ecart_plus <= ecart_moins;
  }
  if (plus) {
    X = xp;
    Y = yp;
    return true;
  }
  if (moins) {
    X = xm;
    Y = ym;
    return true;
  }
  return false;
}

}  // namespace zav
