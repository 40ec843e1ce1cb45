/*
 * Portable versions of the solver's vector kernels, and the choice among the kernel tables at run
 * time. Each kernel works on column views (first row Premiere, pointer Ptr to it) or on small
 * dense arrays. The kernels form dot products of column pairs over a row range, keep products in
 * four lanes to be continued later, solve small triangles, and accumulate scaled rows. Noyaux
 * gives the table in force: the one set through Choisit_Noyaux, otherwise the best table that was
 * compiled in and that the processor supports, found once.
 */
#include "Noyaux.h"

#include <algorithm>
#include <atomic>

// Each product and each sum is rounded on its own here: this file is compiled
// without fused multiply-add (see CMakeLists.txt).
static void Produits_Portable(int32_t P, int32_t Q, const Vue_Colonne* A, const Vue_Colonne* B, int32_t Depuis,
                              int32_t Fin, bool Symetrique, double* S, int32_t lds)
{
  // Each pair (p, q), with p up to q only when Symetrique, gets the dot product of its two columns
  // over the rows from the largest of Depuis and their first rows up to Fin, or 0 when that range
  // is empty.
  for (int32_t q = 0; q < Q; ++q) {
    const Vue_Colonne& b = B[q];
    for (int32_t p = 0; p < (Symetrique ? q + 1 : P); ++p) {
      const Vue_Colonne& a = A[p];
      // With Depuis 8, a.Premiere 4, b.Premiere 12 and Fin 30, i0 is 12 and L is 18: x starts 8
      // terms into a, the four sums take 16 rows and the tail takes 2.
      const int32_t i0 = std::max({Depuis, a.Premiere, b.Premiere});
      if (i0 >= Fin) {
        S[p + static_cast<int64_t>(q) * lds] = 0.0;
        continue;
      }
      // rows i0.. of both columns
      const double* x = a.Ptr + (i0 - a.Premiere);
      const double* y = b.Ptr + (i0 - b.Premiere);
      const int32_t L = Fin - i0;
      // Four sums, each over the rows of one residue mod 4, are joined in a fixed order, so the
      // bits depend only on the data and the range.
      double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
      int32_t i = 0;
      for (; i + 4 <= L; i += 4) {
        s0 += x[i] * y[i];
        s1 += x[i + 1] * y[i + 1];
        s2 += x[i + 2] * y[i + 2];
        s3 += x[i + 3] * y[i + 3];
      }
      double s = (s0 + s1) + (s2 + s3);
      for (; i < L; ++i)
        s += x[i] * y[i];
      S[p + static_cast<int64_t>(q) * lds] = s;
    }
  }
}

static void Produits_Voies_Portable(int32_t P, int32_t Q, const Vue_Colonne* A, const Vue_Colonne* B,
                                    int32_t Depuis, int32_t Fin, bool Suite, double* V, int32_t ldv)
{
  // Each pair keeps its four partial sums in its own four slots of V (pairs at stride ldv); with
  // Suite they go on from what V holds, so a range can be summed in pieces and joined later.
  for (int32_t q = 0; q < Q; ++q) {
    const Vue_Colonne& b = B[q];
    for (int32_t p = 0; p < P; ++p) {
      const Vue_Colonne& a = A[p];
      double* v = V + 4 * (p + static_cast<int64_t>(q) * ldv);
      double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
      if (Suite) {
        s0 = v[0];
        s1 = v[1];
        s2 = v[2];
        s3 = v[3];
      }
      const int32_t i0 = std::max({Depuis, a.Premiere, b.Premiere});
      if (i0 < Fin) {
        const double* x = a.Ptr + (i0 - a.Premiere);
        const double* y = b.Ptr + (i0 - b.Premiere);
        const int32_t L = Fin - i0; // a multiple of 4
        for (int32_t i = 0; i + 4 <= L; i += 4) {
          s0 += x[i] * y[i];
          s1 += x[i + 1] * y[i + 1];
          s2 += x[i + 2] * y[i + 2];
          s3 += x[i + 3] * y[i + 3];
        }
      }
      v[0] = s0;
      v[1] = s1;
      v[2] = s2;
      v[3] = s3;
    }
  }
}

static void Triangle_Portable(int32_t R, int32_t n, const double* Uc, double* X, int32_t ldx)
{
  // Solves row by row against the triangle in Uc (leading dimension 4, column k holding rows 0 to
  // k): row k of X loses multiples of the rows already solved, then is divided by its diagonal; a
  // zero diagonal leaves it undivided.
  for (int32_t k = 0; k < R; ++k) {
    double* xk = X + static_cast<int64_t>(k) * ldx;
    for (int32_t i = 0; i < k; ++i) {
      const double u = Uc[i + 4 * k];
      const double* xi = X + static_cast<int64_t>(i) * ldx;
      for (int32_t e = 0; e < n; ++e)
        xk[e] -= u * xi[e];
    }
    const double d = Uc[k + 4 * k];
    if (d != 0.0)
      for (int32_t e = 0; e < n; ++e)
        xk[e] /= d;
  }
}

static void Cumul_Diffuse_Portable(int32_t w, int32_t nt, const double* const* Z, int64_t sk, int64_t nk,
                                   const double* U, double* Y)
{
  // Each target row t, w terms wide, receives the rows of U scaled by the terms of Z[t] taken
  // every sk terms; k rises, so every term gets its additions in a fixed order.
  for (int32_t t = 0; t < nt; ++t) {
    double* y = Y + static_cast<int64_t>(t) * w;
    const double* z = Z[t];
    for (int64_t k = 0; k < nk; ++k) {
      const double zk = z[k * sk];
      const double* u = U + k * w;
      for (int32_t i = 0; i < w; ++i)
        y[i] += zk * u[i];
    }
  }
}

static void Cumul_Lignes_Portable(int32_t w, int32_t nt, const double* Base, const int64_t* Decalages, int64_t nk,
                                  const double* U, double* Y)
{
  // As Cumul_Diffuse_Portable, but the scale of target t for row k is Base[Decalages[k] + t].
  for (int32_t t = 0; t < nt; ++t) {
    double* y = Y + static_cast<int64_t>(t) * w;
    for (int64_t k = 0; k < nk; ++k) {
      const double zk = Base[Decalages[k] + t];
      const double* u = U + k * w;
      for (int32_t i = 0; i < w; ++i)
        y[i] += zk * u[i];
    }
  }
}

static void Axpy_Portable(int32_t n, double a, const double* x, double* y)
{
  for (int32_t i = 0; i < n; ++i)
    y[i] += a * x[i];
}

static void Remonte_Portable(int32_t nt, int32_t w, int32_t W, const double* Ucol, const double* Inv, double* Y,
                             double* Z)
{
  // Back substitution for nt right-hand sides at stride W: from the last unknown down, z_i is -y_i
  // times Inv[i], then the entries of y before i receive z_i times column i of Ucol.
  for (int32_t t = 0; t < nt; ++t) {
    double* y = Y + static_cast<int64_t>(t) * W;
    double* z = Z + static_cast<int64_t>(t) * W;
    for (int32_t i = w - 1; i >= 0; --i) {
      const double zi = -y[i] * Inv[i];
      z[i] = zi;
      const double* u = Ucol + static_cast<int64_t>(i) * W;
      for (int32_t k = 0; k < i; ++k)
        y[k] += zi * u[k];
    }
  }
}

const Noyaux_Calcul& Noyaux_Portables()
{
  static const Noyaux_Calcul N{Produits_Portable, Produits_Voies_Portable, Triangle_Portable, Cumul_Diffuse_Portable, Cumul_Lignes_Portable, Axpy_Portable,
                               Remonte_Portable, "portable", false};
  return N;
}

#if defined(QUILOM_NOYAUX_AVX2)
extern const Noyaux_Calcul Table_Noyaux_Avx2;
#endif
#if defined(QUILOM_NOYAUX_AVX512)
extern const Noyaux_Calcul Table_Noyaux_Avx512;
#endif

const Noyaux_Calcul* Noyaux_Avx2()
{
#if defined(QUILOM_NOYAUX_AVX2)
  // A table is given only when the build defines it; otherwise nullptr.
  __builtin_cpu_init();
  // FMA is required along with AVX2.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    return &Table_Noyaux_Avx2;
#endif
  return nullptr;
}

const Noyaux_Calcul* Noyaux_Avx512()
{
#if defined(QUILOM_NOYAUX_AVX512)
  __builtin_cpu_init();
  // The AVX-512 table is given only where the AVX2 one would be too.
  if (Noyaux_Avx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"))
    return &Table_Noyaux_Avx512;
#endif
  return nullptr;
}

static const Noyaux_Calcul* Meilleurs()
{
  // Decided once, at the first call: AVX-512 first, then AVX2, then portable.
  static const Noyaux_Calcul* N = Noyaux_Avx512() ? Noyaux_Avx512() : Noyaux_Avx2() ? Noyaux_Avx2() : &Noyaux_Portables();
  return N;
}

// Table set through Choisit_Noyaux; null until then, which Noyaux reads as the best table.
static std::atomic<const Noyaux_Calcul*> Choisis{nullptr};

const Noyaux_Calcul& Noyaux()
{
  const Noyaux_Calcul* N = Choisis.load(std::memory_order_acquire);
  return N ? *N : *Meilleurs();
}

void Choisit_Noyaux(const Noyaux_Calcul* Jeu)
{
  // nullptr stores the best table; the release store pairs with the acquire load in Noyaux.
  Choisis.store(Jeu ? Jeu : Meilleurs(), std::memory_order_release);
}

void Choisit_Noyaux_Portables(bool Portables)
{
  // false returns to the best table, not to a table chosen before.
  Choisit_Noyaux(Portables ? &Noyaux_Portables() : nullptr);
}
