// Zav: approximate coordinates for the adjustment.
#include <QApplication>
#include <filesystem>

#include "DialogueInitial.h"
#include "Fenetres.h"
#include "Global.h"
#include "Zav.h"

int main(int argc, char** argv) {
  zav::Donnees d;
  // The working folder at start-up is stored in the data before the application and its windows
  // are created.
  d.DossierCourant = std::filesystem::current_path();

  QApplication application(argc, argv);
  plateforme::Prepare_Application(application, QString::fromUtf8(Titre_Zav));
  TFInitial FInitial(d);
  FInitial.show();
  application.exec();
  // The value of exec() is dropped; the process exits with the code the initial dialog reports.
  return FInitial.Code_Sortie();
}
