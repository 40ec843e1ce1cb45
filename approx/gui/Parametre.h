// The settings dialog of the approximate-coordinates program.
#pragma once

#include <QDialog>

#include "Initialisation.h"

class QLineEdit;
class QRadioButton;
class QSpinBox;

class TFParametre : public QDialog {
  Q_OBJECT

 public:
  // Shows `valeurs`; an edit of an origin field calls `origine_modifiee` at once.
  TFParametre(const zav::Saisie_Parametres& valeurs, std::function<void()> origine_modifiee,
              QWidget* parent = nullptr);

  zav::Saisie_Parametres Saisie() const;

  QRadioButton* RGUniteAng[3] = {};
  QSpinBox* SEChiffres = nullptr;
  QLineEdit* LELatitude = nullptr;
  QLineEdit* LECoefRefrac = nullptr;
  QLineEdit* LEOrigine[3] = {};

 public slots:
  void LEOrigineChange();

 private:
  std::function<void()> origine_modifiee_;
};
