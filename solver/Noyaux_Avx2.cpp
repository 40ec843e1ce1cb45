// AVX2/FMA versions of the kernels. This file is compiled for AVX2/FMA; it is
// only entered after the processor has been checked (see Noyaux.cpp).
#include "Noyaux.h"
#include "Noyaux_Tuiles.h"

#if defined(QUILOM_NOYAUX_AVX2)

#include <immintrin.h>

#include <cmath>

static inline int32_t Plus_Petit(int32_t a, int32_t b) { return a < b ? a : b; }

// Sums the four lanes in the order the header fixes for Produits, (v0 + v1) + (v2 + v3), so these
// results match the AVX-512 kernels bit for bit.
static inline double Somme_Voies(__m256d v)
{
  // b holds lanes (v0, v1) and h holds lanes (v2, v3). Unpacking the low and high halves of each
  // pairs v0 with v1 and v2 with v3.
  const __m128d b = _mm256_castpd256_pd128(v), h = _mm256_extractf128_pd(v, 1);
  // (v0 + v1) + (v2 + v3)
  const __m128d s = _mm_add_pd(_mm_unpacklo_pd(b, h), _mm_unpackhi_pd(b, h)); // (v0+v1, v2+v3)
  // Adds the two partial sums. For example, v = (1, 2, 3, 4) gives s = (3, 7), and the result is
  // 10.
  return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
}

// Lane 0 is always loaded, and the lanes at r and above are left out. For example, r = 2 gives the
// mask (-1, -1, 0, 0) from lane 0 up. Masked-off lanes read as zero and their memory is not
// touched.
static inline __m256i Masque_Reste(int64_t r) // r in 1..3 lanes
{
  return _mm256_set_epi64x(0, r > 2 ? -1 : 0, r > 1 ? -1 : 0, -1);
}

// P x Q tile of products, in four lanes by row modulo 4; the rows past the
// last multiple of 4 in their lanes, masked.
// With V, the lanes are continued from V (Suite) or from zero, and left there
// (lane l of product (p, q) at V[4*(p + q*ldv) + l]) instead of summed into S.
template <int P, int Q, bool Voies = false>
static inline void Tuile(const Vue_Colonne* A, const Vue_Colonne* B, int32_t Depuis, int32_t Fin, double* S,
                         int32_t lds, bool Symetrique, int32_t p0, int32_t q0, double* V = nullptr, int32_t ldv = 0,
                         bool Suite = false)
{
  // The first row from which each column takes part. Depuis and Premiere are both multiples of 4,
  // so these are too.
  int32_t sa[P], sb[Q];
  for (int p = 0; p < P; ++p)
    sa[p] = Plus_Grand(Depuis, A[p].Premiere);
  for (int q = 0; q < Q; ++q)
    sb[q] = Plus_Grand(Depuis, B[q].Premiere);
  // Rows up to Fin4 go in whole vectors, and the rest after them. For example, Fin = 10 gives Fin4
  // = 8 and two remaining rows.
  const int32_t Fin4 = Fin & ~3;
  __m256d s[P][Q];
  for (int p = 0; p < P; ++p)
    for (int q = 0; q < Q; ++q)
      s[p][q] = Voies && Suite ? _mm256_loadu_pd(V + 4 * (p + static_cast<int64_t>(q) * ldv)) : _mm256_setzero_pd();
  // Every bound of a piece is a multiple of 4, so e - r is one too. Each piece is read in whole
  // vectors from pointers that Par_Morceaux has already set to row r, or to Zeros.
  Par_Morceaux<P, Q>(A, B, sa, sb, Fin4, [&](const double* const* a, const double* const* b, int32_t r, int32_t e) {
    for (int32_t i = 0; i < e - r; i += 4) {
      __m256d x[P];
      for (int p = 0; p < P; ++p)
        x[p] = _mm256_loadu_pd(a[p] + i);
      for (int q = 0; q < Q; ++q) {
        const __m256d y = _mm256_loadu_pd(b[q] + i);
        for (int p = 0; p < P; ++p)
          s[p][q] = _mm256_fmadd_pd(x[p], y, s[p][q]);
      }
    }
  });
  // The remaining rows land in the same accumulators at lanes 0 .. Fin - Fin4 - 1. Each row still
  // goes to its lane by row modulo 4, and Reste_Dans_Les_Voies is true for this reason.
  if (Fin > Fin4) {
    const __m256i m = Masque_Reste(Fin - Fin4);
    __m256d x[P];
    for (int p = 0; p < P; ++p)
      x[p] = _mm256_maskload_pd(sa[p] <= Fin4 ? A[p].Ptr + (Fin4 - A[p].Premiere) : Zeros, m);
    for (int q = 0; q < Q; ++q) {
      const __m256d y = _mm256_maskload_pd(sb[q] <= Fin4 ? B[q].Ptr + (Fin4 - B[q].Premiere) : Zeros, m);
      for (int p = 0; p < P; ++p)
        s[p][q] = _mm256_fmadd_pd(x[p], y, s[p][q]);
    }
  }
  if constexpr (Voies) {
    for (int q = 0; q < Q; ++q)
      for (int p = 0; p < P; ++p)
        _mm256_storeu_pd(V + 4 * (p + static_cast<int64_t>(q) * ldv), s[p][q]);
  } else {
    // The test uses the tile's global indices p0 + p and q0 + q. Within a symmetric call, this
    // keeps only the products with p <= q.
    for (int q = 0; q < Q; ++q)
      for (int p = 0; p < P; ++p)
        if (!Symetrique || p0 + p <= q0 + q)
          S[p + static_cast<int64_t>(q) * lds] = Somme_Voies(s[p][q]);
  }
}

// Cuts the columns into tiles of at most 4 x 3 products. Selon turns each tile's size into
// template arguments, and the tile's lanes are placed at its own offset in V.
static void Produits_Voies_Avx2(int32_t P, int32_t Q, const Vue_Colonne* A, const Vue_Colonne* B, int32_t Depuis,
                                int32_t Fin, bool Suite, double* V, int32_t ldv)
{
  Decoupe_Tuiles<4, 3>(P, Q, A, B, Depuis, false, [&](int32_t p0, int32_t np, int32_t q0, int32_t nq) {
    double* Vq = V + 4 * (p0 + static_cast<int64_t>(q0) * ldv);
    Selon<4>(np, [&](auto NP) {
      Selon<3>(nq, [&](auto NQ) {
        Tuile<NP, NQ, true>(A + p0, B + q0, Depuis, Fin, nullptr, 0, false, p0, q0, Vq, ldv, Suite);
      });
    });
  });
}

// Symetrique goes both to the tiling, which skips tiles that only hold p > q, and to each tile,
// which skips such products inside the kernel.
static void Produits_Avx2(int32_t P, int32_t Q, const Vue_Colonne* A, const Vue_Colonne* B, int32_t Depuis,
                          int32_t Fin, bool Symetrique, double* S, int32_t lds)
{
  Decoupe_Tuiles<4, 3>(P, Q, A, B, Depuis, Symetrique, [&](int32_t p0, int32_t np, int32_t q0, int32_t nq) {
    double* Sq = S + p0 + static_cast<int64_t>(q0) * lds;
    Selon<4>(np, [&](auto NP) {
      Selon<3>(nq, [&](auto NQ) { Tuile<NP, NQ>(A + p0, B + q0, Depuis, Fin, Sq, lds, Symetrique, p0, q0); });
    });
  });
}

// Also used by the AVX-512 set.
void Triangle_Avx2(int32_t R, int32_t n, const double* Uc, double* X, int32_t ldx);

void Triangle_Avx2(int32_t R, int32_t n, const double* Uc, double* X, int32_t ldx)
{
  // Row k uses rows 0 .. k - 1 once they are final, so rows are solved strictly in increasing k.
  for (int32_t k = 0; k < R; ++k) {
    double* xk = X + static_cast<int64_t>(k) * ldx;
    for (int32_t i = 0; i < k; ++i) {
      const double u = Uc[i + 4 * k];
      const __m256d vu = _mm256_set1_pd(u);
      const double* xi = X + static_cast<int64_t>(i) * ldx;
      int32_t e = 0;
      for (; e + 4 <= n; e += 4)
        _mm256_storeu_pd(xk + e, _mm256_sub_pd(_mm256_loadu_pd(xk + e), _mm256_mul_pd(vu, _mm256_loadu_pd(xi + e))));
      for (; e < n; ++e)
        xk[e] -= u * xi[e];
    }
    const double d = Uc[k + 4 * k];
    // A zero diagonal leaves the row as the subtractions left it.
    if (d != 0.0) {
      const __m256d vd = _mm256_set1_pd(d);
      int32_t e = 0;
      for (; e + 4 <= n; e += 4)
        _mm256_storeu_pd(xk + e, _mm256_div_pd(_mm256_loadu_pd(xk + e), vd));
      for (; e < n; ++e)
        xk[e] /= d;
    }
  }
}

// NT rows of eight lanes: Y[t*w + i .. i+7] += sum over k of *Zde(t, k) * U[k*w + i .. i+7].
// Accumulators in named registers (arrays of them end up on the stack).
template <int NT, class Z_De>
static inline void Cumul_Huit(int32_t w, int32_t i, Z_De Zde, int64_t nk, const double* U, double* Y)
{
  // With NT up to 6, the twelve accumulators plus u0, u1 and d make 15 vector values, within the
  // 16 registers of AVX2.
  const __m256d zero = _mm256_setzero_pd();
  __m256d a0 = zero, b0 = zero;
  __m256d a1 = zero, b1 = zero;
  __m256d a2 = zero, b2 = zero;
  __m256d a3 = zero, b3 = zero;
  __m256d a4 = zero, b4 = zero;
  __m256d a5 = zero, b5 = zero;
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
  // Each element of Y receives one FMA per step, in increasing k, starting from its old value.
  for (int64_t k = 0; k < nk; ++k, u += w) {
    const __m256d u0 = _mm256_loadu_pd(u), u1 = _mm256_loadu_pd(u + 4);
    __m256d d;
    if constexpr (NT > 0) {
      d = _mm256_broadcast_sd(Zde(0, k));
      a0 = _mm256_fmadd_pd(d, u0, a0);
      b0 = _mm256_fmadd_pd(d, u1, b0);
    }
    if constexpr (NT > 1) {
      d = _mm256_broadcast_sd(Zde(1, k));
      a1 = _mm256_fmadd_pd(d, u0, a1);
      b1 = _mm256_fmadd_pd(d, u1, b1);
    }
    if constexpr (NT > 2) {
      d = _mm256_broadcast_sd(Zde(2, k));
      a2 = _mm256_fmadd_pd(d, u0, a2);
      b2 = _mm256_fmadd_pd(d, u1, b2);
    }
    if constexpr (NT > 3) {
      d = _mm256_broadcast_sd(Zde(3, k));
      a3 = _mm256_fmadd_pd(d, u0, a3);
      b3 = _mm256_fmadd_pd(d, u1, b3);
    }
    if constexpr (NT > 4) {
      d = _mm256_broadcast_sd(Zde(4, k));
      a4 = _mm256_fmadd_pd(d, u0, a4);
      b4 = _mm256_fmadd_pd(d, u1, b4);
    }
    if constexpr (NT > 5) {
      d = _mm256_broadcast_sd(Zde(5, k));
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

// Makes the same FMA chain per element as Cumul_Huit, so a column gives the same bits in either
// path.
template <int NT, class Z_De>
static inline void Cumul_Quatre(int32_t w, int32_t i, Z_De Zde, int64_t nk, const double* U, double* Y)
{
  __m256d y[NT];
  for (int t = 0; t < NT; ++t)
    y[t] = _mm256_loadu_pd(Y + t * w + i);
  const double* u = U + i;
  for (int64_t k = 0; k < nk; ++k) {
    const __m256d u0 = _mm256_loadu_pd(u);
    for (int t = 0; t < NT; ++t)
      y[t] = _mm256_fmadd_pd(_mm256_broadcast_sd(Zde(t, k)), u0, y[t]);
    u += w;
  }
  for (int t = 0; t < NT; ++t)
    _mm256_storeu_pd(Y + t * w + i, y[t]);
}

template <int NT, class Z_De>
static void Cumul_NT(int32_t w, Z_De Zde, int64_t nk, const double* U, double* Y)
{
  int32_t i = 0;
  // w is a multiple of 4, so at most one block of four is left after the blocks of eight. For
  // example, w = 20 runs Cumul_Huit at 0 and 8, then Cumul_Quatre at 16.
  for (; i + 8 <= w; i += 8)
    Cumul_Huit<NT>(w, i, Zde, nk, U, Y);
  for (; i + 4 <= w; i += 4)
    Cumul_Quatre<NT>(w, i, Zde, nk, U, Y);
}

template <class Z_De>
static void Cumul_Avx2(int32_t w, int32_t nt, Z_De Zde, int64_t nk, const double* U, double* Y)
{
  // With nk = 0, Y is left as it was, without loads or stores. nt is at most 6 here, because the
  // callers cap it.
  if (nk > 0)
    Selon<6>(nt, [&](auto NT) { Cumul_NT<NT>(w, Zde, nk, U, Y); });
}

// More than six rows in two passes: each row is summed on its own.
static void Cumul_Diffuse_Avx2(int32_t w, int32_t nt, const double* const* Z, int64_t sk, int64_t nk,
                               const double* U, double* Y)
{
  // For example, nt = 8 gives one pass of 6 rows and one of 2. The rows do not mix, so splitting
  // them changes no bits.
  for (int32_t t0 = 0; t0 < nt; t0 += 6) {
    const double* const* Zt = Z + t0;
    // Gives a pointer to Z[t][k*sk], the value that row t of Y multiplies step k of U by.
    Cumul_Avx2(w, Plus_Petit(6, nt - t0), [Zt, sk](int t, int64_t k) { return Zt[t] + k * sk; }, nk, U,
               Y + static_cast<int64_t>(t0) * w);
  }
}

static void Cumul_Lignes_Avx2(int32_t w, int32_t nt, const double* Base, const int64_t* Decalages, int64_t nk,
                              const double* U, double* Y)
{
  for (int32_t t0 = 0; t0 < nt; t0 += 6) {
    const double* B = Base + t0;
    // The values of step k for rows t0 .. t0 + 5 sit side by side from Base + Decalages[k] + t0.
    Cumul_Avx2(w, Plus_Petit(6, nt - t0), [B, Decalages](int t, int64_t k) { return B + (Decalages[k] + t); }, nk, U,
               Y + static_cast<int64_t>(t0) * w);
  }
}

// Also used by the AVX-512 set.
void Axpy_Avx2(int32_t n, double a, const double* x, double* y);
void Remonte_Avx2(int32_t nt, int32_t w, int32_t W, const double* Ucol, const double* Inv, double* Y, double* Z);

void Axpy_Avx2(int32_t n, double a, const double* x, double* y)
{
  const __m256d va = _mm256_set1_pd(a);
  int32_t i = 0;
  // An FMA in the vector body and std::fma in the tail give each element a single rounding,
  // wherever it falls.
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
  // Each z_i needs y_i only after every higher row has added its terms to it, hence the downward
  // order.
  for (int32_t i = w - 1; i >= 0; --i) {
    __m256d zt[NT];
    for (int t = 0; t < NT; ++t) {
      // z_i is stored in Z. Y is only scratch and ends up used.
      const double zi = -Y[t * W + i] * Inv[i];
      Z[t * W + i] = zi;
      zt[t] = _mm256_set1_pd(zi);
    }
    const double* u = Ucol + static_cast<int64_t>(i) * W;
    // k runs to the multiple of 4 at or above i, which is at most W because W is a multiple of 4.
    // For example, i = 5 covers columns 0 to 7.
    for (int32_t k = 0; k < i; k += 4) {
      const __m256d uk = _mm256_loadu_pd(u + k);
      for (int t = 0; t < NT; ++t)
        _mm256_storeu_pd(Y + t * W + k, _mm256_fmadd_pd(zt[t], uk, _mm256_loadu_pd(Y + t * W + k)));
    }
  }
}

void Remonte_Avx2(int32_t nt, int32_t w, int32_t W, const double* Ucol, const double* Inv, double* Y, double* Z)
{
  // Selon<8> makes NT a compile-time count, matching the nt <= 8 the header allows.
  Selon<8>(nt, [&](auto NT) { Remonte_NT<NT>(w, W, Ucol, Inv, Y, Z); });
}

// A namespace-scope const object has internal linkage in C++ by default. This extern declaration
// gives the table external linkage, so it can be reached from other files.
extern const Noyaux_Calcul Table_Noyaux_Avx2;
// The fields follow the order of Noyaux_Calcul. true is given because Produits puts the remaining
// rows in their lanes through the mask.
const Noyaux_Calcul Table_Noyaux_Avx2{Produits_Avx2, Produits_Voies_Avx2, Triangle_Avx2, Cumul_Diffuse_Avx2, Cumul_Lignes_Avx2, Axpy_Avx2, Remonte_Avx2,
                                      "avx2-fma", true};

#endif
