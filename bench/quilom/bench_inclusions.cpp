// Speed of a run whose observations are spread over many included files: the example
// network's observation file includes 3000 files, nested (each includes the next) or side
// by side (the main file includes them all), one measure each, written in small letters
// and named in capitals as include lines name them. The whole run road is timed: the
// project, the readers, the adjustment, the residual pass that reads every file again
// and writes its copy into "new", and the outputs.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Calcul.h"
#include "Chantier.h"
#include "Globales.h"
#include "Interface.h"

namespace fs = std::filesystem;

namespace {

class Interface_Muette : public Interface_Quilom {
 public:
  void Boite_Message(const std::string&) override {}
  void Montre_Messages(const std::vector<std::string>&) override {}
  void Panneau(int, const std::string&) override {}
  bool Pompe() override { return false; }
  Choix_Revue Revue_Residus(Donnees&) override { return Choix_Revue::Accepter; }
};

std::string Lit(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void Ecrit(const fs::path& p, const std::string& t) { std::ofstream(p, std::ios::binary) << t; }

// The example project with `n` included files, nested or side by side.
void Ecrit_Projet(const fs::path& dossier, int n, bool imbriques) {
  fs::create_directories(dossier);
  const fs::path exemple = fs::path(QUILOM_TEST_DATA) / "reseau";
  Ecrit(dossier / "reseau.cor", Lit(exemple / "reseau.cor"));
  std::string obs = Lit(exemple / "reseau.obs");
  if (imbriques) {
    obs += "@inc1\r\n";
  } else {
    for (int i = 1; i <= n; ++i) obs += "@inc" + std::to_string(i) + "\r\n";
  }
  Ecrit(dossier / "reseau.obs", obs);
  for (int i = 1; i <= n; ++i) {
    std::string t = "1 A1 B2 359.0518 0.003 2e-6 1.550 1.600\r\n";
    if (imbriques && i < n) t += "@inc" + std::to_string(i + 1) + "\r\n";
    Ecrit(dossier / ("inc" + std::to_string(i) + ".obs"), t);
  }
}

void BM_Inclusions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool imbriques = state.range(1) != 0;
  const fs::path dossier = fs::temp_directory_path() / ("bench_inclusions_" + std::to_string(getpid()));
  Ecrit_Projet(dossier, n, imbriques);
  for (auto _ : state) {
    // The copies of the run before are there, as they are after a first run.
    Donnees d;
    Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
    d.DossierCourant = dossier;
    d.NomChantier = "reseau.qlx";
    Demande_Calcul q;
    q.Coordonnees = "reseau.cor";
    q.Observations = "reseau.obs";
    q.Sortie = "res";
    Interface_Muette ui;
    const Statut_Calcul s = BBCalculClick(d, ui, q);
    if (s != Statut_Calcul::Termine || d.NbMesures() != 48 + n) state.SkipWithError("calcul inachevé");
  }
  std::error_code ec;
  fs::remove_all(dossier, ec);
}

}  // namespace

BENCHMARK(BM_Inclusions)
    ->ArgNames({"fichiers", "imbriques"})
    ->Args({3000, 1})
    ->Args({3000, 0})
    ->Repetitions(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
