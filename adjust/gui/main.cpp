// quilom: weighted least-squares adjustment of three-dimensional survey networks.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <filesystem>

#include "Chantier.h"
#include "FenetreInitiale.h"

int main(int argc, char** argv) {
  Donnees d;
  d.DossierCourant = std::filesystem::current_path();
  Initialise_Globales(d, [](const char* nom) { return std::getenv(nom); });

  QApplication application(argc, argv);
  application.setApplicationName("Quilom");
  // The toolkit's own texts in French (file dialogs, standard buttons) where its
  // translations are installed, beside the program or with Qt.
  QTranslator traduction;
  if (traduction.load(QLocale(QLocale::French), "qtbase", "_", application.applicationDirPath() + "/translations") ||
      traduction.load(QLocale(QLocale::French), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    application.installTranslator(&traduction);
  TFInitial FInitial(d);
  FInitial.show();
  application.exec();
  return FInitial.Code_Sortie();
}
