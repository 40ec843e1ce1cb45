// Inner kernels of the factorisation and of the profile inverse. A portable
// version and, where the processor has them, AVX2/FMA and AVX-512 versions
// are chosen once at start-up; each gives the same bits on every call for the
// same data, and the AVX2 and AVX-512 versions give the same bits as each
// other (the portable one rounds products and sums apart, and gives others).
#pragma once

#include <cstdint>

// A stored column seen from its first stored row on: row i at Ptr[i - Premiere].
// Premiere is a multiple of 4; the rows above it are zero and not stored.
struct Vue_Colonne {
  const double* Ptr;
  int32_t Premiere;
};

struct Noyaux_Calcul {
  // Dot products of columns, for p < P and q < Q (only p <= q when Symetrique,
  // A and B being then the same list):
  //   S[p + q*lds] := sum over rows i in [max(Depuis, A[p].Premiere, B[q].Premiere), Fin)
  //                   of A[p](i) * B[q](i),
  // summed in four lanes by row modulo 4 (Depuis a multiple of 4), each lane
  // in increasing rows, then (l0 + l1) + (l2 + l3); the portable kernels round
  // each product and add the rows past the last multiple of 4 one by one after
  // the lanes, the vector ones put them in their lanes. An empty range gives
  // +0. Rows where one column is zero add nothing: the sums only depend on the
  // terms that are not.
  void (*Produits)(int32_t P, int32_t Q, const Vue_Colonne* A, const Vue_Colonne* B, int32_t Depuis, int32_t Fin,
                   bool Symetrique, double* S, int32_t lds);
  // The same sums over [Depuis, Fin) (not symmetric; Fin a multiple of 4) kept
  // in their four lanes: lane l of product (p, q) at V[4*(p + q*ldv) + l],
  // continued from the lanes there (Suite) or from zero. Summed later as
  // (l0 + l1) + (l2 + l3), they give the bits of Produits over the rows of
  // all the calls that continued each other, in increasing rows.
  void (*Produits_Voies)(int32_t P, int32_t Q, const Vue_Colonne* A, const Vue_Colonne* B, int32_t Depuis,
                         int32_t Fin, bool Suite, double* V, int32_t ldv);
  // Forward solve of R <= 4 rows x of n columns with a triangle of U, row by
  // row: for k < R, x_k -= U(i, k) x_i for i = 0 .. k - 1 in this order (each
  // product rounded, then the difference), then x_k /= U(k, k) unless it is
  // zero. U(i, k) at Uc[i + 4k]; row k of x at X + k*ldx.
  void (*Triangle)(int32_t R, int32_t n, const double* Uc, double* X, int32_t ldx);
  // Broadcast accumulation of nt <= 8 rows of width w (a multiple of 4):
  // Y[t*w + i] += sum over k < nk of Z[t][k*sk] * U[k*w + i], in increasing k.
  void (*Cumul_Diffuse)(int32_t w, int32_t nt, const double* const* Z, int64_t sk, int64_t nk,
                        const double* U, double* Y);
  // The same with the values of step k side by side from Base + Decalages[k]:
  // Y[t*w + i] += sum over k < nk of Base[Decalages[k] + t] * U[k*w + i].
  void (*Cumul_Lignes)(int32_t w, int32_t nt, const double* Base, const int64_t* Decalages, int64_t nk,
                       const double* U, double* Y);
  // y[i] += a * x[i], i < n.
  void (*Axpy)(int32_t n, double a, const double* x, double* y);
  // Solve from the last row up for nt <= 8 rows y of width W (a multiple of 4), with
  // Ucol[i*W + k] = U(k, i) for k < i (zero from i on) and Inv[i] = 1/U(i, i):
  // for i = w - 1 down to 0: z_i := -y_i * Inv[i], then y_k += U(k, i) z_i.
  // y is used up.
  void (*Remonte)(int32_t nt, int32_t w, int32_t W, const double* Ucol, const double* Inv, double* Y, double* Z);
  const char* Nom;
  // How Produits sums the rows past the last multiple of 4: in their lanes
  // (true: the vector kernels) or one by one after the lanes (false).
  bool Reste_Dans_Les_Voies;
};

// The kernels in use: the best the processor has, unless a set was chosen.
const Noyaux_Calcul& Noyaux();
// The kernel sets, for checks and comparisons: the portable one always, the
// others nullptr when the processor lacks them (or the build has no such code).
const Noyaux_Calcul& Noyaux_Portables();
const Noyaux_Calcul* Noyaux_Avx2();
const Noyaux_Calcul* Noyaux_Avx512();
// Chooses the set for the computations that start afterwards; nullptr: the best.
void Choisit_Noyaux(const Noyaux_Calcul* Jeu);
// Chooses the portable kernels (true) or the best available (false).
void Choisit_Noyaux_Portables(bool Portables);
