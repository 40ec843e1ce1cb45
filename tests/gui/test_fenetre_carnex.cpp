// The field book's windows driven as a person would, headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>
#include <functional>

#include "Dialogues_Francais.h"
#include "Fenetres.h"
#include "FicheDC.h"
#include "FicheTolerances.h"
#include "Pannes_Ecriture.h"
#include "Registre.h"
#include "SaisieTopo.h"

namespace fs = std::filesystem;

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
    // Both steps live only as long as the automaton (its timer is their context).
    QTimer::singleShot(0, &minuterie_, [this, w = QPointer<QWidget>(w), f = std::move(f)] {
      if (w) f(w);
      QTimer::singleShot(0, &minuterie_, [this] { dernier_ = nullptr; });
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
  EXPECT_EQ(Titre_Du_Cadre(&f), "Saisie");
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
  // "Valider la mesure", and the text of the box it shows.
  auto valide = [&] {
    QString vu;
    automate.Puis([&](QWidget* w) {
      vu = Texte_Boite(w);
      static_cast<QDialog*>(w)->accept();
    });
    QTest::mouseClick(f.MesureValide, Qt::LeftButton);
    return vu;
  };
  EXPECT_EQ(valide(), QString::fromUtf8("Erreur de saisie numérique : H visé"));
  EXPECT_EQ(f.ListeMesures->topLevelItemCount(), 0);
  // A typo in a reading is refused the same way, and the field keeps it to be mended.
  Tape(f.Edit(Champ::hv), "1.5");
  Tape(f.Edit(Champ::HPrec1), "2");
  Tape(f.Edit(Champ::HorCG), "123.4567");
  Tape(f.Edit(Champ::HorCD), "323.45.67");
  EXPECT_TRUE(f.Edit(Champ::HorCD)->styleSheet().contains("255,200,200"));
  EXPECT_EQ(valide(), QString::fromUtf8("Erreur de saisie numérique : Horizontal C D"));
  EXPECT_EQ(f.ListeMesures->topLevelItemCount(), 0);
  EXPECT_EQ(f.Edit(Champ::HorCD)->text(), "323.45.67");
  Tape(f.Edit(Champ::HorCD), "323.4567");
  QTest::mouseClick(f.MesureValide, Qt::LeftButton);
  ASSERT_EQ(f.ListeMesures->topLevelItemCount(), 1);
  EXPECT_TRUE(f.Donnees().ListeMesures.Stations()[0]->Enfants[0]->Mesure->Hz.Present(CD));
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
    titre = Titre_Du_Cadre(w);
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
    EXPECT_EQ(Titre_Du_Cadre(d), "Tolerances");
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

// A small Trimble DC file: station S1, target P1 in both faces, P2 face left.
std::string Fichier_DC() {
  auto champ = [](std::string l, int colonne, const std::string& t) {
    std::string v = std::string(16 - t.size(), ' ') + t;
    if (l.size() < static_cast<size_t>(colonne - 1)) l.append(colonne - 1 - l.size(), ' ');
    return l + v;
  };
  auto d9 = [&](const char* f, const char* vise, const char* d, const char* v, const char* h) {
    std::string l = std::string("D9") + f + "S1              " + vise;
    l.append(36 - l.size(), ' ');
    return champ(champ(champ(l, 37, d), 53, v), 69, h);
  };
  return "00NMSC V10.70\r\n10NMRUE DES ECOLES  \r\n" + champ("E0NMS1              ", 21, "1.55") + "\r\n" +
         champ(champ("77NM", 5, "1.30"), 21, "0") + "\r\n" + d9("F1", "P1", "52.3450", "99.8700", "12.3456") + "\r\n" +
         d9("F1", "P2", "48.1200", "101.2000", "88.4321") + "\r\n" + d9("F2", "P1", "52.3470", "300.1320", "212.3490") +
         "\r\n";
}

struct Fenetre_Fichiers : Fenetre_Carnex {
  QTemporaryDir dossier;
  QString Chemin(const char* nom) { return dossier.filePath(nom); }
  void Ecrit(const char* nom, const std::string& contenu) {
    QFile f(Chemin(nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu.data(), static_cast<qint64>(contenu.size()));
  }
  // The Trimble DC file of these tests imported, its precisions typed.
  void Importe_Rue() {
    Ecrit("rue.dc", Fichier_DC());
    Choisira({Chemin("rue.dc")});
    automate.Puis([](QWidget* w) {
      auto* d = qobject_cast<TFormDC*>(w);
      ASSERT_NE(d, nullptr);
      d->RGHorz->button(1)->click();
      d->RGVert->button(1)->click();
      d->BitBtn1->click();
    });
    f.FODC->trigger();
  }
  // A handler of the next window that notes the text of its message box into `boites`
  // and accepts it.
  static std::function<void(QWidget*)> Note_Boite(QStringList& boites) {
    return [&boites](QWidget* w) {
      auto* b = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(b, nullptr);
      boites << b->text();
      b->accept();
    };
  }
  // The next file dialog gives these names (none: cancelled) and notes what it was.
  QStringList noms_;
  QList<Action_Fichier> dialogues_;
  void Choisira(QStringList noms) {
    noms_ = noms;
    f.Choix_Fichiers = [this](const Action_Fichier& a) {
      dialogues_ << a;
      return noms_;
    };
  }
};

TEST_F(Fenetre_Fichiers, Menus_Raccourcis_Et_Boutons) {
  EXPECT_EQ(f.FSImp->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_TRUE(f.FOSdr->shortcut().isEmpty());
  EXPECT_EQ(f.FOImp->shortcut(), QKeySequence("Ctrl+I"));
  EXPECT_EQ(f.FODC->shortcut(), QKeySequence("Ctrl+A"));
  EXPECT_EQ(f.FSObs->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(f.ChargeFic->text(), QString::fromUtf8("Charger un imprimé"));
  EXPECT_EQ(f.EnregFic->text(), QString::fromUtf8("Enregistrer l'imprimé"));
  EXPECT_EQ(f.EnregObs->text(), "Exporter vers Quilom");
  // No two actions share a shortcut.
  QList<QKeySequence> vus;
  for (QAction* a : f.findChildren<QAction*>()) {
    if (a->shortcut().isEmpty()) continue;
    EXPECT_FALSE(vus.contains(a->shortcut())) << a->shortcut().toString().toStdString();
    vus << a->shortcut();
  }
  // Ctrl+S saves the field book.
  Choisira({});
  QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(dialogues_.size(), 1);
  EXPECT_EQ(dialogues_[0].Nom, "FSImp");
  EXPECT_TRUE(dialogues_[0].Enregistre);
}

TEST_F(Fenetre_Fichiers, Import_Enregistrement_Chargement_Et_Fermeture) {
  Ecrit("rue.dc", Fichier_DC());
  Choisira({Chemin("rue.dc")});
  QString titre;
  automate.Puis([&](QWidget* w) {
    auto* d = qobject_cast<TFormDC*>(w);
    ASSERT_NE(d, nullptr);
    titre = Titre_Du_Cadre(d);
    // The file holds no precision: typed ones.
    d->RGHorz->button(1)->click();
    d->RGVert->button(1)->click();
    d->BitBtn1->click();
  });
  f.FODC->trigger();
  EXPECT_EQ(titre, "Job : RUE DES ECOLES  ");
  EXPECT_EQ(dialogues_.back().Filtre, "DC 10.70 (*.dc);;Sokkia DR33 (*.crd);;tous (*.*)");
  EXPECT_TRUE(dialogues_.back().Plusieurs);
  ASSERT_EQ(f.ListeMesures->topLevelItemCount(), 1);
  EXPECT_EQ(f.ListeMesures->topLevelItem(0)->childCount(), 2);
  EXPECT_TRUE(f.ListeMesures->topLevelItem(0)->isExpanded());
  EXPECT_EQ(f.ListeStations->count(), 3);
  QTreeWidgetItem* p1 = f.ListeMesures->topLevelItem(0)->child(0);
  QTest::mouseClick(f.ListeMesures->viewport(), Qt::LeftButton, {}, f.ListeMesures->visualItemRect(p1).center());
  EXPECT_EQ(f.HorMoyenne->text(), "   12.3473");
  Capture(&f, "carnex_import_dc");
  // Saving, then a new window loading it gives the same tree.
  Choisira({Chemin("rue.imp")});
  f.FSImp->trigger();
  EXPECT_TRUE(QFile::exists(Chemin("rue.imp")));
  EXPECT_EQ(QFile(Chemin("rue.imp")).size(), 2 * 204);
  {
    TSaisie g;
    g.Choix_Fichiers = [this](const Action_Fichier&) { return QStringList{Chemin("rue.imp")}; };
    g.show();
    g.FOImp->trigger();
    ASSERT_EQ(g.ListeMesures->topLevelItemCount(), 1);
    EXPECT_EQ(g.ListeMesures->topLevelItem(0)->child(1)->text(0), "P2");
    Capture(&g, "carnex_imprime_charge");
    g.close();  // loaded and unchanged: no question
    EXPECT_FALSE(g.isVisible());
  }
  // A change after the save: closing asks; "Annuler" keeps the window.
  f.Supprimer1->setEnabled(true);
  f.ListeMesures->setCurrentItem(f.ListeMesures->topLevelItem(0)->child(1));
  automate.Puis([](QWidget* w) { static_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); });
  f.Supprimer1->trigger();
  QString question;
  automate.Puis([&](QWidget* w) {
    question = Titre_Du_Cadre(w);
    static_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)->click();
  });
  f.close();
  EXPECT_EQ(question, "Confirmation");
  EXPECT_TRUE(f.isVisible());
  // "Enregistrer" with the save dialog cancelled keeps it too.
  automate.Puis([](QWidget* w) { static_cast<QMessageBox*>(w)->button(QMessageBox::Save)->click(); });
  Choisira({});
  f.close();
  EXPECT_TRUE(f.isVisible());
  // "Enregistrer" with a name saves and closes; the folder is kept for the next run.
  automate.Puis([](QWidget* w) { static_cast<QMessageBox*>(w)->button(QMessageBox::Save)->click(); });
  Choisira({Chemin("fin.imp")});
  f.close();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(QFile(Chemin("fin.imp")).size(), 204);
  EXPECT_EQ(QString::fromStdString(plateforme::Lit_Registre("Directory").value_or("")),
            QDir(dossier.path()).absolutePath());
  EXPECT_TRUE(automate.Fini());
}

// A save that fails (the disk full half way through the field book) when the window
// closes: the box names the file, the old field book stays, the window stays open; the
// export that fails says so the same way; a later save closes the window.
TEST_F(Fenetre_Fichiers, Enregistrement_Qui_Echoue_A_La_Fermeture_Garde_La_Fenetre) {
  Ecrit("fin.imp", "ancien\r\n");
  Ecrit("fin.obs", "ancien\r\n");
  Importe_Rue();
  ASSERT_EQ(f.ListeMesures->topLevelItemCount(), 1);
  Pannes_Ecriture pannes(fs::path(dossier.path().toStdString()));
  QStringList boites;
  const auto note_boite = Note_Boite(boites);
  // Both files exist: each write asks first ("Oui").
  const auto oui = [](QWidget* w) { static_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); };
  pannes.Vise({"fin.imp", Etape_Sortie::Ecriture, 2, 0});
  automate.Puis([](QWidget* w) { static_cast<QMessageBox*>(w)->button(QMessageBox::Save)->click(); });
  automate.Puis(oui);
  automate.Puis(note_boite);
  Choisira({Chemin("fin.imp")});
  f.close();
  ASSERT_TRUE(pannes.Declenchee());
  EXPECT_TRUE(f.isVisible());
  const QString nom_imp = QString::fromStdString(fs::path(Chemin("fin.imp").toStdString()).lexically_normal().string());
  EXPECT_EQ(boites, QStringList{QString::fromUtf8("Erreur d'écriture du fichier ") + nom_imp +
                                QString::fromUtf8(" : il n'a pas été remplacé")});
  pannes.Vise({"fin.obs", Etape_Sortie::Renommage, 1, 0});
  automate.Puis(oui);
  automate.Puis(note_boite);
  Choisira({Chemin("fin.obs")});
  f.FSObs->trigger();
  ASSERT_TRUE(pannes.Declenchee());
  ASSERT_EQ(boites.size(), 2);
  EXPECT_TRUE(boites[1].contains("fin.obs")) << boites[1].toStdString();
  QFile imp(Chemin("fin.imp")), obs(Chemin("fin.obs"));
  ASSERT_TRUE(imp.open(QIODevice::ReadOnly) && obs.open(QIODevice::ReadOnly));
  EXPECT_EQ(imp.readAll(), QByteArray("ancien\r\n"));
  EXPECT_EQ(obs.readAll(), QByteArray("ancien\r\n"));
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files).size(), 3);  // no temporary file
  // With room on the disk again, the save closes the window.
  pannes.Vise({"aucun", Etape_Sortie::Creation, 1, 0});
  automate.Puis([](QWidget* w) { static_cast<QMessageBox*>(w)->button(QMessageBox::Save)->click(); });
  automate.Puis(oui);
  Choisira({Chemin("fin.imp")});
  f.close();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(QFile(Chemin("fin.imp")).size(), 2 * 204);
  EXPECT_TRUE(automate.Fini());
}

// The three other formats from the "Importer" menu: a GSI-8 file, a Geodimeter job whose
// job name reaches the dialog's caption, a GTS-7 file with a short line reported in one box.
TEST_F(Fenetre_Fichiers, Imports_GSI_Geodimeter_Et_GTS7) {
  EXPECT_EQ(f.FOGDM->shortcut(), QKeySequence("Ctrl+G"));
  EXPECT_EQ(f.FOGSI->shortcut(), QKeySequence("Ctrl+L"));
  EXPECT_EQ(f.FOGTS->shortcut(), QKeySequence("Ctrl+T"));
  QStringList menu;
  for (QAction* a : f.MenuImporter->actions()) menu << a->text();
  EXPECT_EQ(menu, (QStringList{"Trimble ACU", "Trimble GDM", "Leica GSI", "Sokkia", "Topcon GTS-7"}));
  Ecrit("ST12.GSI",
        "110001+00000#S1 \r\n"
        "110001+000000P1 21.322+09123456 22.322+09512340 31..00+00052345 87..10+00001300 88..10+00001550 \r\n"
        "110001+000000P1 21.322+29123496 22.322+30487700 31..00+00052347 \r\n");
  Ecrit("rue.job", "50=RUE\r\n53=12\r\n2=S2\r\n3=1.6\r\n5=P3\r\n7=10\r\n8=100\r\n");
  Ecrit("a.gts7", "STN     S3,1.5\r\nSS      P4,1.2\r\nHV      10\r\nSD      20,100,30\r\n");
  QStringList titres;
  auto dialogue = [&](QWidget* w) {
    auto* d = qobject_cast<TFormDC*>(w);
    ASSERT_NE(d, nullptr);
    titres << Titre_Du_Cadre(d);
    d->BitBtn1->click();
  };
  Choisira({Chemin("ST12.GSI")});
  automate.Puis(dialogue);
  f.FOGSI->trigger();
  Choisira({Chemin("rue.job")});
  automate.Puis(dialogue);
  f.FOGDM->trigger();
  Choisira({Chemin("a.gts7")});
  automate.Puis(dialogue);
  QString compte;
  automate.Puis([&](QWidget* w) {
    compte = Texte_Boite(w);
    static_cast<QDialog*>(w)->accept();
  });
  f.FOGTS->trigger();
  EXPECT_EQ(titres, (QStringList{"Import", "Job : RUE 12", "Import"}));
  EXPECT_TRUE(compte.contains(QString::fromUtf8("Erreur de lecture ligne 3 : HV      10 (« HV » attend 2 champs)")))
      << compte.toStdString();
  ASSERT_EQ(f.ListeMesures->topLevelItemCount(), 3);
  EXPECT_EQ(f.ListeMesures->topLevelItem(0)->text(0), "S1");
  EXPECT_EQ(f.ListeMesures->topLevelItem(1)->child(0)->text(0), "P3");
  EXPECT_EQ(f.ListeMesures->topLevelItem(2)->child(0)->text(0), "P4");
  QTreeWidgetItem* p1 = f.ListeMesures->topLevelItem(0)->child(0);
  QTest::mouseClick(f.ListeMesures->viewport(), Qt::LeftButton, {}, f.ListeMesures->visualItemRect(p1).center());
  EXPECT_EQ(f.HorMoyenne->text(), "   91.2348");
  EXPECT_EQ(f.VertMoyenne->text(), "   95.1232");
  EXPECT_TRUE(f.Reference->isChecked());
  Capture(&f, "carnex_import_gsi");
}

// The example survey of the distribution, as the README tells it: its four instrument
// files imported from the "Importer" menu, the precisions typed in the import dialog
// (the Trimble file gives its angular ones), saved and exported: the field book and the
// observation file of the example, byte for byte. A measurement opened for the README.
TEST_F(Fenetre_Fichiers, Exemple_Du_Chantier_Importe_Enregistre_Et_Exporte) {
  const QString exemple = QUILOM_CHANTIER_EXEMPLE;
  QStringList titres;
  auto precisions = [&titres](bool angles_du_fichier) {
    return [&titres, angles_du_fichier](QWidget* w) {
      auto* d = qobject_cast<TFormDC*>(w);
      ASSERT_NE(d, nullptr);
      titres << Titre_Du_Cadre(d);
      if (!angles_du_fichier) {
        d->RGHorz->button(1)->click();
        d->RGVert->button(1)->click();
        d->EHorzPrec->setText("0.5");
        d->EVertPrec->setText("1");
      }
      EXPECT_EQ(d->EHorzPrec->isEnabled(), !angles_du_fichier);
      d->EPtHorz->setText("1");
      d->EPtVert->setText("1");
      d->RGDist->button(1)->click();
      d->EDistCste->setText("2");
      d->EDistPpm->setText("2");
      d->BitBtn1->click();
    };
  };
  Choisira({exemple + "/leica.gsi", exemple + "/S4.gsi"});
  automate.Puis(precisions(false));
  automate.Puis(precisions(false));
  f.FOGSI->trigger();
  Choisira({exemple + "/trimble.dc"});
  automate.Puis(precisions(true));
  f.FODC->trigger();
  Choisira({exemple + "/sokkia.crd"});
  automate.Puis(precisions(false));
  f.FOSdr->trigger();
  EXPECT_EQ(titres, (QStringList{"Import", "Import", "Job : ZA NORD", "Job : ZA NORD"}));
  ASSERT_EQ(f.ListeMesures->topLevelItemCount(), 12);
  const auto octets = [](const QString& chemin) {
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::ReadOnly)) << chemin.toStdString();
    return fichier.readAll();
  };
  Choisira({Chemin("terrain.imp")});
  f.FSImp->trigger();
  EXPECT_EQ(octets(Chemin("terrain.imp")), octets(exemple + "/terrain.imp"));
  Choisira({Chemin("terrain.obs")});
  f.FSObs->trigger();
  EXPECT_EQ(octets(Chemin("terrain.obs")), octets(exemple + "/terrain.obs"));
  // S5 towards S4, the reference of its round, dated by the Trimble file: both faces
  // within the tolerances.
  QTreeWidgetItem* s5 = f.ListeMesures->topLevelItem(4);
  ASSERT_EQ(s5->text(0), "S5");
  QTreeWidgetItem* s4 = s5->child(0);
  ASSERT_EQ(s4->text(0), "S4");
  s5->setExpanded(true);
  f.ListeMesures->scrollToItem(s4);
  QTest::mouseClick(f.ListeMesures->viewport(), Qt::LeftButton, {}, f.ListeMesures->visualItemRect(s4).center());
  EXPECT_EQ(f.Station->text(), "S5");
  EXPECT_EQ(f.Vise->text(), "S4");
  EXPECT_TRUE(f.Reference->isChecked());
  EXPECT_EQ(Couleur_Texte(f.HorEcart), QColor(0, 128, 0));
  EXPECT_EQ(Couleur_Texte(f.VertZ0), QColor(0, 128, 0));
  EXPECT_EQ(Couleur_Texte(f.DEcart), QColor(0, 128, 0));
  Capture(&f, "exemple_carnex");
  EXPECT_TRUE(automate.Fini());
}

// The export named as the field book loaded or saved in this sitting is refused with a box
// naming both files, and "Quitter" still has the field book to close on; the field book
// named as a file exported in this sitting is refused the same way.
TEST_F(Fenetre_Fichiers, Export_Et_Imprime_De_La_Seance_Ne_Se_Remplacent_Pas) {
  Importe_Rue();
  Choisira({Chemin("rue.imp")});
  f.FSImp->trigger();
  ASSERT_EQ(QFile(Chemin("rue.imp")).size(), 2 * 204);
  QFile imp(Chemin("rue.imp"));
  ASSERT_TRUE(imp.open(QIODevice::ReadOnly));
  const QByteArray carnet = imp.readAll();
  imp.close();
  const auto nom = [this](const char* n) {
    return QString::fromStdString(fs::path(Chemin(n).toStdString()).lexically_normal().string());
  };
  QStringList boites;
  const auto note_boite = Note_Boite(boites);
  automate.Puis(note_boite);
  Choisira({Chemin("rue.imp")});
  f.FSObs->trigger();
  EXPECT_EQ(boites.size(), 1);
  EXPECT_EQ(boites.join("\n").count(nom("rue.imp")), 2) << boites.join("\n").toStdString();
  ASSERT_TRUE(imp.open(QIODevice::ReadOnly));
  EXPECT_EQ(imp.readAll().left(40), carnet.left(40));
  imp.close();
  ASSERT_EQ(boites.size(), 1);

  Choisira({Chemin("rue.obs")});
  f.FSObs->trigger();
  ASSERT_TRUE(QFile::exists(Chemin("rue.obs")));
  QFile obs(Chemin("rue.obs"));
  ASSERT_TRUE(obs.open(QIODevice::ReadOnly));
  const QByteArray export_ = obs.readAll();
  obs.close();
  automate.Puis(note_boite);
  Choisira({Chemin("rue.obs")});
  f.FSImp->trigger();
  ASSERT_EQ(boites.size(), 2);
  EXPECT_EQ(boites[1].count(nom("rue.obs")), 2) << boites[1].toStdString();
  ASSERT_TRUE(obs.open(QIODevice::ReadOnly));
  EXPECT_EQ(obs.readAll(), export_);
  obs.close();

  // A field book loaded in another window is one of its sitting.
  {
    TSaisie g;
    g.show();
    g.Choix_Fichiers = [this](const Action_Fichier&) { return QStringList{Chemin("rue.imp")}; };
    g.FOImp->trigger();
    ASSERT_EQ(g.ListeMesures->topLevelItemCount(), 1);
    automate.Puis(note_boite);
    g.FSObs->trigger();
    ASSERT_EQ(boites.size(), 3);
    EXPECT_EQ(boites[2].count(nom("rue.imp")), 2) << boites[2].toStdString();
    g.close();  // loaded and unchanged: no question
    EXPECT_FALSE(g.isVisible());
  }
  ASSERT_TRUE(imp.open(QIODevice::ReadOnly));
  EXPECT_EQ(imp.readAll(), carnet);
  EXPECT_TRUE(automate.Fini());
}

// Saving or exporting over an existing file asks first: "Non" leaves it as it was.
TEST_F(Fenetre_Fichiers, Enregistrer_Ou_Exporter_Sur_Un_Fichier_Existant_Demande) {
  Importe_Rue();
  Ecrit("autre.imp", "ancien\r\n");
  Ecrit("autre.obs", "ancien\r\n");
  const auto lit = [this](const char* n) {
    QFile fichier(Chemin(n));
    EXPECT_TRUE(fichier.open(QIODevice::ReadOnly));
    return fichier.readAll();
  };
  QStringList questions;
  const auto repond = [&questions](QMessageBox::StandardButton b) {
    return [&questions, b](QWidget* w) {
      auto* boite = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(boite, nullptr);
      questions << Titre_Du_Cadre(boite) + " : " + boite->text();
      boite->button(b)->click();
    };
  };
  for (const char* nom : {"autre.imp", "autre.obs"}) {
    SCOPED_TRACE(nom);
    QAction* action = QString(nom).endsWith(".imp") ? f.FSImp : f.FSObs;
    Choisira({Chemin(nom)});
    automate.Puis(repond(QMessageBox::No));
    action->trigger();
    EXPECT_EQ(lit(nom), QByteArray("ancien\r\n"));
    automate.Puis(repond(QMessageBox::Yes));
    action->trigger();
    EXPECT_NE(lit(nom), QByteArray("ancien\r\n"));
  }
  ASSERT_EQ(questions.size(), 4);
  EXPECT_EQ(questions[0], QString::fromUtf8("Confirmation : Le fichier ") +
                              QString::fromStdString(fs::path(Chemin("autre.imp").toStdString()).lexically_normal().string()) +
                              QString::fromUtf8(" existe déjà : le remplacer ?"));
  EXPECT_TRUE(automate.Fini());
}

TEST_F(Fenetre_Fichiers, Le_Dossier_Du_Registre_Devient_Courant) {
  plateforme::Ecrit_Registre("Directory", dossier.path().toStdString());
  QString avant = QDir::currentPath();
  {
    TSaisie g;
    EXPECT_EQ(QDir::currentPath(), QDir(dossier.path()).canonicalPath());
  }
  QDir::setCurrent(avant);
}

TEST(Dialogue_Import, Preselection_Fermeture_Et_Valeurs) {
  Saisie_Import s;
  s.Titre = "Job : ESSAI";
  s.RGHorz = 1;
  TFormDC d(s);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  Capture(&d, "carnex_import");
  EXPECT_EQ(Titre_Du_Cadre(&d), "Job : ESSAI");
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

// The import dialog answered with typed precisions for the angles.
void Precisions_Tapees(QWidget* w) {
  auto* d = qobject_cast<TFormDC*>(w);
  ASSERT_NE(d, nullptr);
  d->RGHorz->button(1)->click();
  d->RGVert->button(1)->click();
  d->BitBtn1->click();
}

// Each file action's dialog, through the window's road: its frame shows the action's title
// and nothing more.
struct Titre_Action {
  const char* action;
  const char* titre;
};

void PrintTo(const Titre_Action& t, std::ostream* o) { *o << t.action; }

struct Titres_Des_Dialogues : Fenetre_Carnex, ::testing::WithParamInterface<Titre_Action> {};

TEST_P(Titres_Des_Dialogues, Le_Cadre_Montre_Le_Titre_De_L_Action) {
  auto* action = f.findChild<QAction*>(GetParam().action);
  ASSERT_NE(action, nullptr);
  QString titre;
  automate.Puis([&](QWidget* w) {
    EXPECT_NE(qobject_cast<QFileDialog*>(w), nullptr) << w->metaObject()->className();
    titre = Titre_Du_Cadre(w);
    static_cast<QDialog*>(w)->reject();
  });
  action->trigger();
  EXPECT_TRUE(automate.Fini());
  EXPECT_EQ(titre, QString::fromUtf8(GetParam().titre));
}

INSTANTIATE_TEST_SUITE_P(Actions, Titres_Des_Dialogues,
                         ::testing::Values(Titre_Action{"FOImp", "Charger un imprimé"},
                                           Titre_Action{"FSImp", "Enregistrer l'imprimé"},
                                           Titre_Action{"FSObs", "Exporter vers Quilom"},
                                           Titre_Action{"FODC", "Trimble"}, Titre_Action{"FOGDM", "Trimble GDM"},
                                           Titre_Action{"FOGSI", "Leica GSI 8 et GSI 16"},
                                           Titre_Action{"FOSdr", "Ouvrir..."},
                                           Titre_Action{"FOGTS", "Topcon GTS-7"}),
                         [](const ::testing::TestParamInfo<Titre_Action>& i) { return std::string(i.param.action); });

// The import dialog is wide enough for a job name of 16 characters in its title.
TEST_F(Fenetre_Fichiers, Le_Titre_Du_Dialogue_D_Import_Tient_Dans_Sa_Largeur) {
  Ecrit("rue.dc", Fichier_DC());
  Choisira({Chemin("rue.dc")});
  QString titre;
  int largeur = 0, place = 0;
  automate.Puis([&](QWidget* w) {
    titre = Titre_Du_Cadre(w);
    largeur = w->width();
    // The caption, the window's icon and its close button.
    const int bouton = w->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    place = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(titre) + 3 * bouton;
    Precisions_Tapees(w);
  });
  f.FODC->trigger();
  EXPECT_EQ(titre, "Job : RUE DES ECOLES  ");
  EXPECT_GE(largeur, place);
}

// The file dialogs of the field book speak French: no English text of the toolkit shows.
TEST_F(Fenetre_Carnex, Dialogues_De_Fichiers_En_Francais) {
  if (!Traduction_Installee()) GTEST_SKIP() << Sans_Traduction;
  QStringList anglais, noms;
  for (QAction* action : {f.FOImp, f.FSImp, f.FODC}) {
    automate.Puis([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(d, nullptr);
      anglais << Textes_Anglais(d);
      noms << Titre_Colonne_Noms(d);
      if (action == f.FSImp) Capture(d, "carnex_enregistrer_imprime");
      d->reject();
    });
    action->trigger();
  }
  EXPECT_TRUE(automate.Fini());
  EXPECT_TRUE(anglais.isEmpty()) << anglais.join(" | ").toStdString();
  EXPECT_EQ(noms, (QStringList{"Nom", "Nom", "Nom"}));
}

// Every file dialog of the field book reads as those of the two other programs, each label
// with its underlined letter, which leads to its field from the keyboard.
TEST_F(Fenetre_Carnex, Dialogues_De_Fichiers_Memes_Libelles_Et_Lettres) {
  std::vector<Libelles_Fichier> libelles;
  QStringList fautes;
  for (QAction* action : {f.FOImp, f.FSImp, f.FSObs, f.FODC}) {
    automate.Puis([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(d, nullptr);
      Releve_Libelles(d, libelles, fautes);
      d->reject();
    });
    action->trigger();
  }
  EXPECT_TRUE(automate.Fini());
  EXPECT_EQ(libelles, (std::vector<Libelles_Fichier>{Libelles_Attendus(false), Libelles_Attendus(true),
                                                     Libelles_Attendus(true), Libelles_Attendus(false)}));
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(" | ").toStdString();
}

// The detailed view of a file dialog gives sizes, types and dates in French, the process
// running in the C locale.
TEST_F(Fenetre_Carnex, Dialogues_De_Fichiers_Dates_Et_Tailles_En_Francais) {
  ASSERT_TRUE(Locale_C()) << QLocale::system().name().toStdString();
  QTemporaryDir dossier;
  const QString vue_de = dossier.filePath("vue");
  Dossier_Pour_Dialogue(vue_de, "imp");
  QMap<QString, QStringList> vue;
  automate.Puis([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    vue = Vue_Detaillee(d, vue_de);
    d->reject();
  });
  f.FOImp->trigger();
  EXPECT_TRUE(automate.Fini());
  Attend_Vue_En_Francais(vue, "imp");
}

// A box that reports an error or a refusal carries the warning icon: a measurement without
// its names, a tolerance and an import precision that are no numbers.
TEST_F(Fenetre_Carnex, Boites_D_Erreur_Avec_L_Icone_D_Avertissement) {
  QList<QMessageBox::Icon> icones;
  QStringList textes;
  auto note = [&](QWidget* w) {
    auto* b = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(b, nullptr) << w->metaObject()->className();
    textes << b->text();
    icones << b->icon();
    b->accept();
  };
  automate.Puis(note);
  QTest::mouseClick(f.MesureValide, Qt::LeftButton);
  automate.Puis([](QWidget* w) {
    auto* d = qobject_cast<TFormTolerances*>(w);
    ASSERT_NE(d, nullptr);
    d->EPlani->setText("x");
    d->BitBtn1->click();
  });
  automate.Puis(note);
  automate.Puis([](QWidget* w) {
    auto* d = qobject_cast<TFormTolerances*>(w);
    ASSERT_NE(d, nullptr);
    d->EPlani->setText("20");
    d->BitBtn1->click();
  });
  f.MITolerancesClick();
  EXPECT_TRUE(automate.Fini());
  {
    TFormDC d(Saisie_Import{});
    d.show();
    d.EPtVert->setText("1x");
    automate.Puis(note);
    d.BitBtn1->click();
    QTest::qWait(100);
  }
  EXPECT_EQ(textes, (QStringList{"Entrer une station et un point visé", QString::fromUtf8("Erreur de saisie numérique"),
                                 QString::fromUtf8("Erreur de saisie numérique")}));
  EXPECT_EQ(icones, (QList<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::Warning, QMessageBox::Warning}));
}

// At its first opening on a screen of 800 by 600, the window lies within the available
// area, and so do the panel and every button: "Quitter" is reached without resizing.
TEST_F(Fenetre_Carnex, Tient_Dans_L_Ecran_A_La_Premiere_Ouverture) {
  TSaisie g;
  g.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
  QApplication::processEvents();
  const QRect zone = g.screen()->availableGeometry();
  SCOPED_TRACE(QString("screen %1x%2, window %3x%4 at %5,%6")
                   .arg(zone.width()).arg(zone.height()).arg(g.frameGeometry().width())
                   .arg(g.frameGeometry().height()).arg(g.frameGeometry().x()).arg(g.frameGeometry().y())
                   .toStdString());
  EXPECT_EQ(zone.size(), QSize(800, 600));
  EXPECT_TRUE(zone.contains(g.frameGeometry()));
  for (QWidget* w : std::initializer_list<QWidget*>{g.PanneauMesure, g.MesureValide, g.MesureAbandon, g.ChargeFic,
                                                     g.EnregFic, g.EnregObs, g.Quitter, g.ListeStations,
                                                     g.ListeMesures}) {
    const QRect ecran(w->mapToGlobal(QPoint(0, 0)), w->size());
    EXPECT_TRUE(zone.contains(ecran)) << w->objectName().toStdString();
    // Not hidden under the window's edge or another widget.
    EXPECT_EQ(w->visibleRegion().boundingRect(), w->rect()) << w->objectName().toStdString();
  }
  // And "Quitter" closes it, clicked where it shows.
  QTest::mouseClick(g.Quitter, Qt::LeftButton);
  EXPECT_FALSE(g.isVisible());
}

// A window made smaller than its panel and buttons: the content scrolls, and "Quitter" is
// reached at the bottom of it.
TEST_F(Fenetre_Carnex, Plus_Petite_Que_Son_Contenu_La_Fenetre_Defile) {
  f.resize(640, 420);
  QApplication::processEvents();
  auto* defilement = f.findChild<QScrollArea*>("Defilement");
  ASSERT_NE(defilement, nullptr);
  ASSERT_TRUE(defilement->verticalScrollBar()->isVisible());
  EXPECT_TRUE(f.Quitter->visibleRegion().isEmpty());
  defilement->verticalScrollBar()->setValue(defilement->verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_EQ(f.Quitter->visibleRegion().boundingRect(), f.Quitter->rect());
  // At its design size again, nothing scrolls and the panel stays centred.
  f.resize(804, 631);
  QApplication::processEvents();
  EXPECT_FALSE(defilement->verticalScrollBar()->isVisible());
  EXPECT_FALSE(defilement->horizontalScrollBar()->isVisible());
  EXPECT_EQ(f.Quitter->visibleRegion().boundingRect(), f.Quitter->rect());
  const int gauche = f.PanneauMesure->x(), droite = f.ListeMesures->parentWidget()->width() - gauche - f.PanneauMesure->width();
  EXPECT_LE(std::abs(gauche - droite), 1);
}

// Ctrl+A opens the Trimble import wherever the focus is, an edit (which would take it as
// "select all") included.
struct Ctrl_A : Fenetre_Fichiers, ::testing::WithParamInterface<const char*> {};

TEST_P(Ctrl_A, Ouvre_L_Import_Trimble) {
  auto* champ = f.findChild<QWidget*>(GetParam());
  ASSERT_NE(champ, nullptr);
  if (auto* e = qobject_cast<QLineEdit*>(champ)) Tape(e, "12");
  champ->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(champ->hasFocus());
  Choisira({});
  QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(dialogues_.size(), 1);
  EXPECT_EQ(dialogues_[0].Nom, "FODC");
}

INSTANTIATE_TEST_SUITE_P(Champs, Ctrl_A,
                         ::testing::Values("Station", "Vise", "ha", "HorCG", "DPrec2", "DateMesure", "ListeStations"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

const char* const Mois_Francais[12] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                       "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

// The calendar of the date picker opened as a person opens it, by its arrow: the month and
// the year it shows. It is closed again.
std::pair<QString, QString> Page_Du_Calendrier(QDateEdit* date) {
  QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
  QCalendarWidget* c = date->calendarWidget();
  QApplication::processEvents();
  std::pair<QString, QString> page;
  if (!c->isVisible()) return page;
  if (auto* b = c->findChild<QToolButton*>("qt_calendar_monthbutton")) page.first = b->text();
  if (auto* b = c->findChild<QToolButton*>("qt_calendar_yearbutton")) page.second = b->text();
  c->window()->hide();
  return page;
}

// Opens the measurement of `item` as a click on the tree does.
void Ouvre(TSaisie& f, QTreeWidgetItem* item) {
  item->parent()->setExpanded(true);
  f.ListeMesures->scrollToItem(item);
  QTest::mouseClick(f.ListeMesures->viewport(), Qt::LeftButton, {}, f.ListeMesures->visualItemRect(item).center());
}

// A measurement dated by a Trimble file shows its date in the French short form, and its
// calendar in French.
TEST_F(Fenetre_Fichiers, Date_Et_Calendrier_En_Francais) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  std::string dc = Fichier_DC();
  dc.insert(dc.find("E0NM"), "13TSDate 03-14-2005 Time 10:32:45\r\n");
  Ecrit("rue.dc", dc);
  Choisira({Chemin("rue.dc")});
  automate.Puis(Precisions_Tapees);
  f.FODC->trigger();
  ASSERT_EQ(f.ListeMesures->topLevelItemCount(), 1);
  Ouvre(f, f.ListeMesures->topLevelItem(0)->child(0));
  EXPECT_EQ(f.DateMesure->text(), "14/03/2005");
  EXPECT_EQ(Page_Du_Calendrier(f.DateMesure), (std::pair<QString, QString>{"mars", "2005"}));
  QLocale::setDefault(QLocale::system());
}

// A measurement without a date (every import but the Trimble one) shows an empty date, and
// keeps none through the field book saved and loaded again: day zero in the file, as the
// imports have always stored it. Its calendar opens on this month.
TEST_F(Fenetre_Fichiers, Mesure_Sans_Date_Reste_Sans_Date) {
  Choisira({QString(QUILOM_CHANTIER_EXEMPLE) + "/S4.gsi"});
  automate.Puis([](QWidget* w) { static_cast<TFormDC*>(w)->BitBtn1->click(); });
  f.FOGSI->trigger();
  ASSERT_GE(f.ListeMesures->topLevelItemCount(), 1);
  Ouvre(f, f.ListeMesures->topLevelItem(0)->child(0));
  EXPECT_EQ(f.DateMesure->text().trimmed(), "");
  const QDate aujourdhui = QDate::currentDate();
  EXPECT_EQ(Page_Du_Calendrier(f.DateMesure),
            (std::pair<QString, QString>{QString::fromUtf8(Mois_Francais[aujourdhui.month() - 1]),
                                         QString::number(aujourdhui.year())}));
  Choisira({Chemin("s4.imp")});
  f.FSImp->trigger();
  QFile imp(Chemin("s4.imp"));
  ASSERT_TRUE(imp.open(QIODevice::ReadOnly));
  const QByteArray octets = imp.readAll();
  ASSERT_GT(octets.size(), 0);
  for (qsizetype r = 0; r + 204 <= octets.size(); r += 204)
    EXPECT_EQ(octets.mid(r + 16, 8), QByteArray(8, '\0')) << "enregistrement " << r / 204 + 1;
  TSaisie g;
  g.Choix_Fichiers = [this](const Action_Fichier&) { return QStringList{Chemin("s4.imp")}; };
  g.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
  EXPECT_EQ(g.DateMesure->text(), QLocale(QLocale::French).toString(aujourdhui, "dd/MM/yyyy"));
  g.FOImp->trigger();
  ASSERT_EQ(g.ListeMesures->topLevelItemCount(), f.ListeMesures->topLevelItemCount());
  Ouvre(g, g.ListeMesures->topLevelItem(0)->child(0));
  EXPECT_EQ(g.DateMesure->text().trimmed(), "");
  g.close();
}

}  // namespace

int main(int argc, char** argv) {
  configuration = new QTemporaryDir;
  qputenv("XDG_CONFIG_HOME", configuration->path().toUtf8());
  Ecran_800_600(configuration->path());
  // The C locale, as on many machines: what the windows show in French owes nothing to it.
  qputenv("LC_ALL", "C");
  qunsetenv("LANGUAGE");
  QApplication application(argc, argv);
  // As the program starts.
  plateforme::Prepare_Application(application, QString::fromUtf8(Titre_Carnex));
  ::testing::InitGoogleTest(&argc, argv);
  int r = RUN_ALL_TESTS();
  delete configuration;
  return r;
}
