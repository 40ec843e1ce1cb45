// A square grid of n × n points 100 m apart for Zav, two of them known (a corner and the
// next station east): stations every 4 points in both directions (the table of rounds holds
// 1000), each with a round to the neighbouring stations and to the 15 other points of its
// block, with horizontal distances and height differences; every point with a distance and
// a height difference to its east and north neighbours, and a height difference back from
// its east neighbour. At n = 100 the tables are at the program's limits (10000 points, 625
// rounds, about 41000 sights). The benchmark and the tests of the outputs share it.
#pragma once

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace grille_zav {

inline std::string Nom(int i, int j) {
  char b[32];
  std::snprintf(b, sizeof b, "P%d_%d", i, j);
  return b;
}

// Writes `cor` and `obs` (file names) in `dossier`.
inline void Ecrit_Grille(const std::filesystem::path& dossier, int n, const std::string& cor_nom = "grille.cor",
                         const std::string& obs_nom = "grille.obs") {
  constexpr double PI = 3.14159265358979323846;
  auto x = [](int i) { return 100.0 * i + 0.37 * (i % 3); };
  auto y = [](int j) { return 100.0 * j - 0.21 * (j % 4); };
  auto z = [](int i, int j) { return 100 + 0.5 * i - 0.25 * j; };
  std::ofstream cor(dossier / cor_nom, std::ios::binary), obs(dossier / obs_nom, std::ios::binary);
  char b[256];
  for (int i : {0, 4}) {
    std::snprintf(b, sizeof b, "1 %s %.4f %.4f %.4f 0.001 0.001\r\n", Nom(i, 0).c_str(), x(i), y(0), z(i, 0));
    cor << b;
  }
  auto ligne = [&](int code, int i, int j, int a, int c, double valeur) {
    std::snprintf(b, sizeof b, "%d %s %s %.8f 0.001 0 0\r\n", code, Nom(i, j).c_str(), Nom(a, c).c_str(), valeur);
    obs << b;
  };
  auto dedans = [n](int a, int c) { return a >= 0 && c >= 0 && a < n && c < n; };
  auto mesures = [&](int i, int j, int a, int c) {
    ligne(2, i, j, a, c, std::hypot(x(a) - x(i), y(c) - y(j)));
    ligne(4, i, j, a, c, z(a, c) - z(i, j));
  };
  for (int i = 0; i < n; i += 4)
    for (int j = 0; j < n; j += 4) {
      bool premiere = true;
      auto direction = [&](int a, int c) {
        double g = std::atan2(x(a) - x(i), y(c) - y(j)) - 0.3;
        while (g < 0) g += 2 * PI;
        ligne(premiere ? 7 : 5, i, j, a, c, g * 200 / PI);
        premiere = false;
      };
      const int di[4] = {4, 0, -4, 0}, dj[4] = {0, 4, 0, -4};
      for (int k = 0; k < 4; ++k)
        if (dedans(i + di[k], j + dj[k])) {
          direction(i + di[k], j + dj[k]);
          mesures(i, j, i + di[k], j + dj[k]);
        }
      for (int a = i; a < i + 4; ++a)
        for (int c = j; c < j + 4; ++c)
          if ((a != i || c != j) && dedans(a, c)) {
            direction(a, c);
            mesures(i, j, a, c);
          }
    }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (i + 1 < n) {
        mesures(i, j, i + 1, j);
        ligne(4, i + 1, j, i, j, z(i, j) - z(i + 1, j));
      }
      if (j + 1 < n) mesures(i, j, i, j + 1);
    }
}

}  // namespace grille_zav
