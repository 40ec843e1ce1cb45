// The field-book file: records laid out by hand, byte for byte, read to their values and
// written back unchanged; grouping into stations; bad and truncated files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Export.h"
#include "Imprime.h"
#include "Outils_Carnet.h"
#include "Outils_Test.h"

namespace {

using Octets = std::vector<uint8_t>;

void Pose(Octets& r, size_t a, std::initializer_list<int> o) {
  size_t i = a;
  for (int v : o) r[i++] = static_cast<uint8_t>(v);
}

void Pose_Texte(Octets& r, size_t a, const char* t) { std::memcpy(r.data() + a, t, std::strlen(t)); }

// 80-bit extended values, worked out from the decimal numbers with exact arithmetic
// (64-bit significand, rounded to nearest): bytes 0-7 the significand, 8-9 the exponent.
const std::initializer_list<int> E_399_99995 = {0x3c, 0x4e, 0xd1, 0x91, 0x5c, 0xfe, 0xff, 0xc7, 0x07, 0x40};
const std::initializer_list<int> E_199_999 = {0x58, 0x39, 0xb4, 0xc8, 0x76, 0xbe, 0xff, 0xc7, 0x06, 0x40};
const std::initializer_list<int> E_123_4567 = {0x31, 0x99, 0x2a, 0x18, 0x95, 0xd4, 0xe9, 0xf6, 0x05, 0x40};
const std::initializer_list<int> E_98_765 = {0xae, 0x47, 0xe1, 0x7a, 0x14, 0xae, 0x87, 0xc5, 0x05, 0x40};
const std::initializer_list<int> E_56_789 = {0x56, 0x0e, 0x2d, 0xb2, 0x9d, 0xef, 0x27, 0xe3, 0x04, 0x40};
const std::initializer_list<int> E_56_7894 = {0x63, 0x7f, 0xd9, 0x3d, 0x79, 0x58, 0x28, 0xe3, 0x04, 0x40};
const std::initializer_list<int> E_56_7892 = {0xdc, 0x46, 0x03, 0x78, 0x0b, 0x24, 0x28, 0xe3, 0x04, 0x40};
const std::initializer_list<int> F_1_55 = {0x66, 0x66, 0xc6, 0x3f}, F_1_30 = {0x66, 0x66, 0xa6, 0x3f};
const std::initializer_list<int> F_1 = {0x00, 0x00, 0x80, 0x3f}, F_2 = {0x00, 0x00, 0x00, 0x40},
                                 F_3 = {0x00, 0x00, 0x40, 0x40}, F_m17_5 = {0x00, 0x00, 0x8c, 0xc1};
// 14 March 2005 10:32:45 = 38425 + 37965 / 86400 days, as a little-endian double.
const std::initializer_list<int> D_2005 = {0x50, 0xfa, 0xa4, 0x0f, 0x2e, 0xc3, 0xe2, 0x40};

// Station S1 (with old characters past its length), target P12: a horizontal direction of
// 399.99995 gon face left and 199.999 face right whose stored mean is 123.4567 (means are
// not recalculated on reading), a zenith angle read face left with a meaningless face-right
// slot, two distances, every padding byte and the reserved float holding something.
Octets Enregistrement(const char* station = "S1", const char* vise = "P12") {
  Octets r(204, 0);
  r[0] = static_cast<uint8_t>(std::strlen(station));
  Pose_Texte(r, 1, "XXXXXXXX");
  Pose_Texte(r, 1, station);
  Pose(r, 9, {0xAA, 0xBB, 0xCC});
  Pose(r, 12, F_1_55);
  Pose(r, 16, D_2005);
  r[24] = static_cast<uint8_t>(std::strlen(vise));
  Pose_Texte(r, 25, vise);
  Pose(r, 33, {1, 2, 3});
  Pose(r, 36, F_1_30);
  Pose(r, 40, {0x11, 0x22, 0x33, 0x44});
  Pose(r, 44, E_399_99995);
  Pose(r, 54, E_199_999);
  Pose(r, 64, {9, 9, 9, 9});
  Pose(r, 68, E_123_4567);
  Pose(r, 78, {1, 2});  // any non-zero byte is true
  Pose(r, 80, F_2);
  Pose(r, 84, F_1);
  Pose(r, 88, {1, 7, 7, 7});
  Pose(r, 92, E_98_765);
  Pose(r, 102, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f});  // NaN, not read
  Pose(r, 116, E_98_765);
  Pose(r, 126, {1, 0});
  Pose(r, 128, F_3);
  Pose(r, 132, F_1);
  Pose(r, 140, E_56_789);
  Pose(r, 150, E_56_7894);
  Pose(r, 172, E_56_7892);
  Pose(r, 182, {1, 1, 0});
  Pose(r, 188, F_3);
  Pose(r, 192, F_2);
  Pose(r, 196, F_m17_5);
  Pose(r, 200, {0, 0, 0, 0});
  return r;
}

std::string Texte(const Octets& o) { return std::string(o.begin(), o.end()); }

struct Imprime_Test : ::testing::Test {
  Carnet c{Collation_Francaise()};
  Interface_Carnet_Test ui;
  Dossier_Test dossier;
  fs::path Ecrit(const std::string& nom, const std::string& contenu) { return dossier.Ecrit(nom, contenu); }
  TMesure& Mesure(size_t s, size_t m) { return *c.ListeMesures.Stations()[s]->Enfants[m]->Mesure; }
};

TEST_F(Imprime_Test, Enregistrement_Fait_A_La_Main_Donne_Ses_Valeurs) {
  ASSERT_TRUE(ChargeImprime(c, ui, Ecrit("a.imp", Texte(Enregistrement()))));
  EXPECT_TRUE(ui.Boites.empty());
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P12\n");
  const TMesure& m = Mesure(0, 0);
  EXPECT_EQ(m.InfoStation.NomStation.Texte(), "S1");
  EXPECT_EQ(m.InfoStation.HApp, 1.55f);
  int a, mo, j;
  date_carnet::Decode(m.InfoStation.DateObs, a, mo, j);
  EXPECT_EQ(a, 2005);
  EXPECT_EQ(mo, 3);
  EXPECT_EQ(j, 14);
  EXPECT_NEAR((m.InfoStation.DateObs - 38425) * 86400, 10 * 3600 + 32 * 60 + 45, 1e-5);
  EXPECT_EQ(m.InfoStation.DateObs, date_carnet::Encode(2005, 3, 14, 10, 32, 45));
  EXPECT_EQ(m.InfoVisee.NomVise.Texte(), "P12");
  EXPECT_EQ(m.InfoVisee.HVise, 1.30f);
  EXPECT_EQ(m.Hz.Lect[CG].Valeur(), 399.99995);
  EXPECT_EQ(m.Hz.Lect[CD].Valeur(), 199.999);
  EXPECT_EQ(m.Hz.Moy.Valeur(), 123.4567);
  EXPECT_TRUE(m.Hz.Present(CG) && m.Hz.Present(CD));
  EXPECT_EQ(m.Hz.PrecInstr, 2.0f);
  EXPECT_EQ(m.Hz.PrecPoint, 1.0f);
  EXPECT_TRUE(m.Hz.Reference);
  EXPECT_EQ(m.V.Lect[CG].Valeur(), 98.765);
  EXPECT_FALSE(m.V.Present(CD));
  EXPECT_EQ(m.V.PrecInstr, 3.0f);
  EXPECT_EQ(m.Distances.Lect[0].Valeur(), 56.789);
  EXPECT_EQ(m.Distances.Lect[1].Valeur(), 56.7894);
  EXPECT_EQ(m.Distances.Moy.Valeur(), 56.7892);
  EXPECT_FALSE(m.Distances.Present(2));
  EXPECT_EQ(m.Distances.PrecCste, 3.0f);
  EXPECT_EQ(m.Distances.PrecPpm, 2.0f);
  EXPECT_EQ(m.Distances.ConstPrisme, -17.5f);
  EXPECT_EQ(m.Distances.TypeDist, 0);
  EXPECT_EQ(c.ListePoints.Noms(), (std::vector<std::string>{"P12", "S1"}));
  EXPECT_EQ(c.Repertoire, dossier.Chemin().lexically_normal().string());
  // Its export: the stored means, the prism constant on the distance.
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "a.obs"));
  EXPECT_EQ(dossier.Lit("a.obs"),
            " 7        S1       P12    123.4567    0.0020      0.0010    1.5500    1.3000\r\n"
            " 6        S1       P12     98.7650    0.0030      0.0010    1.5500    1.3000\r\n"
            " 3        S1       P12     56.7717    0.0030 2.000E-0006    1.5500    1.3000\r\n");
}

// A loaded record saved unchanged is written byte for byte as read: the 64 bits of each
// extended value, the padding, the reserved float, the name bytes past the length; its
// booleans as 0 or 1, whatever non-zero byte said true.
TEST_F(Imprime_Test, Charge_Puis_Enregistre_Donne_Les_Memes_Octets) {
  Octets a = Enregistrement("S1", "P12"), b = Enregistrement("S1", "P13"), d = Enregistrement("S2", "P12");
  std::string lu = Texte(a) + Texte(b) + Texte(d);
  for (Octets* r : {&a, &b, &d}) (*r)[79] = 1;  // face right of Hz: 2 when read
  std::string fichier = Texte(a) + Texte(b) + Texte(d);
  ASSERT_TRUE(ChargeImprime(c, ui, Ecrit("a.imp", lu)));
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P12\n  P13\nS2\n  P12\n");
  // Opening a measurement and validating it changes nothing either.
  ListeMesuresClick(c, ui, c.ListeMesures.Stations()[0]->Enfants[0].get());
  ASSERT_TRUE(MesureValideClick(c, ui)) << ui.Boites.back();
  ASSERT_TRUE(EnregistreImprime(c, ui, dossier / "b.imp"));
  EXPECT_EQ(dossier.Lit("b.imp"), fichier);
  EXPECT_TRUE(c.ImprimeEnregistre);
  // Read in a new run: the same tree, the same bytes.
  Carnet c2;
  ASSERT_TRUE(ChargeImprime(c2, ui, dossier / "b.imp"));
  EXPECT_EQ(Arbre_Texte(c2), Arbre_Texte(c));
  ASSERT_TRUE(EnregistreImprime(c2, ui, dossier / "c.imp"));
  EXPECT_EQ(dossier.Lit("c.imp"), fichier);
}

TEST_F(Imprime_Test, Arbre_Saisi_Enregistre_Et_Relu) {
  for (const char* s : {"STATION10", "B", "STATION10"}) {
    Saisie_Essai e{s, "CIBLE_LONGUE"};
    e.hz_cg = "399.99995";
    e.v_cd = "300.1234";
    e.d1 = "12.3456";
    ASSERT_TRUE(Valide(c, ui, e));
  }
  ASSERT_TRUE(EnregistreImprime(c, ui, dossier / "t.imp"));
  std::string octets = dossier.Lit("t.imp");
  ASSERT_EQ(octets.size(), 3u * 204);
  // Records made by the program hold zeros in their padding.
  EXPECT_EQ(octets.substr(9, 3), std::string(3, '\0'));
  Carnet lu;
  ASSERT_TRUE(ChargeImprime(lu, ui, dossier / "t.imp"));
  EXPECT_EQ(Arbre_Texte(lu), "STATION1\n  CIBLE_LO\nB\n  CIBLE_LO\nSTATION1\n  CIBLE_LO\n");
  EXPECT_EQ(lu.ListeMesures.Stations()[0]->Enfants[0]->Mesure->Hz.Lect[CG].Valeur(), 399.99995);
  ASSERT_TRUE(EnregistreImprime(lu, ui, dossier / "u.imp"));
  EXPECT_EQ(dossier.Lit("u.imp"), octets);
}

TEST_F(Imprime_Test, Lu_Deux_Fois_S_Ajoute_Sous_La_Derniere_Station) {
  std::string f = Texte(Enregistrement("S1", "A")) + Texte(Enregistrement("S2", "B")) + Texte(Enregistrement("S1", "C"));
  ASSERT_TRUE(ChargeImprime(c, ui, Ecrit("a.imp", f)));
  c.ImprimeEnregistre = true;
  ASSERT_TRUE(ChargeImprime(c, ui, dossier / "a.imp"));
  EXPECT_EQ(Arbre_Texte(c), "S1\n  A\nS2\n  B\nS1\n  C\n  A\nS2\n  B\nS1\n  C\n");
  EXPECT_FALSE(c.ImprimeEnregistre);  // two files appended are not saved as one
}

// A load while a measurement is open ends its edit: the next validation appends.
TEST_F(Imprime_Test, Chargement_Pendant_Une_Modification) {
  Saisie_Essai e{"S1", "P1"};
  e.hz_cg = "100";
  ASSERT_TRUE(Valide(c, ui, e));
  ListeMesuresClick(c, ui, c.ListeMesures.Stations()[0]->Enfants[0].get());
  ASSERT_TRUE(c.EnModification);
  ASSERT_TRUE(ChargeImprime(c, ui, Ecrit("a.imp", Texte(Enregistrement("S2", "Q")))));
  EXPECT_FALSE(c.EnModification);
  c.Form.Vise = "P9";
  ASSERT_TRUE(MesureValideClick(c, ui));
  EXPECT_EQ(Mesure(0, 0).Hz.Lect[CG].Valeur(), 100.0);
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\nS2\n  Q\nS1\n  P9\n");
}

TEST_F(Imprime_Test, Fichier_Vide_Et_Arbre_Vide) {
  ASSERT_TRUE(EnregistreImprime(c, ui, dossier / "vide.imp"));
  EXPECT_EQ(dossier.Lit("vide.imp"), "");
  EXPECT_TRUE(ChargeImprime(c, ui, dossier / "vide.imp"));
  EXPECT_TRUE(ui.Boites.empty());
  EXPECT_TRUE(c.ListeMesures.Vide());
}

TEST_F(Imprime_Test, Fichier_Tronque_Garde_Les_Enregistrements_Entiers) {
  Tape(c, Champ::DPrec1, "3");
  std::string f = Texte(Enregistrement("S1", "A")) + Texte(Enregistrement("S1", "B")).substr(0, 100);
  EXPECT_FALSE(ChargeImprime(c, ui, Ecrit("t.imp", f)));
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], "Le fichier " + (dossier / "t.imp").lexically_normal().string() +
                              " est tronqué : 100 octets après le dernier enregistrement complet (1) n'ont pas été lus");
  EXPECT_EQ(Arbre_Texte(c), "S1\n  A\n");
  // The lists and the buffer are refreshed as after a good load.
  EXPECT_EQ(c.ListePoints.Taille(), 2u);
  EXPECT_EQ(c.MesureCourante.Distances.PrecCste, 3.0f);
}

struct Cas_Mauvais {
  const char* nom;
  size_t position;
  std::vector<int> octets;
  const char* raison;
};
void PrintTo(const Cas_Mauvais& k, std::ostream* os) { *os << k.nom; }

class Mauvais_Enregistrement : public Imprime_Test, public ::testing::WithParamInterface<Cas_Mauvais> {};

TEST_P(Mauvais_Enregistrement, Refuse_Avec_Message) {
  const Cas_Mauvais& k = GetParam();
  Octets mauvais = Enregistrement("S2", "B");
  for (size_t i = 0; i < k.octets.size(); ++i) mauvais[k.position + i] = static_cast<uint8_t>(k.octets[i]);
  std::string f = Texte(Enregistrement("S1", "A")) + Texte(mauvais) + Texte(Enregistrement("S3", "C"));
  EXPECT_FALSE(ChargeImprime(c, ui, Ecrit("m.imp", f)));
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], "Erreur de lecture du fichier " + (dossier / "m.imp").lexically_normal().string() +
                              ", enregistrement 2 : " + k.raison);
  EXPECT_EQ(Arbre_Texte(c), "S1\n  A\n");
  ASSERT_TRUE(ExporteObservations(c, ui, dossier / "m.obs"));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Mauvais_Enregistrement,
    ::testing::Values(
        Cas_Mauvais{"Station_De_9", 0, {9}, "longueur de nom 9 (8 au plus)"},
        Cas_Mauvais{"Vise_De_200", 24, {200}, "longueur de nom 200 (8 au plus)"},
        Cas_Mauvais{"Lecture_Infinie", 44, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x7f}, "valeur non numérique"},
        Cas_Mauvais{"Moyenne_NaN", 116, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xff, 0x7f}, "valeur non numérique"},
        Cas_Mauvais{"Hors_Des_Doubles", 68, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xfe, 0x7f}, "valeur non numérique"},
        Cas_Mauvais{"Non_Normal", 140, {0, 0, 0, 0, 0, 0, 0, 0x40, 0x05, 0x40}, "valeur non numérique"},
        Cas_Mauvais{"Hauteur_NaN", 12, {0, 0, 0xc0, 0x7f}, "valeur non numérique"},
        Cas_Mauvais{"Prisme_Infini", 196, {0, 0, 0x80, 0x7f}, "valeur non numérique"},
        Cas_Mauvais{"Type_De_Distance_7", 200, {7, 0, 0, 0}, "type de distance 7 (0, 1 ou -1)"},
        Cas_Mauvais{"Type_De_Distance_Negatif", 200, {0xfe, 0xff, 0xff, 0xff},
                    "type de distance -2 (0, 1 ou -1)"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Booleans read as any non-zero byte are written 1, those read 0 stay 0.
TEST_F(Imprime_Test, Booleens_Ecrits_0_Ou_1) {
  Octets r = Enregistrement();
  Pose(r, 78, {0x80, 2});
  Pose(r, 88, {0xff});
  Pose(r, 126, {0x40, 0});
  Pose(r, 136, {0});
  Pose(r, 182, {2, 0x80, 0});
  ASSERT_TRUE(ChargeImprime(c, ui, Ecrit("a.imp", Texte(r))));
  ASSERT_TRUE(EnregistreImprime(c, ui, dossier / "b.imp"));
  Octets attendu = r;
  Pose(attendu, 78, {1, 1});
  Pose(attendu, 88, {1});
  Pose(attendu, 126, {1, 0});
  Pose(attendu, 182, {1, 1, 0});
  EXPECT_EQ(dossier.Lit("b.imp"), Texte(attendu));
}

TEST_F(Imprime_Test, Emplacements_Non_Lus_Sont_Gardes_Tels_Quels) {
  Octets r = Enregistrement();
  Pose(r, 79, {1});  // booleans as the program writes them
  Pose(r, 160, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});  // distance 3, not read
  ASSERT_TRUE(ChargeImprime(c, ui, Ecrit("a.imp", Texte(r))));
  ASSERT_TRUE(EnregistreImprime(c, ui, dossier / "b.imp"));
  EXPECT_EQ(dossier.Lit("b.imp"), Texte(r));
}

// A record's bytes against an independent encoder where the compiler's long double is the
// x87 format: the hardware rounding agrees with the portable codec.
// The field books and the exports of one sitting never replace one another; each may
// replace its own kind (after the question that any existing file gets), and an export that
// failed counts as none.
struct Cas_Seance {
  const char* nom;
  std::vector<std::string> avant;  // "charge X", "imprime X", "exporte X", "exporte_echoue X"
  std::string ecrit;               // "imprime X" or "exporte X", on a file that exists
  bool refuse;
};

class Seance : public Imprime_Test, public ::testing::WithParamInterface<Cas_Seance> {};

TEST_P(Seance, Imprime_Et_Export_Ne_Se_Remplacent_Pas) {
  const Cas_Seance& cas = GetParam();
  Ecrit("a.imp", Texte(Enregistrement()));
  ASSERT_TRUE(ChargeImprime(c, ui, Ecrit("carnet.imp", Texte(Enregistrement()))));
  auto fait = [&](const std::string& pas) {
    const std::string verbe = pas.substr(0, pas.find(' ')), nom = pas.substr(pas.find(' ') + 1);
    if (verbe == "charge") return ChargeImprime(c, ui, dossier / nom);
    if (verbe == "imprime") return EnregistreImprime(c, ui, dossier / nom);
    if (verbe == "exporte_echoue") {
      fs::create_directories(dossier / nom);  // a folder in the way: the export fails
      const bool r = ExporteObservations(c, ui, dossier / nom);
      fs::remove(dossier / nom);
      return r;
    }
    return ExporteObservations(c, ui, dossier / nom);
  };
  for (const std::string& pas : cas.avant) fait(pas);
  const std::string nom = cas.ecrit.substr(cas.ecrit.find(' ') + 1);
  // What the file holds now, whatever wrote it: a write changes it.
  Ecrit(nom, "ancien\r\n");
  const std::string contenu = dossier.Lit(nom);
  ui.Boites.clear();
  ui.Questions.clear();
  EXPECT_EQ(fait(cas.ecrit), !cas.refuse);
  const std::string complet = (dossier / nom).lexically_normal().string();
  if (cas.refuse) {
    EXPECT_EQ(dossier.Lit(nom), contenu);
    ASSERT_EQ(ui.Boites.size(), 1u);
    EXPECT_EQ(Occurrences(ui.Boites[0], complet), 2) << ui.Boites[0];
    EXPECT_TRUE(ui.Questions.empty());
  } else {
    EXPECT_NE(dossier.Lit(nom), contenu);
    EXPECT_EQ(ui.Questions, std::vector<std::string>{"Le fichier " + complet + " existe déjà : le remplacer ?"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Seance,
    ::testing::Values(Cas_Seance{"Export_Sur_L_Imprime_Charge", {}, "exporte carnet.imp", true},
                      Cas_Seance{"Export_Sur_L_Imprime_Enregistre", {"imprime neuf.imp"}, "exporte neuf.imp", true},
                      Cas_Seance{"Imprime_Sur_L_Export", {"exporte rue.obs"}, "imprime rue.obs", true},
                      Cas_Seance{"Imprime_Sur_L_Imprime_Charge", {}, "imprime carnet.imp", false},
                      Cas_Seance{"Export_Sur_L_Export", {"exporte rue.obs"}, "exporte rue.obs", false},
                      Cas_Seance{"Imprime_Sur_Un_Export_Manque", {"exporte_echoue rue.obs"}, "imprime rue.obs", false},
                      Cas_Seance{"Export_Sur_Un_Autre_Fichier", {}, "exporte a.imp", false}),
    [](const ::testing::TestParamInfo<Cas_Seance>& i) { return std::string(i.param.nom); });

// "Non" to the question keeps the existing file and writes nothing.
TEST_F(Imprime_Test, Non_Garde_Le_Fichier_Existant) {
  ASSERT_TRUE(ChargeImprime(c, ui, Ecrit("a.imp", Texte(Enregistrement()))));
  Ecrit("b.imp", "ancien\r\n");
  Ecrit("b.obs", "ancien\r\n");
  ui.Reponses = {false, false};
  EXPECT_FALSE(EnregistreImprime(c, ui, dossier / "b.imp"));
  EXPECT_FALSE(ExporteObservations(c, ui, dossier / "b.obs"));
  EXPECT_EQ(dossier.Lit("b.imp"), "ancien\r\n");
  EXPECT_EQ(dossier.Lit("b.obs"), "ancien\r\n");
  EXPECT_EQ(ui.Questions.size(), 2u);
  EXPECT_TRUE(ui.Boites.empty());
}

TEST(Etendu, Codec_Portable) {
  const double valeurs[] = {0.0, -0.0, 1.0, -2.5, 399.99995, 1e-310, 4.9e-324, 1.7976931348623157e308,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double v : valeurs) {
    Etendu e = Etendu::De(v);
    EXPECT_EQ(std::signbit(e.Valeur()), std::signbit(v));
    EXPECT_EQ(e.Valeur(), v);
    EXPECT_TRUE(e.Fini() == std::isfinite(v));
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (std::numeric_limits<long double>::digits == 64) {
      long double x = v;
      EXPECT_EQ(0, std::memcmp(&x, e.Octets().data(), 10)) << v;
    }
#endif
  }
  EXPECT_TRUE(std::isnan(Etendu::De(std::nan("")).Valeur()));
  // 64-bit significands round to the nearest double, ties to even.
  auto etendu = [](uint64_t significande, int exposant) {
    uint8_t o[10];
    for (int i = 0; i < 8; ++i) o[i] = static_cast<uint8_t>(significande >> (8 * i));
    o[8] = static_cast<uint8_t>(exposant & 0xff);
    o[9] = static_cast<uint8_t>(exposant >> 8);
    return Etendu::Des_Octets(o).Valeur();
  };
  const uint64_t un = uint64_t{1} << 63;
  EXPECT_EQ(etendu(un | 0x400, 16383), 1.0);                    // exactly half an ulp: to even
  EXPECT_EQ(etendu(un | 0xC00, 16383), 1.0 + 2 * 0x1p-52);      // half: to even, up
  EXPECT_EQ(etendu(un | 0x401, 16383), 1.0 + 0x1p-52);          // above half: up
  EXPECT_EQ(etendu(~uint64_t{0}, 16383), 2.0);                  // carry into the exponent
  EXPECT_EQ(etendu(un, 16383 - 1074), 0x1p-1074);               // smallest subnormal
  EXPECT_EQ(etendu(un, 16383 - 1075), 0.0);                     // half of it: to even, 0
  EXPECT_EQ(etendu(un | 1, 16383 - 1075), 0x1p-1074);           // just above half
  EXPECT_EQ(etendu(un | (un >> 1), 16383 - 1074), 0x1p-1073);   // 1.5 ulp of subnormals: to even
  EXPECT_EQ(etendu(un, 16383 + 1024), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(etendu(0x4000000000000000, 16383)));   // unnormal
}

}  // namespace
