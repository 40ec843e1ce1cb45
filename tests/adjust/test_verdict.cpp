// The global test of sigma nought: its interval against printed tables of the chi-squared
// quantiles, and against the closed form of two degrees of freedom; the verdict on either
// side of the interval and the texts that say it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Verdict.h"

namespace {

// Quantiles 0.025 and 0.975 of chi-squared with R degrees of freedom, as printed tables
// give them, with half a unit of their last decimal.
struct Quantiles_Table {
  int R;
  double Bas, Haut, Demi_Unite;
};

void PrintTo(const Quantiles_Table& t, std::ostream* o) { *o << "r = " << t.R; }

class Intervalle_Table : public ::testing::TestWithParam<Quantiles_Table> {};

// Since r·sigma0² follows chi-squared with r degrees of freedom, squaring each bound and
// multiplying by r gives the quantiles. For r = 10: 0.5698² · 10 ≈ 3.247 and 1.4312² · 10 ≈
// 20.483.
TEST_P(Intervalle_Table, Comme_Les_Quantiles_Imprimes) {
  const Quantiles_Table& t = GetParam();
  double mini = 0, maxi = 0;
  Intervalle_Sigma0(t.R, mini, maxi);
  EXPECT_NEAR(mini * mini * t.R, t.Bas, t.Demi_Unite);
  EXPECT_NEAR(maxi * maxi * t.R, t.Haut, t.Demi_Unite);
  EXPECT_LT(mini, 1.0);
  EXPECT_GT(maxi, 1.0);
}

// The second r = 1 row checks the quantiles to five decimals with a tolerance a hundred times
// tighter.
INSTANTIATE_TEST_SUITE_P(Chi2, Intervalle_Table,
                         ::testing::Values(Quantiles_Table{1, 0.000982, 5.024, 0.0005},
                                           Quantiles_Table{1, 0.000982, 5.02389, 0.000005},
                                           Quantiles_Table{2, 0.0506, 7.378, 0.0005},
                                           Quantiles_Table{5, 0.831, 12.833, 0.0005},
                                           Quantiles_Table{10, 3.247, 20.483, 0.0005},
                                           Quantiles_Table{30, 16.791, 46.979, 0.0005},
                                           Quantiles_Table{100, 74.222, 129.561, 0.0005}),
                         [](const ::testing::TestParamInfo<Quantiles_Table>& i) {
                           // R repeats (two rows have r = 1), so the case index keeps names
                           // unique: r1_0 and r1_1.
                           std::string nom = std::to_string(i.param.R);
                           nom.insert(0, 1, 'r');
                           nom += '_';
                           nom += std::to_string(i.index);
                           return nom;
                         });

// For p = 0.025 the quantile is -2 ln 0.975. Dividing by r = 2 and taking the root gives the lower
// bound sqrt(-ln 0.975), and 0.975 gives the upper.
TEST(Intervalle_Sigma0, Deux_Degres_Comme_La_Loi_Exponentielle) {
  // With two degrees of freedom chi-squared is exponential: q(p) = -2 ln(1 - p).
  double mini = 0, maxi = 0;
  Intervalle_Sigma0(2, mini, maxi);
  EXPECT_NEAR(mini, std::sqrt(-std::log(0.975)), 1e-12);
  EXPECT_NEAR(maxi, std::sqrt(-std::log(0.025)), 1e-12);
}

// At r = 20000, 1.959964 / 200 ≈ 0.0098, so the bounds are about 0.9902 and 1.0098.
TEST(Intervalle_Sigma0, Se_Resserre_Autour_De_Un) {
  // The interval narrows as the redundancy grows, about 1 -+ 1.96 / sqrt(2 r).
  double mini = 0, maxi = 0;
  Intervalle_Sigma0(20000, mini, maxi);
  EXPECT_NEAR(mini, 1 - 1.959964 / std::sqrt(40000.0), 2e-4);
  EXPECT_NEAR(maxi, 1 + 1.959964 / std::sqrt(40000.0), 2e-4);
}

// `Simule` marks simulated readings, and `Derniere_Ligne` is the expected last line of
// `Lignes_Verdict`.
struct Cas_Test_Global {
  const char* Nom;
  int32_t R;
  double Sigma0;
  bool Simule;
  Issue_Test Issue;
  const char* Phrase;
  const char* Derniere_Ligne;
};

// Failure messages print each case by its name.
void PrintTo(const Cas_Test_Global& c, std::ostream* o) { *o << c.Nom; }

class Test_Global : public ::testing::TestWithParam<Cas_Test_Global> {};

TEST_P(Test_Global, Issue_Et_Textes) {
  const Cas_Test_Global& c = GetParam();
  Type_Verdict v;
  v.Calcule = true;
  v.Surabondance = c.R;
  v.Sigma0 = c.Sigma0;
  v.Iterations = 3;
  v.Converge = true;
  Teste_Sigma0(v, c.Simule);
  EXPECT_EQ(v.Issue, c.Issue);
  EXPECT_EQ(Phrase_Verdict(v), c.Phrase);
  const std::vector<std::string> l = Lignes_Verdict(v);
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l.back(), c.Derniere_Ligne);
  // The sigma nought and its interval only where there is a test: with redundancy, on
  // measured readings.
  EXPECT_EQ(l.size(), c.R > 0 && !c.Simule ? 9u : 7u);
  EXPECT_EQ(Avec_Test(v), c.R > 0 && !c.Simule);
  EXPECT_EQ(l[5], "Itérations de la série           :        3, convergée");
}

// r = 10: the interval is [0.5698, 1.4312].
INSTANTIATE_TEST_SUITE_P(
    Verdict, Test_Global,
    ::testing::Values(
        Cas_Test_Global{"Accepte", 10, 1.0, false, Issue_Test::Accepte, "Test global : accepté",
                        "Test global du sigma_0 à 5 %     : accepté"},
        Cas_Test_Global{"Juste_Sous_Le_Haut", 10, 1.431, false, Issue_Test::Accepte, "Test global : accepté",
                        "Test global du sigma_0 à 5 %     : accepté"},
        Cas_Test_Global{"Trop_Grand", 10, 1.432, false, Issue_Test::Trop_Grand, "Test global : sigma_0 trop grand",
                        "Test global du sigma_0 à 5 %     : sigma_0 trop grand : fautes ou écarts types trop petits"},
        Cas_Test_Global{"Trop_Petit", 10, 0.569, false, Issue_Test::Trop_Petit, "Test global : sigma_0 trop petit",
                        "Test global du sigma_0 à 5 %     : sigma_0 trop petit : écarts types trop grands"},
        Cas_Test_Global{"Sans_Surabondance", 0, 0.0, false, Issue_Test::Sans_Surabondance,
                        "Test global : aucun, sans surabondance",
                        "Test global du sigma_0 à 5 %     : aucun, sans surabondance"},
        Cas_Test_Global{"Simule", 10, 3.0, true, Issue_Test::Simule, "Test global : aucun, calcul simulé",
                        "Test global du sigma_0 à 5 %     : aucun, calcul simulé"}),
    [](const ::testing::TestParamInfo<Cas_Test_Global>& i) { return std::string(i.param.Nom); });

// The interval for r = 30 is sqrt(16.791 / 30) ≈ 0.74813 to sqrt(46.979 / 30) ≈ 1.25139. Sigma0
// 1.66789 lies above it, so the last line reports it as too large.
TEST(Verdict, Lignes_Au_Format_Du_Listing) {
  Type_Verdict v;
  v.Calcule = true;
  v.Equations_Mesures = 44;
  v.Equations_Contraintes = 6;
  v.Inconnues_Resolues = 20;
  v.Inconnues_Tenues = 0;
  v.Surabondance = 30;
  v.Iterations = 2;
  v.Converge = false;
  v.Sigma0 = 1.66789;
  Teste_Sigma0(v, false);
  const std::vector<std::string> attendu = {
      "Équations des mesures actives    :       44",
      "Équations de contrainte          :        6",
      "Inconnues résolues               :       20",
      "Inconnues tenues                 :        0",
      "Surabondance                     :       30",
      "Itérations de la série           :        2, non convergée",
      "Sigma_0 final                    :      1.66789",
      "Intervalle du sigma_0 à 95 %     :      0.74813 à      1.25139",
      "Test global du sigma_0 à 5 %     : sigma_0 trop grand : fautes ou écarts types trop petits",
  };
  EXPECT_EQ(Lignes_Verdict(v), attendu);
  // The summary joins the redundancy and the phrase with an en dash.
  EXPECT_EQ(Resume_Verdict(v), "Surabondance : 30 – Test global : sigma_0 trop grand");
}

// A verdict left as constructed gives an empty phrase and an empty summary.
TEST(Verdict, Rien_Avant_Une_Solution) {
  const Type_Verdict v;
  EXPECT_EQ(Phrase_Verdict(v), "");
  EXPECT_EQ(Resume_Verdict(v), "");
}

}  // namespace
