// The settings dialog "Paramètres": angle unit, significant digits, mean latitude, scale
// factor, refraction, the projection origin and the full listing.
#pragma once

#include <QDialog>

#include "Globales.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFParametre : public QDialog {
  Q_OBJECT

 public:
  explicit TFParametre(QWidget* owner);

  // The controls from the settings: the reals in "%12.4f" ("%12.8f" for the scale), the
  // origin only when it is given (empty edits for the origin each run computes), "Listing
  // complet" unchecked.
  void Remplit(const Donnees& d);
  // After OK: the unit, the digits, "Listing complet", and the reals of the edits the
  // person changed (an edit left alone keeps the full value it showed rounded).
  void Prend_Valeurs(Donnees& d) const;

  // OK closes only when every edit holds a value the run can use: an origin of three
  // coordinates within 1e8 m, or none, and then a scale factor of 1. Cancel, Esc and the
  // close box change nothing.
  void done(int resultat) override;
  void reject() override;

  QGroupBox* RGUniteAng = nullptr;
  QRadioButton* Unites[3] = {};
  QLabel* LChiffres = nullptr;
  QSpinBox* SEChiffres = nullptr;
  QLineEdit* LELatitude = nullptr;
  QLineEdit* LEEchelle = nullptr;
  QLineEdit* LECoefRefrac = nullptr;
  QGroupBox* GBOrigine = nullptr;
  QLineEdit* LEOrigineX = nullptr;
  QLineEdit* LEOrigineY = nullptr;
  QLineEdit* LEOrigineZ = nullptr;
  QCheckBox* CBListingComplet = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 public slots:
  void LEOrigineChange();

 private:
  // The value of an edit, or a message box naming its field, the edit focused: false.
  bool Valeur(QLineEdit* edit, const QString& champ, double& v);
  bool Verifie();

  bool origine_donnee_ = false;    // after the check: the three edits give the origin
  bool origine_remplie_ = false;   // the edits show the origin of the settings
  bool origine_modifiee_ = false;  // an origin edit changed since the filling
  double latitude_ = 0, echelle_ = 0, refraction_ = 0;
  double origine_[3] = {};
};
