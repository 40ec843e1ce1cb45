// Zav: approximate coordinates for the adjustment.
#include <QApplication>
#include <QMainWindow>

#include "Zav.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setApplicationName(QString::fromUtf8(Titre_Zav));
  QMainWindow fenetre;
  fenetre.setWindowTitle(QString::fromUtf8(Titre_Zav));
  fenetre.resize(640, 480);
  fenetre.show();
  return application.exec();
}
