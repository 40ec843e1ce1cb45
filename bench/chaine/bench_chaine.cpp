// The chain at scale, stage by stage: a survey of `cote` x `cote` stations 150 m apart,
// each with a round on its neighbours and three detail points, recorded by one Trimble DC
// file (the readings with the noise of real instruments). The stages, each timed alone on
// the files the stages before it wrote (written once per size, untimed):
//   Carnex_Import   the DC file imported into a new field book, saved as terrain.imp;
//   Carnex_Export   terrain.imp loaded into a new field book, exported as terrain.obs;
//   Zav             "Initialisation", the computation from a corner, "Terminer";
//   Quilom          the adjustment of Zav's ".new" with the inverse: precisions,
//                   ellipsoids, listing and output files.
// Counters: the field book's measurements, the observation lines, the points.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include "Chaine.h"
#include "Grille.h"

namespace {

namespace fs = std::filesystem;
constexpr int Details = 3;

terrain::Bruits Bruits() {
  terrain::Bruits b;
  b.Graine = 11;
  b.Direction = 0.0005;
  b.Zenith = 0.0009;
  b.Distance = 0.0017;
  b.Ppm = 2e-6;
  b.Face = 0.0003;
  return b;
}

struct Chantier {
  fs::path Dossier;
  terrain::Reseau Reseau;
  size_t Mesures = 0, Lignes = 0;
};

// The folder of a size, with every stage run once.
const Chantier& Prepare(int cote) {
  static std::map<int, Chantier> chantiers;
  auto it = chantiers.find(cote);
  if (it != chantiers.end()) return it->second;
  Chantier c;
  c.Dossier = fs::temp_directory_path() / ("bench_chaine_" + std::to_string(cote));
  fs::remove_all(c.Dossier);
  fs::create_directories(c.Dossier);
  c.Reseau = grille::Reseau(cote, Details);
  grille::Ecrit_Entrees(c.Dossier, c.Reseau, Bruits());
  c.Mesures = chaine::Importe_Et_Enregistre(c.Dossier, c.Reseau.Instruments, grille::Imprime).Mesures;
  chaine::Charge_Et_Exporte(c.Dossier, grille::Imprime, grille::Export);
  c.Lignes = 0;
  for (char ch : terrain::Lit(c.Dossier / grille::Export)) c.Lignes += ch == '\n';
  chaine::Calcule_Zav(c.Dossier, grille::Projet_Zav, grille::Depart);
  return chantiers.emplace(cote, std::move(c)).first->second;
}

void Compteurs(benchmark::State& state, const Chantier& c) {
  state.counters["mesures"] = static_cast<double>(c.Mesures);
  state.counters["lignes_obs"] = static_cast<double>(c.Lignes);
  state.counters["points"] = static_cast<double>(c.Reseau.Points.size());
}

void BM_Carnex_Import(benchmark::State& state) {
  const Chantier& c = Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const chaine::Resultat_Carnex r = chaine::Importe_Et_Enregistre(c.Dossier, c.Reseau.Instruments, grille::Imprime);
    if (!r.Termine || r.Mesures != c.Mesures) state.SkipWithError("import");
  }
  Compteurs(state, c);
}

void BM_Carnex_Export(benchmark::State& state) {
  const Chantier& c = Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const chaine::Resultat_Carnex r = chaine::Charge_Et_Exporte(c.Dossier, grille::Imprime, grille::Export);
    if (!r.Termine || r.Mesures != c.Mesures) state.SkipWithError("export");
  }
  Compteurs(state, c);
}

void BM_Zav(benchmark::State& state) {
  const Chantier& c = Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const chaine::Resultat_Zav r = chaine::Calcule_Zav(c.Dossier, grille::Projet_Zav, grille::Depart);
    if (!r.Termine() || !r.Rouges.empty()) state.SkipWithError("Zav");
  }
  Compteurs(state, c);
}

void BM_Quilom(benchmark::State& state) {
  const Chantier& c = Prepare(static_cast<int>(state.range(0)));
  float sigma0 = 0;
  for (auto _ : state) {
    const chaine::Resultat_Quilom r = chaine::Compense_Quilom(c.Dossier, grille::Projet_Quilom, {});
    if (r.Statut != "Termine" || r.Code_Sortie != 0) state.SkipWithError("quilom");
    sigma0 = r.Sigma0;
  }
  Compteurs(state, c);
  state.counters["sigma0"] = sigma0;
}

void Tailles(benchmark::internal::Benchmark* b) {
  b->Arg(12)->Arg(24)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_Carnex_Import)->Apply(Tailles);
BENCHMARK(BM_Carnex_Export)->Apply(Tailles);
BENCHMARK(BM_Zav)->Apply(Tailles);
BENCHMARK(BM_Quilom)->Apply(Tailles);

BENCHMARK_MAIN();
