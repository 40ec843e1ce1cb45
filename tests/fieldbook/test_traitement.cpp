// Face means, gaps and their colours against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "Traitement.h"

namespace {

// One horizontal case: each face reading is optional, and the expected mean, gap text and mean
// text were worked out by hand from the rule written above the instantiation.
struct Cas_Horizontal {
  const char* nom;
  std::optional<double> cg, cd;
  double moyenne;           // by hand
  const char* ecart;        // HorEcart, "" when one face only
  const char* texte_moyenne;
};

class Horizontal : public ::testing::TestWithParam<Cas_Horizontal> {};

// For one-face cases, an empty HorEcart text is expected. For example, CD_Seul_150 gives a mean of
// 150 + 200 = 350.
TEST_P(Horizontal, Moyenne_Et_Ecart) {
  const Cas_Horizontal& k = GetParam();
  TMesure m;
  // The comma sets both the reading and its Lu flag. CalculHorizontal only uses a face whose flag
  // is 1, so an unset face stays absent.
  if (k.cg) m.Hz.Lect[CG] = Etendu::De(*k.cg), m.Hz.Lu[CG] = 1;
  if (k.cd) m.Hz.Lect[CD] = Etendu::De(*k.cd), m.Hz.Lu[CD] = 1;
  Etiquettes_Resultat e;
  // Juste_Sous_Zero traced: e = 0.0010 - (199 - 200) = 1.0010, and the mean 0.0010 - 0.5005 =
  // -0.4995 is brought back into the turn as 399.5005.
  CalculHorizontal(m, Tolerances(), e);
  EXPECT_NEAR(m.Hz.Moy.Valeur(), k.moyenne, 1e-9);
  EXPECT_EQ(e.HorEcart.Texte, k.ecart);
  EXPECT_EQ(e.HorMoyenne.Texte, k.texte_moyenne);
}

// e = CG - (CD - 200), brought into [-200, 200]; the mean is CG - e/2, brought into one
// turn [0, 400).
INSTANTIATE_TEST_SUITE_P(
    Cas, Horizontal,
    ::testing::Values(
        Cas_Horizontal{"Autour_De_Zero", 0.0010, 199.9990, 0.0000, "    0.0020", "    0.0000"},
        Cas_Horizontal{"Au_Dela_De_400", 399.9990, 200.0030, 0.0010, "   -0.0040", "    0.0010"},
        Cas_Horizontal{"Juste_Sous_Zero", 0.0010, 199.0, 399.5005, "    1.0010", "  399.5005"},
        Cas_Horizontal{"CD_Apres_Zero", 0.0030, 200.0010, 0.0020, "    0.0020", "    0.0020"},
        Cas_Horizontal{"CG_Avant_400_CD_Avant_200", 399.9995, 199.9985, 399.9990, "    0.0010", "  399.9990"},
        Cas_Horizontal{"Ecart_De_200_Exact", 123.4567, 323.4567, 123.4567, "    0.0000", "  123.4567"},
        Cas_Horizontal{"CD_Sous_200", 200.0010, 0.0010, 200.0010, "    0.0000", "  200.0010"},
        Cas_Horizontal{"CG_Seul", 123.4567, std::nullopt, 123.4567, "", "  123.4567"},
        Cas_Horizontal{"CD_Seul_150", std::nullopt, 150.0, 350.0, "", "  350.0000"},
        Cas_Horizontal{"CD_Seul_250", std::nullopt, 250.0, 50.0, "", "   50.0000"},
        Cas_Horizontal{"CD_Seul_200", std::nullopt, 200.0, 0.0, "", "    0.0000"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A second call with no face present leaves Hz.Moy and the mean text as the first call set them,
// and empties only the gap text.
TEST(Horizontal_Sans_Face, Garde_La_Moyenne_Precedente) {
  TMesure m;
  m.Hz.Lect[CG] = Etendu::De(12.5);
  m.Hz.Lu[CG] = 1;
  Etiquettes_Resultat e;
  CalculHorizontal(m, Tolerances(), e);
  // Clearing the flag keeps the reading itself, so only Lu tells CalculHorizontal that the face is
  // gone.
  m.Hz.Lu[CG] = 0;
  CalculHorizontal(m, Tolerances(), e);
  EXPECT_EQ(m.Hz.Moy.Valeur(), 12.5);
  EXPECT_EQ(e.HorMoyenne.Texte, "   12.5000");
  EXPECT_EQ(e.HorEcart.Texte, "");
}

// Expected vertical mean, VertZ0 text (empty with one face) and its colour for each case.
struct Cas_Vertical {
  const char* nom;
  std::optional<double> cg, cd;
  double moyenne;
  const char* z0;
  Couleur couleur;
};

class Vertical : public ::testing::TestWithParam<Cas_Vertical> {};

TEST_P(Vertical, Moyenne_Et_Somme) {
  const Cas_Vertical& k = GetParam();
  TMesure m;
  if (k.cg) m.V.Lect[CG] = Etendu::De(*k.cg), m.V.Lu[CG] = 1;
  if (k.cd) m.V.Lect[CD] = Etendu::De(*k.cd), m.V.Lu[CD] = 1;
  Etiquettes_Resultat e;
  // Deux_Faces traced: (95 - 305.0010 + 400) / 2 = 94.9995, and VertZ0 shows the sum 400.0010. For
  // CD_Seul, the mean is 400 - 305 = 95.
  CalculVertical(m, Tolerances(), e);
  EXPECT_NEAR(m.V.Moy.Valeur(), k.moyenne, 1e-9);
  EXPECT_EQ(e.VertZ0.Texte, k.z0);
  // The colour is only meaningful when a sum is shown, so it is skipped for one-face cases, whose
  // VertZ0 is empty.
  if (*k.z0) {
    EXPECT_EQ(e.VertZ0.Teinte, k.couleur);
  }
}

// Moy = (CG - CD + 400) / 2; VertZ0 shows CG + CD.
INSTANTIATE_TEST_SUITE_P(
    Cas, Vertical,
    ::testing::Values(Cas_Vertical{"Deux_Faces", 95.0, 305.0010, 94.9995, "  400.0010", Couleur::Verte},
                      Cas_Vertical{"Hors_Tolerance", 99.9800, 300.0500, 99.9650, "  400.0300", Couleur::Rouge},
                      Cas_Vertical{"Somme_Sous_400", 100.0100, 299.9800, 100.0150, "  399.9900", Couleur::Verte},
                      Cas_Vertical{"CG_Seul", 95.0, std::nullopt, 95.0, "", Couleur::Texte},
                      Cas_Vertical{"CD_Seul", std::nullopt, 305.0, 95.0, "", Couleur::Texte}),
    [](const auto& info) { return std::string(info.param.nom); });

// Up to three distance readings, the expected mean and its text, and the deviation text with its
// colour. The deviation is empty when a single reading is present.
struct Cas_Distance {
  const char* nom;
  std::optional<double> d1, d2, d3;
  double moyenne;
  const char* texte_moyenne;
  const char* ecart;
  Couleur couleur;
};

class Distance : public ::testing::TestWithParam<Cas_Distance> {};

TEST_P(Distance, Moyenne_Et_Ecart) {
  const Cas_Distance& k = GetParam();
  TMesure m;
  const std::optional<double> d[3] = {k.d1, k.d2, k.d3};
  for (int i = 0; i < 3; ++i)
    if (d[i]) m.Distances.Lect[i] = Etendu::De(*d[i]), m.Distances.Lu[i] = 1;
  m.Distances.ConstPrisme = -17.5f;  // never in the mean
  Etiquettes_Resultat e;
  // The last argument ends up in Distances.TypeDist when at least one reading is present.
  CalculDistance(m, Tolerances(), e, 1);
  EXPECT_NEAR(m.Distances.Moy.Valeur(), k.moyenne, 1e-9);
  EXPECT_EQ(m.Distances.TypeDist, 1);
  EXPECT_EQ(e.DMoyenne.Texte, k.texte_moyenne);
  EXPECT_EQ(e.DEcart.Texte, k.ecart);
  // Trois_Distances traced: the mean is 100.0046667, the farthest reading 100.010 lies 0.0053 from
  // it, and that is red. Deux_Distances gives 0.0002, which is green.
  if (*k.ecart) {
    EXPECT_EQ(e.DEcart.Teinte, k.couleur);
  }
}

// Mean of the readings present; the deviation is the largest distance to the mean.
INSTANTIATE_TEST_SUITE_P(
    Cas, Distance,
    ::testing::Values(
        Cas_Distance{"Trois_Distances", 100.000, 100.004, 100.010, 100.0046666666667, "  100.0047", "    0.0053", Couleur::Rouge},
        Cas_Distance{"Deux_Distances", 56.7890, 56.7894, std::nullopt, 56.7892, "   56.7892", "    0.0002", Couleur::Verte},
        Cas_Distance{"Premiere_Et_Troisieme", 10.0, std::nullopt, 10.004, 10.002, "   10.0020", "    0.0020", Couleur::Verte},
        Cas_Distance{"Une_Seule", std::nullopt, 56.7892, std::nullopt, 56.7892, "   56.7892", "", Couleur::Texte}),
    [](const auto& info) { return std::string(info.param.nom); });

// With no reading flagged, the mean is set to 0, but TypeDist and the DMoyenne text keep what the
// earlier call with one reading of 42 gave them.
TEST(Distance_Sans_Lecture, Moyenne_Nulle_Et_Textes_Gardes) {
  TMesure m;
  m.Distances.Lect[0] = Etendu::De(42.0);
  m.Distances.Lu[0] = 1;
  Etiquettes_Resultat e;
  CalculDistance(m, Tolerances(), e, 0);
  m.Distances.Lu[0] = 0;
  CalculDistance(m, Tolerances(), e, 1);
  EXPECT_EQ(m.Distances.Moy.Valeur(), 0.0);
  EXPECT_EQ(m.Distances.TypeDist, 0);  // left as it was
  EXPECT_EQ(e.DMoyenne.Texte, "   42.0000");
}

// Colours at a tolerance, just below and just above it: green only strictly inside. The
// readings make the gap exactly equal to the tolerance (binary fractions, or 0.02 - 0).
struct Cas_Couleur {
  const char* nom;
  int bloc;  // 0 horizontal, 1 vertical, 2 distance
  double tolerance;
  double lecture;  // CG of the block (the other face or distance fixed below)
  Couleur attendue;
};

class Couleurs : public ::testing::TestWithParam<Cas_Couleur> {};

// Each block puts its gap exactly at, just under or just over the tolerance through the single
// reading k.lecture, and checks only the colour of its own result box.
TEST_P(Couleurs, Contre_La_Tolerance) {
  const Cas_Couleur& k = GetParam();
  Tolerances t;
  TMesure m;
  Etiquettes_Resultat e;
  if (k.bloc == 0) {
    t.TolPlani = k.tolerance;
    m.Hz.Lect[CG] = Etendu::De(k.lecture);
    // With CD at 200, e = CG - (200 - 200), so the horizontal gap equals the CG reading itself.
    m.Hz.Lect[CD] = Etendu::De(200.0);
    m.Hz.Lu = {1, 1};
    CalculHorizontal(m, t, e);
    EXPECT_EQ(e.HorEcart.Teinte, k.attendue);
  } else if (k.bloc == 1) {
    t.TolAlti = k.tolerance;
    m.V.Lect[CG] = Etendu::De(k.lecture);
    // With CD at 300, the sum CG + 300 exceeds 400 by CG - 100. For example, 100.015625 gives
    // 0.015625.
    m.V.Lect[CD] = Etendu::De(300.0);
    m.V.Lu = {1, 1};
    CalculVertical(m, t, e);
    EXPECT_EQ(e.VertZ0.Teinte, k.attendue);
  } else {
    t.TolDist = k.tolerance;
    // With D1 at 100 and only two readings, each lies (D2 - 100) / 2 from their mean. For example,
    // 100.015625 gives 0.0078125.
    m.Distances.Lect[0] = Etendu::De(100.0);
    m.Distances.Lect[1] = Etendu::De(k.lecture);
    m.Distances.Lu = {1, 1, 0};
    CalculDistance(m, t, e, 0);
    EXPECT_EQ(e.DEcart.Teinte, k.attendue);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Couleurs,
    ::testing::Values(
        // Horizontal, default tolerance 0.02: e = CG - (200 - 200) = CG.
        Cas_Couleur{"Horizontal_Egal", 0, 0.02, 0.02, Couleur::Rouge},
        Cas_Couleur{"Horizontal_Juste_Dessous", 0, 0.02, 0.0199, Couleur::Verte},
        Cas_Couleur{"Horizontal_Juste_Dessus", 0, 0.02, 0.0201, Couleur::Rouge},
        Cas_Couleur{"Horizontal_Dix_Milligon", 0, 10.0 / 1000, 0.01, Couleur::Rouge},
        // Vertical, tolerance 2^-6 gon: s - 400 = CG - 100.
        Cas_Couleur{"Vertical_Egal", 1, 0.015625, 100.015625, Couleur::Rouge},
        Cas_Couleur{"Vertical_Juste_Dessous", 1, 0.015625, 100.0156, Couleur::Verte},
        Cas_Couleur{"Vertical_Juste_Dessus", 1, 0.015625, 100.0157, Couleur::Rouge},
        // Distance, tolerance 2^-7 m: d = (D2 - 100) / 2.
        Cas_Couleur{"Distance_Egal", 2, 0.0078125, 100.015625, Couleur::Rouge},
        Cas_Couleur{"Distance_Juste_Dessous", 2, 0.0078125, 100.0156, Couleur::Verte},
        Cas_Couleur{"Distance_Juste_Dessus", 2, 0.0078125, 100.0157, Couleur::Rouge}),
    [](const auto& info) { return std::string(info.param.nom); });

// Nom_Court keeps at most eight bytes in a single-byte code page, and Longueur counts the bytes
// kept.
TEST(Nom_Court, Code_Page_Et_Huit_Octets) {
  Nom_Court n;
  n.Affecte_Utf8("STATION10");
  EXPECT_EQ(n.Texte(), "STATION1");
  n.Affecte_Utf8("Été");  // É and é are single bytes of Windows-1252
  EXPECT_EQ(n.Texte(), "\xC9t\xE9");
  // Caracteres[3] was 'T' from STATION1, and a three-byte name does not overwrite it.
  EXPECT_EQ(n.Longueur, 3);
  // The bytes past a shorter name stay as they were.
  EXPECT_EQ(n.Caracteres[3], 'T');
  // A character with a code-page byte, like the euro sign, takes that byte, and one without any
  // becomes '?'.
  n.Affecte_Utf8("A\u20ACB\u4E2D");  // the euro sign is 0x80, a CJK character is outside
  EXPECT_EQ(n.Texte(), "A\x80" "B?");
  // The limit is counted after encoding: nine é are nine bytes, cut to eight.
  n.Affecte_Utf8("ééééééééé");  // 9 characters, 9 bytes after encoding
  EXPECT_EQ(n.Longueur, 8);
}

}  // namespace
