// Benchmark of Zav's computation from a departure point. A square grid of n × n points 100 m
// apart, two of them known (a corner and the next station east); the observations are told
// at grille_zav::Ecrit_Grille (tests/approx/Grille_Zav.h). At n = 100 the tables are at the
// program's limits (10000 points, 625 rounds, about 41000 sights). The files are written once per size, then loaded by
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
#include "Grille_Zav.h"
#include "Initialisation.h"

namespace {

namespace fs = std::filesystem;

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

void BM_Calcul_Grille(benchmark::State& etat) {
  const int n = static_cast<int>(etat.range(0));
  const fs::path dossier = fs::temp_directory_path() / ("zav_bench_" + std::to_string(n));
  fs::create_directories(dossier);
  grille_zav::Ecrit_Grille(dossier, n);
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
    zav::Calcul_Depuis_Depart(d, ui, grille_zav::Nom(0, 0));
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
