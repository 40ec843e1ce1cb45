#include "MoindresCarres.h"
#include "Noyaux.h"
#include "Reseaux_Essai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

static void Equation(MC_Plein& M, std::vector<int32_t> I, std::vector<double> C, double Sigma)
{
  M.Ajoute_Equation(C, I, static_cast<int32_t>(I.size()), Sigma);
}

static double Relatif(double a, double b)
{
  return std::fabs(a - b) / std::max(1.0, std::fabs(b));
}

// ---------------------------------------------------------------------------
// Regular problems against an independent dense solution

struct Cas_Reseau {
  const char* Nom;
  std::vector<int32_t> Tailles;
  std::vector<std::pair<int32_t, int32_t>> Liens;
  int32_t Nb_Essais;
};

static std::vector<Cas_Reseau> Table_Reseaux()
{
  std::vector<Cas_Reseau> T;
  T.push_back({"chaine", {3, 3, 3, 3, 3}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}, 0});
  T.push_back({"chaine_desordre", {3, 1, 3, 2, 3, 3}, {{1, 4}, {4, 2}, {2, 6}, {6, 3}, {3, 5}}, 20});
  T.push_back({"etoile", {3, 3, 3, 3, 3, 8}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {6, 2}, {6, 4}}, 0});
  T.push_back({"deux_morceaux", {3, 3, 3, 2, 2}, {{1, 3}, {2, 4}, {4, 5}}, 3});
  T.push_back({"noeud_isole", {3, 3, 8, 3}, {{1, 2}, {2, 4}}, 0});
  {
    Cas_Reseau G{"grille_5x5", std::vector<int32_t>(25, 3), Liens_Grille(5), 0};
    T.push_back(G);
  }
  {
    Cas_Reseau G{"grille_7x7_essais", std::vector<int32_t>(49, 3), Liens_Grille(7), 20};
    T.push_back(G);
  }
  return T;
}

TEST(MoindresCarres, SolutionsEtSigma0EgalesAuCalculDense)
{
  uint32_t Graine = 11;
  for (const Cas_Reseau& C : Table_Reseaux()) {
    SCOPED_TRACE(C.Nom);
    const Reseau_Essai R = Reseau_Aleatoire(C.Tailles, C.Liens, Graine++);
    const int32_t n = R.Nb_Inconnues();
    const int32_t m = static_cast<int32_t>(R.Equations.size());
    const std::vector<double> x = Solution_Dense(Normales(R));
    const double S0 = Sigma0_Residus(R, x, m - n);

    MC_Plein P(n);
    Accumule(P, R);
    P.Resout();
    MC_Creux Q(static_cast<int32_t>(C.Tailles.size()));
    Construit(Q, R, C.Nb_Essais);
    Accumule(Q, R);
    Q.Resout();
    for (MC_Plein* M : {static_cast<MC_Plein*>(&P), static_cast<MC_Plein*>(&Q)}) {
      EXPECT_EQ(M->Nb_Equations, m);
      for (int32_t u = 1; u <= n; ++u) {
        EXPECT_LT(Relatif(M->Solution(u), x[static_cast<size_t>(u) - 1]), 1e-10) << "inconnue " << u;
      }
      EXPECT_LT(Relatif(M->Sigma0, S0), 1e-10);
      EXPECT_DOUBLE_EQ(M->Variation_Sigma0, (1e35 - M->Sigma0) / M->Sigma0);
    }
  }
}

TEST(MoindresCarres, InverseEgaleALInverseVraie)
{
  uint32_t Graine = 101;
  for (const Cas_Reseau& C : Table_Reseaux()) {
    SCOPED_TRACE(C.Nom);
    const Reseau_Essai R = Reseau_Aleatoire(C.Tailles, C.Liens, Graine++);
    const int32_t n = R.Nb_Inconnues();
    const std::vector<double> Inv = Inverse_Dense(Normales(R));
    auto Vrai = [&](int32_t i, int32_t j) { return Inv[static_cast<size_t>(i - 1) * n + (j - 1)]; };

    MC_Plein P(n);
    Accumule(P, R);
    P.Inversion = true;
    P.Resout();
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = 1; j <= n; ++j) {
        ASSERT_LT(Relatif(P.Terme_Inverse(i, j), Vrai(i, j)), 1e-9) << i << " " << j;
      }

    MC_Creux Q(static_cast<int32_t>(C.Tailles.size()));
    Construit(Q, R, C.Nb_Essais);
    Accumule(Q, R);
    Q.Inversion = true;
    Q.Resout();
    // Every pair the adjustment reads: a node's own unknowns and linked nodes.
    auto Paires_Noeuds = [&](int32_t a, int32_t b) {
      for (int32_t e = 0; e < R.Tailles[static_cast<size_t>(a) - 1]; ++e)
        for (int32_t f = 0; f < R.Tailles[static_cast<size_t>(b) - 1]; ++f) {
          const int32_t i = R.Premiere(a) + e, j = R.Premiere(b) + f;
          ASSERT_TRUE(Q.Dans_Profil(i, j));
          ASSERT_LT(Relatif(Q.Terme_Inverse(i, j), Vrai(i, j)), 1e-9) << i << " " << j;
        }
    };
    for (int32_t a = 1; a <= static_cast<int32_t>(C.Tailles.size()); ++a)
      Paires_Noeuds(a, a);
    for (const auto& L : C.Liens)
      Paires_Noeuds(L.first, L.second);
    // Every other pair: the true value inside the profile, an error outside.
    int32_t Dehors = 0;
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = 1; j <= n; ++j) {
        if (Q.Dans_Profil(i, j)) {
          ASSERT_LT(Relatif(Q.Terme_Inverse(i, j), Vrai(i, j)), 1e-9) << i << " " << j;
        }
        else {
          ++Dehors;
          EXPECT_THROW(Q.Terme_Inverse(i, j), std::out_of_range);
        }
      }
    if (std::string(C.Nom).rfind("grille", 0) == 0) {
      EXPECT_GT(Dehors, 0);
    }
  }
}

TEST(MoindresCarres, ResultatsIndependantsDuNombreDeFils)
{
  const int32_t Cote = 12;
  const Reseau_Essai R = Reseau_Aleatoire(std::vector<int32_t>(Cote * Cote, 3), Liens_Grille(Cote), 7);
  const int32_t n = R.Nb_Inconnues();
  const std::vector<double> x = Solution_Dense(Normales(R));
  std::vector<double> Ref_Sol, Ref_Inv;
  for (const int32_t Fils : {1, 2, 3, 8}) {
    SCOPED_TRACE(Fils);
    for (const bool Inv : {false, true}) {
      MC_Creux Q(Cote * Cote);
      Construit(Q, R, 0);
      Q.Nb_Fils = Fils;
      Accumule(Q, R);
      Q.Inversion = Inv;
      Q.Resout();
      std::vector<double> V;
      if (!Inv) {
        for (int32_t u = 1; u <= n; ++u) {
          V.push_back(Q.Solution(u));
          EXPECT_LT(Relatif(V.back(), x[static_cast<size_t>(u) - 1]), 1e-10);
        }
        V.push_back(Q.Sigma0);
      } else
        for (int32_t i = 1; i <= n; ++i)
          for (int32_t j = i; j <= n; ++j)
            if (Q.Dans_Profil(i, j))
              V.push_back(Q.Terme_Inverse(i, j));
      std::vector<double>& Ref = Inv ? Ref_Inv : Ref_Sol;
      if (Ref.empty())
        Ref = V;
      else {
        ASSERT_EQ(Ref.size(), V.size());
        EXPECT_EQ(std::memcmp(Ref.data(), V.data(), V.size() * sizeof(double)), 0);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Small cases in closed form

TEST(MoindresCarres, TroisInconnuesObserveesUneFois)
{
  MC_Plein M(3);
  Equation(M, {1, 4}, {1, 1}, 1);
  Equation(M, {2, 4}, {1, 2}, 1);
  Equation(M, {3, 4}, {1, 3}, 1);
  M.Resout();
  EXPECT_EQ(M.Solution(1), 1.0);
  EXPECT_EQ(M.Solution(2), 2.0);
  EXPECT_EQ(M.Solution(3), 3.0);
  EXPECT_EQ(M.Ptr_Terme(3, 3), 0.0);
  EXPECT_EQ(M.Nb_Equations, 3);
  EXPECT_EQ(M.Sigma0, 0.0);
  EXPECT_EQ(M.Variation_Sigma0, 0.0);
  EXPECT_EQ(M.Taille_Matrice, 0);
}

TEST(MoindresCarres, MoyennePondereeEtVariationDeSigma0)
{
  // One unknown observed four times: the weighted mean, and sigma nought from
  // its residuals; then a second solution relates to the first.
  const double l[4] = {10.0, 10.5, 9.5, 11.0}, s[4] = {1.0, 0.5, 2.0, 1.0};
  double Sw = 0, Swl = 0;
  for (int k = 0; k < 4; ++k) {
    Sw += 1 / (s[k] * s[k]);
    Swl += l[k] / (s[k] * s[k]);
  }
  const double Moy = Swl / Sw;
  double vPv = 0;
  for (int k = 0; k < 4; ++k)
    vPv += (Moy - l[k]) * (Moy - l[k]) / (s[k] * s[k]);
  const double S0 = std::sqrt(vPv / 3);

  MC_Creux M(1);
  M.Prepare();
  for (int k = 0; k < 4; ++k)
    Equation(M, {1, 2}, {1, l[k]}, s[k]);
  M.Resout();
  EXPECT_NEAR(M.Solution(1), Moy, 1e-13);
  EXPECT_NEAR(M.Sigma0, S0, 1e-13);
  EXPECT_DOUBLE_EQ(M.Variation_Sigma0, (1e35 - M.Sigma0) / M.Sigma0);
  const double Premier = M.Sigma0;

  M.Remise_A_Zero();
  for (int k = 0; k < 4; ++k)
    Equation(M, {1, 2}, {1, 2 * l[k]}, s[k]); // residuals doubled
  M.Resout();
  EXPECT_NEAR(M.Sigma0, 2 * S0, 1e-12);
  EXPECT_DOUBLE_EQ(M.Variation_Sigma0, (Premier - M.Sigma0) / M.Sigma0);
  EXPECT_NEAR(M.Variation_Sigma0, -0.5, 1e-12);
}

TEST(MoindresCarres, AjustementExactEtEcartTypeNonPositif)
{
  MC_Plein M(2);
  Equation(M, {1, 3}, {1, 2}, 1);
  Equation(M, {2, 3}, {1, -1}, 0.5);
  Equation(M, {1, 2, 3}, {1, 1, 1}, 1); // consistent: redundancy 1, residuals 0
  Equation(M, {1, 3}, {1, 100}, 0);     // ignored
  Equation(M, {1, 3}, {1, 100}, -1);    // ignored
  EXPECT_EQ(M.Nb_Equations, 3);
  M.Resout();
  EXPECT_NEAR(M.Solution(1), 2.0, 1e-15);
  EXPECT_NEAR(M.Solution(2), -1.0, 1e-15);
  EXPECT_EQ(M.Sigma0, 0.0);
  EXPECT_EQ(M.Variation_Sigma0, 0.0);
}

TEST(MoindresCarres, InconnueRepeteeFusionnee)
{
  // 2 x1 written as x1 + x1 in one equation, and x1 - x2 with x2 given twice.
  MC_Plein A(2), B(2);
  Equation(A, {1, 1, 3}, {1, 1, 4}, 1);
  Equation(A, {1, 2, 2, 3}, {1, -0.5, -0.5, 1}, 1);
  Equation(B, {1, 3}, {2, 4}, 1);
  Equation(B, {1, 2, 3}, {1, -1, 1}, 1);
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = i; j < 3; ++j) {
      EXPECT_EQ(A.Ptr_Terme(i, j), B.Ptr_Terme(i, j)) << i << " " << j;
    }
  EXPECT_EQ(A.Ptr_Terme(0, 0), 5.0);
  A.Resout();
  EXPECT_NEAR(A.Solution(1), 2.0, 1e-15);
  EXPECT_NEAR(A.Solution(2), 1.0, 1e-15);
}

// ---------------------------------------------------------------------------
// Singular problems: the dependent unknowns are held

struct Espion_MC_Creux : MC_Creux {
  using MC_Creux::MC_Creux;
  std::vector<std::pair<int32_t, int32_t>> Tenus;
  void Signale_Singularite(double&, int32_t Noeud, int32_t Numero) override { Tenus.push_back({Noeud, Numero}); }
};
struct Espion_MC_Plein : MC_Plein {
  using MC_Plein::MC_Plein;
  std::vector<std::pair<int32_t, int32_t>> Tenus;
  void Signale_Singularite(double&, int32_t Noeud, int32_t Numero) override { Tenus.push_back({Noeud, Numero}); }
};

TEST(MoindresCarres, SommeDeDeuxInconnuesTenue)
{
  // x1 + x2 = l: column 1 has r = 0 exactly and is held.
  Espion_MC_Plein M(2);
  Equation(M, {1, 2, 3}, {1, 1, 5}, 1);
  M.Resout();
  EXPECT_EQ(M.Nb_Equations, 2);
  EXPECT_EQ(M.Solution(1), 5.0);
  EXPECT_NEAR(M.Solution(2), 0.0, 1e-30);
  EXPECT_EQ(M.Ptr_Terme(2, 2), 0.0);
  ASSERT_EQ(M.Tenus.size(), 1u);
  EXPECT_EQ(M.Tenus[0], std::make_pair(1, 0));
  // The same equation four times: the factor stays exact, r is 0 again.
  Espion_MC_Plein D(2);
  for (int k = 0; k < 4; ++k)
    Equation(D, {1, 2, 3}, {1, 1, 5}, 1);
  D.Resout();
  EXPECT_EQ(D.Nb_Equations, 5);
  EXPECT_EQ(D.Tenus.size(), 1u);
}

TEST(MoindresCarres, SeuilRelatifEtTenuesImposees)
{
  // x1 + x2 = 5 and x1 + (1 + 1e-6) x2 = 5: column 1 keeps r/d = 2.5e-13, above the
  // dependence test, below a relative threshold of 1e-10.
  auto Presque_Dependantes = [](MC_Plein& M) {
    Equation(M, {1, 2, 3}, {1, 1, 5}, 1);
    Equation(M, {1, 2, 3}, {1, 1 + 1e-6, 5}, 1);
  };
  auto Independantes = [](MC_Plein& M) {
    Equation(M, {1, 2, 3}, {1, 1, 5}, 1);
    Equation(M, {1, 2, 3}, {1, -1, 1}, 1);
  };
  Espion_MC_Plein P(2);
  Presque_Dependantes(P);
  P.Resout();
  EXPECT_TRUE(P.Tenus.empty());
  EXPECT_EQ(P.Colonnes_Tenues(), Tab_Bool({0, 0}));

  Espion_MC_Plein M(2);
  M.Seuil_Relatif = 1e-10;
  Presque_Dependantes(M);
  M.Resout();
  ASSERT_EQ(M.Tenus.size(), 1u);
  EXPECT_EQ(M.Tenus[0], std::make_pair(1, 0));
  EXPECT_EQ(M.Colonnes_Tenues(), Tab_Bool({0, 1}));
  EXPECT_EQ(M.Nb_Equations, 3);
  EXPECT_NEAR(M.Solution(1), 5.0, 1e-12);
  EXPECT_NEAR(M.Solution(2), 0.0, 1e-25);

  // Imposed: the same column is held although its equations are now independent, and
  // no other is decided anew.
  M.Tenues_Imposees = true;
  M.Seuil_Relatif = 2.0;  // would hold every column if it were applied
  M.Remise_A_Zero();
  Independantes(M);
  M.Resout();
  EXPECT_EQ(M.Colonnes_Tenues(), Tab_Bool({0, 1}));
  EXPECT_EQ(M.Tenus.size(), 2u);
  EXPECT_NEAR(M.Solution(1), 3.0, 1e-12);
  EXPECT_NEAR(M.Solution(2), 0.0, 1e-25);
  // Not imposed any more: decided again, nothing held.
  M.Tenues_Imposees = false;
  M.Seuil_Relatif = 1e-10;
  M.Remise_A_Zero();
  Independantes(M);
  M.Resout();
  EXPECT_EQ(M.Colonnes_Tenues(), Tab_Bool({0, 0}));
  EXPECT_DOUBLE_EQ(M.Solution(1), 3.0);
  EXPECT_DOUBLE_EQ(M.Solution(2), 2.0);
}

TEST(MoindresCarres, ColonneSansEquationDecideeQuandUneEquationLAtteint)
{
  // Three unknowns; the first solution's equations reach x1 and x2 only (x3 has a zero
  // diagonal), the later ones reach all three.
  Espion_MC_Plein M(3);
  M.Seuil_Relatif = 1e-10;
  Equation(M, {1, 4}, {1, 1}, 1);
  Equation(M, {2, 4}, {1, 2}, 1);
  M.Resout();
  EXPECT_EQ(M.Colonnes_Tenues(), Tab_Bool({0, 0, 1}));
  EXPECT_EQ(M.Solution(3), 0.0);
  // Imposed: x3 is decided by the first solution that reaches it, here free.
  M.Tenues_Imposees = true;
  M.Remise_A_Zero();
  Equation(M, {1, 4}, {1, 1}, 1);
  Equation(M, {2, 4}, {1, 2}, 1);
  Equation(M, {2, 3, 4}, {1, 1, 5}, 1);
  M.Resout();
  EXPECT_EQ(M.Colonnes_Tenues(), Tab_Bool({0, 0, 0}));
  EXPECT_DOUBLE_EQ(M.Solution(3), 3.0);
  // That decision then holds: x3 reached by an equation nearly dependent on x2's, whose
  // ratio falls below the threshold, stays free ...
  M.Remise_A_Zero();
  Equation(M, {1, 4}, {1, 1}, 1);
  Equation(M, {2, 3, 4}, {1, 1, 5}, 1);
  Equation(M, {2, 3, 4}, {1, 1 + 1e-6, 5}, 1);
  M.Resout();
  EXPECT_EQ(M.Colonnes_Tenues(), Tab_Bool({0, 0, 0}));
  // ... and a column reached first by such an equation is decided held, and stays held
  // once its equations are independent.
  Espion_MC_Plein N(3);
  N.Seuil_Relatif = 1e-10;
  Equation(N, {1, 4}, {1, 1}, 1);
  Equation(N, {2, 4}, {1, 2}, 1);
  N.Resout();
  N.Tenues_Imposees = true;
  N.Remise_A_Zero();
  Equation(N, {1, 4}, {1, 1}, 1);
  Equation(N, {2, 3, 4}, {1, 1, 5}, 1);
  Equation(N, {2, 3, 4}, {1, 1 + 1e-6, 5}, 1);
  N.Resout();
  EXPECT_EQ(N.Colonnes_Tenues(), Tab_Bool({0, 0, 1}));
  N.Remise_A_Zero();
  Equation(N, {1, 4}, {1, 1}, 1);
  Equation(N, {2, 4}, {1, 2}, 1);
  Equation(N, {2, 3, 4}, {1, 1, 5}, 1);
  N.Resout();
  EXPECT_EQ(N.Colonnes_Tenues(), Tab_Bool({0, 0, 1}));
  EXPECT_NEAR(N.Solution(3), 0.0, 1e-25);
}

TEST(MoindresCarres, InconnueDoubleeTenueDansLesDeuxStockages)
{
  // x1 and x2 only ever occur as x1 + x2 (four equations of weight 1, so the
  // factor is exact); x3 is observed on its own.
  const double l[4] = {3.0, 3.5, 2.5, 3.0};
  Espion_MC_Plein P(3);
  Espion_MC_Creux Q(2);
  Q.Ecrit_Taille_Noeud(1, 2);
  Q.Marque_Noeud(2, true);
  Q.Connecte_Marques(1, true);
  Q.Connecte_Marques(2, true);
  Q.Prepare();
  for (MC_Plein* M : {static_cast<MC_Plein*>(&P), static_cast<MC_Plein*>(&Q)}) {
    for (int k = 0; k < 4; ++k)
      Equation(*M, {1, 2, 4}, {1, 1, l[k]}, 1);
    Equation(*M, {3, 4}, {1, 1.0}, 0.5);
    Equation(*M, {3, 4}, {1, 1.5}, 0.5);
    M->Resout();
    EXPECT_EQ(M->Nb_Equations, 7);
    EXPECT_DOUBLE_EQ(M->Solution(1), 3.0);
    EXPECT_NEAR(M->Solution(2), 0.0, 1e-30);
    EXPECT_DOUBLE_EQ(M->Solution(3), 1.25);
    // residuals: 0, .5, -.5, 0 (weight 1) and -.25, .25 (weight 4); redundancy 7 - 3
    EXPECT_DOUBLE_EQ(M->Sigma0, std::sqrt((0.25 + 0.25 + 4 * 0.0625 * 2) / 4));
  }
  ASSERT_EQ(P.Tenus.size(), 1u);
  EXPECT_EQ(P.Tenus[0], std::make_pair(1, 0));
  ASSERT_EQ(Q.Tenus.size(), 1u);
  EXPECT_EQ(Q.Tenus[0], std::make_pair(0, 1)); // node 0, its second unknown
}

TEST(MoindresCarres, NivellementSansAltitudeFixee)
{
  // A levelling chain, each leg measured four times with standard deviation
  // 1: the normal matrix is singular by one datum and, eliminated along the
  // chain, its factor is exact; the last unknown in the elimination order is
  // held. The profile store visits the nodes 1, 4, 2, 5, 3 and orders them.
  const int32_t Chemin_Creux[5] = {1, 4, 2, 5, 3}, Chemin_Plein[5] = {1, 2, 3, 4, 5};
  const double Mesures[4][4] = {{1.0, 1.5, 0.5, 1.0}, {-2.0, -2.0, -2.5, -1.5}, {0.25, 0.75, 0.5, 0.5},
                                {3.0, 3.0, 3.0, 3.0}};
  double Moyenne[4], vPv = 0;
  for (int e = 0; e < 4; ++e) {
    Moyenne[e] = (Mesures[e][0] + Mesures[e][1] + Mesures[e][2] + Mesures[e][3]) / 4;
    for (int k = 0; k < 4; ++k)
      vPv += (Moyenne[e] - Mesures[e][k]) * (Moyenne[e] - Mesures[e][k]);
  }
  for (const bool Creux : {false, true}) {
    SCOPED_TRACE(Creux);
    const int32_t* Chemin = Creux ? Chemin_Creux : Chemin_Plein;
    std::unique_ptr<MC_Plein> M;
    int32_t Dernier; // node (from 1) whose height is held
    if (Creux) {
      auto Q = std::make_unique<Espion_MC_Creux>(5);
      for (int e = 0; e < 4; ++e) {
        Q->Marque_Noeud(Chemin[e + 1], true);
        Q->Connecte_Marques(Chemin[e], true);
      }
      for (int x = 1; x <= 5; ++x)
        Q->Connecte_Marques(x, true);
      Q->Nb_Essais = 0;
      Q->Prepare();
      // After node 2 (0-based 1), the chain's far end 2 ties with 4 and wins,
      // having no numbered neighbour: the chain is eliminated from both ends.
      EXPECT_EQ(Q->Ordre_Noeuds(), (Tab_Int{0, 3, 1, 2, 4}));
      Dernier = Q->Ordre_Noeuds().back() + 1;
      M = std::move(Q);
    } else {
      M = std::make_unique<Espion_MC_Plein>(5);
      Dernier = 5;
    }
    for (int e = 0; e < 4; ++e)
      for (int k = 0; k < 4; ++k)
        Equation(*M, {Chemin[e], Chemin[e + 1], 6}, {-1, 1, Mesures[e][k]}, 1);
    M->Resout();
    EXPECT_EQ(M->Nb_Equations, 17);
    // Heights relative to the held point, from the leg means.
    double H[6] = {0};
    double Cumul = 0;
    for (int e = 0; e < 4; ++e) {
      Cumul += Moyenne[e];
      H[Chemin[e + 1]] = Cumul;
    }
    for (int x = 1; x <= 5; ++x) {
      EXPECT_NEAR(M->Solution(x), H[x] - H[Dernier], 1e-12) << x;
    }
    EXPECT_NEAR(M->Solution(Dernier), 0.0, 1e-30);
    EXPECT_NEAR(M->Sigma0, std::sqrt(vPv / 12), 1e-14);
    const auto& Tenus = Creux ? static_cast<Espion_MC_Creux&>(*M).Tenus : static_cast<Espion_MC_Plein&>(*M).Tenus;
    ASSERT_EQ(Tenus.size(), 1u);
    EXPECT_EQ(Tenus[0].first, Dernier - 1);
  }
}

TEST(MoindresCarres, InconnueSansEquationNiTermeAuDessusTenue)
{
  // The first unknown of a dense store, and an isolated node of a profile
  // store, occur in no equation: held as a dependent unknown is (one more
  // equation, so that the redundancy is that of the two others), solution 0,
  // and in the inverse a row and column of (practically) zero while the other
  // terms stay those of the reduced problem.
  for (const bool Creux : {false, true}) {
    SCOPED_TRACE(Creux);
    int32_t Vide, a, b;
    auto Construit_Le = [&]() -> std::unique_ptr<MC_Plein> {
      if (!Creux)
        return std::make_unique<Espion_MC_Plein>(3);
      auto Q = std::make_unique<Espion_MC_Creux>(3);
      Q->Marque_Noeud(3, true);
      Q->Connecte_Marques(1, true);
      Q->Connecte_Marques(3, true);
      Q->Prepare();
      return Q;
    };
    if (Creux) {
      Vide = 2; a = 1; b = 3;
    } else {
      Vide = 1; a = 2; b = 3;
    }
    for (int pass = 0; pass < 2; ++pass) {
      std::unique_ptr<MC_Plein> Q = Construit_Le();
      Equation(*Q, {a, 4}, {1, 1}, 1);
      Equation(*Q, {a, b, 4}, {1, -1, 2}, 0.5);
      Equation(*Q, {b, 4}, {2, 1}, 1);
      Q->Inversion = pass == 1;
      Q->Resout();
      const auto& Tenus = Creux ? static_cast<Espion_MC_Creux&>(*Q).Tenus : static_cast<Espion_MC_Plein&>(*Q).Tenus;
      ASSERT_EQ(Tenus.size(), 1u);
      EXPECT_EQ(Q->Nb_Equations, 4);
      if (pass == 0) {
        EXPECT_EQ(Q->Solution(Vide), 0.0);
        // By hand: a = 2, b = 0.25, residuals 1, -0.25 (weight 4) and -0.5, so that
        // vPv = 1.5 over one degree of freedom.
        EXPECT_NEAR(Q->Solution(a), 2.0, 1e-14);
        EXPECT_NEAR(Q->Solution(b), 0.25, 1e-14);
        EXPECT_NEAR(Q->Sigma0, std::sqrt(1.5), 1e-14);
      } else {
        // Reduced normal matrix of (a, b): [[1 + 4, -4], [-4, 4 + 4]].
        const double N11 = 5, N12 = -4, N22 = 8, Det = N11 * N22 - N12 * N12;
        EXPECT_NEAR(Q->Terme_Inverse(a, a), N22 / Det, 1e-15);
        EXPECT_NEAR(Q->Terme_Inverse(a, b), -N12 / Det, 1e-15);
        EXPECT_NEAR(Q->Terme_Inverse(b, b), N11 / Det, 1e-15);
        EXPECT_NEAR(Q->Terme_Inverse(Vide, Vide), 0.0, 1e-60);
        if (!Creux) {
          EXPECT_EQ(Q->Terme_Inverse(Vide, a), 0.0);
          EXPECT_EQ(Q->Terme_Inverse(b, Vide), 0.0);
        } else {
          EXPECT_FALSE(Q->Dans_Profil(Vide, a));
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Structure and misuse

TEST(MoindresCarres, TailleMatriceDUnNoeudSeul)
{
  MC_Creux M(1);
  M.Ecrit_Taille_Noeud(1, 3);
  EXPECT_EQ(M.Lit_Taille_Noeud(1), 3);
  M.Prepare();
  EXPECT_EQ(M.Nb_Inconnues, 3);
  EXPECT_EQ(M.Nb_Colonnes, 4);
  EXPECT_EQ(M.Taille_Matrice, 4 + 6 + 4);
}

TEST(MoindresCarres, ErreursDeLogique)
{
  MC_Creux M(3);
  M.Marque_Noeud(2, true);
  M.Connecte_Marques(1, true);
  M.Connecte_Marques(3, true);
  EXPECT_THROW(M.Ajoute_Equation(std::vector<double>{1}, std::vector<int32_t>{1}, 1, 1), std::logic_error);
  EXPECT_THROW(M.Resout(), std::logic_error);
  EXPECT_THROW(M.Ecrit_Taille_Noeud(4, 1), std::out_of_range);
  EXPECT_THROW(M.Ecrit_Taille_Noeud(1, 0), std::invalid_argument);
  M.Prepare();
  EXPECT_THROW(M.Prepare(), std::logic_error);
  EXPECT_THROW(M.Ecrit_Taille_Noeud(1, 2), std::logic_error);
  EXPECT_THROW(M.Lit_Taille_Noeud(1), std::logic_error);
  EXPECT_THROW(M.Marque_Noeud(1, true), std::logic_error);
  EXPECT_THROW(M.Connecte_Marques(1, true), std::logic_error);
  // Nodes 1 and 3 were never linked: the pair has no place in the profile.
  EXPECT_FALSE(M.Dans_Profil(1, 3));
  EXPECT_THROW(Equation(M, {1, 3, 4}, {1, 1, 1}, 1), std::logic_error);
  EXPECT_EQ(M.Nb_Equations, 0);
  EXPECT_THROW(Equation(M, {5}, {1}, 1), std::out_of_range);
  EXPECT_THROW(M.Ptr_Terme(0, 2), std::out_of_range);
  Equation(M, {1, 2, 4}, {1, 1, 1}, 1);
  Equation(M, {1, 4}, {1, 1}, 1);
  Equation(M, {3, 4}, {1, 1}, 1);
  EXPECT_THROW(M.Terme_Inverse(1, 1), std::logic_error);
  M.Inversion = true;
  M.Resout();
  EXPECT_NO_THROW(M.Terme_Inverse(1, 2));
  EXPECT_THROW(M.Terme_Inverse(1, 3), std::out_of_range);
  EXPECT_THROW(M.Terme_Inverse(0, 1), std::out_of_range);
  M.Remise_A_Zero();
  EXPECT_THROW(M.Terme_Inverse(1, 2), std::logic_error);
}

// ---------------------------------------------------------------------------
// Other code paths: the portable kernels (processors without AVX2), the AVX2
// kernels on processors that also have AVX-512.

TEST(MoindresCarres, JeuxDeNoyaux)
{
  const int32_t Cote = 9;
  const Reseau_Essai R = Reseau_Aleatoire(std::vector<int32_t>(Cote * Cote, 3), Liens_Grille(Cote), 23);
  const int32_t n = R.Nb_Inconnues();
  const std::vector<double> x = Solution_Dense(Normales(R));
  const std::vector<double> Inv = Inverse_Dense(Normales(R));
  for (const Noyaux_Calcul* Jeu : {&Noyaux_Portables(), Noyaux_Avx2(), Noyaux_Avx512()}) {
    if (!Jeu)
      continue;
    SCOPED_TRACE(Jeu->Nom);
    Choisit_Noyaux(Jeu);
    for (const int32_t Fils : {1, 3}) {
      MC_Creux Q(Cote * Cote);
      Construit(Q, R, 0);
      Q.Nb_Fils = Fils;
      Accumule(Q, R);
      Q.Resout();
      for (int32_t u = 1; u <= n; ++u) {
        EXPECT_LT(Relatif(Q.Solution(u), x[static_cast<size_t>(u) - 1]), 1e-10);
      }
      Q.Remise_A_Zero();
      Accumule(Q, R);
      Q.Inversion = true;
      Q.Resout();
      MC_Plein P(n);
      P.Nb_Fils = Fils;
      Accumule(P, R);
      P.Inversion = true;
      P.Resout();
      for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i; j <= n; ++j) {
          const double Vrai = Inv[static_cast<size_t>(i - 1) * n + (j - 1)];
          ASSERT_LT(Relatif(P.Terme_Inverse(i, j), Vrai), 1e-9) << i << " " << j;
          if (Q.Dans_Profil(i, j)) {
            ASSERT_LT(Relatif(Q.Terme_Inverse(i, j), Vrai), 1e-9) << i << " " << j;
          }
        }
    }
  }
  Choisit_Noyaux(nullptr);
}

// Sums begun in their lanes and continued over the rows below give the bits of
// the same sums in one call, for every kernel set: columns starting at
// different rows, some below the cut, odd numbers of columns on either side.
struct Cas_Voies {
  int32_t P, Q, Depuis, Coupe, Fin;
};

void PrintTo(const Cas_Voies& C, std::ostream* os)
{
  *os << C.P << " x " << C.Q << ", rows " << C.Depuis << " .. " << C.Coupe << " .. " << C.Fin;
}

class Voies_Continuees : public testing::TestWithParam<Cas_Voies> {};

TEST_P(Voies_Continuees, MemesBitsQueLesProduitsEnUnAppel)
{
  const Cas_Voies C = GetParam();
  std::mt19937 Alea(static_cast<uint32_t>(C.P * 131 + C.Q * 17 + C.Coupe));
  std::uniform_real_distribution<double> U(-1.0, 1.0);
  // Column k starts at a multiple of 4 between 0 and Fin (some after the cut).
  auto Colonnes = [&](int32_t n, std::vector<std::vector<double>>& Donnees) {
    std::vector<Vue_Colonne> V;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t Premiere = 4 * static_cast<int32_t>(Alea() % static_cast<uint32_t>(C.Fin / 4 + 1));
      Donnees.emplace_back(static_cast<size_t>(C.Fin - Premiere) + 4);
      for (double& x : Donnees.back())
        x = U(Alea);
      V.push_back(Vue_Colonne{Donnees.back().data(), Premiere});
    }
    return V;
  };
  std::vector<std::vector<double>> Da, Db;
  const std::vector<Vue_Colonne> A = Colonnes(C.P, Da), B = Colonnes(C.Q, Db);
  for (const Noyaux_Calcul* Jeu : {&Noyaux_Portables(), Noyaux_Avx2(), Noyaux_Avx512()}) {
    if (!Jeu)
      continue;
    SCOPED_TRACE(Jeu->Nom);
    std::vector<double> S(static_cast<size_t>(C.P * C.Q), -7.0), V(static_cast<size_t>(4 * C.P * C.Q), -7.0);
    Jeu->Produits(C.P, C.Q, A.data(), B.data(), C.Depuis, C.Fin, false, S.data(), C.P);
    Jeu->Produits_Voies(C.P, C.Q, A.data(), B.data(), C.Depuis, C.Coupe, false, V.data(), C.P);
    Jeu->Produits_Voies(C.P, C.Q, A.data(), B.data(), C.Coupe, C.Fin, true, V.data(), C.P);
    for (int32_t q = 0; q < C.Q; ++q)
      for (int32_t p = 0; p < C.P; ++p) {
        const double* v = V.data() + 4 * (p + q * C.P);
        const double Somme = (v[0] + v[1]) + (v[2] + v[3]);
        const double Attendu = S[static_cast<size_t>(p + q * C.P)];
        EXPECT_EQ(std::memcmp(&Somme, &Attendu, sizeof Somme), 0) << p << " " << q << ": " << Somme << " " << Attendu;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Noyaux, Voies_Continuees,
                         testing::Values(Cas_Voies{1, 1, 0, 8, 16}, Cas_Voies{6, 8, 0, 96, 144},
                                         Cas_Voies{7, 11, 4, 40, 100}, Cas_Voies{48, 48, 8, 192, 336},
                                         Cas_Voies{13, 5, 0, 0, 64}, Cas_Voies{5, 13, 16, 64, 64}),
                         [](const testing::TestParamInfo<Cas_Voies>& I) {
                           const Cas_Voies& C = I.param;
                           return std::to_string(C.P) + "x" + std::to_string(C.Q) + "_lignes_" +
                                  std::to_string(C.Depuis) + "_" + std::to_string(C.Coupe) + "_" + std::to_string(C.Fin);
                         });

// ---------------------------------------------------------------------------
// An irregular profile: a grid with a few long links, so that some columns
// reach far above their neighbours. The store holds each column's own rows
// only, so its size stays that of the profile; results must still be those of
// the dense solution, the same bits whatever the number of threads.

TEST(MoindresCarres, ProfilIrregulierAvecLiensLongs)
{
  const int32_t Cote = 12;
  const Tailles_Et_Liens G = Grille_Liens_Longs(Cote, 3, 5, 2, 1, 11, 6);
  const Reseau_Essai R = Reseau_Aleatoire(G.Tailles, G.Liens, 31);
  const int32_t n = R.Nb_Inconnues();
  const std::vector<double> x = Solution_Dense(Normales(R));
  const std::vector<double> Inv = Inverse_Dense(Normales(R));
  for (const bool Portables : {false, true}) {
    SCOPED_TRACE(Portables);
    Choisit_Noyaux_Portables(Portables);
    std::vector<double> Ref_Sol, Ref_Inv;
    for (const int32_t Fils : {1, 2, 3, 8}) {
      SCOPED_TRACE(Fils);
      MC_Creux Q(Cote * Cote);
      Construit(Q, R, 0);
      Q.Nb_Fils = Fils;
      // The profile of the unknowns and of the constant term, and at most
      // three rows of padding a column, plus the alignment of long columns.
      EXPECT_LE(Q.Nb_Termes_Stockes(), Q.Nb_Termes_Profil() + (n + 1) + 7 * (n + 1));
      Accumule(Q, R);
      Q.Resout();
      std::vector<double> V;
      for (int32_t u = 1; u <= n; ++u) {
        V.push_back(Q.Solution(u));
        EXPECT_LT(Relatif(V.back(), x[static_cast<size_t>(u) - 1]), 1e-10) << u;
      }
      V.push_back(Q.Sigma0);
      Q.Remise_A_Zero();
      Accumule(Q, R);
      Q.Inversion = true;
      Q.Resout();
      std::vector<double> W;
      for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i; j <= n; ++j)
          if (Q.Dans_Profil(i, j)) {
            W.push_back(Q.Terme_Inverse(i, j));
            ASSERT_LT(Relatif(W.back(), Inv[static_cast<size_t>(i - 1) * n + (j - 1)]), 1e-9) << i << " " << j;
          }
      if (Ref_Sol.empty()) {
        Ref_Sol = V;
        Ref_Inv = W;
      } else {
        ASSERT_EQ(Ref_Sol.size(), V.size());
        ASSERT_EQ(Ref_Inv.size(), W.size());
        EXPECT_EQ(std::memcmp(Ref_Sol.data(), V.data(), V.size() * sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(Ref_Inv.data(), W.data(), W.size() * sizeof(double)), 0);
      }
    }
  }
  Choisit_Noyaux_Portables(false);
}

// Remise_A_Zero after a solution clears only the columns' own rows; after an
// inverse, or a factorisation that met a non-finite term, the whole store.
// Each following solution must be that of a new store, bit for bit.
TEST(MoindresCarres, RemiseAZeroApresInverseOuTermeNonFini)
{
  const int32_t Cote = 10;
  std::vector<std::pair<int32_t, int32_t>> Liens = Liens_Grille(Cote);
  for (int32_t x = 1; x + 5 * Cote <= Cote * Cote; x += 13)
    Liens.push_back({x, x + 5 * Cote});
  const Reseau_Essai R = Reseau_Aleatoire(std::vector<int32_t>(Cote * Cote, 3), Liens, 41);
  const int32_t n = R.Nb_Inconnues();
  auto Solutions = [&](MC_Creux& Q) {
    std::vector<double> V;
    for (int32_t u = 1; u <= n; ++u)
      V.push_back(Q.Solution(u));
    V.push_back(Q.Sigma0);
    return V;
  };
  for (const int32_t Fils : {1, 3}) {
    SCOPED_TRACE(Fils);
    MC_Creux Neuf(Cote * Cote);
    Construit(Neuf, R, 0);
    Neuf.Nb_Fils = Fils;
    Accumule(Neuf, R);
    Neuf.Resout();
    const std::vector<double> Ref = Solutions(Neuf);

    MC_Creux Q(Cote * Cote);
    Construit(Q, R, 0);
    Q.Nb_Fils = Fils;
    Accumule(Q, R);
    Q.Inversion = true;
    Q.Resout();
    Q.Remise_A_Zero();
    Q.Inversion = false;
    Accumule(Q, R);
    Q.Resout();
    std::vector<double> V = Solutions(Q);
    EXPECT_EQ(std::memcmp(Ref.data(), V.data(), V.size() * sizeof(double)), 0);

    // A non-finite coefficient spoils one factorisation, not the next.
    Q.Remise_A_Zero();
    Accumule(Q, R);
    const double Nan = std::nan("");
    Equation(Q, {1, 2, n + 1}, {Nan, 1.0, 0.5}, 1.0);
    Q.Resout();
    Q.Remise_A_Zero();
    Accumule(Q, R);
    Q.Resout();
    V = Solutions(Q);
    EXPECT_EQ(std::memcmp(Ref.data(), V.data(), V.size() * sizeof(double)), 0);
  }
}
