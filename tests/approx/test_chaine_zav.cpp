// The chain of the two programs: Zav computes approximate coordinates of a network whose
// exact observations come from known coordinates, writes its ".new", and the adjustment
// program reads that file as its coordinate file and adjusts back to the truth.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Calcul.h"
#include "Calcul_Depart.h"
#include "Chantier.h"
#include "Ecriture_Zav.h"
#include "Initialisation.h"
#include "Lecture.h"
#include "Modele_Reseau.h"
#include "Outils_Zav.h"

namespace {

struct Vrai {
  const char* nom;
  double x, y, z;  // local
  bool connu;
};

const Vrai Points_Vrais[] = {{"A", -300, -200, 100, true}, {"B", 450, -150, 104, true},
                             {"C", 380, 520, 121, false},  {"E", -250, 480, 95, false},
                             {"F", 60, 150, 110, false}};

struct Mesure {
  int code;
  const char* s;
  const char* t;
};

// Rounds at A, B and C; slope distances and zenith angles on every line of a round.
const Mesure Mesures[] = {
    {7, "A", "B"}, {5, "A", "C"}, {5, "A", "E"}, {5, "A", "F"}, {1, "A", "C"}, {6, "A", "C"}, {1, "A", "E"},
    {6, "A", "E"}, {1, "A", "F"}, {6, "A", "F"}, {7, "B", "A"}, {5, "B", "C"}, {5, "B", "F"}, {1, "B", "C"},
    {6, "B", "C"}, {1, "B", "F"}, {6, "B", "F"}, {7, "C", "A"}, {5, "C", "E"}, {5, "C", "B"}, {1, "C", "E"},
    {6, "C", "E"}};

const Vrai& Point(const char* nom) {
  for (const Vrai& p : Points_Vrais)
    if (std::string(p.nom) == nom) return p;
  throw std::runtime_error(nom);
}

TEST(Chaine_Zav_Quilom, Le_New_De_Zav_Se_Compense_Jusqu_A_La_Verite) {
  Dossier_Test dossier;
  const double refraction = 0.125, hs = 1.55, ht = 1.6;
  // The coordinate file: the two known points in projection coordinates.
  std::string cor;
  for (const Vrai& p : Points_Vrais)
    if (p.connu) {
      double X, Y;
      modele::Vers_Projection(p.x, p.y, X, Y);
      char b[200];
      std::snprintf(b, sizeof b, "1 %s %.6f %.6f %.6f 0.001 0.001\r\n", p.nom, X, Y, p.z);
      cor += b;
    }
  // Exact observations of the independent model, angles in grades.
  std::string obs;
  const double orientations[] = {0.3, 1.1, 4.2};
  int tour = -1;
  for (const Mesure& m : Mesures) {
    if (m.code == 7) ++tour;
    const Vrai &s = Point(m.s), &t = Point(m.t);
    double v = modele::Observation(m.code, modele::R45, refraction, {s.x, s.y, s.z}, hs, {t.x, t.y, t.z}, ht,
                                   orientations[tour]);
    if (m.code >= 5) {
      while (v < 0) v += 2 * modele::PI;
      while (v >= 2 * modele::PI) v -= 2 * modele::PI;
      v *= 200 / modele::PI;
    }
    char b[200];
    std::snprintf(b, sizeof b, "%d %s %s %.10f %s 0 %.3f %.3f\r\n", m.code, m.s, m.t, v,
                  m.code == 1 ? "0.003" : "0.001", hs, ht);
    obs += b;
  }
  dossier.Ecrit("pts.cor", cor);
  dossier.Ecrit("mes.obs", obs);

  // Zav: the project, "Initialisation", a departure point, "Terminer".
  zav::Donnees z;
  Interface_Zav_Test ui_zav;
  z.DossierCourant = dossier.Chemin();
  z.NomChantier = "chaine.qlx";
  z.CoefRefraction = refraction;
  z.OrigineDonnee = true;  // the projection origin of the model
  ASSERT_EQ(zav::Initialisation(z, ui_zav, {"pts.cor", "mes.obs", "res"}), zav::Statut_Initialisation::Charge);
  zav::Calcul_Depuis_Depart(z, ui_zav, "A");
  EXPECT_TRUE(ui_zav.Lignes(zav::Rouge).empty()) << ::testing::PrintToString(ui_zav.Lignes(zav::Rouge));
  ASSERT_TRUE(zav::Ecrit_Coordonnees(z, ui_zav));
  ASSERT_TRUE(zav::Ferme_Listing(z, ui_zav));
  const std::string nouveau = dossier.Lit("res.new");
  EXPECT_NE(nouveau.find(" 1        A "), std::string::npos) << nouveau;
  EXPECT_NE(nouveau.find(" 0        F "), std::string::npos) << nouveau;

  // The approximate coordinates are close to the truth (Zav computes in the plane).
  for (const zav::Type_Point_Approche& p : z.Points) {
    const Vrai& v = Point(p.Nom.c_str());
    double X, Y;
    modele::Vers_Projection(v.x, v.y, X, Y);
    EXPECT_NEAR(p.X, X, 0.05) << p.Nom;
    EXPECT_NEAR(p.Y, Y, 0.05) << p.Nom;
    EXPECT_NEAR(p.Z, v.z, 0.05) << p.Nom;
  }

  // quilom: Zav's project, the ".new" as coordinate file, a run through the window's road.
  ::Donnees q;
  Interface_Test ui;
  q.DossierCourant = dossier.Chemin();
  Initialise_Globales(q, [](const char*) -> const char* { return nullptr; });
  q.NomChantier = "chaine.qlx";
  ASSERT_TRUE(Lit_Config(q, ui));
  EXPECT_TRUE(q.OrigineDonnee);
  Demande_Calcul demande;
  demande.Coordonnees = "res.new";
  demande.Observations = "mes.obs";
  demande.Sortie = "comp";
  demande.Compenser = true;
  ASSERT_EQ(BBCalculClick(q, ui, demande), Statut_Calcul::Termine) << ::testing::PrintToString(ui.Boites);
  ASSERT_EQ(q.NbPoints(), 5);
  for (const Type_Point& p : q.Points) {
    const Vrai& v = Point(p.Nom.c_str());
    double X, Y;
    modele::Vers_Projection(v.x, v.y, X, Y);
    EXPECT_NEAR(p.X, X, 1e-5) << p.Nom;
    EXPECT_NEAR(p.Y, Y, 1e-5) << p.Nom;
    EXPECT_NEAR(p.Z, v.z, 1e-5) << p.Nom;
    EXPECT_EQ(p.Contrainte, v.connu ? Contrainte_XYZ : Contrainte_Libre) << p.Nom;
  }
}

// A point given weakly (150 m), another with standard deviations at the limit: Zav keeps
// them, widens the columns of its ".new" for them, and the adjustment's reader takes every
// line of it back with the values Zav was given.
TEST(Chaine_Zav_Quilom, Ecarts_Types_Larges_Relus_Par_La_Compensation) {
  Dossier_Test dossier;
  dossier.Ecrit("pts.cor",
                "1 A 1000.000 2000.000 100.000 150.000 150.000\r\n"
                "1 B 1350.000 2080.000 104.500 0.001 100000000\r\n"
                "1 C 900.000 1900.000 99.000 99.99 0.004\r\n");
  // A's round on B and P, P's horizontal distance and height difference from A.
  const double gp = std::atan2(200.0, 300.0), gb = std::atan2(350.0, 80.0);
  char obs[400];
  std::snprintf(obs, sizeof obs, "7 A B %.10f 0.001 0 0\r\n5 A P %.10f 0.001 0 0\r\n2 A P %.10f 0.001 0 0\r\n"
                "4 A P 5 0.001 0 0\r\n", gb * 200 / modele::PI, gp * 200 / modele::PI, std::hypot(200.0, 300.0));
  dossier.Ecrit("mes.obs", obs);
  zav::Donnees z;
  Interface_Zav_Test ui_zav;
  z.DossierCourant = dossier.Chemin();
  z.NomChantier = "chaine.qlx";
  ASSERT_EQ(zav::Initialisation(z, ui_zav, {"pts.cor", "mes.obs", "res"}), zav::Statut_Initialisation::Charge);
  zav::Calcul_Depuis_Depart(z, ui_zav, "A");
  EXPECT_TRUE(ui_zav.Lignes(zav::Rouge).empty()) << ::testing::PrintToString(ui_zav.Lignes(zav::Rouge));
  ASSERT_TRUE(zav::Ecrit_Coordonnees(z, ui_zav));
  ASSERT_TRUE(zav::Ferme_Listing(z, ui_zav));

  ::Donnees q;
  q.DossierCourant = dossier.Chemin();
  q.NomCoordonnees = "res.new";
  Lit_Coordonnees(q);
  EXPECT_FALSE(q.ErreurDonnees);
  EXPECT_TRUE(q.Memo.empty()) << ::testing::PrintToString(q.Memo) << dossier.Lit("res.new");
  ASSERT_EQ(q.NbPoints(), 4) << dossier.Lit("res.new");
  struct Attendu {
    const char* nom;
    int contrainte;
    double x, y, z, plani, alti;
  };
  const Attendu attendus[] = {{"A", Contrainte_XYZ, 1000, 2000, 100, 150, 150},
                              {"B", Contrainte_XYZ, 1350, 2080, 104.5, 0.001, 1e8},
                              {"C", Contrainte_XYZ, 900, 1900, 99, 99.99, 0.004},
                              {"P", Contrainte_Libre, 1200, 2300, 105, 0, 0}};
  for (const Attendu& a : attendus) {
    const Type_Point* p = nullptr;
    for (const Type_Point& t : q.Points)
      if (t.Nom == a.nom) p = &t;
    ASSERT_NE(p, nullptr) << a.nom;
    EXPECT_EQ(p->Contrainte, a.contrainte) << a.nom;
    EXPECT_NEAR(p->X, a.x, 1e-3) << a.nom;
    EXPECT_NEAR(p->Y, a.y, 1e-3) << a.nom;
    EXPECT_NEAR(p->Z, a.z, 1e-3) << a.nom;
    EXPECT_FLOAT_EQ(p->SigmaPlani, static_cast<float>(a.plani)) << a.nom;
    EXPECT_FLOAT_EQ(p->SigmaAlti, static_cast<float>(a.alti)) << a.nom;
  }
}

}  // namespace
