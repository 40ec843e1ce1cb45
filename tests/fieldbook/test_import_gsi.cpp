// Leica GSI-8 and GSI-16 files written for the tests from the format's description, with
// the measurements they must give, worked out by hand.
#include <gtest/gtest.h>

#include "Export.h"
#include "Essai_Import.h"

namespace {

// A GSI word: index (2), information block (4), sign, data of 8 or 16 characters.
std::string Mot(int index, const std::string& bloc, const std::string& valeur, size_t longueur = 8) {
  std::string signe = "+", donnees = valeur;
  if (!donnees.empty() && (donnees[0] == '+' || donnees[0] == '-')) {
    signe = donnees.substr(0, 1);
    donnees = donnees.substr(1);
  }
  if (donnees.size() < longueur) donnees.insert(0, longueur - donnees.size(), '0');
  char i[3];
  std::snprintf(i, sizeof i, "%02d", index);
  return std::string(i) + bloc + signe + donnees + " ";
}

// An observation line of GSI-8: point, direction and zenith angle in 0.00001 gon, slope
// distance and heights in millimetres (empty: no such word).
std::string Observation(const std::string& point, const std::string& hz, const std::string& v,
                        const std::string& d = "", const std::string& hv = "", const std::string& ha = "",
                        size_t longueur = 8) {
  std::string l = Mot(11, "0001", point, longueur);
  if (!hz.empty()) l += Mot(21, ".322", hz, longueur);
  if (!v.empty()) l += Mot(22, ".322", v, longueur);
  if (!d.empty()) l += Mot(31, "..00", d, longueur);
  if (!hv.empty()) l += Mot(87, "..10", hv, longueur);
  if (!ha.empty()) l += Mot(88, "..10", ha, longueur);
  return l;
}

using GSI_Test = Essai_Import;

// Station S1 (a station line), targets P1 in both faces and P2, heights on the first line.
std::vector<std::string> Fichier_GSI8() {
  return {Mot(11, "0001", "#S1"),
          Observation("P1", "09123456", "09512340", "00052345", "00001300", "00001550"),
          Observation("P2", "19876543", "10012345", "00048120"),
          Observation("P1", "29123496", "30487700", "00052347")};
}

TEST_F(GSI_Test, GSI8_Donne_Ses_Mesures) {
  ImporteGSI(c, ui, {Ecrit("ST12.GSI", Lignes(Fichier_GSI8()))});
  ASSERT_EQ(ui.Dialogues.size(), 1u);
  EXPECT_EQ(ui.Dialogues[0].Titre, "Import");
  EXPECT_EQ(ui.Dialogues[0].RGHorz, 1);
  EXPECT_EQ(ui.Dialogues[0].RGVert, 1);
  EXPECT_EQ(ui.Dialogues[0].RGDist, 1);
  EXPECT_TRUE(ui.Comptes_Rendus.empty()) << Compte()[0];
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n");  // the station line names it, not the file
  const TMesure& p1 = Mesure(0, 0);
  // By hand: 91.23456 and 291.23496: e = -0.0004, mean 91.23476; zenith
  // (95.1234 - 304.877 + 400) / 2 = 95.1232; distances (52.345 + 52.347) / 2 = 52.346.
  EXPECT_NEAR(p1.Hz.Lect[CG].Valeur(), 91.23456, 1e-12);
  EXPECT_NEAR(p1.Hz.Moy.Valeur(), 91.23476, 1e-12);
  EXPECT_NEAR(p1.V.Moy.Valeur(), 95.1232, 1e-12);
  EXPECT_NEAR(p1.Distances.Moy.Valeur(), 52.346, 1e-12);
  EXPECT_EQ(p1.InfoStation.HApp, 1.55f);
  EXPECT_EQ(p1.InfoVisee.HVise, 1.3f);
  EXPECT_TRUE(p1.Hz.Reference);  // the first target after the station
  EXPECT_EQ(p1.Distances.ConstPrisme, 0.0f);
  EXPECT_EQ(p1.InfoStation.DateObs, 0.0);
  EXPECT_FLOAT_EQ(p1.Hz.PrecInstr, 2.0f);  // the dialog's typed values
  EXPECT_FLOAT_EQ(p1.V.PrecInstr, 2.0f);
  EXPECT_FLOAT_EQ(p1.Distances.PrecCste, 3.0f);
  const TMesure& p2 = Mesure(0, 1);
  EXPECT_FALSE(p2.Hz.Reference);
  EXPECT_NEAR(p2.Hz.Moy.Valeur(), 198.76543, 1e-12);
  EXPECT_NEAR(p2.V.Moy.Valeur(), 100.12345, 1e-12);
  EXPECT_EQ(p2.InfoStation.HApp, 1.55f);  // a line without words 87 and 88 keeps the heights
  EXPECT_EQ(c.ListePoints.Noms(), (std::vector<std::string>{"P1", "P2", "S1"}));
}

TEST_F(GSI_Test, GSI16_Avec_Etoile_Et_Longueurs_Melees) {
  std::vector<std::string> f = {"*" + Observation("0000000000000A12", "0000000009123456", "0000000009512340",
                                                  "0000000000052345", "", "", 16),
                                Observation("P2", "19876543", "10012345"),
                                "*" + Observation("A12", "29123496", "30487700", "00052347", "", "", 16)};
  ImporteGSI(c, ui, {Ecrit("ST12.GSI", Lignes(f))});
  EXPECT_TRUE(ui.Comptes_Rendus.empty()) << Compte()[0];
  EXPECT_EQ(Arbre_Texte(c), "ST12\n  A12\n  P2\n");  // named after the file
  EXPECT_NEAR(Mesure(0, 0).Hz.Moy.Valeur(), 91.23476, 1e-12);
  EXPECT_TRUE(Mesure(0, 0).Hz.Reference);
}

TEST_F(GSI_Test, Nom_De_Station_Tire_Du_Nom_De_Fichier) {
  ImporteGSI(c, ui, {Ecrit("STATION123.GSI", Lignes({Observation("P1", "1", "10000000")})),
                     Ecrit("AB.C.gsi", Lignes({Observation("P1", "1", "10000000")}))});
  EXPECT_EQ(Arbre_Texte(c), "STATION123.GSI\n  P1\nAB\n  P1\n");
  EXPECT_EQ(Mesure(0, 0).InfoStation.NomStation.Texte(), "STATION1");
}

struct Cas_Mot {
  const char* nom;
  std::string ligne;
  bool hz, v, d;
  Face face;
  const char* vise;
};

class Mots : public GSI_Test, public ::testing::WithParamInterface<Cas_Mot> {};

TEST_P(Mots, Lectures_Et_Face) {
  const Cas_Mot& k = GetParam();
  ImporteGSI(c, ui, {Ecrit("S.GSI", Lignes({Mot(11, "0001", "#S"), k.ligne}))});
  ASSERT_EQ(c.ListeMesures.Nombre_Mesures(), 1u) << (Compte().empty() ? "" : Compte()[0]);
  const TMesure& m = Mesure(0, 0);
  EXPECT_EQ(Station(0).Enfants[0]->Texte, k.vise);
  EXPECT_EQ(m.Hz.Present(k.face), k.hz);
  EXPECT_EQ(m.V.Present(k.face), k.v);
  EXPECT_EQ(m.Distances.Present(k.face), k.d);
  EXPECT_FALSE(m.Hz.Present(1 - k.face) || m.V.Present(1 - k.face) || m.Distances.Present(1 - k.face));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Mots,
    ::testing::Values(Cas_Mot{"Zenith_100_CG", Observation("P", "1", "10000000"), true, true, false, CG, "P"},
                      Cas_Mot{"Zenith_300_CD", Observation("P", "1", "30000000"), true, true, false, CD, "P"},
                      Cas_Mot{"Zenith_200_CD", Observation("P", "1", "20000000"), true, true, false, CD, "P"},
                      Cas_Mot{"Distance_100_Non_Lue", Observation("P", "1", "10000000", "00000100"), true, true,
                              false, CG, "P"},
                      Cas_Mot{"Distance_101_Lue", Observation("P", "1", "10000000", "00000101"), true, true, true,
                              CG, "P"},
                      Cas_Mot{"Point_Aux_Zeros", Observation("0000A123", "1", "10000000"), true, true, false, CG,
                              "A123"},
                      Cas_Mot{"Sans_Blanc_Final", Mot(11, "0001", "P") + Mot(22, ".322", "10000000").substr(0, 15),
                              false, true, false, CG, "P"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A word cut by the end of the line is reported and not read: its partial data would be
// another number.
TEST_F(GSI_Test, Mots_Tronques) {
  std::string coupe = Mot(11, "0001", "P1") + Mot(22, ".322", "10000000") + "21.322+0912";
  ImporteGSI(c, ui, {Ecrit("S.GSI", Lignes({coupe, "410001+00000001 110001+000", Observation("P2", "1", "10000000")}))});
  EXPECT_EQ(Arbre_Texte(c), "S\n  P1\n  P2\n");
  EXPECT_FALSE(Mesure(0, 0).Hz.Une_Lecture());
  EXPECT_TRUE(Mesure(0, 0).V.Present(CG));
  EXPECT_EQ(Compte(), (std::vector<std::string>{"Erreur de lecture ligne 1 : " + coupe + " (mot 21 tronqué)",
                                                 "Erreur de lecture ligne 2 : 410001+00000001 110001+000 (mot 11 tronqué)"}));
}

// Position 6 of an angle or length word gives its unit: the readings in gon and metres,
// worked out by hand from the data (1 ft = 0.3048 m; 400 gon = 360 degrees = 6400 mil).
struct Cas_Unite {
  const char* nom;
  std::string ligne;        // an observation line of the target P
  double hz, v, d, hv, ha;  // expected, gon and metres
};
void PrintTo(const Cas_Unite& k, std::ostream* os) { *os << k.nom; }

class Unites : public GSI_Test, public ::testing::WithParamInterface<Cas_Unite> {};

TEST_P(Unites, Lues_Et_Converties) {
  const Cas_Unite& k = GetParam();
  ImporteGSI(c, ui, {Ecrit("S.GSI", Lignes({Mot(11, "0001", "#S"), k.ligne}))});
  EXPECT_TRUE(ui.Comptes_Rendus.empty()) << Compte()[0];
  ASSERT_EQ(Arbre_Texte(c), "S\n  P\n");
  const TMesure& m = Mesure(0, 0);
  ASSERT_TRUE(m.Hz.Present(CG) && m.V.Present(CG) && m.Distances.Present(CG));
  EXPECT_NEAR(m.Hz.Lect[CG].Valeur(), k.hz, 1e-9);
  EXPECT_NEAR(m.V.Lect[CG].Valeur(), k.v, 1e-9);
  EXPECT_NEAR(m.Distances.Lect[CG].Valeur(), k.d, 1e-9);
  EXPECT_FLOAT_EQ(m.InfoVisee.HVise, static_cast<float>(k.hv));
  EXPECT_FLOAT_EQ(m.InfoStation.HApp, static_cast<float>(k.ha));
}

const double Pied = 0.3048;

INSTANTIATE_TEST_SUITE_P(
    Cas, Unites,
    ::testing::Values(
        // 91.23456 and 95.1234 gon; 52.345, 1.3 and 1.55 m.
        Cas_Unite{"Gon_Et_Millimetres",
                  Mot(11, "0001", "P") + Mot(21, ".322", "09123456") + Mot(22, ".322", "09512340") +
                      Mot(31, "..00", "00052345") + Mot(87, "..10", "00001300") + Mot(88, "..10", "00001550"),
                  91.23456, 95.1234, 52.345, 1.3, 1.55},
        // 123.45678 degrees = 123.45678 x 400 / 360 gon, 81 degrees = 90 gon; 52.345 ft,
        // 5 ft and 4 ft.
        Cas_Unite{"Degres_Decimaux_Et_Milliemes_De_Pied",
                  Mot(11, "0001", "P") + Mot(21, ".323", "12345678") + Mot(22, ".323", "08100000") +
                      Mot(31, "..01", "00052345") + Mot(87, "..11", "00005000") + Mot(88, "..11", "00004000"),
                  123.45678 * 400 / 360, 90.0, 52.345 * Pied, 5 * Pied, 4 * Pied},
        // 123 degrees 45' 36.0" = 123.76 degrees; 81 degrees 30' 30.5"; 0.1 mm.
        Cas_Unite{"Degres_Minutes_Secondes_Et_Dixiemes_De_Millimetre",
                  Mot(11, "0001", "P") + Mot(21, ".324", "12345360") + Mot(22, ".324", "08130305") +
                      Mot(31, "..06", "00523450") + Mot(87, "..16", "00013000") + Mot(88, "..16", "00015500"),
                  123.76 * 400 / 360, (81 + 30 / 60.0 + 30.5 / 3600) * 400 / 360, 52.345, 1.3, 1.55},
        // 1600 mil = 100 gon, 1440 mil = 90 gon; 1/10000 ft.
        Cas_Unite{"Mils_Et_Dix_Milliemes_De_Pied",
                  Mot(11, "0001", "P") + Mot(21, ".325", "16000000") + Mot(22, ".325", "14400000") +
                      Mot(31, "..07", "00523450") + Mot(87, "..17", "00050000") + Mot(88, "..17", "00040000"),
                  100.0, 90.0, 52.345 * Pied, 5 * Pied, 4 * Pied},
        // 0.01 mm: 05234500 is 52.345 m.
        Cas_Unite{"Centiemes_De_Millimetre",
                  Mot(11, "0001", "P") + Mot(21, ".322", "09123456") + Mot(22, ".322", "09512340") +
                      Mot(31, "..08", "05234500") + Mot(87, "..18", "00130000") + Mot(88, "..18", "00155000"),
                  91.23456, 95.1234, 52.345, 1.3, 1.55},
        // GSI-16: degrees, minutes, seconds in the last digits of the 16.
        Cas_Unite{"GSI16_Degres_Minutes_Secondes",
                  Mot(11, "0001", "P", 16) + Mot(21, ".324", "0000000012345360", 16) +
                      Mot(22, ".324", "0000000008130305", 16) + Mot(31, "..08", "0000000005234500", 16) +
                      Mot(87, "..10", "0000000000001300", 16) + Mot(88, "..10", "0000000000001550", 16),
                  123.76 * 400 / 360, (81 + 30 / 60.0 + 30.5 / 3600) * 400 / 360, 52.345, 1.3, 1.55},
        // No word gives its unit: the fixed divisors, 0.00001 gon and millimetres.
        Cas_Unite{"Sans_Chiffre_D_Unite",
                  Mot(11, "0001", "P") + Mot(21, "....", "09123456") + Mot(22, "....", "09512340") +
                      Mot(31, "....", "00052345") + Mot(87, "....", "00001300") + Mot(88, "....", "00001550"),
                  91.23456, 95.1234, 52.345, 1.3, 1.55}),
    [](const auto& info) { return std::string(info.param.nom); });

// A unit that cannot be converted, and a word without a unit in a file where others of its
// kind have one: each reported once per file with its first line, the word not read.
TEST_F(GSI_Test, Unites_Inconnues_Signalees_Une_Fois) {
  std::vector<std::string> f = {
      Mot(11, "0001", "#S"),
      Mot(11, "0001", "P1") + Mot(21, ".329", "09123456") + Mot(22, ".322", "09512340") + Mot(31, "..02", "00052345"),
      Mot(11, "0001", "P2") + Mot(21, ".329", "19123456") + Mot(22, ".322", "09512340") + Mot(31, "..00", "00052345"),
      Mot(11, "0001", "P3") + Mot(21, "....", "29123456") + Mot(22, ".322", "09512340") + Mot(31, "....", "00052345") +
          Mot(87, "..10", "00001300")};
  ImporteGSI(c, ui, {Ecrit("S.GSI", Lignes(f))});
  ASSERT_EQ(Arbre_Texte(c), "S\n  P1\n  P2\n  P3\n");
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Mesure(0, i).Hz.Une_Lecture()) << i;
    EXPECT_TRUE(Mesure(0, i).V.Present(CG)) << i;
  }
  EXPECT_FALSE(Mesure(0, 0).Distances.Une_Lecture());
  EXPECT_NEAR(Mesure(0, 1).Distances.Lect[CG].Valeur(), 52.345, 1e-12);
  EXPECT_FALSE(Mesure(0, 2).Distances.Une_Lecture());
  EXPECT_FLOAT_EQ(Mesure(0, 2).InfoVisee.HVise, 1.3f);
  EXPECT_EQ(Compte(), (std::vector<std::string>{
                          "Mots 21 d'unité 9, qui ne se convertit pas, non lus : 2 (ligne 2 et suivantes)",
                          "Mots 31 d'unité 2, qui ne se convertit pas, non lus : 1 (ligne 2)",
                          "Mots 21 sans chiffre d'unité alors que d'autres angles du fichier en ont un, non lus : 1 "
                          "(ligne 4)",
                          "Mots 31 sans chiffre d'unité alors que d'autres longueurs du fichier en ont un, non lus : "
                          "1 (ligne 4)"}));
}

// The second face of a target read with another target height: the measurement keeps the
// first face's height, and the file's account says that its zenith mean mixes the two.
TEST_F(GSI_Test, Hauteur_De_La_Deuxieme_Face_Differente_Signalee) {
  ImporteGSI(c, ui, {Ecrit("S.GSI", Lignes({Mot(11, "0001", "#S1"),
                                            Observation("P1", "09123456", "09512340", "00052345", "00001300"),
                                            Observation("P2", "19876543", "10012345", "", "00001300"),
                                            Observation("P1", "29123496", "30487700", "00052347", "00001400"),
                                            Observation("P2", "39876543", "29987655", "", "00001300")}))});
  ASSERT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n");
  EXPECT_EQ(Mesure(0, 0).InfoVisee.HVise, 1.3f);
  EXPECT_TRUE(Mesure(0, 0).V.Present(CD));
  EXPECT_EQ(Compte(), (std::vector<std::string>{"Ligne 4 : la hauteur visée de P1 en CD (1.400 m) n'est pas celle "
                                                 "de sa face CG (1.300 m) ; la mesure garde la première, et sa moyenne "
                                                 "zénithale mêle les deux hauteurs"}));
}

TEST_F(GSI_Test, Distance_En_Millimetres) {
  ImporteGSI(c, ui, {Ecrit("S.GSI", Lignes({Observation("P", "1", "10000000", "00012345")}))});
  EXPECT_NEAR(Mesure(0, 0).Distances.Lect[CG].Valeur(), 12.345, 1e-12);
}

TEST_F(GSI_Test, Mot_Mal_Forme_Signale_Une_Fois) {
  std::string mauvaise = Mot(11, "0001", "P1") + "21.322+0912x456 " + Mot(22, ".322", "09512340");
  ImporteGSI(c, ui, {Ecrit("S.GSI", Lignes({Mot(11, "0001", "#S"), mauvaise, Observation("P2", "1", "10000000")}))});
  ASSERT_EQ(ui.Comptes_Rendus.size(), 1u);  // one box for the file
  EXPECT_EQ(Compte(), (std::vector<std::string>{"Erreur de lecture ligne 2 : " + mauvaise +
                                                 " (« +0912x456 » n'est pas un nombre)"}));
  EXPECT_FALSE(Mesure(0, 0).Hz.Une_Lecture());
  EXPECT_TRUE(Mesure(0, 0).V.Present(CG));
  EXPECT_EQ(c.ListeMesures.Nombre_Mesures(), 2u);
}

TEST_F(GSI_Test, Lignes_Inutilisables_Et_Fichier_D_Un_Autre_Format) {
  std::vector<std::string> f = {"", "*", "410001+00000001 42....+00000002 ", "11000+12 ", Mot(11, "0001", "00000000"),
                                "110001+000P1", "00NMSC V10.70", Observation("P", "1", "10000000"),
                                "210001+00000001 "};
  ImporteGSI(c, ui, {Ecrit("S.GSI", Lignes(f))});
  EXPECT_EQ(Arbre_Texte(c), "S\n  P\n");
  EXPECT_EQ(Compte(), (std::vector<std::string>{
                          "Le fichier contient 1 bloc de code (mot 41, ligne 3), qui n'est pas lu comme une station : "
                          "ses mesures sont rangées sous la station S, nommée d'après le fichier",
                          "Lignes dont le premier mot n'a ni 8 ni 16 caractères de données : 3 (ligne 4 et suivantes)",
                          "Lignes dont le numéro de point est vide : 1 (ligne 5)",
                          "Lignes sans numéro de point (mot 11) : 1 (ligne 9)"}));
  Carnet d;
  Interface_Carnet_Test u;
  ImporteGSI(d, u, {Ecrit("a.dc", "00NMSC V10.70\r\n10NMJOB\r\nE0NMS1              1.5\r\n")});
  EXPECT_TRUE(d.ListeMesures.Vide());
  ASSERT_EQ(u.Comptes_Rendus.size(), 1u);
  EXPECT_EQ(u.Comptes_Rendus[0].second.back(), "Aucune mesure lue dans ce fichier : est-il bien du format choisi ?");
}

// GSI-16 whose stations are station lines carrying the set-up: 84 to 86 the station's
// coordinates, 87 the target height, 88 the instrument height; the observations hold 21,
// 22, 31 and 87 only. The heights of the station line stand for the measurements that
// follow until the next station; the coordinates, which the field book cannot hold, are
// named in the account once per file.
TEST_F(GSI_Test, Installation_De_La_Ligne_De_Station) {
  ImporteGSI(c, ui, {Fixture("stations16.gsi")});
  ASSERT_EQ(Arbre_Texte(c), "K1\n  P1\n  P2\nK2\n  K1\n  P1\n");
  for (size_t m : {0, 1}) EXPECT_EQ(Mesure(0, m).InfoStation.HApp, 1.55f) << m;
  for (size_t m : {0, 1}) EXPECT_EQ(Mesure(1, m).InfoStation.HApp, 1.62f) << m;
  EXPECT_EQ(Mesure(0, 0).InfoVisee.HVise, 1.3f);
  EXPECT_EQ(Mesure(0, 1).InfoVisee.HVise, 1.4f);
  EXPECT_EQ(Mesure(1, 0).InfoVisee.HVise, 1.3f);  // the last target height read
  EXPECT_TRUE(Mesure(0, 0).Hz.Present(CD));
  EXPECT_EQ(Compte(), (std::vector<std::string>{
                          "Mots 84 (coordonnée est de la station) non lus : 2 (ligne 1 et suivantes)",
                          "Mots 85 (coordonnée nord de la station) non lus : 2 (ligne 1 et suivantes)",
                          "Mots 86 (altitude de la station) non lus : 2 (ligne 1 et suivantes)"}));
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "g.obs"));
  const std::string obs = dossier.Lit("g.obs");
  EXPECT_NE(obs.find(" 3        K1        P1     52.3460    0.0030 3.000E-0006    1.5500    1.3000\r\n"),
            std::string::npos)
      << obs;
  EXPECT_NE(obs.find(" 3        K2        K1     53.0120    0.0030 3.000E-0006    1.6200    1.3000\r\n"),
            std::string::npos)
      << obs;
  Donnees d;
  Relit_Observations(d, dossier, "1 K1 0 0 0 0.01 0.01\r\n0 K2 10 0 0 0 0\r\n0 P1 0 10 0 0 0\r\n0 P2 0 0 10 0 0\r\n",
                     "g.obs");
  EXPECT_FALSE(d.ErreurDonnees);
  EXPECT_TRUE(d.Memo.empty());
  EXPECT_EQ(d.NbMesures(), 12);
  for (const Type_Mesure& m : d.Mesures)
    EXPECT_FLOAT_EQ(m.HauteurStation, d.Points[m.Station].Nom == "K1" ? 1.55f : 1.62f) << d.Points[m.Station].Nom;
}

// A new station starts from an instrument height of 0 unless its line gives one (word 88):
// the height of the station before belongs to another set-up. The target height (word 87)
// is the reflector's, which the instrument keeps from one set-up to the next: it holds
// until a line gives another. A line without prefix that carries the set-up's words is read
// as the lines of its station are: its heights stand for the lines that follow.
TEST_F(GSI_Test, Nouvelle_Station_Sans_Mot_88_Repart_D_Une_Hauteur_Nulle) {
  ImporteGSI(c, ui, {Fixture("stations_sans_hauteur.gsi")});
  ASSERT_EQ(Arbre_Texte(c), "K1\n  P1\nK2\n  K1\nK3\n  K2\n  K3\n  P2\n");
  struct Attendu {
    size_t station, mesure;
    float happ, hvise;
  };
  for (const Attendu& a : {Attendu{0, 0, 1.55f, 1.3f}, Attendu{1, 0, 0, 1.3f}, Attendu{2, 0, 0, 1.45f},
                           Attendu{2, 1, 1.48f, 1.45f}, Attendu{2, 2, 1.48f, 1.45f}}) {
    EXPECT_EQ(Mesure(a.station, a.mesure).InfoStation.HApp, a.happ) << a.station << " " << a.mesure;
    EXPECT_EQ(Mesure(a.station, a.mesure).InfoVisee.HVise, a.hvise) << a.station << " " << a.mesure;
  }
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "g.obs"));
  const std::string obs = dossier.Lit("g.obs");
  for (const char* ligne : {" 3        K1        P1     52.3450    0.0030 3.000E-0006    1.5500    1.3000\r\n",
                            " 3        K2        K1     53.0120    0.0030 3.000E-0006    0.0000    1.3000\r\n",
                            " 3        K3        K2     40.0010    0.0030 3.000E-0006    0.0000    1.4500\r\n",
                            " 3        K3        P2     61.2340    0.0030 3.000E-0006    1.4800    1.4500\r\n"})
    EXPECT_NE(obs.find(ligne), std::string::npos) << ligne << obs;
}

// A station written as code blocks (words 41 to 49, no word 11) is not taken as a
// station: the account says so once, and that the measurements went under the station
// named after the file.
TEST_F(GSI_Test, Blocs_De_Code_Nommes_Une_Fois) {
  const fs::path f = Fixture("blocs16.gsi");
  ImporteGSI(c, ui, {f});
  EXPECT_EQ(Arbre_Texte(c), "blocs16\n  P1\n  P2\n  K1\n");
  ASSERT_EQ(ui.Comptes_Rendus.size(), 1u);
  EXPECT_EQ(Compte(), (std::vector<std::string>{
                          "Le fichier contient 2 blocs de code (mot 41, ligne 1 et suivantes), qui ne sont pas lus "
                          "comme des stations : ses mesures sont rangées sous la station blocs16, nommée d'après le "
                          "fichier"}));
}

// A horizontal distance (word 32) and the other words the reader does not use are named
// in the account, each once per file, never dropped without a word.
TEST_F(GSI_Test, Mots_Non_Lus_Nommes_Une_Fois_Par_Fichier) {
  std::vector<std::string> f = {
      Mot(11, "0001", "#S1"),
      Observation("P1", "09123456", "09512340") + Mot(32, "..00", "00052289") + Mot(33, "..00", "00002344"),
      Observation("P2", "19876543", "10012345", "00048120") + Mot(32, "..00", "00048114") + Mot(51, "....", "0000+000"),
      Observation("P3", "29876543", "10012345") + Mot(12, "....", "00640054") + Mot(81, "..10", "12345678")};
  ImporteGSI(c, ui, {Ecrit("S.GSI", Lignes(f))});
  ASSERT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n  P3\n");
  EXPECT_FALSE(Mesure(0, 0).Distances.Une_Lecture());  // 32 alone gives no distance
  EXPECT_NEAR(Mesure(0, 1).Distances.Lect[CG].Valeur(), 48.12, 1e-12);
  EXPECT_EQ(Compte(), (std::vector<std::string>{
                          "Mots 32 (distance horizontale ; l'import prend la distance inclinée du mot 31) non lus : 2 "
                          "(ligne 2 et suivantes)",
                          "Mots 33 (dénivelée) non lus : 1 (ligne 2)",
                          "Mots 51 (ppm et constante de prisme) non lus : 1 (ligne 3)",
                          "Mots 12 (numéro de série de l'instrument) non lus : 1 (ligne 4)",
                          "Mots 81 (coordonnée est de la cible) non lus : 1 (ligne 4)"}));
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "g.obs"));
  Donnees d;
  Relit_Observations(d, dossier, "1 S1 0 0 0 0.01 0.01\r\n0 P1 10 0 0 0 0\r\n0 P2 0 10 0 0 0\r\n0 P3 0 0 10 0 0\r\n",
                     "g.obs");
  EXPECT_FALSE(d.ErreurDonnees);
  EXPECT_EQ(d.NbMesures(), 7);
}

// The chain: an imported GSI file exported and read by the adjustment program's reader.
TEST_F(GSI_Test, Exporte_Et_Relu_Par_Quilom) {
  ImporteGSI(c, ui, {Ecrit("ST12.GSI", Lignes(Fichier_GSI8()))});
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "g.obs"));
  EXPECT_EQ(dossier.Lit("g.obs"),
            " 7        S1        P1     91.2348    0.0020      0.0010    1.5500    1.3000\r\n"
            " 6        S1        P1     95.1232    0.0020      0.0010    1.5500    1.3000\r\n"
            " 3        S1        P1     52.3460    0.0030 3.000E-0006    1.5500    1.3000\r\n"
            " 5        S1        P2    198.7654    0.0020      0.0010    1.5500    1.3000\r\n"
            " 6        S1        P2    100.1235    0.0020      0.0010    1.5500    1.3000\r\n"
            " 3        S1        P2     48.1200    0.0030 3.000E-0006    1.5500    1.3000\r\n");
  Donnees d;
  Relit_Observations(d, dossier, "1 S1 0 0 0 0.01 0.01\r\n0 P1 10 0 0 0 0\r\n0 P2 0 10 0 0 0\r\n", "g.obs");
  EXPECT_FALSE(d.ErreurDonnees);
  EXPECT_TRUE(d.Memo.empty());
  EXPECT_EQ(d.NbMesures(), 6);
  EXPECT_EQ(d.NbTours(), 1);
  EXPECT_EQ(Directions_Sans_Tour(d), std::vector<std::string>{});
}

}  // namespace
