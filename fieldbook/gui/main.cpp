// Carnex: the field book of total-station observations.
#include <QApplication>

#include "SaisieTopo.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setApplicationName(QString::fromUtf8(Titre_Carnex));
  application.setApplicationDisplayName(QString::fromUtf8(Titre_Carnex));
  TSaisie fenetre;
  fenetre.show();
  return application.exec();
}
