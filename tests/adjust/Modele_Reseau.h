// An independent model of the topographic observations, for the tests: points as vectors
// from the centre of the sphere of the run, observations from plain vector geometry.
// Written apart from the adjustment code so that the tests compare it with something else
// than itself.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace modele {

constexpr double PI = 3.14159265358979323846;
using V3 = std::array<double, 3>;

inline double Scal(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline V3 Vect(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Norme3(const V3& a) { return std::sqrt(Scal(a, a)); }

// Unit radius vector of a point of local plan coordinates x (east) and y (north): its
// components on the east, north and up axes of the origin.
inline V3 Unitaire(double R, double x, double y) {
  const double a = x / R, b = y / R;
  return {a, b, std::sqrt(1 - a * a - b * b)};
}

// The sphere of a run at latitude 45 degrees with the origin at height 0.
inline const double R45 = 6356911.946199412 / (1 - 0.00672267 * 0.5);

// Local plan coordinates to projection ones (origin 0, 0, scale 1) on that sphere: the
// stereographic radius of the central angle whose sine is the local radius over R.
inline void Vers_Projection(double x, double y, double& X, double& Y) {
  const double r = std::hypot(x, y);
  if (r == 0) {
    X = Y = 0;
    return;
  }
  const double psi = std::asin(r / R45);
  const double rho = 2 * R45 * std::tan(psi / 2);
  X = x * rho / r;
  Y = y * rho / r;
}

// Angle in [0, 2 pi) clockwise from the second component.
inline double Azimut(double e, double n) {
  double g = std::atan2(e, n);
  if (g < 0) g += 2 * PI;
  return g;
}

struct Lieu {
  double x, y, z;
};

// The computed value of an observation of code 1 to 8 from station s (instrument height
// hs) to target t (mark height ht); orientation v0 for codes 5 and 7.
inline double Observation(int code, double R, double refraction, const Lieu& s, double hs, const Lieu& t,
                          double ht, double v0 = 0) {
  const V3 us = Unitaire(R, s.x, s.y), ut = Unitaire(R, t.x, t.y);
  const double C = R + s.z + hs, I = R + t.z + ht;
  const V3 Ps{C * us[0], C * us[1], C * us[2]}, Pt{I * ut[0], I * ut[1], I * ut[2]};
  const V3 D{Pt[0] - Ps[0], Pt[1] - Ps[1], Pt[2] - Ps[2]};
  const double cospsi = Scal(us, ut);
  const double sinpsi = Norme3(Vect(us, ut));
  const double psi = std::atan2(sinpsi, cospsi);
  switch (code) {
    case 1:
    case 3:
      return Norme3(D);
    case 2:
      return R * psi;
    case 4:
      return (t.z + ht) - (s.z + hs);
    case 5:
    case 7:
    case 8: {
      // Towards the target in the tangent plane of the station, as the run measures it:
      // east part of the projected sight, north part through the two heights of the units.
      const double e = ut[0] - cospsi * us[0];
      const double n = ut[1] * us[2] - us[1] * ut[2];
      double g = Azimut(e, n);
      if (code != 8) {
        g -= v0;
      }
      return g;
    }
    case 6: {
      // Angle at the instrument between the vertical and the sight, less the refraction.
      const double z = std::acos(Scal(D, us) / Norme3(D));
      return z - refraction * R * sinpsi / (2 * R);
    }
    default:
      return 0;
  }
}

// Normal equations solved densely, for comparison: A (m x n, row by row), l, weights p.
// Unknowns listed in `tenues` are held at zero change. Gives the solution and the weighted
// sum of squared residuals of the linear problem.
inline std::vector<double> Moindres_Carres(const std::vector<double>& A, const std::vector<double>& l,
                                           const std::vector<double>& p, int n, const std::vector<int>& tenues,
                                           double* somme = nullptr) {
  const size_t m = l.size();
  std::vector<double> N(static_cast<size_t>(n) * n, 0.0), b(static_cast<size_t>(n), 0.0);
  for (size_t k = 0; k < m; ++k)
    for (int i = 0; i < n; ++i) {
      const double ai = A[k * n + i];
      if (ai == 0) continue;
      b[i] += ai * p[k] * l[k];
      for (int j = 0; j < n; ++j) N[i * n + j] += ai * p[k] * A[k * n + j];
    }
  for (int t : tenues) {
    for (int j = 0; j < n; ++j) N[t * n + j] = N[j * n + t] = 0;
    N[t * n + t] = 1;
    b[t] = 0;
  }
  // Gauss elimination with partial pivoting.
  std::vector<double> x(b);
  std::vector<double> M(N);
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(M[r * n + c]) > std::fabs(M[piv * n + c])) piv = r;
    for (int j = 0; j < n; ++j) std::swap(M[c * n + j], M[piv * n + j]);
    std::swap(x[c], x[piv]);
    for (int r = c + 1; r < n; ++r) {
      const double f = M[r * n + c] / M[c * n + c];
      if (f == 0) continue;
      for (int j = c; j < n; ++j) M[r * n + j] -= f * M[c * n + j];
      x[r] -= f * x[c];
    }
  }
  for (int c = n - 1; c >= 0; --c) {
    double s = x[c];
    for (int j = c + 1; j < n; ++j) s -= M[c * n + j] * x[j];
    x[c] = s / M[c * n + c];
  }
  if (somme) {
    double v = 0;
    for (size_t k = 0; k < m; ++k) {
      double r = -l[k];
      for (int i = 0; i < n; ++i) r += A[k * n + i] * x[i];
      v += p[k] * r * r;
    }
    *somme = v;
  }
  return x;
}

}  // namespace modele
