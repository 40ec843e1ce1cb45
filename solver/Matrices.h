// Small dense matrix and vector helpers used to build photogrammetric and
// frame equations, update rotation matrices, fit similarities and form
// bearings. Matrices are stored row by row: element (i, j) of an r x c matrix
// sits at index i * c + j. Every array carries its own length; the sizes are
// passed explicitly and checked against it.
#pragma once

#include <cstdint>
#include <vector>

using Tab_Terme = std::vector<double>;

// C[k] := A[k] + B[k] over Lignes x Colonnes elements.
void Mat_Somme(const Tab_Terme& A, const Tab_Terme& B, Tab_Terme& C, int32_t Lignes, int32_t Colonnes);
// C[k] := A[k] - B[k].
void Mat_Difference(const Tab_Terme& A, const Tab_Terme& B, Tab_Terme& C, int32_t Lignes, int32_t Colonnes);
// B[k] := A[k] * S.
void Mat_Echelle(const Tab_Terme& A, double S, Tab_Terme& B, int32_t Lignes, int32_t Colonnes);
// C (M x N) := A (M x K) . B (K x N). C may be A or B.
void Mat_Produit(const Tab_Terme& A, const Tab_Terme& B, Tab_Terme& C, int32_t M, int32_t K, int32_t N);
// C (M x N) := A' . B with A stored K x M and B stored K x N. C may be A or B.
void Mat_Produit_Transposee(const Tab_Terme& A, const Tab_Terme& B, Tab_Terme& C, int32_t K, int32_t M,
                            int32_t N);
// Every element of A := 0.
void Mat_Zero(Tab_Terme& A);
// Copies the first min(|A|, |B|) elements of A into B.
void Mat_Copie(const Tab_Terme& A, Tab_Terme& B);
// B (Colonnes x Lignes) := A' for A stored Lignes x Colonnes. B may be A.
void Mat_Transposee(const Tab_Terme& A, Tab_Terme& B, int32_t Lignes, int32_t Colonnes);
// Euclidean norm of the first N elements, summed in increasing index.
double Norme(const Tab_Terme& V, int32_t N);
// M := the cross-product matrix of V (3 elements), so that M . w = V x w.
void Mat_Vectorielle(const Tab_Terme& V, Tab_Terme& M);
// Bearing of the direction (Dx, Dy), from the Y axis towards the X axis, in [0, 2 pi).
double Gisement(double Dx, double Dy);
