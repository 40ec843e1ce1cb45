// Benchmarks of Zav: loading ("Initialisation") and computation from a departure point.
//
// - BM_Calcul_Grille: a square grid of n × n points 100 m apart, two of them known
//   (grille_zav::Ecrit_Grille, tests/approx/Grille_Zav.h); at n = 100 the tables are at the
//   program's limits (10000 points, 625 rounds, about 41000 sights).
// - BM_Rapport_10000_1600: the grids of 1600 and 10000 points in one run, side by side, and
//   the ratio of their computation times.
// - BM_Paire_Repetee: one station and target observed again and again (the sight table's
//   limit is 50000): the heap of the loading and the computation, by sight.
// - BM_Traverse: a traverse of n stations, each round oriented from the one before it.
//
// Times are the fastest of the iterations; the heap is the most that operator new held
// beyond what it held before "Initialisation" (tests/approx/memoire/Compte_Memoire.*).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "Calcul_Depart.h"
#include "Compte_Memoire.h"
#include "Grille_Zav.h"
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
  bool Question(const std::string&) override { return true; }
  void Vide_Departs() override {}
  void Ajoute_Depart(const std::string&) override {}
};

// A scratch folder for one benchmark, removed at the end.
struct Dossier {
  explicit Dossier(const std::string& nom) : chemin(fs::temp_directory_path() / ("zav_bench_" + nom)) {
    fs::remove_all(chemin);
    fs::create_directories(chemin);
  }
  ~Dossier() {
    std::error_code ec;
    fs::remove_all(chemin, ec);
  }
  fs::path chemin;
};

// One "Initialisation" of `cor` and `obs` and one run from `depart`.
struct Mesure {
  double chargement = 0, calcul = 0;
  int points = 0, visees = 0, calcules = 0;
  size_t pic = 0;  // bytes
  bool charge = false;
  std::string boite;
};

Mesure Calcule(const fs::path& dossier, const std::string& cor, const std::string& obs, const std::string& depart) {
  Mesure m;
  zav::Donnees d;
  Muette ui;
  d.DossierCourant = dossier;
  d.NomChantier = "bench.qlx";
  const size_t avant = compte_memoire::Octets();
  compte_memoire::Remet_Pic();
  const auto t0 = std::chrono::steady_clock::now();
  m.charge = zav::Initialisation(d, ui, {cor, obs, "res"}) == zav::Statut_Initialisation::Charge;
  const auto t1 = std::chrono::steady_clock::now();
  if (m.charge) zav::Calcul_Depuis_Depart(d, ui, depart);
  const auto t2 = std::chrono::steady_clock::now();
  m.pic = compte_memoire::Pic() - avant;
  m.chargement = std::chrono::duration<double>(t1 - t0).count();
  m.calcul = std::chrono::duration<double>(t2 - t1).count();
  m.points = d.NbPoints();
  m.visees = d.NbVisees();
  m.calcules = ui.calcules;
  m.boite = ui.boite;
  zav::Ferme_Listing(d, ui);
  return m;
}

// The fastest of the iterations, with the figures of the network.
void Compte(benchmark::State& etat, const std::function<Mesure()>& une) {
  Mesure meilleure;
  meilleure.chargement = meilleure.calcul = std::numeric_limits<double>::infinity();
  for (auto _ : etat) {
    const Mesure m = une();
    if (!m.charge) {
      etat.SkipWithError(("chargement : " + m.boite).c_str());
      return;
    }
    meilleure.chargement = std::min(meilleure.chargement, m.chargement);
    meilleure.calcul = std::min(meilleure.calcul, m.calcul);
    meilleure.points = m.points, meilleure.visees = m.visees, meilleure.calcules = m.calcules;
    meilleure.pic = std::max(meilleure.pic, m.pic);
  }
  etat.counters["chargement_s"] = meilleure.chargement;
  etat.counters["calcul_s"] = meilleure.calcul;
  etat.counters["points"] = meilleure.points;
  etat.counters["visees"] = meilleure.visees;
  etat.counters["calcules"] = meilleure.calcules;
  etat.counters["pic_Mo"] = static_cast<double>(meilleure.pic) / 1e6;
  etat.counters["octets_par_visee"] = static_cast<double>(meilleure.pic) / std::max(meilleure.visees, 1);
}

void BM_Calcul_Grille(benchmark::State& etat) {
  const int n = static_cast<int>(etat.range(0));
  Dossier dossier("grille_" + std::to_string(n));
  grille_zav::Ecrit_Grille(dossier.chemin, n);
  Compte(etat, [&] { return Calcule(dossier.chemin, "grille.cor", "grille.obs", grille_zav::Nom(0, 0)); });
}
BENCHMARK(BM_Calcul_Grille)->Arg(10)->Arg(20)->Arg(40)->Arg(70)->Arg(100)->Iterations(3)->Unit(benchmark::kSecond);

void BM_Rapport_10000_1600(benchmark::State& etat) {
  Dossier petit("rapport_40"), grand("rapport_100");
  grille_zav::Ecrit_Grille(petit.chemin, 40);
  grille_zav::Ecrit_Grille(grand.chemin, 100);
  double t_petit = std::numeric_limits<double>::infinity(), t_grand = t_petit;
  for (auto _ : etat) {
    const Mesure a = Calcule(petit.chemin, "grille.cor", "grille.obs", grille_zav::Nom(0, 0));
    const Mesure b = Calcule(grand.chemin, "grille.cor", "grille.obs", grille_zav::Nom(0, 0));
    t_petit = std::min(t_petit, a.calcul);
    t_grand = std::min(t_grand, b.calcul);
  }
  etat.counters["calcul_1600_s"] = t_petit;
  etat.counters["calcul_10000_s"] = t_grand;
  etat.counters["rapport"] = t_grand / t_petit;
}
BENCHMARK(BM_Rapport_10000_1600)->Iterations(3)->Unit(benchmark::kSecond);

void BM_Paire_Repetee(benchmark::State& etat) {
  const int n = static_cast<int>(etat.range(0));
  Dossier dossier("paire_" + std::to_string(n));
  // A and B known, a round at A on B, then the direction from A to P read n times, with the
  // distance and the height difference to P.
  {
    std::ofstream cor(dossier.chemin / "paire.cor", std::ios::binary), obs(dossier.chemin / "paire.obs", std::ios::binary);
    cor << "1 A 0 0 10 0.001 0.001\r\n1 B 0 500 11 0.001 0.001\r\n";
    obs << "7 A B 0 0.001 0 0\r\n";
    char b[128];
    const double g = std::atan2(400.0, 300.0) * 200 / PI;
    std::snprintf(b, sizeof b, "5 A P %.8f 0.001 0 0\r\n", g);
    for (int k = 0; k < n; ++k) obs << b;
    obs << "2 A P 500 0.001 0 0\r\n4 A P 3 0.001 0 0\r\n";
  }
  Compte(etat, [&] { return Calcule(dossier.chemin, "paire.cor", "paire.obs", "A"); });
}
BENCHMARK(BM_Paire_Repetee)->Arg(10000)->Arg(30000)->Arg(49990)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Traverse(benchmark::State& etat) {
  const int n = static_cast<int>(etat.range(0));
  Dossier dossier("traverse_" + std::to_string(n));
  {
    // T0 and T1 known, each station a round on the one before and the one after, the
    // distance and height difference to the next.
    std::ofstream cor(dossier.chemin / "traverse.cor", std::ios::binary),
        obs(dossier.chemin / "traverse.obs", std::ios::binary);
    auto x = [](int i) { return 1000 + 150.0 * i; };
    auto y = [](int i) { return 2000 + 40.0 * std::sin(0.3 * i); };
    char b[160];
    for (int i = 0; i < 2; ++i) {
      std::snprintf(b, sizeof b, "1 T%d %.4f %.4f 100 0.001 0.001\r\n", i, x(i), y(i));
      cor << b;
    }
    for (int i = 0; i < n; ++i) {
      bool premiere = true;
      for (int j : {i - 1, i + 1}) {
        if (j < 0 || j >= n) continue;
        double g = std::atan2(x(j) - x(i), y(j) - y(i)) - 0.1 * i;
        while (g < 0) g += 2 * PI;
        std::snprintf(b, sizeof b, "%d T%d T%d %.8f 0.001 0 0\r\n", premiere ? 7 : 5, i, j, g * 200 / PI);
        obs << b;
        premiere = false;
      }
      if (i + 1 < n) {
        std::snprintf(b, sizeof b, "2 T%d T%d %.6f 0.001 0 0\r\n4 T%d T%d 0.5 0.001 0 0\r\n", i, i + 1,
                      std::hypot(x(i + 1) - x(i), y(i + 1) - y(i)), i, i + 1);
        obs << b;
      }
    }
  }
  Compte(etat, [&] { return Calcule(dossier.chemin, "traverse.cor", "traverse.obs", "T1"); });
}
BENCHMARK(BM_Traverse)->Arg(250)->Arg(500)->Arg(1000)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
