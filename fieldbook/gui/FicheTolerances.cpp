/*
 * Edits the field book's tolerances in place. The three texts come from Textes_Tolerances. Every
 * way out of the dialog, OK or close, goes through FormClose. FormClose writes the texts back with
 * Lit_Tolerances, and it shows a message and keeps the dialog open when they do not convert.
 */
#include "FicheTolerances.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Carnet.h"
#include "Fenetres.h"
#include "Dialogues.h"

TFormTolerances::TFormTolerances(Tolerances& tolerances, QWidget* parent)
    : QDialog(parent), tolerances_(tolerances) {
  setObjectName("FormTolerances");
  setWindowTitle("Tolerances");
  auto* formulaire = new QFormLayout;
  EPlani = new QLineEdit(this);
  EAlti = new QLineEdit(this);
  EDist = new QLineEdit(this);
  EPlani->setObjectName("EPlani");
  EAlti->setObjectName("EAlti");
  EDist->setObjectName("EDist");
  for (QLineEdit* e : {EPlani, EAlti, EDist}) e->setAlignment(Qt::AlignRight);
  formulaire->addRow(QString::fromUtf8("Horizontal (mgr)"), EPlani);
  formulaire->addRow(QString::fromUtf8("Vertical (mgr)"), EAlti);
  formulaire->addRow(QString::fromUtf8("Distance (mm)"), EDist);
  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  // This connects to the overridden accept, so OK parses before closing.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  auto* tout = new QVBoxLayout(this);
  tout->addLayout(formulaire);
  tout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
  auto textes = Textes_Tolerances(tolerances_);
  EPlani->setText(QString::fromStdString(textes[0]));
  EAlti->setText(QString::fromStdString(textes[1]));
  EDist->setText(QString::fromStdString(textes[2]));
}

bool TFormTolerances::FormClose() {
  std::array<std::string, 3> textes = {EPlani->text().toStdString(), EAlti->text().toStdString(),
                                       EDist->text().toStdString()};
  // The order of the texts, horizontal, vertical, distance, matches the order in which
  // Textes_Tolerances gave them.
  if (Lit_Tolerances(textes, tolerances_)) return true;
  plateforme::Signale(this, QString::fromUtf8(Titre_Carnex), QString::fromUtf8(Erreur_Saisie_Numerique));
  return false;
}

void TFormTolerances::accept() {
  if (FormClose()) QDialog::accept();
}

// The close box (and Escape) parses too: the dialog is never left with an invalid field.
void TFormTolerances::reject() {
  // Closing therefore keeps the values typed, just as OK does; it never discards them.
  if (FormClose()) QDialog::reject();
}
