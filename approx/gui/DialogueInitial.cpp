#include "DialogueInitial.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <initializer_list>

#include "Calcul_Depart.h"
#include "Ecriture_Zav.h"
#include "Fenetres.h"
#include "Fichiers.h"
#include "Initialisation.h"
#include "Parametre.h"
#include "Projet_Zav.h"
#include "Registre.h"
#include "Zav.h"

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// The Windows colour values of the account's three colours.
constexpr uint32_t Couleurs[3] = {0x000000, 0x0000FF, 0x008000};

}  // namespace

QColor Couleur_Windows(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

TFInitial::TFInitial(zav::Donnees& d, QWidget* parent) : QMainWindow(parent), d_(d) {
  setWindowTitle(QString::fromUtf8(Legende_Zav));
  resize(720, 560);

  F1 = menuBar()->addMenu("Chantier");
  F1->addAction("Nouveau", this, &TFInitial::Nouveau1Click)->setObjectName("Nouveau1");
  F1->addAction("Ouvrir", this, &TFInitial::OuvrirChantier1Click)->setObjectName("OuvrirChantier1");
  F1->addAction("Quitter", this, &TFInitial::Quitter1Click)->setObjectName("Quitter1");
  menuBar()->addAction("Paramètres", this, &TFInitial::Paramtres1Click)->setObjectName("Paramtres1");

  auto* centre = new QWidget(this);
  auto* vertical = new QVBoxLayout(centre);
  auto* noms = new QFormLayout;
  noms->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  LEPoint = new QLineEdit;
  LEMes = new QLineEdit;
  LELis = new QLineEdit;
  LEPoint->setObjectName("LEPoint");
  LEMes->setObjectName("LEMes");
  LELis->setObjectName("LELis");
  noms->addRow("Fichier de coordonnées", LEPoint);
  noms->addRow("Fichier d'observations", LEMes);
  noms->addRow("Fichiers de sortie", LELis);
  for (QLineEdit* e : {LEPoint, LEMes, LELis}) e->installEventFilter(this);

  auto* ligne = new QHBoxLayout;
  BBCalcul = plateforme::Bouton_Standard(plateforme::Genre_Bouton::OK, "Initialisation");
  BBCalcul->setObjectName("BBCalcul");
  BBFini = plateforme::Bouton_Standard(plateforme::Genre_Bouton::Abandon, "Terminer");
  BBFini->setObjectName("BBFini");
  connect(BBCalcul, &QPushButton::clicked, this, &TFInitial::BBCalculClick);
  connect(BBFini, &QPushButton::clicked, this, &TFInitial::Quitter1Click);
  LDepart = new QLabel("Point de départ");
  LDepart->setObjectName("LDepart");
  LDepart->setAlignment(Qt::AlignCenter);
  CBDepart = new QComboBox;
  CBDepart->setObjectName("CBDepart");
  CBDepart->setEditable(true);
  // A name typed in the edit part is never added to the list; the computation starts when a
  // name is chosen from the list or confirmed with Enter, not at every key.
  CBDepart->setInsertPolicy(QComboBox::NoInsert);
  CBDepart->setMinimumContentsLength(10);
  // A keyboard's keys reach the combo box, which has the focus and hands them to its edit
  // part itself (past the edit's filters): Enter is heard on the box, and on the edit for
  // keys sent to it directly.
  CBDepart->installEventFilter(this);
  CBDepart->lineEdit()->installEventFilter(this);
  // Leaving the box starts nothing: its own end of editing would choose the item of the name
  // typed (whatever its case) and start a second run when the focus leaves it.
  QObject::disconnect(CBDepart->lineEdit(), &QLineEdit::editingFinished, CBDepart, nullptr);
  connect(CBDepart, &QComboBox::activated, this, &TFInitial::CBDepartChange);
  LDepart->setEnabled(false);
  CBDepart->setEnabled(false);
  ligne->addWidget(BBCalcul);
  ligne->addStretch();
  ligne->addWidget(LDepart);
  ligne->addWidget(CBDepart);
  ligne->addStretch();
  ligne->addWidget(BBFini);

  Memo = new QPlainTextEdit;
  Memo->setObjectName("Memo");
  Memo->setReadOnly(true);
  // The account is only ever appended to: no undo history kept.
  Memo->setUndoRedoEnabled(false);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont police("Lucida Console", 8);
  police.setStyleHint(QFont::Monospace);
  police.setFixedPitch(true);
  Memo->setFont(police);
  for (int couleur = 0; couleur < 3; ++couleur) formats_[couleur].setForeground(Couleur_Windows(Couleurs[couleur]));

  vertical->addLayout(noms);
  vertical->addLayout(ligne);
  vertical->addWidget(Memo, 1);
  setCentralWidget(centre);
  plateforme::Ouvre_Dans_L_Ecran(*this);

  FormCreate();
}

void TFInitial::FormCreate() {
  // The last project closed by this program or by the adjustment program.
  if (auto fichier = plateforme::Lit_Registre("Fichier")) d_.NomChantier = *fichier;
  if (plateforme::Fichier_Existe(d_.DossierCourant, d_.NomChantier)) {
    zav::Lit_Config(d_, *this);
    Affiche_Noms();
    F1->addSeparator();
    F1->addAction(Q(d_.NomChantier), this, &TFInitial::FMenuClick)->setObjectName("FMenu");
  }
}

void TFInitial::Affiche_Noms() {
  LEPoint->setText(Q(d_.NomCoordonnees));
  LEMes->setText(Q(d_.NomObservations));
  LELis->setText(Q(plateforme::Sans_Extension(d_.NomSortie)));
}

void TFInitial::Affiche(const std::string& texte, int32_t couleur) {
  attente_.push_back({Q(texte), couleur >= 0 && couleur <= 2 ? couleur : 0});
  if (!en_calcul_) Montre_Attente();
}

void TFInitial::Montre_Attente() {
  if (attente_.empty()) return;
  QTextCursor curseur(Memo->document());
  curseur.movePosition(QTextCursor::End);
  curseur.beginEditBlock();
  for (const Ligne_Attente& ligne : attente_) {
    if (!Memo->document()->isEmpty()) curseur.insertBlock();
    curseur.insertText(ligne.texte, formats_[ligne.couleur]);
  }
  curseur.endEditBlock();
  attente_.clear();
  Memo->verticalScrollBar()->setValue(Memo->verticalScrollBar()->maximum());
}

bool TFInitial::Pompe() {
  if (!bloque_) Bloque_Controles(true);
  Montre_Attente();
  QApplication::processEvents();
  return terminer_demande_ || fermeture_demandee_;
}

template <class F>
void TFInitial::Pendant_Calcul(F calcul) {
  struct Fin {
    TFInitial& f;
    ~Fin() {
      f.en_calcul_ = false;
      f.Montre_Attente();
      if (f.bloque_) f.Bloque_Controles(false);
    }
  };
  terminer_demande_ = fermeture_demandee_ = false;
  en_calcul_ = true;
  Fin fin{*this};
  calcul();
}

void TFInitial::Bloque_Controles(bool bloque) {
  bloque_ = bloque;
  if (bloque) {
    focus_ = QApplication::focusWidget();
    for (QWidget* w : std::initializer_list<QWidget*>{LEPoint, LEMes, LELis, BBCalcul, CBDepart, LDepart})
      if (w->isEnabled()) {
        widgets_bloques_.emplace_back(w);
        w->setEnabled(false);
      }
    for (const char* nom : {"Nouveau1", "OuvrirChantier1", "FMenu", "Paramtres1"})
      for (QAction* a : findChildren<QAction*>(nom))
        if (a->isEnabled()) {
          actions_bloquees_.emplace_back(a);
          a->setEnabled(false);
        }
    return;
  }
  for (const QPointer<QWidget>& w : widgets_bloques_)
    if (w) w->setEnabled(true);
  for (const QPointer<QAction>& a : actions_bloquees_)
    if (a) a->setEnabled(true);
  widgets_bloques_.clear();
  actions_bloquees_.clear();
  // The departure can be chosen only while data are loaded (a full table ends them).
  Montre_Chargement();
  if (focus_ && focus_->isEnabled()) focus_->setFocus();
}

void TFInitial::Boite_Message(const std::string& texte) {
  // The account up to the message first.
  Montre_Attente();
  plateforme::Signale(this, QString::fromUtf8(Titre_Zav), Q(texte));
}

bool TFInitial::Question(const std::string& texte) {
  Montre_Attente();
  return plateforme::Question_Oui_Non(this, QString::fromUtf8(Titre_Zav), Q(texte));
}

void TFInitial::Vide_Departs() { CBDepart->clear(); }

void TFInitial::Montre_Chargement() {
  const bool charge = d_.Etat == zav::Etat_Donnees::Chargees;
  CBDepart->setEnabled(charge);
  LDepart->setEnabled(charge);
}

void TFInitial::Oublie_Donnees() {
  zav::Abandonne_Donnees(d_, *this);
  Montre_Chargement();
}

void TFInitial::Ajoute_Depart(const std::string& nom) {
  // The list is sorted, a name given twice shown twice.
  const QString n = Q(nom);
  int bas = 0, haut = CBDepart->count();
  while (bas < haut) {
    const int milieu = (bas + haut) / 2;
    if (QString::compare(CBDepart->itemText(milieu), n, Qt::CaseInsensitive) <= 0)
      bas = milieu + 1;
    else
      haut = milieu;
  }
  CBDepart->insertItem(bas, n);
}

void TFInitial::BBCalculClick() {
  if (en_calcul_) return;
  zav::Demande_Initialisation demande{S(LEPoint->text()), S(LEMes->text()), S(LELis->text())};
  zav::Statut_Initialisation statut = zav::Statut_Initialisation::Refuse;
  Pendant_Calcul([&] { statut = zav::Initialisation(d_, *this, demande); });
  if (statut == zav::Statut_Initialisation::Fin_Programme || fermeture_demandee_) {
    close();
    return;
  }
  Montre_Chargement();
  if (statut == zav::Statut_Initialisation::Charge) CBDepart->setCurrentIndex(-1);
}

void TFInitial::CBDepartChange() {
  if (!CBDepart->isEnabled() || en_calcul_) return;
  Pendant_Calcul([this] { zav::Calcul_Depuis_Depart(d_, *this, S(CBDepart->currentText())); });
  // What the person asked while it ran, now that it has stopped.
  if (d_.Fin_Programme || fermeture_demandee_)
    close();
  else if (terminer_demande_)
    Quitter1Click();
}

bool TFInitial::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::MouseButtonRelease) {
    if (objet == LEPoint) LEPointClick();
    if (objet == LEMes) LEMesClick();
    if (objet == LELis) LELisClick();
  }
  if ((objet == CBDepart || objet == CBDepart->lineEdit()) && evenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
      CBDepartChange();
      return true;
    }
  }
  return QMainWindow::eventFilter(objet, evenement);
}

QString TFInitial::Choisit_Fichier(const QString& filtre, bool existant) {
  // In the current folder, as the toolkit's own dialogs of this program always started.
  return plateforme::Choisit_Fichier(this, {.Filtre = filtre, .Existant = existant});
}

void TFInitial::LEPointClick() {
  const QString nom = Choisit_Fichier("Coordonnées (*.cor)", true);
  if (!nom.isEmpty()) LEPoint->setText(nom);
}

void TFInitial::LEMesClick() {
  const QString nom = Choisit_Fichier("Observations (*.obs)", true);
  if (!nom.isEmpty()) LEMes->setText(nom);
}

void TFInitial::LELisClick() {
  const QString nom = Choisit_Fichier("résultats approchés (*.zav)", false);
  if (!nom.isEmpty()) LELis->setText(nom);
}

bool TFInitial::Parametres() {
  const zav::Saisie_Parametres affiche = zav::Parametres_Affiches(d_);
  // An origin typed in is given only when the dialog is accepted.
  bool origine_tapee = false;
  TFParametre FParametre(affiche, [&origine_tapee] { origine_tapee = true; }, this);
  if (FParametre.exec() != QDialog::Accepted) return false;
  zav::Reprend_Parametres(d_, *this, affiche, FParametre.Saisie(), origine_tapee);
  return true;
}

void TFInitial::Paramtres1Click() { Parametres(); }

void TFInitial::Nouveau1Click() {
  Parametres();
  // The project is written at once: an existing file is replaced only when the person says so.
  const QString nom = plateforme::Choisit_Fichier(this, {.Titre = "Sauvegarder le chantier sous",
                                                         .Filtre = "Chantier Quilom (*.qlx)",
                                                         .Existant = false,
                                                         .Suffixe = "qlx",
                                                         .Sans_Confirmation = true});
  if (nom.isEmpty()) return;
  if (!plateforme::Confirme_Remplacement(this, QString::fromUtf8(Titre_Zav), std::filesystem::path(nom.toStdU16String())))
    return;
  Oublie_Donnees();
  zav::Nouveau_Chantier(d_, S(nom));
  Affiche_Noms();
  if (!zav::Ecrit_Config(d_))
    Boite_Message("L'écriture du fichier de configuration " + d_.NomChantier + " est impossible");
}

void TFInitial::OuvrirChantier1Click() {
  const QString nom = plateforme::Choisit_Fichier(this, {.Filtre = "Chantier Quilom (*.qlx)", .Suffixe = "quilom"});
  if (nom.isEmpty()) return;
  Oublie_Donnees();
  d_.NomChantier = S(nom);
  zav::Lit_Config(d_, *this);
  Affiche_Noms();
}

void TFInitial::FMenuClick() {
  Oublie_Donnees();
  zav::Lit_Config(d_, *this);
  Affiche_Noms();
}

void TFInitial::Quitter1Click() {
  // During a computation: it stops at its next pass of the events, then "Terminer" goes on.
  if (en_calcul_) {
    terminer_demande_ = true;
    return;
  }
  // The coordinate file first: when it is not written the window stays open, unless the
  // memory failed.
  const bool fini = zav::Terminer(d_, *this);
  Montre_Chargement();
  if (fini || d_.Fin_Programme) close();
}

void TFInitial::closeEvent(QCloseEvent* e) {
  // During a computation: it stops at its next pass of the events, then the window closes.
  if (en_calcul_) {
    fermeture_demandee_ = true;
    e->ignore();
    return;
  }
  if (!ferme_) {
    ferme_ = true;
    d_.Vide_Tables();
    plateforme::Ecrit_Registre("Fichier", d_.NomChantier);
    zav::Ferme_Listing(d_, *this);
  }
  e->accept();
}
