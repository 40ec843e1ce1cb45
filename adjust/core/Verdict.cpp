/*
 * Turns the least-squares solver's counts and sigma nought into a verdict. Verdict_Solution
 * derives the counts of equations, unknowns and redundancy. Teste_Sigma0 then places sigma nought
 * against the chi-squared interval. Lignes_Verdict, Phrase_Verdict and Resume_Verdict format the
 * result for the listing, a short line and the review.
 */
#include "Verdict.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>

#include "Globales.h"
#include "MoindresCarres.h"
#include "Nombres.h"

namespace {

// The labels, as wide as those of the unknowns' count above them.
constexpr const char* rsequationsmesures = "Équations des mesures actives    : ";
constexpr const char* rsequationscontraintes = "Équations de contrainte          : ";
constexpr const char* rsinconnuesresolues = "Inconnues résolues               : ";
constexpr const char* rsinconnuestenues = "Inconnues tenues                 : ";
constexpr const char* rssurabondance = "Surabondance                     : ";
constexpr const char* rsiterationsserie = "Itérations de la série           : ";
constexpr const char* rssigma0final = "Sigma_0 final                    : ";
constexpr const char* rsintervallesigma0 = "Intervalle du sigma_0 à 95 %     : ";
constexpr const char* rstestglobal = "Test global du sigma_0 à 5 %     : ";

// What the test says, in the listing and in the short line.
const char* Texte_Issue(Issue_Test i) {
  // Any value outside the enum falls through to an empty text.
  switch (i) {
    case Issue_Test::Sans_Surabondance: return "aucun, sans surabondance";
    case Issue_Test::Simule: return "aucun, calcul simulé";
    case Issue_Test::Accepte: return "accepté";
    case Issue_Test::Trop_Grand: return "sigma_0 trop grand : fautes ou écarts types trop petits";
    case Issue_Test::Trop_Petit: return "sigma_0 trop petit : écarts types trop grands";
  }
  return "";
}

std::string Nombre(long long n) { return plateforme::Format_Entier(n, 8); }
std::string Reel(double x) { return plateforme::Format_Colonne(x, 12, 5); }

}  // namespace

void Intervalle_Sigma0(int32_t r, double& minimum, double& maximum) {
  const boost::math::chi_squared loi(static_cast<double>(r));
  // The interval is the square root of each quantile divided by r. For r = 10, the quantiles are
  // about 3.247 and 20.483, so sigma nought must lie between about 0.570 and 1.431.
  minimum = std::sqrt(boost::math::quantile(loi, 0.025) / r);
  maximum = std::sqrt(boost::math::quantile(loi, 0.975) / r);
}

void Teste_Sigma0(Type_Verdict& v, bool simule) {
  // The bounds are zeroed first, so a verdict without redundancy carries no interval from an
  // earlier test.
  v.Sigma0_Min = v.Sigma0_Max = 0;
  if (v.Surabondance <= 0) {
    v.Issue = Issue_Test::Sans_Surabondance;
    return;
  }
  Intervalle_Sigma0(v.Surabondance, v.Sigma0_Min, v.Sigma0_Max);
  // A simulated run keeps its computed interval but is never judged, whatever its sigma nought.
  if (simule)
    v.Issue = Issue_Test::Simule;
  else if (v.Sigma0 > v.Sigma0_Max)
    v.Issue = Issue_Test::Trop_Grand;
  else if (v.Sigma0 < v.Sigma0_Min)
    v.Issue = Issue_Test::Trop_Petit;
  else
    v.Issue = Issue_Test::Accepte;
}

Type_Verdict Verdict_Solution(const Donnees& d, const MC_Plein& s) {
  Type_Verdict v;
  v.Calcule = true;
  int32_t tenues = 0;
  // Colonnes_Tenues holds one flag per unknown; a nonzero flag counts as held.
  for (uint8_t t : s.Colonnes_Tenues()) tenues += t ? 1 : 0;
  // The solver counts one equation more for each unknown it held.
  const int32_t equations = s.Nb_Equations - tenues;
  // The ties of the points to their given values, and the two that keep a levelled frame's
  // third axis vertical: they are no measures.
  v.Equations_Contraintes = d.NbContraintes;
  for (const Type_Repere& r : d.Reperes)
    if (r.AxeVertical) v.Equations_Contraintes += 2;
  // Tracing 120 solver equations with 3 held unknowns gives 117. With 6 constraints and one
  // levelled frame adding 2, there are 8 constraint equations, leaving 109 measure equations.
  v.Equations_Mesures = equations - v.Equations_Contraintes;
  v.Inconnues_Tenues = tenues;
  v.Inconnues_Resolues = s.Nb_Inconnues - tenues;
  // Continuing that example, 50 unknowns minus 3 held leaves 47 solved, so the redundancy is 117 −
  // 47 = 70.
  v.Surabondance = equations - v.Inconnues_Resolues;
  v.Sigma0 = s.Sigma0;
  Teste_Sigma0(v, d.Simuler);
  return v;
}

bool Avec_Test(const Type_Verdict& v) {
  return v.Calcule && v.Surabondance > 0 && v.Issue != Issue_Test::Simule;
}

std::vector<std::string> Lignes_Verdict(const Type_Verdict& v) {
  std::vector<std::string> l;
  l.push_back(rsequationsmesures + Nombre(v.Equations_Mesures));
  l.push_back(rsequationscontraintes + Nombre(v.Equations_Contraintes));
  l.push_back(rsinconnuesresolues + Nombre(v.Inconnues_Resolues));
  l.push_back(rsinconnuestenues + Nombre(v.Inconnues_Tenues));
  l.push_back(rssurabondance + Nombre(v.Surabondance));
  // Iterations and Converge come from the caller, because Verdict_Solution leaves them at their
  // defaults.
  l.push_back(rsiterationsserie + Nombre(v.Iterations) + (v.Converge ? ", convergée" : ", non convergée"));
  // Sigma nought and its interval where there is a test: with redundancy, on measured readings.
  if (Avec_Test(v)) {
    l.push_back(rssigma0final + Reel(v.Sigma0));
    l.push_back(rsintervallesigma0 + Reel(v.Sigma0_Min) + " à " + Reel(v.Sigma0_Max));
  }
  // The test line is always written, so a verdict gives seven lines, or nine when there was a
  // test.
  l.push_back(std::string(rstestglobal) + Texte_Issue(v.Issue));
  return l;
}

std::string Phrase_Verdict(const Type_Verdict& v) {
  if (!v.Calcule) return {};
  switch (v.Issue) {
    // The two failure outcomes are cut to their first clause; the long explanations stay in the
    // listing.
    case Issue_Test::Trop_Grand: return "Test global : sigma_0 trop grand";
    case Issue_Test::Trop_Petit: return "Test global : sigma_0 trop petit";
    default: return std::string("Test global : ") + Texte_Issue(v.Issue);
  }
}

std::string Resume_Verdict(const Type_Verdict& v) {
  if (!v.Calcule) return {};
  // Before any solution the summary is empty, like Phrase_Verdict.
  return "Surabondance : " + plateforme::Format_Entier(v.Surabondance) + " – " + Phrase_Verdict(v);
}
