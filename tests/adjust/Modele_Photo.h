// An independent model of cameras and frames, for the tests: rotations built from turns
// about the axes, the image point of a ground point by the collinearity condition with the
// principal point and the radial distortion of a sensor, and the coordinates of a point in
// a frame. Written apart from the adjustment code.
#pragma once

#include <array>
#include <cmath>
#include <string>

#include "Nombres.h"

namespace modele_photo {

using V3 = std::array<double, 3>;
using M3 = std::array<double, 9>;

inline M3 Produit(const M3& a, const M3& b) {
  M3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
  return c;
}
inline M3 Rx(double a) { return {1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)}; }
inline M3 Ry(double a) { return {std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a)}; }
inline M3 Rz(double a) { return {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1}; }
// The half turn about the direction (x, y, z): 2 n n' - I.
inline M3 Demi_Tour(double x, double y, double z) {
  const double l = std::sqrt(x * x + y * y + z * z);
  const double n[3] = {x / l, y / l, z / l};
  M3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i * 3 + j] = 2 * n[i] * n[j] - (i == j ? 1 : 0);
  return r;
}
inline V3 Applique(const M3& r, const V3& v) {
  return {r[0] * v[0] + r[1] * v[1] + r[2] * v[2], r[3] * v[0] + r[4] * v[1] + r[5] * v[2],
          r[6] * v[0] + r[7] * v[1] + r[8] * v[2]};
}
inline double Ecart(const M3& a, const M3& b) {
  double e = 0;
  for (int k = 0; k < 9; ++k) e = std::max(e, std::fabs(a[k] - b[k]));
  return e;
}

// A sensor, with its values as the file gives them (the program holds them as 32-bit
// floats: so does the model).
struct Capteur {
  float Focale = 100, PPX = 0, PPY = 0, CDX = 0, CDY = 0, R2 = 0, R4 = 0, R6 = 0;
  bool Calibre = false;
  std::string Fichier() const {
    auto f = [](float v) { return plateforme::Format_Fixe(static_cast<double>(v), 0, 12); };
    std::string t = f(PPX) + " " + f(PPY) + " " + f(Focale);
    if (Calibre || CDX != 0 || CDY != 0) t += " " + f(CDX) + " " + f(CDY);
    if (Calibre) t += " 1";
    return t + "\r\n" + f(R2) + " " + f(R4) + " " + f(R6) + "\r\n0\r\n1000 1000\r\n";
  }
};

// The image point of P seen from the projection centre C by a camera whose rotation M
// takes local differences into its axes, the camera looking along its negative third
// axis. With `capteur`, the principal point and the radial distortion about the distortion
// centre are applied.
inline std::array<double, 2> Image(const Capteur& k, const V3& C, const M3& M, const V3& P, bool capteur) {
  const V3 u = Applique(M, {P[0] - C[0], P[1] - C[1], P[2] - C[2]});
  double x = -static_cast<double>(k.Focale) * u[0] / u[2];
  double y = -static_cast<double>(k.Focale) * u[1] / u[2];
  if (!capteur) return {x, y};
  x += k.PPX;
  y += k.PPY;
  const double dx = x - k.CDX, dy = y - k.CDY, r2 = dx * dx + dy * dy;
  const double t = static_cast<double>(k.R2) * r2 + static_cast<double>(k.R4) * r2 * r2 +
                   static_cast<double>(k.R6) * r2 * r2 * r2;
  return {x + t * dx, y + t * dy};
}

// The coordinates in a frame of origin S and rotation M of a point P measured at height h
// above it.
inline V3 Dans_Repere(const M3& M, const V3& S, const V3& P, double h) {
  return Applique(M, {P[0] - S[0], P[1] - S[1], P[2] + h - S[2]});
}

}  // namespace modele_photo
