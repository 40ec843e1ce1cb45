/*
 * Exercises the dense matrix helpers on row-major Tab_Terme arrays: the bearing of a coordinate
 * difference, plain and transposed products (including products written over their own operands),
 * element-wise operations, copying, zeroing, partial norms and the cross-product matrix. It also
 * checks that arrays too small for the stated sizes are refused.
 */
#include "Matrices.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Matrices, GisementDesQuatreQuadrantsEtDesAxes)
{
  const double Pi = 3.141592653589793;
  struct Cas { double Dx, Dy, Attendu; };
  // Bearings run clockwise from +y: (0, 1) gives 0 and (1, 0) gives π/2, and the zero difference
  // also gives π/2.
  const Cas Table[] = {
      {1, 0, Pi / 2},  {-1, 0, 3 * Pi / 2}, {0, 0, Pi / 2},       {0, 1, 0},
      {0, -1, Pi},     {-1, 1, 7 * Pi / 4}, {1, 1, Pi / 4},       {1, -1, 3 * Pi / 4},
      {-1, -1, 5 * Pi / 4}, {1, std::sqrt(3.0), Pi / 6},
  };
  for (const Cas& C : Table) {
    const double g = Gisement(C.Dx, C.Dy);
    EXPECT_NEAR(g, C.Attendu, 1e-15) << C.Dx << " " << C.Dy;
    EXPECT_GE(g, 0.0);
    EXPECT_LT(g, 2 * Pi);
  }
  EXPECT_EQ(Gisement(1, 0), 1.5707963267948966);
  EXPECT_EQ(Gisement(-1, 0), 4.71238898038469);
}

TEST(Matrices, ProduitDansLUneDesEntrees)
{
  // A (2 x 3) . B (3 x 2), by hand.
  Tab_Terme A{1, 2, 3, 4, 5, 6}, B{7, 8, 9, 10, 11, 12}, C(4);
  // The sizes are rows of A, shared dimension, columns of B; the first term is 1·7 + 2·9 + 3·11 =
  // 58.
  Mat_Produit(A, B, C, 2, 3, 2);
  EXPECT_EQ(C, (Tab_Terme{58, 64, 139, 154}));
  // Square product written over its first operand.
  Tab_Terme M{1, 2, 3, 4}, N{0, 1, 1, 0};
  Mat_Produit(M, N, M, 2, 2, 2);
  EXPECT_EQ(M, (Tab_Terme{2, 1, 4, 3}));
  Tab_Terme P{1, 2, 3, 4};
  Mat_Produit(P, P, P, 2, 2, 2);
  EXPECT_EQ(P, (Tab_Terme{7, 10, 15, 22}));
}

TEST(Matrices, ProduitTransposeeEtTransposee)
{
  // A stored 3 x 2, so A' is 2 x 3; B stored 3 x 1.
  Tab_Terme A{1, 4, 2, 5, 3, 6}, B{1, 1, 1}, C(2);
  Mat_Produit_Transposee(A, B, C, 3, 2, 1);
  EXPECT_EQ(C, (Tab_Terme{6, 15}));
  Tab_Terme T{1, 2, 3, 4, 5, 6}, U(6);
  Mat_Transposee(T, U, 2, 3);
  EXPECT_EQ(U, (Tab_Terme{1, 4, 2, 5, 3, 6}));
  Tab_Terme R{1, 2, 3, 4, 5, 6, 7, 8, 9};
  Mat_Transposee(R, R, 3, 3);
  EXPECT_EQ(R, (Tab_Terme{1, 4, 7, 2, 5, 8, 3, 6, 9}));
  Tab_Terme S{1, 2, 3, 4};
  // For [1 2; 3 4] the diagonal is 1·1 + 3·3 = 10 and 2·2 + 4·4 = 20.
  Mat_Produit_Transposee(S, S, S, 2, 2, 2); // S'S in place
  EXPECT_EQ(S, (Tab_Terme{10, 14, 14, 20}));
}

TEST(Matrices, ElementParElementCopieNormeVectorielle)
{
  Tab_Terme A{1, 2, 3, 4}, B{4, 3, 2, 1}, C(4);
  Mat_Somme(A, B, C, 2, 2);
  EXPECT_EQ(C, (Tab_Terme{5, 5, 5, 5}));
  Mat_Difference(A, B, A, 2, 2);
  EXPECT_EQ(A, (Tab_Terme{-3, -1, 1, 3}));
  Mat_Echelle(B, 0.5, B, 1, 4);
  EXPECT_EQ(B, (Tab_Terme{2, 1.5, 1, 0.5}));
  Tab_Terme Long{1, 2, 3, 4, 5, 6, 7, 8, 9}, Court(3);
  Mat_Copie(Long, Court);
  EXPECT_EQ(Court, (Tab_Terme{1, 2, 3}));
  Mat_Zero(Long);
  EXPECT_EQ(Long, Tab_Terme(9, 0.0));
  // Only the first n terms count: √(9 + 16) = 5 with two, √(9 + 16 + 144) = 13 with three.
  EXPECT_EQ(Norme(Tab_Terme{3, 4, 12}, 2), 5.0);
  EXPECT_EQ(Norme(Tab_Terme{3, 4, 12}, 3), 13.0);
  Tab_Terme M(9), w{4, 5, 6}, r(3);
  // M·w must equal the cross product (1, 2, 3) × (4, 5, 6) = (-3, 6, -3).
  Mat_Vectorielle(Tab_Terme{1, 2, 3}, M);
  Mat_Produit(M, w, r, 3, 3, 1);
  EXPECT_EQ(r, (Tab_Terme{-3, 6, -3}));
}

TEST(Matrices, TailleInsuffisanteRefusee)
{
  Tab_Terme A(3), B(4), C(4);
  EXPECT_THROW(Mat_Somme(A, B, C, 2, 2), std::invalid_argument);
  EXPECT_THROW(Mat_Produit(B, B, A, 2, 2, 2), std::invalid_argument);
}
