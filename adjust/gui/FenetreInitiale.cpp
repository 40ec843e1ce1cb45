#include "FenetreInitiale.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "Chantier.h"
#include "Fichiers.h"
#include "Registre.h"

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace

TFInitial::TFInitial(Donnees& d, QWidget* parent) : QMainWindow(parent), d_(d) {
  setWindowTitle("Quilom");
  resize(494, 341);

  F1 = menuBar()->addMenu("Chantier");
  F1->addAction("Quitter", this, &TFInitial::Quitter1Click);

  auto* centre = new QWidget(this);
  auto* vertical = new QVBoxLayout(centre);
  auto* noms = new QFormLayout;
  LEPoint = new QLineEdit;
  LEMes = new QLineEdit;
  LELis = new QLineEdit;
  LEPoint->setObjectName("LEPoint");
  LEMes->setObjectName("LEMes");
  LELis->setObjectName("LELis");
  noms->addRow("Fichier de coordonnées", LEPoint);
  noms->addRow("Fichier d'observations", LEMes);
  noms->addRow("Fichiers de sortie", LELis);
  vertical->addLayout(noms);

  auto* options = new QGroupBox("Options");
  auto* cases = new QVBoxLayout(options);
  CBCompense = new QCheckBox("Compenser");
  CBInverse = new QCheckBox("Inverser la matrce normale");
  CBSauveInverse = new QCheckBox("Sauvegarder l'inverse");
  CBSimuler = new QCheckBox("Simuler");
  CBCompense->setObjectName("CBCompense");
  CBInverse->setObjectName("CBInverse");
  CBSauveInverse->setObjectName("CBSauveInverse");
  CBSimuler->setObjectName("CBSimuler");
  CBCompense->setChecked(true);
  CBSauveInverse->setEnabled(false);
  for (QCheckBox* c : {CBCompense, CBInverse, CBSauveInverse, CBSimuler}) cases->addWidget(c);
  connect(CBCompense, &QCheckBox::clicked, this, &TFInitial::CBCompenseClick);
  connect(CBInverse, &QCheckBox::clicked, this, &TFInitial::CBInverseClick);

  auto* boutons = new QHBoxLayout;
  BBCalcul = new QPushButton("calcul");
  BBCalcul->setObjectName("BBCalcul");
  auto* fermer = new QPushButton("Fermer");
  connect(BBCalcul, &QPushButton::clicked, this, &TFInitial::BBCalculClick);
  connect(fermer, &QPushButton::clicked, this, &TFInitial::Quitter1Click);
  boutons->addWidget(options);
  auto* colonne = new QVBoxLayout;
  colonne->addStretch();
  colonne->addWidget(BBCalcul);
  colonne->addWidget(fermer);
  boutons->addLayout(colonne);
  vertical->addLayout(boutons);
  setCentralWidget(centre);

  const int largeurs[4] = {100, 100, 100, 50};
  for (int i = 0; i < 4; ++i) {
    panneaux_[i] = new QLabel;
    panneaux_[i]->setMinimumWidth(largeurs[i]);
    statusBar()->addWidget(panneaux_[i]);
  }

  FormCreate();
}

void TFInitial::FormCreate() {
  // The last project recorded by this program or by the approximate-coordinates one.
  if (auto fichier = plateforme::Lit_Registre("Fichier"); fichier && !fichier->empty()) d_.NomChantier = *fichier;
  if (plateforme::Fichier_Existe(d_.DossierCourant, d_.NomChantier)) {
    Lit_Config(d_, *this);
    Affiche_Noms();
    F1->addSeparator();
    F1->addAction(Q(d_.NomChantier), this, &TFInitial::FMenuClick);
  }
}

void TFInitial::Affiche_Noms() {
  LEPoint->setText(Q(d_.NomCoordonnees));
  LEMes->setText(Q(d_.NomObservations));
  LELis->setText(Q(plateforme::Sans_Extension(d_.NomSortie)));
}

void TFInitial::FMenuClick() {
  Lit_Config(d_, *this);
  Affiche_Noms();
}

void TFInitial::CBCompenseClick() {
  CBInverse->setEnabled(CBCompense->isChecked());
  CBInverse->setChecked(false);
  CBInverseClick();
}

void TFInitial::CBInverseClick() {
  CBSauveInverse->setEnabled(CBInverse->isChecked());
  CBSauveInverse->setChecked(false);
}

void TFInitial::Quitter1Click() { close(); }

void TFInitial::BBCalculClick() {
  if (en_calcul_ || ferme_) return;
  Demande_Calcul demande;
  demande.Coordonnees = S(LEPoint->text());
  demande.Observations = S(LEMes->text());
  demande.Sortie = S(LELis->text());
  demande.Compenser = CBCompense->isChecked();
  demande.Inverser = CBInverse->isChecked();
  demande.SauveInverse = CBSauveInverse->isChecked();
  demande.Simuler = CBSimuler->isChecked();

  en_calcul_ = true;
  centralWidget()->setEnabled(false);
  Statut_Calcul statut = ::BBCalculClick(d_, *this, demande);
  en_calcul_ = false;
  centralWidget()->setEnabled(true);

  // A run refused before it started: the person may correct the names and try again.
  if (Fenetre_Reste_Ouverte(statut)) return;
  code_sortie_ = ::Code_Sortie(statut);
  close();
}

void TFInitial::closeEvent(QCloseEvent* e) {
  d_.Fermeture_Demandee = true;
  if (en_calcul_) {
    // The run sees the request at its next message pump, stops, and closes the window.
    e->ignore();
    return;
  }
  if (!ferme_) {
    ferme_ = true;
    plateforme::Ecrit_Registre("Fichier", d_.NomChantier);
  }
  e->accept();
}

void TFInitial::Boite_Message(const std::string& texte) { QMessageBox::information(this, "Quilom", Q(texte)); }

void TFInitial::Montre_Messages(const std::vector<std::string>& lignes) {
  QDialog FMemo(this);
  FMemo.setWindowTitle("Quilom");
  FMemo.resize(503, 361);
  auto* disposition = new QVBoxLayout(&FMemo);
  auto* Memo = new QPlainTextEdit;
  Memo->setObjectName("Memo");
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QString texte;
  for (const std::string& l : lignes) {
    if (!texte.isEmpty()) texte += '\n';
    texte += Q(l);
  }
  Memo->setPlainText(texte);
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(ok, &QDialogButtonBox::accepted, &FMemo, &QDialog::accept);
  disposition->addWidget(Memo);
  disposition->addWidget(ok);
  FMemo.exec();
}

void TFInitial::Panneau(int numero, const std::string& texte) {
  if (numero < 0 || numero > 3) return;
  panneaux_[numero]->setText(Q(texte));
  panneaux_[numero]->repaint();
}

bool TFInitial::Pompe() {
  QApplication::processEvents();
  return d_.Fermeture_Demandee;
}

Choix_Revue TFInitial::Revue_Residus(Donnees&) { return Choix_Revue::Accepter; }
