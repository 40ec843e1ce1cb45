/*
 * Checks the text each refusal function returns for values on both sides of its limits: empty when
 * the value is accepted, otherwise a French message quoting the value and the limit. Each case's
 * name becomes the name of its generated test and is what a failure prints. A last test covers the
 * short number text and the boolean plausibility checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Valeurs.h"

using namespace plateforme;

namespace {

struct Cas_Valeur {
  const char* nom;
  // Takes the value alone, so refusal functions that need more arguments are passed through the
  // one-argument wrappers below.
  std::string (*refus)(double);
  double valeur;
  const char* message;  // empty: the value is taken
};
void PrintTo(const Cas_Valeur& k, std::ostream* os) { *os << k.nom; }

std::string Angle_Gon(double v) { return Refus_Angle(v); }
// With a turn of 360 and the unit "°", 360.5 is refused and both numbers are quoted in the
// message.
std::string Angle_Degres(double v) { return Refus_Angle(v, 360, "°"); }

class Valeurs : public ::testing::TestWithParam<Cas_Valeur> {};

TEST_P(Valeurs, Refusees_Hors_De_Leurs_Limites) {
  const Cas_Valeur& k = GetParam();
  EXPECT_EQ(k.refus(k.valeur), k.message);
}

const double Infini = std::numeric_limits<double>::infinity();

// Limits are probed from both sides: ±400 gon pass but 400.00001 does not; 99999.999 m passes but
// 0 and 100000 m do not.
INSTANTIATE_TEST_SUITE_P(
    Cas, Valeurs,
    ::testing::Values(
        Cas_Valeur{"Angle_Nul", Angle_Gon, 0, ""},
        Cas_Valeur{"Angle_D_Un_Tour", Angle_Gon, 400, ""},
        Cas_Valeur{"Angle_Moins_Un_Tour", Angle_Gon, -400, ""},
        Cas_Valeur{"Angle_Au_Dela", Angle_Gon, 400.00001, "angle de 400.00001 gon, au-delà d'un tour (400 gon)"},
        Cas_Valeur{"Angle_De_1e11", Angle_Gon, 1e11, "angle de 1e+11 gon, au-delà d'un tour (400 gon)"},
        Cas_Valeur{"Angle_Infini", Angle_Gon, -Infini, "angle non numérique"},
        Cas_Valeur{"Angle_Nan", Angle_Gon, std::nan(""), "angle non numérique"},
        Cas_Valeur{"Angle_En_Degres", Angle_Degres, 360.5, "angle de 360.5 °, au-delà d'un tour (360 °)"},
        Cas_Valeur{"Distance_Courte", Refus_Distance, 0.001, ""},
        Cas_Valeur{"Distance_Presque_100_Km", Refus_Distance, 99999.999, ""},
        Cas_Valeur{"Distance_Nulle", Refus_Distance, 0, "distance de 0 m, qui n'est pas positive"},
        Cas_Valeur{"Distance_Negative", Refus_Distance, -1e308, "distance de -1e+308 m, qui n'est pas positive"},
        Cas_Valeur{"Distance_De_100_Km", Refus_Distance, 100000, "distance de 100000 m, au-delà de 100 km"},
        Cas_Valeur{"Distance_Nan", Refus_Distance, std::nan(""), "distance non numérique"},
        Cas_Valeur{"Hauteur_Nulle", Refus_Hauteur, 0, ""},
        Cas_Valeur{"Hauteur_Negative", Refus_Hauteur, -1.5, ""},
        Cas_Valeur{"Hauteur_De_1000_M", Refus_Hauteur, 1000, ""},
        Cas_Valeur{"Hauteur_De_42949_M", Refus_Hauteur, 42949.672, "hauteur de 42949.672 m, au-delà de ±1000 m"},
        Cas_Valeur{"Hauteur_Infinie", Refus_Hauteur, Infini, "hauteur non numérique"}),
    [](const auto& info) { return std::string(info.param.nom); });

// The expected texts are short yet read back as the same value, so 0.1 stays "0.1"; the
// plausibility checks follow the refusal limits.
TEST(Valeurs, Texte_Court_Relit_La_Meme_Valeur) {
  EXPECT_EQ(Texte_Court(1e11), "1e+11");
  EXPECT_EQ(Texte_Court(-0.5), "-0.5");
  EXPECT_EQ(Texte_Court(0.1), "0.1");
  EXPECT_EQ(Texte_Court(123.45678), "123.45678");
  EXPECT_TRUE(Angle_Plausible(399.9));
  EXPECT_FALSE(Distance_Plausible(-1));
  EXPECT_FALSE(Hauteur_Plausible(1000.5));
}

}  // namespace
