// AVX2/FMA versions of the kernels. This file is compiled for AVX2/FMA; it is
// only entered after the processor has been checked (see Noyaux.cpp).
#include "Noyaux.h"

#if defined(QUILOM_NOYAUX_AVX2)

#include <immintrin.h>

#include <cmath>

static inline double Somme_Voies(__m256d v)
{
  const __m128d b = _mm256_castpd256_pd128(v), h = _mm256_extractf128_pd(v, 1);
  // (v0 + v1) + (v2 + v3)
  const __m128d s = _mm_add_pd(_mm_unpacklo_pd(b, h), _mm_unpackhi_pd(b, h)); // (v0+v2, v1+v3)
  return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
}

static inline __m256i Masque_Reste(int64_t r) // r in 1..3 lanes
{
  return _mm256_set_epi64x(0, r > 2 ? -1 : 0, r > 1 ? -1 : 0, -1);
}

// P x Q tile of the dot-form product update.
template <int P, int Q>
static inline void Tuile_TN(int64_t L, const double* A, int64_t lda, const double* B, int64_t ldb, double* C,
                            int64_t ldc)
{
  __m256d s[P][Q];
  for (int p = 0; p < P; ++p)
    for (int q = 0; q < Q; ++q)
      s[p][q] = _mm256_setzero_pd();
  int64_t i = 0;
  for (; i + 4 <= L; i += 4) {
    __m256d a[P];
    for (int p = 0; p < P; ++p)
      a[p] = _mm256_loadu_pd(A + p * lda + i);
    for (int q = 0; q < Q; ++q) {
      const __m256d b = _mm256_loadu_pd(B + q * ldb + i);
      for (int p = 0; p < P; ++p)
        s[p][q] = _mm256_fmadd_pd(a[p], b, s[p][q]);
    }
  }
  if (i < L) {
    const __m256i m = Masque_Reste(L - i);
    __m256d a[P];
    for (int p = 0; p < P; ++p)
      a[p] = _mm256_maskload_pd(A + p * lda + i, m);
    for (int q = 0; q < Q; ++q) {
      const __m256d b = _mm256_maskload_pd(B + q * ldb + i, m);
      for (int p = 0; p < P; ++p)
        s[p][q] = _mm256_fmadd_pd(a[p], b, s[p][q]);
    }
  }
  for (int q = 0; q < Q; ++q)
    for (int p = 0; p < P; ++p)
      C[p + q * ldc] -= Somme_Voies(s[p][q]);
}

template <int Q>
static inline void Ligne_TN(int32_t Reste_P, int64_t L, const double* A, int64_t lda, const double* B, int64_t ldb,
                            double* C, int64_t ldc)
{
  switch (Reste_P) {
  case 1: Tuile_TN<1, Q>(L, A, lda, B, ldb, C, ldc); break;
  case 2: Tuile_TN<2, Q>(L, A, lda, B, ldb, C, ldc); break;
  case 3: Tuile_TN<3, Q>(L, A, lda, B, ldb, C, ldc); break;
  default: Tuile_TN<4, Q>(L, A, lda, B, ldb, C, ldc); break;
  }
}

static void Produit_TN_Avx2(int32_t P, int32_t Q, int64_t L, const double* A, int64_t lda, const double* B,
                            int64_t ldb, double* C, int64_t ldc)
{
  if (L <= 0)
    return;
  for (int32_t q = 0; q < Q; q += 3) {
    const int32_t nq = Q - q < 3 ? Q - q : 3;
    for (int32_t p = 0; p < P; p += 4) {
      const int32_t np = P - p < 4 ? P - p : 4;
      const double* a = A + p * lda;
      const double* b = B + q * ldb;
      double* c = C + p + q * ldc;
      if (nq == 3)
        Ligne_TN<3>(np, L, a, lda, b, ldb, c, ldc);
      else if (nq == 2)
        Ligne_TN<2>(np, L, a, lda, b, ldb, c, ldc);
      else
        Ligne_TN<1>(np, L, a, lda, b, ldb, c, ldc);
    }
  }
}

// NT rows of eight lanes: Y[t*w + i .. i+7] += sum over k of Z[t][k*sk] * U[k*w + i .. i+7].
// Accumulators in named registers (arrays of them end up on the stack).
template <int NT>
static inline void Cumul_Huit(int32_t w, int32_t i, const double* const* Z, int64_t sk, int64_t nk, const double* U,
                              double* Y)
{
  const __m256d zero = _mm256_setzero_pd();
  __m256d a0 = zero, b0 = zero;
  const double* const z0 = Z[NT > 0 ? 0 : 0];
  __m256d a1 = zero, b1 = zero;
  const double* const z1 = Z[NT > 1 ? 1 : 0];
  __m256d a2 = zero, b2 = zero;
  const double* const z2 = Z[NT > 2 ? 2 : 0];
  __m256d a3 = zero, b3 = zero;
  const double* const z3 = Z[NT > 3 ? 3 : 0];
  __m256d a4 = zero, b4 = zero;
  const double* const z4 = Z[NT > 4 ? 4 : 0];
  __m256d a5 = zero, b5 = zero;
  const double* const z5 = Z[NT > 5 ? 5 : 0];
  if constexpr (NT > 0) {
    a0 = _mm256_loadu_pd(Y + 0 * w + i);
    b0 = _mm256_loadu_pd(Y + 0 * w + i + 4);
  }
  if constexpr (NT > 1) {
    a1 = _mm256_loadu_pd(Y + 1 * w + i);
    b1 = _mm256_loadu_pd(Y + 1 * w + i + 4);
  }
  if constexpr (NT > 2) {
    a2 = _mm256_loadu_pd(Y + 2 * w + i);
    b2 = _mm256_loadu_pd(Y + 2 * w + i + 4);
  }
  if constexpr (NT > 3) {
    a3 = _mm256_loadu_pd(Y + 3 * w + i);
    b3 = _mm256_loadu_pd(Y + 3 * w + i + 4);
  }
  if constexpr (NT > 4) {
    a4 = _mm256_loadu_pd(Y + 4 * w + i);
    b4 = _mm256_loadu_pd(Y + 4 * w + i + 4);
  }
  if constexpr (NT > 5) {
    a5 = _mm256_loadu_pd(Y + 5 * w + i);
    b5 = _mm256_loadu_pd(Y + 5 * w + i + 4);
  }
  const double* u = U + i;
  int64_t o = 0;
  for (int64_t k = 0; k < nk; ++k, o += sk, u += w) {
    const __m256d u0 = _mm256_loadu_pd(u), u1 = _mm256_loadu_pd(u + 4);
    __m256d d;
    if constexpr (NT > 0) {
      d = _mm256_broadcast_sd(z0 + o);
      a0 = _mm256_fmadd_pd(d, u0, a0);
      b0 = _mm256_fmadd_pd(d, u1, b0);
    }
    if constexpr (NT > 1) {
      d = _mm256_broadcast_sd(z1 + o);
      a1 = _mm256_fmadd_pd(d, u0, a1);
      b1 = _mm256_fmadd_pd(d, u1, b1);
    }
    if constexpr (NT > 2) {
      d = _mm256_broadcast_sd(z2 + o);
      a2 = _mm256_fmadd_pd(d, u0, a2);
      b2 = _mm256_fmadd_pd(d, u1, b2);
    }
    if constexpr (NT > 3) {
      d = _mm256_broadcast_sd(z3 + o);
      a3 = _mm256_fmadd_pd(d, u0, a3);
      b3 = _mm256_fmadd_pd(d, u1, b3);
    }
    if constexpr (NT > 4) {
      d = _mm256_broadcast_sd(z4 + o);
      a4 = _mm256_fmadd_pd(d, u0, a4);
      b4 = _mm256_fmadd_pd(d, u1, b4);
    }
    if constexpr (NT > 5) {
      d = _mm256_broadcast_sd(z5 + o);
      a5 = _mm256_fmadd_pd(d, u0, a5);
      b5 = _mm256_fmadd_pd(d, u1, b5);
    }
  }
  if constexpr (NT > 0) {
    _mm256_storeu_pd(Y + 0 * w + i, a0);
    _mm256_storeu_pd(Y + 0 * w + i + 4, b0);
  }
  if constexpr (NT > 1) {
    _mm256_storeu_pd(Y + 1 * w + i, a1);
    _mm256_storeu_pd(Y + 1 * w + i + 4, b1);
  }
  if constexpr (NT > 2) {
    _mm256_storeu_pd(Y + 2 * w + i, a2);
    _mm256_storeu_pd(Y + 2 * w + i + 4, b2);
  }
  if constexpr (NT > 3) {
    _mm256_storeu_pd(Y + 3 * w + i, a3);
    _mm256_storeu_pd(Y + 3 * w + i + 4, b3);
  }
  if constexpr (NT > 4) {
    _mm256_storeu_pd(Y + 4 * w + i, a4);
    _mm256_storeu_pd(Y + 4 * w + i + 4, b4);
  }
  if constexpr (NT > 5) {
    _mm256_storeu_pd(Y + 5 * w + i, a5);
    _mm256_storeu_pd(Y + 5 * w + i + 4, b5);
  }
}

template <int NT>
static inline void Cumul_Quatre(int32_t w, int32_t i, const double* const* Z, int64_t sk, int64_t nk, const double* U,
                                double* Y)
{
  __m256d y[NT];
  for (int t = 0; t < NT; ++t)
    y[t] = _mm256_loadu_pd(Y + t * w + i);
  const double* z[NT];
  for (int t = 0; t < NT; ++t)
    z[t] = Z[t];
  const double* u = U + i;
  for (int64_t k = 0; k < nk; ++k) {
    const __m256d u0 = _mm256_loadu_pd(u);
    for (int t = 0; t < NT; ++t) {
      y[t] = _mm256_fmadd_pd(_mm256_broadcast_sd(z[t]), u0, y[t]);
      z[t] += sk;
    }
    u += w;
  }
  for (int t = 0; t < NT; ++t)
    _mm256_storeu_pd(Y + t * w + i, y[t]);
}

template <int NT>
static void Cumul_NT(int32_t w, const double* const* Z, int64_t sk, int64_t nk, const double* U, double* Y)
{
  int32_t i = 0;
  for (; i + 8 <= w; i += 8)
    Cumul_Huit<NT>(w, i, Z, sk, nk, U, Y);
  for (; i + 4 <= w; i += 4)
    Cumul_Quatre<NT>(w, i, Z, sk, nk, U, Y);
}

static void Cumul_Diffuse_Avx2(int32_t w, int32_t nt, const double* const* Z, int64_t sk, int64_t nk,
                               const double* U, double* Y)
{
  if (nk <= 0)
    return;
  switch (nt) {
  case 1: Cumul_NT<1>(w, Z, sk, nk, U, Y); break;
  case 2: Cumul_NT<2>(w, Z, sk, nk, U, Y); break;
  case 3: Cumul_NT<3>(w, Z, sk, nk, U, Y); break;
  case 4: Cumul_NT<4>(w, Z, sk, nk, U, Y); break;
  case 5: Cumul_NT<5>(w, Z, sk, nk, U, Y); break;
  default: Cumul_NT<6>(w, Z, sk, nk, U, Y); break;
  }
}

static void Axpy_Avx2(int32_t n, double a, const double* x, double* y)
{
  const __m256d va = _mm256_set1_pd(a);
  int32_t i = 0;
  for (; i + 4 <= n; i += 4)
    _mm256_storeu_pd(y + i, _mm256_fmadd_pd(va, _mm256_loadu_pd(x + i), _mm256_loadu_pd(y + i)));
  for (; i < n; ++i)
    y[i] = std::fma(a, x[i], y[i]);
}

// The rows are updated by whole vectors up to the next multiple of 4: the
// terms from i on are already used up, and Ucol is zero there.
template <int NT>
static void Remonte_NT(int32_t w, int32_t W, const double* Ucol, const double* Inv, double* Y, double* Z)
{
  for (int32_t i = w - 1; i >= 0; --i) {
    __m256d zt[NT];
    for (int t = 0; t < NT; ++t) {
      const double zi = -Y[t * W + i] * Inv[i];
      Z[t * W + i] = zi;
      zt[t] = _mm256_set1_pd(zi);
    }
    const double* u = Ucol + static_cast<int64_t>(i) * W;
    for (int32_t k = 0; k < i; k += 4) {
      const __m256d uk = _mm256_loadu_pd(u + k);
      for (int t = 0; t < NT; ++t)
        _mm256_storeu_pd(Y + t * W + k, _mm256_fmadd_pd(zt[t], uk, _mm256_loadu_pd(Y + t * W + k)));
    }
  }
}

static void Remonte_Avx2(int32_t nt, int32_t w, int32_t W, const double* Ucol, const double* Inv, double* Y, double* Z)
{
  switch (nt) {
  case 1: Remonte_NT<1>(w, W, Ucol, Inv, Y, Z); break;
  case 2: Remonte_NT<2>(w, W, Ucol, Inv, Y, Z); break;
  case 3: Remonte_NT<3>(w, W, Ucol, Inv, Y, Z); break;
  case 4: Remonte_NT<4>(w, W, Ucol, Inv, Y, Z); break;
  case 5: Remonte_NT<5>(w, W, Ucol, Inv, Y, Z); break;
  default: Remonte_NT<6>(w, W, Ucol, Inv, Y, Z); break;
  }
}

extern const Noyaux_Calcul Table_Noyaux_Avx2;
const Noyaux_Calcul Table_Noyaux_Avx2{Produit_TN_Avx2, Cumul_Diffuse_Avx2, Axpy_Avx2, Remonte_Avx2, "avx2-fma"};

#endif
