// Zav: approximate coordinates for the adjustment.
#include <QApplication>
#include <filesystem>

#include "DialogueInitial.h"
#include "Global.h"
#include "Zav.h"

int main(int argc, char** argv) {
  zav::Donnees d;
  d.DossierCourant = std::filesystem::current_path();

  QApplication application(argc, argv);
  application.setApplicationName(QString::fromUtf8(Titre_Zav));
  TFInitial FInitial(d);
  FInitial.show();
  return application.exec();
}
