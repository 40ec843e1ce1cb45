// The main window of the approximate-coordinates program: the project's file names,
// "Initialisation", the departure point and the coloured account of the computation.
#pragma once

#include <QMainWindow>

#include "Global.h"
#include "Interface_Zav.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;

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
  QTextEdit* Memo = nullptr;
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

  zav::Donnees& d_;
  bool ferme_ = false;
};
