/*
 * Checks the number routines against fixed tables: reading reals and 32-bit integers as the files
 * write them, writing them in fixed, exponent and column formats, staying the same under a French
 * locale, and trimming blanks. Each case gives a text or value and the exact result, and readers
 * are checked on both their verdict and the value they leave in the output variable.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "Nombres.h"

using namespace plateforme;

struct Cas_Reel {
  const char* texte;
  bool valide;
  double valeur;
};

TEST(Nombres, Reels_Selon_La_Grammaire_Des_Fichiers) {
  // The grammar shown: an optional sign, digits with a point on either side or none, and an
  // optional exponent with digits. Leading spaces or tabs pass but a trailing blank fails, and a
  // comma, hex, inf or nan fail. 1e400 overflows and is refused, while 1e-400 underflows and is
  // read as 0.
  const Cas_Reel cas[] = {
      {"100.0", true, 100.0},  {"  -2.5", true, -2.5},   {"+3", true, 3},        {"1e3", true, 1000},
      {"1.5E-2", true, 0.015}, {"2.E+1", true, 20},      {".5", true, 0.5},      {"-.25", true, -0.25},
      {"7.", true, 7},         {"0", true, 0},           {"\t12", true, 12},     {"1,5", false, 0},
      {"", false, 0},          {"   ", false, 0},       {"abc", false, 0},      {"1.5x", false, 0},
      {"1.5 ", false, 0},      {"e5", false, 0},         {"1e", false, 0},       {"1e+", false, 0},
      {"inf", false, 0},       {"nan", false, 0},        {"0x10", false, 0},     {"--1", false, 0},
      {"+-1", false, 0},       {".", false, 0},          {"1e400", false, 0},    {"1e-400", true, 0},
  };
  for (const auto& c : cas) {
    // Starting at -99 proves that a refused text sets the value to 0 rather than leaving it as it
    // was.
    double v = -99;
    EXPECT_EQ(Lit_Reel(c.texte, v), c.valide) << '"' << c.texte << '"';
    EXPECT_EQ(v, c.valeur) << '"' << c.texte << '"';
  }
}

// 2.0 and 1e2 are refused though whole. The range is exactly int32, and -2147483648 is written as
// -2147483647 - 1 because 2147483648 alone does not fit an int literal.
TEST(Nombres, Entiers_Refusent_Les_Decimales) {
  struct {
    const char* texte;
    bool valide;
    int32_t valeur;
  } cas[] = {{"1", true, 1},          {" -7", true, -7},           {"+12", true, 12},
             {"1.5", false, 0},       {"2.0", false, 0},           {"1e2", false, 0},
             {"", false, 0},          {"-", false, 0},             {"2147483647", true, 2147483647},
             {"-2147483648", true, -2147483647 - 1}, {"2147483648", false, 0}, {"12a", false, 0}};
  for (const auto& c : cas) {
    int32_t v = -99;
    EXPECT_EQ(Lit_Entier(c.texte, v), c.valide) << c.texte;
    EXPECT_EQ(v, c.valeur) << c.texte;
  }
}

TEST(Nombres, Formats_Fixes_Comme_Printf) {
  EXPECT_EQ(Format_Fixe(45.3012, 12, 4), "     45.3012");
  // The sign of a value rounded to zero is kept: -0.00004 becomes -0.0000.
  EXPECT_EQ(Format_Fixe(-0.00004, 8, 4), " -0.0000");
  EXPECT_EQ(Format_Fixe(2.5, 0, 0), "2");      // to nearest, ties to even as printf does
  EXPECT_EQ(Format_Fixe(1.0, 12, 8), "  1.00000000");
  // A width smaller than the text widens the field, so 3 still gives eight characters.
  EXPECT_EQ(Format_Fixe(123456.789, 3, 1), "123456.8");  // never cut
  EXPECT_EQ(Format_Entier(7, 4), "   7");
  EXPECT_EQ(Format_Entier(-12), "-12");
}

// The second argument counts significant digits and the third counts exponent digits, with one
// leading place for the sign. For 10 and 2 that is 1+1+1+9+1+1+2 = 16 characters, and for 17 and 3
// it is 24.
TEST(Nombres, Formats_Exposant_Du_Fichier_De_Chantier) {
  EXPECT_EQ(Format_Exposant(45.0f, 10, 2), " 4.500000000E+01");
  EXPECT_EQ(Format_Exposant(0.125f, 10, 2), " 1.250000000E-01");
  // A float argument shows the float's own digits, so 0.12f prints 1.199999973.
  EXPECT_EQ(Format_Exposant(0.12f, 10, 2), " 1.199999973E-01");
  EXPECT_EQ(Format_Exposant(0.0, 17, 3), " 0.0000000000000000E+000");
  EXPECT_EQ(Format_Exposant(1.0, 17, 3), " 1.0000000000000000E+000");
  EXPECT_EQ(Format_Exposant(-2.5, 17, 3), "-2.5000000000000000E+000");
  EXPECT_EQ(Format_Exposant(1234567.0, 17, 3), " 1.2345670000000000E+006");
  EXPECT_EQ(Format_Exposant(1e-120, 17, 3), " 9.9999999999999998E-121");  // 17 digits of the double
  EXPECT_EQ(Format_Exposant(45.0f, 10, 2).size(), 16u);
  EXPECT_EQ(Format_Exposant(-1.0 / 3, 17, 3).size(), 24u);
}

TEST(Nombres, Independants_De_La_Locale) {
  // A French locale, where it exists, must change nothing.
  const char* ancienne = std::setlocale(LC_ALL, nullptr);
  // The name is copied because a later setlocale call may overwrite the returned string. If
  // fr_FR.UTF-8 does not exist, the locale stays as it was.
  std::string sauve = ancienne ? ancienne : "C";
  std::setlocale(LC_ALL, "fr_FR.UTF-8");
  double v;
  EXPECT_TRUE(Lit_Reel("1.25", v));
  EXPECT_EQ(v, 1.25);
  EXPECT_FALSE(Lit_Reel("1,25", v));
  EXPECT_EQ(Format_Fixe(1.25, 0, 2), "1.25");
  std::setlocale(LC_ALL, sauve.c_str());
}

// A finite value is right-aligned in the width. When it is too wide it gets one leading space:
// 123456.78 at width 8 gives " 123456.78", while 12345.68 fills exactly 8. Infinities and NaN fill
// the width with stars.
TEST(Nombres, Colonne_Elargie_Pour_Un_Nombre_Etoiles_Pour_Le_Reste) {
  struct {
    double valeur;
    int largeur, decimales;
    std::string attendu;
  } cas[] = {
      {1.5, 8, 2, "    1.50"},          {-0.004, 8, 2, "   -0.00"},      {12345.678, 8, 2, "12345.68"},
      {123456.78, 8, 2, " 123456.78"},  {-5e10, 8, 2, " -50000000000.00"},
      {6862123.4567, 10, 3, " 6862123.457"}, {1e30, 9, 1, " 1000000000000000019884624838656.0"},
      {1e300, 12, 4, std::string(1, ' ').append(Format_Fixe(1e300, 0, 4))},
      {HUGE_VAL, 8, 2, "********"},     {-HUGE_VAL, 9, 1, "*********"},  {std::nan(""), 7, 1, "*******"},
      {-9999999.9, 10, 1, "-9999999.9"}, {0.0, 15, 3, "          0.000"},
  };
  for (const auto& c : cas) EXPECT_EQ(Format_Colonne(c.valeur, c.largeur, c.decimales), c.attendu) << c.valeur;
}

#include "Blancs.h"

// Blanks are spaces: a tab or a control character stays part of the text.
TEST(Blancs, Espaces_Aux_Deux_Bouts) {
  EXPECT_EQ(Sans_Blancs("  12/5 "), "12/5");
  EXPECT_EQ(Sans_Blancs("a b"), "a b");
  EXPECT_EQ(Sans_Blancs("   "), "");
  EXPECT_EQ(Sans_Blancs(""), "");
  EXPECT_EQ(Sans_Blancs("\t5 "), "\t5");
  EXPECT_TRUE(Que_Des_Blancs(""));
  EXPECT_TRUE(Que_Des_Blancs("   "));
  EXPECT_FALSE(Que_Des_Blancs(" \t "));
  EXPECT_FALSE(Que_Des_Blancs(" x"));
}
