// The import-precision dialog shown before each instrument file is read: for horizontal
// directions, zenith angles and distances, whether the instrument precision is read from
// the file or typed here, and the centring and proportional precisions.
#pragma once

#include <QDialog>

#include "Dialogues.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

class TFormDC : public QDialog {
  Q_OBJECT
 public:
  // Shows the caption and the choices of `saisie`.
  TFormDC(const Saisie_Import& saisie, QWidget* parent = nullptr);

  QButtonGroup* RGHorz;
  QButtonGroup* RGVert;
  QButtonGroup* RGDist;
  QLineEdit* EHorzPrec;
  QLineEdit* EPtHorz;
  QLineEdit* EVertPrec;
  QLineEdit* EPtVert;
  QLineEdit* EDistCste;
  QLineEdit* EDistPpm;
  QCheckBox* Moyenne;
  QPushButton* BitBtn1;

  // What the dialog shows now.
  Saisie_Import Saisie() const;
  // After the OK button: the precisions it took.
  const Precisions_Import& Precisions() const { return precisions_; }
  // The precisions in force before the dialog (kept when it is closed otherwise).
  void Precisions_En_Vigueur(const Precisions_Import& p) { precisions_ = p; }

  void RGHorzClick();
  void RGVertClick();
  void RGDistClick();

 private:
  void BitBtn1Click();
  Precisions_Import precisions_;
};
