/*
 * Sets the run's settings through a dialog used in three steps: Remplit copies the settings into
 * the controls, the dialog runs, and after OK Prend_Valeurs writes them back. Only edits the
 * person changed are read: Remplit clears every modified flag, and Verifie parses just the flagged
 * reals into private fields. Verifie, called from done on a positive result, also requires the
 * three origin edits to be all filled or all empty. With no origin, it requires a scale factor of
 * 1.
 */
#include "Parametre.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "Chantier.h"
#include "Fenetres.h"
#include "Nombres.h"
#include "Preparation.h"
#include "Projet.h"
#include "Revue_Residus.h"

namespace {

using plateforme::Q;
using plateforme::S;

// The edit has no parent; adding it to a layout later parents it to the dialog.
QLineEdit* Edit_Nombre(const char* nom) {
  auto* e = new QLineEdit;
  e->setObjectName(nom);
  e->setAlignment(Qt::AlignRight);
  return e;
}

// A field 12 characters wide with `decimales` decimals, the "%12.4f" or "%12.8f" that the header
// describes.
QString Fixe(double v, int decimales) { return Q(plateforme::Format_Fixe(v, 12, decimales)); }

}  // namespace

TFParametre::TFParametre(QWidget* owner) : QDialog(owner) {
  setObjectName("FParametre");
  setWindowTitle("Paramètres");
  setFont(plateforme::Police_Fenetre());

  RGUniteAng = new QGroupBox("Unité angulaire");
  RGUniteAng->setObjectName("RGUniteAng");
  auto* unites = new QVBoxLayout(RGUniteAng);
  const char* libelles[3] = {"Grades", "Degrés sexagésimaux", "Degés décimaux"};
  for (int i = 0; i < 3; ++i) {
    Unites[i] = new QRadioButton(libelles[i]);
    unites->addWidget(Unites[i]);
  }
  unites->addStretch();
  // Grades is checked until Remplit picks the settings' unit.
  Unites[0]->setChecked(true);

  LChiffres = new QLabel("Chiffres significatifs");
  SEChiffres = new QSpinBox;
  SEChiffres->setObjectName("SEChiffres");
  SEChiffres->setRange(0, 10);
  SEChiffres->setValue(3);
  SEChiffres->setAlignment(Qt::AlignRight);
  LChiffres->setBuddy(SEChiffres);
  LELatitude = Edit_Nombre("LELatitude");
  LEEchelle = Edit_Nombre("LEEchelle");
  LECoefRefrac = Edit_Nombre("LECoefRefrac");
  LELatitude->setText("45");
  LEEchelle->setText("1.000000");
  LECoefRefrac->setText("0.12");
  auto* reglages = new QFormLayout;
  reglages->addRow(LChiffres, SEChiffres);
  reglages->addRow("Latitude moyenne", LELatitude);
  reglages->addRow("Facteur d'échelle", LEEchelle);
  reglages->addRow("Coefficient de réfraction", LECoefRefrac);

  GBOrigine = new QGroupBox("Origine de la projection");
  GBOrigine->setObjectName("GBOrigine");
  auto* origine = new QFormLayout(GBOrigine);
  LEOrigineX = Edit_Nombre("LEOrigineX");
  LEOrigineY = Edit_Nombre("LEOrigineY");
  LEOrigineZ = Edit_Nombre("LEOrigineZ");
  // Empty edits: the origin that each run computes from its points. Three values make it
  // given; emptying the three goes back to the computed one.
  for (QLineEdit* e : {LEOrigineX, LEOrigineY, LEOrigineZ}) e->setPlaceholderText("automatique");
  origine->addRow("X", LEOrigineX);
  origine->addRow("Y", LEOrigineY);
  origine->addRow("Z", LEOrigineZ);
  // This also fires on the setText calls in Remplit, which is why Remplit resets origine_modifiee_
  // afterwards.
  for (QLineEdit* e : {LEOrigineX, LEOrigineY, LEOrigineZ})
    connect(e, &QLineEdit::textChanged, this, &TFParametre::LEOrigineChange);

  CBListingComplet = new QCheckBox("Listing complet");
  CBListingComplet->setObjectName("CBListingComplet");

  BitBtn1 = plateforme::Bouton_Standard(plateforme::Genre_Bouton::OK);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = plateforme::Bouton_Standard(plateforme::Genre_Bouton::Annuler);
  BitBtn2->setObjectName("BitBtn2");
  // Both buttons go through done, so only OK meets Verifie.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(Modal_OK); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(Modal_Annuler); });

  auto* grille = new QGridLayout(this);
  grille->addWidget(RGUniteAng, 0, 0);
  grille->addLayout(reglages, 0, 1);
  grille->addWidget(GBOrigine, 1, 0, 1, 2);
  grille->addWidget(CBListingComplet, 2, 0, 1, 2);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(BitBtn1);
  boutons->addWidget(BitBtn2);
  grille->addLayout(boutons, 3, 0, 1, 2);
  grille->setColumnStretch(1, 1);
  setSizeGripEnabled(true);
}

void TFParametre::Remplit(const Donnees& d) {
  // Radio button i stands for unit i + 1, the same mapping Prend_Valeurs uses. A unit outside the
  // range falls back to grades.
  const int unite = d.UniteAngle >= Unite_Grade && d.UniteAngle <= Unite_Degre ? d.UniteAngle : Unite_Grade;
  Unites[unite - 1]->setChecked(true);
  SEChiffres->setValue(d.NbChiffres);
  LELatitude->setText(Fixe(d.Latitude, 4));
  LECoefRefrac->setText(Fixe(d.CoefRefraction, 4));
  LEEchelle->setText(Fixe(d.Echelle, 8));
  // Keeps the full scale so the check for a scale without an origin in Verifie works even when
  // LEEchelle is never edited.
  echelle_ = d.Echelle;
  if (d.OrigineDonnee) {
    LEOrigineX->setText(Fixe(d.Origine[0], 4));
    LEOrigineY->setText(Fixe(d.Origine[1], 4));
    LEOrigineZ->setText(Fixe(d.Origine[2], 4));
    // The exact origin, so that an untouched edit is not read back from its rounded text.
    for (int k = 0; k < 3; ++k) origine_[k] = d.Origine[static_cast<size_t>(k)];
    origine_remplie_ = true;
  }
  // The setText calls above set this through LEOrigineChange; clearing it makes only later edits
  // count.
  origine_modifiee_ = false;
  CBListingComplet->setChecked(false);
  // What the filling wrote is not the person's: only later edits are read back.
  for (QLineEdit* e : {LELatitude, LECoefRefrac, LEEchelle, LEOrigineX, LEOrigineY, LEOrigineZ}) e->setModified(false);
}

void TFParametre::LEOrigineChange() { origine_modifiee_ = true; }

bool TFParametre::Valeur(QLineEdit* edit, const QString& champ, double& v) {
  const std::string texte = S(edit->text().trimmed());
  // The trimmed text must parse and be finite; on failure the message names the field and the edit
  // is focused with its text selected.
  if (plateforme::Lit_Reel(texte, v) && std::isfinite(v)) return true;
  plateforme::Message(this, "Paramètres",
                      QString("« %1 » n'est pas un nombre pour « %2 ».").arg(edit->text().trimmed(), champ),
                      QMessageBox::Warning);
  edit->setFocus();
  edit->selectAll();
  return false;
}

bool TFParametre::Verifie() {
  auto hors_limites = [this](QLineEdit* edit, const QString& champ, const QString& raison) {
    plateforme::Message(this, "Paramètres",
                        QString("« %1 » ne convient pas pour « %2 » : %3.").arg(edit->text().trimmed(), champ, raison),
                        QMessageBox::Warning);
    edit->setFocus();
    edit->selectAll();
    return false;
  };
  // An untouched edit is not parsed: its field stays unused, and Prend_Valeurs leaves d's value as
  // it was.
  if (LELatitude->isModified()) {
    if (!Valeur(LELatitude, "Latitude moyenne", latitude_)) return false;
    // The settings hold floats, and Prend_Valeurs casts to float. A double such as 1e39 parses as
    // finite but becomes infinite as a float, so it is refused here.
    if (!std::isfinite(static_cast<float>(latitude_)) || !Latitude_Valide(static_cast<float>(latitude_)))
      return hors_limites(LELatitude, "Latitude moyenne", "la latitude s'écrit en DD.MMSS, de -90 à 90 degrés");
  }
  if (LEEchelle->isModified()) {
    if (!Valeur(LEEchelle, "Facteur d'échelle", echelle_)) return false;
    if (!Echelle_Valide(echelle_))
      return hors_limites(LEEchelle, "Facteur d'échelle",
                          QString("un facteur d'échelle de projection est compris entre %1 et %2")
                              .arg(Q(plateforme::Format_Fixe(Echelle_Minimale, 0, 1)),
                                   Q(plateforme::Format_Fixe(Echelle_Maximale, 0, 1))));
  }
  if (LECoefRefrac->isModified()) {
    if (!Valeur(LECoefRefrac, "Coefficient de réfraction", refraction_)) return false;
    // Same float test as the latitude; the refraction has no other range check.
    if (!std::isfinite(static_cast<float>(refraction_)))
      return hors_limites(LECoefRefrac, "Coefficient de réfraction", "la valeur est trop grande");
  }
  // The origin: three empty edits for the computed one, three values for a given one.
  QLineEdit* edits[3] = {LEOrigineX, LEOrigineY, LEOrigineZ};
  const char* noms[3] = {"X", "Y", "Z"};
  int vides = 0;
  for (QLineEdit* e : edits)
    if (e->text().trimmed().isEmpty()) ++vides;
  // Mixed fields are refused. For example, with X and Y filled and Z empty, vides is 1 and the
  // focus goes to Z, the first empty edit in X, Y, Z order.
  if (vides > 0 && vides < 3) {
    QLineEdit* vide = *std::find_if(std::begin(edits), std::end(edits),
                                    [](QLineEdit* e) { return e->text().trimmed().isEmpty(); });
    plateforme::Message(this, "Paramètres",
                        "« Origine de la projection » : donnez X, Y et Z, ou videz les trois champs "
                        "pour l'origine calculée sur les points.",
                        QMessageBox::Warning);
    vide->setFocus();
    return false;
  }
  // Set before the coordinate checks. If one of them fails, done keeps the dialog open, and the
  // next OK runs Verifie again.
  origine_donnee_ = vides == 0;
  if (origine_donnee_) {
    for (int k = 0; k < 3; ++k) {
      const QString champ = QString("Origine de la projection ") + noms[k];
      // An edit that shows the origin of the settings and was left alone keeps its exact
      // value; the others are read whole.
      if (!origine_remplie_ || edits[k]->isModified())
        if (!Valeur(edits[k], champ, origine_[k])) return false;
      // Each coordinate is range-checked, whether it was read from the edit or kept from the
      // settings.
      if (!plateforme::Origine_Valide(origine_[k]))
        return hors_limites(edits[k], champ,
                            "une coordonnée de l'origine est comprise entre -100000000 et 100000000 m");
    }
  } else if (echelle_ != 1) {
    // The project keeps a scale factor only on the line after its origin's.
    QLineEdit* edit = LEEchelle->isModified() || !origine_modifiee_ ? LEEchelle : LEOrigineX;
    plateforme::Message(this, "Paramètres",
                        QString("« Facteur d'échelle » : un facteur d'échelle autre que 1 (%1) demande une "
                                "origine donnée ; donnez l'origine de la projection, ou remettez le facteur à 1.")
                            .arg(LEEchelle->text().trimmed()),
                        QMessageBox::Warning);
    edit->setFocus();
    edit->selectAll();
    return false;
  }
  return true;
}

void TFParametre::done(int resultat) {
  // A failed check returns without closing. A non-positive result closes at once.
  if (Resultat_Positif(resultat) && !Verifie()) return;
  QDialog::done(resultat);
}

// Esc and the close box take the cancel path, so nothing is checked and nothing is taken.
void TFParametre::reject() { done(Modal_Annuler); }

void TFParametre::Prend_Valeurs(Donnees& d) const {
  for (int i = 0; i < 3; ++i)
    if (Unites[i]->isChecked()) d.UniteAngle = i + 1;
  d.NbChiffres = SEChiffres->value();
  // Each field is taken only when its edit was changed; a value that was only displayed keeps its
  // unrounded value in d.
  if (LELatitude->isModified()) d.Latitude = static_cast<float>(latitude_);
  if (LECoefRefrac->isModified()) d.CoefRefraction = static_cast<float>(refraction_);
  if (LEEchelle->isModified()) d.Echelle = echelle_;
  if (origine_donnee_) {
    for (int k = 0; k < 3; ++k) d.Origine[static_cast<size_t>(k)] = origine_[k];
    d.OrigineDonnee = true;
  } else {
    // With the three edits empty, the origin goes to Origine_Automatique, the case the
    // "automatique" placeholder shows.
    Origine_Automatique(d);
  }
  d.ListingComplet = CBListingComplet->isChecked();
}
