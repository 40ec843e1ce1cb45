// The main window of the adjustment program: the three file names, the options, the
// button that starts the one run of this start, the menu of the project and the settings.
#pragma once

#include <QMainWindow>

#include "Calcul.h"
#include "Globales.h"
#include "Interface.h"
#include "Revue_Residus.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class TFInitial : public QMainWindow, public Interface_Quilom {
  Q_OBJECT

 public:
  explicit TFInitial(Donnees& d, QWidget* parent = nullptr);

  // What the process returns when the window has closed: 0, or 1 after a data error or a
  // run that could not write one of its outputs.
  int Code_Sortie() const { return code_sortie_; }

  // Interface_Quilom.
  void Boite_Message(const std::string& texte) override;
  void Montre_Messages(const std::vector<std::string>& lignes) override;
  void Panneau(int numero, const std::string& texte) override;
  bool Pompe() override;
  Choix_Revue Revue_Residus(Donnees& d) override;

  QLineEdit* LEPoint = nullptr;
  QLineEdit* LEMes = nullptr;
  QLineEdit* LELis = nullptr;
  QGroupBox* BGOptions = nullptr;
  QCheckBox* CBCompense = nullptr;
  QCheckBox* CBInverse = nullptr;
  QCheckBox* CBSauveInverse = nullptr;
  QCheckBox* CBSimuler = nullptr;
  QPushButton* BBCalcul = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QMenu* F1 = nullptr;
  QAction* Nouveau1 = nullptr;
  QAction* OuvrirChantier1 = nullptr;
  QAction* Quitter1 = nullptr;
  QAction* FMenu = nullptr;  // the last project, when it existed at start
  QAction* Paramtres1 = nullptr;
  // The Part's four panels, then the stage of a run and how far it is.
  QLabel* SBBarre[5] = {};

 public slots:
  void BBCalculClick();
  void CBCompenseClick();
  void CBInverseClick();
  void Quitter1Click();
  void FMenuClick();
  void Nouveau1Click();
  void OuvrirChantier1Click();
  void Paramtres1Click();
  void LEPointClick();
  void LEMesClick();
  void LELisClick();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  void FormCreate();
  void Affiche_Noms();
  // Every menu command but "Quitter" is refused while a run uses the tables.
  void Menus_Actifs(bool actifs);
  // A file dialog for an edit: its text becomes the chosen full name.
  void Choisit_Fichier(QLineEdit* edit, const char* nom, const QString& filtre, bool existant);
  // The folder a file dialog starts in: that of `nom` when it exists, else the current one.
  QString Dossier_De(const QString& nom) const;

  Donnees& d_;
  Etat_Tri tri_;  // the review's sort directions, for the whole run
  bool en_calcul_ = false;
  bool ferme_ = false;
  int code_sortie_ = 0;
};
