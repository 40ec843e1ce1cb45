// Readings that no instrument gives (an angle beyond one turn, a distance that is not
// above 0 or beyond 100 km, a height beyond ±1000 m) never reach the field book or its
// export: each reader reports them with their line and leaves them out, the entry form
// refuses them with the field's name. A file that gives no reading says so, and an
// export that would hold no measure writes nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "Export.h"
#include "Essai_Import.h"
#include "Fichiers.h"
#include "Fichiers_Instruments.h"
#include "Formate.h"
#include "Valeurs.h"

namespace {

using Lecteur = void (*)(Carnet&, Interface_Carnex&, const std::vector<fs::path>&);

// A GSI-16 word.
std::string Mot16(const char* index_bloc, const std::string& signe_donnees) {
  std::string d = signe_donnees.substr(1);
  return std::string(index_bloc) + signe_donnees[0] + std::string(16 - d.size(), '0') + d + " ";
}

// Every line of an exported file holds plausible values: directions and zenith angles
// within one turn, distances above 0 and below 100 km, heights within ±1000 m.
void Export_Plausible(const std::string& obs) {
  std::istringstream l(obs);
  std::string ligne;
  while (std::getline(l, ligne)) {
    std::istringstream champs(ligne);
    int code;
    std::string station, vise;
    double valeur, sc, sp, hs, hv;
    ASSERT_TRUE(champs >> code >> station >> vise >> valeur >> sc >> sp >> hs >> hv) << ligne;
    if (code == 2 || code == 3)
      EXPECT_TRUE(plateforme::Distance_Plausible(valeur)) << ligne;
    else
      EXPECT_TRUE(valeur >= 0 && valeur < 400) << ligne;
    EXPECT_TRUE(plateforme::Hauteur_Plausible(hs) && plateforme::Hauteur_Plausible(hv)) << ligne;
  }
}

struct Cas_Absurde {
  const char* nom;
  Lecteur lecteur;
  const char* fichier;
  std::vector<std::string> lignes;
  int ligne;              // the line reported
  const char* refus;      // why, as the account says it
};
void PrintTo(const Cas_Absurde& k, std::ostream* os) { *os << k.nom; }

class Lecture_Absurde : public Essai_Import, public ::testing::WithParamInterface<Cas_Absurde> {};

TEST_P(Lecture_Absurde, Signalee_Et_Laissee) {
  const Cas_Absurde& k = GetParam();
  k.lecteur(c, ui, {Ecrit(k.fichier, Lignes(k.lignes))});
  // The line is in the file's account, with why its value was left out.
  const std::string debut = "Erreur de lecture ligne " + std::to_string(k.ligne) + " : ";
  bool signalee = false;
  for (const std::string& l : Compte())
    if (l.rfind(debut, 0) == 0 && l.find(k.refus) != std::string::npos) signalee = true;
  EXPECT_TRUE(signalee) << ::testing::PrintToString(Compte());
  // What the field book holds is plausible, and the rest of the observation is kept.
  ASSERT_EQ(c.ListeMesures.Nombre_Mesures(), 1u) << Arbre_Texte(c);
  const TMesure& m = Mesure(0, 0);
  for (int f = 0; f < 2; ++f) {
    EXPECT_TRUE(!m.Hz.Present(f) || plateforme::Angle_Plausible(m.Hz.Lect[f].Valeur())) << f;
    EXPECT_TRUE(!m.V.Present(f) || plateforme::Angle_Plausible(m.V.Lect[f].Valeur())) << f;
    EXPECT_TRUE(!m.Distances.Present(f) || plateforme::Distance_Plausible(m.Distances.Lect[f].Valeur())) << f;
  }
  EXPECT_TRUE(m.V.Une_Lecture());
  EXPECT_TRUE(plateforme::Hauteur_Plausible(m.InfoStation.HApp));
  EXPECT_TRUE(plateforme::Hauteur_Plausible(m.InfoVisee.HVise));
  // The export that the adjustment reads holds nothing absurd.
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "a.obs"));
  Export_Plausible(dossier.Lit("a.obs"));
  Donnees d;
  Relit_Observations(d, dossier, "1 S1 0 0 0 0.01 0.01\r\n0 P1 10 0 0 0 0\r\n", "a.obs");
  EXPECT_FALSE(d.ErreurDonnees);
}

const std::string Entete_SDR = "00NMSDR33 V04-04.02     01-Jan-05 00:00 213111";

std::string Observation_SDR(const std::string& d, const std::string& v, const std::string& hz) {
  return "09" + D9("F1", "S1", "P1", d, v, hz).substr(2);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Lecture_Absurde,
    ::testing::Values(
        // Sixteen nines in degrees, minutes and seconds: 99 minutes, which a floating-point
        // reading of the data did not see.
        Cas_Absurde{"GSI_Degres_Minutes_Secondes_Seize_Neuf", ImporteGSI, "a.gsi",
                    {"*" + Mot16("110001", "+#S1"),
                     "*" + Mot16("110002", "+P1") + Mot16("21.324", "+9999999999999999") +
                         Mot16("22.322", "+0000000009512340")},
                    2, "minutes ou secondes au-delà de 59"},
        Cas_Absurde{"GSI_Angle_De_1e11_Gon", ImporteGSI, "a.gsi",
                    {"*" + Mot16("110001", "+#S1"),
                     "*" + Mot16("110002", "+P1") + Mot16("21.322", "+9999999999999999") +
                         Mot16("22.322", "+0000000009512340")},
                    2, "angle de 1e+11 gon, au-delà d'un tour (400 gon)"},
        Cas_Absurde{"GSI_Hauteur_De_42949_M", ImporteGSI, "a.gsi",
                    {"*" + Mot16("110001", "+#S1"),
                     "*" + Mot16("110002", "+P1") + Mot16("22.322", "+0000000009512340") +
                         Mot16("88..10", "+0000000042949672")},
                    2, "hauteur de 42949.672 m, au-delà de ±1000 m"},
        Cas_Absurde{"GSI_Distance_Negative", ImporteGSI, "a.gsi",
                    {"*" + Mot16("110001", "+#S1"),
                     "*" + Mot16("110002", "+P1") + Mot16("22.322", "+0000000009512340") +
                         Mot16("31..00", "-0000000000052345")},
                    2, "distance de -52.345 m, qui n'est pas positive"},
        Cas_Absurde{"DC_Distance_De_Moins_1e308", ImporteDC, "a.dc",
                    {"00NMSC V10.70", "10NMJOB", Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "1.500"}}),
                     D9("F1", "S1", "P1", "-1e308", "95.1234", "12.3456")},
                    4, "distance de -1e+308 m, qui n'est pas positive"},
        Cas_Absurde{"DC_Hauteur_De_Station", ImporteDC, "a.dc",
                    {"00NMSC V10.70", "10NMJOB", Enregistrement_Fixe("E0NM", {{5, "S1", true}, {21, "42949.672"}}),
                     D9("F1", "S1", "P1", "52.345", "95.1234", "12.3456")},
                    3, "hauteur de 42949.672 m, au-delà de ±1000 m"},
        Cas_Absurde{"SDR33_Angle_De_1e11_Gon", ImporteSDR, "a.crd",
                    {Entete_SDR, "10NMJOB", Enregistrement_Fixe("02TP", {{5, "S1", true}, {69, "1.500", true}}),
                     Observation_SDR("52.345", "95.1234", "1e11")},
                    4, "angle de 1e+11 gon, au-delà d'un tour (400 gon)"},
        Cas_Absurde{"SDR33_Hauteur_De_Visee", ImporteSDR, "a.crd",
                    {Entete_SDR, "10NMJOB", Enregistrement_Fixe("02TP", {{5, "S1", true}, {69, "1.500", true}}),
                     Enregistrement_Fixe("03NM", {{5, "-2000", true}, {21, "0.0", true}}),
                     Observation_SDR("52.345", "95.1234", "12.3456")},
                    4, "hauteur de -2000 m, au-delà de ±1000 m"},
        Cas_Absurde{"Geodimeter_Angle_De_1e11_Gon", ImporteGDM, "a.job",
                    {"2=S1", "3=1.55", "5=P1", "6=1.30", "7=1e11", "8=95.1234", "9=52.345"}, 5,
                    "angle de 1e+11 gon, au-delà d'un tour (400 gon)"},
        Cas_Absurde{"Geodimeter_Distance_De_Moins_1e308", ImporteGDM, "a.job",
                    {"2=S1", "3=1.55", "5=P1", "6=1.30", "7=12.3456", "8=95.1234", "9=-1e308"}, 7,
                    "distance de -1e+308 m, qui n'est pas positive"},
        Cas_Absurde{"Geodimeter_Hauteur_De_Station", ImporteGDM, "a.job",
                    {"2=S1", "3=42949.672", "5=P1", "6=1.30", "7=12.3456", "8=95.1234", "9=52.345"}, 2,
                    "hauteur de 42949.672 m, au-delà de ±1000 m"},
        Cas_Absurde{"GTS7_Angle_De_1e11_Gon", ImporteGTS, "a.gts7",
                    {"STN     S1,1.550", "FS      P1,1.300", "SD      1e11,95.1234,52.345"}, 3,
                    "angle de 1e+11 gon, au-delà d'un tour (400 gon)"},
        Cas_Absurde{"GTS7_Distance_De_100_Km", ImporteGTS, "a.gts7",
                    {"STN     S1,1.550", "FS      P1,1.300", "SD      12.3456,95.1234,100000"}, 3,
                    "distance de 100000 m, au-delà de 100 km"},
        Cas_Absurde{"GTS7_Hauteur_De_Visee", ImporteGTS, "a.gts7",
                    {"STN     S1,1.550", "FS      P1,1e5", "SD      12.3456,95.1234,52.345"}, 2,
                    "hauteur de 100000 m, au-delà de ±1000 m"}),
    [](const auto& info) { return std::string(info.param.nom); });

// The entry form refuses the same values, with the name of the field that holds one.
struct Cas_Saisie {
  const char* nom;
  Champ champ;
  const char* texte;
  const char* message;
};
void PrintTo(const Cas_Saisie& k, std::ostream* os) { *os << k.nom; }

class Saisie_Absurde : public Essai_Import, public ::testing::WithParamInterface<Cas_Saisie> {};

TEST_P(Saisie_Absurde, Refusee_Avec_Le_Nom_Du_Champ) {
  const Cas_Saisie& k = GetParam();
  Saisie_Essai s("S1", "P1");
  s.hz_cg = "12.3456";
  s.v_cg = "95.1234";
  s.d1 = "52.345";
  switch (k.champ) {
    case Champ::HorCG: s.hz_cg = k.texte; break;
    case Champ::VertCD: s.v_cd = k.texte; break;
    case Champ::DMesure1: s.d1 = k.texte; break;
    case Champ::DMesure2: s.d2 = k.texte; break;
    case Champ::ha: s.ha = k.texte; break;
    case Champ::hv: s.hv = k.texte; break;
    default: break;
  }
  EXPECT_FALSE(Valide(c, ui, s));
  EXPECT_EQ(ui.Boites, std::vector<std::string>{k.message});
  EXPECT_TRUE(c.ListeMesures.Vide());
  // Mended, the measurement is taken.
  ui.Boites.clear();
  Tape(c, k.champ, k.champ == Champ::VertCD || k.champ == Champ::DMesure2 ? "" : "1.5");
  EXPECT_TRUE(MesureValideClick(c, ui)) << ::testing::PrintToString(ui.Boites);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Saisie_Absurde,
    ::testing::Values(
        Cas_Saisie{"Horizontal_De_1e11_Gon", Champ::HorCG, "1e11",
                   "Valeur hors limites dans « Horizontal C G » : angle de 1e+11 gon, au-delà d'un tour (400 gon)"},
        Cas_Saisie{"Vertical_De_500_Gon", Champ::VertCD, "500",
                   "Valeur hors limites dans « Vertical C D » : angle de 500 gon, au-delà d'un tour (400 gon)"},
        Cas_Saisie{"Distance_Negative", Champ::DMesure1, "-1e308",
                   "Valeur hors limites dans « Distance Mes 1 » : distance de -1e+308 m, qui n'est pas positive"},
        Cas_Saisie{"Distance_De_100_Km", Champ::DMesure2, "100000",
                   "Valeur hors limites dans « Distance 2 » : distance de 100000 m, au-delà de 100 km"},
        Cas_Saisie{"Hauteur_De_Station_De_42949_M", Champ::ha, "42949.5",
                   "Valeur hors limites dans « H app » : hauteur de 42949.5 m, au-delà de ±1000 m"},
        Cas_Saisie{"Hauteur_Visee_De_Moins_2000_M", Champ::hv, "-2000",
                   "Valeur hors limites dans « H visé » : hauteur de -2000 m, au-delà de ±1000 m"}),
    [](const auto& info) { return std::string(info.param.nom); });

using Rien_Lu_Test = Essai_Import;

// A Geodimeter job of coordinates (labels 37 to 39) holds no reading: its account says so,
// and its export writes nothing, saying why.
TEST_F(Rien_Lu_Test, Job_Sans_Lecture_Le_Dit_Et_N_Exporte_Rien) {
  ImporteGDM(c, ui, {Fixture("sans_angles.job")});
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n  P2\n");
  EXPECT_EQ(Compte(), (std::vector<std::string>{
                          "Lignes de libellé 37 ignorées : 2 (ligne 6 et suivantes)",
                          "Lignes de libellé 38 ignorées : 2 (ligne 7 et suivantes)",
                          "Lignes de libellé 39 ignorées : 2 (ligne 8 et suivantes)",
                          "Aucun angle ni aucune distance lus dans ce fichier : ses 2 mesures sont sans lecture"}));
  // An existing file of that name stays as it was.
  const fs::path obs = Ecrit("sans_angles.obs", "ancien\r\n");
  EXPECT_FALSE(ExporteObservations(c, ui, obs));
  EXPECT_EQ(ui.Boites, std::vector<std::string>{"Aucune mesure à exporter : le fichier " +
                                                plateforme::Nom_Complet({}, obs.string()) + " n'est pas écrit"});
  EXPECT_EQ(dossier.Lit("sans_angles.obs"), "ancien\r\n");
  ui.Boites.clear();
  EXPECT_FALSE(ExporteObservations(c, ui, dossier / "nouveau.obs"));
  EXPECT_FALSE(fs::exists(dossier / "nouveau.obs"));
  EXPECT_EQ(ui.Questions, std::vector<std::string>{});  // nothing asked before it
}

// The mean of a direction is reduced into one turn, as the means of one face are: a
// face-right reading damaged to "199." next to a face left of 0.0010 exports 399.5005,
// not -0.4995; a mean just below zero exports 0.0000, not -0.0000.
TEST_F(Rien_Lu_Test, Moyenne_Juste_Sous_Zero_Dans_Un_Tour) {
  auto observation = [](const char* faces, const std::string& hz, const std::string& v) {
    return "09" + D9(faces, "S1", "P1", "52.345", v, hz).substr(2);
  };
  const std::vector<std::string> f = {Entete_SDR, "10NMJOB",
                                      Enregistrement_Fixe("02TP", {{5, "S1", true}, {69, "1.500", true}}),
                                      observation("F1", "0.0010", "95.1234"), observation("F2", "199.", "304.8766"),
                                      Enregistrement_Fixe("02TP", {{5, "S2", true}, {69, "1.500", true}}),
                                      "09" + D9("F1", "S2", "P1", "52.345", "95.1234", "0.00000").substr(2),
                                      "09" + D9("F2", "S2", "P1", "52.345", "304.8766", "199.99998").substr(2)};
  ImporteSDR(c, ui, {Ecrit("a.crd", Lignes(f))});
  ASSERT_EQ(Arbre_Texte(c), "S1\n  P1\nS2\n  P1\n");
  EXPECT_NEAR(Mesure(0, 0).Hz.Moy.Valeur(), 399.5005, 1e-9);
  EXPECT_NEAR(Mesure(1, 0).Hz.Moy.Valeur(), 399.99999, 1e-9);
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "a.obs"));
  const std::string obs = dossier.Lit("a.obs");
  EXPECT_NE(obs.find(" 7        S1        P1    399.5005"), std::string::npos) << obs;
  EXPECT_NE(obs.find(" 7        S2        P1      0.0000"), std::string::npos) << obs;
  Donnees d;
  Relit_Observations(d, dossier, "1 S1 0 0 0 0.01 0.01\r\n1 S2 5 0 0 0.01 0.01\r\n0 P1 10 0 0 0 0\r\n", "a.obs");
  EXPECT_FALSE(d.ErreurDonnees);
  ASSERT_EQ(d.NbMesures(), 6);
  EXPECT_DOUBLE_EQ(d.Mesures[1].Valeur, 399.5005);
}

}  // namespace
