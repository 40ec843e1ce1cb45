// The example survey of the distribution in quilom's main window, as the README runs it:
// the project recorded as the last one opens, "calcul" with the inverse, the review
// accepted. The screenshots are those the README shows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "Dessin_Plan.h"
#include "FicheResidus.h"
#include "Revue_Residus.h"
#include "Outils_Fenetres.h"

TEST_F(Fenetre_Test, Exemple_Du_Chantier_Ouvert_Et_Compense) {
  for (const auto& e : fs::directory_iterator(QUILOM_CHANTIER_EXEMPLE))
    fs::copy_file(e.path(), Chemin(e.path().filename().string()));
  plateforme::Ecrit_Registre("Fichier", Chemin("reseau.qlx").string());
  TFInitial f(d);
  f.resize(640, f.sizeHint().height());
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_EQ(f.LEPoint->text(), "reseau.cor");
  EXPECT_EQ(f.LEMes->text(), "reseau.obs");
  EXPECT_EQ(f.LELis->text(), "reseau");
  f.CBInverse->click();
  Capture(f, "exemple_quilom");
  int lignes = 0;
  bool visee_choisie = false;
  Scenario s;
  s.Quand<TFResidu>([&](TFResidu* r) {
    lignes = r->Grille->model()->rowCount();
    // Sorted by normalised residual, the largest first, as a surveyor looks at them.
    QHeaderView* titres = r->Grille->horizontalHeader();
    const QPoint titre(titres->sectionViewportPosition(Colonne_Residu) + titres->sectionSize(Colonne_Residu) / 2, titres->height() / 2);
    QTest::mousePress(titres->viewport(), Qt::LeftButton, {}, titre);
    QTest::mouseRelease(titres->viewport(), Qt::LeftButton, {}, titre);
    // The largest residual's sight, pointed at in the plan: its row is chosen.
    const int32_t plus_grand = r->ListeLignes.front().Numero;
    const Plan_Reseau& plan = r->Plan->Plan();
    const int32_t v = plan.Visee_De_Mesure(plus_grand);
    if (v >= 0) {
      const Visee_Plan& visee = plan.Visees[static_cast<size_t>(v)];
      const Point_Plan& a = plan.Points[static_cast<size_t>(visee.Station)];
      const Point_Plan& b = plan.Points[static_cast<size_t>(visee.Vise)];
      const QPointF milieu = (r->Plan->Ecran(a.X, a.Y) + r->Plan->Ecran(b.X, b.Y)) / 2;
      QTest::mouseClick(r->Plan, Qt::LeftButton, {}, milieu.toPoint());
      visee_choisie = r->Grille->selectionModel()->hasSelection();
    }
    Capture(*r, "exemple_quilom_revue");
    QTest::mouseClick(r->BBCompense, Qt::LeftButton);
  });
  // The run ends with its verdict in the message window.
  QString fin;
  s.Fenetre_De_Messages(&fin);
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_TRUE(visee_choisie);
  EXPECT_EQ(fin, Texte_Verdict(d));
  EXPECT_TRUE(fin.startsWith("Équations des mesures actives    : ")) << fin.toStdString();
  EXPECT_EQ(f.Code_Sortie(), 0);
  // Every topographic measure, image and frame in the review.
  EXPECT_EQ(lignes, d.NbMesures() + d.NbCliches() + d.NbReperes());
  for (const char* nom : {"reseau.qlm", "reseau.new", "reseau.apx.new", "new/terrain.obs"})
    EXPECT_FALSE(Lit(nom).empty()) << nom;
  EXPECT_NE(Lit("scan.xyz").find("*  Station    :             S7"), std::string::npos);
}
