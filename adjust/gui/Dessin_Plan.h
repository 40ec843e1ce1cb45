// The network in plan, painted in a pane: the model of the core (the points, one sight per
// measure in the colour of its residual's class, dashed when excluded), fitted to the pane
// when it opens, zoomed by the wheel around the cursor and moved by the mouse. Sights
// asked for are highlighted; a click on a sight says which measure it stands for.
#pragma once

#include <QPointF>
#include <QWidget>
#include <set>
#include <vector>

#include "Plan_Reseau.h"

class TDessinPlan : public QWidget {
  Q_OBJECT

 public:
  explicit TDessinPlan(QWidget* parent = nullptr);

  // The model to draw; the view is fitted to it again.
  void Montre(Plan_Reseau plan);
  const Plan_Reseau& Plan() const { return plan_; }

  // The measures whose sights are highlighted, and the points (numbers of the tables), for
  // the rows of images and frames, which stand as their stations.
  void Surligne(std::set<int32_t> mesures, std::set<int32_t> points = {});
  bool Surlignee(int32_t mesure) const { return mesures_.count(mesure) != 0; }
  bool Point_Surligne(int32_t point) const { return points_.count(point) != 0; }
  // A measure switched between active and inactive: its sight redrawn at once.
  void Change_Etat(int32_t mesure, bool actif);

  // The whole network in the pane, with a margin.
  void Ajuste();
  // Where a point of the survey (metres) lands in the pane, and back.
  QPointF Ecran(double X, double Y) const;
  QPointF Terrain(QPointF ecran) const;
  double Echelle() const { return echelle_; }
  // The sights (their indexes in the model) nearest to `ecran` within `tolerance` pixels:
  // those of one pair of points lie on one another, the active first and the largest
  // normalised residual first. A click takes the first, a click again the next.
  std::vector<int> Visees_Sous(QPointF ecran, double tolerance) const;
  int Visee_Sous(QPointF ecran, double tolerance) const;
  // Zooms by `facteur` around `ecran`.
  void Zoome(double facteur, QPointF ecran);

 signals:
  // A click on the sight of measure `mesure`.
  void Visee_Choisie(int mesure);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // The order the sights are drawn in: by class, then the excluded (dashed over the active
  // sights of the same points), the highlighted last.
  std::vector<int32_t> Ordre() const;

  Plan_Reseau plan_;
  std::set<int32_t> mesures_, points_;
  // Pixels a metre, and where the survey's (X0, Y0) lands.
  double echelle_ = 1;
  double X0_ = 0, Y0_ = 0;
  QPointF origine_;
  // The view follows the pane's size until the person zooms or moves it.
  bool libre_ = false;
  // A press of the left button: where, and whether it became a move of the view.
  bool presse_ = false, deplace_ = false;
  QPointF depart_, precedent_;
};
