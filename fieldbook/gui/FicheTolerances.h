// The tolerance dialog: the three tolerances in milligon, milligon and millimetres. It can
// only be left, by its OK button or its close box, with three valid numbers.
#pragma once

#include <QDialog>

#include "Traitement.h"

class QLineEdit;
class QPushButton;

class TFormTolerances : public QDialog {
  Q_OBJECT
 public:
  TFormTolerances(Tolerances& tolerances, QWidget* parent = nullptr);

  QLineEdit* EPlani;
  QLineEdit* EAlti;
  QLineEdit* EDist;
  QPushButton* BitBtn1;

  void accept() override;
  void reject() override;

 private:
  bool FormClose();
  Tolerances& tolerances_;
};
