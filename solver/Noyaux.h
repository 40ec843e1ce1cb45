// Inner kernels of the factorisation and of the profile inverse. A portable
// version and, where the processor has them, AVX2/FMA versions are chosen once
// at start-up; each gives the same bits on every call for the same data.
#pragma once

#include <cstdint>

struct Noyaux_Calcul {
  // Product update in dot form (operands contiguous along the inner index):
  // C[k + q*ldc] -= sum over i < L of A[i + k*lda] * B[i + q*ldb], k < P, q < Q.
  void (*Produit_TN)(int32_t P, int32_t Q, int64_t L, const double* A, int64_t lda, const double* B,
                     int64_t ldb, double* C, int64_t ldc);
  // Broadcast accumulation of nt <= 6 rows of width w (a multiple of 4):
  // Y[t*w + i] += sum over k < nk of Z[t][k*sk] * U[k*w + i].
  void (*Cumul_Diffuse)(int32_t w, int32_t nt, const double* const* Z, int64_t sk, int64_t nk,
                        const double* U, double* Y);
  // y[i] += a * x[i], i < n.
  void (*Axpy)(int32_t n, double a, const double* x, double* y);
  // Solve from the last row up for nt rows y of width W (a multiple of 4), with
  // Ucol[i*W + k] = U(k, i) for k < i (zero from i on) and Inv[i] = 1/U(i, i):
  // for i = w - 1 down to 0: z_i := -y_i * Inv[i], then y_k += U(k, i) z_i.
  // y is used up.
  void (*Remonte)(int32_t nt, int32_t w, int32_t W, const double* Ucol, const double* Inv, double* Y, double* Z);
  const char* Nom;
};

// The kernels in use: the AVX2/FMA ones when the processor has them.
const Noyaux_Calcul& Noyaux();
// Chooses the portable kernels (true) or the best available (false) for the
// computations that start afterwards; for checks and comparisons.
void Choisit_Noyaux_Portables(bool Portables);
const Noyaux_Calcul& Noyaux_Portables();
// AVX2/FMA kernels; nullptr when the processor lacks them.
const Noyaux_Calcul* Noyaux_Avx2();
