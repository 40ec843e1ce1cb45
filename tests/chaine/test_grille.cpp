// The survey at scale of the benchmark, small: its files through the three programs give
// back the truth it was made from.
#include <gtest/gtest.h>

#include "Chaine.h"
#include "Grille.h"
#include "Outils_Test.h"

TEST(Chaine_Grille, Du_Fichier_Trimble_A_La_Compensation) {
  Dossier_Test dossier;
  const terrain::Reseau r = grille::Reseau(5, 2);
  grille::Ecrit_Entrees(dossier.Chemin(), r, terrain::Bruits{});
  const chaine::Resultat_Carnex imp = chaine::Importe_Et_Enregistre(dossier.Chemin(), r.Instruments, grille::Imprime);
  EXPECT_TRUE(imp.Termine);
  EXPECT_EQ(imp.Boites.size() + imp.Comptes.size(), 0u);
  EXPECT_EQ(imp.Stations, 25u);
  // Both ways along the rows and columns, one way along a diagonal, 2 detail points.
  EXPECT_EQ(imp.Mesures, 25u * 2 + 2 * (2 * 5 * 4) + 4 * 4);
  const chaine::Resultat_Carnex exp = chaine::Charge_Et_Exporte(dossier.Chemin(), grille::Imprime, grille::Export);
  EXPECT_TRUE(exp.Termine);
  const chaine::Resultat_Zav z = chaine::Calcule_Zav(dossier.Chemin(), grille::Projet_Zav, grille::Depart);
  ASSERT_TRUE(z.Termine()) << z.Statut;
  EXPECT_EQ(z.Rouges, std::vector<std::string>{});
  EXPECT_EQ(z.Points.size(), r.Points.size());
  const chaine::Resultat_Quilom q = chaine::Compense_Quilom(dossier.Chemin(), grille::Projet_Quilom, {});
  ASSERT_EQ(q.Statut, "Termine") << ::testing::PrintToString(q.Boites);
  EXPECT_EQ(q.Code_Sortie, 0);
  ASSERT_EQ(q.Points.size(), r.Points.size());
  for (const chaine::Point_Resultat& p : q.Points) {
    const terrain::V3& v = r.Vrai(p.Nom);
    // Exact readings, rounded to 0.01 mgon and 0.1 mm by the file, to 0.1 mgon and 0.1 mm
    // by the export: half a millimetre.
    EXPECT_NEAR(p.X, v[0], 0.0005) << p.Nom;
    EXPECT_NEAR(p.Y, v[1], 0.0005) << p.Nom;
    EXPECT_NEAR(p.Z, v[2], 0.0005) << p.Nom;
  }
}
