// The main window of quilom driven as a person would, headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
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
  Ecrit("pts.cor", "");
  d.NomChantier = "essai.qlx";
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("pts.cor");
  f.LELis->setText("res");
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 0);
  EXPECT_TRUE(fs::exists(Chemin("res.qlm")));
  EXPECT_TRUE(fs::exists(Chemin("essai.qlx")));
  EXPECT_EQ(plateforme::Lit_Registre("Fichier").value_or(""), "essai.qlx");
}

TEST_F(Fenetre, Le_Dernier_Chantier_Du_Registre_Remplit_Les_Noms) {
  Ecrit("p.qlx", "1\r\n1\r\n3\r\n 4.500000000E+01\r\n 1.250000000E-01\r\nc.cor\r\no.obs\r\nsortie.qlm\r\n");
  plateforme::Ecrit_Registre("Fichier", Chemin("p.qlx").string());
  TFInitial f(d);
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
