// Division of a product of columns into tiles, shared by the vector kernels.
// Included by files compiled for different instruction sets: everything here
// has internal linkage, so that each file keeps its own code.
#pragma once

#include "Noyaux.h"

#include <cstdint>
#include <type_traits>

namespace {

inline int32_t Plus_Grand(int32_t a, int32_t b) { return a > b ? a : b; }

// Columns whose first rows lie further apart than this do not share a tile:
// a tile's products run together from its lowest first row, reading zeros
// above the rows that a column stores.
constexpr int32_t Ecart_Tuile = 64;
// Largest number of columns on either side of one call of the kernels.
constexpr int32_t Colonnes_Max = 64;

// Zeros read in place of the rows that a column does not store, above its
// first stored row (at most Ecart_Tuile rows, and a vector more).
alignas(64) constexpr double Zeros[Ecart_Tuile + 8] = {};

// The rows of a tile of products: from the highest of the first rows of its
// two sides (above it every product has a zero factor) to the end, cut where
// a column starts to be stored. Each piece [Debut, Fin) is given with the
// columns' data from Debut on: their rows, or zeros before they start.
// Ecart_Tuile bounds the pieces before the last, where all columns are stored.
template <int P, int Q, class Fonction>
inline void Par_Morceaux(const Vue_Colonne* A, const Vue_Colonne* B, const int32_t* sa, const int32_t* sb,
                         int32_t Fin, Fonction&& F)
{
  int32_t mina = sa[0], minb = sb[0];
  for (int p = 1; p < P; ++p)
    mina = sa[p] < mina ? sa[p] : mina;
  for (int q = 1; q < Q; ++q)
    minb = sb[q] < minb ? sb[q] : minb;
  int32_t r = mina > minb ? mina : minb;
  while (r < Fin) {
    // next start above r
    int32_t e = Fin;
    for (int p = 0; p < P; ++p)
      if (sa[p] > r && sa[p] < e)
        e = sa[p];
    for (int q = 0; q < Q; ++q)
      if (sb[q] > r && sb[q] < e)
        e = sb[q];
    const double* a[P];
    const double* b[Q];
    for (int p = 0; p < P; ++p)
      a[p] = sa[p] <= r ? A[p].Ptr + (r - A[p].Premiere) : Zeros;
    for (int q = 0; q < Q; ++q)
      b[q] = sb[q] <= r ? B[q].Ptr + (r - B[q].Premiere) : Zeros;
    F(a, b, r, e);
    r = e;
  }
}

// Cuts n columns into runs of at most T consecutive columns whose first rows
// (from Depuis on) lie within Ecart_Tuile of each other; gives the runs' starts
// and the number of runs (Debuts[runs] = n).
template <int T>
inline int32_t Coupe(int32_t n, const Vue_Colonne* V, int32_t Depuis, int32_t* Debuts)
{
  int32_t r = 0;
  for (int32_t i = 0; i < n;) {
    Debuts[r++] = i;
    int32_t lo = V[i].Premiere > Depuis ? V[i].Premiere : Depuis, hi = lo;
    int32_t j = i + 1;
    while (j < n && j - i < T) {
      const int32_t s = V[j].Premiere > Depuis ? V[j].Premiere : Depuis;
      const int32_t nlo = s < lo ? s : lo, nhi = s > hi ? s : hi;
      if (nhi - nlo > Ecart_Tuile)
        break;
      lo = nlo;
      hi = nhi;
      ++j;
    }
    i = j;
  }
  Debuts[r] = n;
  return r;
}

// Calls F(p0, np, q0, nq) for each tile of at most PT x QT products, the
// tiles of a column of B one after the other; with Symetrique only the
// tiles holding products p <= q.
template <int PT, int QT, class Fonction>
inline void Decoupe_Tuiles(int32_t P, int32_t Q, const Vue_Colonne* A, const Vue_Colonne* B, int32_t Depuis,
                           bool Symetrique, Fonction&& F)
{
  int32_t Dp[Colonnes_Max + 1], Dq[Colonnes_Max + 1];
  const int32_t np = Coupe<PT>(P, A, Depuis, Dp), nq = Coupe<QT>(Q, B, Depuis, Dq);
  for (int32_t a = 0; a < np; ++a)
    for (int32_t b = 0; b < nq; ++b) {
      if (Symetrique && Dp[a] > Dq[b + 1] - 1)
        continue;
      F(Dp[a], Dp[a + 1] - Dp[a], Dq[b], Dq[b + 1] - Dq[b]);
    }
}

// Calls F(std::integral_constant<int, n>) for n in 1 .. Max (1 below, Max above).
template <int Max, class Fonction>
inline void Selon(int32_t n, Fonction&& F)
{
  if constexpr (Max > 1) {
    if (n < Max) {
      Selon<Max - 1>(n, F);
      return;
    }
  }
  F(std::integral_constant<int, Max>{});
}

} // namespace
