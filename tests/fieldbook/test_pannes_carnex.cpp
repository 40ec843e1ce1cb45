// The two files the field-book program writes, the field book and the observation export,
// made to fail at each of their steps in turn: the old file stays byte for byte, nothing
// stays under a temporary name, a box names the file, the save or the export says it
// failed, and a field book not saved stays marked as changed (the close still asks).
#include <gtest/gtest.h>

#include <iostream>

#include "Export.h"
#include "Imprime.h"
#include "Outils_Carnet.h"
#include "Outils_Test.h"
#include "Pannes_Ecriture.h"

namespace {

enum class Ecrit_Carnex { Imprime, Export };

struct Cas_Sortie_Carnex {
  const char* nom;
  Ecrit_Carnex quoi;
  const char* fichier;
};

class Pannes_Carnex : public ::testing::TestWithParam<Cas_Sortie_Carnex> {
 protected:
  void SetUp() override {
    // Two stations, faces left and right, zenith angles and distances.
    for (const char* s : {"S1", "S2"})
      for (const char* v : {"P1", "P2", "P3"}) {
        Saisie_Essai e{s, v};
        e.hz_cg = "12.3456";
        e.hz_cd = "212.3460";
        e.v_cg = "99.1234";
        e.v_cd = "300.8770";
        e.d1 = "52.345";
        e.d2 = "52.347";
        ASSERT_TRUE(Valide(c, ui, e));
      }
    for (const char* f : {"carnet.imp", "carnet.obs"}) dossier.Ecrit(f, std::string("ancien ") + f + "\r\n");
    avant = Etat_De(dossier.Chemin());
  }
  bool Ecrit(const Cas_Sortie_Carnex& cas) {
    const fs::path chemin = dossier / cas.fichier;
    return cas.quoi == Ecrit_Carnex::Imprime ? EnregistreImprime(c, ui, chemin) : ExporteObservations(c, ui, chemin);
  }

  Dossier_Test dossier;
  Carnet c{Collation_Francaise()};
  Interface_Carnet_Test ui;
  Etat_Dossier avant;
};

TEST_P(Pannes_Carnex, Chaque_Etape_Echoue_A_Son_Tour) {
  const Cas_Sortie_Carnex sortie = GetParam();
  const std::string chemin = (dossier / sortie.fichier).lexically_normal().string();
  std::vector<std::string> ecrits;
  const int n = Chaque_Etape_Echoue(
      dossier.Chemin(), avant, sortie.fichier,
      [&](const Pannes_Ecriture::Cas* cas) {
        c.ImprimeEnregistre = false;
        ui.Boites.clear();
        if (!cas) {
          ASSERT_TRUE(Ecrit(sortie));
          ASSERT_TRUE(ui.Boites.empty());
          return;
        }
        EXPECT_FALSE(Ecrit(sortie));
        ASSERT_EQ(ui.Boites.size(), 1u);
        EXPECT_NE(ui.Boites[0].find(chemin), std::string::npos) << ui.Boites[0];
        EXPECT_FALSE(c.ImprimeEnregistre);
      },
      &ecrits);
  EXPECT_EQ(ecrits, std::vector<std::string>{sortie.fichier});
  // Creation, one write per record or line, flush, close, rename.
  EXPECT_EQ(n, sortie.quoi == Ecrit_Carnex::Imprime ? 6 + 4 : 18 + 4);
}

INSTANTIATE_TEST_SUITE_P(Sorties, Pannes_Carnex,
                         ::testing::Values(Cas_Sortie_Carnex{"Imprime", Ecrit_Carnex::Imprime, "carnet.imp"},
                                           Cas_Sortie_Carnex{"Export", Ecrit_Carnex::Export, "carnet.obs"}),
                         [](const ::testing::TestParamInfo<Cas_Sortie_Carnex>& i) { return i.param.nom; });

}  // namespace
