/*
 * Provides elementwise sums, differences and scaling, products, transposes, a norm, a
 * cross-product matrix and a bearing, all on row-major double arrays. Each sized function first
 * checks the dimensions with Produit and the array lengths with Verifie_Taille, so it throws
 * invalid_argument before writing anything. The product and transpose functions work from private
 * copies of their inputs, so the output array may be one of the inputs.
 */
#include "Matrices.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

// Longer arrays are accepted, and only the first Taille elements are used.
static void Verifie_Taille(const Tab_Terme& A, int64_t Taille, const char* Quoi)
{
  if (Taille < 0 || static_cast<int64_t>(A.size()) < Taille)
    throw std::invalid_argument(std::string("Matrices: tableau trop court pour ") + Quoi);
}

// Multiplying in 64 bits keeps large sizes exact: for example, 50000 x 50000 gives 2.5e9, which
// would overflow int32.
static int64_t Produit(int32_t A, int32_t B)
{
  if (A < 0 || B < 0)
    throw std::invalid_argument("Matrices: dimension negative");
  return static_cast<int64_t>(A) * B;
}

void Mat_Somme(const Tab_Terme& A, const Tab_Terme& B, Tab_Terme& C, int32_t Lignes, int32_t Colonnes)
{
  const int64_t T = Produit(Lignes, Colonnes);
  Verifie_Taille(A, T, "Mat_Somme");
  Verifie_Taille(B, T, "Mat_Somme");
  Verifie_Taille(C, T, "Mat_Somme");
  for (int64_t k = 0; k < T; ++k)
    C[k] = A[k] + B[k];
}

void Mat_Difference(const Tab_Terme& A, const Tab_Terme& B, Tab_Terme& C, int32_t Lignes, int32_t Colonnes)
{
  const int64_t T = Produit(Lignes, Colonnes);
  Verifie_Taille(A, T, "Mat_Difference");
  Verifie_Taille(B, T, "Mat_Difference");
  Verifie_Taille(C, T, "Mat_Difference");
  for (int64_t k = 0; k < T; ++k)
    C[k] = A[k] - B[k];
}

void Mat_Echelle(const Tab_Terme& A, double S, Tab_Terme& B, int32_t Lignes, int32_t Colonnes)
{
  const int64_t T = Produit(Lignes, Colonnes);
  Verifie_Taille(A, T, "Mat_Echelle");
  Verifie_Taille(B, T, "Mat_Echelle");
  for (int64_t k = 0; k < T; ++k)
    B[k] = A[k] * S;
}

void Mat_Produit(const Tab_Terme& A, const Tab_Terme& B, Tab_Terme& C, int32_t M, int32_t K, int32_t N)
{
  Verifie_Taille(A, Produit(M, K), "Mat_Produit");
  Verifie_Taille(B, Produit(K, N), "Mat_Produit");
  Verifie_Taille(C, Produit(M, N), "Mat_Produit");
  // Private copies: the result may be one of the inputs.
  const Tab_Terme Ac(A.begin(), A.begin() + Produit(M, K));
  const Tab_Terme Bc(B.begin(), B.begin() + Produit(K, N));
  for (int64_t i = 0; i < M; ++i)
    for (int64_t j = 0; j < N; ++j) {
      double S = 0.0;
      for (int64_t l = 0; l < K; ++l)
        S += Ac[i * K + l] * Bc[l * N + j];
      C[i * N + j] = S;
    }
}

void Mat_Produit_Transposee(const Tab_Terme& A, const Tab_Terme& B, Tab_Terme& C, int32_t K, int32_t M,
                            int32_t N)
{
  Verifie_Taille(A, Produit(K, M), "Mat_Produit_Transposee");
  Verifie_Taille(B, Produit(K, N), "Mat_Produit_Transposee");
  Verifie_Taille(C, Produit(M, N), "Mat_Produit_Transposee");
  const Tab_Terme Ac(A.begin(), A.begin() + Produit(K, M));
  const Tab_Terme Bc(B.begin(), B.begin() + Produit(K, N));
  for (int64_t i = 0; i < M; ++i)
    for (int64_t j = 0; j < N; ++j) {
      double S = 0.0;
      for (int64_t l = 0; l < K; ++l)
        S += Ac[l * M + i] * Bc[l * N + j];
      C[i * N + j] = S;
    }
}

void Mat_Zero(Tab_Terme& A)
{
  std::fill(A.begin(), A.end(), 0.0);
}

void Mat_Copie(const Tab_Terme& A, Tab_Terme& B)
{
  // Only the overlapping elements are copied. Any extra elements of B keep their values, and a
  // length mismatch raises no error.
  const size_t T = std::min(A.size(), B.size());
  std::copy(A.begin(), A.begin() + static_cast<std::ptrdiff_t>(T), B.begin());
}

void Mat_Transposee(const Tab_Terme& A, Tab_Terme& B, int32_t Lignes, int32_t Colonnes)
{
  const int64_t T = Produit(Lignes, Colonnes);
  Verifie_Taille(A, T, "Mat_Transposee");
  Verifie_Taille(B, T, "Mat_Transposee");
  // This copy is needed when B is A: writing in place would overwrite elements that are not yet
  // read whenever the matrix is not square.
  const Tab_Terme Ac(A.begin(), A.begin() + T);
  for (int64_t i = 0; i < Lignes; ++i)
    for (int64_t j = 0; j < Colonnes; ++j)
      B[j * Lignes + i] = Ac[i * Colonnes + j];
}

double Norme(const Tab_Terme& V, int32_t N)
{
  // With N = 0 the norm is 0.
  Verifie_Taille(V, N, "Norme");
  double S = 0.0;
  for (int32_t i = 0; i < N; ++i)
    S += V[i] * V[i];
  return std::sqrt(S);
}

void Mat_Vectorielle(const Tab_Terme& V, Tab_Terme& M)
{
  Verifie_Taille(V, 3, "Mat_Vectorielle");
  Verifie_Taille(M, 9, "Mat_Vectorielle");
  const double x = V[0], y = V[1], z = V[2];
  // These are rows (0, -z, y), (z, 0, -x) and (-y, x, 0), stored row by row.
  M[0] = 0.0; M[1] = -z;  M[2] = y;
  M[3] = z;   M[4] = 0.0; M[5] = -x;
  M[6] = -y;  M[7] = x;   M[8] = 0.0;
}

double Gisement(double Dx, double Dy)
{
  constexpr double Pi_Sur_2 = 1.5707963267948966;
  constexpr double Pi = 3.141592653589793;
  constexpr double Trois_Pi_Sur_2 = 4.71238898038469;
  constexpr double Deux_Pi = 6.283185307179586;
  // This also covers Dx = Dy = 0, which returns pi/2.
  if (Dy == 0.0)
    return Dx >= 0.0 ? Pi_Sur_2 : Trois_Pi_Sur_2;
  // atan gives a value in (-pi/2, pi/2), and adding pi for Dy < 0 covers the lower half-plane. For
  // example, Dx=-1, Dy=1 gives -pi/4, which the loop turns into 7pi/4.
  double g = std::atan(Dx / Dy);
  if (Dy < 0.0)
    g += Pi;
  while (g < 0.0)
    g += Deux_Pi;
  return g;
}
