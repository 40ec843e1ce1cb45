// The review of the residuals: its grid, its orders, the switching of measures, its ways of
// closing, and whole runs from the main window through it.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <map>
#include <sstream>

#include "Calcul.h"
#include "Dialogues_Francais.h"
#include "FenetreInitiale.h"
#include "FicheResidus.h"
#include "Nombres.h"
#include "Outils_Fenetres.h"
#include "Outils_Test.h"
#include "Parametre.h"
#include "Registre.h"
#include "Verdict.h"

namespace {

// Presses a mouse button on the title of `colonne`.
void Presse_Titre(TFResidu* r, int colonne, Qt::MouseButton bouton) {
  QHeaderView* titres = r->Grille->horizontalHeader();
  const QPoint centre(titres->sectionViewportPosition(colonne) + titres->sectionSize(colonne) / 2, titres->height() / 2);
  QTest::mousePress(titres->viewport(), bouton, {}, centre);
  QTest::mouseRelease(titres->viewport(), bouton, {}, centre);
}

// Presses a mouse button on data row `rangee`, station column.
void Presse_Rangee(TFResidu* r, int rangee, Qt::MouseButton bouton, int colonne = 0) {
  const QRect cellule = r->Grille->visualRect(r->Grille->model()->index(rangee, colonne));
  QTest::mousePress(r->Grille->viewport(), bouton, {}, cellule.center());
  QTest::mouseRelease(r->Grille->viewport(), bouton, {}, cellule.center());
}

// A key as the keyboard sends it: to the widget that has the focus.
void Touche(Qt::Key cle, Qt::KeyboardModifiers modificateurs = {}) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr) << "no widget has the focus";
  QTest::keyClick(w, cle, modificateurs);
}

// Alt and the underlined letter of `b`, from wherever the focus is; the button shows itself
// pressed a moment, then acts.
void Lettre(QAbstractButton* b) {
  const QKeySequence m = QKeySequence::mnemonic(b->text());
  ASSERT_FALSE(m.isEmpty()) << b->text().toStdString() << " has no underlined letter";
  QPointer<QAbstractButton> bouton(b);
  QWidget* fenetre = b->window();
  bool clic = false;
  QObject garde;
  QObject::connect(b, &QAbstractButton::clicked, &garde, [&clic] { clic = true; });
  Touche(static_cast<Qt::Key>(m[0].key()), m[0].keyboardModifiers());
  // The click may close the window and open another one: it comes within a second.
  for (int k = 0; k < 100 && !clic && bouton && fenetre->isVisible(); ++k) QTest::qWait(10);
  EXPECT_TRUE(clic || !bouton) << b->text().toStdString() << " was not clicked";
}

// The review shown and active: it opens with the focus on its grid.
void Active(TFResidu& r) {
  r.show();
  r.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
  ASSERT_TRUE(r.Grille->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
}

QString Cellule(TFResidu* r, int rangee, int colonne) {
  return r->Grille->model()->index(rangee, colonne).data().toString();
}

std::vector<int32_t> Numeros(const TFResidu* r) {
  std::vector<int32_t> n;
  for (const TResMesure& l : r->ListeLignes) n.push_back(l.Numero);
  return n;
}

// Pixels drawn in red in a data row: the text of an inactive measure.
int Pixels_Rouges(TFResidu* r, int rangee) {
  const QImage image = r->Grille->viewport()->grab().toImage();
  const QRect ligne = r->Grille->visualRect(r->Grille->model()->index(rangee, 0))
                          .united(r->Grille->visualRect(r->Grille->model()->index(rangee, 3)));
  int n = 0;
  for (int y = ligne.top(); y <= ligne.bottom(); ++y)
    for (int x = ligne.left(); x <= ligne.right(); ++x) {
      const QColor c = image.pixelColor(x * image.width() / r->Grille->viewport()->width(),
                                        y * image.height() / r->Grille->viewport()->height());
      if (c.red() > 150 && c.green() < 110 && c.blue() < 110) ++n;
    }
  return n;
}

// Four measures (one inactive, one without a standard deviation), an image and a frame.
struct Revue_Fenetre : Fenetre_Test {
  QWidget principale;
  Etat_Tri tri;
  void SetUp() override {
    Fenetre_Test::SetUp();
    for (const char* nom : {"S1", "S2", "P10", "P2"}) Ajoute_Point(d, nom);
    Ajoute_Mesure_Revue(d, 1, 3, 1, 0.004f, 0.002f, true);    // 2.00
    Ajoute_Mesure_Revue(d, 1, 4, 5, -0.0072f, 0.001f, true);  // -7.20
    Ajoute_Mesure_Revue(d, 2, 3, 6, 0.0031f, 0.001f, false);  // 3.10, inactive
    Ajoute_Mesure_Revue(d, 2, 4, 4, 0.001f, 0.0f, true);      // no value
    Ajoute_Mesure_Revue(d, 2, 1, 7, 0.0005f, 0.001f, false);  // 0.50, inactive
    Ajoute_Mesure_Revue(d, 1, 2, 8, -0.0045f, 0.001f, false); // -4.50, inactive
    Type_Cliche c;
    c.Station = 3;
    c.PremiereMesure = 1;
    c.DerniereMesure = 1;
    d.Cliches.Ajoute(c);
    Type_Mesure_Photo mp;
    mp.ResiduX = 12.5f;
    d.MesuresPhoto.Ajoute(mp);
    Type_Repere rp;
    rp.Station = 4;
    rp.PremiereMesure = 1;  // no measure
    rp.DerniereMesure = 0;
    d.Reperes.Ajoute(rp);
    d.Sigma0 = 1.23456f;
    principale.resize(494, 341);
    principale.show();
  }
};

TEST_F(Revue_Fenetre, Grille_Titres_Lignes_Et_Textes) {
  TFResidu r(&principale, d, tri);
  r.show();
  EXPECT_EQ(r.windowTitle(), "Résidus de compensation");
  EXPECT_EQ(r.LSigma0->text(), "Sigma 0 : 1.2346");
  EXPECT_TRUE(r.LSigma0->font().bold());
  EXPECT_TRUE(r.CBInactif->isChecked());
  EXPECT_EQ(r.CBInactif->text(), "Afficher les mesures &inactives");
  // The captions with their underlined letters.
  EXPECT_EQ(r.BBCompense->text(), "&Accepter");
  EXPECT_EQ(r.BBQuitter->text(), "&Recalculer");
  QStringList titres;
  for (int c = 0; c < 4; ++c) titres << r.Grille->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titres, (QStringList{"Station", "Point visé", "Type", "Rés normal"}));
  ASSERT_EQ(r.Grille->model()->rowCount(), 8);
  QStringList rangees;
  for (int k = 0; k < 8; ++k) {
    QStringList cellules;
    for (int c = 0; c < 4; ++c) cellules << Cellule(&r, k, c);
    rangees << cellules.join("|");
  }
  EXPECT_EQ(rangees, (QStringList{"S1|P10|Dist|    2.00", "S1|P2|Hor |   -7.20", "S2|P10|Zen |    3.10", "S2|P2|Den |",
                                  "S2|S1|Ref |    0.50", "S1|S2|Gis |   -4.50", "P10|1|Phot|   12.50", "P2|0|Rf3D|    0.00"}));
  // Rows as high as their font, the columns over the whole width.
  EXPECT_GE(r.Grille->rowHeight(0), r.Grille->fontMetrics().height());
  int largeur = 0;
  for (int c = 0; c < 4; ++c) largeur += r.Grille->columnWidth(c);
  EXPECT_GE(largeur, r.Grille->viewport()->width() - 4);
  // Whole on the screen, beside the main window when there is room.
  const QRect ecran = r.screen()->availableGeometry();
  EXPECT_TRUE(ecran.contains(QRect(r.pos(), r.size()))) << r.x() << " " << r.y();
  EXPECT_EQ(r.x(), std::min(principale.frameGeometry().right() + 1, ecran.right() + 1 - r.width()));
  // Inactive rows in red, the others not; images and frames never.
  for (int k : {2, 4, 5}) EXPECT_GT(Pixels_Rouges(&r, k), 0) << k;
  for (int k : {0, 1, 3, 6, 7}) EXPECT_EQ(Pixels_Rouges(&r, k), 0) << k;
}

TEST_F(Revue_Fenetre, Tri_Par_Les_Titres_Avec_Tout_Bouton) {
  TFResidu r(&principale, d, tri);
  r.show();
  // Any button on a title sorts; the residual first by largest absolute value.
  Presse_Titre(&r, Colonne_Residu, Qt::RightButton);
  EXPECT_EQ(Numeros(&r), (std::vector<int32_t>{1, 2, 6, 3, 1, 5, 1, 4}));
  EXPECT_EQ(Cellule(&r, 0, 3), "   12.50");
  Presse_Titre(&r, Colonne_Residu, Qt::MiddleButton);
  EXPECT_EQ(Numeros(&r), (std::vector<int32_t>{1, 5, 1, 3, 6, 2, 1, 4}));
  // A press on a name sets the residual back to largest first for equal names.
  Presse_Titre(&r, Colonne_Station, Qt::LeftButton);
  EXPECT_EQ(Numeros(&r), (std::vector<int32_t>{1, 1, 2, 6, 1, 3, 5, 4}));
  Presse_Titre(&r, Colonne_Vise, Qt::LeftButton);
  EXPECT_EQ(Cellule(&r, 0, 1), "0");
  Presse_Titre(&r, Colonne_Type, Qt::LeftButton);
  EXPECT_EQ(Cellule(&r, 0, 2), "Rf3D");
  Presse_Titre(&r, Colonne_Type, Qt::LeftButton);
  EXPECT_EQ(Cellule(&r, 0, 2), "Dist");
  // The switches of the grid follow the sorted rows.
  const int32_t avant = r.ListeLignes[0].Numero;
  Presse_Rangee(&r, 0, Qt::LeftButton);
  EXPECT_FALSE(d.Mesures[avant].Actif);
  // Showing the inactive measures again: natural order, directions kept for this run.
  const Etat_Tri garde = tri;
  r.CBInactif->click();
  EXPECT_EQ(Numeros(&r), (std::vector<int32_t>{2, 4, 1, 1}));
  r.CBInactif->click();
  EXPECT_EQ(Numeros(&r), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 1, 1}));
  EXPECT_EQ(tri.TriInverse, garde.TriInverse);
  // A second window of the run starts from the directions this one left.
  Presse_Titre(&r, Colonne_Type, Qt::LeftButton);
  EXPECT_EQ(Cellule(&r, 0, 2), "Rf3D");
  TFResidu suivante(&principale, d, tri);
  suivante.show();
  Presse_Titre(&suivante, Colonne_Type, Qt::LeftButton);
  EXPECT_EQ(Cellule(&suivante, 0, 2), "Dist");
}

TEST_F(Revue_Fenetre, Seul_Le_Bouton_Gauche_Sur_Une_Mesure_La_Bascule) {
  TFResidu r(&principale, d, tri);
  r.show();
  Presse_Rangee(&r, 0, Qt::RightButton);
  Presse_Rangee(&r, 0, Qt::MiddleButton);
  Presse_Rangee(&r, 6, Qt::LeftButton);  // image
  Presse_Rangee(&r, 7, Qt::LeftButton);  // frame
  EXPECT_FALSE(r.Modifie);
  EXPECT_TRUE(d.Mesures[1].Actif);
  EXPECT_EQ(Pixels_Rouges(&r, 6), 0);
  Presse_Rangee(&r, 0, Qt::LeftButton, 3);
  EXPECT_TRUE(r.Modifie);
  EXPECT_FALSE(d.Mesures[1].Actif);
  EXPECT_FALSE(r.ListeLignes[0].Actif);
  EXPECT_GT(Pixels_Rouges(&r, 0), 0);
  Presse_Rangee(&r, 2, Qt::LeftButton);
  EXPECT_TRUE(d.Mesures[3].Actif);
  EXPECT_EQ(Pixels_Rouges(&r, 2), 0);
  // Two quick presses are two presses: the measure comes back.
  QTest::mouseDClick(r.Grille->viewport(), Qt::LeftButton, {},
                     r.Grille->visualRect(r.Grille->model()->index(1, 0)).center());
  EXPECT_TRUE(d.Mesures[2].Actif);
  // Below the last row: nothing.
  QTest::mousePress(r.Grille->viewport(), Qt::LeftButton, {}, QPoint(5, r.Grille->viewport()->height() - 2));
  int actives = 0;
  for (const Type_Mesure& m : d.Mesures) actives += m.Actif;
  EXPECT_EQ(actives, 3);
}

// Space and Enter on the current row switch its measure, as a click does; on an image, a
// frame or a measure that takes part in no equation they do nothing, and Enter does not
// close the review.
TEST_F(Revue_Fenetre, Espace_Et_Entree_Basculent_La_Rangee_Courante) {
  TFResidu r(&principale, d, tri);
  r.show();
  r.Grille->setFocus();
  auto touche = [&r](int rangee, Qt::Key cle) {
    r.Grille->setCurrentIndex(r.Grille->model()->index(rangee, 1));
    QTest::keyClick(r.Grille, cle);
  };
  touche(0, Qt::Key_Space);
  EXPECT_FALSE(d.Mesures[1].Actif);
  EXPECT_FALSE(r.ListeLignes[0].Actif);
  EXPECT_TRUE(r.Modifie);
  EXPECT_GT(Pixels_Rouges(&r, 0), 0);
  touche(0, Qt::Key_Return);
  EXPECT_TRUE(d.Mesures[1].Actif);
  EXPECT_TRUE(r.isVisible());
  EXPECT_EQ(r.result(), 0);
  touche(2, Qt::Key_Enter);
  EXPECT_TRUE(d.Mesures[3].Actif);
  touche(6, Qt::Key_Space);  // the image
  touche(7, Qt::Key_Return);  // the frame
  int actives = 0;
  for (const Type_Mesure& m : d.Mesures) actives += m.Actif;
  EXPECT_EQ(actives, 4);
  EXPECT_TRUE(r.isVisible());
  // The keys move on the grid as before.
  r.Grille->setCurrentIndex(r.Grille->model()->index(0, 0));
  QTest::keyClick(r.Grille, Qt::Key_Down);
  EXPECT_EQ(r.Grille->currentIndex().row(), 1);
}

// Tab leaves the grid for the buttons and comes back to it through the check box, Shift+Tab
// goes the other way, and Ctrl+Tab leaves the grid as Tab does; the current cell stays.
TEST_F(Revue_Fenetre, Tab_Quitte_La_Grille_Pour_Les_Boutons_Et_Revient) {
  TFResidu r(&principale, d, tri);
  Active(r);
  r.Grille->setCurrentIndex(r.Grille->model()->index(0, 0));
  const QModelIndex courante = r.Grille->currentIndex();
  auto nom = [](QWidget* w) { return w ? w->objectName() : QString("(rien)"); };
  QStringList avant, arriere;
  for (int k = 0; k < 4; ++k) {
    Touche(Qt::Key_Tab);
    avant << nom(QApplication::focusWidget());
  }
  EXPECT_EQ(avant, (QStringList{"BBCompense", "BBQuitter", "CBInactif", "Grille"}));
  EXPECT_EQ(r.Grille->currentIndex(), courante);
  for (int k = 0; k < 4; ++k) {
    Touche(Qt::Key_Backtab, Qt::ShiftModifier);
    arriere << nom(QApplication::focusWidget());
  }
  EXPECT_EQ(arriere, (QStringList{"CBInactif", "BBQuitter", "BBCompense", "Grille"}));
  EXPECT_EQ(r.Grille->currentIndex(), courante);
  Touche(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(nom(QApplication::focusWidget()), "BBCompense");
  r.Grille->setFocus();
  Touche(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(nom(QApplication::focusWidget()), "CBInactif");
  EXPECT_EQ(r.Grille->currentIndex(), courante);
  // Space on the check box, reached with Tab, hides the inactive measures.
  Touche(Qt::Key_Space);
  EXPECT_FALSE(r.CBInactif->isChecked());
  EXPECT_EQ(r.Grille->model()->rowCount(), 5);
  // The review still closes with Escape from the buttons.
  EXPECT_TRUE(r.isVisible());
  r.BBQuitter->setFocus();
  Touche(Qt::Key_Escape);
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(r.result(), Modal_OK);
}

// Each button and the check box have their underlined letter, no two the same.
TEST_F(Revue_Fenetre, Lettres_Soulignees_Sans_Conflit) {
  TFResidu r(&principale, d, tri);
  Active(r);
  QStringList lettres;
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{r.BBCompense, r.BBQuitter, r.CBInactif})
    lettres << QKeySequence::mnemonic(b->text()).toString();
  EXPECT_FALSE(lettres.contains(QString())) << lettres.join(", ").toStdString();
  EXPECT_TRUE(Fautes_Mnemoniques(&r).isEmpty()) << Fautes_Mnemoniques(&r).join(" | ").toStdString();
  // The check box's letter, from the grid, shows the rows of active measures only.
  Lettre(r.CBInactif);
  EXPECT_FALSE(r.CBInactif->isChecked());
  EXPECT_EQ(r.Grille->model()->rowCount(), 5);
}

// The titles of the review's columns, as the header draws them at the review's own size:
// the text of each fits the width the style leaves it, the sort mark included, whichever
// column carries the mark (the width judged by the header's font).
TEST_F(Revue_Fenetre, Titres_Entiers_Avec_La_Marque_De_Tri) {
  TFResidu r(&principale, d, tri);
  r.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
  QHeaderView* titres = r.Grille->horizontalHeader();
  QStringList coupes;
  auto mesure = [&](const QString& quand) {
    QApplication::processEvents();
    for (int c = 0; c < 4; ++c) {
      QStyleOptionHeader o;
      o.initFrom(titres);
      o.state |= QStyle::State_Horizontal;
      o.orientation = Qt::Horizontal;
      o.rect = QRect(0, 0, titres->sectionSize(c), titres->height());
      o.text = r.Grille->model()->headerData(c, Qt::Horizontal).toString();
      o.section = c;
      if (titres->isSortIndicatorShown() && titres->sortIndicatorSection() == c)
        o.sortIndicator = titres->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                                : QStyleOptionHeader::SortDown;
      const QRect place = titres->style()->subElementRect(QStyle::SE_HeaderLabel, &o, titres);
      const int texte = titres->fontMetrics().horizontalAdvance(o.text);
      if (texte > place.width())
        coupes << QString("%1 : « %2 » %3 px dans %4").arg(quand, o.text).arg(texte).arg(place.width());
    }
    // The columns still fill the grid's width, none hidden beyond it.
    int largeur = 0;
    for (int c = 0; c < 4; ++c) largeur += titres->sectionSize(c);
    EXPECT_LE(largeur, r.Grille->viewport()->width()) << quand.toStdString();
    EXPECT_GE(largeur, r.Grille->viewport()->width() - 4) << quand.toStdString();
  };
  mesure("sans tri");
  for (int c = 0; c < 4; ++c)
    for (int fois = 0; fois < 2; ++fois) {
      Presse_Titre(&r, c, Qt::LeftButton);
      mesure(QString("tri %1 (%2)").arg(c).arg(fois));
    }
  EXPECT_TRUE(coupes.isEmpty()) << coupes.join("\n").toStdString();
  Capture(r, "quilom_revue_titres");
}

// The review that opens after "Recalculer" shows the rows in the order the person chose,
// its title marked; a title pressed shows the mark at once.
TEST_F(Revue_Fenetre, La_Revue_Suivante_Garde_L_Ordre_Choisi) {
  auto ordre = [](const TFResidu& f) {
    std::vector<std::pair<int, int32_t>> v;
    for (const TResMesure& l : f.ListeLignes) v.emplace_back(static_cast<int>(l.Genre), l.Numero);
    return v;
  };
  TFResidu r(&principale, d, tri);
  r.show();
  EXPECT_FALSE(r.Grille->horizontalHeader()->isSortIndicatorShown());
  Presse_Titre(&r, Colonne_Residu, Qt::LeftButton);
  QHeaderView* titres = r.Grille->horizontalHeader();
  EXPECT_TRUE(titres->isSortIndicatorShown());
  EXPECT_EQ(titres->sortIndicatorSection(), Colonne_Residu);
  EXPECT_EQ(titres->sortIndicatorOrder(), Qt::DescendingOrder);  // largest first
  Presse_Rangee(&r, 0, Qt::LeftButton);
  {
    TFResidu suivante(&principale, d, tri);
    suivante.show();
    EXPECT_EQ(ordre(suivante), ordre(r));
    EXPECT_TRUE(suivante.Grille->horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(suivante.Grille->horizontalHeader()->sortIndicatorSection(), Colonne_Residu);
    EXPECT_EQ(suivante.Grille->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The next press on the title turns the order, as in the window before.
    Presse_Titre(&suivante, Colonne_Residu, Qt::LeftButton);
    EXPECT_EQ(suivante.Grille->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(Cellule(&suivante, 0, 3), "    0.00");
  }
  // Names from Z to A, kept the same way.
  Presse_Titre(&r, Colonne_Station, Qt::LeftButton);
  Presse_Titre(&r, Colonne_Station, Qt::LeftButton);
  EXPECT_EQ(r.Grille->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  {
    TFResidu suivante(&principale, d, tri);
    EXPECT_EQ(ordre(suivante), ordre(r));
    EXPECT_EQ(Cellule(&suivante, 0, 0), "S2");
  }
  // The natural order asked for by the check box is the one kept, unmarked.
  r.CBInactif->click();
  r.CBInactif->click();
  EXPECT_FALSE(r.Grille->horizontalHeader()->isSortIndicatorShown());
  TFResidu suivante(&principale, d, tri);
  EXPECT_EQ(ordre(suivante), ordre(r));
  EXPECT_FALSE(suivante.Grille->horizontalHeader()->isSortIndicatorShown());
}

// Relative luminance and contrast ratio of two colours, as readability is measured.
double Luminance(const QColor& c) {
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
double Contraste(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text of a row against its background, as drawn: the background is the colour most of
// the row's pixels have, the text the pixels farthest from it.
double Contraste_Rangee(TFResidu* r, int rangee) {
  const QImage image = r->Grille->viewport()->grab().toImage();
  const QRect ligne = r->Grille->visualRect(r->Grille->model()->index(rangee, 0))
                          .united(r->Grille->visualRect(r->Grille->model()->index(rangee, 2)))
                          .adjusted(2, 2, -2, -2);
  std::map<QRgb, int> couleurs;
  const qreal echelle = image.devicePixelRatio();
  for (int y = ligne.top(); y <= ligne.bottom(); ++y)
    for (int x = ligne.left(); x <= ligne.right(); ++x) ++couleurs[image.pixel(int(x * echelle), int(y * echelle))];
  QRgb fond = 0;
  int n = -1;
  for (const auto& [c, k] : couleurs)
    if (k > n) fond = c, n = k;
  double pire = 1e9, meilleur = 1;
  for (const auto& [c, k] : couleurs) meilleur = std::max(meilleur, Contraste(QColor(c), QColor(fond)));
  (void)pire;
  return meilleur;
}

// An excluded measure stays readable when its row is selected: red italics on the colour of
// the selection are not.
TEST_F(Revue_Fenetre, Une_Mesure_Exclue_Choisie_Reste_Lisible) {
  TFResidu r(&principale, d, tri);
  r.show();
  r.Grille->setFocus();
  const double libre = Contraste_Rangee(&r, 2);  // inactive, not selected
  r.Grille->selectRow(2);
  const double choisie = Contraste_Rangee(&r, 2);
  r.Grille->selectRow(0);  // active, selected
  const double active = Contraste_Rangee(&r, 0);
  EXPECT_GE(libre, 3.0);
  EXPECT_GE(active, 3.0);
  EXPECT_GE(choisie, 3.0) << "inactive row selected: contrast " << choisie;
  r.Grille->selectRow(2);
  EXPECT_GT(Pixels_Rouges(&r, 2), 0);  // still red, still told apart
  Capture(r, "quilom_revue_exclue_choisie");
}

struct Cas_Fin {
  const char* nom;
  bool modifier;
  std::function<void(TFResidu*)> action;
  std::function<void(QMessageBox*)> reponse;  // to "Recalculer ?", when it comes
  bool accepte;
};
void PrintTo(const Cas_Fin& c, std::ostream* o) { *o << c.nom; }

class Fin_De_La_Revue : public Revue_Fenetre, public ::testing::WithParamInterface<Cas_Fin> {};

TEST_P(Fin_De_La_Revue, Accepter_Sauf_Recalculer_Ou_Oui) {
  const Cas_Fin& c = GetParam();
  Scenario s;
  QString question;
  s.Quand<TFResidu>([&](TFResidu* r) {
    if (c.modifier) Presse_Rangee(r, 0, Qt::LeftButton);
    c.action(r);
  });
  if (c.reponse)
    s.Quand<QMessageBox>([&](QMessageBox* b) {
      question = b->text();
      EXPECT_EQ(b->button(QMessageBox::Yes)->text(), "&Oui");
      EXPECT_EQ(b->button(QMessageBox::No)->text(), "&Non");
      c.reponse(b);
    });
  EXPECT_EQ(Affiche_Residus(&principale, d, tri), c.accepte);
  EXPECT_TRUE(Joue(s));
  if (c.reponse) {
    EXPECT_EQ(question, "Recalculer ?");
  }
  // Whatever the outcome, a switched measure stays switched.
  EXPECT_EQ(d.Mesures[1].Actif, !c.modifier);
}

const auto Accepter = [](TFResidu* r) { QTest::mouseClick(r->BBCompense, Qt::LeftButton); };

INSTANTIATE_TEST_SUITE_P(
    Revue, Fin_De_La_Revue,
    ::testing::Values(
        Cas_Fin{"Accepter", false, Accepter, nullptr, true},
        Cas_Fin{"Accepter_Apres_Un_Changement_Oui", true, Accepter,
                [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }, false},
        Cas_Fin{"Accepter_Apres_Un_Changement_Non", true, Accepter,
                [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, true},
        Cas_Fin{"Accepter_Apres_Un_Changement_Question_Fermee", true, Accepter,
                [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, true},
        Cas_Fin{"Recalculer", false, [](TFResidu* r) { QTest::mouseClick(r->BBQuitter, Qt::LeftButton); }, nullptr,
                false},
        Cas_Fin{"Recalculer_Apres_Un_Changement", true,
                [](TFResidu* r) { QTest::mouseClick(r->BBQuitter, Qt::LeftButton); }, nullptr, false},
        Cas_Fin{"Echap", true, [](TFResidu* r) { QTest::keyClick(r, Qt::Key_Escape); }, nullptr, true},
        Cas_Fin{"Case_De_Fermeture", true, [](TFResidu* r) { r->close(); }, nullptr, true},
        // The underlined letters from the grid, where the focus is when the review opens,
        // and Escape there.
        Cas_Fin{"Lettre_De_Recalculer", false,
                [](TFResidu* r) {
                  Active(*r);
                  Lettre(r->BBQuitter);
                },
                nullptr, false},
        Cas_Fin{"Lettre_D_Accepter", false,
                [](TFResidu* r) {
                  Active(*r);
                  Lettre(r->BBCompense);
                },
                nullptr, true},
        Cas_Fin{"Lettre_D_Accepter_Apres_Un_Changement_Oui", true,
                [](TFResidu* r) {
                  Active(*r);
                  Lettre(r->BBCompense);
                },
                [](QMessageBox* b) { Lettre(b->button(QMessageBox::Yes)); }, false},
        Cas_Fin{"Echap_Depuis_La_Grille", true,
                [](TFResidu* r) {
                  Active(*r);
                  Touche(Qt::Key_Escape);
                },
                nullptr, true},
        // Enter on the grid switches the current row's measure and leaves the review open.
        Cas_Fin{"Entree_Sur_La_Grille_Bascule_Puis_Accepter", false,
                [](TFResidu* r) {
                  r->Grille->setCurrentIndex(r->Grille->model()->index(1, 0));
                  QTest::keyClick(r->Grille, Qt::Key_Return);
                  EXPECT_TRUE(r->isVisible());
                  EXPECT_TRUE(r->Modifie);
                  QTest::mouseClick(r->BBCompense, Qt::LeftButton);
                },
                [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, true}),
    [](const ::testing::TestParamInfo<Cas_Fin>& i) { return std::string(i.param.nom); });

// Excludes a measure in the first review and asks for another series, then accepts.
class Revue_Qui_Exclut : public Interface_Test {
 public:
  int32_t Exclue = 0;
  Choix_Revue Revue_Residus(Donnees& d) override {
    if (++Revues > 1) return Choix_Revue::Accepter;
    d.Mesures[Exclue].Actif = false;
    return Choix_Revue::Recalculer;
  }
};

TEST_F(Fenetre_Test, Calcul_Complet_De_L_Exemple_Par_La_Fenetre_De_Revue) {
  Exemple_Dernier_Chantier();
  TFInitial f(d);
  f.show();
  f.CBInverse->click();
  int32_t exclue = 0;
  QString sigma_avant, sigma_apres;
  Scenario s;
  s.Quand<TFResidu>([&](TFResidu* r) {
    EXPECT_EQ(r->Grille->model()->rowCount(), d.NbMesures());
    sigma_avant = r->LSigma0->text();
    EXPECT_EQ(sigma_avant.toStdString(), "Sigma 0 : " + plateforme::Format_Fixe(d.Sigma0, 0, 4));
    EXPECT_EQ(f.SBBarre[0]->text(), QString("%1 points").arg(d.NbPoints()));
    EXPECT_EQ(f.SBBarre[1]->text(), QString("%1 obs").arg(d.NbMesures()));
    // The largest normalised residual first, and out.
    Presse_Titre(r, Colonne_Residu, Qt::LeftButton);
    exclue = r->ListeLignes[0].Numero;
    EXPECT_GE(std::fabs(r->ListeLignes[0].Residu), std::fabs(r->ListeLignes[1].Residu));
    Presse_Rangee(r, 0, Qt::LeftButton);
    EXPECT_FALSE(d.Mesures[exclue].Actif);
    Capture(*r, "quilom_revue_residus");
    Capture(f, "quilom_fenetre_pendant_le_calcul");
    QTest::mouseClick(r->BBQuitter, Qt::LeftButton);
  });
  s.Quand<TFResidu>([&](TFResidu* r) {
    sigma_apres = r->LSigma0->text();
    // Sorted again by the normalised residual, largest first, as the person left it: the
    // next largest is on top, the excluded measure drawn red where it now falls.
    EXPECT_EQ(r->Grille->horizontalHeader()->sortIndicatorSection(), Colonne_Residu);
    EXPECT_EQ(r->Grille->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    for (size_t k = 1; k < r->ListeLignes.size(); ++k) {
      if (std::isnan(r->ListeLignes[k].Residu)) continue;
      EXPECT_GE(std::fabs(r->ListeLignes[k - 1].Residu), std::fabs(r->ListeLignes[k].Residu)) << k;
    }
    int rangee = -1;
    for (size_t k = 0; k < r->ListeLignes.size(); ++k)
      if (r->ListeLignes[k].Genre == Genre_Ligne::Mesure && r->ListeLignes[k].Numero == exclue)
        rangee = static_cast<int>(k);
    ASSERT_GE(rangee, 0);
    EXPECT_FALSE(r->ListeLignes[static_cast<size_t>(rangee)].Actif);
    r->Grille->scrollTo(r->Grille->model()->index(rangee, 0));
    EXPECT_GT(Pixels_Rouges(r, rangee), 0);
    QTest::mouseClick(r->BBCompense, Qt::LeftButton);
  });
  QString fin;
  s.Fenetre_De_Messages(&fin);
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_EQ(fin, Texte_Verdict(d));
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 0);
  EXPECT_NE(sigma_avant, sigma_apres);
  ASSERT_GT(exclue, 0);

  // The listing, the copy and the ".new" are those of the same choices made without a
  // window.
  Copie_Exemple("temoin");
  Donnees t;
  t.DossierCourant = Chemin("temoin");
  Initialise_Globales(t, [](const char*) -> const char* { return nullptr; });
  t.NomChantier = "reseau.qlx";
  Revue_Qui_Exclut ui;
  ui.Exclue = exclue;
  Demande_Calcul q;
  q.Coordonnees = "reseau.cor";
  q.Observations = "reseau.obs";
  q.Sortie = "reseau";
  q.Inverser = true;
  ASSERT_EQ(BBCalculClick(t, ui, q), Statut_Calcul::Termine);
  for (const char* nom : {"reseau.qlm", "reseau.new", "new/reseau.obs"}) {
    EXPECT_FALSE(Lit(nom).empty()) << nom;
    EXPECT_EQ(Lit(nom), Lit(std::string("temoin/") + nom)) << nom;
  }
  // The excluded measure: out of the listing's sums, its code negative in the copy.
  const std::string listing = Lit("reseau.qlm");
  EXPECT_NE(listing.find("   ------"), std::string::npos);
  EXPECT_NE(listing.find("Résidus après compensation"), std::string::npos);
  int mesure = 0;
  bool negative = false;
  std::istringstream copie(Lit("new/reseau.obs"));
  for (std::string ligne; std::getline(copie, ligne);) {
    if (ligne.empty() || ligne[0] == '*') continue;
    if (++mesure == exclue) negative = ligne.substr(0, 4).find('-') != std::string::npos;
  }
  EXPECT_TRUE(negative);
  EXPECT_EQ(listing.find("Page : "), std::string::npos);
}

// The redundancy and the global test beside sigma nought: one measure excluded and
// "Recalculer", the next review counts one equation fewer and tests its own sigma nought.
TEST_F(Fenetre_Test, Surabondance_Et_Test_Global_Suivent_Recalculer) {
  Exemple_Dernier_Chantier();
  TFInitial f(d);
  f.show();
  int32_t surabondance = 0;
  QString verdict_avant, verdict_apres;
  auto attendu = [](int32_t r, double s0) {
    double mini = 0, maxi = 0;
    Intervalle_Sigma0(r, mini, maxi);
    const char* issue = s0 > maxi ? "sigma_0 trop grand" : (s0 < mini ? "sigma_0 trop petit" : "accepté");
    return QString::fromStdString("Surabondance : " + std::to_string(r) + " – Test global : " + issue);
  };
  Scenario s;
  s.Quand<TFResidu>([&](TFResidu* r) {
    ASSERT_TRUE(r->LVerdict->isVisible());
    surabondance = d.Verdict.Surabondance;
    EXPECT_GT(surabondance, 10);
    verdict_avant = r->LVerdict->text();
    EXPECT_EQ(verdict_avant, attendu(surabondance, d.Sigma0));
    // Beside sigma nought, under it.
    EXPECT_GT(r->LVerdict->geometry().top(), r->LSigma0->geometry().top());
    // The largest normalised residual of a distance, a zenith angle or a height difference
    // out: one equation fewer, every unknown still reached.
    Presse_Titre(r, Colonne_Residu, Qt::LeftButton);
    int rangee = -1;
    for (size_t k = 0; k < r->ListeLignes.size() && rangee < 0; ++k) {
      const TResMesure& l = r->ListeLignes[k];
      if (l.Genre != Genre_Ligne::Mesure || !l.Actif) continue;
      const int code = d.Mesures[l.Numero].Code;
      if (code == 1 || code == 2 || code == 3 || code == 4 || code == 6) rangee = static_cast<int>(k);
    }
    ASSERT_GE(rangee, 0);
    r->Grille->scrollTo(r->Grille->model()->index(rangee, 0));
    Presse_Rangee(r, rangee, Qt::LeftButton);
    QTest::mouseClick(r->BBQuitter, Qt::LeftButton);
  });
  s.Quand<TFResidu>([&](TFResidu* r) {
    verdict_apres = r->LVerdict->text();
    EXPECT_EQ(d.Verdict.Surabondance, surabondance - 1);
    EXPECT_EQ(verdict_apres, attendu(surabondance - 1, d.Sigma0));
    Capture(*r, "quilom_revue_verdict");
    QTest::mouseClick(r->BBCompense, Qt::LeftButton);
  });
  // The message window at the end gives the verdict of the last series.
  QString fin;
  s.Fenetre_De_Messages(&fin);
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_NE(verdict_avant, verdict_apres);
  EXPECT_EQ(fin, Texte_Verdict(d));
  EXPECT_TRUE(fin.contains(QString::fromStdString("\nSurabondance                     : " +
                                                  plateforme::Format_Entier(surabondance - 1, 8) + "\n")))
      << fin.toStdString();
  // The listing gives the test of each series.
  const std::string listing = Lit("reseau.qlm");
  EXPECT_NE(listing.find("Surabondance                     : " + plateforme::Format_Entier(surabondance, 8) + "\r\n"),
            std::string::npos);
  EXPECT_NE(listing.find("Surabondance                     : " + plateforme::Format_Entier(surabondance - 1, 8) + "\r\n"),
            std::string::npos);
}

TEST_F(Fenetre_Test, Listing_Complet_Choisi_Dans_Les_Parametres) {
  Exemple_Dernier_Chantier();
  TFInitial f(d);
  f.show();
  Scenario s;
  s.Quand<TFParametre>([](TFParametre* p) {
    p->CBListingComplet->click();
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
  });
  f.Paramtres1->trigger();
  s.Quand<TFResidu>([](TFResidu* r) { QTest::mouseClick(r->BBCompense, Qt::LeftButton); });
  s.Fenetre_De_Messages();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  const std::string listing = Lit("reseau.qlm");
  // Pages of 62 lines, each closed by the title and its footer.
  EXPECT_GE(d.NumPage, 2);
  size_t pages = 0;
  for (size_t p = listing.find("Page : "); p != std::string::npos; p = listing.find("Page : ", p + 1)) ++pages;
  EXPECT_EQ(pages, static_cast<size_t>(d.NumPage - 1));
  EXPECT_NE(listing.find("Page :    1\r\f\r\n"), std::string::npos);
}

TEST_F(Fenetre_Test, Sans_Compensation_La_Revue_Montre_Sigma_Zero_Et_Les_Residus_Bruts) {
  Exemple_Dernier_Chantier();
  TFInitial f(d);
  f.show();
  f.CBCompense->click();
  Scenario s;
  s.Quand<TFResidu>([this, &f](TFResidu* r) {
    EXPECT_EQ(r->LSigma0->text(), "Sigma 0 : 0.0000");
    // Nothing was solved: no redundancy nor test to show.
    EXPECT_FALSE(r->LVerdict->isVisible());
    EXPECT_EQ(f.SBBarre[2]->text(), "itération 0");
    for (int k = 0; k < r->Grille->model()->rowCount(); ++k) {
      const Type_Mesure& m = d.Mesures[k + 1];
      // The listing of this pass has put its normalised residual in Residu: r / sigma.
      EXPECT_EQ(Cellule(r, k, 3).toStdString(), plateforme::Format_Fixe(m.Residu, 8, 2)) << k;
    }
    QTest::mouseClick(r->BBCompense, Qt::LeftButton);
  });
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_FALSE(fs::exists(Chemin("reseau.new")));
  EXPECT_NE(Lit("reseau.qlm").find("Résidus avant compensation"), std::string::npos);
}

}  // namespace
