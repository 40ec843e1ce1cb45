// The review of the residuals after a series of iterations: one row per topographic
// measure, image and frame with its normalised or largest residual, sorted by a press on a
// column title; a press on a measure switches it between active and inactive. "Accepter"
// ends the adjustment, "Recalculer" asks for another series with the changed measures.
#pragma once

#include <QDialog>
#include <vector>

#include "Globales.h"
#include "Revue_Residus.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class Modele_Residus;
class TDessinPlan;
class Titres_Revue;

class TFResidu : public QDialog {
  Q_OBJECT

 public:
  // `tri`: the sort directions of the run, kept from one review to the next.
  TFResidu(QWidget* owner, Donnees& d, Etat_Tri& tri);
  ~TFResidu() override;

  // Rebuilds the rows in their natural order and shows them.
  void Remplit_Liste();
  // Shows the rows of ListeLignes in their order.
  void Affiche_Grille();
  // A press on the title of column `colonne`.
  void Trie(int colonne);
  // A press on data row `rangee` (0 for the first row under the titles).
  void Bascule(int rangee);
  // The row of measure `mesure` becomes the chosen one (nothing when it is not shown).
  void Choisit_Mesure(int mesure);

  // Every way of closing but "Recalculer" counts as "Accepter".
  void reject() override;

  std::vector<TResMesure> ListeLignes;
  bool Modifie = false;

  QLabel* LSigma0 = nullptr;
  // The redundancy of the series and the global test of its sigma nought.
  QLabel* LVerdict = nullptr;
  QCheckBox* CBInactif = nullptr;
  QTableView* Grille = nullptr;
  // The network beside the grid: the sights of the chosen rows highlighted.
  TDessinPlan* Plan = nullptr;
  QPushButton* BBCompense = nullptr;
  QPushButton* BBQuitter = nullptr;

 public slots:
  void BBCompenseClick();
  void BBQuitterClick();
  void CBInactifClick();

 protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  void Place(QWidget* owner);
  // The widths of the columns for the grid's width.
  void Ajuste_Colonnes();
  // The plan highlights what the chosen rows stand for.
  void Surligne_Choix();

  Donnees& d_;
  Etat_Tri& tri_;
  Modele_Residus* modele_ = nullptr;
  Titres_Revue* titres_ = nullptr;
};

// Shows the review modally beside `owner`; true when the adjustment is accepted, false
// for another series.
bool Affiche_Residus(QWidget* owner, Donnees& d, Etat_Tri& tri);
