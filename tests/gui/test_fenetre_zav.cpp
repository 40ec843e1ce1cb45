// The main window of Zav driven as a person would, headless, on the example project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "DialogueInitial.h"
#include "Dialogues_Francais.h"
#include "Fenetres.h"
#include "Pannes_Ecriture.h"
#include "Parametre.h"
#include "Polices_Test.h"
#include "Registre.h"
#include "Zav.h"

namespace fs = std::filesystem;

namespace {

QTemporaryDir* configuration = nullptr;

struct Fenetre_Zav : ::testing::Test {
  QTemporaryDir dossier;
  zav::Donnees d;
  QObject garde_;
  QStringList modales_;
  QList<QMessageBox::Icon> icones_;  // of the message boxes, in order
  // What to do with the next modal dialogs that are not message boxes, in order; an action
  // that returns false is tried again at the next tick.
  std::vector<std::function<bool(QDialog*)>> dialogues_;
  // The answers to the next questions (Yes or No), in order.
  QList<QMessageBox::StandardButton> reponses_;
  bool surveille_ = false;

  void SetUp() override {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tessor", "Quilom").clear();
    d.DossierCourant = dossier.path().toStdString();
    for (const char* nom : {"reseau.cor", "reseau.obs", "reseau.qlx", "connus.cor", "approche.qlx"})
      fs::copy_file(fs::path(QUILOM_TEST_DATA) / "reseau" / nom, Chemin(nom));
  }
  void Ecrit(const std::string& nom, const std::string& contenu) {
    std::ofstream(Chemin(nom), std::ios::binary) << contenu;
  }
  std::string Lit(const std::string& nom) {
    std::ifstream f(Chemin(nom), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  fs::path Chemin(const std::string& nom) { return fs::path(dossier.path().toStdString()) / nom; }
  // A file dialog's answer: `chemin` typed in its name field and accepted.
  static std::function<bool(QDialog*)> Choisit(const fs::path& chemin) {
    return [chemin](QDialog* w) {
      auto* dialogue = qobject_cast<QFileDialog*>(w);
      EXPECT_NE(dialogue, nullptr);
      if (dialogue == nullptr) return true;
      // The file system model of the dialog fills in its own time: accept once it shows the name.
      dialogue->setDirectory(QString::fromStdString(chemin.parent_path().string()));
      auto* edit = dialogue->findChild<QLineEdit*>("fileNameEdit");
      EXPECT_NE(edit, nullptr);
      if (edit == nullptr) return true;
      edit->setText(QString::fromStdString(chemin.filename().string()));
      QMetaObject::invokeMethod(dialogue, "accept");
      return true;
    };
  }
  // The example survey of the distribution beside the test's files, its project recorded as
  // the last one: the window opens on it.
  void Chantier_Exemple() {
    for (const auto& e : fs::directory_iterator(QUILOM_CHANTIER_EXEMPLE))
      fs::copy_file(e.path(), Chemin(e.path().filename().string()), fs::copy_options::overwrite_existing);
    plateforme::Ecrit_Registre("Fichier", Chemin("approche.qlx").string());
  }
  // "Initialisation", then A1 typed as the departure point and Enter, every modal window
  // watched: the computation is done, "Terminer" is not pressed yet.
  void Calcule_Depuis_A1(TFInitial& f) { Calcule_Depuis_Depart(f, "A1"); }
  void Calcule_Depuis_Depart(TFInitial& f, const char* depart) {
    if (!surveille_) Surveille_Modales();
    QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
    Tape_Depart(f, depart);
    QTest::keyClick(Focus(f), Qt::Key_Return);
  }
  // The widget that a keyboard's keys reach once the person has clicked into the departure
  // box: the one that has the focus (the box itself, which hands the keys to its edit part).
  static QWidget* Focus(TFInitial& f) {
    if (!f.isActiveWindow()) {
      f.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    if (!f.CBDepart->hasFocus()) f.CBDepart->setFocus(Qt::MouseFocusReason);
    QWidget* w = QApplication::focusWidget();
    EXPECT_NE(w, nullptr);
    return w ? w : f.CBDepart;
  }
  // The departure box emptied, then `texte` typed in it key by key.
  static void Tape_Depart(TFInitial& f, const char* texte) {
    QWidget* w = Focus(f);
    f.CBDepart->lineEdit()->clear();
    QTest::keyClicks(w, texte);
  }
  // Closes every modal window that opens from now on and keeps the text of message boxes,
  // so that a window nobody expected fails the test instead of waiting for a person.
  void Surveille_Modales() {
    surveille_ = true;
    auto* minuterie = new QTimer(&garde_);
    QObject::connect(minuterie, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      if (auto* boite = qobject_cast<QMessageBox*>(w)) {
        modales_ << boite->text();
        icones_ << boite->icon();
        // A question takes the next answer of the test (none: the question was not expected).
        if (boite->button(QMessageBox::Yes) && !reponses_.isEmpty())
          boite->button(reponses_.takeFirst())->click();
        else
          boite->accept();
      } else if (auto* dialogue = qobject_cast<QDialog*>(w)) {
        if (dialogues_.empty()) {
          modales_ << "dialogue inattendu : " + dialogue->windowTitle();
          dialogue->reject();
        } else {
          auto action = dialogues_.front();
          if (action(dialogue)) dialogues_.erase(dialogues_.begin());
        }
      }
    });
    minuterie->start(50);
  }
  static void Capture(QWidget& w, const char* nom) {
    QDir().mkpath(QUILOM_CAPTURES);
    w.grab().save(QString(QUILOM_CAPTURES) + "/" + nom + ".png");
  }
  // The lines of the account with the colour of their text.
  static std::vector<std::pair<QString, QColor>> Compte(const TFInitial& f) {
    std::vector<std::pair<QString, QColor>> r;
    for (QTextBlock b = f.Memo->document()->begin(); b.isValid(); b = b.next())
      r.emplace_back(b.text(), b.begin().fragment().charFormat().foreground().color());
    return r;
  }
  static QStringList Departs(const TFInitial& f) {
    QStringList r;
    for (int i = 0; i < f.CBDepart->count(); ++i) r << f.CBDepart->itemText(i);
    return r;
  }
};

}  // namespace

TEST(Couleurs_Windows, Rouge_Et_Vert_En_BGR) {
  EXPECT_EQ(Couleur_Windows(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(Couleur_Windows(0x008000), QColor(0, 128, 0));
  EXPECT_EQ(Couleur_Windows(0x000000), QColor(0, 0, 0));
}

TEST_F(Fenetre_Zav, Exemple_Charge_Par_Initialisation) {
  // A bad line and a missing include, so that the account shows red lines too.
  std::ofstream(Chemin("reseau.obs"), std::ios::binary | std::ios::app) << "1 A1 B2\r\n@absent\r\n";
  plateforme::Ecrit_Registre("Fichier", Chemin("reseau.qlx").string());
  TFInitial f(d);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_EQ(f.windowTitle(), "Calcul topographique approché");
  // The account's columns line up, whatever fixed font the machine has.
  EXPECT_TRUE(Lettres_De_Meme_Largeur(f.Memo->font())) << f.Memo->font().family().toStdString();
  EXPECT_EQ(f.LEPoint->text(), "reseau.cor");
  EXPECT_EQ(f.LEMes->text(), "reseau.obs");
  EXPECT_EQ(f.LELis->text(), "reseau");
  EXPECT_FALSE(f.CBDepart->isEnabled());
  EXPECT_FALSE(f.LDepart->isEnabled());
  Surveille_Modales();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
  EXPECT_TRUE(f.CBDepart->isEnabled());
  EXPECT_TRUE(f.LDepart->isEnabled());
  EXPECT_EQ(Departs(f), (QStringList{"A1", "B2", "C3", "D4", "E5"}));

  const auto compte = Compte(f);
  const QColor noir(0, 0, 0), rouge(255, 0, 0);
  ASSERT_GE(compte.size(), 10u);
  EXPECT_EQ(compte[0], std::make_pair(QString("Nombre de points connus :      5"), noir));
  int rouges = 0;
  for (const auto& [texte, couleur] : compte) {
    if (texte.startsWith("erreur de lecture du fichier d'observations") || texte.startsWith("L'ouverture du fichier")) {
      EXPECT_EQ(couleur, rouge) << texte.toStdString();
      ++rouges;
    } else {
      EXPECT_EQ(couleur, noir) << texte.toStdString();
    }
  }
  EXPECT_EQ(rouges, 2);
  EXPECT_EQ(compte.back(), std::make_pair(QString("Nombre de tours         :      4"), noir));
  f.Affiche("Point calculé", 2);
  EXPECT_EQ(Compte(f).back(), std::make_pair(QString("Point calculé"), QColor(0, 128, 0)));
  Capture(f, "zav_initialisation_exemple");

  // Typed letter by letter, a name is neither added to the list nor taken as chosen.
  Tape_Depart(f, "A1x");
  EXPECT_EQ(f.CBDepart->count(), 5);

  // The listing is open until the window closes; then it appears, and the registry holds
  // the project.
  EXPECT_FALSE(fs::exists(Chemin("reseau.zav")));
  f.close();
  EXPECT_TRUE(fs::exists(Chemin("reseau.zav")));
  EXPECT_EQ(plateforme::Lit_Registre("Fichier").value_or(""), Chemin("reseau.qlx").string());
  // The close box writes no coordinate file.
  EXPECT_FALSE(fs::exists(Chemin("reseau.new")));
}

TEST_F(Fenetre_Zav, Calcul_Depuis_Un_Point_Et_Terminer) {
  plateforme::Ecrit_Registre("Fichier", Chemin("approche.qlx").string());
  TFInitial f(d);
  f.show();
  Surveille_Modales();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  const size_t avant = Compte(f).size();
  // Typed letter by letter, nothing starts; Enter starts the computation.
  Tape_Depart(f, "A1");
  EXPECT_EQ(Compte(f).size(), avant);
  QTest::keyClick(Focus(f), Qt::Key_Return);
  EXPECT_EQ(f.CBDepart->count(), 2);  // no typed name added
  const auto compte = Compte(f);
  ASSERT_GT(compte.size(), avant);
  int verts = 0;
  for (size_t k = avant; k < compte.size(); ++k) {
    if (compte[k].second == QColor(0, 128, 0)) {
      ++verts;
      EXPECT_TRUE(compte[k].first.startsWith("Point : ") && compte[k].first.endsWith(" calculé"))
          << compte[k].first.toStdString();
    } else {
      EXPECT_EQ(compte[k].second, QColor(0, 0, 0)) << compte[k].first.toStdString();
    }
  }
  EXPECT_EQ(verts, 3);  // C3, D4 and E5
  Capture(f, "zav_calcul_exemple");
  // Another run from the list: the points are already computed, nothing new.
  f.CBDepart->setCurrentIndex(1);
  emit f.CBDepart->activated(1);
  EXPECT_EQ(modales_, QStringList{"Aucun point ne peut être déterminé"});
  QTest::mouseClick(f.BBFini, Qt::LeftButton);
  EXPECT_FALSE(f.isVisible());
  const std::string nouveau = Lit("approche.new");
  EXPECT_NE(nouveau.find(" 1       A1 "), std::string::npos) << nouveau;
  EXPECT_NE(nouveau.find(" 0       E5 "), std::string::npos) << nouveau;
  EXPECT_NE(Lit("approche.zav").find("All the points are calculated / Tous les points sont calcul\xE9s\r\n"),
            std::string::npos);
}

// "Terminer" when the ".new" cannot be completed: a red line names it, the window stays
// open, and closing it then by its close box ends the program with a failure status.
TEST_F(Fenetre_Zav, Terminer_Sans_New_Reste_Ouvert_Et_Finit_En_Echec) {
  plateforme::Ecrit_Registre("Fichier", Chemin("approche.qlx").string());
  Ecrit("approche.new", "ancien\r\n");
  TFInitial f(d);
  f.show();
  Calcule_Depuis_A1(f);
  EXPECT_EQ(f.Code_Sortie(), 0);
  Pannes_Ecriture pannes(fs::path(dossier.path().toStdString()));
  pannes.Vise({"approche.new", Etape_Sortie::Ecriture, 3, 0});
  QTest::mouseClick(f.BBFini, Qt::LeftButton);
  ASSERT_TRUE(pannes.Declenchee());
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
  const auto compte = Compte(f);
  EXPECT_EQ(compte.back().second, QColor(255, 0, 0));
  EXPECT_TRUE(compte.back().first.contains(QString::fromStdString(Chemin("approche.new").string())))
      << compte.back().first.toStdString();
  EXPECT_EQ(Lit("approche.new"), "ancien\r\n");
  EXPECT_EQ(f.Code_Sortie(), 1);
  f.close();
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(fs::exists(Chemin("approche.zav")));
  EXPECT_EQ(f.Code_Sortie(), 1);
}

// The listing that cannot be completed when the window closes: a box names it, the old
// listing stays, and the program ends with a failure status.
TEST_F(Fenetre_Zav, Listing_Manque_A_La_Fermeture_Finit_En_Echec) {
  plateforme::Ecrit_Registre("Fichier", Chemin("approche.qlx").string());
  Ecrit("approche.zav", "ancien\r\n");
  TFInitial f(d);
  f.show();
  Calcule_Depuis_A1(f);
  Pannes_Ecriture pannes(fs::path(dossier.path().toStdString()));
  pannes.Vise({"approche.zav", Etape_Sortie::Renommage, 1, 0});
  QTest::mouseClick(f.BBFini, Qt::LeftButton);
  ASSERT_TRUE(pannes.Declenchee());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(modales_, QStringList{QString::fromStdString("L'écriture du fichier " + Chemin("approche.zav").string() +
                                                         " a échoué")});
  EXPECT_EQ(Lit("approche.zav"), "ancien\r\n");
  EXPECT_NE(Lit("approche.new").find(" 0       E5 "), std::string::npos);
  EXPECT_EQ(f.Code_Sortie(), 1);
  for (const auto& e : fs::directory_iterator(fs::path(dossier.path().toStdString())))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// The example survey of the distribution, as the README runs it: the project recorded as
// the last one opens, "Initialisation", the departure point S1 chosen in the list,
// "Terminer". Its screenshot is the one the README shows.
TEST_F(Fenetre_Zav, Exemple_Du_Chantier_Calcule_Depuis_S1) {
  for (const auto& e : fs::directory_iterator(QUILOM_CHANTIER_EXEMPLE))
    fs::copy_file(e.path(), Chemin(e.path().filename().string()), fs::copy_options::overwrite_existing);
  fs::remove(Chemin("approche.new"));
  plateforme::Ecrit_Registre("Fichier", Chemin("approche.qlx").string());
  TFInitial f(d);
  f.resize(700, 520);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_EQ(f.LEPoint->text(), "connus.cor");
  EXPECT_EQ(f.LEMes->text(), "mesures.obs");
  EXPECT_EQ(f.LELis->text(), "approche");
  Surveille_Modales();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_EQ(Departs(f), (QStringList{"S1", "S3", "S5", "S8"}));
  const int s1 = f.CBDepart->findText("S1");
  f.CBDepart->setCurrentIndex(s1);
  emit f.CBDepart->activated(s1);
  int verts = 0, rouges = 0;
  for (const auto& [texte, couleur] : Compte(f)) {
    verts += couleur == QColor(0, 128, 0);
    rouges += couleur == QColor(255, 0, 0);
  }
  EXPECT_EQ(rouges, 0);
  EXPECT_EQ(verts, 19);  // every point of the total stations but the four known ones
  Capture(f, "exemple_zav");
  QTest::mouseClick(f.BBFini, Qt::LeftButton);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
  // The approximate coordinates of the example are those the window writes.
  std::ifstream depose(fs::path(QUILOM_CHANTIER_EXEMPLE) / "approche.new", std::ios::binary);
  EXPECT_EQ(Lit("approche.new"), std::string(std::istreambuf_iterator<char>(depose), {}));
}

TEST_F(Fenetre_Zav, Fichiers_Absents_Deux_Boites) {
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("x.cor");
  f.LEMes->setText("y.obs");
  Surveille_Modales();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_EQ(modales_, (QStringList{"Le fichier x.cor n'existe pas ", "Le fichier y.obs n'existe pas "}));
  // Refusals: the warning icon.
  EXPECT_EQ(icones_, (QList<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::Warning}));
  EXPECT_FALSE(f.CBDepart->isEnabled());
}

TEST_F(Fenetre_Zav, Parametres_Pris_Au_Dialogue) {
  TFInitial f(d);
  f.show();
  Surveille_Modales();
  dialogues_.push_back([this](QDialog* w) {
    auto* p = qobject_cast<TFParametre*>(w);
    EXPECT_NE(p, nullptr);
    if (p == nullptr) return true;
    Capture(*p, "zav_parametres");
    EXPECT_EQ(p->windowTitle(), "Paramètres");
    EXPECT_EQ(p->LELatitude->text(), "     45.0000");
    EXPECT_TRUE(p->RGUniteAng[0]->isChecked());
    p->RGUniteAng[1]->setChecked(true);
    p->LECoefRefrac->setText("0.13");
    p->accept();
    return true;
  });
  f.Paramtres1Click();
  EXPECT_TRUE(dialogues_.empty());
  EXPECT_EQ(d.UniteAngle, 2);
  EXPECT_EQ(d.CoefRefraction, 0.13);
  EXPECT_FALSE(d.OrigineDonnee);
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
}

// The right end of the text that a person sees in an edit: the last column, inside its
// frame, that holds ink (-1: none).
int Fin_Du_Texte(QLineEdit* e) {
  const QImage image = e->grab().toImage();
  const QColor fond = e->palette().color(QPalette::Base);
  for (int x = image.width() - 5; x >= 4; --x)
    for (int y = 4; y < image.height() - 4; ++y)
      if (std::abs(QColor(image.pixel(x, y)).lightness() - fond.lightness()) > 100) return x;
  return -1;
}

// The settings dialog shows its numbers against the right edge of their edits, as the files
// do, and its buttons are the platform's, each with its icon.
TEST_F(Fenetre_Zav, Parametres_Nombres_A_Droite_Et_Boutons_Standard) {
  d.OrigineDonnee = true;
  d.Origine = {1000.0, 2000.0, 100.0};
  TFInitial f(d);
  f.show();
  Surveille_Modales();
  QStringList libelles, ecarts;
  int icones = 0;
  dialogues_.push_back([&](QDialog* w) {
    auto* p = qobject_cast<TFParametre*>(w);
    EXPECT_NE(p, nullptr);
    if (p == nullptr) return true;
    Capture(*p, "zav_parametres_origine");
    EXPECT_EQ(p->LEOrigine[2]->text(), "    100.0000");
    for (QLineEdit* e : {p->LELatitude, p->LECoefRefrac, p->LEOrigine[0], p->LEOrigine[1], p->LEOrigine[2]}) {
      const int marge = e->width() - 1 - Fin_Du_Texte(e);
      if (marge > 10) ecarts << e->objectName() + " : " + QString::number(marge) + " px";
    }
    for (const char* nom : {"BitBtn1", "BitBtn2"}) {
      auto* b = p->findChild<QPushButton*>(nom);
      EXPECT_NE(b, nullptr) << nom;
      if (b == nullptr) continue;
      libelles << b->text();
      if (!b->icon().isNull()) ++icones;
    }
    p->reject();
    return true;
  });
  f.Paramtres1Click();
  EXPECT_TRUE(dialogues_.empty());
  EXPECT_TRUE(ecarts.isEmpty()) << ecarts.join(", ").toStdString();
  EXPECT_EQ(libelles, (QStringList{"OK", "Abandon"}));
  EXPECT_EQ(icones, 2);
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
}

// A departure name that is no point: a red line says so, and nothing is computed.
TEST_F(Fenetre_Zav, Depart_Inconnu_Ligne_Rouge) {
  plateforme::Ecrit_Registre("Fichier", Chemin("approche.qlx").string());
  TFInitial f(d);
  f.show();
  Calcule_Depuis_Depart(f, "A9");
  const auto compte = Compte(f);
  ASSERT_FALSE(compte.empty());
  EXPECT_EQ(compte.back().first, QString::fromUtf8("Point de départ inconnu : aucun point ne s'appelle « A9 »"));
  EXPECT_EQ(compte.back().second, QColor(255, 0, 0));
  // The loading's account before it, all black.
  for (size_t k = 0; k + 1 < compte.size(); ++k) EXPECT_EQ(compte[k].second, QColor(0, 0, 0)) << k;
  EXPECT_EQ(d.Determinations.Nombre(), 0);
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
  Capture(f, "zav_depart_inconnu");
}

// A departure typed on the keyboard, the keys going where a keyboard sends them: an unknown
// name gets its red line at Enter, a known one starts the computation, once.
TEST_F(Fenetre_Zav, Depart_Tape_Au_Clavier_Inconnu_Puis_Connu) {
  plateforme::Ecrit_Registre("Fichier", Chemin("approche.qlx").string());
  TFInitial f(d);
  f.show();
  Calcule_Depuis_Depart(f, "S99");
  ASSERT_FALSE(Compte(f).empty());
  EXPECT_EQ(Compte(f).back(),
            std::make_pair(QString::fromUtf8("Point de départ inconnu : aucun point ne s'appelle « S99 »"), QColor(255, 0, 0)));
  const size_t avant = Compte(f).size();
  Tape_Depart(f, "A1");
  EXPECT_EQ(Compte(f).size(), avant);
  QTest::keyClick(Focus(f), Qt::Key_Return);
  int verts = 0;
  for (const auto& [texte, couleur] : Compte(f)) verts += couleur == QColor(0, 128, 0);
  EXPECT_EQ(verts, 3);  // C3, D4 and E5
  EXPECT_EQ(d.Determinations.Nombre(), 3);
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
}

// A network in plan only: the computation places its points, no box says that nothing
// could be determined, and "Terminer" writes them without asking.
TEST_F(Fenetre_Zav, Terminer_Apres_Un_Calcul_En_Plan_Seul) {
  Ecrit("plan.cor", "1 A 1000 2000 100 0.001 0.001\r\n1 B 1350 2080 104.5 0.001 0.001\r\n");
  // A's round on B and P, 0.37 rad off north; P 360.555 m from A.
  Ecrit("plan.obs",
        "7 A B 62.1395111 0.001 0 0\r\n5 A P 13.8784768 0.001 0 0\r\n2 A P 360.5551275 0.001 0 0\r\n");
  Ecrit("plan.new", "* the last result\r\n");
  d.NomChantier = Chemin("plan.qlx").string();
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("plan.cor");
  f.LEMes->setText("plan.obs");
  f.LELis->setText("plan");
  Calcule_Depuis_Depart(f, "A");
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
  QTest::mouseClick(f.BBFini, Qt::LeftButton);
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
  EXPECT_FALSE(f.isVisible());
  EXPECT_NE(Lit("plan.new").find(" 0        P    1200.000    2300.000       0.000   0.0000  0.0000\r\n"),
            std::string::npos)
      << Lit("plan.new");
}

// An origin that the dialog refuses leaves the origin as it was: computed, "Initialisation"
// writes no line 9; given, it keeps its values.
TEST_F(Fenetre_Zav, Origine_Refusee_Reste_Celle_D_Avant) {
  plateforme::Ecrit_Registre("Fichier", Chemin("approche.qlx").string());
  TFInitial f(d);
  f.show();
  Surveille_Modales();
  auto tape_x = [](const char* texte) {
    return [texte](QDialog* w) {
      auto* p = qobject_cast<TFParametre*>(w);
      EXPECT_NE(p, nullptr);
      if (p == nullptr) return true;
      p->LEOrigine[0]->setFocus();
      p->LEOrigine[0]->selectAll();
      QTest::keyClicks(p->LEOrigine[0], texte);
      p->findChild<QPushButton*>("BitBtn1")->click();
      return true;
    };
  };
  const QString refus = QString::fromUtf8("« 1e20 » ne convient pas pour l'origine X : une coordonnée de l'origine est "
                                          "comprise entre -1e8 et 1e8 m");
  dialogues_.push_back(tape_x("1e20"));
  f.Paramtres1Click();
  EXPECT_EQ(modales_, QStringList{refus});
  EXPECT_FALSE(d.OrigineDonnee);
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  ASSERT_TRUE(f.CBDepart->isEnabled());
  const std::string projet = Lit("approche.qlx");
  EXPECT_EQ(std::count(projet.begin(), projet.end(), '\n'), 8) << projet;

  modales_.clear();
  d.OrigineDonnee = true;
  d.Origine = {1000.0, 2000.0, 100.0};
  dialogues_.push_back(tape_x("1e20"));
  f.Paramtres1Click();
  EXPECT_EQ(modales_, QStringList{refus});
  EXPECT_TRUE(d.OrigineDonnee);
  EXPECT_EQ(d.Origine, (std::array<double, 3>{1000.0, 2000.0, 100.0}));
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_NE(Lit("approche.qlx").find("\r\n 1.00000000000000E+0003 2.00000000000000E+0003 1.00000000000000E+0002\r\n"),
            std::string::npos)
      << Lit("approche.qlx");
}

// The file dialogs of Zav speak French: no English text of the toolkit shows.
TEST_F(Fenetre_Zav, Dialogues_De_Fichiers_En_Francais) {
  if (!Traduction_Installee()) GTEST_SKIP() << Sans_Traduction;
  TFInitial f(d);
  f.show();
  Surveille_Modales();
  QStringList anglais, titres, noms;
  for (int k = 0; k < 2; ++k)
    dialogues_.push_back([&](QDialog* w) {
      auto* dialogue = qobject_cast<QFileDialog*>(w);
      EXPECT_NE(dialogue, nullptr) << w->metaObject()->className();
      if (dialogue == nullptr) return true;
      anglais << Textes_Anglais(dialogue);
      titres << Titre_Du_Cadre(dialogue);
      noms << Titre_Colonne_Noms(dialogue);
      dialogue->reject();
      return true;
    });
  f.LEPointClick();
  f.LELisClick();
  EXPECT_TRUE(dialogues_.empty());
  EXPECT_TRUE(anglais.isEmpty()) << anglais.join(" | ").toStdString();
  // Their titles are the toolkit's, which speaks French too.
  EXPECT_EQ(titres, (QStringList{"Ouvrir", QString::fromUtf8("Enregistrer sous")}));
  EXPECT_EQ(noms, (QStringList{"Nom", "Nom"}));
}

// Every file dialog of Zav reads as those of the two other programs, each label with its
// underlined letter, which leads to its field from the keyboard.
TEST_F(Fenetre_Zav, Dialogues_De_Fichiers_Memes_Libelles_Et_Lettres) {
  TFInitial f(d);
  f.show();
  Surveille_Modales();
  std::vector<Libelles_Fichier> libelles;
  QStringList fautes;
  for (int k = 0; k < 3; ++k)
    dialogues_.push_back([&](QDialog* w) {
      auto* dialogue = qobject_cast<QFileDialog*>(w);
      EXPECT_NE(dialogue, nullptr) << w->metaObject()->className();
      if (dialogue == nullptr) return true;
      Releve_Libelles(dialogue, libelles, fautes);
      dialogue->reject();
      return true;
    });
  f.LEPointClick();
  f.LELisClick();
  f.OuvrirChantier1Click();
  EXPECT_TRUE(dialogues_.empty());
  EXPECT_EQ(libelles, (std::vector<Libelles_Fichier>{Libelles_Attendus(false), Libelles_Attendus(true),
                                                     Libelles_Attendus(false)}));
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(" | ").toStdString();
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
}

// The detailed view of a file dialog gives sizes, types and dates in French, the process
// running in the C locale.
TEST_F(Fenetre_Zav, Dialogues_De_Fichiers_Dates_Et_Tailles_En_Francais) {
  ASSERT_TRUE(Locale_C()) << QLocale::system().name().toStdString();
  const QString vue_de = dossier.filePath("vue");
  Dossier_Pour_Dialogue(vue_de, "cor");
  TFInitial f(d);
  f.show();
  Surveille_Modales();
  QMap<QString, QStringList> vue;
  dialogues_.push_back([&](QDialog* w) {
    auto* dialogue = qobject_cast<QFileDialog*>(w);
    EXPECT_NE(dialogue, nullptr) << w->metaObject()->className();
    if (dialogue == nullptr) return true;
    vue = Vue_Detaillee(dialogue, vue_de);
    dialogue->reject();
    return true;
  });
  f.LEPointClick();
  EXPECT_TRUE(dialogues_.empty());
  Attend_Vue_En_Francais(vue, "cor");
}

// A box that reports an error carries the warning icon: a project file that cannot be
// written (the missing files: Fichiers_Absents_Deux_Boites).
TEST_F(Fenetre_Zav, Boite_D_Erreur_Avec_L_Icone_D_Avertissement) {
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("reseau.cor");
  f.LEMes->setText("reseau.obs");
  // A project in a folder that does not exist.
  d.NomChantier = Chemin("absent/essai.qlx").string();
  Surveille_Modales();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  ASSERT_EQ(modales_.size(), 1);
  EXPECT_TRUE(modales_[0].contains("est impossible")) << modales_[0].toStdString();
  EXPECT_EQ(icones_, (QList<QMessageBox::Icon>{QMessageBox::Warning}));
}

// The main window opens whole on the screen's available area.
TEST_F(Fenetre_Zav, Tient_Dans_L_Ecran_A_La_Premiere_Ouverture) {
  plateforme::Ecrit_Registre("Fichier", Chemin("reseau.qlx").string());
  TFInitial f(d);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  const QRect zone = f.screen()->availableGeometry();
  EXPECT_TRUE(zone.contains(f.frameGeometry())) << "window " << f.frameGeometry().width() << "x"
                                                << f.frameGeometry().height() << " at " << f.frameGeometry().x()
                                                << "," << f.frameGeometry().y() << " on " << zone.width() << "x"
                                                << zone.height();
  for (QWidget* w : std::initializer_list<QWidget*>{f.BBCalcul, f.BBFini, f.CBDepart, f.Memo})
    EXPECT_TRUE(zone.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
}

// An origin typed in, then abandoned: no origin is given, and "Initialisation" writes the
// project without one; typed and accepted, it is given and written.
TEST_F(Fenetre_Zav, Origine_Tapee_Puis_Abandonnee_N_Est_Pas_Donnee) {
  plateforme::Ecrit_Registre("Fichier", Chemin("approche.qlx").string());
  TFInitial f(d);
  f.show();
  ASSERT_FALSE(d.OrigineDonnee);
  Surveille_Modales();
  dialogues_.push_back([](QDialog* w) {
    auto* p = qobject_cast<TFParametre*>(w);
    EXPECT_NE(p, nullptr);
    if (p == nullptr) return true;
    QTest::keyClicks(p->LEOrigine[0], "1");
    p->reject();
    return true;
  });
  f.Paramtres1Click();
  EXPECT_FALSE(d.OrigineDonnee);
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  ASSERT_TRUE(f.CBDepart->isEnabled());
  const std::string projet = Lit("approche.qlx");
  EXPECT_EQ(std::count(projet.begin(), projet.end(), '\n'), 8) << projet;

  dialogues_.push_back([](QDialog* w) {
    auto* p = qobject_cast<TFParametre*>(w);
    EXPECT_NE(p, nullptr);
    if (p == nullptr) return true;
    p->LEOrigine[0]->clear();
    QTest::keyClicks(p->LEOrigine[0], "1");
    p->accept();
    return true;
  });
  f.Paramtres1Click();
  EXPECT_TRUE(d.OrigineDonnee);
  EXPECT_EQ(d.Origine[0], 1.0);
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_NE(Lit("approche.qlx").find("\r\n 1.00000000000000E+0000 0.00000000000000E+0000 0.00000000000000E+0000\r\n"),
            std::string::npos)
      << Lit("approche.qlx");
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
}

// The outputs of Zav against every file its "Initialisation" read: the listing named as an
// included observation file of the example, the ".new" as an included coordinate file. Each
// is refused with a box naming both files; "Terminer" and the close then write nothing.
TEST_F(Fenetre_Zav, Sortie_Sur_Un_Fichier_Inclus_Refusee) {
  Chantier_Exemple();
  const std::string terrain = Lit("terrain.obs");
  {
    TFInitial f(d);
    f.show();
    f.LELis->setText("terrain.obs");
    Surveille_Modales();
    QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
    EXPECT_EQ(modales_.size(), 1) << modales_.join("\n").toStdString();
    EXPECT_EQ(modales_.join("\n").count(QString::fromStdString(Chemin("terrain.obs").string())), 2)
        << modales_.join("\n").toStdString();
    EXPECT_FALSE(f.CBDepart->isEnabled());
    QTest::mouseClick(f.BBFini, Qt::LeftButton);
    f.close();
  }
  EXPECT_EQ(Lit("terrain.obs"), terrain);

  modales_.clear();
  Ecrit("pts.cor", "* les points connus\r\n@pts.new\r\n");
  const std::string inclus = " 1       S1   652120.000  6862085.000   112.350   0.0100   0.0200\r\n";
  Ecrit("pts.new", inclus);
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("pts.cor");
  f.LELis->setText("pts");
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_EQ(modales_.size(), 1) << modales_.join("\n").toStdString();
  EXPECT_EQ(modales_.join("\n").count(QString::fromStdString(Chemin("pts.new").string())), 2)
      << modales_.join("\n").toStdString();
  QTest::mouseClick(f.BBFini, Qt::LeftButton);
  f.close();
  EXPECT_EQ(Lit("pts.new"), inclus);
  EXPECT_FALSE(fs::exists(Chemin("pts.zav")));
}

TEST_F(Fenetre_Zav, Table_Pleine_Ferme_La_Fenetre) {
  d.Limites.Points = 3;
  d.NomChantier = Chemin("reseau.qlx").string();
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("reseau.cor");
  f.LEMes->setText("reseau.obs");
  f.LELis->setText("plein");
  Surveille_Modales();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_EQ(modales_, QStringList{"Nombre maximum de points atteint : D4"});
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 1);  // no ".new" was written
  EXPECT_TRUE(fs::exists(Chemin("plein.zav")));
  EXPECT_EQ(plateforme::Lit_Registre("Fichier").value_or(""), Chemin("reseau.qlx").string());
}

TEST_F(Fenetre_Zav, Nouveau_Puis_Ouvrir_Et_Chantier_Recent) {
  plateforme::Ecrit_Registre("Fichier", Chemin("reseau.qlx").string());
  TFInitial f(d);
  f.show();
  Surveille_Modales();
  // "Nouveau": the settings first, then the project's name; the file is written at once.
  dialogues_.push_back([](QDialog* w) {
    w->accept();
    return true;
  });
  dialogues_.push_back(Choisit(Chemin("neuf.qlx")));
  f.Nouveau1Click();
  EXPECT_TRUE(dialogues_.empty());
  EXPECT_TRUE(f.LEPoint->text().isEmpty());
  EXPECT_EQ(d.NomChantier, Chemin("neuf.qlx").string());
  EXPECT_EQ(Lit("neuf.qlx"),
            "1\r\n1\r\n3\r\n 4.50000000000000E+0001\r\n 1.25000000000000E-0001\r\n\r\n\r\n\r\n");
  // The recent-project item reads the project named now, not the one of its caption.
  f.LEPoint->setText("x");
  f.FMenuClick();
  EXPECT_TRUE(f.LEPoint->text().isEmpty());
  dialogues_.push_back(Choisit(Chemin("reseau.qlx")));
  f.OuvrirChantier1Click();
  EXPECT_EQ(f.LEPoint->text(), "reseau.cor");
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
}

// "Nouveau" writes the project at once: over an existing file only when the person says so.
TEST_F(Fenetre_Zav, Nouveau_Sur_Un_Chantier_Existant_Demande) {
  const std::string ancien = Lit("reseau.qlx");
  TFInitial f(d);
  f.show();
  Surveille_Modales();
  const auto choisit = Choisit(Chemin("reseau.qlx"));
  auto parametres = [](QDialog* w) {
    w->accept();
    return true;
  };
  f.LEPoint->setText("a.cor");
  dialogues_ = {parametres, choisit};
  reponses_ << QMessageBox::No;
  f.Nouveau1Click();
  ASSERT_EQ(modales_.size(), 1);
  EXPECT_EQ(modales_[0], QString::fromUtf8("Le fichier ") + QString::fromStdString(Chemin("reseau.qlx").string()) +
                             QString::fromUtf8(" existe déjà : le remplacer ?"));
  EXPECT_EQ(Lit("reseau.qlx"), ancien);
  EXPECT_EQ(f.LEPoint->text(), "a.cor");
  EXPECT_TRUE(d.NomChantier.empty());
  dialogues_ = {parametres, choisit};
  reponses_ << QMessageBox::Yes;
  f.Nouveau1Click();
  EXPECT_EQ(modales_.size(), 2);
  // The new project: the settings and three empty names.
  EXPECT_NE(Lit("reseau.qlx"), ancien);
  EXPECT_EQ(Lit("reseau.qlx").rfind("1\r\n1\r\n3\r\n", 0), 0u);
  EXPECT_NE(Lit("reseau.qlx").find("E-0001\r\n\r\n\r\n\r\n"), std::string::npos) << Lit("reseau.qlx");
  EXPECT_TRUE(f.LEPoint->text().isEmpty());
}

// A refused "Initialisation" leaves nothing for "Terminer": the ".new" that the clash box
// protected (here the coordinate file typed) stays as it was, and the account says in red
// what to do.
TEST_F(Fenetre_Zav, Terminer_Apres_Une_Initialisation_Refusee_N_Ecrit_Rien) {
  Chantier_Exemple();
  const std::string approche = Lit("approche.new");
  TFInitial f(d);
  f.show();
  Surveille_Modales();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  ASSERT_TRUE(f.CBDepart->isEnabled());
  ASSERT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
  f.LEPoint->setText("approche.new");
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  ASSERT_EQ(modales_.size(), 1);
  EXPECT_TRUE(modales_[0].contains("remplacerait le fichier")) << modales_[0].toStdString();
  EXPECT_FALSE(f.CBDepart->isEnabled());
  QTest::mouseClick(f.BBFini, Qt::LeftButton);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(Lit("approche.new"), approche);
  EXPECT_EQ(Compte(f).back().second, QColor(255, 0, 0));
  EXPECT_TRUE(Compte(f).back().first.contains("« Initialisation »")) << Compte(f).back().first.toStdString();
  EXPECT_EQ(modales_.size(), 1) << modales_.join("\n").toStdString();
}

// "Ouvrir" another project, or "Nouveau", after a computation: what the last "Initialisation"
// loaded is dropped, and "Terminer" writes neither the other project's ".new" (here the
// adjusted result of quilom) nor a ".new" of the new project.
TEST_F(Fenetre_Zav, Ouvrir_Ou_Nouveau_Puis_Terminer_N_Ecrit_Rien) {
  Chantier_Exemple();
  const std::string resultat = "* coordonnées compensées\r\n 1        S1    652120.000   6862085.000    112.350\r\n";
  Ecrit("reseau.new", resultat);
  TFInitial f(d);
  f.show();
  Calcule_Depuis_Depart(f, "S1");
  dialogues_.push_back(Choisit(Chemin("reseau.qlx")));
  f.OuvrirChantier1Click();
  ASSERT_EQ(f.LELis->text(), "reseau");
  EXPECT_FALSE(f.CBDepart->isEnabled());
  QTest::mouseClick(f.BBFini, Qt::LeftButton);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(Lit("reseau.new"), resultat);
  EXPECT_EQ(Compte(f).back().second, QColor(255, 0, 0));

  // Computed again, then a new project.
  f.LELis->setText("approche");
  f.LEPoint->setText("connus.cor");
  f.LEMes->setText("mesures.obs");
  Calcule_Depuis_Depart(f, "S1");
  fs::remove(Chemin("approche.new"));
  dialogues_.push_back([](QDialog* w) {
    w->accept();
    return true;
  });
  dialogues_.push_back(Choisit(Chemin("neuf.qlx")));
  f.Nouveau1Click();
  ASSERT_EQ(d.NomChantier, Chemin("neuf.qlx").string());
  QTest::mouseClick(f.BBFini, Qt::LeftButton);
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(fs::exists(Chemin(".new")));
  EXPECT_FALSE(fs::exists(Chemin("approche.new")));
  EXPECT_TRUE(modales_.isEmpty()) << modales_.join("\n").toStdString();
}

// "Terminer" with no point computed since "Initialisation" would replace the last result
// with the known points only: it asks first. "Non" keeps the ".new" and closes the listing,
// the account says that nothing was written; "Oui" writes it and ends.
TEST_F(Fenetre_Zav, Terminer_Sans_Calcul_Demande_Avant_De_Remplacer_Le_New) {
  Chantier_Exemple();
  const std::string approche = Lit("approche.new");
  {
    TFInitial f(d);
    f.show();
    Surveille_Modales();
    QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
    ASSERT_TRUE(f.CBDepart->isEnabled());
    reponses_ << QMessageBox::No;
    QTest::mouseClick(f.BBFini, Qt::LeftButton);
    EXPECT_EQ(modales_.size(), 1);
    EXPECT_TRUE(modales_.join("\n").contains(QString::fromStdString(Chemin("approche.new").string())))
        << modales_.join("\n").toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Lit("approche.new"), approche);
    EXPECT_TRUE(fs::exists(Chemin("approche.zav")));
    EXPECT_TRUE(Compte(f).back().first.contains(QString::fromStdString(Chemin("approche.new").string())))
        << Compte(f).back().first.toStdString();
    f.close();
  }
  EXPECT_EQ(Lit("approche.new"), approche);
  modales_.clear();
  TFInitial f(d);
  f.show();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  reponses_ << QMessageBox::Yes;
  QTest::mouseClick(f.BBFini, Qt::LeftButton);
  EXPECT_EQ(modales_.size(), 1);
  EXPECT_FALSE(f.isVisible());
  EXPECT_LT(Lit("approche.new").size(), approche.size());
  EXPECT_NE(Lit("approche.new").find(" 1       S8 "), std::string::npos);
}

int main(int argc, char** argv) {
  // The settings store of these tests is a folder of their own.
  configuration = new QTemporaryDir;
  qputenv("XDG_CONFIG_HOME", configuration->path().toUtf8());
  Ecran_800_600(configuration->path());
  // The C locale, as on many machines: what the windows show in French owes nothing to it.
  qputenv("LC_ALL", "C");
  qunsetenv("LANGUAGE");
  QApplication application(argc, argv);
  // As the program starts.
  plateforme::Prepare_Application(application, QString::fromUtf8(Titre_Zav));
  ::testing::InitGoogleTest(&argc, argv);
  int r = RUN_ALL_TESTS();
  delete configuration;
  return r;
}
