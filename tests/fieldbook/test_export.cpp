// The observation file written from the tree: lines byte for byte, the codes chosen, and
// the file read back by the adjustment program's reader.
#include <gtest/gtest.h>

#include <csignal>

#include "Export.h"
#include "Essai_Import.h"
#include "Lecture_Seule.h"

#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace {

// The measurement of the example: S1 to P12, a reference direction of mean 123.457, a
// zenith angle of 98.765, two slope distances of mean 56.7892 and a prism constant of
// -17.5 mm; 2 and 3 milligon, 1 mm centring, 3 mm and 2 ppm, heights 1.55 and 1.30.
std::unique_ptr<TMesure> Exemple() {
  auto m = std::make_unique<TMesure>();
  m->InfoStation.NomStation.Affecte("S1");
  m->InfoVisee.NomVise.Affecte("P12");
  m->InfoStation.HApp = 1.55f;
  m->InfoVisee.HVise = 1.30f;
  m->Hz.Lect[CG] = Etendu::De(123.457);
  m->Hz.Lu[CG] = 1;
  m->Hz.Moy = Etendu::De(123.457);
  m->Hz.Reference = 1;
  m->Hz.PrecInstr = 2;
  m->Hz.PrecPoint = 1;
  // Only face CD is read. V.Moy is set by hand to 98.765, which is 400 - 301.235, and no mean is
  // computed from Lect here.
  m->V.Lect[CD] = Etendu::De(301.235);
  m->V.Lu[CD] = 1;
  m->V.Moy = Etendu::De(98.765);
  m->V.PrecInstr = 3;
  m->V.PrecPoint = 1;
  m->Distances.Lect[0] = Etendu::De(56.7890);
  m->Distances.Lect[1] = Etendu::De(56.7894);
  // Two of the three distance slots are marked read, and the third stays unread.
  m->Distances.Lu = {1, 1, 0};
  m->Distances.Moy = Etendu::De(56.7892);
  m->Distances.ConstPrisme = -17.5f;
  m->Distances.PrecCste = 3;
  m->Distances.PrecPpm = 2;
  // With TypeDist 0 the distance is exported under code 3, as the expected lines below show.
  m->Distances.TypeDist = 0;
  return m;
}

// Each test gets an empty field book, a recording interface and its own folder; Exporte writes
// sortie.obs there and returns its bytes.
struct Export_Test : ::testing::Test {
  Carnet c;
  Interface_Carnet_Test ui;
  Dossier_Test dossier;
  Noeud& Station(const std::string& nom) { return c.ListeMesures.Ajoute_Station(nom); }
  TMesure& Ajoute(Noeud& s, std::unique_ptr<TMesure> m) {
    // The name is taken before the move, because m is empty afterwards.
    std::string nom = m->InfoVisee.NomVise.Texte();
    return *c.ListeMesures.Ajoute_Mesure(s, nom, std::move(m)).Mesure;
  }
  std::string Exporte() {
    EXPECT_TRUE(ExporteObservations(c, ui, dossier / "sortie.obs"));
    return dossier.Lit("sortie.obs");
  }
};

TEST_F(Export_Test, Exemple_Octet_Pour_Octet) {
  Ajoute(Station("S1"), Exemple());
  EXPECT_EQ(Exporte(),
            " 7        S1       P12    123.4570    0.0020      0.0010    1.5500    1.3000\r\n"
            " 6        S1       P12     98.7650    0.0030      0.0010    1.5500    1.3000\r\n"
            " 3        S1       P12     56.7717    0.0030 2.000E-0006    1.5500    1.3000\r\n");
  EXPECT_TRUE(ui.Boites.empty());
  EXPECT_TRUE(ui.Comptes_Rendus.empty());
}

// The first target has no reading and gives no line. D with TypeDist 1 gives code 2 with 3 ppm. CD
// is not the reference, so its direction is written under code 5. Its distance has no prism
// constant and 0 ppm, so it writes 10.0000 and 0.000E+0000.
TEST_F(Export_Test, Codes_Et_Lignes_Selon_Les_Lectures) {
  Noeud& s = Station("Nom de noeud");  // node texts are not written
  auto sans = Exemple();
  sans->InfoVisee.NomVise.Affecte("RIEN");
  sans->Hz.Lu = {0, 0};  // Reference set, no face: no code-7 line
  sans->V.Lu = {0, 0};
  sans->Distances.Lu = {0, 0, 0};
  Ajoute(s, std::move(sans));
  auto dist = Exemple();
  dist->InfoVisee.NomVise.Affecte("D");
  dist->Hz.Lu = {0, 0};
  dist->V.Lu = {0, 0};
  dist->Distances.TypeDist = 1;
  dist->Distances.PrecPpm = 3;
  Ajoute(s, std::move(dist));
  auto cd = Exemple();
  cd->InfoVisee.NomVise.Affecte("CD");
  cd->Hz.Reference = 0;
  cd->Hz.Lu = {0, 1};
  cd->Hz.Lect[CD] = Etendu::De(323.457);
  cd->V.Lu = {0, 0};
  cd->Distances.Lu = {0, 0, 1};
  cd->Distances.Lect[2] = Etendu::De(10);
  cd->Distances.Moy = Etendu::De(10);
  cd->Distances.ConstPrisme = 0;
  cd->Distances.PrecPpm = 0;
  cd->Distances.TypeDist = -1;
  Ajoute(s, std::move(cd));
  EXPECT_EQ(Exporte(),
            " 2        S1         D     56.7717    0.0030 3.000E-0006    1.5500    1.3000\r\n"
            " 5        S1        CD    123.4570    0.0020      0.0010    1.5500    1.3000\r\n"
            " 3        S1        CD     10.0000    0.0030 0.000E+0000    1.5500    1.3000\r\n");
}

TEST_F(Export_Test, Champs_Pleins_Gardent_Un_Blanc) {
  // When a value fills its field, a single blank still separates it from the one before.
  EXPECT_EQ(Ligne_Observation(3, "STATION8", "CIBLE008", 1234567.0, 0.003, -2e-6, true, 123456.0, 1.3),
            " 3  STATION8  CIBLE008 1234567.0000    0.0030 -2.000E-0006 123456.0000    1.3000");
  // Such a distance and such a height are no instrument's: a field book loaded from a file
  // that holds them exports that measurement nowhere, and says so.
  auto m = Exemple();
  m->InfoStation.NomStation.Affecte("STATION8");
  m->InfoVisee.NomVise.Affecte("CIBLE008");
  m->Hz.Lu = {0, 0};
  m->V.Lu = {0, 0};
  // Minus 0.0175 m of prism constant this gives 1234567.0000, which the account reports beyond 100
  // km. This measurement writes no line, while S1 is still exported.
  m->Distances.Moy = Etendu::De(1234567.0175);
  m->Distances.PrecPpm = -2;
  m->InfoStation.HApp = 123456.0f;
  Ajoute(Station("STATION8"), std::move(m));
  Ajoute(Station("S1"), Exemple());
  EXPECT_EQ(Exporte(), " 7        S1       P12    123.4570    0.0020      0.0010    1.5500    1.3000\r\n"
                       " 6        S1       P12     98.7650    0.0030      0.0010    1.5500    1.3000\r\n"
                       " 3        S1       P12     56.7717    0.0030 2.000E-0006    1.5500    1.3000\r\n");
  ASSERT_EQ(ui.Comptes_Rendus.size(), 1u);
  EXPECT_EQ(ui.Comptes_Rendus[0].second,
            std::vector<std::string>{"Mesure 1 (STATION8 → CIBLE008) : distance de 1234567 m, au-delà de 100 km"});
}

TEST_F(Export_Test, Noms_Inutilisables_Et_Valeurs_Non_Finies_Sont_Signales) {
  Noeud& s = Station("S1");
  auto vide = Exemple();
  vide->InfoVisee.NomVise.Affecte("");
  Ajoute(s, std::move(vide));
  auto blanc = Exemple();
  blanc->InfoStation.NomStation.Affecte("S 1");
  Ajoute(s, std::move(blanc));
  auto nan = Exemple();
  nan->V.Moy = Etendu::De(std::numeric_limits<double>::quiet_NaN());
  Ajoute(s, std::move(nan));
  Ajoute(s, Exemple());
  std::string t = Exporte();
  // Each line is 76 characters plus CRLF, so 234 bytes is one measurement's three lines. Each
  // refused measurement loses all of its lines, not just the faulty value.
  EXPECT_EQ(t.size(), 3u * 78);  // the last measurement only
  ASSERT_EQ(ui.Comptes_Rendus.size(), 1u);
  const auto& l = ui.Comptes_Rendus[0].second;
  ASSERT_EQ(l.size(), 3u);
  // Measurements are numbered from 1 in tree order.
  EXPECT_EQ(l[0], "Mesure 1 (S1 → ) : nom de point vide ou contenant un blanc ou un séparateur");
  EXPECT_EQ(l[1], "Mesure 2 (S 1 → P12) : nom de point vide ou contenant un blanc ou un séparateur");
  EXPECT_EQ(l[2], "Mesure 3 (S1 → P12) : valeur non numérique");
}

TEST_F(Export_Test, Noms_En_Windows_1252) {
  auto m = Exemple();
  // The name is written with one byte per character. Its eight bytes fill the 10-wide field after
  // two blanks, with é as 0xE9.
  m->InfoVisee.NomVise.Affecte_Utf8("Clocher\u00E9");  // 8 bytes, é is 0xE9
  m->V.Lu = {0, 0};
  m->Distances.Lu = {0, 0, 0};
  Ajoute(Station("S1"), std::move(m));
  EXPECT_EQ(Exporte(), " 7        S1  Clocher\xE9    123.4570    0.0020      0.0010    1.5500    1.3000\r\n");
}

TEST_F(Export_Test, Dossier_Impossible_Garde_L_Ancien_Fichier) {
  Ajoute(Station("S1"), Exemple());
  dossier.Ecrit("ro/sortie.obs", "ancien\r\n");
  {
    Dossier_Lecture_Seule ro(dossier / "ro");
    // The test is skipped when a read-only folder still accepts files here.
    if (!ro.Effectif()) GTEST_SKIP() << "the folder stays writable here";
    EXPECT_FALSE(ExporteObservations(c, ui, dossier / "ro" / "sortie.obs"));
  }
  // The failed export leaves the old file as it was and shows exactly one box.
  EXPECT_EQ(dossier.Lit("ro/sortie.obs"), "ancien\r\n");
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0].rfind("Impossible de créer le fichier ", 0), 0u);
}

#if defined(__unix__)
// A write that fails half way (as on a full disk) is a failed close: the old file stays.
TEST_F(Export_Test, Echec_En_Cours_D_Ecriture_Est_Signale) {
  Noeud& s = Station("S1");
  // The three lines of 50 measurements at 78 bytes each make 11700 bytes, far above the 1000-byte
  // limit set below.
  for (int k = 0; k < 50; ++k) Ajoute(s, Exemple());
  dossier.Ecrit("sortie.obs", "ancien\r\n");
  rlimit ancienne{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &ancienne), 0);
  // SIGXFSZ is ignored so that passing the limit makes the write fail instead of ending the
  // process.
  auto gestionnaire = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite = ancienne;
  limite.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  const bool bon = ExporteObservations(c, ui, dossier / "sortie.obs");
  // The limit and the handler are restored before any check, so a failing assertion cannot leave
  // them lowered.
  setrlimit(RLIMIT_FSIZE, &ancienne);
  std::signal(SIGXFSZ, gestionnaire);
  EXPECT_FALSE(bon);
  EXPECT_EQ(dossier.Lit("sortie.obs"), "ancien\r\n");
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], "Erreur d'écriture du fichier " + (dossier / "sortie.obs").lexically_normal().string() +
                              " : il n'a pas été remplacé");
}
#endif

// The file is read by the adjustment program's reader without error: every line stored
// with its code, points, value and standard deviations.
TEST_F(Export_Test, Relu_Par_Le_Lecteur_Des_Observations) {
  Noeud& s = Station("S1");
  Ajoute(s, Exemple());
  auto m = Exemple();
  // This name is written in eight bytes, CIBLE_ followed by 0xC9 and t. The point text uses these
  // same bytes, so the name matches.
  m->InfoVisee.NomVise.Affecte_Utf8("CIBLE_Été");
  m->Hz.Reference = 0;
  // This target is not the reference and has TypeDist 1, so it gives codes 5, 6 and 2, as in the
  // table below.
  m->Distances.TypeDist = 1;
  Ajoute(s, std::move(m));
  auto grand = Exemple();
  grand->InfoVisee.NomVise.Affecte("LOIN");
  grand->Distances.Lect = {Etendu::De(99999.25), Etendu::De(99999.25), Etendu()};
  grand->Distances.Moy = Etendu::De(99999.25);
  Ajoute(s, std::move(grand));
  Exporte();
  Donnees d;
  Relit_Observations(d, dossier, "1 S1 0 0 0 0.01 0.01\r\n0 P12 10 0 0 0 0\r\n0 CIBLE_\xC9t 0 10 0 0 0\r\n0 LOIN 5 5 0 0 0\r\n",
                     "sortie.obs");
  EXPECT_FALSE(d.ErreurDonnees) << dossier.Lit("relu.qlm");
  EXPECT_TRUE(d.Memo.empty()) << d.Memo.front();
  // Three targets with three lines each make 9 lines. The target index (i - 1) / 3 + 2 follows the
  // order of the points text, after S1.
  ASSERT_EQ(d.NbMesures(), 9);
  const int codes[9] = {7, 6, 3, 5, 6, 2, 7, 6, 3};
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(d.Mesures[i].Code, codes[i - 1]) << i;
    EXPECT_EQ(d.Mesures[i].Station, 1);
    EXPECT_EQ(d.Mesures[i].Vise, (i - 1) / 3 + 2);
    EXPECT_FLOAT_EQ(d.Mesures[i].HauteurStation, 1.55f);
    EXPECT_FLOAT_EQ(d.Mesures[i].HauteurVise, 1.30f);
  }
  EXPECT_DOUBLE_EQ(d.Mesures[1].Valeur, 123.457);
  EXPECT_FLOAT_EQ(d.Mesures[1].SigmaConstant, 0.002f);
  EXPECT_FLOAT_EQ(d.Mesures[1].SigmaProportionnel, 0.001f);
  EXPECT_DOUBLE_EQ(d.Mesures[3].Valeur, 56.7717);
  EXPECT_FLOAT_EQ(d.Mesures[3].SigmaConstant, 0.003f);
  EXPECT_FLOAT_EQ(d.Mesures[3].SigmaProportionnel, 2e-6f);
  // 99999.25 minus the 0.0175 m of prism constant gives 99999.2325.
  EXPECT_DOUBLE_EQ(d.Mesures[9].Valeur, 99999.2325);
  // P12 and LOIN are each a reference direction with code 7, so the reader counts two rounds.
  EXPECT_EQ(d.NbTours(), 2);
}

}  // namespace
