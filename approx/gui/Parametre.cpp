/*
 * The settings dialog is built from a Saisie_Parametres, with one radio button per angle unit, a
 * spin box for the digit count and an edit for each text field. Each change the person types into
 * an origin edit is reported through the callback given to the constructor. Once the caller has
 * run the dialog, Saisie reads every control back into a fresh Saisie_Parametres, so the values
 * passed in are never changed.
 */
#include "Parametre.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Fenetres.h"

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace

TFParametre::TFParametre(const zav::Saisie_Parametres& valeurs, std::function<void()> origine_modifiee,
                         QWidget* parent)
    : QDialog(parent), origine_modifiee_(std::move(origine_modifiee)) {
  setWindowTitle("Paramètres");
  auto* vertical = new QVBoxLayout(this);

  auto* unite = new QGroupBox("Unité angulaire");
  unite->setObjectName("RGUniteAng");
  auto* boutons_unite = new QVBoxLayout(unite);
  const char* libelles[3] = {"Grades", "Degrés sexagésimaux", "Degés décimaux"};
  for (int i = 0; i < 3; ++i) {
    RGUniteAng[i] = new QRadioButton(libelles[i]);
    boutons_unite->addWidget(RGUniteAng[i]);
  }
  // An angle unit outside 1 to 3 checks the first button, Grades: a value of 0 or 4 gives index 0.
  const int choix = valeurs.UniteAngle >= 1 && valeurs.UniteAngle <= 3 ? valeurs.UniteAngle - 1 : 0;
  RGUniteAng[choix]->setChecked(true);

  auto* champs = new QFormLayout;
  SEChiffres = new QSpinBox;
  SEChiffres->setObjectName("SEChiffres");
  // A digit count outside 0 to 10 is shown clamped into that range by the spin box, and Saisie
  // then returns the clamped value.
  SEChiffres->setRange(0, 10);
  SEChiffres->setValue(valeurs.NbChiffres);
  LELatitude = new QLineEdit(Q(valeurs.Latitude));
  LELatitude->setObjectName("LELatitude");
  LECoefRefrac = new QLineEdit(Q(valeurs.CoefRefraction));
  LECoefRefrac->setObjectName("LECoefRefrac");
  champs->addRow("Chiffres significatifs", SEChiffres);
  champs->addRow("Latitude moyenne", LELatitude);
  champs->addRow("Coefficient de réfraction", LECoefRefrac);

  auto* origine = new QGroupBox("Origine de la projection");
  origine->setObjectName("GBOrigine");
  auto* champs_origine = new QFormLayout(origine);
  const char* axes[3] = {"X", "Y", "Z"};
  for (int k = 0; k < 3; ++k) {
    LEOrigine[k] = new QLineEdit(Q(valeurs.Origine[k]));
    LEOrigine[k]->setObjectName(QString("LEOrigine") + axes[k]);
    champs_origine->addRow(axes[k], LEOrigine[k]);
    // textEdited is sent only for changes made by the person, not for the text set above, so the
    // callback never fires when the dialog merely opens.
    connect(LEOrigine[k], &QLineEdit::textEdited, this, &TFParametre::LEOrigineChange);
  }

  auto* haut = new QHBoxLayout;
  haut->addWidget(unite);
  haut->addLayout(champs);
  vertical->addLayout(haut);
  vertical->addWidget(origine);

  auto* BitBtn1 = plateforme::Bouton_Standard(plateforme::Genre_Bouton::OK);
  auto* BitBtn2 = plateforme::Bouton_Standard(plateforme::Genre_Bouton::Abandon);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn2->setObjectName("BitBtn2");
  // Enter in any edit accepts the dialog.
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(BitBtn1);
  boutons->addWidget(BitBtn2);
  vertical->addLayout(boutons);
  // The numbers stand to the right of their edits, as in the files.
  for (QLineEdit* e : {LELatitude, LECoefRefrac, LEOrigine[0], LEOrigine[1], LEOrigine[2]})
    e->setAlignment(Qt::AlignRight);
  SEChiffres->setAlignment(Qt::AlignRight);
}

void TFParametre::LEOrigineChange() {
  // With no callback given, a typed origin is noticed by nobody.
  if (origine_modifiee_) origine_modifiee_();
}

zav::Saisie_Parametres TFParametre::Saisie() const {
  zav::Saisie_Parametres s;
  // The unit returned is the number, 1 to 3, of the checked button; the three buttons share their
  // group box, so checking one unchecks the others.
  for (int i = 0; i < 3; ++i)
    if (RGUniteAng[i]->isChecked()) s.UniteAngle = i + 1;
  s.NbChiffres = SEChiffres->value();
  // Latitude, refraction and origin go back as the text typed, unparsed.
  s.Latitude = S(LELatitude->text());
  s.CoefRefraction = S(LECoefRefrac->text());
  for (int k = 0; k < 3; ++k) s.Origine[k] = S(LEOrigine[k]->text());
  return s;
}
