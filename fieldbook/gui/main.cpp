// Carnex: the field book.
#include <QApplication>
#include <QMainWindow>

#include "Carnex.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setApplicationName(QString::fromUtf8(Titre_Carnex));
  QMainWindow fenetre;
  fenetre.setWindowTitle(QString::fromUtf8(Titre_Carnex));
  fenetre.resize(640, 480);
  fenetre.show();
  return application.exec();
}
