// The survey of quilom's benchmarks, shared with the tests of its outputs. A square grid of
// stations 100 m apart, each with a round of directions to its four neighbours, slope
// distances and zenith angles to its east and north neighbours, and height differences to
// fill the measure table up to the program's limit; the four corners are known. The network
// is written as a coordinate file (approximate coordinates a few centimetres off) and an
// observation file. Ecrit_Images_Et_Reperes adds a block of images over it and levelled
// frames beside some of its stations.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Globales.h"
#include "Nombres.h"

namespace grille_quilom {

namespace fs = std::filesystem;

inline std::string F(double v, int dec) { return plateforme::Format_Fixe(v, 0, dec); }

// Standard normal draws from the 32-bit words of a Mersenne twister, by Box and Muller:
// the same numbers with every standard library (its own distributions differ).
class Bruit_Normal {
 public:
  explicit Bruit_Normal(uint32_t graine) : gen_(graine) {}
  double operator()() {
    if (garde_) {
      garde_ = false;
      return second_;
    }
    const double u1 = (static_cast<double>(gen_()) + 0.5) / 4294967296.0;
    const double u2 = (static_cast<double>(gen_()) + 0.5) / 4294967296.0;
    const double r = std::sqrt(-2.0 * std::log(u1)), a = 6.283185307179586 * u2;
    second_ = r * std::sin(a);
    garde_ = true;
    return r * std::cos(a);
  }

 private:
  std::mt19937 gen_;
  double second_ = 0;
  bool garde_ = false;
};

// The true position of the grid's station (i, j), 100 m apart.
inline double X_Grille(int i, int j) { return 600000.0 + j * 100.0 + 3.0 * std::sin(0.7 * i + 0.3 * j); }
inline double Y_Grille(int i, int j) { return 200000.0 + i * 100.0 + 3.0 * std::cos(0.4 * i - 0.9 * j); }
inline double Z_Grille(int i, int j) { return 300.0 + 20.0 * std::sin(0.05 * i) * std::cos(0.07 * j); }
inline int Cote(int points) { return std::max(2, static_cast<int>(std::lround(std::sqrt(static_cast<double>(points))))); }

// Writes the network of about `points` points; gives the number of measures.
inline int Ecrit_Reseau(const fs::path& dossier, int points) {
  const int cote = Cote(points);
  const double gon = 200.0 / 3.141592653589793;
  Bruit_Normal bruit(42);
  auto nom = [cote](int i, int j) {
    char t[16];
    std::snprintf(t, sizeof t, "P%d", i * cote + j + 1);
    return std::string(t);
  };
  const auto x_de = X_Grille, y_de = Y_Grille, z_de = Z_Grille;

  {
    std::ofstream c(dossier / "bench.cor", std::ios::binary);
    for (int i = 0; i < cote; ++i)
      for (int j = 0; j < cote; ++j) {
        const bool coin = (i == 0 || i == cote - 1) && (j == 0 || j == cote - 1);
        const double e = coin ? 0.0 : 0.05;
        c << (coin ? "1 " : "0 ") << nom(i, j) << ' ' << F(x_de(i, j) + e * bruit(), 4) << ' '
          << F(y_de(i, j) + e * bruit(), 4) << ' ' << F(z_de(i, j) + e * bruit(), 4)
          << (coin ? " 0.001 0.001" : " 0 0") << "\r\n";
      }
  }

  std::ofstream o(dossier / "bench.obs", std::ios::binary);
  int n = 0;
  const int limite = Max_Mesures;
  auto ligne = [&](int code, int i, int j, int k, int l, double valeur, double sigma) {
    if (n >= limite) return;
    o << code << ' ' << nom(i, j) << ' ' << nom(k, l) << ' ' << F(valeur, 5) << ' ' << F(sigma, 4)
      << " 0 1.5 1.5\r\n";
    ++n;
  };
  const int di[4] = {0, 1, 0, -1}, dj[4] = {1, 0, -1, 0};
  std::vector<std::pair<int, int>> hauteurs;
  for (int i = 0; i < cote; ++i)
    for (int j = 0; j < cote; ++j) {
      const double v0 = 0.37 * (i + 2 * j);
      bool premier = true;
      for (int s = 0; s < 4; ++s) {
        const int k = i + di[s], l = j + dj[s];
        if (k < 0 || l < 0 || k >= cote || l >= cote) continue;
        const double dx = x_de(k, l) - x_de(i, j), dy = y_de(k, l) - y_de(i, j), dz = z_de(k, l) - z_de(i, j);
        double g = std::atan2(dx, dy) - v0;
        g = std::fmod(g, 2 * 3.141592653589793);
        if (g < 0) g += 2 * 3.141592653589793;
        ligne(premier ? 7 : 5, i, j, k, l, g * gon + 0.0005 * bruit(), 0.0005);
        premier = false;
        if (s < 2) {
          const double L = std::hypot(dx, dy);
          ligne(1, i, j, k, l, std::sqrt(L * L + dz * dz) + 0.002 * bruit(), 0.002);
          ligne(6, i, j, k, l, (1.5707963267948966 - std::atan2(dz, L)) * gon + 0.001 * bruit(), 0.001);
          if (s == 0) hauteurs.push_back({i * cote + j, k * cote + l});
        }
      }
    }
  for (auto [a, b] : hauteurs) {
    const int i = a / cote, j = a % cote, k = b / cote, l = b % cote;
    ligne(4, i, j, k, l, z_de(k, l) - z_de(i, j) + 0.002 * bruit(), 0.002);
  }
  return n;
}

// Adds to the network of Ecrit_Reseau a block of images over the grid (block line in the
// coordinate file, .apx file, sensor, measure file) and levelled frames (stations in the
// coordinate file, declarations in the observation file, one point file each).
inline void Ecrit_Images_Et_Reperes(const fs::path& dossier, int points) {
  const int cote = Cote(points);
  Bruit_Normal bruit(7);
  auto texte = [](const char* avant, int n, const char* apres = "") {
    std::string t(avant);
    t += std::to_string(n);
    t += apres;
    return t;
  };
  auto nom = [cote, &texte](int i, int j) { return texte("P", i * cote + j + 1); };
  using M3 = std::array<double, 9>;
  auto produit = [](const M3& a, const M3& b) {
    M3 c{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) c[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
    return c;
  };
  auto rz = [](double a) { return M3{std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1}; };
  auto rx = [](double a) { return M3{1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)}; };
  auto applique = [](const M3& m, double x, double y, double z) {
    return std::array<double, 3>{m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z,
                                 m[6] * x + m[7] * y + m[8] * z};
  };

  std::ofstream cor(dossier / "bench.cor", std::ios::binary | std::ios::app);
  std::ofstream obs(dossier / "bench.obs", std::ios::binary | std::ios::app);
  cor << "10 bloc mesures 0.002\r\n";
  {
    std::ofstream cam(dossier / "cam.cam", std::ios::binary);
    cam << "0 0 100\r\n0 0 0\r\n0\r\n1 1\r\n";
  }
  std::ofstream apx(dossier / "bloc.apx", std::ios::binary), mes(dossier / "mesures.apx", std::ios::binary);
  std::string images;
  int n_images = 0;
  for (int ci = 0; ci < cote; ci += 3)
    for (int cj = 0; cj < cote; cj += 3) {
      ++n_images;
      const std::string station = texte("C", n_images);
      const double X = X_Grille(ci, cj) + 40, Y = Y_Grille(ci, cj) - 30, Z = 700;
      const M3 M = produit(rz(0.1 * n_images), produit(rx(0.01), rz(0.002)));
      const M3 A = produit(M, rx(0.005));  // the approximate rotation of the file
      images += station + " " + F(X + 0.5, 3) + " " + F(Y - 0.4, 3) + " " + F(Z + 0.6, 3) +
                texte(" I", n_images, " vue cam.cam 1\r\n");
      for (int k = 0; k < 3; ++k) images += F(A[k * 3], 9) + " " + F(A[k * 3 + 1], 9) + " " + F(A[k * 3 + 2], 9) + "\r\n";
      mes << station << "\r\n";
      for (int i = std::max(0, ci - 3); i <= std::min(cote - 1, ci + 3); ++i)
        for (int j = std::max(0, cj - 3); j <= std::min(cote - 1, cj + 3); ++j) {
          const auto u = applique(M, X_Grille(i, j) - X, Y_Grille(i, j) - Y, Z_Grille(i, j) - Z);
          mes << nom(i, j) << ' ' << F(-100 * u[0] / u[2] + 0.002 * bruit(), 5) << ' '
              << F(-100 * u[1] / u[2] + 0.002 * bruit(), 5) << "\r\n";
        }
      mes << "-1\r\n";
    }
  apx << "0\r\n" << n_images << "\r\n" << images;

  int n_reperes = 0;
  for (int ci = 2; ci < cote - 1; ci += 4)
    for (int cj = 2; cj < cote - 1; cj += 4) {
      ++n_reperes;
      const std::string station = texte("T", n_reperes), fichier = texte("t", n_reperes, ".xyz");
      const double X = X_Grille(ci, cj) + 20, Y = Y_Grille(ci, cj) + 15, Z = Z_Grille(ci, cj) + 1.5;
      cor << "0 " << station << ' ' << F(X + 0.3, 4) << ' ' << F(Y - 0.2, 4) << ' ' << F(Z + 0.1, 4) << " 0 0\r\n";
      obs << "11 " << station << ' ' << fichier << " 1\r\n";
      const M3 M = rz(-1.7 + 0.37 * n_reperes);
      std::ofstream f(dossier / fichier, std::ios::binary);
      f << "* scanner " << station << "\r\n";
      for (int i = ci - 1; i <= ci + 1; ++i)
        for (int j = cj - 1; j <= cj + 1; ++j) {
          if (i == ci && j == cj) continue;
          const auto v = applique(M, X_Grille(i, j) - X, Y_Grille(i, j) - Y, Z_Grille(i, j) - Z);
          f << nom(i, j) << ' ' << F(v[0] + 0.002 * bruit(), 4) << ' ' << F(v[1] + 0.002 * bruit(), 4) << ' '
            << F(v[2] + 0.002 * bruit(), 4) << " 0.003\r\n";
        }
    }
}

}  // namespace grille_quilom
