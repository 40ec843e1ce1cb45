// The main window of quilom driven as a person would, headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "Chantier.h"
#include "FenetreInitiale.h"
#include "Registre.h"

namespace fs = std::filesystem;

namespace {

QTemporaryDir* configuration = nullptr;

struct Fenetre : ::testing::Test {
  QTemporaryDir dossier;
  Donnees d;
  QObject garde_;
  QStringList modales_;

  void SetUp() override {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tessor", "Quilom").clear();
    d.DossierCourant = dossier.path().toStdString();
    Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
  }
  void Ecrit(const std::string& nom, const std::string& contenu) {
    fs::path p = fs::path(dossier.path().toStdString()) / nom;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contenu;
  }
  fs::path Chemin(const std::string& nom) { return fs::path(dossier.path().toStdString()) / nom; }
  // Closes every modal window that opens from now on and keeps its text, so that a window
  // nobody expected fails the test instead of waiting for a person.
  QStringList Fenetres_Modales() { return modales_; }
  void Surveille_Modales() {
    auto* minuterie = new QTimer(&garde_);
    QObject::connect(minuterie, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      QString texte;
      if (auto* boite = qobject_cast<QMessageBox*>(w)) texte = boite->text();
      for (auto* memo : w->findChildren<QPlainTextEdit*>()) texte = memo->toPlainText();
      modales_ << texte;
      if (auto* dialogue = qobject_cast<QDialog*>(w)) dialogue->accept();
    });
    minuterie->start(50);
  }
  static void Capture(QWidget& w, const char* nom) {
    QDir().mkpath(QUILOM_CAPTURES);
    w.grab().save(QString(QUILOM_CAPTURES) + "/" + nom + ".png");
  }
};


}  // namespace

TEST_F(Fenetre, Options_Liees) {
  TFInitial f(d);
  f.show();
  Capture(f, "quilom_fenetre_initiale");
  EXPECT_TRUE(f.CBCompense->isChecked());
  EXPECT_TRUE(f.CBInverse->isEnabled());
  EXPECT_FALSE(f.CBSauveInverse->isEnabled());
  f.CBInverse->click();
  EXPECT_TRUE(f.CBSauveInverse->isEnabled());
  f.CBSauveInverse->setChecked(true);
  f.CBCompense->click();  // unchecks "Compenser"
  EXPECT_FALSE(f.CBInverse->isEnabled());
  EXPECT_FALSE(f.CBInverse->isChecked());
  EXPECT_FALSE(f.CBSauveInverse->isEnabled());
  EXPECT_FALSE(f.CBSauveInverse->isChecked());
  f.CBCompense->click();
  EXPECT_TRUE(f.CBInverse->isEnabled());
  EXPECT_FALSE(f.CBInverse->isChecked());
  EXPECT_FALSE(f.CBSauveInverse->isEnabled());
}

TEST_F(Fenetre, Fichier_Absent_Laisse_La_Fenetre_Ouverte) {
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("absent.cor");
  QTimer::singleShot(0, [] {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(boite, nullptr);
    EXPECT_EQ(boite->text(), QString("Le fichier absent.cor n'existe pas "));
    boite->accept();
  });
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(f.isVisible());
}

TEST_F(Fenetre, Un_Calcul_Ecrit_Le_Listing_Le_Chantier_Et_Ferme) {
  Ecrit("pts.cor", "1 A 1000 2000 100 0.01 0.01\r\n");
  d.NomChantier = "essai.qlx";
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("pts.cor");
  f.LELis->setText("res");
  Surveille_Modales();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Fenetres_Modales().isEmpty()) << Fenetres_Modales().join("|").toStdString();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 0);
  EXPECT_TRUE(fs::exists(Chemin("res.qlm")));
  EXPECT_TRUE(fs::exists(Chemin("essai.qlx")));
  EXPECT_EQ(plateforme::Lit_Registre("Fichier").value_or(""), "essai.qlx");
}

TEST_F(Fenetre, Une_Erreur_De_Lecture_Montre_Les_Messages_Et_Ferme_En_Echec) {
  Ecrit("pts.cor", "1 A 1000 2000\r\n");
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("pts.cor");
  f.LELis->setText("res");
  Surveille_Modales();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  ASSERT_EQ(Fenetres_Modales().size(), 1);
  EXPECT_EQ(Fenetres_Modales()[0].toStdString(),
            "Erreur de lecture du fichier pts.cor ligne 1\n"
            "Les erreurs dans les données ne permettent pas de continuer");
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 1);
}

TEST_F(Fenetre, Le_Dernier_Chantier_Du_Registre_Remplit_Les_Noms) {
  Ecrit("p.qlx", "1\r\n1\r\n3\r\n 4.500000000E+01\r\n 1.250000000E-01\r\nc.cor\r\no.obs\r\nsortie.qlm\r\n");
  plateforme::Ecrit_Registre("Fichier", Chemin("p.qlx").string());
  TFInitial f(d);
  f.show();
  Capture(f, "quilom_chantier_ouvert");
  EXPECT_EQ(f.LEPoint->text(), "c.cor");
  EXPECT_EQ(f.LEMes->text(), "o.obs");
  EXPECT_EQ(f.LELis->text(), "sortie");
  EXPECT_EQ(d.NomChantier, Chemin("p.qlx").string());
}

int main(int argc, char** argv) {
  // The settings store of these tests is a folder of their own.
  configuration = new QTemporaryDir;
  qputenv("XDG_CONFIG_HOME", configuration->path().toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  int r = RUN_ALL_TESTS();
  delete configuration;
  return r;
}
