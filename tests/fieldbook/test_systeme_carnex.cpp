// The field-book program in what the system and the editors do to a person's files: an
// instrument file saved by an editor that puts a byte-order mark at its start, an export
// ended by the system while it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Arret_Systeme.h"
#include "Essai_Import.h"
#include "Export.h"
#include "Imprime.h"

namespace {

// A GSI-8 file: station S1, its target P1 in both faces and P2, heights on the first line.
std::string Fichier_GSI8() {
  return "110001+00000#S1 \r\n"
         "110001+000000P1 21.322+09123456 22.322+09512340 31..00+00052345 87..10+00001300 88..10+00001550 \r\n"
         "110001+000000P2 21.322+19876543 22.322+10012345 31..00+00048120 \r\n"
         "110001+000000P1 21.322+29123496 22.322+30487700 31..00+00052347 \r\n";
}

// A Geodimeter job whose first line names the station.
std::string Fichier_GDM() { return "2=S1\r\n3=1.55\r\n5=P1\r\n6=1.30\r\n7=12.3456\r\n8=95.1234\r\n9=152.345\r\n"; }

struct Cas_Marque {
  const char* nom;
  std::string (*fichier)();
  void (*importe)(Carnet&, Interface_Carnex&, const std::vector<std::filesystem::path>&);
  const char* extension;
  const char* arbre;
};

void PrintTo(const Cas_Marque& c, std::ostream* o) { *o << c.nom; }

class Systeme_Carnex_Marque : public Essai_Import, public ::testing::WithParamInterface<Cas_Marque> {};

TEST_P(Systeme_Carnex_Marque, Fichier_D_Instrument_Lu_Comme_Sans_Elle) {
  const Cas_Marque& k = GetParam();
  k.importe(c, ui, {Ecrit(std::string("sans.") + k.extension, k.fichier())});
  ASSERT_EQ(Arbre_Texte(c), k.arbre);
  Carnet autre{Collation_Francaise()};
  Interface_Carnet_Test ui_autre;
  k.importe(autre, ui_autre, {Ecrit(std::string("avec.") + k.extension, "\xEF\xBB\xBF" + k.fichier())});
  EXPECT_EQ(Arbre_Texte(autre), k.arbre);
  ASSERT_EQ(ui_autre.Comptes_Rendus.size(), ui.Comptes_Rendus.size());
  for (size_t i = 0; i < ui.Comptes_Rendus.size(); ++i)
    EXPECT_EQ(ui_autre.Comptes_Rendus[i].second, ui.Comptes_Rendus[i].second);
  EXPECT_EQ(autre.ListePoints.Noms(), c.ListePoints.Noms());
  ASSERT_EQ(autre.ListeMesures.Nombre_Mesures(), c.ListeMesures.Nombre_Mesures());
  const TMesure& a = *autre.ListeMesures.Stations()[0]->Enfants[0]->Mesure;
  const TMesure& b = *c.ListeMesures.Stations()[0]->Enfants[0]->Mesure;
  EXPECT_EQ(a.Hz.Moy.Valeur(), b.Hz.Moy.Valeur());
  EXPECT_EQ(a.InfoStation.HApp, b.InfoStation.HApp);
}

INSTANTIATE_TEST_SUITE_P(Formats, Systeme_Carnex_Marque,
                         ::testing::Values(Cas_Marque{"GSI", Fichier_GSI8, ImporteGSI, "gsi", "S1\n  P1\n  P2\n"},
                                           Cas_Marque{"Geodimeter", Fichier_GDM, ImporteGDM, "job", "S1\n  P1\n"}),
                         [](const ::testing::TestParamInfo<Cas_Marque>& i) { return std::string(i.param.nom); });

using Systeme_Carnex = Essai_Import;

#ifndef _WIN32

TEST_F(Systeme_Carnex, Export_Arrete_Retire_Quand_Le_Programme_Ecrit_De_Nouveau_La) {
  ImporteGSI(c, ui, {Ecrit("ST12.GSI", Fichier_GSI8())});
  ASSERT_GT(c.ListeMesures.Nombre_Mesures(), 0u);
  ASSERT_TRUE(Arrete_Pendant([this] {
    Arret_A_L_Ecriture arret("carnet.obs", 2);
    ExporteObservations(c, ui, dossier / "carnet.obs");
  }));
  auto noms = [this] {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dossier.Chemin())) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  };
  ASSERT_EQ(noms().size(), 2u) << ::testing::PrintToString(noms());  // the instrument file, the export begun
  // The program started again saves its field book there.
  Carnet nouveau{Collation_Francaise()};
  Interface_Carnet_Test ui_nouveau;
  ImporteGSI(nouveau, ui_nouveau, {dossier / "ST12.GSI"});
  ASSERT_TRUE(EnregistreImprime(nouveau, ui_nouveau, dossier / "carnet.imp"));
  EXPECT_EQ(noms(), (std::vector<std::string>{"ST12.GSI", "carnet.imp"}));
}

#endif

}  // namespace
