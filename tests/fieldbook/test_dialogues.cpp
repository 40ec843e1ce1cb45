// The tolerance and import-precision dialogs as numbers.
#include <gtest/gtest.h>

#include "Dialogues.h"

namespace {

// Each default tolerance comes out right-aligned in eight characters with one decimal.
TEST(Tolerances, Textes_Par_Defaut) {
  auto t = Textes_Tolerances(Tolerances());
  EXPECT_EQ(t[0], "    20.0");
  EXPECT_EQ(t[1], "    20.0");
  EXPECT_EQ(t[2], "     5.0");
}

// Accepted texts are divided by 1000: 10 gives 0.01 and "  30.5" gives 0.0305, so leading blanks
// are allowed.
TEST(Tolerances, Trois_Nombres_Valides_Ou_Rien) {
  Tolerances t;
  EXPECT_TRUE(Lit_Tolerances({"10", "  30.5", "7"}, t));
  EXPECT_DOUBLE_EQ(t.TolPlani, 0.01);
  EXPECT_DOUBLE_EQ(t.TolAlti, 0.0305);
  EXPECT_DOUBLE_EQ(t.TolDist, 0.007);
  // Each set has exactly one bad field: empty, a trailing blank, a letter, or a comma as the
  // decimal mark.
  for (const auto& faux : std::vector<std::array<std::string, 3>>{
           {"", "1", "1"}, {"1", "1 ", "1"}, {"1", "1", "x"}, {"1,5", "1", "1"}}) {
    // u starts as a copy of t, so the three checks below show that a refused set writes nothing.
    Tolerances u = t;
    EXPECT_FALSE(Lit_Tolerances(faux, u));
    EXPECT_EQ(u.TolPlani, t.TolPlani);
    EXPECT_EQ(u.TolAlti, t.TolAlti);
    EXPECT_EQ(u.TolDist, t.TolDist);
  }
}

TEST(Import, Valeur_Saisie_Et_Lue_Dans_Le_Fichier) {
  Precisions_Import p;
  p.PrecDistCste = 0.009;
  // RG 0 means the value is read from the file and 1 means it is typed. Only a typed group's text
  // is converted, divided by 1000: "3" gives 0.003.
  Saisie_Import s;  // design values: read, read, typed
  s.EDistCste = "3";
  ASSERT_TRUE(Lit_Saisie_Import(s, p));
  EXPECT_DOUBLE_EQ(p.PrecDistCste, 0.003);
  EXPECT_FALSE(p.DistDuFichier);
  EXPECT_TRUE(p.HzDuFichier);
  EXPECT_TRUE(p.VDuFichier);
  EXPECT_EQ(p.PrecHzInstr, 0.0);
  EXPECT_DOUBLE_EQ(p.PrecHzPoint, 1.0);
  EXPECT_DOUBLE_EQ(p.PrecDistPpm, 3.0);
  // The distance group switches to read, so PrecDistCste keeps the 0.003 from the first call
  // instead of going back to 0.009.
  s.RGDist = 0;
  s.RGHorz = 1;
  s.EHorzPrec = "0.5";
  ASSERT_TRUE(Lit_Saisie_Import(s, p));
  EXPECT_TRUE(p.DistDuFichier);
  EXPECT_DOUBLE_EQ(p.PrecDistCste, 0.003);  // left as it was
  EXPECT_DOUBLE_EQ(p.PrecHzInstr, 0.0005);
  EXPECT_FALSE(p.HzDuFichier);
}

TEST(Import, Champs_Vides) {
  Precisions_Import p;
  Saisie_Import s;
  // Empty or blank point and ppm fields are taken as zero. The constant field of the typed
  // distance group may not be empty.
  s.EPtHorz = "";
  s.EPtVert = "  ";
  s.EDistPpm = "";
  ASSERT_TRUE(Lit_Saisie_Import(s, p));
  EXPECT_EQ(p.PrecHzPoint, 0.0);
  EXPECT_EQ(p.PrecVPoint, 0.0);
  EXPECT_EQ(p.PrecDistPpm, 0.0);
  s.EDistCste = "";  // in use: a failure
  EXPECT_FALSE(Lit_Saisie_Import(s, p));
}

// A field that does not convert leaves every value as it was, also those before it.
TEST(Import, Un_Champ_Faux_Ne_Change_Rien) {
  Precisions_Import p;
  p.PrecHzInstr = 0.002;
  Saisie_Import s;
  s.RGHorz = s.RGVert = 1;
  s.EHorzPrec = "5";
  s.EPtHorz = "7";
  // "3x" fails after the horizontal fields have converted, yet PrecHzInstr keeps 0.002 and
  // HzDuFichier stays false.
  s.EDistPpm = "3x";
  EXPECT_FALSE(Lit_Saisie_Import(s, p));
  EXPECT_DOUBLE_EQ(p.PrecHzInstr, 0.002);
  EXPECT_EQ(p.PrecHzPoint, 0.0);
  EXPECT_FALSE(p.HzDuFichier);
  EXPECT_FALSE(p.DistDuFichier);
}

}  // namespace
