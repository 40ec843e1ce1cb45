// AVX-512 versions of the kernels. This file is compiled for AVX-512F/DQ; it
// is only entered after the processor has been checked (see Noyaux.cpp).
//
// The dot products keep the four lanes of the AVX2 kernels: a 512-bit register
// holds the four lanes of two products side by side, so that each product is
// summed exactly as there and the results are the same bits.
#include "Noyaux.h"
#include "Noyaux_Tuiles.h"

#if defined(QUILOM_NOYAUX_AVX512)

#include <immintrin.h>

// Shared with the AVX2 set (Noyaux_Avx2.cpp): they run on these processors too.
void Axpy_Avx2(int32_t n, double a, const double* x, double* y);
void Triangle_Avx2(int32_t R, int32_t n, const double* Uc, double* X, int32_t ldx);
void Remonte_Avx2(int32_t nt, int32_t w, int32_t W, const double* Ucol, const double* Inv, double* Y, double* Z);

namespace {

inline double Somme_Voies(__m256d v) // (v0 + v1) + (v2 + v3)
{
  const __m128d b = _mm256_castpd256_pd128(v), h = _mm256_extractf128_pd(v, 1);
  const __m128d s = _mm_add_pd(_mm_unpacklo_pd(b, h), _mm_unpackhi_pd(b, h));
  return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
}

// The four products held by two registers of two products each, every one
// summed as Somme_Voies does: (l0 + l1) + (l2 + l3). r: z1's two, then z2's.
inline void Sommes_Quatre(__m512d z1, __m512d z2, double* r)
{
  const __m512d w1 = _mm512_add_pd(z1, _mm512_permute_pd(z1, 0x55)); // l0 + l1 in lane 0, l2 + l3 in lane 2
  const __m512d w2 = _mm512_add_pd(z2, _mm512_permute_pd(z2, 0x55));
  const __m512d x = _mm512_unpacklo_pd(w1, w2); // z1's and z2's side by side
  const __m512d y = _mm512_add_pd(x, _mm512_permutex_pd(x, _MM_SHUFFLE(1, 0, 3, 2)));
  alignas(64) double v[8];
  _mm512_store_pd(v, y);
  r[0] = v[0];
  r[1] = v[4];
  r[2] = v[1];
  r[3] = v[5];
}

inline __m256i Masque_Reste(int64_t r) // r in 1..3 lanes
{
  return _mm256_set_epi64x(0, r > 2 ? -1 : 0, r > 1 ? -1 : 0, -1);
}

// Two columns of B side by side: rows i..i+3 of the first, then of the second.
inline __m512d Paire(const double* b0, const double* b1, int32_t i)
{
  return _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_loadu_pd(b0 + i)), _mm256_loadu_pd(b1 + i), 1);
}

inline __m512d Paire_Masquee(const double* b0, const double* b1, int32_t i, __m256i m)
{
  return _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_maskload_pd(b0 + i, m)), _mm256_maskload_pd(b1 + i, m), 1);
}

// P x 2*Q2 tile; with Impaire the last column of B is given twice and its
// second copy not kept.
// With Lanes, the lanes are continued from Lanes (Suite) or from zero, and left
// there (lane l of product (p, q) at Lanes[4*(p + q*ldv) + l]) instead of summed into S.
template <int P, int Q2, bool Voies = false>
inline void Tuile(const Vue_Colonne* A, const Vue_Colonne* B, bool Impaire, int32_t Depuis, int32_t Fin, double* S,
                  int32_t lds, bool Symetrique, int32_t p0, int32_t q0, double* Lanes = nullptr, int32_t ldv = 0,
                  bool Suite = false)
{
  constexpr int Q = 2 * Q2;
  Vue_Colonne V[Q];
  for (int q = 0; q < Q; ++q)
    V[q] = B[Impaire && q == Q - 1 ? Q - 2 : q];
  int32_t sa[P], sb[Q];
  for (int p = 0; p < P; ++p)
    sa[p] = Plus_Grand(Depuis, A[p].Premiere);
  for (int q = 0; q < Q; ++q)
    sb[q] = Plus_Grand(Depuis, V[q].Premiere);
  const int32_t Fin4 = Fin & ~3;
  __m512d s[P][Q2];
  auto Voie = [&](int p, int q) { return Lanes + 4 * (p + static_cast<int64_t>(q) * ldv); };
  for (int p = 0; p < P; ++p)
    for (int q = 0; q < Q2; ++q)
      s[p][q] = Voies && Suite ? _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_loadu_pd(Voie(p, 2 * q))),
                                                _mm256_loadu_pd(Voie(p, Impaire && 2 * q + 1 == Q - 1 ? 2 * q : 2 * q + 1)), 1)
                           : _mm512_setzero_pd();
  Par_Morceaux<P, Q>(A, V, sa, sb, Fin4, [&](const double* const* a, const double* const* b, int32_t r, int32_t e) {
    for (int32_t i = 0; i < e - r; i += 4) {
      __m512d y[Q2];
      for (int q = 0; q < Q2; ++q)
        y[q] = Paire(b[2 * q], b[2 * q + 1], i);
      for (int p = 0; p < P; ++p) {
        const __m512d x = _mm512_broadcast_f64x4(_mm256_loadu_pd(a[p] + i));
        for (int q = 0; q < Q2; ++q)
          s[p][q] = _mm512_fmadd_pd(x, y[q], s[p][q]);
      }
    }
  });
  if (Fin > Fin4) {
    const __m256i m = Masque_Reste(Fin - Fin4);
    const double* a[P];
    const double* b[Q];
    for (int p = 0; p < P; ++p)
      a[p] = sa[p] <= Fin4 ? A[p].Ptr + (Fin4 - A[p].Premiere) : Zeros;
    for (int q = 0; q < Q; ++q)
      b[q] = sb[q] <= Fin4 ? V[q].Ptr + (Fin4 - V[q].Premiere) : Zeros;
    __m512d y[Q2];
    for (int q = 0; q < Q2; ++q)
      y[q] = Paire_Masquee(b[2 * q], b[2 * q + 1], 0, m);
    for (int p = 0; p < P; ++p) {
      const __m512d x = _mm512_broadcast_f64x4(_mm256_maskload_pd(a[p], m));
      for (int q = 0; q < Q2; ++q)
        s[p][q] = _mm512_fmadd_pd(x, y[q], s[p][q]);
    }
  }
  if constexpr (Voies) {
    for (int p = 0; p < P; ++p)
      for (int q = 0; q < Q2; ++q) {
        _mm256_storeu_pd(Voie(p, 2 * q), _mm512_castpd512_pd256(s[p][q]));
        if (!Impaire || 2 * q + 1 < Q - 1)
          _mm256_storeu_pd(Voie(p, 2 * q + 1), _mm512_extractf64x4_pd(s[p][q], 1));
      }
  } else {
    auto Garde = [&](int p, int q) { return (!Impaire || q < Q - 1) && (!Symetrique || p0 + p <= q0 + q); };
    auto Range = [&](int p, int q, double v) {
      if (Garde(p, q))
        S[p + static_cast<int64_t>(q) * lds] = v;
    };
    for (int q = 0; q < Q2; ++q) {
      int p = 0;
      for (; p + 1 < P; p += 2) {
        double r[4];
        Sommes_Quatre(s[p][q], s[p + 1][q], r);
        Range(p, 2 * q, r[0]);
        Range(p, 2 * q + 1, r[1]);
        Range(p + 1, 2 * q, r[2]);
        Range(p + 1, 2 * q + 1, r[3]);
      }
      if (p < P) {
        Range(p, 2 * q, Somme_Voies(_mm512_castpd512_pd256(s[p][q])));
        Range(p, 2 * q + 1, Somme_Voies(_mm512_extractf64x4_pd(s[p][q], 1)));
      }
    }
  }
}

void Produits_Voies_Avx512(int32_t P, int32_t Q, const Vue_Colonne* A, const Vue_Colonne* B, int32_t Depuis,
                           int32_t Fin, bool Suite, double* V, int32_t ldv)
{
  Decoupe_Tuiles<6, 8>(P, Q, A, B, Depuis, false, [&](int32_t p0, int32_t np, int32_t q0, int32_t nq) {
    double* Vq = V + 4 * (p0 + static_cast<int64_t>(q0) * ldv);
    const bool Impaire = nq % 2 != 0;
    Selon<6>(np, [&](auto NP) {
      Selon<4>((nq + 1) / 2, [&](auto NQ2) {
        Tuile<NP, NQ2, true>(A + p0, B + q0, Impaire, Depuis, Fin, nullptr, 0, false, p0, q0, Vq, ldv, Suite);
      });
    });
  });
}

void Produits_Avx512(int32_t P, int32_t Q, const Vue_Colonne* A, const Vue_Colonne* B, int32_t Depuis, int32_t Fin,
                     bool Symetrique, double* S, int32_t lds)
{
  Decoupe_Tuiles<6, 8>(P, Q, A, B, Depuis, Symetrique, [&](int32_t p0, int32_t np, int32_t q0, int32_t nq) {
    double* Sq = S + p0 + static_cast<int64_t>(q0) * lds;
    const bool Impaire = nq % 2 != 0;
    Selon<6>(np, [&](auto NP) {
      Selon<4>((nq + 1) / 2, [&](auto NQ2) {
        Tuile<NP, NQ2>(A + p0, B + q0, Impaire, Depuis, Fin, Sq, lds, Symetrique, p0, q0);
      });
    });
  });
}

// NT rows of 8*NV lanes from lane i: Y[t*w + i ..] += sum over k of *Zde(t, k) * U[k*w + i ..].
template <int NT, int NV, class Z_De>
inline void Cumul_Bande(int32_t w, int32_t i, Z_De Zde, int64_t nk, const double* U, double* Y)
{
  __m512d y[NT][NV];
  for (int t = 0; t < NT; ++t)
    for (int v = 0; v < NV; ++v)
      y[t][v] = _mm512_loadu_pd(Y + t * w + i + 8 * v);
  const double* u = U + i;
  // The values of a step may lie anywhere (a row across the columns): asked for ahead.
  constexpr int64_t Avance = 16;
  for (int64_t k = 0; k < nk; ++k, u += w) {
    if (k + Avance < nk)
      _mm_prefetch(reinterpret_cast<const char*>(Zde(0, k + Avance)), _MM_HINT_T0);
    __m512d x[NV];
    for (int v = 0; v < NV; ++v)
      x[v] = _mm512_loadu_pd(u + 8 * v);
    for (int t = 0; t < NT; ++t) {
      const __m512d d = _mm512_set1_pd(*Zde(t, k));
      for (int v = 0; v < NV; ++v)
        y[t][v] = _mm512_fmadd_pd(d, x[v], y[t][v]);
    }
  }
  for (int t = 0; t < NT; ++t)
    for (int v = 0; v < NV; ++v)
      _mm512_storeu_pd(Y + t * w + i + 8 * v, y[t][v]);
}

template <int NT, class Z_De>
inline void Cumul_Quatre(int32_t w, int32_t i, Z_De Zde, int64_t nk, const double* U, double* Y)
{
  __m256d y[NT];
  for (int t = 0; t < NT; ++t)
    y[t] = _mm256_loadu_pd(Y + t * w + i);
  const double* u = U + i;
  for (int64_t k = 0; k < nk; ++k, u += w) {
    const __m256d x = _mm256_loadu_pd(u);
    for (int t = 0; t < NT; ++t)
      y[t] = _mm256_fmadd_pd(_mm256_broadcast_sd(Zde(t, k)), x, y[t]);
  }
  for (int t = 0; t < NT; ++t)
    _mm256_storeu_pd(Y + t * w + i, y[t]);
}

template <int NT, class Z_De>
inline void Cumul_NT(int32_t w, Z_De Zde, int64_t nk, const double* U, double* Y)
{
  int32_t i = 0;
  for (; i + 24 <= w; i += 24)
    Cumul_Bande<NT, 3>(w, i, Zde, nk, U, Y);
  for (; i + 8 <= w; i += 8)
    Cumul_Bande<NT, 1>(w, i, Zde, nk, U, Y);
  for (; i + 4 <= w; i += 4)
    Cumul_Quatre<NT>(w, i, Zde, nk, U, Y);
}

template <class Z_De>
inline void Cumul(int32_t w, int32_t nt, Z_De Zde, int64_t nk, const double* U, double* Y)
{
  if (nk > 0)
    Selon<8>(nt, [&](auto NT) { Cumul_NT<NT>(w, Zde, nk, U, Y); });
}

void Cumul_Diffuse_Avx512(int32_t w, int32_t nt, const double* const* Z, int64_t sk, int64_t nk, const double* U,
                          double* Y)
{
  Cumul(w, nt, [Z, sk](int t, int64_t k) { return Z[t] + k * sk; }, nk, U, Y);
}

void Cumul_Lignes_Avx512(int32_t w, int32_t nt, const double* Base, const int64_t* Decalages, int64_t nk,
                         const double* U, double* Y)
{
  Cumul(w, nt, [Base, Decalages](int t, int64_t k) { return Base + (Decalages[k] + t); }, nk, U, Y);
}

} // namespace

extern const Noyaux_Calcul Table_Noyaux_Avx512;
const Noyaux_Calcul Table_Noyaux_Avx512{Produits_Avx512, Produits_Voies_Avx512, Triangle_Avx2, Cumul_Diffuse_Avx512, Cumul_Lignes_Avx512, Axpy_Avx2,
                                        Remonte_Avx2, "avx512", true};

#endif
