// The plan A_Cote the review of residuals: fitted to its pane when the review opens, a row
// chosen highlights its sight, a click on a sight chooses its row, an exclusion dashes the
// sight at once; the wheel zooms around the cursor and the mouse moves the view.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "Dessin_Plan.h"
#include "FicheResidus.h"
#include "Outils_Fenetres.h"
#include "Outils_Test.h"

namespace {

// A square of 100 m with its centre: two corners known, the sides and the diagonals to the
// centre measured; one residual strong, one marked, one measure excluded, and a
// direction along one side measured by a distance too.
struct Plan_Revue : Fenetre_Test {
  QWidget principale;
  Etat_Tri tri;
  void SetUp() override {
    Fenetre_Test::SetUp();
    struct P {
      const char* nom;
      double x, y;
      uint8_t contrainte;
    };
    for (const P& p : {P{"A", 0, 0, Contrainte_XYZ}, P{"B", 100, 0, Contrainte_XY}, P{"C", 100, 100, 0},
                       P{"D", 0, 100, 0}, P{"E", 50, 50, 0}}) {
      const int32_t k = Ajoute_Point(d, p.nom);
      d.Points[k].X = p.x;
      d.Points[k].Y = p.y;
      d.Points[k].Contrainte = p.contrainte;
    }
    Ajoute_Mesure_Revue(d, 1, 2, 1, 0.001f, 0.002f, true);     // 1: A-B   0.5
    Ajoute_Mesure_Revue(d, 2, 3, 1, 0.0146f, 0.002f, true);    // 2: B-C   7.3 strong
    Ajoute_Mesure_Revue(d, 3, 4, 1, -0.0082f, 0.002f, true);   // 3: C-D  -4.1 marked
    Ajoute_Mesure_Revue(d, 4, 1, 1, 0.002f, 0.002f, true);     // 4: D-A   1.0
    Ajoute_Mesure_Revue(d, 1, 5, 1, 0.001f, 0.002f, true);     // 5: A-E
    Ajoute_Mesure_Revue(d, 3, 5, 1, 0.001f, 0.002f, false);    // 6: C-E   excluded
    Ajoute_Mesure_Revue(d, 2, 5, 1, 0.001f, 0.002f, true);     // 7: B-E
    Ajoute_Mesure_Revue(d, 2, 1, 5, 2e-5f, 1e-5f, true);       // 8: B-A   2.0, on A-B
    d.Sigma0 = 1.1f;
    principale.resize(400, 300);
    principale.show();
  }
  // Where the middle of measure m's sight is drawn, in the plan.
  static QPointF Milieu(const TDessinPlan* p, int32_t m) {
    const Plan_Reseau& plan = p->Plan();
    const Visee_Plan& v = plan.Visees.at(static_cast<size_t>(plan.Visee_De_Mesure(m)));
    const Point_Plan& a = plan.Points[static_cast<size_t>(v.Station)];
    const Point_Plan& b = plan.Points[static_cast<size_t>(v.Vise)];
    return (p->Ecran(a.X, a.Y) + p->Ecran(b.X, b.Y)) / 2;
  }
  // Samples of the painted plan along the middle part of measure m's sight: how many are
  // of the sight's colour (not the white of the background).
  static std::pair<int, int> Echantillons(TDessinPlan* p, int32_t m) {
    const QImage image = p->grab().toImage();
    const double ratio = image.width() / static_cast<double>(p->width());
    const Plan_Reseau& plan = p->Plan();
    const Visee_Plan& v = plan.Visees.at(static_cast<size_t>(plan.Visee_De_Mesure(m)));
    const QPointF a = p->Ecran(plan.Points[static_cast<size_t>(v.Station)].X, plan.Points[static_cast<size_t>(v.Station)].Y);
    const QPointF b = p->Ecran(plan.Points[static_cast<size_t>(v.Vise)].X, plan.Points[static_cast<size_t>(v.Vise)].Y);
    int traces = 0, blancs = 0;
    for (int k = 0; k <= 80; ++k) {
      const QPointF q = a + (b - a) * (0.3 + 0.4 * k / 80.0);
      const QColor c = image.pixelColor(static_cast<int>(std::lround(q.x() * ratio)), static_cast<int>(std::lround(q.y() * ratio)));
      if (c.red() > 245 && c.green() > 245 && c.blue() > 245)
        ++blancs;
      else
        ++traces;
    }
    return {traces, blancs};
  }
  int Rangee_De(const TFResidu& r, int32_t mesure) {
    for (size_t k = 0; k < r.ListeLignes.size(); ++k)
      if (r.ListeLignes[k].Genre == Genre_Ligne::Mesure && r.ListeLignes[k].Numero == mesure) return static_cast<int>(k);
    return -1;
  }
};

TEST_F(Plan_Revue, Ajuste_Au_Panneau_A_L_Ouverture) {
  TFResidu r(&principale, d, tri);
  r.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
  TDessinPlan* p = r.Plan;
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isVisible());
  EXPECT_GE(p->width(), 300);
  // Beside the grid, as high as it.
  EXPECT_GT(p->geometry().left(), r.Grille->geometry().right() - 1);
  ASSERT_EQ(p->Plan().Points.size(), 5u);
  double gauche = 1e9, droite = -1e9, haut = 1e9, bas = -1e9;
  for (const Point_Plan& pt : p->Plan().Points) {
    const QPointF e = p->Ecran(pt.X, pt.Y);
    EXPECT_TRUE(QRectF(p->rect()).contains(e)) << pt.Nom;
    gauche = std::min(gauche, e.x());
    droite = std::max(droite, e.x());
    haut = std::min(haut, e.y());
    bas = std::max(bas, e.y());
  }
  // The square fills the pane's smaller side but its margins; north up.
  EXPECT_GT(std::max(droite - gauche, bas - haut), 0.8 * std::min(p->width(), p->height()) - 80);
  EXPECT_LT(p->Ecran(0, 100).y(), p->Ecran(0, 0).y());
  EXPECT_NEAR(droite - gauche, bas - haut, 1e-6);
  // The classes of the listing: strong, marked, excluded.
  EXPECT_EQ(p->Plan().Visees[1].Classe, Classe_Residu::Fort);
  EXPECT_EQ(p->Plan().Visees[2].Classe, Classe_Residu::Signale);
  EXPECT_FALSE(p->Plan().Visees[5].Actif);
  Capture(r, "quilom_revue_plan");
}

TEST_F(Plan_Revue, Rangee_Choisie_Surligne_Sa_Visee) {
  TFResidu r(&principale, d, tri);
  r.show();
  r.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
  TDessinPlan* p = r.Plan;
  for (int32_t m = 1; m <= 8; ++m) EXPECT_FALSE(p->Surlignee(m));
  // Beside each sight, a little off its line: white before any row is chosen.
  auto A_Cote = [p](int32_t mesure) {
    const Plan_Reseau& plan = p->Plan();
    const Visee_Plan& v = plan.Visees[static_cast<size_t>(plan.Visee_De_Mesure(mesure))];
    const QPointF a = p->Ecran(plan.Points[static_cast<size_t>(v.Station)].X, plan.Points[static_cast<size_t>(v.Station)].Y);
    const QPointF b = p->Ecran(plan.Points[static_cast<size_t>(v.Vise)].X, plan.Points[static_cast<size_t>(v.Vise)].Y);
    QPointF normale(-(b - a).y(), (b - a).x());
    normale /= std::hypot(normale.x(), normale.y());
    const QImage image = p->grab().toImage();
    const double ratio = image.width() / static_cast<double>(p->width());
    const QPointF q = (Milieu(p, mesure) + 2.9 * normale) * ratio;
    return image.pixelColor(static_cast<int>(std::lround(q.x())), static_cast<int>(std::lround(q.y())));
  };
  for (int32_t m = 1; m <= 8; ++m) EXPECT_EQ(A_Cote(m), QColor(Qt::white)) << m;
  // The arrows move the chosen row in the grid, which has the keyboard.
  ASSERT_TRUE(r.Grille->hasFocus());
  QTest::keyClick(r.Grille, Qt::Key_Down);
  QTest::keyClick(r.Grille, Qt::Key_Down);
  const int rangee = r.Grille->currentIndex().row();
  ASSERT_GE(rangee, 0);
  const int32_t mesure = r.ListeLignes[static_cast<size_t>(rangee)].Numero;
  EXPECT_TRUE(p->Surlignee(mesure));
  for (int32_t m = 1; m <= 8; ++m)
    if (m != mesure) {
      EXPECT_FALSE(p->Surlignee(m)) << m;
    }
  // A band of the selection's colour along the chosen sight, none along the others.
  const QColor choix = p->palette().color(QPalette::Highlight);
  const QColor bande = A_Cote(mesure);
  EXPECT_NE(bande, QColor(Qt::white));
  EXPECT_NEAR(bande.hslHue(), choix.hslHue(), 8) << bande.name().toStdString() << " " << choix.name().toStdString();
  for (int32_t m = 1; m <= 8; ++m)
    if (m != mesure) {
      EXPECT_EQ(A_Cote(m), QColor(Qt::white)) << m;
    }
  // A range of rows highlights every sight of it.
  r.Grille->selectionModel()->select(QItemSelection(r.Grille->model()->index(0, 0), r.Grille->model()->index(2, 3)),
                                     QItemSelectionModel::ClearAndSelect);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(p->Surlignee(r.ListeLignes[static_cast<size_t>(k)].Numero)) << k;
}

TEST_F(Plan_Revue, Clic_Sur_Une_Visee_Choisit_Sa_Rangee_Sans_La_Basculer) {
  TFResidu r(&principale, d, tri);
  r.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
  TDessinPlan* p = r.Plan;
  // Sorted by residual first: the row is found wherever it stands.
  QHeaderView* titres = r.Grille->horizontalHeader();
  const QPoint titre(titres->sectionViewportPosition(Colonne_Residu) + titres->sectionSize(Colonne_Residu) / 2,
                     titres->height() / 2);
  QTest::mouseClick(titres->viewport(), Qt::LeftButton, {}, titre);
  for (const int32_t mesure : {3, 7, 6}) {
    SCOPED_TRACE("measure " + std::to_string(mesure));
    const QPoint ici = Milieu(p, mesure).toPoint();
    ASSERT_TRUE(p->rect().contains(ici));
    QTest::mouseClick(p, Qt::LeftButton, {}, ici);
    const int rangee = Rangee_De(r, mesure);
    ASSERT_GE(rangee, 0);
    EXPECT_EQ(r.Grille->currentIndex().row(), rangee);
    EXPECT_TRUE(r.Grille->selectionModel()->isRowSelected(rangee, {}));
    EXPECT_TRUE(p->Surlignee(mesure));
    // Chosen, not switched.
    EXPECT_EQ(d.Mesures[mesure].Actif, mesure != 6);
    EXPECT_FALSE(r.Modifie);
  }
  // A click A_Cote every sight chooses nothing new.
  const int avant = r.Grille->currentIndex().row();
  QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(r.Grille->currentIndex().row(), avant);
}

TEST_F(Plan_Revue, Clic_Repete_Passe_Aux_Mesures_De_La_Meme_Visee) {
  TFResidu r(&principale, d, tri);
  r.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
  TDessinPlan* p = r.Plan;
  // A-B carries the distance (0.5) and the direction (2.0): the larger residual first,
  // then the other, then the first again.
  const QPoint ici = Milieu(p, 1).toPoint();
  std::vector<int32_t> choisies;
  for (int k = 0; k < 3; ++k) {
    QTest::mouseClick(p, Qt::LeftButton, {}, ici);
    ASSERT_TRUE(r.Grille->currentIndex().isValid());
    choisies.push_back(r.ListeLignes[static_cast<size_t>(r.Grille->currentIndex().row())].Numero);
  }
  EXPECT_EQ(choisies, (std::vector<int32_t>{8, 1, 8}));
}

// An image stands in the plan as its station: its row highlights that point.
TEST_F(Plan_Revue, Rangee_D_Un_Cliche_Surligne_Sa_Station) {
  Type_Cliche c;
  c.Station = 5;
  c.PremiereMesure = 1;
  c.DerniereMesure = 0;
  d.Cliches.Ajoute(c);
  TFResidu r(&principale, d, tri);
  r.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
  const int rangee = static_cast<int>(r.ListeLignes.size()) - 1;
  ASSERT_EQ(r.ListeLignes.back().Genre, Genre_Ligne::Cliche);
  r.Grille->selectionModel()->select(r.Grille->model()->index(rangee, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_TRUE(r.Plan->Point_Surligne(5));
  for (int32_t m = 1; m <= 8; ++m) EXPECT_FALSE(r.Plan->Surlignee(m)) << m;
  r.Grille->selectionModel()->select(r.Grille->model()->index(0, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_FALSE(r.Plan->Point_Surligne(5));
  EXPECT_TRUE(r.Plan->Surlignee(1));
}

TEST_F(Plan_Revue, Exclusion_Tire_La_Visee_Aussitot) {
  TFResidu r(&principale, d, tri);
  r.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
  TDessinPlan* p = r.Plan;
  // The diagonal B-E, drawn solid.
  const auto [pleins, vides] = Echantillons(p, 7);
  EXPECT_EQ(vides, 0) << pleins;
  // The excluded C-E is dashed.
  const auto [traces_exclue, blancs_exclue] = Echantillons(p, 6);
  EXPECT_GT(blancs_exclue, 15) << traces_exclue;
  EXPECT_GT(traces_exclue, 15) << blancs_exclue;
  // A click on B-E's row excludes it: dashed at once.
  const int rangee = Rangee_De(r, 7);
  const QRect cellule = r.Grille->visualRect(r.Grille->model()->index(rangee, 0));
  QTest::mouseClick(r.Grille->viewport(), Qt::LeftButton, {}, cellule.center());
  ASSERT_FALSE(d.Mesures[7].Actif);
  EXPECT_FALSE(p->Plan().Visees[6].Actif);
  // The row stays chosen: another one taken, so that the sight shows without its band.
  QTest::keyClick(r.Grille, Qt::Key_Up);
  ASSERT_FALSE(p->Surlignee(7));
  const auto [traces, blancs] = Echantillons(p, 7);
  EXPECT_GT(blancs, 15) << traces;
  EXPECT_GT(traces, 15) << blancs;
  // And solid again when restored.
  const QRect encore = r.Grille->visualRect(r.Grille->model()->index(rangee, 0));
  QTest::mouseClick(r.Grille->viewport(), Qt::LeftButton, {}, encore.center());
  EXPECT_TRUE(p->Plan().Visees[6].Actif);
  QTest::keyClick(r.Grille, Qt::Key_Up);
  EXPECT_EQ(Echantillons(p, 7).second, 0);
}

TEST_F(Plan_Revue, Molette_Zoome_Autour_Du_Curseur_Et_Souris_Deplace) {
  TFResidu r(&principale, d, tri);
  r.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
  TDessinPlan* p = r.Plan;
  const QPointF curseur = p->Ecran(75, 25);
  const double echelle = p->Echelle();
  QWheelEvent molette(curseur, p->mapToGlobal(curseur), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
  QApplication::sendEvent(p, &molette);
  EXPECT_NEAR(p->Echelle(), echelle * 1.25, 1e-9);
  // The point under the cursor stays there.
  EXPECT_NEAR(p->Ecran(75, 25).x(), curseur.x(), 1e-6);
  EXPECT_NEAR(p->Ecran(75, 25).y(), curseur.y(), 1e-6);
  // A drag moves the view by as much as the mouse, and chooses no row.
  const QPointF avant = p->Ecran(0, 0);
  const QPoint depart = p->Ecran(20, 80).toPoint();
  QTest::mousePress(p, Qt::LeftButton, {}, depart);
  for (int k = 1; k <= 4; ++k) {
    QMouseEvent deplace(QEvent::MouseMove, QPointF(depart + QPoint(10 * k, 5 * k)), p->mapToGlobal(QPointF(depart + QPoint(10 * k, 5 * k))),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p, &deplace);
  }
  QTest::mouseRelease(p, Qt::LeftButton, {}, depart + QPoint(40, 20));
  EXPECT_NEAR(p->Ecran(0, 0).x() - avant.x(), 40, 1e-6);
  EXPECT_NEAR(p->Ecran(0, 0).y() - avant.y(), 20, 1e-6);
  EXPECT_FALSE(r.Grille->selectionModel()->hasSelection());
  // The view stays where the person put it when the window changes size.
  const QPointF place = p->Ecran(0, 0);
  r.resize(r.width() + 50, r.height());
  QApplication::processEvents();
  EXPECT_NEAR(p->Ecran(0, 0).x(), place.x(), 1e-6);
}

}  // namespace
