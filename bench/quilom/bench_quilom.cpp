// End-to-end benchmark of an adjustment run. A square grid of stations 100 m apart, each
// with a round of directions to its four neighbours, slope distances and zenith angles
// to its east and north neighbours, and height differences to fill the measure table up
// to the program's limit; the four corners are fixed. The network is written as a
// coordinate file (approximate coordinates a few centimetres off) and an observation
// file, then read, prepared and adjusted with the inverse and the precisions.
//
// The second benchmark adds images and frames to the same grids (see
// Ecrit_Images_Et_Reperes).
//
// Each size runs once (a run is seconds long); its counters give the time of each stage
// in seconds, the profile size and the peak resident memory. Sizes run in increasing
// order, so the peak reported for one is its own.

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Compense.h"
#include "Ellipsoides.h"
#include "Listing_Residus.h"
#include "Globales.h"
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

// The true position of the grid's station (i, j), 100 m apart.
double X_Grille(int i, int j) { return 600000.0 + j * 100.0 + 3.0 * std::sin(0.7 * i + 0.3 * j); }
double Y_Grille(int i, int j) { return 200000.0 + i * 100.0 + 3.0 * std::cos(0.4 * i - 0.9 * j); }
double Z_Grille(int i, int j) { return 300.0 + 20.0 * std::sin(0.05 * i) * std::cos(0.07 * j); }
int Cote(int points) { return std::max(2, static_cast<int>(std::lround(std::sqrt(static_cast<double>(points))))); }

// Writes the network of about `points` points; gives the number of measures.
int Ecrit_Reseau(const fs::path& dossier, int points) {
  const int cote = Cote(points);
  const double gon = 200.0 / 3.141592653589793;
  std::mt19937 gen(42);
  std::normal_distribution<double> bruit(0.0, 1.0);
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

// Adds to the network of Ecrit_Reseau a block of images over the grid (block line in the
// coordinate file, .apx file, sensor, measure file) and levelled frames (stations in the
// coordinate file, declarations in the observation file, one point file each).
void Ecrit_Images_Et_Reperes(const fs::path& dossier, int points) {
  const int cote = Cote(points);
  std::mt19937 gen(7);
  std::normal_distribution<double> bruit(0.0, 1.0);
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
          mes << nom(i, j) << ' ' << F(-100 * u[0] / u[2] + 0.002 * bruit(gen), 5) << ' '
              << F(-100 * u[1] / u[2] + 0.002 * bruit(gen), 5) << "\r\n";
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
          f << nom(i, j) << ' ' << F(v[0] + 0.002 * bruit(gen), 4) << ' ' << F(v[1] + 0.002 * bruit(gen), 4) << ' '
            << F(v[2] + 0.002 * bruit(gen), 4) << " 0.003\r\n";
        }
    }
}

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

long Memoire_Pointe_Mo() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

// One run on the network that `ecrit` writes into a folder (it gives the number of
// measures): the stages' times and the peak memory become the benchmark's counters
// (seconds, megabytes).
void Execute(benchmark::State& state, const std::function<int(const fs::path&)>& ecrit) {
  const fs::path dossier = fs::temp_directory_path() / ("bench_quilom_" + std::to_string(getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    fs::create_directories(dossier);
    const int mesures = ecrit(dossier);
    Donnees d;
    Ouvre_Reseau(d, dossier);
    Interface_Bench ui;
    state.ResumeTiming();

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
    state.counters["profil_termes"] = taille;
    state.counters["sigma0"] = d.Sigma0;
    // The peak of the process so far: the sizes run in increasing order.
    state.counters["pointe_Mo"] = static_cast<double>(Memoire_Pointe_Mo());
    if (s != Statut_Calcul::Termine) state.SkipWithError("calcul inachevé");
    std::error_code ec;
    fs::remove_all(dossier, ec);
    state.ResumeTiming();
  }
}

// Processor time of the process (all its threads), in seconds.
double Temps_Processeur() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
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
  const fs::path dossier = fs::temp_directory_path() / ("bench_quilom_etapes_" + std::to_string(getpid()));
  for (auto _ : state) {
    fs::create_directories(dossier);
    const int mesures = Ecrit_Reseau(dossier, points);
    if (parties > 0) Coupe_Observations(dossier, parties);
    Donnees d;
    Ouvre_Reseau(d, dossier);
    Interface_Bench ui;
    std::vector<std::pair<const char*, double>> temps;
    auto t = Horloge::now();
    auto note = [&](const char* etape) {
      const auto u = Horloge::now();
      for (auto& e : temps)
        if (e.first == etape) {
          e.second += Secondes(t, u);
          t = u;
          return;
        }
      temps.emplace_back(etape, Secondes(t, u));
      t = u;
    };
    Lit_Coordonnees(d);
    Lit_Observations(d);
    d.IndexNoms.clear();
    note("lecture");
    Prepare_Calcul(d);
    note("preparation");
    TMC s(d.NbPoints() + d.NbCapteursCalibres);
    Structure_Inconnues(d, s);
    s.Nb_Essais = 0;
    s.Prepare();
    note("structure");
    Recepteur_TMC recepteur(s);
    Contexte_Equations c;
    c.Solveur = &recepteur;
    for (int iteration = 0; iteration < 3; ++iteration) {
      Forme_Normales(d, c);
      note("equations");
      s.Resout();
      note("resolution");
      Mise_A_Jour_Inconnues(d, s);
      s.Remise_A_Zero();
      note("mise_a_jour");
    }
    Forme_Normales(d, c);
    note("equations");
    s.Inversion = true;
    s.Resout();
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
    d.FichierListing.Ferme();
    note("fermeture_listing");
    double total = 0;
    std::fprintf(stderr, "\n%d points, %d measures%s:", d.NbPoints(), mesures,
                 parties > 0 ? (", in " + std::to_string(parties) + " included files").c_str() : "");
    for (const auto& [etape, duree] : temps) {
      state.counters[etape] = duree;
      state.counters[std::string(etape) + "_ms_par_1000"] = duree * 1e6 / mesures;
      std::fprintf(stderr, " %s %.4f s (%.3f ms per 1000),", etape, duree, duree * 1e6 / mesures);
      total += duree;
    }
    std::fprintf(stderr, " total %.4f s\n", total);
    state.counters["total_s"] = total;
    state.counters["mesures"] = mesures;
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
}

void BM_Compensation(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  Execute(state, [points](const fs::path& dossier) { return Ecrit_Reseau(dossier, points); });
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

BENCHMARK(BM_Etapes)
    ->Args({121, 0})
    ->Args({1225, 0})
    ->Args({12100, 0})
    ->Args({12100, 3000})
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
