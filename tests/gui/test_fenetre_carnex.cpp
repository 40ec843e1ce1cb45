// The field book's windows driven as a person would, headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <deque>
#include <functional>

#include "FicheDC.h"
#include "FicheTolerances.h"
#include "SaisieTopo.h"

namespace {

QTemporaryDir* configuration = nullptr;

// Answers the modal windows that open, in order; a window that nobody expected is noted
// and closed, so that the test fails instead of waiting for a person.
class Automate {
 public:
  Automate() {
    QObject::connect(&minuterie_, &QTimer::timeout, [this] { Regarde(); });
    minuterie_.start(20);
  }
  void Puis(std::function<void(QWidget*)> f) { actions_.push_back(std::move(f)); }
  QStringList Imprevues;
  bool Fini() const { return actions_.empty(); }

 private:
  void Regarde() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == dernier_) return;
    dernier_ = w;
    if (actions_.empty()) {
      auto* b = qobject_cast<QMessageBox*>(w);
      Imprevues << (b ? b->text() : w->windowTitle());
      if (auto* d = qobject_cast<QDialog*>(w)) d->done(0);
      return;
    }
    // The action runs outside this timer's slot, so that the timer keeps watching while
    // the action opens a window of its own.
    auto f = std::move(actions_.front());
    actions_.pop_front();
    QTimer::singleShot(0, w, [this, w, f = std::move(f)] {
      f(w);
      QTimer::singleShot(0, [this] { dernier_ = nullptr; });
    });
  }
  QTimer minuterie_;
  std::deque<std::function<void(QWidget*)>> actions_;
  QWidget* dernier_ = nullptr;
};

void Capture(QWidget* w, const char* nom) {
  QDir().mkpath(QUILOM_CAPTURES);
  w->grab().save(QString(QUILOM_CAPTURES) + "/" + nom + ".png");
}

QString Texte_Boite(QWidget* w) {
  auto* b = qobject_cast<QMessageBox*>(w);
  return b ? b->text() : QString();
}

// Types as a person: clicks into the edit, types, leaves it with Tab.
void Tape(QLineEdit* e, const QString& texte) {
  QTest::mouseClick(e, Qt::LeftButton);
  e->selectAll();
  QTest::keyClicks(e, texte);
  emit e->editingFinished();
}

struct Fenetre_Carnex : ::testing::Test {
  TSaisie f;
  Automate automate;
  void SetUp() override {
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  }
  void TearDown() override { EXPECT_TRUE(automate.Imprevues.isEmpty()) << automate.Imprevues.join("|").toStdString(); }
  void Saisit(const QString& station, const QString& vise, const QString& cg, const QString& cd, const QString& vcg,
              const QString& vcd, const QString& d1, const QString& d2) {
    Tape(f.Station, station);
    Tape(f.Vise, vise);
    Tape(f.Edit(Champ::ha), "1.55");
    Tape(f.Edit(Champ::hv), "1.30");
    Tape(f.Edit(Champ::HPrec1), "2");
    Tape(f.Edit(Champ::VPrec1), "3");
    Tape(f.Edit(Champ::DPrec1), "3");
    Tape(f.Edit(Champ::DPrec2), "2");
    Tape(f.Edit(Champ::HorCG), cg);
    Tape(f.Edit(Champ::HorCD), cd);
    Tape(f.Edit(Champ::VertCG), vcg);
    Tape(f.Edit(Champ::VertCD), vcd);
    Tape(f.Edit(Champ::DMesure1), d1);
    Tape(f.Edit(Champ::DMesure2), d2);
  }
};

QColor Couleur_Texte(QLabel* l) {
  QString s = l->styleSheet();
  if (s.contains("rgb(0,128,0)")) return QColor(0, 128, 0);
  if (s.contains("rgb(255,0,0)")) return QColor(255, 0, 0);
  return QColor();
}

TEST_F(Fenetre_Carnex, Saisie_D_Une_Mesure_Jusqu_A_L_Arbre) {
  EXPECT_EQ(f.windowTitle(), "Saisie");
  Capture(&f, "carnex_saisie_vide");
  Saisit("S1", "P12", "123.4560", "323.4580", "95.0000", "305.0010", "56.7890", "56.7894");
  EXPECT_EQ(f.HorEcart->text(), "   -0.0020");
  EXPECT_EQ(Couleur_Texte(f.HorEcart), QColor(0, 128, 0));
  EXPECT_EQ(f.HorMoyenne->text(), "  123.4570");
  EXPECT_EQ(f.VertZ0->text(), "  400.0010");
  EXPECT_EQ(f.VertMoyenne->text(), "   94.9995");
  EXPECT_EQ(f.DMoyenne->text(), "   56.7892");
  EXPECT_EQ(f.DEcart->text(), "    0.0002");
  Capture(&f, "carnex_saisie_resultats");
  QTest::mouseClick(f.MesureValide, Qt::LeftButton);
  ASSERT_EQ(f.ListeMesures->topLevelItemCount(), 1);
  EXPECT_EQ(f.ListeMesures->topLevelItem(0)->text(0), "S1");
  ASSERT_EQ(f.ListeMesures->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(f.ListeMesures->topLevelItem(0)->child(0)->text(0), "P12");
  EXPECT_TRUE(f.ListeMesures->topLevelItem(0)->isExpanded());
  ASSERT_EQ(f.ListeStations->count(), 2);
  EXPECT_EQ(f.ListeStations->item(0)->text(), "P12");
  EXPECT_EQ(f.ListeStations->item(1)->text(), "S1");
  EXPECT_EQ(f.Vise->text(), "");
  EXPECT_EQ(f.Edit(Champ::HorCG)->text(), "");
  EXPECT_EQ(f.HorMoyenne->text(), "");
  EXPECT_TRUE(f.Vise->hasFocus());
  // A second target with a gap out of tolerance shows red.
  Saisit("S1", "P13", "10.0000", "210.0300", "", "", "", "");
  EXPECT_EQ(Couleur_Texte(f.HorEcart), QColor(255, 0, 0));
  Capture(&f, "carnex_saisie_rouge");
  QTest::mouseClick(f.MesureValide, Qt::LeftButton);
  EXPECT_EQ(f.ListeMesures->topLevelItem(0)->childCount(), 2);
  // Opening the first measurement shows it again.
  QTreeWidgetItem* p12 = f.ListeMesures->topLevelItem(0)->child(0);
  QTest::mouseClick(f.ListeMesures->viewport(), Qt::LeftButton, {}, f.ListeMesures->visualItemRect(p12).center());
  EXPECT_EQ(f.Vise->text(), "P12");
  EXPECT_EQ(f.Edit(Champ::HorCG)->text(), "  123.4560");
  EXPECT_EQ(f.HorMoyenne->text(), "  123.4570");
  EXPECT_EQ(f.DTypePente->isChecked(), true);
  Capture(&f, "carnex_mesure_ouverte");
}

TEST_F(Fenetre_Carnex, Champ_Invalide_Refuse_La_Validation) {
  Tape(f.Station, "S1");
  Tape(f.Vise, "P1");
  Tape(f.Edit(Champ::hv), "1.5a");
  EXPECT_EQ(f.Edit(Champ::hv)->text(), "1.5a");
  EXPECT_TRUE(f.Edit(Champ::hv)->styleSheet().contains("255,200,200"));
  QString vu;
  automate.Puis([&](QWidget* w) {
    vu = Texte_Boite(w);
    static_cast<QDialog*>(w)->accept();
  });
  QTest::mouseClick(f.MesureValide, Qt::LeftButton);
  EXPECT_EQ(vu, QString::fromUtf8("Erreur de saisie numérique : H visé"));
  EXPECT_EQ(f.ListeMesures->topLevelItemCount(), 0);
}

TEST_F(Fenetre_Carnex, Supprimer_Demande_Et_Efface) {
  Saisit("S1", "P1", "1", "", "", "", "", "");
  QTest::mouseClick(f.MesureValide, Qt::LeftButton);
  f.ListeMesures->setCurrentItem(f.ListeMesures->topLevelItem(0)->child(0));
  QString question;
  automate.Puis([&](QWidget* w) {
    question = Texte_Boite(w);
    static_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click();
  });
  f.Supprimer1->trigger();
  EXPECT_EQ(question, QString::fromUtf8("On efface vraiment la visée de S1 sur P1 ?"));
  EXPECT_EQ(f.ListeMesures->topLevelItemCount(), 0);
  EXPECT_EQ(f.Donnees().NoeudSelection, nullptr);
  // The next measurement makes a new station node.
  Saisit("S1", "P2", "1", "", "", "", "", "");
  QTest::mouseClick(f.MesureValide, Qt::LeftButton);
  ASSERT_EQ(f.ListeMesures->topLevelItemCount(), 1);
  EXPECT_EQ(f.ListeMesures->topLevelItem(0)->child(0)->text(0), "P2");
}

TEST_F(Fenetre_Carnex, Renommer_Depuis_La_Liste) {
  Saisit("S1", "P1", "1", "", "", "", "", "");
  QTest::mouseClick(f.MesureValide, Qt::LeftButton);
  QString titre;
  automate.Puis([&](QWidget* w) {
    titre = w->windowTitle();
    auto* d = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->labelText(), "Nouveau Numero");
    EXPECT_EQ(d->textValue(), "P1");
    d->setTextValue("P100");
    d->accept();
  });
  f.Renomme(0);
  EXPECT_EQ(titre, QString::fromUtf8("Renuméroter P1"));
  EXPECT_EQ(f.ListeMesures->topLevelItem(0)->child(0)->text(0), "P100");
  EXPECT_EQ(f.ListeStations->item(0)->text(), "P100");
}

TEST_F(Fenetre_Carnex, Nivellement_Direct_N_Est_Pas_Implemente) {
  QString vu;
  automate.Puis([&](QWidget* w) {
    vu = Texte_Boite(w);
    static_cast<QMessageBox*>(w)->button(QMessageBox::Ignore)->click();
  });
  f.NivelDirect->click();
  EXPECT_EQ(vu, QString::fromUtf8("Non implémenté"));
  EXPECT_FALSE(f.NivelDirect->isChecked());
}

TEST_F(Fenetre_Carnex, Dialogue_Des_Tolerances) {
  QStringList vus;
  automate.Puis([&](QWidget* w) {
    auto* d = qobject_cast<TFormTolerances*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Tolerances");
    vus << d->EPlani->text() << d->EAlti->text() << d->EDist->text();
    Capture(d, "carnex_tolerances");
    d->EPlani->setText("");
    d->EAlti->setText("x");
    d->close();  // the close box parses too
  });
  automate.Puis([&](QWidget* w) {
    vus << Texte_Boite(w);
    static_cast<QDialog*>(w)->accept();
  });
  automate.Puis([&](QWidget* w) {
    auto* d = qobject_cast<TFormTolerances*>(w);
    ASSERT_NE(d, nullptr);  // still open
    d->EPlani->setText("10");
    d->EAlti->setText("20");
    d->BitBtn1->click();
  });
  f.MITolerancesClick();
  ASSERT_EQ(vus.size(), 4);
  EXPECT_EQ(vus[0], "    20.0");
  EXPECT_EQ(vus[1], "    20.0");
  EXPECT_EQ(vus[2], "     5.0");
  EXPECT_EQ(vus[3], QString::fromUtf8("Erreur de saisie numérique"));
  EXPECT_DOUBLE_EQ(f.Donnees().Tol.TolPlani, 0.01);
  // A gap of 0.01 gon is now red.
  Tape(f.Edit(Champ::HorCG), "0.01");
  Tape(f.Edit(Champ::HorCD), "200");
  EXPECT_EQ(Couleur_Texte(f.HorEcart), QColor(255, 0, 0));
}

TEST(Dialogue_Import, Preselection_Fermeture_Et_Valeurs) {
  Saisie_Import s;
  s.Titre = "Job : ESSAI";
  s.RGHorz = 1;
  TFormDC d(s);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  Capture(&d, "carnex_import");
  EXPECT_EQ(d.windowTitle(), "Job : ESSAI");
  EXPECT_TRUE(d.EHorzPrec->isEnabled());
  EXPECT_FALSE(d.EVertPrec->isEnabled());
  EXPECT_TRUE(d.EDistCste->isEnabled());
  d.RGDist->button(0)->click();
  EXPECT_FALSE(d.EDistCste->isEnabled());
  // A bad field keeps the dialog open and takes nothing.
  d.EPtVert->setText("1x");
  Automate a;
  QString vu;
  a.Puis([&](QWidget* w) {
    vu = Texte_Boite(w);
    static_cast<QDialog*>(w)->accept();
  });
  d.BitBtn1->click();
  QTest::qWait(100);
  EXPECT_EQ(vu, QString::fromUtf8("Erreur de saisie numérique"));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.Precisions().PrecHzInstr, 0.0);
  d.EPtVert->setText("1");
  d.BitBtn1->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(d.Precisions().PrecHzInstr, 0.002);
  EXPECT_TRUE(d.Precisions().DistDuFichier);
}

}  // namespace

int main(int argc, char** argv) {
  configuration = new QTemporaryDir;
  qputenv("XDG_CONFIG_HOME", configuration->path().toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  int r = RUN_ALL_TESTS();
  delete configuration;
  return r;
}
