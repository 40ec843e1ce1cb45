// The rows of the review of residuals, their orders and the switching of measures, without
// a window; and what the adjustment does with the review's answers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Calcul.h"
#include "Chantier.h"
#include "Compense.h"
#include "Outils_Test.h"
#include "Revue_Residus.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TResMesure Rangee(const std::string& station, const std::string& vise, int32_t type, float residu, int32_t numero) {
  TResMesure l;
  l.Station = station;
  l.Vise = vise;
  l.Type = type;
  l.Residu = residu;
  l.Numero = numero;
  return l;
}

std::vector<int32_t> Numeros(const std::vector<TResMesure>& lignes) {
  std::vector<int32_t> n;
  for (const TResMesure& l : lignes) n.push_back(l.Numero);
  return n;
}

int Signe(int v) { return (v > 0) - (v < 0); }

struct Cas_Reels {
  const char* nom;
  float a, b;
  int attendu;
};

class Comparaison_Reels : public ::testing::TestWithParam<Cas_Reels> {};

TEST_P(Comparaison_Reels, Plus_Grand_D_Abord_Et_NaN_Apres_Tout_Nombre) {
  const Cas_Reels& c = GetParam();
  EXPECT_EQ(Compare_Reels(c.a, c.b), c.attendu);
  // Antisymmetric, so that a sort sees one order.
  EXPECT_EQ(Compare_Reels(c.b, c.a), -c.attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Revue, Comparaison_Reels,
    ::testing::Values(Cas_Reels{"Plus_Petit", 1, 2, 1}, Cas_Reels{"Plus_Grand", 2, 1, -1}, Cas_Reels{"Egaux", 1.5f, 1.5f, 0},
                      Cas_Reels{"Zeros_De_Signes_Opposes", 0.0f, -0.0f, 0}, Cas_Reels{"NaN_Avant_Nombre", NaN, 1, 1},
                      Cas_Reels{"Nombre_Avant_NaN", 1, NaN, -1}, Cas_Reels{"NaN_Contre_NaN", NaN, NaN, 0},
                      Cas_Reels{"Infini_Est_Le_Plus_Grand", Inf, 1e30f, -1}, Cas_Reels{"NaN_Apres_Infini", NaN, Inf, 1}),
    [](const ::testing::TestParamInfo<Cas_Reels>& i) { return std::string(i.param.nom); });

TEST(Revue, Compare_Entiers_Plus_Grand_D_Abord) {
  EXPECT_EQ(Compare_Entiers(3, 3), 0);
  EXPECT_EQ(Compare_Entiers(5, 3), -1);
  EXPECT_EQ(Compare_Entiers(3, 5), 1);
  EXPECT_EQ(Compare_Entiers(INT32_MIN, INT32_MAX), 1);
}

TEST(Revue, Resultat_Positif_Pour_OK_Oui_Tous_Et_Oui_A_Tous) {
  for (int32_t r = -1; r <= 12; ++r)
    EXPECT_EQ(Resultat_Positif(r), r == 1 || r == 6 || r == 8 || r == 10) << r;
}

// Rows: two without a value among residuals of both signs.
std::vector<TResMesure> Rangees_Melangees() {
  return {Rangee("B", "X", 1, NaN, 1), Rangee("A", "Y", 5, 3.0f, 2), Rangee("C", "Z", 6, -5.0f, 3),
          Rangee("A", "W", 1, NaN, 4), Rangee("B", "V", 4, 1.0f, 5), Rangee("A", "U", 5, -0.5f, 6)};
}

TEST(Revue, Residus_Sans_Valeur_Restent_Derniers_Dans_Les_Deux_Sens) {
  Etat_Tri t;
  std::vector<TResMesure> l = Rangees_Melangees();
  Trie_Lignes(l, Colonne_Residu, t);
  EXPECT_EQ(Numeros(l), (std::vector<int32_t>{3, 2, 5, 6, 1, 4}));
  EXPECT_TRUE(t.TriInverse[Colonne_Residu]);
  Trie_Lignes(l, Colonne_Residu, t);
  // Smallest first, and the rows without a value still last, in their order.
  EXPECT_EQ(Numeros(l), (std::vector<int32_t>{6, 5, 2, 3, 1, 4}));
  EXPECT_FALSE(t.TriInverse[Colonne_Residu]);
}

TEST(Revue, Station_Puis_Residu_Et_Le_Sens_Du_Residu_Revient) {
  Etat_Tri t;
  std::vector<TResMesure> l = Rangees_Melangees();
  // After one press on the residual the next would sort smallest first...
  Trie_Lignes(l, Colonne_Residu, t);
  ASSERT_TRUE(t.TriInverse[Colonne_Residu]);
  // ... a press on "Station" sets it back, so equal names show their largest first.
  Trie_Lignes(l, Colonne_Station, t);
  EXPECT_EQ(Numeros(l), (std::vector<int32_t>{2, 6, 4, 5, 1, 3}));
  EXPECT_TRUE(t.TriInverse[Colonne_Station]);
  Trie_Lignes(l, Colonne_Station, t);
  EXPECT_EQ(Numeros(l), (std::vector<int32_t>{3, 5, 1, 2, 6, 4}));
}

TEST(Revue, Vise_Par_Octets_Plus_Court_D_Abord) {
  Etat_Tri t;
  std::vector<TResMesure> l = {Rangee("S", "ab", 1, 1, 1), Rangee("S", "B", 1, 1, 2), Rangee("S", "a", 1, 1, 3),
                               Rangee("S", "\xC3\xA9", 1, 1, 4), Rangee("S", "A", 1, 1, 5)};
  Trie_Lignes(l, Colonne_Vise, t);
  // Capitals before small letters, bytes above 127 last: the names' own bytes.
  EXPECT_EQ(Numeros(l), (std::vector<int32_t>{5, 2, 3, 1, 4}));
}

TEST(Revue, Type_Plus_Grand_D_Abord_Puis_Residu) {
  Etat_Tri t;
  std::vector<TResMesure> l = Rangees_Melangees();
  Trie_Lignes(l, Colonne_Type, t);
  EXPECT_EQ(Numeros(l), (std::vector<int32_t>{3, 2, 6, 5, 1, 4}));
  Trie_Lignes(l, Colonne_Type, t);
  EXPECT_EQ(Numeros(l), (std::vector<int32_t>{1, 4, 5, 2, 6, 3}));
}

TEST(Revue, Le_Tri_Est_Stable) {
  Etat_Tri t;
  std::vector<TResMesure> l;
  for (int32_t k = 1; k <= 200; ++k) l.push_back(Rangee(k % 2 ? "A" : "B", "X", 1 + k % 3, k % 5 ? 2.0f : NaN, k));
  std::vector<TResMesure> attendu = l;
  Trie_Lignes(l, Colonne_Station, t);
  // Rows equal in name and residual keep the order they had.
  for (size_t i = 1; i < l.size(); ++i) {
    const bool egales = l[i].Station == l[i - 1].Station &&
                        (l[i].Residu == l[i - 1].Residu || (std::isnan(l[i].Residu) && std::isnan(l[i - 1].Residu)));
    if (egales) {
      EXPECT_LT(l[i - 1].Numero, l[i].Numero) << i;
    }
  }
  // And every comparator is a strict weak order on these rows (no row before itself).
  for (const TResMesure& a : l)
    for (const TResMesure& b : l) {
      EXPECT_EQ(Signe(Compare_Station(a, b, t)), -Signe(Compare_Station(b, a, t)));
      EXPECT_EQ(Signe(Compare_Residu(a, b, t)), -Signe(Compare_Residu(b, a, t)));
    }
}

// Points A, B, C; measures of every kind of row; an image with three measures and a frame
// with two.
struct Donnees_Revue : ::testing::Test {
  Donnees d;
  void SetUp() override {
    for (const char* nom : {"A", "B", "C"}) Ajoute_Point(d, nom);
    Ajoute_Mesure_Revue(d, 1, 2, 1, 0.006f, 0.002f, true);    // 3.00
    Ajoute_Mesure_Revue(d, 1, 3, 5, -0.004f, 0.001f, false);  // -4.00, inactive
    Ajoute_Mesure_Revue(d, 2, 3, 6, 0.01f, 0.0f, true);       // no standard deviation
    Ajoute_Mesure_Revue(d, 3, 1, 12, 0.5f, 0.1f, true);       // a code that no equation knows
    Type_Cliche c;
    c.Station = 2;
    c.PremiereMesure = 1;
    c.DerniereMesure = 3;
    d.Cliches.Ajoute(c);
    for (float rx : {0.5f, -2.5f, 1.0f}) {
      Type_Mesure_Photo m;
      m.ResiduX = rx;
      m.ResiduY = -rx / 2;
      m.Actif = rx != -2.5f;  // the largest is inactive: it does not count
      d.MesuresPhoto.Ajoute(m);
    }
    Type_Repere r;
    r.Station = 3;
    r.PremiereMesure = 1;
    r.DerniereMesure = 2;
    d.Reperes.Ajoute(r);
    Type_Mesure_Repere a, b;
    a.ResiduZ = -0.125;
    b.ResiduY = 0.0625;
    d.MesuresRepere.Ajoute(a);
    d.MesuresRepere.Ajoute(b);
  }
};

TEST_F(Donnees_Revue, Lignes_Dans_L_Ordre_Naturel) {
  const std::vector<TResMesure> l = Remplit_Liste(d, true);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(Numeros(l), (std::vector<int32_t>{1, 2, 3, 4, 1, 1}));
  // The residual over the standard deviation of the equations, from the raw residual.
  EXPECT_FLOAT_EQ(l[0].Residu, 3.0f);
  EXPECT_FLOAT_EQ(l[1].Residu, -4.0f);
  EXPECT_FALSE(l[1].Actif);
  EXPECT_TRUE(std::isnan(l[2].Residu));
  EXPECT_TRUE(std::isnan(l[3].Residu));
  EXPECT_EQ(l[4].Genre, Genre_Ligne::Cliche);
  EXPECT_EQ(l[4].Station, "B");
  EXPECT_EQ(l[4].Vise, "3");
  EXPECT_EQ(l[4].Type, 10);
  EXPECT_FLOAT_EQ(l[4].Residu, 1.0f);
  EXPECT_EQ(l[5].Genre, Genre_Ligne::Repere);
  EXPECT_EQ(l[5].Vise, "2");
  EXPECT_FLOAT_EQ(l[5].Residu, 0.125f);

  const std::vector<std::string> textes = {Texte_Cellule(l[0], Colonne_Residu), Texte_Cellule(l[1], Colonne_Residu),
                                           Texte_Cellule(l[2], Colonne_Residu), Texte_Cellule(l[3], Colonne_Type),
                                           Texte_Cellule(l[4], Colonne_Type), Texte_Cellule(l[5], Colonne_Type),
                                           Texte_Cellule(l[1], Colonne_Type)};
  EXPECT_EQ(textes, (std::vector<std::string>{"    3.00", "   -4.00", "", "12", "Phot", "Rf3D", "Hor "}));
}

TEST_F(Donnees_Revue, Sans_Les_Inactives) {
  const std::vector<TResMesure> l = Remplit_Liste(d, false);
  EXPECT_EQ(Numeros(l), (std::vector<int32_t>{1, 3, 4, 1, 1}));
}

TEST_F(Donnees_Revue, Seules_Les_Mesures_Topo_Basculent) {
  std::vector<TResMesure> l = Remplit_Liste(d, true);
  EXPECT_TRUE(Bascule_Ligne(d, l[1]));
  EXPECT_TRUE(l[1].Actif);
  EXPECT_TRUE(d.Mesures[2].Actif);
  EXPECT_TRUE(Bascule_Ligne(d, l[0]));
  EXPECT_FALSE(d.Mesures[1].Actif);
  // A code of 10 or more, an image, a frame: nothing changes.
  EXPECT_FALSE(Bascule_Ligne(d, l[3]));
  EXPECT_TRUE(d.Mesures[4].Actif);
  EXPECT_FALSE(Bascule_Ligne(d, l[4]));
  EXPECT_FALSE(Bascule_Ligne(d, l[5]));
  EXPECT_TRUE(l[4].Actif);
  EXPECT_TRUE(l[5].Actif);
}

TEST_F(Donnees_Revue, Residu_Hors_Des_Reels_Remplit_Son_Champ) {
  d.Mesures[1].ResiduBrut = 1e30f;
  d.Mesures[1].Sigma = 1e-30f;
  const std::vector<TResMesure> l = Remplit_Liste(d, true);
  EXPECT_EQ(Texte_Cellule(l[0], Colonne_Residu), "********");
  Etat_Tri t;
  std::vector<TResMesure> triees = l;
  Trie_Lignes(triees, Colonne_Residu, t);
  EXPECT_EQ(triees.front().Numero, 1);  // the worst measure comes first
}

// A small network read from files, for the review as the adjustment calls it.
struct Revue_Calcul : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
    d.NomChantier = "essai.qlx";
    dossier.Ecrit("pts.cor",
                  "1 A 1000 2000 100 0.005 0.005\r\n1 B 1100 2000 100 0.005 0.005\r\n0 C 1050 2080 101 0 0\r\n");
    dossier.Ecrit("obs.obs",
                  "1 A C 94.350 0.003 0 0 0\r\n1 B C 94.340 0.003 0 0 0\r\n1 A B 100.004 0.003 0 0 0\r\n"
                  "4 A C 1.002 0.002 0 0 0\r\n4 B C 0.997 0.002 0 0 0\r\n");
  }
  Demande_Calcul Demande(bool compenser) {
    Demande_Calcul q;
    q.Coordonnees = "pts.cor";
    q.Observations = "obs.obs";
    q.Sortie = "res";
    q.Compenser = compenser;
    return q;
  }
};

// Keeps the rows that the review would show.
class Revue_Qui_Regarde : public Interface_Test {
 public:
  std::vector<std::vector<TResMesure>> Vues;
  std::vector<std::vector<float>> Residus_Listes;
  bool Fermer = false;
  Choix_Revue Reponse = Choix_Revue::Accepter;
  Choix_Revue Revue_Residus(Donnees& d) override {
    ++Revues;
    Vues.push_back(Remplit_Liste(d, true));
    std::vector<float> r;
    for (const Type_Mesure& m : d.Mesures) r.push_back(m.Residu);
    Residus_Listes.push_back(r);
    if (Fermer) d.Fermeture_Demandee = true;
    return Reponse;
  }
};

TEST_F(Revue_Calcul, Sans_Compensation_La_Revue_Divise_Le_Residu_Brut) {
  Revue_Qui_Regarde ui;
  ASSERT_EQ(BBCalculClick(d, ui, Demande(false)), Statut_Calcul::Termine);
  ASSERT_EQ(ui.Vues.size(), 1u);
  const std::vector<TResMesure>& l = ui.Vues[0];
  ASSERT_EQ(l.size(), 5u);
  // The listing of that pass ran before the review and left its normalised residual in
  // Residu; without the inverse it is r / sigma, the value the review must show.
  for (size_t k = 0; k < l.size(); ++k) {
    const Type_Mesure& m = d.Mesures[static_cast<int32_t>(k) + 1];
    EXPECT_FLOAT_EQ(l[k].Residu, ui.Residus_Listes[0][k]) << k;
    EXPECT_FLOAT_EQ(l[k].Residu, m.ResiduBrut / m.Sigma) << k;
    EXPECT_GT(std::fabs(l[k].Residu), 0.1f) << k;
  }
}

TEST_F(Revue_Calcul, Avec_L_Inverse_La_Revue_Montre_Residu_Sur_Sigma) {
  Revue_Qui_Regarde ui;
  Demande_Calcul q = Demande(true);
  q.Inverser = true;
  ASSERT_EQ(BBCalculClick(d, ui, q), Statut_Calcul::Termine);
  ASSERT_EQ(ui.Vues.size(), 1u);
  // The review came before the listing: its values are those of the equations.
  for (size_t k = 0; k < ui.Vues[0].size(); ++k) {
    const Type_Mesure& m = d.Mesures[static_cast<int32_t>(k) + 1];
    EXPECT_FLOAT_EQ(ui.Vues[0][k].Residu, ui.Residus_Listes[0][k] / m.Sigma) << k;
  }
}

struct Cas_Fermeture {
  const char* nom;
  bool compenser;
  Choix_Revue reponse;
};

class Fermeture_Pendant_La_Revue : public Revue_Calcul, public ::testing::WithParamInterface<Cas_Fermeture> {};

TEST_P(Fermeture_Pendant_La_Revue, Le_Calcul_S_Arrete_Sans_Ecrire_De_Resultat) {
  Revue_Qui_Regarde ui;
  ui.Fermer = true;
  ui.Reponse = GetParam().reponse;
  EXPECT_EQ(BBCalculClick(d, ui, Demande(GetParam().compenser)), Statut_Calcul::Annule);
  EXPECT_EQ(ui.Revues, 1);
  EXPECT_FALSE(fs::exists(dossier / "res.new"));
  EXPECT_EQ(dossier.Lit("res.qlm").find(rsresidufinal), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Revue, Fermeture_Pendant_La_Revue,
                         ::testing::Values(Cas_Fermeture{"Compense_Accepte", true, Choix_Revue::Accepter},
                                           Cas_Fermeture{"Compense_Recalcule", true, Choix_Revue::Recalculer},
                                           Cas_Fermeture{"Sans_Compensation_Accepte", false, Choix_Revue::Accepter},
                                           Cas_Fermeture{"Sans_Compensation_Recalcule", false, Choix_Revue::Recalculer}),
                         [](const ::testing::TestParamInfo<Cas_Fermeture>& i) { return std::string(i.param.nom); });

TEST_F(Revue_Calcul, Fermeture_Avant_La_Compensation_N_Ecrit_Rien) {
  // Asked while the message window was open: no pass, no copy, no review.
  Revue_Qui_Regarde ui;
  d.Fermeture_Demandee = true;
  EXPECT_EQ(BBCalculClick(d, ui, Demande(false)), Statut_Calcul::Annule);
  EXPECT_EQ(ui.Revues, 0);
  EXPECT_FALSE(fs::exists(dossier / "new"));
}

}  // namespace
