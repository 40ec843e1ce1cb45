// Benchmark of Zav's computation from a departure point. A square grid of n × n points 100 m
// apart, two of them known (a corner and the next station east); the observations are told
// at Ecrit_Grille. At n = 100 the tables are at the program's limits (10000 points, 625
// rounds, about 41000 sights). The files are written once per size, then loaded by
// "Initialisation" and computed from the corner; the counters give the loading and the
// computation times in seconds, the numbers of points and sights, and the points computed.
//
// The propagation runs over every sight after each determined point, so the computation
// grows as the square of the network: the figures show it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Calcul_Depart.h"
#include "Initialisation.h"

namespace {

namespace fs = std::filesystem;
constexpr double PI = 3.14159265358979323846;

struct Muette : zav::Interface_Zav {
  int calcules = 0;
  void Affiche(const std::string& texte, int32_t couleur) override {
    if (couleur == zav::Vert && !texte.empty()) ++calcules;
  }
  std::string boite;
  void Boite_Message(const std::string& texte) override { boite = texte; }
  bool Question(const std::string& texte) override {
    boite = texte;
    return true;
  }
  void Vide_Departs() override {}
  void Ajoute_Depart(const std::string&) override {}
};

std::string Nom(int i, int j) {
  char b[32];
  std::snprintf(b, sizeof b, "P%d_%d", i, j);
  return b;
}

// The grid's files in `dossier`: stations every 4 points in both directions (the table of
// rounds holds 1000), each with a round to the neighbouring stations and to the 15 other
// points of its block, with horizontal distances and height differences; every point with a
// distance and a height difference to its east and north neighbours, and a height difference
// back from its east neighbour.
void Ecrit_Grille(const fs::path& dossier, int n) {
  auto x = [](int i) { return 100.0 * i + 0.37 * (i % 3); };
  auto y = [](int j) { return 100.0 * j - 0.21 * (j % 4); };
  auto z = [](int i, int j) { return 100 + 0.5 * i - 0.25 * j; };
  std::ofstream cor(dossier / "grille.cor", std::ios::binary), obs(dossier / "grille.obs", std::ios::binary);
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

void BM_Calcul_Grille(benchmark::State& etat) {
  const int n = static_cast<int>(etat.range(0));
  const fs::path dossier = fs::temp_directory_path() / ("zav_bench_" + std::to_string(n));
  fs::create_directories(dossier);
  Ecrit_Grille(dossier, n);
  double chargement = 0, calcul = 0;
  int points = 0, visees = 0, calcules = 0;
  for (auto _ : etat) {
    zav::Donnees d;
    Muette ui;
    d.DossierCourant = dossier;
    d.NomChantier = "grille.qlx";
    const auto t0 = std::chrono::steady_clock::now();
    if (zav::Initialisation(d, ui, {"grille.cor", "grille.obs", "grille"}) != zav::Statut_Initialisation::Charge) {
      etat.SkipWithError(("chargement : " + ui.boite).c_str());
      break;
    }
    const auto t1 = std::chrono::steady_clock::now();
    zav::Calcul_Depuis_Depart(d, ui, Nom(0, 0));
    const auto t2 = std::chrono::steady_clock::now();
    chargement = std::chrono::duration<double>(t1 - t0).count();
    calcul = std::chrono::duration<double>(t2 - t1).count();
    points = d.NbPoints();
    visees = d.NbVisees();
    calcules = ui.calcules;
    zav::Ferme_Listing(d, ui);
  }
  etat.counters["chargement_s"] = chargement;
  etat.counters["calcul_s"] = calcul;
  etat.counters["points"] = points;
  etat.counters["visees"] = visees;
  etat.counters["calcules"] = calcules;
  std::error_code ec;
  fs::remove_all(dossier, ec);
}

BENCHMARK(BM_Calcul_Grille)->Arg(10)->Arg(20)->Arg(40)->Arg(70)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
