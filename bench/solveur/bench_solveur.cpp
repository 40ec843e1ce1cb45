// Speed and memory of the least-squares solver on synthetic survey networks:
// a traverse (each station tied to the next two) and a square grid where each
// point is tied to its 8 neighbours, 3 unknowns a point, points numbered from
// a corner (row by row for the grid). Each case times the stages separately
// (ordering, accumulation, factorisation and solution, profile inverse; the
// fastest of a few runs) and reports the profile and the store's size, the
// memory, the processor time of the threads against their wall time, the
// factorisation rate against OpenBLAS's dense Cholesky on one thread and on
// every core (on a dense matrix of about the same work as the largest grid),
// the thread scaling, and CHOLMOD side by side on the same matrix.
#include "MoindresCarres.h"
#include "Noyaux.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef QUILOM_BENCH_OPENBLAS
extern "C" {
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info);
void openblas_set_num_threads(int n);
}
#endif
#ifdef QUILOM_BENCH_CHOLMOD
#include <cholmod.h>
#endif

using Horloge = std::chrono::steady_clock;
static double Depuis(Horloge::time_point t0)
{
  return std::chrono::duration<double>(Horloge::now() - t0).count();
}

// ---------------------------------------------------------------------------
// Memory of the process

static void Remet_Pic_Memoire()
{
  std::ofstream F("/proc/self/clear_refs");
  if (F)
    F << "5";
}

static double Lit_Statut_Mo(const char* Champ)
{
  std::ifstream F("/proc/self/status");
  std::string L;
  while (std::getline(F, L))
    if (L.rfind(Champ, 0) == 0)
      return std::stod(L.substr(std::string(Champ).size())) / 1024.0;
  return 0.0;
}

// Processor time of the process, all threads, in seconds.
static double Processeur()
{
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// ---------------------------------------------------------------------------
// Networks

struct Reseau_Bench {
  int32_t Nb_Points = 0;
  std::vector<std::pair<int32_t, int32_t>> Liens; // 0-based points
};

static Reseau_Bench Traverse(int32_t N)
{
  Reseau_Bench R;
  R.Nb_Points = N;
  for (int32_t i = 0; i < N; ++i) {
    if (i + 1 < N)
      R.Liens.push_back({i, i + 1});
    if (i + 2 < N)
      R.Liens.push_back({i, i + 2});
  }
  return R;
}

static Reseau_Bench Grille(int32_t N)
{
  const int32_t C = static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(N))));
  Reseau_Bench R;
  R.Nb_Points = C * C;
  auto Num = [&](int32_t r, int32_t c) { return r * C + c; };
  for (int32_t r = 0; r < C; ++r)
    for (int32_t c = 0; c < C; ++c) {
      if (c + 1 < C)
        R.Liens.push_back({Num(r, c), Num(r, c + 1)});
      if (r + 1 < C) {
        R.Liens.push_back({Num(r, c), Num(r + 1, c)});
        if (c + 1 < C)
          R.Liens.push_back({Num(r, c), Num(r + 1, c + 1)});
        if (c > 0)
          R.Liens.push_back({Num(r, c), Num(r + 1, c - 1)});
      }
    }
  return R;
}

struct Alea {
  explicit Alea(uint64_t g) : x(g * 0x9E3779B97F4A7C15ull + 1) {}
  double Uniforme() // in [-1, 1)
  {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(x >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
  uint64_t x;
};

// Per link three observations on the six coordinates of its two points; per
// point a weak observation of each coordinate, so that the problem is regular.
static void Accumule(MC_Plein& M, const Reseau_Bench& R)
{
  const int32_t Cste = 3 * R.Nb_Points + 1;
  double C[7];
  int32_t I[7];
  for (size_t e = 0; e < R.Liens.size(); ++e) {
    Alea A(e);
    const auto [a, b] = R.Liens[e];
    for (int32_t k = 0; k < 3; ++k) {
      for (int32_t u = 0; u < 3; ++u) {
        I[u] = 3 * a + u + 1;
        I[3 + u] = 3 * b + u + 1;
        C[u] = A.Uniforme();
        C[3 + u] = A.Uniforme();
      }
      I[6] = Cste;
      C[6] = A.Uniforme();
      M.Ajoute_Equation(C, I, 7, 1.0);
    }
  }
  for (int32_t p = 0; p < R.Nb_Points; ++p)
    for (int32_t u = 0; u < 3; ++u) {
      I[0] = 3 * p + u + 1;
      I[1] = Cste;
      C[0] = 1.0;
      C[1] = 0.0;
      M.Ajoute_Equation(C, I, 2, 100.0);
    }
}

// The node graph as the adjustment builds it: for each point, mark the points
// its observations reach and connect them.
static void Construit(MC_Creux& M, const Reseau_Bench& R)
{
  std::vector<std::vector<int32_t>> V(static_cast<size_t>(R.Nb_Points));
  for (const auto& [a, b] : R.Liens) {
    V[static_cast<size_t>(a)].push_back(b);
    V[static_cast<size_t>(b)].push_back(a);
  }
  for (int32_t p = 0; p < R.Nb_Points; ++p)
    M.Ecrit_Taille_Noeud(p + 1, 3);
  for (int32_t p = 0; p < R.Nb_Points; ++p) {
    for (const int32_t x : V[static_cast<size_t>(p)])
      M.Marque_Noeud(x + 1, true);
    M.Connecte_Marques(p + 1, true);
  }
  M.Nb_Essais = 0;
}

// Floating-point operations of the profile Cholesky, column by column
// (products, subtractions and divisions of the off-diagonal terms, squares of
// the diagonal ones).
static double Flops_Factorisation(const MC_Plein& M)
{
  double F = 0.0;
  for (int32_t j = 0; j < M.Nb_Inconnues; ++j) {
    const int32_t Dj = M.Lit_Colonne(j).Debut;
    int64_t f = 0;
    for (int32_t k = Dj; k < j; ++k)
      f += 2 * (k - std::max(Dj, M.Lit_Colonne(k).Debut)) + 1;
    F += static_cast<double>(f + 2 * (j - Dj));
  }
  return F;
}

// ---------------------------------------------------------------------------
// Dense Cholesky on one core: OpenBLAS and our dense store on the same matrix

static std::vector<double> Matrice_Definie(int32_t n)
{
  std::vector<double> A(static_cast<size_t>(n) * n);
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i <= j; ++i) {
      Alea G(static_cast<uint64_t>(j) * n + i);
      const double v = i == j ? n + 1.0 : 0.5 * G.Uniforme();
      A[static_cast<size_t>(j) * n + i] = v;
      A[static_cast<size_t>(i) * n + j] = v;
    }
  return A;
}

static double Gflops_Dpotrf = 0.0;       // one thread
static double Gflops_Dpotrf_Tous = 0.0;  // every core, on the dense matrix of the largest grid's work
static int Ordre_Dpotrf_Tous = 0;

static void BM_Dpotrf_OpenBLAS(benchmark::State& S)
{
#ifdef QUILOM_BENCH_OPENBLAS
  const int n = static_cast<int>(S.range(0));
  const int Fils = static_cast<int>(S.range(1));
  const std::vector<double> A0 = Matrice_Definie(n);
  openblas_set_num_threads(Fils);
  double Meilleur = 1e30;
  for (auto _ : S) {
    std::vector<double> A = A0;
    int info = 0;
    const auto t0 = Horloge::now();
    dpotrf_("U", &n, A.data(), &n, &info);
    const double t = Depuis(t0);
    S.SetIterationTime(t);
    Meilleur = std::min(Meilleur, t);
    benchmark::DoNotOptimize(A.data());
  }
  openblas_set_num_threads(1);
  const double g = static_cast<double>(n) * n * n / 3.0 / Meilleur * 1e-9;
  if (Fils == 1)
    Gflops_Dpotrf = std::max(Gflops_Dpotrf, g);
  else if (n >= Ordre_Dpotrf_Tous) {
    Gflops_Dpotrf_Tous = g;
    Ordre_Dpotrf_Tous = n;
  }
  S.counters["GFLOPs"] = g;
#else
  S.SkipWithError("OpenBLAS absent");
  for (auto _ : S) {
  }
#endif
}

static void BM_Cholesky_MC_Plein(benchmark::State& S)
{
  const int32_t n = static_cast<int32_t>(S.range(0));
  const std::vector<double> A0 = Matrice_Definie(n);
  MC_Plein M(n);
  M.Nb_Fils = static_cast<int32_t>(S.range(1));
  double Meilleur = 1e30;
  for (auto _ : S) {
    S.PauseTiming();
    M.Remise_A_Zero();
    for (int32_t j = 0; j < n; ++j)
      for (int32_t i = 0; i <= j; ++i)
        M.Ptr_Terme(i, j) = A0[static_cast<size_t>(j) * n + i];
    S.ResumeTiming();
    M.Resout();
    S.SetIterationTime(M.Duree_Factorisation);
    Meilleur = std::min(Meilleur, M.Duree_Factorisation);
  }
  const double g = static_cast<double>(n) * n * n / 3.0 / Meilleur * 1e-9;
  S.counters["GFLOPs"] = g;
  if (Gflops_Dpotrf > 0)
    S.counters["sur_dpotrf_1_coeur"] = g / Gflops_Dpotrf;
  S.SetLabel(Noyaux().Nom);
}

// ---------------------------------------------------------------------------
// Network cases

#ifdef QUILOM_BENCH_CHOLMOD
struct Mesure_Cholmod {
  double Analyse = 0, Factorisation = 0, Solution = 0, Memoire_Mo = 0, Flops = 0, Lnz = 0;
};

// The accumulated normal matrix (before factorisation), upper triangle.
static Mesure_Cholmod Cholmod(MC_Creux& M)
{
  Mesure_Cholmod R;
  const int32_t n = M.Nb_Inconnues;
  cholmod_common c;
  cholmod_start(&c);
  c.supernodal = CHOLMOD_SUPERNODAL;
  int64_t nnz = 0;
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = M.Lit_Colonne(j).Debut; i <= j; ++i)
      nnz += M.Ptr_Terme(i, j) != 0.0;
  cholmod_sparse* A = cholmod_allocate_sparse(static_cast<size_t>(n), static_cast<size_t>(n),
                                              static_cast<size_t>(nnz), 1, 1, 1, CHOLMOD_REAL, &c);
  int* Ap = static_cast<int*>(A->p);
  int* Ai = static_cast<int*>(A->i);
  double* Ax = static_cast<double*>(A->x);
  int64_t e = 0;
  for (int32_t j = 0; j < n; ++j) {
    Ap[j] = static_cast<int>(e);
    for (int32_t i = M.Lit_Colonne(j).Debut; i <= j; ++i) {
      const double v = M.Ptr_Terme(i, j);
      if (v != 0.0) {
        Ai[e] = i;
        Ax[e] = v;
        ++e;
      }
    }
  }
  Ap[n] = static_cast<int>(e);
  cholmod_dense* b = cholmod_ones(static_cast<size_t>(n), 1, CHOLMOD_REAL, &c);
  auto t0 = Horloge::now();
  cholmod_factor* L = cholmod_analyze(A, &c);
  R.Analyse = Depuis(t0);
  t0 = Horloge::now();
  cholmod_factorize(A, L, &c);
  R.Factorisation = Depuis(t0);
  t0 = Horloge::now();
  cholmod_dense* x = cholmod_solve(CHOLMOD_A, L, b, &c);
  R.Solution = Depuis(t0);
  R.Flops = c.fl;
  R.Lnz = c.lnz;
  R.Memoire_Mo = static_cast<double>(c.memory_usage) / (1024.0 * 1024.0);
  cholmod_free_dense(&x, &c);
  cholmod_free_dense(&b, &c);
  cholmod_free_factor(&L, &c);
  cholmod_free_sparse(&A, &c);
  cholmod_finish(&c);
  return R;
}
#endif

// One solution or inverse: the fastest of Essais runs, with the processor
// time of that run.
struct Mesure_Resout {
  double Fact = 1e30, Sol = 0, Inv = 0, Processeur = 0;
  int32_t Fils = 1;
  double Total() const { return Fact + Sol + Inv; }
};

static Mesure_Resout Mesure(MC_Creux& M, const Reseau_Bench& R, int32_t Fils, bool Inverse, int Essais)
{
  Mesure_Resout Meilleure;
  for (int e = 0; e < Essais; ++e) {
    M.Nb_Fils = Fils;
    M.Inversion = Inverse;
    M.Remise_A_Zero();
    Accumule(M, R);
    const double c0 = Processeur();
    M.Resout();
    Mesure_Resout m;
    m.Processeur = Processeur() - c0;
    m.Fact = M.Duree_Factorisation;
    m.Sol = M.Duree_Substitution;
    m.Inv = M.Duree_Inverse;
    m.Fils = M.Fils_Utilises;
    if (m.Total() < Meilleure.Total())
      Meilleure = m;
  }
  return Meilleure;
}

static void BM_Reseau(benchmark::State& S, bool Est_Grille)
{
  const int32_t Points = static_cast<int32_t>(S.range(0));
  const int32_t Fils = static_cast<int32_t>(S.range(1)); // threads of the parallel runs; 0: the solver's choice
  const bool Un_Fil = S.range(2) != 0;                   // also the single-thread runs
  const Reseau_Bench R = Est_Grille ? Grille(Points) : Traverse(Points);
  const int Essais = Points >= 100000 && Est_Grille ? 2 : 3;
  for (auto _ : S) {
    Remet_Pic_Memoire();
    const double Base_Mo = Lit_Statut_Mo("VmHWM:");
    MC_Creux M(R.Nb_Points);
    Construit(M, R);
    auto t0 = Horloge::now();
    M.Prepare();
    const double t_Prepare = Depuis(t0);

    t0 = Horloge::now();
    Accumule(M, R);
    const double t_Accumulation = Depuis(t0);
    M.Nb_Fils = Fils;
    M.Resout();
    const double Sigma0 = M.Sigma0;
    const Mesure_Resout Par = Mesure(M, R, Fils, false, Essais), Par_Inv = Mesure(M, R, Fils, true, Essais);
    // The peak of the process so far: the structure, the store, the threads and their work arrays.
    const double Pic_Mo = Lit_Statut_Mo("VmHWM:") - Base_Mo;
#ifdef QUILOM_BENCH_CHOLMOD
    M.Remise_A_Zero();
    Accumule(M, R);
    const Mesure_Cholmod C = Cholmod(M);
#endif
    Mesure_Resout Un, Un_Inv;
    if (Un_Fil) {
      Un = Mesure(M, R, 1, false, Points >= 100000 && Est_Grille ? 1 : Essais);
      Un_Inv = Mesure(M, R, 1, true, Points >= 100000 && Est_Grille ? 1 : Essais);
    }
    const double Flops = Flops_Factorisation(M);
    // The profile of the normal equations as the store holds them: the
    // unknowns' columns and the constant-term column.
    const double Profil = static_cast<double>(M.Nb_Termes_Profil()) + M.Nb_Inconnues + 1;
    const double Stock = static_cast<double>(M.Nb_Termes_Stockes());
    S.SetIterationTime(t_Prepare + t_Accumulation + Par.Total() + Par_Inv.Inv);

    S.counters["n"] = M.Nb_Inconnues;
    S.counters["profil"] = Profil;
    S.counters["stock_sur_profil"] = Stock / Profil;
    S.counters["t_prepare"] = t_Prepare;
    S.counters["t_ordre"] = M.Duree_Ordre();
    S.counters["t_accum"] = t_Accumulation;
    S.counters["t_fact"] = Par.Fact;
    S.counters["t_sol"] = Par.Sol;
    S.counters["t_inv"] = Par_Inv.Inv;
    S.counters["pic_Mo"] = Pic_Mo;
    S.counters["GFLOPs"] = Flops / Par.Fact * 1e-9;
    std::fprintf(stderr,
                 "\n%s %d points, n = %d, kernels %s, %d threads\n"
                 "  profile %.4g terms with the constant term (row-by-row numbering %.4g, bound %.4g), store %.4g terms"
                 " = %.1f MB (x%.3f the profile), peak memory of the solver %.1f MB (x%.3f the profile)\n"
                 "  Prepare %.4f s (ordering %.4f s, allocation %.4f s), accumulation %.4f s, factorisation %.4f s + solution %.4f s,"
                 " inverse %.4f s (x%.2f the factorisation) (sigma0 %.6g)\n"
                 "  factorisation %.4g flop, %.2f GFLOP/s",
                 Est_Grille ? "grid" : "traverse", R.Nb_Points, M.Nb_Inconnues, Noyaux().Nom, Par.Fils, Profil,
                 static_cast<double>(M.Profil_Ordre_Donne()), static_cast<double>(M.Borne_Profil()), Stock,
                 Stock * 8 / 1048576.0, Stock / Profil, Pic_Mo, Pic_Mo * 1048576.0 / (8 * Profil), t_Prepare,
                 M.Duree_Ordre(), M.Duree_Allocation(), t_Accumulation, Par.Fact, Par.Sol, Par_Inv.Inv,
                 Par_Inv.Inv / Par.Fact, Sigma0, Flops, Flops / Par.Fact * 1e-9);
    if (Gflops_Dpotrf_Tous > 0)
      std::fprintf(stderr, " = %.2f of OpenBLAS DPOTRF on every core at n = %d (%.2f GFLOP/s)",
                   Flops / Par.Fact * 1e-9 / Gflops_Dpotrf_Tous, Ordre_Dpotrf_Tous, Gflops_Dpotrf_Tous);
    std::fprintf(stderr,
                 "\n  processor time over the threads' wall time: solution %.2f, inverse %.2f",
                 Par.Processeur / (Par.Fact * Par.Fils + Par.Sol * Par.Fils),
                 Par_Inv.Processeur / ((Par_Inv.Fact + Par_Inv.Inv) * Par_Inv.Fils));
    if (Un_Fil) {
      std::fprintf(stderr, "\n  one thread: factorisation %.4f s = %.2f GFLOP/s", Un.Fact, Flops / Un.Fact * 1e-9);
      if (Gflops_Dpotrf > 0)
        std::fprintf(stderr, " = %.2f of OpenBLAS DPOTRF on one thread (%.2f GFLOP/s)",
                     Flops / Un.Fact * 1e-9 / Gflops_Dpotrf, Gflops_Dpotrf);
      std::fprintf(stderr,
                   ", solution %.4f s, inverse %.4f s (x%.2f), processor over wall %.2f;"
                   " scaling on %d threads: factorisation x%.2f, solution x%.2f, inverse x%.2f",
                   Un.Sol, Un_Inv.Inv, Un_Inv.Inv / Un.Fact, Un.Processeur / Un.Total(), Par.Fils, Un.Fact / Par.Fact,
                   Un.Sol / Par.Sol, Un_Inv.Inv / Par_Inv.Inv);
      S.counters["t_fact_1fil"] = Un.Fact;
      S.counters["t_inv_1fil"] = Un_Inv.Inv;
    }
#ifdef QUILOM_BENCH_CHOLMOD
    std::fprintf(stderr,
                 "\n  CHOLMOD (OpenBLAS on one thread): analyse %.4f s, factorisation %.4f s, solution %.4f s, %.4g flop, L %.4g terms,"
                 " memory %.1f MB\n  ours over CHOLMOD: factorisation+solution time x%.2f (with ordering/analysis"
                 " x%.2f), store memory x%.2f, flops x%.1f",
                 C.Analyse, C.Factorisation, C.Solution, C.Flops, C.Lnz, C.Memoire_Mo,
                 (Par.Fact + Par.Sol) / (C.Factorisation + C.Solution),
                 (t_Prepare + Par.Fact + Par.Sol) / (C.Analyse + C.Factorisation + C.Solution),
                 Stock * 8 / 1048576.0 / C.Memoire_Mo, Flops / C.Flops);
    S.counters["cholmod_t_fact"] = C.Factorisation;
    S.counters["cholmod_Mo"] = C.Memoire_Mo;
#endif
    std::fprintf(stderr, "\n");
  }
}

static void Enregistre()
{
  const int32_t Coeurs = std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
  // On every core also at n = 9300, whose n^3/3 = 2.68e11 flops are those of
  // the factorisation of the 100000-point grid (2.70e11).
  benchmark::RegisterBenchmark("Dpotrf_OpenBLAS", BM_Dpotrf_OpenBLAS)
      ->Args({4000, 1})->Args({4000, Coeurs})->Args({9300, Coeurs})->Iterations(3)->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Cholesky_MC_Plein", BM_Cholesky_MC_Plein)
      ->Args({4000, 1})->Args({4000, Coeurs})->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
  for (const bool G : {false, true})
    for (const int32_t P : {1000, 10000, 100000})
      benchmark::RegisterBenchmark(G ? "Grille" : "Traverse", [G](benchmark::State& S) { BM_Reseau(S, G); })
          ->Args({P, Coeurs, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  for (const bool G : {false, true})
    for (const int32_t P : {1000, 10000, 100000})
      benchmark::RegisterBenchmark(G ? "Grille_auto" : "Traverse_auto", [G](benchmark::State& S) { BM_Reseau(S, G); })
          ->Args({P, 0, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
#ifdef QUILOM_BENCH_OPENBLAS
  // CHOLMOD calls OpenBLAS too: with its threads on, its many small
  // supernodes run tens of times slower here, and the idle threads keep
  // spinning over our own; one thread unless a case sets more.
  openblas_set_num_threads(1);
#endif
  Enregistre();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
