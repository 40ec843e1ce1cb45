/*
 * Checks that Lit_Lignes_Projet reads a project's leading lines through a Curseur_Projet: numbers,
 * three file names and an optional origin. Lues counts the lines consumed, and the cursor is left
 * on the rest.
 */
#include <gtest/gtest.h>

#include <string>

#include "Projet.h"

using namespace plateforme;

// The ninth line holds three origin values, and the tenth stays in the cursor.
TEST(Projet, Neuf_Lignes_Et_La_Suite) {
  const std::string t =
      "1\r\n2 \r\n4\r\n 4.50000000000000E+0001\r\n 1.20000000000000E-0001\r\npts.cor\r\n"
      "obs mes.obs  \r\nres\r\n-1.0E+0001 5 -2.5\r\n 1.0E+0000\r\n";
  Curseur_Projet c(t);
  Lignes_Projet l;
  ASSERT_TRUE(Lit_Lignes_Projet(c, l, false));
  EXPECT_EQ(l.Lues, 9);
  EXPECT_EQ(l.Version, 1);
  EXPECT_EQ(l.UniteAngle, 2);
  EXPECT_EQ(l.NbChiffres, 4);
  EXPECT_EQ(l.Latitude, 45.0);
  EXPECT_EQ(l.CoefRefraction, 0.12);
  EXPECT_EQ(l.NomCoordonnees, "pts.cor");
  EXPECT_EQ(l.NomObservations, "obs mes.obs  ");  // whole line, trailing blanks kept
  EXPECT_EQ(l.NomSortie, "res");
  ASSERT_TRUE(l.Origine_Presente);
  EXPECT_EQ(l.Origine[0], -10.0);
  EXPECT_EQ(l.Origine[1], 5.0);
  EXPECT_EQ(l.Origine[2], -2.5);
  EXPECT_EQ(l.Texte_Origine, "-1.0E+0001 5 -2.5");
  EXPECT_EQ(c.Suite(), " 1.0E+0000\r\n");
}

// A blank ninth line means there is no origin, so Lues stops at 8.
TEST(Projet, Sans_Origine) {
  Curseur_Projet c("1\n1\n3\n45\n0.12\na\nb\nc\n\n  \n");
  Lignes_Projet l;
  ASSERT_TRUE(Lit_Lignes_Projet(c, l, false));
  EXPECT_EQ(l.Lues, 8);
  EXPECT_FALSE(l.Origine_Presente);
  EXPECT_TRUE(l.Texte_Origine.empty());
}

// With fin_vaut_zero, lines missing at the end of the text count as read and take zero or empty,
// so the prior 7 and "x" are reset. Without it, reading stops after 3 lines and fails.
TEST(Projet, Fin_Du_Texte_Selon_La_Regle) {
  for (bool fin_vaut_zero : {false, true}) {
    Curseur_Projet c("1\r\n3\r\n5\r\n");
    Lignes_Projet l;
    l.Latitude = 7;
    l.NomSortie = "x";
    EXPECT_EQ(Lit_Lignes_Projet(c, l, fin_vaut_zero), fin_vaut_zero);
    if (fin_vaut_zero) {
      EXPECT_EQ(l.Lues, 8);
      EXPECT_EQ(l.Latitude, 0.0);
      EXPECT_EQ(l.NomSortie, "");
    } else {
      EXPECT_EQ(l.Lues, 3);
      EXPECT_EQ(l.NbChiffres, 5);
    }
  }
}

TEST(Projet, Arret_A_La_Premiere_Valeur_Illisible) {
  Curseur_Projet c("1\n2\nquatre\n45\n");
  Lignes_Projet l;
  EXPECT_FALSE(Lit_Lignes_Projet(c, l, true));
  EXPECT_EQ(l.Lues, 2);
  EXPECT_EQ(l.UniteAngle, 2);
  Curseur_Projet o("1\n1\n3\n45\n0.12\na\nb\nc\n1 2 z\n");
  EXPECT_FALSE(Lit_Lignes_Projet(o, l, true));
  EXPECT_EQ(l.Lues, 8);
  EXPECT_FALSE(l.Origine_Presente);
}
