// The verdict of a series of iterations in plain figures: how many equations and unknowns
// the last solution had, its redundancy, whether the series converged, and the global test
// of the variance factor. With redundancy r, r·s0² follows the chi-squared distribution
// with r degrees of freedom when the standard deviations of the measures are right and no
// measure holds a blunder; the test is two-sided at 5 %, given as the interval that sigma
// nought must lie in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MC_Plein;
struct Donnees;

// What the global test said.
enum class Issue_Test {
  Sans_Surabondance,  // no redundancy: nothing to test
  Simule,             // a simulated run: its readings are not measured
  Accepte,
  Trop_Grand,         // blunders, or standard deviations too small
  Trop_Petit,         // standard deviations too large
};

struct Type_Verdict {
  bool Calcule = false;             // a series has been solved
  int32_t Equations_Mesures = 0;    // equations of the active measures, images and frames
  int32_t Equations_Contraintes = 0;  // of the point constraints and the levelled frames
  int32_t Inconnues_Resolues = 0;
  int32_t Inconnues_Tenues = 0;     // held by the solver, those that no equation reaches included
  int32_t Surabondance = 0;         // equations minus unknowns solved
  int32_t Iterations = 0;           // of the series
  bool Converge = false;
  double Sigma0 = 0;                // the solver's, at the last solution
  double Sigma0_Min = 0;            // the interval of the test, with redundancy
  double Sigma0_Max = 0;
  Issue_Test Issue = Issue_Test::Sans_Surabondance;
};

// The two-sided interval at 5 % of sigma nought with `r` degrees of freedom (r > 0):
// [sqrt(q(0.025)/r), sqrt(q(0.975)/r)], q the quantiles of chi-squared with r degrees.
void Intervalle_Sigma0(int32_t r, double& minimum, double& maximum);

// The figures of the solution that `s` has just made (after Resout, before Remise_A_Zero),
// with the constraints that the last pass of equations counted in `d`, and the test on
// them. The series' iterations and convergence are the caller's to fill in.
Type_Verdict Verdict_Solution(const Donnees& d, const MC_Plein& s);

// The test of `s0` with `r` degrees of freedom, into v (Issue and the interval).
void Teste_Sigma0(Type_Verdict& v, bool simule);

// Whether the series' sigma nought was tested: a series solved with redundancy, on
// measured readings (a simulated run's are computed).
bool Avec_Test(const Type_Verdict& v);

// The lines of the verdict for the listing and the message window.
std::vector<std::string> Lignes_Verdict(const Type_Verdict& v);
// One short line: "Test global : accepté" and the like; empty before any solution.
std::string Phrase_Verdict(const Type_Verdict& v);
// The line of the review beside its sigma nought: the redundancy and the short line.
std::string Resume_Verdict(const Type_Verdict& v);
