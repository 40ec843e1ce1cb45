// quilom: weighted least-squares adjustment of three-dimensional survey networks.
#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "Chantier.h"
#include "FenetreInitiale.h"
#include "Fenetres.h"

int main(int argc, char** argv) {
  Donnees d;
  d.DossierCourant = std::filesystem::current_path();
  // Settings from the environment are read through getenv, passed as a callback.
  Initialise_Globales(d, [](const char* nom) { return std::getenv(nom); });

  QApplication application(argc, argv);
  plateforme::Prepare_Application(application, "Quilom");
  TFInitial FInitial(d);
  FInitial.show();
  application.exec();
  // The exit code comes from the initial window, not from the value that exec returns.
  return FInitial.Code_Sortie();
}
