// Geodimeter job and Topcon GTS-7 files written for the tests from the formats'
// descriptions, with the measurements they must give.
#include <gtest/gtest.h>

#include "Export.h"
#include "Essai_Import.h"

namespace {

using Libelles_Test = Essai_Import;

const std::vector<std::string> Job = {"50=RUE", "53=12", "51=14.03.05", "2=S1", "3=1.55", "5=P1", "6=1.30",
                                      "7=12.3456", "8=95.1234", "9=152.345", "33=-0.030"};

TEST_F(Libelles_Test, Geodimeter_Donne_Ses_Mesures) {
  ImporteGDM(c, ui, {Ecrit("a.job", Lignes(Job))});
  ASSERT_EQ(ui.Dialogues.size(), 1u);
  // The job, read ahead of the dialog: label 50, then label 53 after a blank.
  EXPECT_EQ(ui.Dialogues[0].Titre, "Job : RUE 12");
  EXPECT_EQ(ui.Dialogues[0].RGHorz, 1);
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n");
  const TMesure& p1 = Mesure(0, 0);
  EXPECT_TRUE(p1.Hz.Present(CG) && p1.V.Present(CG) && p1.Distances.Present(CG));
  // The slope distance less the prism constant: 152.345 + 0.030.
  EXPECT_NEAR(p1.Distances.Lect[CG].Valeur(), 152.375, 1e-12);
  EXPECT_EQ(p1.Distances.ConstPrisme, -30.0f);
  EXPECT_EQ(p1.InfoStation.HApp, 1.55f);
  EXPECT_EQ(p1.InfoVisee.HVise, 1.3f);
  EXPECT_TRUE(p1.Hz.Reference);  // the first target of the station opens its round
  EXPECT_EQ(c.ListePoints.Noms(), (std::vector<std::string>{"S1"}));  // stations only
  ASSERT_EQ(Compte(), (std::vector<std::string>{"Lignes de libellé 51 ignorées : 1 (ligne 3)"}));
}

TEST_F(Libelles_Test, Geodimeter_Deuxieme_Face_Et_Libelle_62) {
  auto f = Job;
  for (const char* l : {"5=P1", "8=304.8766", "7=212.3460", "5=P2", "7=50.0000", "62=", "7=51.0000", "8=100",
                        "5=P3"})
    f.push_back(l);
  ImporteGDM(c, ui, {Ecrit("a.job", Lignes(f)), Ecrit("b.job", Lignes({"5=P4", "9=10.000"}))});
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n  P3\n  P4\n");
  const TMesure& p1 = Mesure(0, 0);
  EXPECT_TRUE(p1.Hz.Present(CD) && p1.V.Present(CD));
  // By hand: e = 12.3456 - (212.346 - 200) = -0.0004, mean 12.3458; zenith
  // (95.1234 - 304.8766 + 400) / 2 = 95.1234.
  EXPECT_NEAR(p1.Hz.Moy.Valeur(), 12.3458, 1e-12);
  EXPECT_NEAR(p1.V.Moy.Valeur(), 95.1234, 1e-12);
  // A 7 before the 62 line counts, not after it.
  EXPECT_NEAR(Mesure(0, 1).Hz.Lect[CG].Valeur(), 50.0, 1e-12);
  // P3 has no reading, its face is the last one told (P2's 100 gon: face left).
  EXPECT_FALSE(Mesure(0, 2).Hz.Une_Lecture() || Mesure(0, 2).V.Une_Lecture());
  // The second file starts with prism constant 0 and goes under the last station.
  EXPECT_EQ(Mesure(0, 3).Distances.ConstPrisme, 0.0f);
  EXPECT_NEAR(Mesure(0, 3).Distances.Lect[CG].Valeur(), 10.0, 1e-12);
  EXPECT_EQ(Mesure(0, 1).Distances.ConstPrisme, -30.0f);  // label 33 holds for the file
}

TEST_F(Libelles_Test, Geodimeter_Lignes_Fausses_Signalees_Et_Passees) {
  std::vector<std::string> f = {"2=S1", "5=P1", "x=1", "8=9x5", "7=12.5", "9=100", "=3", "sans egal", "", "5=P2"};
  ImporteGDM(c, ui, {Ecrit("a.job", Lignes(f))});
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n");
  EXPECT_TRUE(Mesure(0, 0).Hz.Present(CD));  // no zenith read: face right
  EXPECT_FALSE(Mesure(0, 0).V.Une_Lecture());
  ASSERT_EQ(ui.Comptes_Rendus.size(), 1u);  // one box for the file
  EXPECT_EQ(Compte(), (std::vector<std::string>{"Erreur de lecture ligne 3 : x=1 (le libellé n'est pas un entier)",
                                                 "Erreur de lecture ligne 4 : 8=9x5 (« 9x5 » n'est pas un nombre)",
                                                 "Erreur de lecture ligne 7 : =3 (le libellé n'est pas un entier)",
                                                 "Lignes sans « = » : 1 (ligne 8)"}));
}

const std::vector<std::string> Gts = {"JOB     RUE DES ECOLES", "STN     S1,1.550", "BS      R1,1.300",
                                      "HV      0.0000,95.1234", "SS      P1,1.400", "SD      100.0000,99.0000,52.345",
                                      "SD      100.0010,99.0010,52.346", "FS      P1", "SD      300.0030,300.9990,52.348"};

TEST_F(Libelles_Test, GTS7_Donne_Ses_Mesures) {
  ImporteGTS(c, ui, {Ecrit("a.gts7", Lignes(Gts))});
  ASSERT_EQ(ui.Dialogues.size(), 1u);
  EXPECT_EQ(ui.Dialogues[0].Titre, "Job : RUE");  // a blank separates fields
  EXPECT_TRUE(ui.Comptes_Rendus.empty()) << Compte()[0];
  EXPECT_EQ(Arbre_Texte(c), "S1\n  R1\n  P1\n");
  const TMesure& r1 = Mesure(0, 0);
  EXPECT_NEAR(r1.Hz.Lect[CG].Valeur(), 0.0, 1e-12);
  EXPECT_EQ(r1.InfoVisee.HVise, 1.3f);
  EXPECT_EQ(r1.InfoStation.HApp, 1.55f);
  const TMesure& p1 = Mesure(0, 1);
  // The later SD of the same target replaces the first; the FS line, zenith 300.999, pairs
  // as face right: e = 100.001 - (300.003 - 200) = -0.002, mean 100.002; zenith
  // (99.001 - 300.999 + 400) / 2 = 99.001; distances (52.346 + 52.348) / 2.
  EXPECT_NEAR(p1.Hz.Moy.Valeur(), 100.002, 1e-12);
  EXPECT_NEAR(p1.V.Moy.Valeur(), 99.001, 1e-12);
  EXPECT_NEAR(p1.Distances.Moy.Valeur(), 52.347, 1e-12);
  EXPECT_EQ(p1.InfoVisee.HVise, 1.4f);  // a target line without height keeps the last one
  EXPECT_EQ(p1.Distances.ConstPrisme, 0.0f);
}

TEST_F(Libelles_Test, GTS7_Champs_Entre_Guillemets_Et_Noms_Longs) {
  ImporteGTS(c, ui, {Ecrit("a.gts7", Lignes({"STN     \"STATION_NORD\" , 1.5", "SS      \"A\"\"B\",2", "HV      1,2"}))});
  // The names are kept whole in the tree and the list, cut to 8 characters in the record.
  EXPECT_EQ(Arbre_Texte(c), "STATION_NORD\n  A\"B\n");
  EXPECT_EQ(Mesure(0, 0).InfoStation.NomStation.Texte(), "STATION_");
  EXPECT_EQ(c.ListePoints.Noms(), (std::vector<std::string>{"STATION_NORD"}));
}

// Targets and stations whose names share their first 8 characters stay apart: each
// target keeps its own readings, each station its node; the file's account names them.
struct Cas_Noms_Longs {
  const char* nom;
  void (*importe)(Carnet&, Interface_Carnex&, const std::vector<fs::path>&);
  const char* fichier;
  std::vector<std::string> lignes;
};
void PrintTo(const Cas_Noms_Longs& k, std::ostream* os) { *os << k.nom; }

class Noms_Longs : public Libelles_Test, public ::testing::WithParamInterface<Cas_Noms_Longs> {};

TEST_P(Noms_Longs, Ne_Se_Confondent_Pas) {
  const Cas_Noms_Longs& k = GetParam();
  k.importe(c, ui, {Ecrit(k.fichier, Lignes(k.lignes))});
  ASSERT_EQ(Arbre_Texte(c), "STATION01\n  ABCDEFGH1\n  ABCDEFGH2\nSTATION02\n  P\n");
  const TMesure& a = Mesure(0, 0);
  const TMesure& b = Mesure(0, 1);
  EXPECT_EQ(a.InfoVisee.NomVise.Texte(), "ABCDEFGH");
  EXPECT_EQ(a.InfoStation.NomStation.Texte(), "STATION0");
  // ABCDEFGH1 in face left only: 10 gon and 20 m; ABCDEFGH2 in face right only:
  // 250 - 200 = 50 gon and 40 m.
  EXPECT_TRUE(a.Hz.Present(CG) && !a.Hz.Present(CD));
  EXPECT_NEAR(a.Hz.Moy.Valeur(), 10.0, 1e-12);
  EXPECT_NEAR(a.Distances.Moy.Valeur(), 20.0, 1e-12);
  EXPECT_TRUE(b.Hz.Present(CD) && !b.Hz.Present(CG));
  EXPECT_NEAR(b.Hz.Moy.Valeur(), 50.0, 1e-12);
  EXPECT_NEAR(b.Distances.Moy.Valeur(), 40.0, 1e-12);
  EXPECT_TRUE(a.Hz.Reference);
  EXPECT_FALSE(b.Hz.Reference);
  EXPECT_TRUE(Mesure(1, 0).Hz.Reference);
  EXPECT_EQ(Compte(), (std::vector<std::string>{
                          "Les points ABCDEFGH1 et ABCDEFGH2 ont les mêmes 8 premiers caractères : ils sont exportés "
                          "sous le même nom ABCDEFGH",
                          "Les points STATION01 et STATION02 ont les mêmes 8 premiers caractères : ils sont exportés "
                          "sous le même nom STATION0"}));
  EXPECT_EQ(c.ListePoints.Noms(), (std::vector<std::string>{"STATION01", "STATION02"}));  // stations only
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Noms_Longs,
    ::testing::Values(Cas_Noms_Longs{"Geodimeter", ImporteGDM, "a.job",
                                     {"2=STATION01", "3=1.5", "5=ABCDEFGH1", "6=1.3", "7=10", "8=100", "9=20",
                                      "5=ABCDEFGH2", "7=250", "8=300", "9=40", "2=STATION02", "5=P", "7=0",
                                      "8=100"}},
                      Cas_Noms_Longs{"GTS7", ImporteGTS, "a.gts7",
                                     {"STN     STATION01,1.5", "SS      ABCDEFGH1,1.3", "SD      10,100,20",
                                      "SS      ABCDEFGH2", "SD      250,300,40", "STN     STATION02,1.5",
                                      "SS      P", "HV      0,100"}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Libelles_Test, GTS7_Lignes_Courtes_Signalees_Et_Passees) {
  std::vector<std::string> f = {"STN     S1,1.5", "SS      P1", "HV      12.5", "SD      1,2", "HV      1x,2",
                                "XYZ     1,2,3", "STN     S2", "SS      P2", "HV      10,100"};
  ImporteGTS(c, ui, {Ecrit("a.gts7", Lignes(f))});
  // The station line without its height still makes its station (height 0, reported).
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\nS2\n  P2\n");
  EXPECT_FALSE(Mesure(0, 0).Hz.Une_Lecture());
  EXPECT_TRUE(Mesure(1, 0).Hz.Present(CG));
  EXPECT_EQ(Mesure(1, 0).InfoStation.HApp, 0.0f);
  ASSERT_EQ(ui.Comptes_Rendus.size(), 1u);
  EXPECT_EQ(Compte(), (std::vector<std::string>{"Erreur de lecture ligne 3 : HV      12.5 (« HV » attend 2 champs)",
                                                 "Erreur de lecture ligne 4 : SD      1,2 (« SD » attend 3 champs)",
                                                 "Erreur de lecture ligne 5 : HV      1x,2 (« 1x » n'est pas un nombre)",
                                                 "Erreur de lecture ligne 7 : STN     S2 (« STN » attend 2 champs)",
                                                 "Lignes « XYZ » ignorées : 1 (ligne 6)"}));
}

// The chain for the two formats: imported, exported, read by the adjustment program.
TEST_F(Libelles_Test, Exportes_Et_Relus_Par_Quilom) {
  ImporteGDM(c, ui, {Ecrit("a.job", Lignes(Job))});
  ImporteGTS(c, ui, {Ecrit("a.gts7", Lignes(Gts))});
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "t.obs"));
  Donnees d;
  Relit_Observations(d, dossier, "1 S1 0 0 0 0.01 0.01\r\n0 P1 10 0 0 0 0\r\n0 R1 0 10 0 0 0\r\n", "t.obs");
  EXPECT_FALSE(d.ErreurDonnees);
  EXPECT_TRUE(d.Memo.empty()) << d.Memo.front();
  EXPECT_EQ(d.NbMesures(), 8);
  EXPECT_DOUBLE_EQ(d.Mesures[3].Valeur, 152.345);  // the prism constant back on the distance
  // The first target of each station opens its round: one round per station.
  EXPECT_EQ(d.NbTours(), 2);
  EXPECT_EQ(Directions_Sans_Tour(d), std::vector<std::string>{});
}

// A job whose first target has no horizontal direction (a label 62): the round is opened
// by the first target that has one.
TEST_F(Libelles_Test, Geodimeter_Tour_Ouvert_Par_La_Premiere_Direction) {
  ImporteGDM(c, ui, {Ecrit("a.job", Lignes({"2=S1", "5=P1", "62=", "7=5", "8=100", "5=P2", "7=10", "8=100",
                                            "5=P3", "7=20", "8=100"}))});
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n  P3\n");
  EXPECT_FALSE(Mesure(0, 0).Hz.Reference);
  EXPECT_TRUE(Mesure(0, 1).Hz.Reference);
  EXPECT_FALSE(Mesure(0, 2).Hz.Reference);
}

}  // namespace
