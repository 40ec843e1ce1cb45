#include "Noyaux.h"

#include <atomic>

static void Produit_TN_Portable(int32_t P, int32_t Q, int64_t L, const double* A, int64_t lda,
                                const double* B, int64_t ldb, double* C, int64_t ldc)
{
  for (int32_t q = 0; q < Q; ++q) {
    const double* b = B + q * ldb;
    for (int32_t k = 0; k < P; ++k) {
      const double* a = A + k * lda;
      double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
      int64_t i = 0;
      for (; i + 4 <= L; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
      }
      double s = (s0 + s1) + (s2 + s3);
      for (; i < L; ++i)
        s += a[i] * b[i];
      C[k + q * ldc] -= s;
    }
  }
}

static void Cumul_Diffuse_Portable(int32_t w, int32_t nt, const double* const* Z, int64_t sk, int64_t nk,
                                   const double* U, double* Y)
{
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

static void Axpy_Portable(int32_t n, double a, const double* x, double* y)
{
  for (int32_t i = 0; i < n; ++i)
    y[i] += a * x[i];
}

static void Remonte_Portable(int32_t nt, int32_t w, int32_t W, const double* Ucol, const double* Inv, double* Y,
                             double* Z)
{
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
  static const Noyaux_Calcul N{Produit_TN_Portable, Cumul_Diffuse_Portable, Axpy_Portable, Remonte_Portable,
                               "portable"};
  return N;
}

#if defined(QUILOM_NOYAUX_AVX2)
extern const Noyaux_Calcul Table_Noyaux_Avx2;
#endif

const Noyaux_Calcul* Noyaux_Avx2()
{
#if defined(QUILOM_NOYAUX_AVX2)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    return &Table_Noyaux_Avx2;
#endif
  return nullptr;
}

static const Noyaux_Calcul* Meilleurs()
{
  static const Noyaux_Calcul* N = Noyaux_Avx2() ? Noyaux_Avx2() : &Noyaux_Portables();
  return N;
}

static std::atomic<const Noyaux_Calcul*> Choisis{nullptr};

const Noyaux_Calcul& Noyaux()
{
  const Noyaux_Calcul* N = Choisis.load(std::memory_order_acquire);
  return N ? *N : *Meilleurs();
}

void Choisit_Noyaux_Portables(bool Portables)
{
  Choisis.store(Portables ? &Noyaux_Portables() : Meilleurs(), std::memory_order_release);
}
