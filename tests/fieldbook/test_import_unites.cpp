// The units that Sokkia SDR33 and Topcon GTS-7 files declare, read and converted: each
// fixture of tests/data/carnex, written from the formats' public descriptions, holds the
// same set-up in another unit, and imports to the readings worked out by hand; its export
// is that of the file in gon and metres, and the adjustment program reads it.
#include <gtest/gtest.h>

#include <cmath>

#include "Export.h"
#include "Essai_Import.h"
#include "Fichiers.h"
#include "Formate.h"

namespace {

const double Pied = 0.3048;  // m

using Unites_Test = Essai_Import;

using Lecteur = void (*)(Carnet&, Interface_Carnex&, const std::vector<fs::path>&);

struct Cas_Unites {
  const char* nom;
  Lecteur lecteur;
  const char* fichier;
  const char* reference;  // the same survey in gon and metres (none for a file in feet,
                          // whose metres are not those of the reference to 0.1 mm)
  // Expected, in gon and metres: the station's first target, face left then face right
  // (NaN: the face is not read; a distance 0: none).
  double hz[2], v[2], d[2];
  double ha, hv;
};
void PrintTo(const Cas_Unites& k, std::ostream* os) { *os << k.nom; }

class Unites_Declarees : public Essai_Import, public ::testing::WithParamInterface<Cas_Unites> {};

TEST_P(Unites_Declarees, Lues_Et_Converties) {
  const Cas_Unites& k = GetParam();
  k.lecteur(c, ui, {Fixture(k.fichier)});
  EXPECT_EQ(ui.Boites, std::vector<std::string>{});
  EXPECT_TRUE(ui.Comptes_Rendus.empty()) << Compte()[0];
  ASSERT_GE(c.ListeMesures.Nombre_Mesures(), 1u);
  const TMesure& m = Mesure(0, 0);
  for (int f = 0; f < 2; ++f) {
    if (std::isnan(k.hz[f])) {
      EXPECT_FALSE(m.Hz.Present(f) || m.V.Present(f)) << f;
      continue;
    }
    ASSERT_TRUE(m.Hz.Present(f) && m.V.Present(f)) << f;
    EXPECT_NEAR(m.Hz.Lect[f].Valeur(), k.hz[f], 1e-9) << f;
    EXPECT_NEAR(m.V.Lect[f].Valeur(), k.v[f], 1e-9) << f;
    if (k.d[f] != 0) {
      ASSERT_TRUE(m.Distances.Present(f)) << f;
      EXPECT_NEAR(m.Distances.Lect[f].Valeur(), k.d[f], 1e-9) << f;
    }
  }
  EXPECT_FLOAT_EQ(m.InfoStation.HApp, static_cast<float>(k.ha));
  EXPECT_FLOAT_EQ(m.InfoVisee.HVise, static_cast<float>(k.hv));
  // Exported, the file gives the lines of the same survey written in gon and metres.
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "a.obs"));
  if (*k.reference) {
    Carnet r;
    Interface_Carnet_Test u;
    k.lecteur(r, u, {Fixture(k.reference)});
    ASSERT_TRUE(ExporteObservations(r, u, dossier / "reference.obs"));
    EXPECT_EQ(dossier.Lit("a.obs"), dossier.Lit("reference.obs"));
  }
  Donnees d;
  Relit_Observations(d, dossier, "1 ST1 0 0 0 0.01 0.01\r\n1 S1 0 0 0 0.01 0.01\r\n0 R1 10 0 0 0 0\r\n0 P1 0 10 0 0 0\r\n",
                     "a.obs");
  EXPECT_FALSE(d.ErreurDonnees);
  EXPECT_TRUE(d.Memo.empty());
  EXPECT_EQ(Directions_Sans_Tour(d), std::vector<std::string>{});
}

const double Nan = std::nan("");

// Degrees, minutes, seconds to gon.
double Dms(double d, double m, double s) { return (d + m / 60 + s / 3600) * 400 / 360; }

INSTANTIATE_TEST_SUITE_P(
    Cas, Unites_Declarees,
    ::testing::Values(
        // Column 41 of the header: 1 degrees (decimal), 2 gon, 4 mils; column 42: 1
        // metres, 2 feet. 201.77778 degrees = 224.19753 gon.
        Cas_Unites{"SDR33_Degres", ImporteSDR, "sdr33_degres.crd", "sdr33_gon.crd",
                   {201.77778 * 400 / 360, 21.77778 * 400 / 360}, {80.28583 * 400 / 360, 279.71417 * 400 / 360},
                   {123.456, 123.458}, 1.62, 1.75},
        Cas_Unites{"SDR33_Gon", ImporteSDR, "sdr33_gon.crd", "sdr33_gon.crd", {224.19753, 24.19753},
                   {89.20648, 310.79352}, {123.456, 123.458}, 1.62, 1.75},
        Cas_Unites{"SDR33_Mils", ImporteSDR, "sdr33_mils.crd", "sdr33_gon.crd", {3587.16048 / 16, 387.16048 / 16},
                   {1427.30368 / 16, 4972.69632 / 16}, {123.456, 123.458}, 1.62, 1.75},
        Cas_Unites{"SDR33_Pieds", ImporteSDR, "sdr33_pieds.crd", "", {224.19753, 24.19753},
                   {89.20648, 310.79352}, {405.0394 * Pied, 405.0459 * Pied}, 5.3150 * Pied, 5.7415 * Pied},
        // "UNITS M,D": metres, degrees written DDD.MMSS; 45 degrees = 50 gon, 87 degrees
        // 46' 35" = 97.52932 gon.
        Cas_Unites{"GTS7_Degres", ImporteGTS, "gts7_degres.gts7", "gts7_gon.gts7", {Dms(45, 0, 0), Nan},
                   {Dms(87, 46, 35.0), Nan}, {0, 0}, 1.55, 1.3},
        Cas_Unites{"GTS7_Gon", ImporteGTS, "gts7_gon.gts7", "gts7_gon.gts7", {50, Nan}, {97.52932, Nan}, {0, 0}, 1.55,
                   1.3},
        Cas_Unites{"GTS7_Pieds", ImporteGTS, "gts7_pieds.gts7", "", {50, Nan}, {97.52932, Nan}, {0, 0},
                   5.085 * Pied, 4.265 * Pied}),
    [](const auto& info) { return std::string(info.param.nom); });

// The second target of the GTS-7 files: two faces, in degrees, minutes and seconds.
TEST_F(Unites_Test, GTS7_Degres_Minutes_Secondes_Des_Deux_Faces) {
  ImporteGTS(c, ui, {Fixture("gts7_degres.gts7")});
  ASSERT_EQ(Arbre_Texte(c), "S1\n  R1\n  P1\n");
  const TMesure& p1 = Mesure(0, 1);
  EXPECT_NEAR(p1.Hz.Lect[CG].Valeur(), Dms(120, 30, 15.0), 1e-9);
  EXPECT_NEAR(p1.V.Lect[CG].Valeur(), Dms(92, 13, 24.0), 1e-9);
  EXPECT_NEAR(p1.Hz.Lect[CD].Valeur(), Dms(300, 30, 15.0), 1e-9);
  EXPECT_NEAR(p1.V.Lect[CD].Valeur(), Dms(267, 46, 36.0), 1e-9);
  EXPECT_NEAR(p1.V.Moy.Valeur(), Dms(92, 13, 24.0), 1e-9);
  EXPECT_NEAR(p1.Distances.Moy.Valeur(), 52.346, 1e-12);
}

// A unit the reader cannot convert refuses the file, with a message that names it; nothing
// of the file enters the field book.
struct Cas_Inconnue {
  const char* nom;
  Lecteur lecteur;
  const char* fichier;
  std::string message;
};
void PrintTo(const Cas_Inconnue& k, std::ostream* os) { *os << k.nom; }

class Unite_Inconnue : public Essai_Import, public ::testing::WithParamInterface<Cas_Inconnue> {};

TEST_P(Unite_Inconnue, Refuse_Le_Fichier) {
  const Cas_Inconnue& k = GetParam();
  const fs::path f = Fixture(k.fichier);
  k.lecteur(c, ui, {f});
  EXPECT_TRUE(c.ListeMesures.Vide());
  EXPECT_EQ(ui.Boites, std::vector<std::string>{plateforme::Formate(k.message, {plateforme::Nom_Complet({}, f.string())})});
  EXPECT_EQ(ui.Dialogues.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Unite_Inconnue,
    ::testing::Values(Cas_Inconnue{"SDR33", ImporteSDR, "sdr33_unite_inconnue.crd",
                                   "Le fichier %s donne ses angles dans l'unité de code 3 (colonne 41 de la ligne 1), "
                                   "que l'import ne sait pas convertir (1 degrés, 2 gon, 4 mils) : il n'est pas importé"},
                      Cas_Inconnue{"GTS7", ImporteGTS, "gts7_unite_inconnue.gts7",
                                   "Le fichier %s donne ses angles dans l'unité « X » (ligne 2 : UNITS   M,X), que "
                                   "l'import ne sait pas convertir (G gon, D degrés) : il n'est pas importé"}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
