#include "FenetreInitiale.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSizeGrip>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "Avancement.h"
#include "Chantier.h"
#include "Fenetres.h"
#include "FicheResidus.h"
#include "Fichiers.h"
#include "Listing.h"
#include "Parametre.h"
#include "Registre.h"

using plateforme::Q;
using plateforme::S;

namespace {

const QString Filtre_Chantier = "Chantier Quilom (*.qlx)";

// A count of up to as many digits as `limite` has, each the widest digit.
std::string Neufs(int32_t limite) { return std::string(std::to_string(limite).size(), '9'); }

// The widest texts of the four panels of counts: the tables of points and observations
// full; three digits of iterations, as the listing's column has them (the count runs on
// across the series of "Recalculer"); sigma nought below a million, which only a run far
// from converging reaches. A text wider still widens its panel (Panneau): none is cut.
QString Compte_Long(int panneau) {
  switch (panneau) {
    case 0: return QString::fromStdString(Neufs(Max_Points) + " points");
    case 1: return QString::fromStdString(Neufs(Max_Mesures) + " obs");
    case 2: return QString::fromUtf8("itération 999");
    default: return "sigma 999999.9999";
  }
}

// The width a panel needs for `texte` whole in its font, its frame around.
int Largeur_Panneau(const QLabel* panneau, const QString& texte) {
  const QMargins m = panneau->contentsMargins();
  return panneau->fontMetrics().horizontalAdvance(texte) + m.left() + m.right() + 2 * panneau->margin();
}

// The width the status bar needs for its panels whole: the toolkit's main window does not
// count it in its own minimum, and the size grip shows only with the window.
int Largeur_Barre(QStatusBar* barre) {
  int largeur = barre->minimumSizeHint().width();
  if (const auto* poignee = barre->findChild<QSizeGrip*>(); poignee && poignee->isHidden())
    largeur += poignee->sizeHint().width() + std::max(0, barre->layout()->spacing());
  return largeur;
}

}  // namespace

TFInitial::TFInitial(Donnees& d, QWidget* parent) : QMainWindow(parent), d_(d) {
  setObjectName("FInitial");
  setWindowTitle("Quilom");
  setFont(plateforme::Police_Fenetre());

  // Menu "Chantier", then "Paramètres" straight on the bar.
  F1 = menuBar()->addMenu("Chantier");
  F1->setObjectName("F1");
  Nouveau1 = F1->addAction("Nouveau", this, &TFInitial::Nouveau1Click);
  OuvrirChantier1 = F1->addAction("Ouvrir", this, &TFInitial::OuvrirChantier1Click);
  Quitter1 = F1->addAction("Quitter", this, &TFInitial::Quitter1Click);
  Nouveau1->setObjectName("Nouveau1");
  OuvrirChantier1->setObjectName("OuvrirChantier1");
  Quitter1->setObjectName("Quitter1");
  Paramtres1 = menuBar()->addAction("Paramètres", this, &TFInitial::Paramtres1Click);
  Paramtres1->setObjectName("Paramtres1");

  auto* centre = new QWidget(this);
  auto* vertical = new QVBoxLayout(centre);
  auto* noms = new QFormLayout;
  noms->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  LEPoint = new QLineEdit;
  LEMes = new QLineEdit;
  LELis = new QLineEdit;
  LEPoint->setObjectName("LEPoint");
  LEMes->setObjectName("LEMes");
  LELis->setObjectName("LELis");
  for (QLineEdit* e : {LEPoint, LEMes, LELis}) {
    e->installEventFilter(this);
    e->setToolTip("Un clic ouvre le choix du fichier");
  }
  noms->addRow("Fichier de coordonnées", LEPoint);
  noms->addRow("Fichier d'observations", LEMes);
  noms->addRow("Fichiers de sortie", LELis);
  vertical->addLayout(noms);
  vertical->addSpacing(fontMetrics().height() / 2);

  BGOptions = new QGroupBox("Options");
  BGOptions->setObjectName("BGOptions");
  auto* cases = new QVBoxLayout(BGOptions);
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

  BBCalcul = plateforme::Bouton_Standard(plateforme::Genre_Bouton::OK, "calcul");
  BBCalcul->setObjectName("BBCalcul");
  BBCalcul->setDefault(true);
  BitBtn2 = plateforme::Bouton_Standard(plateforme::Genre_Bouton::Fermer);
  BitBtn2->setObjectName("BitBtn2");
  connect(BBCalcul, &QPushButton::clicked, this, &TFInitial::BBCalculClick);
  connect(BitBtn2, &QPushButton::clicked, this, &TFInitial::Quitter1Click);
  const int largeur_bouton = std::max(BBCalcul->sizeHint().width(), BitBtn2->sizeHint().width());
  BBCalcul->setMinimumWidth(largeur_bouton);
  BitBtn2->setMinimumWidth(largeur_bouton);

  auto* bas = new QHBoxLayout;
  bas->addWidget(BGOptions, 1);
  auto* colonne = new QVBoxLayout;
  colonne->addStretch();
  colonne->addWidget(BBCalcul);
  colonne->addWidget(BitBtn2);
  bas->addSpacing(fontMetrics().height());
  bas->addLayout(colonne);
  vertical->addLayout(bas);
  vertical->addStretch();
  setCentralWidget(centre);

  // Four panels, and the stage of a run, which takes what remains of the width. Each is as
  // wide as its longest text in the window's font: a cut number reads as a wrong one.
  for (int i = 0; i < 5; ++i) {
    // In the status bar's font before they are measured.
    SBBarre[i] = new QLabel(statusBar());
    SBBarre[i]->setObjectName(QString("SBBarre%1").arg(i));
    SBBarre[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    int largeur = 0;
    if (i != Panneau_Etape)
      largeur = Largeur_Panneau(SBBarre[i], Compte_Long(i));
    else
      for (const char* nom : Etapes_Du_Calcul)
        largeur = std::max(largeur, Largeur_Panneau(SBBarre[i], QString::fromUtf8(nom) + " 100 %"));
    SBBarre[i]->setMinimumWidth(largeur);
    statusBar()->addWidget(SBBarre[i], i == 4 ? 1 : 0);
  }
  statusBar()->setSizeGripEnabled(true);

  // The design size, or what the status bar needs in the window's font; whole on the screen
  // at the first opening.
  resize(minimumSizeHint().expandedTo(QSize(std::max(494, Largeur_Barre(statusBar())), 341)));
  plateforme::Ouvre_Dans_L_Ecran(*this);
  FormCreate();
}

void TFInitial::FormCreate() {
  // The last project recorded by this program or by the approximate-coordinates one.
  if (auto fichier = plateforme::Lit_Registre("Fichier"); fichier && !fichier->empty()) d_.NomChantier = *fichier;
  if (plateforme::Fichier_Existe(d_.DossierCourant, d_.NomChantier)) {
    Lit_Config(d_, *this);
    Affiche_Noms();
    F1->addSeparator();
    FMenu = F1->addAction(Q(d_.NomChantier), this, &TFInitial::FMenuClick);
    FMenu->setObjectName("FMenu");
  }
}

void TFInitial::Affiche_Noms() {
  LEPoint->setText(Q(d_.NomCoordonnees));
  LEMes->setText(Q(d_.NomObservations));
  LELis->setText(Q(plateforme::Sans_Extension(d_.NomSortie)));
}

void TFInitial::Menus_Actifs(bool actifs) {
  for (QAction* a : {Nouveau1, OuvrirChantier1, FMenu, Paramtres1})
    if (a) a->setEnabled(actifs);
}

void TFInitial::FMenuClick() {
  if (en_calcul_) return;
  Lit_Config(d_, *this);
  Affiche_Noms();
}

void TFInitial::OuvrirChantier1Click() {
  if (en_calcul_) return;
  const QString nom = plateforme::Choisit_Fichier(
      this, {.Nom = "ODChantier", .Filtre = Filtre_Chantier, .Dossier = Dossier_De(Q(d_.NomChantier)), .Suffixe = "qlx"});
  if (nom.isEmpty() || ferme_) return;
  d_.NomChantier = S(QDir::toNativeSeparators(nom));
  Lit_Config(d_, *this);
  Affiche_Noms();
}

void TFInitial::Nouveau1Click() {
  if (en_calcul_) return;
  // The settings of the new project first, whatever the dialog's answer; then its name.
  // A new project starts from the origin its runs compute, at scale 1: what the dialog
  // accepts belongs to it, never the origin of the project open before.
  const auto origine = d_.Origine;
  const bool origine_donnee = d_.OrigineDonnee;
  const double echelle = d_.Echelle;
  Origine_Automatique(d_);
  Paramtres1Click();
  if (ferme_) return;
  // The next run writes the project: an existing file is named only when the person says so.
  const QString nom = plateforme::Choisit_Fichier(this, {.Nom = "SDChantier",
                                                         .Titre = "Sauvegarder le chantier sous",
                                                         .Filtre = Filtre_Chantier,
                                                         .Dossier = Dossier_De(Q(d_.NomChantier)),
                                                         .Existant = false,
                                                         .Suffixe = "qlx",
                                                         .Sans_Confirmation = true});
  if (nom.isEmpty() || ferme_ ||
      !plateforme::Confirme_Remplacement(this, "Quilom", std::filesystem::path(nom.toStdU16String())) || ferme_) {
    // No new project: the open one keeps its origin and its scale.
    d_.Origine = origine;
    d_.OrigineDonnee = origine_donnee;
    d_.Echelle = echelle;
    return;
  }
  LEPoint->clear();
  LEMes->clear();
  LELis->clear();
  // Nothing is written until the next run.
  d_.NomChantier = S(QDir::toNativeSeparators(nom));
}

void TFInitial::Paramtres1Click() {
  if (en_calcul_) return;
  TFParametre FParametre(this);
  FParametre.Remplit(d_);
  if (Resultat_Positif(FParametre.exec()) && !ferme_) FParametre.Prend_Valeurs(d_);
}

QString TFInitial::Dossier_De(const QString& nom) const {
  const QString courant = d_.DossierCourant.empty() ? QDir::currentPath() : Q(d_.DossierCourant);
  if (nom.trimmed().isEmpty()) return courant;
  const std::filesystem::path chemin = plateforme::Resout_Nom(d_.DossierCourant, S(nom));
  std::error_code ec;
  if (std::filesystem::is_directory(chemin.parent_path(), ec)) return Q(chemin.parent_path());
  return courant;
}

void TFInitial::Choisit_Fichier(QLineEdit* edit, const char* nom, const QString& filtre, bool existant) {
  if (en_calcul_ || !edit->isEnabled()) return;
  // The listing is the run's own output: it is replaced at every run without question.
  const QString choisi = plateforme::Choisit_Fichier(this, {.Nom = nom,
                                                            .Filtre = filtre,
                                                            .Dossier = Dossier_De(edit->text()),
                                                            .Existant = existant,
                                                            .Sans_Confirmation = !existant});
  if (choisi.isEmpty() || ferme_) return;
  edit->setText(QDir::toNativeSeparators(choisi));
}

void TFInitial::LEPointClick() { Choisit_Fichier(LEPoint, "ODPoint", "Coordonnées (*.cor)", true); }
void TFInitial::LEMesClick() { Choisit_Fichier(LEMes, "ODMes", "Observations (*.obs)", true); }
void TFInitial::LELisClick() { Choisit_Fichier(LELis, "SDLis", "résultats (*.qlm)", false); }

bool TFInitial::eventFilter(QObject* objet, QEvent* e) {
  // A click in a file edit (a press and its release inside it) opens its file dialog.
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* souris = static_cast<QMouseEvent*>(e);
    auto* edit = qobject_cast<QLineEdit*>(objet);
    if (edit && souris->button() == Qt::LeftButton && edit->rect().contains(souris->position().toPoint())) {
      if (edit == LEPoint) LEPointClick();
      if (edit == LEMes) LEMesClick();
      if (edit == LELis) LELisClick();
    }
  }
  return QMainWindow::eventFilter(objet, e);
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

  // While the run uses the tables, only a close may come in: it stops the run.
  en_calcul_ = true;
  QWidget* controles[] = {LEPoint, LEMes, LELis, BGOptions, BBCalcul};
  for (QWidget* w : controles) w->setEnabled(false);
  Menus_Actifs(false);
  Statut_Calcul statut = ::BBCalculClick(d_, *this, demande);
  en_calcul_ = false;
  for (QWidget* w : controles) w->setEnabled(true);
  Menus_Actifs(true);

  // A run refused before it started: the person may correct the names and try again,
  // unless a close was asked meanwhile.
  if (Fenetre_Reste_Ouverte(statut) && !d_.Fermeture_Demandee) return;
  code_sortie_ = ::Code_Sortie(statut);
  close();
}

void TFInitial::closeEvent(QCloseEvent* e) {
  d_.Fermeture_Demandee = true;
  // The windows opened from this one close first, as if cancelled ("Accepter" for the
  // review); the run sees the request when they return.
  QList<QDialog*> dialogues = findChildren<QDialog*>();
  std::reverse(dialogues.begin(), dialogues.end());
  for (QDialog* dialogue : dialogues)
    if (dialogue->isVisible()) dialogue->reject();
  if (en_calcul_) {
    // The run sees the request at its next message pump or when its window returns,
    // stops, and closes the window.
    e->ignore();
    return;
  }
  if (!ferme_) {
    ferme_ = true;
    plateforme::Ecrit_Registre("Fichier", d_.NomChantier);
  }
  e->accept();
}

void TFInitial::Boite_Message(const std::string& texte) { plateforme::Signale(this, "Quilom", Q(texte)); }

void TFInitial::Montre_Messages(const std::vector<std::string>& lignes) {
  if (d_.Fermeture_Demandee) return;
  TFMemo FMemo(this);
  FMemo.Remplit(lignes);
  FMemo.exec();
}

void TFInitial::Panneau(int numero, const std::string& texte) {
  if (numero < 0 || numero > 4) return;
  QLabel* panneau = SBBarre[numero];
  const QString t = Q(texte);
  // A text wider than any foreseen widens its panel, and the window when the bar needs it,
  // rather than lose its end.
  if (const int largeur = Largeur_Panneau(panneau, t); largeur > panneau->minimumWidth()) {
    panneau->setMinimumWidth(largeur);
    // The bar's nested layout gives its new need at once, not at the next pass of events.
    statusBar()->layout()->activate();
    if (const int barre = Largeur_Barre(statusBar()); barre > width()) resize(barre, height());
  }
  panneau->setText(t);
  panneau->repaint();
}

bool TFInitial::Pompe() {
  QApplication::processEvents();
  return d_.Fermeture_Demandee;
}

Choix_Revue TFInitial::Revue_Residus(Donnees& d) {
  // A close asked while the run went on: the run stops without showing the review.
  if (d.Fermeture_Demandee) return Choix_Revue::Accepter;
  return Affiche_Residus(this, d, tri_) ? Choix_Revue::Accepter : Choix_Revue::Recalculer;
}
