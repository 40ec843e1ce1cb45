// The window tests run headless, with a settings store of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "Dialogues_Francais.h"
#include "Fenetres.h"
#include "Outils_Fenetres.h"

void Choisit(QFileDialog* dialogue, const QString& nom) {
  // Typed in the name field, as a person would: the dialog's list fills in the background.
  if (auto* champ = dialogue->findChild<QLineEdit*>("fileNameEdit"))
    champ->setText(nom);
  else
    dialogue->selectFile(nom);
  static_cast<QDialog*>(dialogue)->accept();
}

int main(int argc, char** argv) {
  auto* configuration = new QTemporaryDir;
  qputenv("XDG_CONFIG_HOME", configuration->path().toUtf8());
  Ecran_800_600(configuration->path());
  // The C locale, as on many machines: what the windows show in French owes nothing to it.
  qputenv("LC_ALL", "C");
  qunsetenv("LANGUAGE");
  QApplication application(argc, argv);
  // As the program starts.
  plateforme::Prepare_Application(application, "Quilom");
  ::testing::InitGoogleTest(&argc, argv);
  int r = RUN_ALL_TESTS();
  delete configuration;
  return r;
}
