// Every measurement under its own station: whatever was typed, opened, imported or loaded
// before, a measurement goes under a station node whose text is its station; a station
// edit or a renaming reaches every record of that station and no other; the form keeps
// showing the measurement it shows while a file is imported.
#include <gtest/gtest.h>

#include <sstream>

#include "Export.h"
#include "Essai_Import.h"
#include "Fichiers_Instruments.h"
#include "Imprime.h"

namespace {

struct Stations_Test : Essai_Import {
  void SetUp() override { ui.Tout_Saisi = true; }
  Saisie_Essai Visee(const char* station, const char* vise, const char* hz) {
    Saisie_Essai s{station, vise};
    s.hz_cg = hz;
    return s;
  }
  // Station and target of each line of the export, "station>target".
  std::vector<std::string> Exporte() {
    EXPECT_TRUE(ExporteObservations(c, ui, dossier / "e.obs"));
    std::vector<std::string> r;
    std::istringstream f(dossier.Lit("e.obs"));
    for (std::string code, s, v, reste; f >> code >> s >> v && std::getline(f, reste);) r.push_back(s + ">" + v);
    return r;
  }
  // A GSI-8 file of one station S1 (a station line) with one target P9 in face left.
  fs::path Gsi(const std::string& nom) {
    return Ecrit(nom, "110001+00000#S1 \r\n110001+000000P9 21.322+09123456 22.322+09512340 \r\n");
  }
};

// A, B, then P1 of A opened and validated unchanged: the form shows A, and P3 typed next
// goes under a station node A, not under B, the station filled last. B's station edit then
// leaves P3 a sight from A, with A's instrument height.
TEST_F(Stations_Test, Mesure_Tapee_Apres_Une_Mesure_Ouverte_Va_Sous_Sa_Station) {
  Saisie_Essai a = Visee("A", "P1", "10");
  a.ha = "1.5";
  ASSERT_TRUE(Valide(c, ui, a));
  Saisie_Essai b = Visee("B", "P2", "20");
  b.ha = "1.7";
  ASSERT_TRUE(Valide(c, ui, b));
  ListeMesuresClick(c, ui, Station(0).Enfants[0].get());
  ASSERT_TRUE(MesureValideClick(c, ui));
  EXPECT_EQ(c.Form.Station, "A");
  c.Form.Vise = "P3";
  Tape(c, Champ::HorCG, "30");
  ASSERT_TRUE(MesureValideClick(c, ui));
  ASSERT_EQ(Arbre_Texte(c), "A\n  P1\nB\n  P2\nA\n  P3\n");
  ListeMesuresClick(c, ui, &Station(1));
  c.Form.Station = "B";
  Tape(c, Champ::ha, "1.9");
  ASSERT_TRUE(MesureValideClick(c, ui));
  EXPECT_EQ(Mesure(1, 0).InfoStation.HApp, 1.9f);
  EXPECT_EQ(Mesure(2, 0).InfoStation.NomStation.Texte(), "A");
  EXPECT_EQ(Mesure(2, 0).InfoStation.HApp, 1.5f);
  EXPECT_EQ(Exporte(), (std::vector<std::string>{"A>P1", "B>P2", "A>P3"}));
}

// After an import the next measurement typed at A goes under a station A, not under the
// station the file ended with.
TEST_F(Stations_Test, Mesure_Tapee_Apres_Un_Import_Va_Sous_Sa_Station) {
  ASSERT_TRUE(Valide(c, ui, Visee("A", "P1", "10")));
  ImporteGSI(c, ui, {Gsi("s1.gsi")});
  ASSERT_EQ(Arbre_Texte(c), "A\n  P1\nS1\n  P9\n");
  EXPECT_EQ(c.Form.Station, "A");
  c.Form.Vise = "P2";
  Tape(c, Champ::HorCG, "20");
  ASSERT_TRUE(MesureValideClick(c, ui));
  EXPECT_EQ(Arbre_Texte(c), "A\n  P1\nS1\n  P9\nA\n  P2\n");
  EXPECT_EQ(Exporte(), (std::vector<std::string>{"A>P1", "S1>P9", "S1>P9", "A>P2"}));
}

// A field book whose first station is the one typed last, loaded after an import: its
// records go under a station node of their own station, not under the imported one.
TEST_F(Stations_Test, Imprime_Charge_Apres_Un_Import_Va_Sous_Ses_Stations) {
  {
    Carnet autre;
    Interface_Carnet_Test u;
    ASSERT_TRUE(Valide(autre, u, Visee("A", "Q1", "40")));
    ASSERT_TRUE(EnregistreImprime(autre, u, dossier / "a.imp"));
  }
  ASSERT_TRUE(Valide(c, ui, Visee("A", "P1", "10")));
  ImporteGSI(c, ui, {Gsi("s1.gsi")});
  ASSERT_TRUE(ChargeImprime(c, ui, dossier / "a.imp"));
  EXPECT_EQ(Arbre_Texte(c), "A\n  P1\nS1\n  P9\nA\n  Q1\n");
  EXPECT_EQ(Exporte(), (std::vector<std::string>{"A>P1", "S1>P9", "S1>P9", "A>Q1"}));
}

// A Trimble observation record whose station field names another station than the last
// station record goes under a station node of its own name, and the file's account says so.
TEST_F(Stations_Test, Observation_D_Une_Autre_Station_Sous_Son_Propre_Noeud) {
  std::vector<std::string> f = {"00NMSC V10.70", "10NMJOB",
                                Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "1.550"}}),
                                D9("F1", "S1", "P1", "", "", "10.0000", "5"),
                                D9("F1", "S2", "P2", "", "", "20.0000", "5")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\nS2\n  P2\n");
  EXPECT_EQ(Compte(), (std::vector<std::string>{"Erreur de lecture ligne 5 : " + f[4] +
                                                 " (observation de la station S2 après la station S1 : elle est "
                                                 "rangée sous une station S2)"}));
  EXPECT_EQ(Exporte(), (std::vector<std::string>{"S1>P1", "S2>P2"}));
}

// One measurement's station edited: the station node and every record under it take the
// new name, so that the export and the node agree.
TEST_F(Stations_Test, Station_D_Une_Mesure_Modifiee_Renomme_Toute_La_Station) {
  ASSERT_TRUE(Valide(c, ui, Visee("A", "P1", "10")));
  ASSERT_TRUE(Valide(c, ui, Visee("A", "P2", "20")));
  ListeMesuresClick(c, ui, Station(0).Enfants[0].get());
  c.Form.Station = "C";
  ASSERT_TRUE(MesureValideClick(c, ui));
  EXPECT_EQ(Arbre_Texte(c), "C\n  P1\n  P2\n");
  EXPECT_EQ(Mesure(0, 1).InfoStation.NomStation.Texte(), "C");
  EXPECT_EQ(Exporte(), (std::vector<std::string>{"C>P1", "C>P2"}));
}

// Renaming A to C after the measurements of the first test: no record keeps A, as the
// point list does not.
TEST_F(Stations_Test, Renommer_Atteint_Chaque_Enregistrement) {
  ASSERT_TRUE(Valide(c, ui, Visee("A", "P1", "10")));
  ASSERT_TRUE(Valide(c, ui, Visee("B", "A", "20")));
  ListeMesuresClick(c, ui, Station(0).Enfants[0].get());
  ASSERT_TRUE(MesureValideClick(c, ui));
  c.Form.Vise = "P3";
  Tape(c, Champ::HorCG, "30");
  ASSERT_TRUE(MesureValideClick(c, ui));
  ASSERT_TRUE(Renomme_Point(c, ui, "A", "C"));
  EXPECT_FALSE(c.ListePoints.Contient("A"));
  EXPECT_EQ(Exporte(), (std::vector<std::string>{"C>P1", "B>C", "C>P3"}));
}

// A file imported while a measurement is open: the result boxes keep that measurement's
// means and gaps, which the form shows, not those of the last measurement imported.
TEST_F(Stations_Test, Import_Garde_Les_Resultats_De_La_Mesure_Ouverte) {
  Saisie_Essai a = Visee("A", "P1", "100");
  a.hz_cd = "300.0020";
  a.v_cg = "95";
  a.v_cd = "305.001";
  a.d1 = "50";
  a.d2 = "50.004";
  ASSERT_TRUE(Valide(c, ui, a));
  ListeMesuresClick(c, ui, Station(0).Enfants[0].get());
  const Etiquettes_Resultat avant = c.Form.Resultats;
  EXPECT_EQ(avant.HorMoyenne.Texte, "  100.0010");
  ImporteGSI(c, ui, {Ecrit("s1.gsi", "110001+00000#S1 \r\n"
                                     "110001+000000P9 21.322+09123456 22.322+09512340 31..00+00012345 \r\n"
                                     "110001+000000P9 21.322+29123496 22.322+30487700 31..00+00012349 \r\n")});
  ASSERT_EQ(c.ListeMesures.Nombre_Mesures(), 2u);
  const Etiquettes_Resultat& apres = c.Form.Resultats;
  for (auto [e, f] : {std::pair{&avant.HorEcart, &apres.HorEcart}, {&avant.HorMoyenne, &apres.HorMoyenne},
                      {&avant.VertZ0, &apres.VertZ0}, {&avant.VertMoyenne, &apres.VertMoyenne},
                      {&avant.DMoyenne, &apres.DMoyenne}, {&avant.DEcart, &apres.DEcart}}) {
    EXPECT_EQ(e->Texte, f->Texte);
    EXPECT_EQ(e->Teinte, f->Teinte);
  }
  EXPECT_EQ(c.Form.Vise, "P1");
  EXPECT_EQ(c.Form.Station, "A");
  // The open measurement is still the one validation writes back into.
  Tape(c, Champ::HorCG, "100.0010");
  ASSERT_TRUE(MesureValideClick(c, ui));
  EXPECT_EQ(Mesure(0, 0).Hz.Lect[CG].Valeur(), 100.001);
  EXPECT_EQ(c.ListeMesures.Nombre_Mesures(), 2u);
}

}  // namespace
