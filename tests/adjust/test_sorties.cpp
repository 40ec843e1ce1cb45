/*
 * Checks the output stage of the adjustment: the names of the .new and listing files, the
 * fixed-column line written for each point, the short and full listings with the .new file they
 * leave, and that a .new file reads back through the coordinate reader. The fixture builds points
 * straight into a Donnees and calls Liste_Coordonnees between creating and closing the listing, so
 * each test sees both files. The failure cases (a folder taking the name, a capped file size, a
 * read-only folder) check that the old .new stays and that one message reaches both a box and the
 * listing. Noms_Test runs the whole calculation to show that clashing output names are refused
 * before anything is written.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#if defined(__unix__)
#include <sys/resource.h>
#endif

#include "Calcul.h"
#include "Chantier.h"
#include "Fichiers.h"
#include "Lecture.h"
#include "Lecture_Seule.h"
#include "Outils_Test.h"
#include "Pagination.h"
#include "Sorties.h"
#include "Utilitaires.h"

namespace {

// Each test gets its own folder. The listing is named res.qlm there, so the coordinates go to
// res.new beside it.
struct Sorties_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  Interface_Test ui;

  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    d.NomSortie = "res.qlm";
  }
  // Current and starting coordinates get the same values, so DX, DY and DZ are zero unless a test
  // then moves X0, Y0 or Z0. The stored point is returned by the index Ajoute gives, so the test
  // can set more fields on it.
  Type_Point& Point(const std::string& nom, uint8_t contrainte, double x, double y, double z, float sp, float sa) {
    Type_Point p;
    p.Nom = nom;
    p.Contrainte = contrainte;
    p.X = p.X0 = x;
    p.Y = p.Y0 = y;
    p.Z = p.Z0 = z;
    p.SigmaPlani = sp;
    p.SigmaAlti = sa;
    return d.Points[d.Points.Ajoute(p)];
  }
  // The listing must be open while Liste_Coordonnees runs and closed before it is read back.
  // attendu_bon is what the call should return; the failure tests pass false.
  std::string Liste(bool attendu_bon = true) {
    EXPECT_TRUE(d.FichierListing.Cree(dossier / "res.qlm"));
    EXPECT_EQ(Liste_Coordonnees(d, ui), attendu_bon);
    EXPECT_TRUE(d.FichierListing.Ferme());
    return dossier.Lit("res.qlm");
  }
};

TEST(Sorties_Noms, Extension_New_Et_Listing) {
  EXPECT_EQ(Nom_Fichier_New("res.qlm"), "res.new");
  EXPECT_EQ(Nom_Fichier_New("res"), "res.new");
  EXPECT_EQ(Nom_Fichier_New("dir.x\\res"), "dir.x\\res.new");
  EXPECT_EQ(Nom_Listing("res"), "res.qlm");
  EXPECT_EQ(Nom_Listing("res.txt"), "res.txt");
}

// The line has 72 columns. The constraint code takes 2 (XYZ is 1) and the name 10, right aligned.
// X, Y and Z take 14 each at the given decimals, so 1234.5678 becomes 1234.568. The two sigmas
// take 9 each at 4 decimals, so the planimetric one starts at 12 + 3 × 14 = 54.
TEST(Sorties_Ligne, Colonnes_Avec_Trois_Decimales) {
  Type_Point p;
  p.Contrainte = Contrainte_XYZ;
  p.Nom = "P1";
  p.X = 1234.5678;
  p.Y = -56.7;
  p.Z = 100;
  p.SigmaPlani = 0.001f;
  p.SigmaAlti = 0.0025f;
  const std::string l = Ligne_Coordonnees_New(p, 3);
  EXPECT_EQ(l, " 1        P1      1234.568       -56.700       100.000   0.0010   0.0025");
  EXPECT_EQ(l.size(), 72u);
  EXPECT_EQ(l.substr(0, 2), " 1");
  EXPECT_EQ(l.substr(2, 10), "        P1");
  EXPECT_EQ(l[12], ' ');
  EXPECT_EQ(l.substr(54, 9), "   0.0010");
}

TEST(Sorties_Ligne, Petit_Ecart_Type_Garde_Des_Decimales) {
  Type_Point p;
  p.Contrainte = Contrainte_XY;
  p.Nom = "T";
  p.SigmaPlani = 0.04f;
  p.SigmaAlti = 0;
  // Without decimals the coordinates have no point and the sigmas one decimal: 0.04 would
  // be 0.0, so it gets a second one; 0 stays 0.0.
  EXPECT_EQ(Ligne_Coordonnees_New(p, 0), " 2         T          0          0          0  0.04   0.0");
  // With 3 decimals the sigmas get 4. At 4 decimals 0.00004 would read 0.0000, so it gets a fifth.
  p.SigmaPlani = 0.00004f;
  p.SigmaAlti = 0.05f;
  EXPECT_EQ(Ligne_Coordonnees_New(p, 3),
            " 2         T         0.000         0.000         0.000  0.00004   0.0500");
  // A value that rounds up to the last decimal is written as the rule says.
  p.SigmaPlani = 0.06f;
  // With 0 decimals the coordinate fields are 11 wide. The planimetric sigma therefore starts at
  // 12 + 3 × 11 = 45 and takes 6 columns.
  EXPECT_EQ(Ligne_Coordonnees_New(p, 0).substr(45, 6), "   0.1");
}

// The short listing shows the largest residuals, then only the points that moved. That is A
// (0.0012 and 0.002) and D (0.0126); B and C keep X0..Z0 equal to X..Z and are left out. "-----"
// goes with D, the point given 3 relations here.
TEST_F(Sorties_Test, Listing_Court_Et_Fichier_New) {
  Type_Point& a = Point("A", Contrainte_XYZ, 100.0012, 200.002, 50, 0.01f, 0.02f);
  a.X0 = 100;
  a.Y0 = 200;
  a.NbRelations = 6;
  a.SommeCarres = 12;
  Type_Point& b = Point("B", Contrainte_Libre, 300, 400, 60, 0, 0);
  b.NbRelations = 4;
  b.SommeCarres = 1;
  Point("C", Contrainte_XY, 1, 2, 3, 0.001f, 0).NbRelations = 2;
  Type_Point& dd = Point("D", Contrainte_Z, 5, 6, 7.0126, 0, 0.003f);
  dd.Z0 = 7;
  dd.NbRelations = 3;
  Type_Mesure m;
  m.Code = 1;
  m.Station = 1;
  m.Vise = 2;
  m.Residu = -6.5f;
  d.Mesures.Ajoute(m);
  d.ResiduCourant = m.Residu;
  // ResiduCourant is set to the measure's residual before measure 1 enters the list. The listing
  // then shows it as -6.50 between A (Station 1) and B (Vise 2).
  Insere_Gros_Residu_Topo(d, 1);
  const std::string l = Liste();
  const std::string attendu = std::string("\r\nLes 20 plus gros résidus\r\n\r\n") +
                              "       A         B  Dist   -6.50\r\n" + "\r\n    Déplacements et résidus moyens\r\n\r\n" +
                              "         Point      DX      DY      DZ    Nb.Rel    Sigma\r\n" +
                              "             A   0.001   0.002   0.000       6      2.00\r\n" +
                              "             D   0.000   0.000   0.013       3     -----\r\n";
  EXPECT_EQ(l, attendu);
  // NbPointsApx counts the points that carry a constraint: A, C and D, since B is free.
  EXPECT_EQ(d.NbPointsApx, 3);
  // Every point goes to res.new, moved or not, in the order stored. The constraint codes are 1, 0,
  // 2 and 3 for XYZ, free, XY and Z.
  EXPECT_EQ(dossier.Lit("res.new"),
            " 1         A       100.001       200.002        50.000   0.0100   0.0200\r\n"
            " 0         B       300.000       400.000        60.000   0.0000   0.0000\r\n"
            " 2         C         1.000         2.000         3.000   0.0010   0.0000\r\n"
            " 3         D         5.000         6.000         7.013   0.0000   0.0030\r\n");
  EXPECT_TRUE(ui.Boites.empty());
}

// The full listing adds the table of adjusted coordinates at NbChiffres = 2 decimals, with the
// constraint XYZ printed before A. 30.125 comes out as 30.12. Here only A is constrained, so
// NbPointsApx is 1.
TEST_F(Sorties_Test, Listing_Complet) {
  d.ListingComplet = true;
  // A page this long holds the whole test listing, so the expected text has no page break in it.
  d.LignesParPage = 1000;
  d.NbChiffres = 2;
  Point("A", Contrainte_XYZ, 1, 2, 3, 0.01f, 0.01f).NbRelations = 3;
  Point("B", Contrainte_Libre, 10.5, 20.25, 30.125, 0, 0).NbRelations = 5;
  const std::string l = Liste();
  const std::string attendu = std::string("\r\nLes 20 plus gros résidus\r\n\r\n") +
                              "\r\n       Coordonnées compensées \r\n\r\n" +
                              "         Point        X            Y            Z\r\n" +
                              "XYZ         A         1.00         2.00         3.00\r\n" +
                              "            B        10.50        20.25        30.12\r\n" +
                              "\r\n    Déplacements et résidus moyens\r\n\r\n" +
                              "         Point     DX     DY     DZ    Nb.Rel    Sigma\r\n" +
                              "             A   0.00   0.00   0.00       3     -----\r\n" +
                              "             B   0.00   0.00   0.00       5      0.00\r\n";
  EXPECT_EQ(l, attendu);
  EXPECT_EQ(d.NbPointsApx, 1);
}

// res.new is written, then read by Lit_Coordonnees into a second Donnees. Coordinates written at 3
// decimals must come back within 5e-4, half the last decimal. Sigmas must match as floats, so each
// one chosen is held exactly by the decimals it is written with.
TEST_F(Sorties_Test, Fichier_New_Relu_Par_Le_Lecteur) {
  Point("A", Contrainte_XYZ, 1000.123, 2000.456, 100.789, 0.002f, 0.0005f);
  Point("B", Contrainte_XY, -12.5, 7.25, 0, 0.0001f, 0);
  Point("LONG8CAR", Contrainte_Z, 3, 4, 5, 0, 0.00002f);  // 0.0000 at 4 decimals
  Point("D", Contrainte_Libre, 1e6, -2e6, -3.5, 0, 0);
  Liste();
  Donnees e;
  e.DossierCourant = dossier.Chemin();
  e.NomCoordonnees = "res.new";
  // The reader reports into a listing, so one must be open while it runs.
  ASSERT_TRUE(e.FichierListing.Cree(dossier / "relu.qlm"));
  Lit_Coordonnees(e);
  ASSERT_TRUE(e.FichierListing.Ferme());
  EXPECT_FALSE(e.ErreurDonnees) << dossier.Lit("relu.qlm");
  ASSERT_EQ(e.NbPoints(), 4);
  for (int32_t k = 1; k <= 4; ++k) {
    const Type_Point& p = d.Points[k];
    const Type_Point& q = e.Points[k];
    EXPECT_EQ(q.Nom, p.Nom);
    EXPECT_EQ(q.Contrainte, p.Contrainte);
    EXPECT_NEAR(q.X, p.X, 5e-4);
    EXPECT_NEAR(q.Y, p.Y, 5e-4);
    EXPECT_NEAR(q.Z, p.Z, 5e-4);
    EXPECT_FLOAT_EQ(q.SigmaPlani, p.SigmaPlani);
    EXPECT_FLOAT_EQ(q.SigmaAlti, p.SigmaAlti);
  }
}

// A folder already named res.new cannot be replaced, so the call returns false. The
// rsecriturecoord message with the full path goes to one box and to the listing, and the folder is
// left in place.
TEST_F(Sorties_Test, Nom_Pris_Par_Un_Dossier_Signale) {
  Point("A", Contrainte_Libre, 1, 2, 3, 0, 0);
  fs::create_directory(dossier / "res.new");
  const std::string l = Liste(false);
  const std::string texte = Formate(rsecriturecoord, {(dossier / "res.new").string()});
  EXPECT_NE(l.find(texte + "\r\n"), std::string::npos);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], texte);
  EXPECT_TRUE(fs::is_directory(dossier / "res.new"));
}

#if defined(__unix__)
// A write that fails half way (as on a full disk): the file size limit of the process
// stops the write of the temporary file; the old ".new" stays as it was.
TEST_F(Sorties_Test, Echec_En_Cours_D_Ecriture_Garde_L_Ancien_Fichier) {
  // 50 lines of 74 bytes each make the .new far larger than the 1000-byte limit set below.
  for (int k = 0; k < 50; ++k) {
    std::string nom(1, 'P');
    nom += std::to_string(k);
    Point(nom, Contrainte_Libre, k, k, k, 0, 0);
  }
  dossier.Ecrit("res.new", "ancien\r\n");
  ASSERT_TRUE(d.FichierListing.Cree(dossier / "res.qlm"));
  // The limit is lowered only around Liste_Coordonnees, and SIGXFSZ is ignored meanwhile. The
  // oversized write then fails with an error instead of ending the test process. Both are put back
  // before any assertion.
  rlimit ancienne{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &ancienne), 0);
  auto gestionnaire = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite = ancienne;
  limite.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  const bool bon = Liste_Coordonnees(d, ui);
  setrlimit(RLIMIT_FSIZE, &ancienne);
  std::signal(SIGXFSZ, gestionnaire);
  ASSERT_TRUE(d.FichierListing.Ferme());
  EXPECT_FALSE(bon);
  EXPECT_EQ(dossier.Lit("res.new"), "ancien\r\n");
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_NE(dossier.Lit("res.qlm").find(ui.Boites[0]), std::string::npos);
  // Only the two files remain, so nothing from the failed write is left behind.
  for (const auto& f : fs::directory_iterator(dossier.Chemin()))
    EXPECT_TRUE(f.path().filename() == "res.new" || f.path().filename() == "res.qlm") << f.path();
}
#endif

TEST_F(Sorties_Test, Dossier_En_Lecture_Seule_Garde_L_Ancien_Fichier) {
  Point("A", Contrainte_Libre, 1, 2, 3, 0, 0);
  dossier.Ecrit("ro/res.new", "ancien\r\n");
  // The listing itself is still created in the test folder (see Liste). Only the .new, ro/res.new,
  // falls in the read-only folder.
  d.NomSortie = "ro/res.qlm";
  std::string l;
  {
    Dossier_Lecture_Seule lecture_seule(dossier / "ro");
    if (!lecture_seule.Effectif()) GTEST_SKIP() << "the folder stays writable here";
    l = Liste(false);
  }
  EXPECT_EQ(dossier.Lit("ro/res.new"), "ancien\r\n");
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], Formate(rsecriturecoord, {(dossier / "ro" / "res.new").string()}));
  EXPECT_NE(l.find(ui.Boites[0]), std::string::npos);
}

// The names of the output checked before anything is written.
struct Noms_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  Interface_Test ui;
  // Each test starts like a new program on project essai.qlx. It has a one-point coordinate file
  // and an observation file holding only a remark.
  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
    d.NomChantier = "essai.qlx";
    dossier.Ecrit("data.cor", "1 A 0 0 0 0.01 0.01\r\n");
    dossier.Ecrit("data.obs", "* rien\r\n");
  }
  Statut_Calcul Lance(const std::string& sortie, const std::string& obs = "data.obs") {
    Demande_Calcul q;
    q.Coordonnees = "data.cor";
    q.Observations = obs;
    q.Sortie = sortie;
    return BBCalculClick(d, ui, q);
  }
};

// The cases of the names that clash are the guard's (tests/platform/test_garde_sorties.cpp);
// these go through the run.
TEST_F(Noms_Test, Listing_Sur_Les_Coordonnees_Rien_N_Est_Ecrit) {
  // "Data.Cor" differs from data.cor only by case, yet it is refused as the listing name. Neither
  // the input nor the project is written.
  EXPECT_EQ(Lance("Data.Cor"), Statut_Calcul::Refuse);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_NE(ui.Boites[0].find((dossier / "data.cor").string()), std::string::npos);
  EXPECT_EQ(dossier.Lit("data.cor"), "1 A 0 0 0 0.01 0.01\r\n");
  EXPECT_FALSE(fs::exists(dossier / "essai.qlx"));
}

TEST_F(Noms_Test, Listing_Sur_Le_Projet_Ou_Les_Observations) {
  dossier.Ecrit("essai.qlx", "projet\r\n");
  // Each refused run adds one box, so two runs give two.
  EXPECT_EQ(Lance("essai.qlx"), Statut_Calcul::Refuse);
  EXPECT_EQ(dossier.Lit("essai.qlx"), "projet\r\n");
  EXPECT_EQ(Lance("data.obs"), Statut_Calcul::Refuse);
  EXPECT_EQ(dossier.Lit("data.obs"), "* rien\r\n");
  EXPECT_EQ(ui.Boites.size(), 2u);
}

TEST_F(Noms_Test, New_Sur_Le_Listing) {
  // The output "res.new" would make a listing named res.new, since Nom_Listing keeps an existing
  // extension. The .new file would also be res.new, so the run is refused.
  EXPECT_EQ(Lance("res.new"), Statut_Calcul::Refuse);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_FALSE(fs::exists(dossier / "res.new"));
  EXPECT_FALSE(fs::exists(dossier / "essai.qlx"));
}

}  // namespace
