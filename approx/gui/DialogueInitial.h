// The main window of the approximate-coordinates program: the project's file names,
// "Initialisation", the departure point and the coloured account of the computation.
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <vector>

#include "Global.h"
#include "Interface_Zav.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QPushButton;

// A colour of the account given as a Windows value ($BBGGRR).
QColor Couleur_Windows(uint32_t bgr);

class TFInitial : public QMainWindow, public zav::Interface_Zav {
  Q_OBJECT

 public:
  explicit TFInitial(zav::Donnees& d, QWidget* parent = nullptr);

  // Interface_Zav.
  void Affiche(const std::string& texte, int32_t couleur) override;
  void Boite_Message(const std::string& texte) override;
  bool Question(const std::string& texte) override;
  void Vide_Departs() override;
  void Ajoute_Depart(const std::string& nom) override;
  // Shows the account's waiting lines and lets the pending events through; true once
  // "Terminer", "Quitter" or the close was asked during the computation.
  bool Pompe() override;

  // The status the program ends with once the window is closed: 1 when an output (the
  // project, the listing or the ".new") could not be written, else 0.
  int Code_Sortie() const { return d_.Code_Sortie(); }

  QLineEdit* LEPoint = nullptr;
  QLineEdit* LEMes = nullptr;
  QLineEdit* LELis = nullptr;
  QPushButton* BBCalcul = nullptr;
  QPushButton* BBFini = nullptr;
  QComboBox* CBDepart = nullptr;
  QLabel* LDepart = nullptr;
  // The account: a view made for long logs, each line in its colour.
  QPlainTextEdit* Memo = nullptr;
  QMenu* F1 = nullptr;

 public slots:
  void BBCalculClick();
  void CBDepartChange();
  void Nouveau1Click();
  void OuvrirChantier1Click();
  void FMenuClick();
  void Paramtres1Click();
  void LEPointClick();
  void LEMesClick();
  void LELisClick();
  void Quitter1Click();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void FormCreate();
  void Affiche_Noms();
  // The departure point can be chosen only while the data of an "Initialisation" are loaded.
  void Montre_Chargement();
  // A project opened or created: what the last "Initialisation" loaded is dropped.
  void Oublie_Donnees();
  // Runs the settings dialog; true when it was accepted.
  bool Parametres();
  // A file dialog for an edit: the chosen full name, empty when cancelled.
  QString Choisit_Fichier(const QString& filtre, bool existant);

  // Runs `calcul` (a call into the core): meanwhile the account's lines wait and go to Memo
  // in blocks, at each pass of the events and at the end.
  template <class F>
  void Pendant_Calcul(F calcul);
  // The account's waiting lines appended to Memo in one edit, which then shows its end.
  void Montre_Attente();
  // While a computation lets events through, only "Terminer", "Quitter" and the close are
  // heard: what would start another computation or open a dialog is disabled, then given
  // back as it was (and the focus with it).
  void Bloque_Controles(bool bloque);

  zav::Donnees& d_;
  bool ferme_ = false;
  struct Ligne_Attente {
    QString texte;
    int couleur;
  };
  std::vector<Ligne_Attente> attente_;
  QTextCharFormat formats_[3];
  bool en_calcul_ = false;
  bool terminer_demande_ = false;
  bool fermeture_demandee_ = false;
  bool bloque_ = false;
  std::vector<QPointer<QWidget>> widgets_bloques_;
  std::vector<QPointer<QAction>> actions_bloquees_;
  QPointer<QWidget> focus_;
};
