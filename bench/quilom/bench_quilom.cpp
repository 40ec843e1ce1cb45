// End-to-end benchmark of an adjustment run on the grid survey of Grille_Quilom.h (the
// tests of the outputs share it): a square grid of stations 100 m apart with rounds,
// distances, zenith angles and height differences up to the program's limit, written as
// a coordinate file and an observation file, then read, prepared and adjusted with the
// inverse and the precisions.
//
// The second benchmark adds images and frames to the same grids (see
// Ecrit_Images_Et_Reperes).
//
// Each size runs once (a run is seconds long); its counters give the time of each stage
// in seconds, the profile size and the peak resident memory. Sizes run in increasing
// order, so the peak reported for one is its own.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Compense.h"
#include "Dessin_Svg.h"
#include "Ellipsoides.h"
#include "Listing_Residus.h"
#include "Globales.h"
#include "Grille_Quilom.h"
#include "Avancement.h"
#include "Interface.h"
#include "Lecture.h"
#include "Lecture_Photo.h"
#include "Lecture_Reperes.h"
#include "Nombres.h"
#include "Preparation.h"
#include "TMC.h"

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
  // The stages of the run as its status bar names them, with their wall time: a stage
  // lasts until the next one is named.
  std::vector<std::pair<std::string, double>> Etapes;
  std::string Etape_Courante;
  Horloge::time_point Debut_Etape{};
  void Ferme_Etape(Horloge::time_point t) {
    if (Etape_Courante.empty()) return;
    auto e = std::find_if(Etapes.begin(), Etapes.end(), [&](const auto& x) { return x.first == Etape_Courante; });
    if (e == Etapes.end()) e = Etapes.insert(Etapes.end(), {Etape_Courante, 0.0});
    e->second += Secondes(Debut_Etape, t);
    Etape_Courante.clear();
  }
  void Panneau(int numero, const std::string& texte) override {
    if (numero == Panneau_Etape) {
      // "factorisation 35 %": the stage without its share.
      std::string nom = texte;
      const size_t p = nom.rfind(" %");
      if (p != std::string::npos && p + 2 == nom.size()) nom.erase(nom.find_last_not_of("0123456789 %") + 1);
      if (nom != Etape_Courante) {
        const auto t = Horloge::now();
        Ferme_Etape(t);
        Etape_Courante = nom;
        Debut_Etape = t;
      }
    }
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

using grille_quilom::Ecrit_Images_Et_Reperes;
using grille_quilom::Ecrit_Reseau;

// The run's names and options for the network written in a folder: adjustment with the
// inverse, the listing created.
void Ouvre_Reseau(Donnees& d, const fs::path& dossier) {
  d.DossierCourant = dossier;
  d.NomCoordonnees = "bench.cor";
  d.NomObservations = "bench.obs";
  d.NomSortie = "bench.qlm";
  d.Compenser = true;
  d.Inverser = true;
  d.FichierListing.Cree(dossier / "bench.qlm");
}

// Processor time of the process (all its threads), in seconds.
double Temps_Processeur() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

long Memoire_Pointe_Mo() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

// One run on the network that `ecrit` writes into a folder (it gives the number of
// measures), its stages on `fils` threads (0: their own choice, as the program runs them):
// the stages' times, the processor time of all the threads over the run's wall time and
// the peak memory become the benchmark's counters (seconds, megabytes).
void Execute(benchmark::State& state, const std::function<int(const fs::path&)>& ecrit, int fils = 0) {
  const fs::path dossier = fs::temp_directory_path() / ("bench_quilom_" + std::to_string(getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    fs::create_directories(dossier);
    const int mesures = ecrit(dossier);
    Donnees d;
    Ouvre_Reseau(d, dossier);
    d.NbFils = fils;
    Interface_Bench ui;
    state.ResumeTiming();

    const double cpu0 = Temps_Processeur();
    const auto t2 = Horloge::now();
    d.IndexNoms.clear();
    Lit_Coordonnees(d);
    Lit_Observations(d);
    Lit_Mesures_Photo(d);
    Lit_Reperes(d);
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
    const double cpu = Temps_Processeur() - cpu0;
    ui.Ferme_Etape(t5);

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
    state.counters["images"] = d.NbCliches();
    state.counters["mesures_photo"] = d.NbMesuresPhoto();
    state.counters["reperes"] = d.NbReperes();
    state.counters["mesures_reperes"] = d.NbMesuresRepere();
    state.counters["lecture_s"] = Secondes(t2, t3);
    state.counters["preparation_s"] = Secondes(t3, t4);
    state.counters["structure_s"] = Secondes(t4, ui.Premiere_Iteration);
    state.counters["iterations"] = ui.Iterations;
    state.counters["iterations_s"] = Secondes(ui.Premiere_Iteration, ui.Revue);
    state.counters["inverse_listings_s"] = Secondes(ui.Revue, t5);
    state.counters["compensation_s"] = Secondes(t4, t5);
    state.counters["total_s"] = Secondes(t2, t5);
    state.counters["processeur_s"] = cpu;
    state.counters["processeur_sur_mur"] = cpu / Secondes(t2, t5);
    state.counters["profil_termes"] = taille;
    state.counters["sigma0"] = d.Sigma0;
    // The peak of the process so far: the sizes run in increasing order.
    state.counters["pointe_Mo"] = static_cast<double>(Memoire_Pointe_Mo());
    std::fprintf(stderr, "\n%d points, %d threads asked: reading %.4f s, preparation %.4f s, then as the status bar names them:\n",
                 d.NbPoints(), fils, Secondes(t2, t3), Secondes(t3, t4));
    for (const auto& [nom, duree] : ui.Etapes) std::fprintf(stderr, "  %-28s %8.4f s\n", nom.c_str(), duree);
    if (s != Statut_Calcul::Termine) state.SkipWithError("calcul inachevé");
    std::error_code ec;
    fs::remove_all(dossier, ec);
    state.ResumeTiming();
  }
}

// The solver of a run, alone: the network is read and prepared as in a run, its normal
// equations are formed as in an iteration, then factorised, solved and inverted on one
// thread and on every core, several times each (the fastest is kept). The store's size is
// compared with the profile's terms (the unknowns' columns and the constant-term column),
// and the processor time of the threads with the wall time of the solution.
void BM_Solveur(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const fs::path dossier = fs::temp_directory_path() / ("bench_quilom_solveur_" + std::to_string(getpid()));
  for (auto _ : state) {
    fs::create_directories(dossier);
    Ecrit_Reseau(dossier, points);
    Donnees d;
    Ouvre_Reseau(d, dossier);
    Lit_Coordonnees(d);
    Lit_Observations(d);
    Prepare_Calcul(d);
    TMC s(d.NbPoints() + d.NbCapteursCalibres);
    Structure_Inconnues(d, s);
    s.Nb_Essais = 0;
    s.Prepare();
    Recepteur_TMC recepteur(s);
    Contexte_Equations c;
    c.Solveur = &recepteur;
    const int coeurs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    struct Mesure {
      double fact = 1e30, sol = 1e30, inv = 1e30, cpu_fact = 0, cpu_inv = 0;
      int fils = 1;
    };
    auto mesure = [&](int fils) {
      Mesure m;
      s.Nb_Fils = fils;
      for (int essai = 0; essai < 5; ++essai)
        for (const bool inverse : {false, true}) {
          s.Remise_A_Zero();
          Forme_Normales(d, c);
          s.Inversion = inverse;
          const double cpu0 = Temps_Processeur();
          s.Resout();
          const double cpu = Temps_Processeur() - cpu0;
          m.fils = s.Fils_Utilises;
          if (!inverse && s.Duree_Factorisation + s.Duree_Substitution < m.fact + m.sol) {
            m.fact = s.Duree_Factorisation;
            m.sol = s.Duree_Substitution;
            m.cpu_fact = cpu;
          }
          if (inverse && s.Duree_Factorisation + s.Duree_Inverse < m.fact + m.inv) {
            m.inv = s.Duree_Factorisation + s.Duree_Inverse;
            m.cpu_inv = cpu;
          }
        }
      return m;
    };
    const Mesure un = mesure(1), tous = mesure(coeurs), choix = mesure(0);
    const double profil = static_cast<double>(s.Nb_Termes_Profil()) + s.Nb_Inconnues + 1;
    const double stock = static_cast<double>(s.Nb_Termes_Stockes());
    state.counters["n"] = s.Nb_Inconnues;
    state.counters["profil_termes"] = profil;
    state.counters["stock_termes"] = stock;
    state.counters["stock_sur_profil"] = stock / profil;
    state.counters["fact_1fil_s"] = un.fact;
    state.counters["fact_s"] = tous.fact;
    state.counters["sol_s"] = tous.sol;
    state.counters["fact_x"] = un.fact / tous.fact;
    state.counters["inv_1fil_s"] = un.inv;
    state.counters["inv_s"] = tous.inv;
    state.counters["inv_x"] = un.inv / tous.inv;
    state.counters["fils_auto"] = choix.fils;
    state.counters["fact_auto_s"] = choix.fact;
    state.counters["inv_auto_s"] = choix.inv;
    std::fprintf(stderr,
                 "\n%d points, n = %d: profile %.4g terms, store %.4g terms (x%.2f)\n"
                 "  one thread: factorisation %.4f s + solution %.4f s, with the inverse %.4f s; processor/wall %.2f\n"
                 "  %d threads: factorisation %.4f s (x%.2f) + solution %.4f s, with the inverse %.4f s (x%.2f);"
                 " processor time over the threads' wall time %.2f and %.2f\n"
                 "  automatic (%d threads): factorisation %.4f s + solution %.4f s, with the inverse %.4f s\n",
                 d.NbPoints(), s.Nb_Inconnues, profil, stock, stock / profil, un.fact, un.sol, un.inv,
                 un.cpu_fact / (un.fact + un.sol), tous.fils, tous.fact, un.fact / tous.fact, tous.sol, tous.inv,
                 un.inv / tous.inv, tous.cpu_fact / (tous.fact * tous.fils + tous.sol),
                 tous.cpu_inv / (tous.inv * tous.fils), choix.fils, choix.fact, choix.sol, choix.inv);
    d.FichierListing.Ferme();
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
}

// The observation file of Ecrit_Reseau cut into `parties` files, each included from
// the main file by a line "@partie_k.obs".
void Coupe_Observations(const fs::path& dossier, int parties) {
  std::vector<std::string> lignes;
  {
    std::ifstream f(dossier / "bench.obs", std::ios::binary);
    for (std::string t; std::getline(f, t);) lignes.push_back(t + "\n");
  }
  std::ofstream principal(dossier / "bench.obs", std::ios::binary | std::ios::trunc);
  const size_t n = lignes.size();
  for (int k = 0; k < parties; ++k) {
    const std::string nom = "partie_" + std::to_string(k + 1) + ".obs";
    principal << "@" << nom << "\r\n";
    std::ofstream partie(dossier / nom, std::ios::binary);
    for (size_t i = n * static_cast<size_t>(k) / parties; i < n * static_cast<size_t>(k + 1) / parties; ++i)
      partie << lignes[i];
  }
}

// The stages of a run one by one, as the run makes them: reading, preparation, the
// structure of the normal equations, three iterations (forming the equations, solving),
// the inverse and the precisions, the listing of the residuals with the copies of the
// observation files, the coordinates with the ".new", the ellipsoids, the listing's
// close. Each stage's time, and per thousand measures, to see that none grows faster
// than the lines it handles. Argument 1: files the observations are cut into (0: one).
void BM_Etapes(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const int parties = static_cast<int>(state.range(1));
  const int fils = static_cast<int>(state.range(2));
  const fs::path dossier = fs::temp_directory_path() / ("bench_quilom_etapes_" + std::to_string(getpid()));
  for (auto _ : state) {
    fs::create_directories(dossier);
    const int mesures = Ecrit_Reseau(dossier, points);
    if (parties > 0) Coupe_Observations(dossier, parties);
    Donnees d;
    Ouvre_Reseau(d, dossier);
    d.NbFils = fils;
    Interface_Bench ui;
    // Each stage's wall time and the processor time of all the threads meanwhile.
    struct Temps_Etape {
      const char* Nom;
      double Mur = 0, Processeur = 0;
    };
    std::vector<Temps_Etape> temps;
    auto t = Horloge::now();
    double cpu = Temps_Processeur();
    auto note = [&](const char* etape) {
      const auto u = Horloge::now();
      const double v = Temps_Processeur();
      auto e = std::find_if(temps.begin(), temps.end(), [etape](const Temps_Etape& x) { return x.Nom == etape; });
      if (e == temps.end()) e = temps.insert(temps.end(), Temps_Etape{etape});
      e->Mur += Secondes(t, u);
      e->Processeur += v - cpu;
      t = u;
      cpu = v;
    };
    // The solver's own stages within a solution, wall time.
    double factorisation = 0, substitution = 0, inverse_factorisation = 0, inverse = 0;
    Lit_Coordonnees(d);
    note("lecture_coordonnees");
    Lit_Observations(d);
    d.IndexNoms.clear();
    note("lecture_observations");
    Prepare_Calcul(d);
    note("preparation");
    TMC s(d.NbPoints() + d.NbCapteursCalibres);
    s.Nb_Fils = d.NbFils;
    Structure_Inconnues(d, s);
    note("structure_liens");
    s.Nb_Essais = 0;
    s.Prepare();
    note("structure_ordre_stock");
    Recepteur_TMC recepteur(s);
    Contexte_Equations c;
    c.Solveur = &recepteur;
    for (int iteration = 0; iteration < 3; ++iteration) {
      Forme_Normales(d, c);
      note("equations");
      s.Resout();
      factorisation += s.Duree_Factorisation;
      substitution += s.Duree_Substitution;
      note("solutions");
      Mise_A_Jour_Inconnues(d, s);
      s.Remise_A_Zero();
      note("mise_a_jour_remise_a_zero");
    }
    Forme_Normales(d, c);
    note("equations");
    s.Inversion = true;
    s.Resout();
    inverse_factorisation = s.Duree_Factorisation;
    inverse = s.Duree_Inverse;
    note("inverse");
    Calcule_Variances(d, c);
    note("variances");
    Liste_Residus(d, ui);
    note("residus_copies");
    Resultats_Vers_Projection(d);
    Liste_Coordonnees(d, ui);
    note("coordonnees_new");
    Ellipsoides_Erreur(d, [&s](int32_t i, int32_t j) { return s.Terme_Inverse(i, j); });
    note("ellipsoides");
    {
      const Terme_Covariance inverse_plan = [&s](int32_t i, int32_t j) { return s.Terme_Inverse(i, j); };
      Dessine_Reseau(d, ui, &inverse_plan);
    }
    note("dessin");
    d.FichierListing.Ferme();
    note("fermeture_listing");
    double total = 0, total_cpu = 0;
    std::fprintf(stderr, "\n%d points, %d measures%s, %d threads asked:\n", d.NbPoints(), mesures,
                 parties > 0 ? (", in " + std::to_string(parties) + " included files").c_str() : "", fils);
    for (const Temps_Etape& e : temps) {
      state.counters[e.Nom] = e.Mur;
      state.counters[std::string(e.Nom) + "_processeur"] = e.Processeur;
      std::fprintf(stderr, "  %-28s %8.4f s  processor %8.4f s (x%.2f)  %7.3f ms per 1000 measures\n", e.Nom, e.Mur,
                   e.Processeur, e.Mur > 0 ? e.Processeur / e.Mur : 0.0, e.Mur * 1e6 / mesures);
      total += e.Mur;
      total_cpu += e.Processeur;
    }
    std::fprintf(stderr, "  %-28s %8.4f s  processor %8.4f s (x%.2f)\n", "total", total, total_cpu, total_cpu / total);
    std::fprintf(stderr,
                 "  ordering %.4f s, store %.4f s; solutions: factorisation %.4f s, substitution %.4f s; inverse: "
                 "factorisation %.4f s, inverse %.4f s (%d threads)\n",
                 s.Duree_Ordre(), s.Duree_Allocation(), factorisation, substitution, inverse_factorisation, inverse,
                 s.Fils_Utilises);
    state.counters["total_s"] = total;
    state.counters["processeur_s"] = total_cpu;
    state.counters["mesures"] = mesures;
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
}

void BM_Compensation(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  Execute(state, [points](const fs::path& dossier) { return Ecrit_Reseau(dossier, points); });
}

// The same run with its stages on a given number of threads (argument 1).
void BM_Compensation_Fils(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  Execute(state, [points](const fs::path& dossier) { return Ecrit_Reseau(dossier, points); },
          static_cast<int>(state.range(1)));
}

// The same grid under a block of vertical images 400 m above it (a principal distance of
// 100 mm, a camera every 300 m, each seeing the points within 300 m), and levelled
// scanners beside one station in 49, each measuring the eight stations around it.
void BM_Compensation_Photo(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  Execute(state, [points](const fs::path& dossier) {
    const int n = Ecrit_Reseau(dossier, points);
    Ecrit_Images_Et_Reperes(dossier, points);
    return n;
  });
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

BENCHMARK(BM_Compensation_Fils)
    ->Args({12100, 1})
    ->Args({12100, 2})
    ->Args({12100, 8})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// Arguments: points, files the observations are cut into (0: one), threads (0: the
// program's choice).
BENCHMARK(BM_Etapes)
    ->Args({121, 0, 0})
    ->Args({1225, 0, 0})
    ->Args({12100, 0, 0})
    ->Args({12100, 0, 1})
    ->Args({12100, 0, 2})
    ->Args({12100, 3000, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

BENCHMARK(BM_Solveur)->Arg(3000)->Arg(6000)->Arg(12100)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

BENCHMARK(BM_Compensation_Photo)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(6000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
