// The main window of the adjustment program: the three file names, the options and the
// button that starts the one run of this start.
#pragma once

#include <QMainWindow>

#include "Calcul.h"
#include "Globales.h"
#include "Interface.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class TFInitial : public QMainWindow, public Interface_Quilom {
  Q_OBJECT

 public:
  explicit TFInitial(Donnees& d, QWidget* parent = nullptr);

  // What the process returns when the window has closed: 0, or 1 after a data error.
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
  QCheckBox* CBCompense = nullptr;
  QCheckBox* CBInverse = nullptr;
  QCheckBox* CBSauveInverse = nullptr;
  QCheckBox* CBSimuler = nullptr;
  QPushButton* BBCalcul = nullptr;
  QMenu* F1 = nullptr;

 public slots:
  void BBCalculClick();
  void CBCompenseClick();
  void CBInverseClick();
  void Quitter1Click();
  void FMenuClick();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void FormCreate();
  void Affiche_Noms();

  Donnees& d_;
  QLabel* panneaux_[4] = {};
  bool en_calcul_ = false;
  bool ferme_ = false;
  int code_sortie_ = 0;
};
