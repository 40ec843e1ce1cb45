// End-to-end benchmark of an adjustment run. A square grid of stations 100 m apart, each
// with a round of directions to its four neighbours, slope distances and zenith angles
// to its east and north neighbours, and height differences to fill the measure table up
// to the program's limit; the four corners are fixed. The network is written as a
// coordinate file (approximate coordinates a few centimetres off) and an observation
// file, then read, prepared and adjusted with the inverse and the precisions.
//
// Each size runs once (a run is seconds long); its counters give the time of each stage
// in seconds, the profile size and the peak resident memory. Sizes run in increasing
// order, so the peak reported for one is its own.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Compense.h"
#include "Globales.h"
#include "Interface.h"
#include "Lecture.h"
#include "Nombres.h"
#include "Preparation.h"

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

namespace {

double Secondes(Horloge::time_point a, Horloge::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Notes the moments the adjustment reaches: the first iteration, each iteration, the
// review after the last one.
class Interface_Bench : public Interface_Quilom {
 public:
  Horloge::time_point Premiere_Iteration{}, Revue{};
  bool Vu_Iteration = false;
  int Iterations = 0;
  std::string Sigma;
  void Boite_Message(const std::string& t) override { std::fprintf(stderr, "message: %s\n", t.c_str()); }
  void Montre_Messages(const std::vector<std::string>&) override {}
  void Panneau(int numero, const std::string& texte) override {
    if (numero == 2 && !Vu_Iteration) {
      Vu_Iteration = true;
      Premiere_Iteration = Horloge::now();
    }
    if (numero == 2) ++Iterations;
    if (numero == 3) Sigma = texte;
  }
  bool Pompe() override { return false; }
  Choix_Revue Revue_Residus(Donnees&) override {
    Revue = Horloge::now();
    return Choix_Revue::Accepter;
  }
};

std::string F(double v, int dec) { return plateforme::Format_Fixe(v, 0, dec); }

// Writes the network of about `points` points; gives the number of measures.
int Ecrit_Reseau(const fs::path& dossier, int points) {
  const int cote = std::max(2, static_cast<int>(std::lround(std::sqrt(static_cast<double>(points)))));
  const double pas = 100.0, gon = 200.0 / 3.141592653589793;
  std::mt19937 gen(42);
  std::normal_distribution<double> bruit(0.0, 1.0);
  auto nom = [cote](int i, int j) {
    char t[16];
    std::snprintf(t, sizeof t, "P%d", i * cote + j + 1);
    return std::string(t);
  };
  auto x_de = [&](int i, int j) { return 600000.0 + j * pas + 3.0 * std::sin(0.7 * i + 0.3 * j); };
  auto y_de = [&](int i, int j) { return 200000.0 + i * pas + 3.0 * std::cos(0.4 * i - 0.9 * j); };
  auto z_de = [&](int i, int j) { return 300.0 + 20.0 * std::sin(0.05 * i) * std::cos(0.07 * j); };

  {
    std::ofstream c(dossier / "bench.cor", std::ios::binary);
    for (int i = 0; i < cote; ++i)
      for (int j = 0; j < cote; ++j) {
        const bool coin = (i == 0 || i == cote - 1) && (j == 0 || j == cote - 1);
        const double e = coin ? 0.0 : 0.05;
        c << (coin ? "1 " : "0 ") << nom(i, j) << ' ' << F(x_de(i, j) + e * bruit(gen), 4) << ' '
          << F(y_de(i, j) + e * bruit(gen), 4) << ' ' << F(z_de(i, j) + e * bruit(gen), 4)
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
        ligne(premier ? 7 : 5, i, j, k, l, g * gon + 0.0005 * bruit(gen), 0.0005);
        premier = false;
        if (s < 2) {
          const double L = std::hypot(dx, dy);
          ligne(1, i, j, k, l, std::sqrt(L * L + dz * dz) + 0.002 * bruit(gen), 0.002);
          ligne(6, i, j, k, l, (1.5707963267948966 - std::atan2(dz, L)) * gon + 0.001 * bruit(gen), 0.001);
          if (s == 0) hauteurs.push_back({i * cote + j, k * cote + l});
        }
      }
    }
  for (auto [a, b] : hauteurs) {
    const int i = a / cote, j = a % cote, k = b / cote, l = b % cote;
    ligne(4, i, j, k, l, z_de(k, l) - z_de(i, j) + 0.002 * bruit(gen), 0.002);
  }
  return n;
}

long Memoire_Pointe_Mo() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

// One run on a network of about `points` points: the stages' times and the peak memory
// become the benchmark's counters (seconds, megabytes).
void BM_Compensation(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const fs::path dossier = fs::temp_directory_path() / ("bench_quilom_" + std::to_string(getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    fs::create_directories(dossier);
    const int mesures = Ecrit_Reseau(dossier, points);
    Donnees d;
    d.DossierCourant = dossier;
    d.NomCoordonnees = "bench.cor";
    d.NomObservations = "bench.obs";
    d.NomSortie = "bench.qlm";
    d.Compenser = true;
    d.Inverser = true;
    d.FichierListing.Cree(dossier / "bench.qlm");
    Interface_Bench ui;
    state.ResumeTiming();

    const auto t2 = Horloge::now();
    d.IndexNoms.clear();
    Lit_Coordonnees(d);
    Lit_Observations(d);
    d.IndexNoms.clear();
    d.IndexNoms.shrink_to_fit();
    const auto t3 = Horloge::now();
    Prepare_Calcul(d);
    const auto t4 = Horloge::now();
    if (d.ErreurDonnees) {
      state.SkipWithError("erreur dans les données");
      break;
    }
    const Statut_Calcul s = Calcul_Compensation(d, ui);
    const auto t5 = Horloge::now();

    state.PauseTiming();
    d.FichierListing.Ferme();
    // The size of the normal matrix, as the listing gives it.
    double taille = 0;
    {
      std::ifstream l(dossier / "bench.qlm", std::ios::binary);
      for (std::string t; std::getline(l, t);)
        if (t.rfind("Taille de la matrice normale", 0) == 0) {
          std::string v = t.substr(t.find(':') + 1);
          while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
          plateforme::Lit_Reel(v, taille);
        }
    }
    state.counters["points"] = d.NbPoints();
    state.counters["mesures"] = mesures;
    state.counters["lecture_s"] = Secondes(t2, t3);
    state.counters["preparation_s"] = Secondes(t3, t4);
    state.counters["structure_s"] = Secondes(t4, ui.Premiere_Iteration);
    state.counters["iterations"] = ui.Iterations;
    state.counters["iterations_s"] = Secondes(ui.Premiere_Iteration, ui.Revue);
    state.counters["inverse_listings_s"] = Secondes(ui.Revue, t5);
    state.counters["compensation_s"] = Secondes(t4, t5);
    state.counters["profil_termes"] = taille;
    // The peak of the process so far: the sizes run in increasing order.
    state.counters["pointe_Mo"] = static_cast<double>(Memoire_Pointe_Mo());
    if (s != Statut_Calcul::Termine) state.SkipWithError("calcul inachevé");
    std::error_code ec;
    fs::remove_all(dossier, ec);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_Compensation)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(6000)
    ->Arg(12100)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
