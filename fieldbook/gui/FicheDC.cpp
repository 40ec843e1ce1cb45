/*
 * Builds the import-precision dialog from a Saisie_Import. Each "typed value" edit is enabled only
 * while the second radio item of its group is checked. On OK, the edits are converted through
 * Lit_Saisie_Import, and the dialog closes only when that succeeds. Saisie reads the choices as
 * shown back into a Saisie_Import. Precisions gives what OK took, or what Precisions_En_Vigueur
 * set when OK never succeeded.
 */
#include "FicheDC.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Carnet.h"
#include "Fenetres.h"

namespace {

// A group: the radio group with "Lue dans le fichier" and a second item beside the edit of
// the typed value, then the second edit with its label.
QGroupBox* Groupe(QWidget* parent, const char* titre, const char* titre_radio, QButtonGroup*& radios,
                  QLineEdit*& valeur, QLineEdit*& second, const char* libelle_second, const char* nom) {
  auto* g = new QGroupBox(QString::fromUtf8(titre), parent);
  auto* grille = new QGridLayout(g);
  auto* rg = new QGroupBox(QString::fromUtf8(titre_radio), g);
  auto* grille_rg = new QGridLayout(rg);
  // The button group belongs to the outer box, not to the radio box. Ids 0 and 1 are what
  // checkedId returns, so Saisie stores 0 for "Lue dans le fichier" and 1 for a typed value.
  radios = new QButtonGroup(g);
  radios->setObjectName(QString("RG") + nom);
  auto* lue = new QRadioButton(QString::fromUtf8("Lue dans le fichier"), rg);
  // The second radio item has no text: the edit placed beside it stands for it.
  auto* saisie = new QRadioButton(rg);
  radios->addButton(lue, 0);
  radios->addButton(saisie, 1);
  valeur = new QLineEdit(rg);
  grille_rg->addWidget(lue, 0, 0, 1, 2);
  grille_rg->addWidget(saisie, 1, 0);
  grille_rg->addWidget(valeur, 1, 1);
  // The radio box spans both rows of column 0; the second edit's label and the edit sit in column
  // 1, rows 0 and 1.
  grille->addWidget(rg, 0, 0, 2, 1);
  second = new QLineEdit(g);
  grille->addWidget(new QLabel(QString::fromUtf8(libelle_second), g), 0, 1);
  grille->addWidget(second, 1, 1);
  return g;
}

}  // namespace

TFormDC::TFormDC(const Saisie_Import& s, QWidget* parent) : QDialog(parent) {
  setObjectName("FormDC");
  setWindowTitle(QString::fromStdString(s.Titre));
  auto* tout = new QVBoxLayout(this);
  tout->addWidget(Groupe(this, "Précision horizontale", " Instrument (mgr) ", RGHorz, EHorzPrec, EPtHorz,
                         "Point (mm) ", "Horz"));
  tout->addWidget(Groupe(this, "Précision verticale", " Instrument (mgr) ", RGVert, EVertPrec, EPtVert,
                         "Point (mm) ", "Vert"));
  tout->addWidget(Groupe(this, "Précision des distances", "Constante (mm)", RGDist, EDistCste, EDistPpm,
                         "Prop (ppm)", "Dist"));
  // Groupe names only the button group ("RG" plus the suffix, as in "RGHorz"), so the edits are
  // named here.
  EHorzPrec->setObjectName("EHorzPrec");
  EPtHorz->setObjectName("EPtHorz");
  EVertPrec->setObjectName("EVertPrec");
  EPtVert->setObjectName("EPtVert");
  EDistCste->setObjectName("EDistCste");
  EDistPpm->setObjectName("EDistPpm");
  Moyenne = new QCheckBox(QString::fromUtf8("Moyenner CG/CG"), this);
  Moyenne->setChecked(true);
  tout->addWidget(Moyenne);
  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  tout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
  connect(BitBtn1, &QPushButton::clicked, this, &TFormDC::BitBtn1Click);
  connect(RGHorz, &QButtonGroup::idClicked, this, &TFormDC::RGHorzClick);
  connect(RGVert, &QButtonGroup::idClicked, this, &TFormDC::RGVertClick);
  connect(RGDist, &QButtonGroup::idClicked, this, &TFormDC::RGDistClick);

  EHorzPrec->setText(QString::fromStdString(s.EHorzPrec));
  EPtHorz->setText(QString::fromStdString(s.EPtHorz));
  EVertPrec->setText(QString::fromStdString(s.EVertPrec));
  EPtVert->setText(QString::fromStdString(s.EPtVert));
  EDistCste->setText(QString::fromStdString(s.EDistCste));
  EDistPpm->setText(QString::fromStdString(s.EDistPpm));
  // Any value other than 1 checks "Lue dans le fichier": RGDist 0 or 2 both select button 0.
  RGHorz->button(s.RGHorz == 1 ? 1 : 0)->setChecked(true);
  RGVert->button(s.RGVert == 1 ? 1 : 0)->setChecked(true);
  RGDist->button(s.RGDist == 1 ? 1 : 0)->setChecked(true);
  // setChecked does not emit idClicked, so the handlers are called directly here to enable or
  // disable the edits once.
  RGHorzClick();
  RGVertClick();
  RGDistClick();
}

// Only the instrument-precision edit follows the radio item; the centring or ppm edit beside it is
// always enabled.
void TFormDC::RGHorzClick() { EHorzPrec->setEnabled(RGHorz->checkedId() == 1); }
void TFormDC::RGVertClick() { EVertPrec->setEnabled(RGVert->checkedId() == 1); }
void TFormDC::RGDistClick() { EDistCste->setEnabled(RGDist->checkedId() == 1); }

Saisie_Import TFormDC::Saisie() const {
  Saisie_Import s;
  // The caption goes back out unchanged, so a Saisie_Import given in comes back out with the same
  // title.
  s.Titre = windowTitle().toStdString();
  s.RGHorz = RGHorz->checkedId();
  s.RGVert = RGVert->checkedId();
  s.RGDist = RGDist->checkedId();
  s.EHorzPrec = EHorzPrec->text().toStdString();
  s.EPtHorz = EPtHorz->text().toStdString();
  s.EVertPrec = EVertPrec->text().toStdString();
  s.EPtVert = EPtVert->text().toStdString();
  s.EDistCste = EDistCste->text().toStdString();
  s.EDistPpm = EDistPpm->text().toStdString();
  return s;
}

// The values are taken only when every edit in use converts; otherwise the dialog stays.
void TFormDC::BitBtn1Click() {
  // On failure the message is shown and exec does not return, so the user can correct the fields.
  if (!Lit_Saisie_Import(Saisie(), precisions_)) {
    plateforme::Signale(this, QString::fromUtf8(Titre_Carnex), QString::fromUtf8(Erreur_Saisie_Numerique));
    return;
  }
  // Only this path accepts the dialog; Escape or the close box reject it and leave precisions_ as
  // Precisions_En_Vigueur set it.
  accept();
}
