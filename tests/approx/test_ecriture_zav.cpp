// The ".new" file of Zav and the list of the points not computed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Calcul_Depart.h"
#include "Ecriture_Zav.h"
#include "Initialisation.h"
#include "Outils_Zav.h"

namespace {

zav::Type_Point_Approche Point(const std::string& nom, double x, double y, double z, int32_t statut, bool plani,
                               bool alti, double sp = 0, double sa = 0) {
  zav::Type_Point_Approche p;
  p.Nom = nom;
  p.X = x, p.Y = y, p.Z = z;
  p.Statut = statut;
  p.PlaniConnue = plani, p.AltiConnue = alti;
  p.SigmaPlani = sp, p.SigmaAlti = sa;
  if (statut == zav::Statut_Fichier) p.Contrainte = zav::Contrainte_XYZ;
  return p;
}

TEST(Ligne_New, Colonnes) {
  EXPECT_EQ(zav::Ligne_New(Point("A1", 1000.5, 2000.25, 100, 9, true, true, 0.005, 0.01), 3),
            " 1       A1    1000.500    2000.250     100.000   0.0050  0.0100");
  EXPECT_EQ(zav::Ligne_New(Point("PT", 12.3456, -7.5, 0, 0, true, false), 3),
            " 0       PT      12.346      -7.500       0.000   0.0000  0.0000");
  // No decimals: coordinates in 8 characters, standard deviations with one decimal in 5.
  EXPECT_EQ(zav::Ligne_New(Point("A", 1000.5, 2000.4, 100, 9, true, true, 0.04, 0.06), 0),
            " 1        A     1000     2000      100   0.0  0.1");
  // A second standard deviation that fills its width keeps a blank before it.
  EXPECT_EQ(zav::Ligne_New(Point("A", 1, 2, 3, 9, true, true, 100, 100), 0),
            " 1        A        1        2        3 100.0 100.0");
}

struct Ecriture : ::testing::Test {
  Dossier_Test dossier;
  zav::Donnees d;
  Interface_Zav_Test ui;
  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    d.NomSortie = "res.zav";
    ASSERT_TRUE(d.FichierListing.Cree(dossier / "res.zav"));
  }
  std::string Listing() {
    EXPECT_TRUE(zav::Ferme_Listing(d, ui));
    return dossier.Lit("res.zav");
  }
};

TEST_F(Ecriture, Decide_Par_Les_Drapeaux) {
  d.Points.Ajoute(Point("O", 0, 0, 10, 9, true, true, 0.001, 0.001));    // a local origin
  d.Points.Ajoute(Point("Y0", 25, 0, 11, 1, true, true));                // computed, at Y = 0
  d.Points.Ajoute(Point("PLANI", 5, 6, 0, 0, true, false));              // planimetry only
  d.Points.Ajoute(Point("LOIN", 0, 0, 0, 0, false, false));              // never reached
  d.Points.Ajoute(Point("Z", 0, 0, 12, 0, false, true));                 // height only
  ASSERT_TRUE(zav::Ecrit_Coordonnees(d, ui));
  EXPECT_EQ(dossier.Lit("res.new"),
            " 1        O       0.000       0.000      10.000   0.0010  0.0010\r\n"
            " 0       Y0      25.000       0.000      11.000   0.0000  0.0000\r\n"
            " 0    PLANI       5.000       6.000       0.000   0.0000  0.0000\r\n");
  EXPECT_EQ(Listing(),
            " \r\nList of points which can't be calculated\r\n  Liste des points non calculables :\r\n \r\n"
            "PLANI\r\nLOIN\r\nZ\r\n");
}

TEST_F(Ecriture, Tous_Calcules_Et_Texte_En_Windows_1252) {
  d.Points.Ajoute(Point("A", 1, 2, 3, 9, true, true));
  ASSERT_TRUE(zav::Ecrit_Coordonnees(d, ui));
  EXPECT_EQ(Listing(), " \r\nList of points which can't be calculated\r\n  Liste des points non calculables :\r\n \r\n"
                       "All the points are calculated / Tous les points sont calcul\xE9s\r\n");
}

TEST_F(Ecriture, Sans_Point_Rien) {
  ASSERT_TRUE(zav::Ecrit_Coordonnees(d, ui));
  EXPECT_FALSE(fs::exists(dossier / "res.new"));
  EXPECT_EQ(Listing(), "");
}

TEST_F(Ecriture, Fichier_Impossible_A_Creer_Ou_A_Fermer) {
  d.Points.Ajoute(Point("A", 1, 2, 3, 9, true, true));
  d.NomSortie = "absent/res.zav";
  EXPECT_FALSE(zav::Ecrit_Coordonnees(d, ui));
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0].rfind("La création du fichier ", 0), 0u);
  // A folder in the way: refused, the folder left as it is.
  d.NomSortie = "res.zav";
  fs::create_directories(dossier / "res.new");
  EXPECT_FALSE(zav::Ecrit_Coordonnees(d, ui));
  EXPECT_EQ(ui.Boites.size() + ui.Lignes(zav::Rouge).size(), 2u);
  EXPECT_TRUE(fs::is_directory(dossier / "res.new"));
  EXPECT_EQ(Listing(), "");  // nothing appended
  for (const auto& e : fs::directory_iterator(dossier.Chemin()))
    EXPECT_TRUE(e.path().filename() == "res.new" || e.path().filename() == "res.zav") << e.path();
}

// "Terminer" by what the tables hold: it writes only the data of the last "Initialisation",
// and asks before a ".new" without any computed point replaces the last result.
struct Cas_Terminer {
  const char* nom;
  zav::Etat_Donnees etat;
  bool calcule;     // a point was computed since "Initialisation"
  bool new_existe;  // the ".new" is there already
  std::vector<bool> reponses;
  bool fermee;      // the window may close
  bool question;
  bool ecrit;       // the ".new" is written
};

class Terminer : public Ecriture, public ::testing::WithParamInterface<Cas_Terminer> {};

TEST_P(Terminer, Selon_Les_Donnees) {
  const Cas_Terminer& c = GetParam();
  d.Etat = c.etat;
  if (c.etat == zav::Etat_Donnees::Chargees) {
    d.Points.Ajoute(Point("A", 1, 2, 3, zav::Statut_Fichier, true, true));
    d.Points.Ajoute(Point("B", 4, 5, 6, c.calcule ? zav::Statut_Calcule : zav::Statut_Inconnu, c.calcule, c.calcule));
  }
  const std::string ancien = "* le dernier résultat\r\n";
  if (c.new_existe) dossier.Ecrit("res.new", ancien);
  ui.Reponses = c.reponses;
  EXPECT_EQ(zav::Terminer(d, ui), c.fermee);
  const std::string nom = (dossier / "res.new").lexically_normal().string();
  EXPECT_EQ(ui.Boites, c.question ? std::vector<std::string>{"Aucun point n'a été calculé depuis « Initialisation » : "
                                                             "remplacer le fichier " + nom +
                                                             " par les seuls points connus ?"}
                                  : std::vector<std::string>{});
  if (c.ecrit)
    EXPECT_EQ(dossier.Lit("res.new").rfind(" 1        A ", 0), 0u) << dossier.Lit("res.new");
  else if (c.new_existe)
    EXPECT_EQ(dossier.Lit("res.new"), ancien);
  else
    EXPECT_FALSE(fs::exists(dossier / "res.new"));
  if (!c.fermee) {
    // Nothing is left to write, the account says why in red, and a "Non" closed the listing.
    EXPECT_EQ(d.Etat, zav::Etat_Donnees::Abandonnees);
    EXPECT_EQ(d.NbPoints(), 0);
    ASSERT_EQ(ui.Lignes(zav::Rouge).size(), 1u);
    EXPECT_EQ(ui.Lignes(zav::Rouge)[0],
              c.question ? "Le fichier " + nom + " est conservé : rien n'est écrit"
                         : "Rien n'est écrit : appuyez d'abord sur « Initialisation » pour charger les données du chantier");
    EXPECT_EQ(d.FichierListing.Ouvert(), !c.question);
  } else {
    EXPECT_TRUE(ui.Lignes(zav::Rouge).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Terminer,
    ::testing::Values(
        Cas_Terminer{"Rien_Charge", zav::Etat_Donnees::Vides, false, true, {}, true, false, false},
        Cas_Terminer{"Donnees_Abandonnees", zav::Etat_Donnees::Abandonnees, false, true, {}, false, false, false},
        Cas_Terminer{"Point_Calcule", zav::Etat_Donnees::Chargees, true, true, {}, true, false, true},
        Cas_Terminer{"Sans_Calcul_Premier_New", zav::Etat_Donnees::Chargees, false, false, {}, true, false, true},
        Cas_Terminer{"Sans_Calcul_Oui", zav::Etat_Donnees::Chargees, false, true, {true}, true, true, true},
        Cas_Terminer{"Sans_Calcul_Non", zav::Etat_Donnees::Chargees, false, true, {false}, false, true, false}),
    [](const ::testing::TestParamInfo<Cas_Terminer>& i) { return std::string(i.param.nom); });

TEST(Ligne_Ecarts, Colonnes) {
  EXPECT_EQ(zav::Ligne_Ecarts("A", "B", true, 12.0, -1.25, true, 3.5, true, -0.04),
            "       A            B         12.0         -1.2          3.5         -0.0");
  // Without an angle: 26 blanks; without a height the line ends after the distance.
  EXPECT_EQ(zav::Ligne_Ecarts("STATION1", "P", false, 0, 0, true, 1.0, false, 0),
            "STATION1            P" + std::string(26, ' ') + "          1.0");
  EXPECT_EQ(zav::Ligne_Ecarts("A", "B", false, 0, 0, false, 0, true, 2.0),
            "       A            B" + std::string(39, ' ') + "          2.0");
  // A deviation too wide for its 13 columns fills them with stars, and runs into no other.
  EXPECT_EQ(zav::Ligne_Ecarts("A", "B", true, 12.0, 1e15, true, -9e10, true, 99999999999.9),
            "       A            B         12.0" + std::string(26, '*') + "99999999999.9");
}

}  // namespace
