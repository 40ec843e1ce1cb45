// Trimble DC 10.70 and Sokkia SDR33 files written for the tests, with the measurements they
// must give; the framework's pairing of faces, its account of bad lines, its state from
// one file to the next.
#include <gtest/gtest.h>

#include "Export.h"
#include "Fichiers_Instruments.h"
#include "Imprime.h"
#include "Essai_Import.h"

namespace {

const std::string Entete_DC = "00NMSC V10.70                                                   ";
const std::string Job_DC = "10NMESSAI_JOB       121111";

// One station S1 with targets P1 and P2 in both faces; P1 opens the round.
std::vector<std::string> Fichier_DC() {
  return {Entete_DC,
          Job_DC,
          "13TSDate 03-14-2005 Time 10:32:45",
          Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "1.550"}}),
          Enregistrement_Fixe("77NM", {{5, "1.300"}, {21, "-17.5"}}),
          D9("F1", "S1", "P1", "100.0000", "95.0000", "10.0000", "5", "0.003", "0.0005", "0.0005"),
          D9("F1", "S1", "P2", "50.0000", "100.0000", "110.0000", "", "0.003", "0.0005", "0.0005"),
          D9("F2", "S1", "P1", "100.0040", "305.0010", "210.0020", "", "0.003", "0.0005", "0.0005"),
          D9("F2", "S1", "P2", "50.0020", "299.9980", "310.0040", "", "0.003", "0.0005", "0.0005")};
}

struct Import_Test : Essai_Import {
  // Most files of these tests hold no precision: the dialog is answered with typed ones.
  void SetUp() override { ui.Tout_Saisi = true; }
};

TEST_F(Import_Test, DC_Donne_Ses_Mesures) {
  ui.Tout_Saisi = false;  // the precisions are read from the file
  DTypeClick(c, 1);  // "Horizontale" chosen in the form: imported distances stay slope distances
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(Fichier_DC()))});
  ASSERT_EQ(ui.Dialogues.size(), 1u);
  EXPECT_EQ(ui.Dialogues[0].Titre, "Job : ESSAI_JOB       ");
  EXPECT_EQ(ui.Dialogues[0].RGHorz, 0);
  EXPECT_EQ(ui.Dialogues[0].RGVert, 0);
  EXPECT_EQ(ui.Dialogues[0].RGDist, 1);
  EXPECT_TRUE(ui.Boites.empty());
  EXPECT_TRUE(ui.Comptes_Rendus.empty()) << Compte()[0];
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n");
  EXPECT_EQ(c.Repertoire, dossier.Chemin().lexically_normal().string());
  const TMesure& p1 = Mesure(0, 0);
  // By hand: e = 10 - (210.002 - 200) = -0.002, mean 10.001; zenith (95 - 305.001 + 400) / 2;
  // distances (100 + 100.004) / 2.
  EXPECT_NEAR(p1.Hz.Moy.Valeur(), 10.001, 1e-12);
  EXPECT_NEAR(p1.V.Moy.Valeur(), 94.9995, 1e-12);
  EXPECT_NEAR(p1.Distances.Moy.Valeur(), 100.002, 1e-12);
  EXPECT_EQ(p1.Distances.TypeDist, 0);
  EXPECT_TRUE(p1.Hz.Reference);
  EXPECT_EQ(p1.InfoStation.NomStation.Texte(), "S1");
  EXPECT_EQ(p1.InfoStation.HApp, 1.55f);
  EXPECT_EQ(p1.InfoVisee.HVise, 1.3f);
  EXPECT_EQ(p1.Distances.ConstPrisme, -17.5f);
  EXPECT_EQ(p1.InfoStation.DateObs, date_carnet::Encode(2005, 3, 14, 10, 32, 45));
  EXPECT_FLOAT_EQ(p1.Hz.PrecInstr, 0.5f);  // read from the file: 0.0005 gon
  EXPECT_FLOAT_EQ(p1.V.PrecInstr, 0.5f);
  EXPECT_FLOAT_EQ(p1.Distances.PrecCste, 3.0f);  // typed: 3 mm
  EXPECT_FLOAT_EQ(p1.Distances.PrecPpm, 3.0f);
  EXPECT_FLOAT_EQ(p1.Hz.PrecPoint, 1.0f);
  const TMesure& p2 = Mesure(0, 1);
  EXPECT_FALSE(p2.Hz.Reference);  // a blank code column is no code
  EXPECT_NEAR(p2.Hz.Moy.Valeur(), 110.002, 1e-12);
  EXPECT_NEAR(p2.V.Moy.Valeur(), 100.0010, 1e-12);
  EXPECT_EQ(c.ListePoints.Noms(), (std::vector<std::string>{"P1", "P2", "S1"}));
  EXPECT_FALSE(c.ImprimeEnregistre);
  EXPECT_EQ(c.MesureImport, &p2);
}

// The chain: the imported file exported, and read by the adjustment program's reader.
TEST_F(Import_Test, DC_Exporte_Et_Relu_Par_Quilom) {
  ui.Tout_Saisi = false;  // the precisions are read from the file
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(Fichier_DC()))});
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "a.obs"));
  EXPECT_EQ(dossier.Lit("a.obs"),
            " 7        S1        P1     10.0010    0.0005      0.0010    1.5500    1.3000\r\n"
            " 6        S1        P1     94.9995    0.0005      0.0010    1.5500    1.3000\r\n"
            " 3        S1        P1     99.9845    0.0030 3.000E-0006    1.5500    1.3000\r\n"
            " 5        S1        P2    110.0020    0.0005      0.0010    1.5500    1.3000\r\n"
            " 6        S1        P2    100.0010    0.0005      0.0010    1.5500    1.3000\r\n"
            " 3        S1        P2     49.9835    0.0030 3.000E-0006    1.5500    1.3000\r\n");
  Donnees d;
  Relit_Observations(d, dossier, "1 S1 0 0 0 0.01 0.01\r\n0 P1 10 0 0 0 0\r\n0 P2 0 10 0 0 0\r\n", "a.obs");
  EXPECT_FALSE(d.ErreurDonnees);
  EXPECT_TRUE(d.Memo.empty());
  EXPECT_EQ(d.NbMesures(), 6);
  EXPECT_EQ(d.NbTours(), 1);
  EXPECT_EQ(Directions_Sans_Tour(d), std::vector<std::string>{});
}

TEST_F(Import_Test, Deux_Fois_La_Meme_Face_Fait_Deux_Mesures) {
  auto f = Fichier_DC();
  f.push_back(D9("F1", "S1", "P1", "100.0010", "95.0010", "10.0010"));
  f.push_back(D9("F2", "S1", "P1", "100.0030", "305.0000", "210.0000"));
  f.push_back(D9("F2", "S1", "P1", "", "", "210.0010"));
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n  P1\n  P1\n");
  EXPECT_TRUE(Mesure(0, 2).Hz.Present(CG) && Mesure(0, 2).Hz.Present(CD));
  EXPECT_FALSE(Mesure(0, 3).Hz.Present(CG));
  EXPECT_FALSE(Mesure(0, 3).V.Une_Lecture());  // blank fields are not read
  EXPECT_FALSE(Mesure(0, 3).Distances.Une_Lecture());
}

// Names over 8 characters: the faces pair on the whole name; two names that share their
// first 8 characters stay apart and are reported; all go into the point list in full.
TEST_F(Import_Test, Noms_Longs_Appaires_Sur_Le_Nom_Entier) {
  std::vector<std::string> f = {Entete_DC, Job_DC, Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "1.5"}}),
                                D9("F1", "S1", "CLOCHER_EGLISE", "", "", "10.0000"),
                                D9("F2", "S1", "CLOCHER_MAIRIE", "", "", "220.0000"),
                                D9("F1", "S1", "CLOCHER_MAIRIE", "", "", "20.0000"),
                                D9("F2", "S1", "CLOCHER_EGLISE", "", "", "210.0000")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  EXPECT_EQ(Arbre_Texte(c), "S1\n  CLOCHER_EGLISE\n  CLOCHER_MAIRIE\n");
  EXPECT_EQ(Mesure(0, 0).InfoVisee.NomVise.Texte(), "CLOCHER_");
  EXPECT_NEAR(Mesure(0, 0).Hz.Moy.Valeur(), 10.0, 1e-12);
  EXPECT_NEAR(Mesure(0, 1).Hz.Moy.Valeur(), 20.0, 1e-12);
  EXPECT_TRUE(c.ListePoints.Contient("CLOCHER_EGLISE"));
  EXPECT_TRUE(c.ListePoints.Contient("CLOCHER_MAIRIE"));
  ASSERT_EQ(ui.Comptes_Rendus.size(), 1u);
  EXPECT_EQ(Compte(), (std::vector<std::string>{
                          "Les points CLOCHER_EGLISE et CLOCHER_MAIRIE ont les mêmes 8 premiers caractères : ils sont "
                          "exportés sous le même nom CLOCHER_"}));
  // Renaming the long name reaches its record.
  ASSERT_TRUE(Renomme_Point(c, ui, "CLOCHER_MAIRIE", "MAIRIE"));
  EXPECT_EQ(Mesure(0, 1).InfoVisee.NomVise.Texte(), "MAIRIE");
}

TEST_F(Import_Test, Precision_Hors_Limites_Signalee_Et_Imprime_Relu) {
  // A zenith precision of 1e39 gon does not fit the record (mgon in 32 bits): the line is
  // reported, its measurement keeps the precision read before it, and the field book saves
  // and reads back.
  ui.Tout_Saisi = false;
  std::vector<std::string> f = {Entete_DC, Job_DC, Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "1.5"}}),
                                D9("F1", "S1", "P1", "100.0000", "95.0000", "10.0000", "5", "0.003", "0.0005", "0.0005"),
                                D9("F1", "S1", "P2", "50.0000", "100.0000", "110.0000", "", "0.003", "1e39", "0.0005")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  EXPECT_EQ(Compte(), (std::vector<std::string>{"Erreur de lecture ligne 5 : " + f[4] + " (précision hors limites)"}));
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n");
  EXPECT_FLOAT_EQ(Mesure(0, 1).V.PrecInstr, 0.5f);
  const fs::path imprime = dossier / "carnet.imp";
  ASSERT_TRUE(EnregistreImprime(c, ui, imprime));
  Carnet relu{Collation_Francaise()};
  ASSERT_TRUE(ChargeImprime(relu, ui, imprime));
  EXPECT_EQ(relu.ListeMesures.Nombre_Mesures(), 2u);
}

struct Cas_Ligne_Mauvaise {
  const char* nom;
  std::string ligne;
  std::string compte;  // the account's line
  std::string arbre;
};

class Ligne_Mauvaise : public Import_Test, public ::testing::WithParamInterface<Cas_Ligne_Mauvaise> {};

TEST_P(Ligne_Mauvaise, Signalee_Et_Passee) {
  const Cas_Ligne_Mauvaise& k = GetParam();
  std::vector<std::string> f = {Entete_DC, Job_DC, Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "1.5"}}), k.ligne,
                                D9("F1", "S1", "Q", "", "", "1.0000")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  ASSERT_EQ(ui.Comptes_Rendus.size(), 1u);
  EXPECT_EQ(ui.Comptes_Rendus[0].first, "Import du fichier " + (dossier / "a.dc").lexically_normal().string() + " :");
  EXPECT_EQ(Compte(), (std::vector<std::string>{"Erreur de lecture ligne 4 : " + k.ligne + k.compte}));
  EXPECT_EQ(Arbre_Texte(c), k.arbre);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Ligne_Mauvaise,
    ::testing::Values(
        Cas_Ligne_Mauvaise{"Lecture_Mal_Formee", D9("F1", "S1", "P", "12.5x", "100", "50"),
                           " (« 12.5x » n'est pas un nombre)", "S1\n  P\n  Q\n"},
        Cas_Ligne_Mauvaise{"Hauteur_Station", Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "1,5", true}}),
                           " (« 1,5 » n'est pas un nombre)", "S1\nS1\n  Q\n"},
        Cas_Ligne_Mauvaise{"Hauteur_Vise", Enregistrement_Fixe("77NM", {{5, "1.3m", true}, {21, "0"}}),
                           " (« 1.3m » n'est pas un nombre)", "S1\n  Q\n"},
        Cas_Ligne_Mauvaise{"Code", D9("F1", "S1", "P", "", "", "50", "x"), " (« x » n'est pas un entier)",
                           "S1\n  P\n  Q\n"},
        Cas_Ligne_Mauvaise{"Sans_Date", "13TSTime 10:32:45", " (« Date » absente)", "S1\n  Q\n"},
        Cas_Ligne_Mauvaise{"Sans_Heure", "13TSDate 03-14-2005", " (« Time » absente)", "S1\n  Q\n"},
        Cas_Ligne_Mauvaise{"Mois_13", "13TSDate 13-14-2005 Time 10:32:45",
                           " (date ou heure invalide, la date précédente est gardée)", "S1\n  Q\n"},
        Cas_Ligne_Mauvaise{"Heure_25", "13TSDate 03-14-2005 Time 25:32:45",
                           " (date ou heure invalide, la date précédente est gardée)", "S1\n  Q\n"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A 77NM record between the two faces of a target changes its target height: said in the
// account, the measurement keeps the first face's.
TEST_F(Import_Test, Hauteur_De_La_Deuxieme_Face_Differente_Signalee) {
  std::vector<std::string> f = {Entete_DC, Job_DC, Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "1.5"}}),
                                Enregistrement_Fixe("77NM", {{5, "1.300"}, {21, "0"}}),
                                D9("F1", "S1", "P1", "", "95.0000", "10.0000"),
                                Enregistrement_Fixe("77NM", {{5, "1.450"}, {21, "0"}}),
                                D9("F2", "S1", "P1", "", "305.0010", "210.0020")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  ASSERT_EQ(Arbre_Texte(c), "S1\n  P1\n");
  EXPECT_EQ(Mesure(0, 0).InfoVisee.HVise, 1.3f);
  EXPECT_EQ(Compte(), (std::vector<std::string>{"Ligne 7 : la hauteur visée de P1 en CD (1.450 m) n'est pas celle "
                                                 "de sa face CG (1.300 m) ; la mesure garde la première, et sa moyenne "
                                                 "zénithale mêle les deux hauteurs"}));
}

TEST_F(Import_Test, Lecture_Mal_Formee_N_Est_Pas_Lue) {
  std::vector<std::string> f = {Entete_DC, Job_DC, Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "1.5"}}),
                                D9("F1", "S1", "P", "12.5x", "100", "50")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  EXPECT_FALSE(Mesure(0, 0).Distances.Une_Lecture());
  EXPECT_TRUE(Mesure(0, 0).V.Present(CG));
}

// Heights and prism constants written left-aligned, as real SDR33 files write them.
TEST_F(Import_Test, Hauteurs_Alignees_A_Gauche) {
  std::vector<std::string> f = {Entete_DC, Job_DC, Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "1.550", true}}),
                                Enregistrement_Fixe("77NM", {{5, "1.300", true}, {21, "-30", true}}),
                                D9("F1", "S1", "P", "10", "100", "50")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  EXPECT_TRUE(ui.Comptes_Rendus.empty());
  EXPECT_EQ(Mesure(0, 0).InfoStation.HApp, 1.55f);
  EXPECT_EQ(Mesure(0, 0).InfoVisee.HVise, 1.3f);
  EXPECT_EQ(Mesure(0, 0).Distances.ConstPrisme, -30.0f);
}

TEST_F(Import_Test, Fins_De_Ligne_Windows_Unix_Et_CR_Seul) {
  std::string attendu;
  for (const char* fin : {"\r\n", "\n", "\r"}) {
    Carnet k;
    Interface_Carnet_Test u;
    ImporteDC(k, u, {Ecrit("a.dc", Lignes(Fichier_DC(), fin))});
    std::string arbre = Arbre_Texte(k);
    ASSERT_TRUE(ExporteObservations(k, u, dossier / "a.obs"));
    std::string obs = dossier.Lit("a.obs");
    if (attendu.empty()) attendu = arbre + obs;
    EXPECT_EQ(arbre + obs, attendu) << "fin de ligne " << std::string(fin).size();
  }
  EXPECT_EQ(attendu.substr(0, 18), "S1\n  P1\n  P2\n 7   ");
}

TEST_F(Import_Test, Observations_Avant_Toute_Station) {
  std::vector<std::string> f = {Entete_DC, Job_DC, D9("F1", "S1", "P", "10", "100", "50")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  EXPECT_TRUE(c.ListeMesures.Vide());
  EXPECT_FALSE(c.ListePoints.Contient("P"));
  EXPECT_EQ(Compte(), (std::vector<std::string>{"Erreur de lecture ligne 3 : " + f[2] + " (observation avant toute station)"}));
}

TEST_F(Import_Test, Deuxieme_Ligne_Qui_N_Est_Pas_Le_Job) {
  std::vector<std::string> f = {Entete_DC, Enregistrement_Fixe("E0NM", {{5, "S9", true}, {21, "1.5"}}),
                                D9("F1", "S9", "P", "10", "100", "50")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  EXPECT_EQ(ui.Dialogues[0].Titre, "Import");
  EXPECT_EQ(Arbre_Texte(c), "S9\n  P\n");
}

TEST_F(Import_Test, Entete_Non_Conforme_Arrete_L_Import) {
  auto bon = Ecrit("a.dc", Lignes(Fichier_DC()));
  auto mauvais = Ecrit("b.dc", Lignes({"00NMSDR33 V04-04.02", Job_DC}));
  auto autre = Ecrit("c.dc", Lignes(Fichier_DC()));
  ImporteDC(c, ui, {bon, mauvais, autre});
  EXPECT_EQ(ui.Boites, (std::vector<std::string>{"Fichier non conforme"}));
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n");
  EXPECT_EQ(ui.Dialogues.size(), 1u);
}

TEST_F(Import_Test, Fichier_Reduit_A_Son_Entete_Montre_Le_Dialogue) {
  ImporteDC(c, ui, {Ecrit("a.dc", Entete_DC)});
  EXPECT_EQ(ui.Dialogues.size(), 1u);
  EXPECT_TRUE(c.ListeMesures.Vide());
  EXPECT_TRUE(ui.Boites.empty());
}

// The dialog closed by its close box: that file is not read, the next one is.
TEST_F(Import_Test, Dialogue_Ferme_Saute_Le_Fichier) {
  ui.Fermetures_Import = {true, false};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(Fichier_DC())), Ecrit("b.dc", Lignes(Fichier_DC()))});
  EXPECT_EQ(ui.Dialogues.size(), 2u);
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n");
  EXPECT_EQ(c.Precisions.PrecDistCste, 0.003);
}

// State across files: a second file's first records go under the last station of the
// first; heights and prism constant start again; the date carries; a precision read from
// a file stays in force for the next files and imports.
TEST_F(Import_Test, Etat_D_Un_Fichier_Au_Suivant) {
  ui.Tout_Saisi = false;  // the precisions are read from the file
  std::vector<std::string> second = {Entete_DC, Job_DC, D9("F1", "S1", "SUITE", "10", "100", "50", "", "", "", "0.001"),
                                     Enregistrement_Fixe("E0NM", {{5, "S2", true}, {21, "1.6"}}),
                                     D9("F1", "S2", "P1", "10", "100", "50")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(Fichier_DC())), Ecrit("b.dc", Lignes(second))});
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n  SUITE\nS2\n  P1\n");
  const TMesure& suite = Mesure(0, 2);
  EXPECT_EQ(suite.InfoVisee.HVise, 0.0f);
  EXPECT_EQ(suite.InfoStation.HApp, 0.0f);
  EXPECT_EQ(suite.Distances.ConstPrisme, 0.0f);
  EXPECT_EQ(suite.InfoStation.DateObs, date_carnet::Encode(2005, 3, 14, 10, 32, 45));
  EXPECT_FLOAT_EQ(suite.Hz.PrecInstr, 1.0f);
  EXPECT_FLOAT_EQ(Mesure(1, 0).Hz.PrecInstr, 1.0f);  // the last precision read stays
  EXPECT_FLOAT_EQ(Mesure(1, 0).InfoStation.HApp, 1.6f);
  EXPECT_DOUBLE_EQ(c.Precisions.PrecHzInstr, 0.001);
  // A later import of a file without precisions keeps it.
  ImporteDC(c, ui, {Ecrit("c.dc", Lignes({Entete_DC, Job_DC, D9("F2", "S2", "P1", "", "", "250")}))});
  EXPECT_TRUE(Mesure(1, 0).Hz.Present(CD));
  ImporteDC(c, ui, {Ecrit("d.dc", Lignes({Entete_DC, Job_DC, D9("F1", "S2", "P9", "", "", "250")}))});
  EXPECT_FLOAT_EQ(Mesure(1, 1).Hz.PrecInstr, 1.0f);
}

// The candidates are the measurements of the current station only.
TEST_F(Import_Test, Appariement_Limite_A_La_Station) {
  std::vector<std::string> f = {Entete_DC, Job_DC, Enregistrement_Fixe("E0NM", {{5, "S1", true}}),
                                D9("F1", "S1", "P", "", "", "10"), Enregistrement_Fixe("E0NM", {{5, "S2", true}}),
                                D9("F2", "S2", "P", "", "", "210")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P\nS2\n  P\n");
}

// An import into a tree whose current station was deleted: its records are reported.
TEST_F(Import_Test, Station_Courante_Supprimee) {
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(Fichier_DC()))});
  c.Supprime_Noeud(Station(0));
  ImporteDC(c, ui, {Ecrit("b.dc", Lignes({Entete_DC, Job_DC, D9("F1", "S1", "P", "", "", "10")}))});
  EXPECT_TRUE(c.ListeMesures.Vide());
  EXPECT_EQ(c.MesureImport, nullptr);
}

TEST_F(Import_Test, SDR33_Donne_Ses_Mesures) {
  std::vector<std::string> f = {
      "00NMSDR33 V04-04.02     01-Jan-05 00:00 213111",  // gon (column 41), metres (42)
      "10NMCHANTIER        121111",
      "13TSDate 03-14-2005 Time 10:32:45",  // SDR33 files give no date here
      Enregistrement_Fixe("02TP", {{5, "ST12", true}, {21, "1000.000", true}, {37, "2000.000", true}, {53, "100.000", true}, {69, "1.620", true}}),
      Enregistrement_Fixe("03NM", {{5, "1.750", true}, {21, "-30.0", true}}),
      Enregistrement_Fixe("09F1", {{5, "ST12", true}, {21, "R1", true}, {37, "123.4560"}, {53, "99.9900"}, {69, "0.0010"}, {101, "5", false, 1}}),
      Enregistrement_Fixe("09F2", {{5, "ST12", true}, {21, "R1", true}, {37, "123.4580"}, {53, "300.0130"}, {69, "199.9970"}})};
  Saisie_Import typee;
  typee.RGHorz = typee.RGVert = typee.RGDist = 1;
  typee.EHorzPrec = "1";
  typee.EVertPrec = "1.5";
  ui.Saisies = {typee};
  ImporteSDR(c, ui, {Ecrit("a.crd", Lignes(f))});
  ASSERT_EQ(ui.Dialogues.size(), 1u);
  EXPECT_EQ(ui.Dialogues[0].Titre, "Job : CHANTIER        ");
  EXPECT_EQ(ui.Dialogues[0].RGHorz, 1);  // SDR33 holds no precision: typed values
  EXPECT_EQ(ui.Dialogues[0].RGVert, 1);
  EXPECT_EQ(ui.Dialogues[0].RGDist, 1);
  EXPECT_TRUE(ui.Comptes_Rendus.empty()) << Compte()[0];
  EXPECT_EQ(Arbre_Texte(c), "ST12\n  R1\n");
  const TMesure& r = Mesure(0, 0);
  // e = 0.001 - (199.997 - 200) = 0.004: mean 0.001 - 0.002 = -0.001, brought into the
  // turn.
  EXPECT_NEAR(r.Hz.Moy.Valeur(), 399.999, 1e-12);
  EXPECT_NEAR(r.V.Moy.Valeur(), (99.99 - 300.013 + 400) / 2, 1e-12);
  EXPECT_NEAR(r.Distances.Moy.Valeur(), 123.457, 1e-12);
  EXPECT_TRUE(r.Hz.Reference);
  EXPECT_EQ(r.InfoStation.HApp, 1.62f);
  EXPECT_EQ(r.InfoVisee.HVise, 1.75f);
  EXPECT_EQ(r.Distances.ConstPrisme, -30.0f);
  EXPECT_EQ(r.InfoStation.DateObs, 0.0);
  EXPECT_FLOAT_EQ(r.Hz.PrecInstr, 1.0f);
  EXPECT_FLOAT_EQ(r.V.PrecInstr, 1.5f);
  EXPECT_FLOAT_EQ(r.Distances.PrecCste, 3.0f);
}

// SDR33 stations: where no target carries code 5 in column 101, the first target opens
// the round; where one does, it alone does. The export of a file whose station A has no
// code 5 opens a round at each station when quilom reads it.
TEST_F(Import_Test, SDR33_Un_Tour_Par_Station) {
  auto visee = [](const char* station, const char* vise, const char* hz, const char* code) {
    return Enregistrement_Fixe("09F1", {{5, station, true}, {21, vise, true}, {37, "50.0000"}, {53, "100.0000"},
                                         {69, hz}, {101, code, false, 1}});
  };
  auto station = [](const char* nom) { return Enregistrement_Fixe("02TP", {{5, nom, true}, {69, "1.500", true}}); };
  std::vector<std::string> f = {"00NMSDR33 V04-04.02", "10NMCHANTIER",       station("A"),
                                visee("A", "P1", "10.0000", ""),           visee("A", "P2", "20.0000", ""),
                                station("B"),                              visee("B", "P1", "30.0000", "5"),
                                visee("B", "P2", "40.0000", ""),           visee("B", "P3", "50.0000", "")};
  ImporteSDR(c, ui, {Ecrit("a.crd", Lignes(f))});
  ASSERT_EQ(Arbre_Texte(c), "A\n  P1\n  P2\nB\n  P1\n  P2\n  P3\n");
  EXPECT_TRUE(Mesure(0, 0).Hz.Reference);
  EXPECT_FALSE(Mesure(0, 1).Hz.Reference);
  EXPECT_TRUE(Mesure(1, 0).Hz.Reference);
  EXPECT_FALSE(Mesure(1, 1).Hz.Reference);
  EXPECT_FALSE(Mesure(1, 2).Hz.Reference);
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "a.obs"));
  Donnees d;
  Relit_Observations(d, dossier,
                     "1 A 0 0 0 0.01 0.01\r\n1 B 100 0 0 0.01 0.01\r\n0 P1 10 0 0 0 0\r\n0 P2 0 10 0 0 0\r\n"
                     "0 P3 10 10 0 0 0\r\n",
                     "a.obs");
  EXPECT_FALSE(d.ErreurDonnees);
  EXPECT_TRUE(d.Memo.empty()) << d.Memo.front();
  EXPECT_EQ(d.NbTours(), 2);
  EXPECT_EQ(Directions_Sans_Tour(d), std::vector<std::string>{});
  // Code 5 on a later target of a station: that target alone opens the round.
  Carnet k;
  ImporteSDR(k, ui, {Ecrit("b.crd", Lignes({f[0], f[1], station("C"), visee("C", "P1", "10.0000", ""),
                                            visee("C", "P2", "20.0000", "5")}))});
  ASSERT_EQ(Arbre_Texte(k), "C\n  P1\n  P2\n");
  EXPECT_FALSE(k.ListeMesures.Stations()[0]->Enfants[0]->Mesure->Hz.Reference);
  EXPECT_TRUE(k.ListeMesures.Stations()[0]->Enfants[1]->Mesure->Hz.Reference);
}

// A reading stored with no instrument precision (none read, none typed) is reported once
// per file and kind.
TEST_F(Import_Test, Precision_Nulle_Signalee) {
  ui.Tout_Saisi = false;
  std::vector<std::string> f = {Entete_DC, Job_DC, Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "1.5"}}),
                                D9("F1", "S1", "P1", "10", "100", "50"), D9("F1", "S1", "P2", "10", "100", "50")};
  ImporteDC(c, ui, {Ecrit("a.dc", Lignes(f))});
  EXPECT_EQ(Compte(), (std::vector<std::string>{
                          "Précision instrumentale des directions nulle : elle n'est ni lue dans le fichier ni saisie",
                          "Précision instrumentale des angles zénithaux nulle : elle n'est ni lue dans le fichier ni saisie"}));
  EXPECT_EQ(Mesure(0, 0).Distances.PrecCste, 3.0f);
}

TEST_F(Import_Test, SDR33_Refuse_Un_Fichier_DC) {
  ImporteSDR(c, ui, {Ecrit("a.crd", Lignes(Fichier_DC()))});
  EXPECT_EQ(ui.Boites, (std::vector<std::string>{"Fichier non conforme"}));
  EXPECT_TRUE(ui.Dialogues.empty());
}

TEST_F(Import_Test, Fichier_Absent) {
  ImporteDC(c, ui, {dossier / "absent.dc", Ecrit("a.dc", Lignes(Fichier_DC()))});
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], "Impossible d'ouvrir le fichier " + (dossier / "absent.dc").lexically_normal().string());
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n");
}

}  // namespace
