// The survey at scale of the benchmark, small: its files through the three programs give
// back the truth it was made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Chaine.h"
#include "Fichiers.h"
#include "Grille.h"
#include "Outils_Test.h"

namespace {

// The adjusted points of a run against the truth of the survey, within `tolerance` metres.
void Points_Vrais(const chaine::Resultat_Quilom& q, const terrain::Reseau& r, double tolerance) {
  ASSERT_EQ(q.Points.size(), r.Points.size());
  for (const chaine::Point_Resultat& p : q.Points) {
    const terrain::V3& v = r.Vrai(p.Nom);
    EXPECT_NEAR(p.X, v[0], tolerance) << p.Nom;
    EXPECT_NEAR(p.Y, v[1], tolerance) << p.Nom;
    EXPECT_NEAR(p.Z, v[2], tolerance) << p.Nom;
  }
}

// `texte` without its line that holds `marque`.
std::string Sans_La_Ligne(std::string texte, const std::string& marque) {
  const size_t p = texte.find(marque);
  if (p == std::string::npos) return texte;
  const size_t debut = texte.rfind('\n', p), fin = texte.find('\n', p);
  texte.erase(debut == std::string::npos ? 0 : debut + 1, fin == std::string::npos ? std::string::npos : fin - debut);
  return texte;
}

}  // namespace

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
  // Exact readings, rounded to 0.01 mgon and 0.1 mm by the file, to 0.1 mgon and 0.1 mm
  // by the export: half a millimetre.
  Points_Vrais(q, r, 0.0005);
}

// The same survey recorded by a Leica GSI-16 file whose stations are station lines that
// carry the set-up (the station's coordinates, the first target height and the instrument
// height), the observation lines holding words 21, 22, 31 and 87 only: each measurement
// takes the instrument height of its station, and the adjustment gives back the truth.
TEST(Chaine_Grille, GSI16_Installation_Sur_Les_Lignes_De_Station) {
  Dossier_Test dossier;
  terrain::Reseau r = grille::Reseau(3, 1);
  terrain::Instrument& gsi = r.Instruments[0];
  gsi.Fichier = "terrain.gsi";
  gsi.Type = terrain::Format::GSI16;
  gsi.Installation_Sur_La_Station = true;
  gsi.Dialogue = {false, false, "1", "1", "1", "1", "2", "2"};
  grille::Ecrit_Entrees(dossier.Chemin(), r, terrain::Bruits{});
  const chaine::Resultat_Carnex imp = chaine::Importe_Et_Enregistre(dossier.Chemin(), r.Instruments, grille::Imprime);
  EXPECT_TRUE(imp.Termine);
  EXPECT_EQ(imp.Stations, 9u);
  // The station's coordinates have no place in the field book: named once, not dropped
  // without a word.
  const std::vector<std::string> compte = {
      "Import du fichier " + plateforme::Nom_Complet({}, (dossier / "terrain.gsi").string()) + " :",
      "Mots 84 (coordonnée est de la station) non lus : 9 (ligne 1 et suivantes)",
      "Mots 85 (coordonnée nord de la station) non lus : 9 (ligne 1 et suivantes)",
      "Mots 86 (altitude de la station) non lus : 9 (ligne 1 et suivantes)"};
  EXPECT_EQ(imp.Comptes, compte);
  EXPECT_EQ(imp.Boites, std::vector<std::string>{});
  ASSERT_TRUE(chaine::Charge_Et_Exporte(dossier.Chemin(), grille::Imprime, grille::Export).Termine);
  const chaine::Resultat_Zav z = chaine::Calcule_Zav(dossier.Chemin(), grille::Projet_Zav, grille::Depart);
  ASSERT_TRUE(z.Termine()) << z.Statut;
  const chaine::Resultat_Quilom q = chaine::Compense_Quilom(dossier.Chemin(), grille::Projet_Quilom, {});
  ASSERT_EQ(q.Statut, "Termine") << ::testing::PrintToString(q.Boites);
  // Exact readings rounded to 0.01 mgon and 1 mm by the file, 0.1 mgon by the export.
  EXPECT_LT(q.Sigma0, 1.0f);
  Points_Vrais(q, r, 0.002);
}

// A levelling benchmark whose plan position the site file does not give (its X and Y
// typed as words), levelled from a station of the survey on its national grid: the
// approximate-coordinates program writes it with code 3 at 0, 0; the adjustment holds its
// plan as read, gives it the height of the levelling, and gives the rest of the survey
// what the same run gives with the benchmark at its true plan position.
TEST(Chaine_Grille, Repere_De_Nivellement_Sans_Plan_Jusqu_A_La_Compensation) {
  Dossier_Test dossier;
  const terrain::Reseau r = grille::Reseau(3, 0);
  grille::Ecrit_Entrees(dossier.Chemin(), r, terrain::Bruits{});
  ASSERT_TRUE(chaine::Importe_Et_Enregistre(dossier.Chemin(), r.Instruments, grille::Imprime).Termine);
  ASSERT_TRUE(chaine::Charge_Et_Exporte(dossier.Chemin(), grille::Imprime, grille::Export).Termine);
  const terrain::V3& s1 = r.Vrai(grille::Depart);
  const double z = s1[2] + 2.345;
  terrain::Ecrit(dossier / "connus.cor", terrain::Lit(dossier / "connus.cor") + "1 N1 inconnu inconnu " +
                                             terrain::Fixe(z, 3) + " 0.010 0.002\r\n");
  terrain::Ecrit(dossier / grille::Export, terrain::Lit(dossier / grille::Export) + "4 " + grille::Depart +
                                               " N1 2.3450 0.0010 0 0 0\r\n");
  const chaine::Resultat_Zav a = chaine::Calcule_Zav(dossier.Chemin(), grille::Projet_Zav, grille::Depart);
  ASSERT_TRUE(a.Termine()) << a.Statut;
  const std::string approche = terrain::Lit(dossier / "approche.new");
  const std::string sans_plan = " 3       N1       0.000       0.000 ";
  ASSERT_NE(approche.find(sans_plan), std::string::npos) << approche;

  const chaine::Resultat_Quilom q = chaine::Compense_Quilom(dossier.Chemin(), grille::Projet_Quilom, {});
  ASSERT_EQ(q.Statut, "Termine") << ::testing::PrintToString(q.Boites) << terrain::Lit(dossier / "reseau.qlm");
  const std::string nouveau = terrain::Lit(dossier / "reseau.new");
  const auto n1 = std::find_if(q.Points.begin(), q.Points.end(), [](const chaine::Point_Resultat& p) { return p.Nom == "N1"; });
  ASSERT_NE(n1, q.Points.end());
  EXPECT_EQ(n1->X, 0.0);
  EXPECT_EQ(n1->Y, 0.0);
  EXPECT_NEAR(n1->Z, z, 0.0005);
  chaine::Resultat_Quilom releve = q;
  releve.Points.erase(releve.Points.begin() + (n1 - q.Points.begin()));
  Points_Vrais(releve, r, 0.0005);

  // The benchmark at its true plan position, 20 m east and 30 m north of the station.
  std::string vrai = approche;
  vrai.replace(vrai.find(sans_plan), sans_plan.size(),
               " 3       N1 " + terrain::Fixe(s1[0] + 20, 3, 11) + " " + terrain::Fixe(s1[1] + 30, 3, 11) + " ");
  terrain::Ecrit(dossier / "approche.new", vrai);
  const chaine::Resultat_Quilom v = chaine::Compense_Quilom(dossier.Chemin(), grille::Projet_Quilom, {});
  ASSERT_EQ(v.Statut, "Termine") << ::testing::PrintToString(v.Boites);
  EXPECT_EQ(v.Sigma0, q.Sigma0);
  EXPECT_EQ(v.Iterations, q.Iterations);
  EXPECT_EQ(Sans_La_Ligne(nouveau, " N1 "), Sans_La_Ligne(terrain::Lit(dossier / "reseau.new"), " N1 "));
  const auto n1_vrai = std::find_if(v.Points.begin(), v.Points.end(), [](const chaine::Point_Resultat& p) { return p.Nom == "N1"; });
  ASSERT_NE(n1_vrai, v.Points.end());
  EXPECT_EQ(n1_vrai->Z, n1->Z);
}
