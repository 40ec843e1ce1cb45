// Carnex: the field book of total-station observations.
#include <QApplication>

#include "Fenetres.h"
#include "SaisieTopo.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  plateforme::Prepare_Application(application, QString::fromUtf8(Titre_Carnex));
  TSaisie fenetre;
  fenetre.show();
  return application.exec();
}
