#include "Dessin_Plan.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "Dessin_Svg.h"
#include "Fenetres.h"

using plateforme::Q;

namespace {

// The margin of the fitted view, in pixels (the names stand right of their points).
constexpr double Marge = 24, Marge_Droite = 56;
// How far from a sight a click still takes it.
constexpr double Tolerance_Clic = 5;

QColor Couleur(Classe_Residu c) { return QColor(Couleur_Classe(c)); }

double Distance_Segment(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double l2 = QPointF::dotProduct(ab, ab);
  double t = l2 > 0 ? QPointF::dotProduct(p - a, ab) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const QPointF q = a + t * ab - p;
  return std::sqrt(QPointF::dotProduct(q, q));
}

}  // namespace

TDessinPlan::TDessinPlan(QWidget* parent) : QWidget(parent) {
  setObjectName("Plan");
  // The grid keeps the keyboard: the plan is read and pointed at.
  setFocusPolicy(Qt::NoFocus);
  setMinimumSize(200, 200);
  setMouseTracking(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDessinPlan::Montre(Plan_Reseau plan) {
  plan_ = std::move(plan);
  libre_ = false;
  Ajuste();
}

void TDessinPlan::Surligne(std::set<int32_t> mesures, std::set<int32_t> points) {
  if (mesures == mesures_ && points == points_) return;
  mesures_ = std::move(mesures);
  points_ = std::move(points);
  update();
}

void TDessinPlan::Change_Etat(int32_t mesure, bool actif) {
  const int32_t v = plan_.Visee_De_Mesure(mesure);
  if (v < 0) return;
  plan_.Visees[static_cast<size_t>(v)].Actif = actif;
  // Painted now: the person sees the sight change as the row does.
  repaint();
}

void TDessinPlan::Ajuste() {
  const Etendue_Plan e = Etendue(plan_);
  const double largeur = std::max(1.0, width() - Marge - Marge_Droite), hauteur = std::max(1.0, height() - 2 * Marge);
  echelle_ = std::min(largeur / (e.Est - e.Ouest), hauteur / (e.Nord - e.Sud));
  X0_ = 0.5 * (e.Ouest + e.Est);
  Y0_ = 0.5 * (e.Sud + e.Nord);
  origine_ = QPointF(Marge + largeur / 2, Marge + hauteur / 2);
  update();
}

QPointF TDessinPlan::Ecran(double X, double Y) const {
  return origine_ + QPointF((X - X0_) * echelle_, -(Y - Y0_) * echelle_);
}

QPointF TDessinPlan::Terrain(QPointF ecran) const {
  const QPointF d = ecran - origine_;
  return QPointF(X0_ + d.x() / echelle_, Y0_ - d.y() / echelle_);
}

void TDessinPlan::Zoome(double facteur, QPointF ecran) {
  if (!(facteur > 0) || !std::isfinite(facteur)) return;
  // Within reason: from the whole of a country to a millimetre across the pane.
  const double nouvelle = std::clamp(echelle_ * facteur, 1e-6, 1e6);
  facteur = nouvelle / echelle_;
  origine_ = ecran + (origine_ - ecran) * facteur;
  echelle_ = nouvelle;
  libre_ = true;
  update();
}

std::vector<int32_t> TDessinPlan::Ordre() const {
  // The chosen sights over all the others.
  return plan_.Ordre_Des_Visees([this](const Visee_Plan& v) { return mesures_.count(v.Numero) != 0; });
}

std::vector<int> TDessinPlan::Visees_Sous(QPointF ecran, double tolerance) const {
  std::vector<std::pair<double, int>> proches;
  double plus_pres = tolerance;
  for (size_t i = 0; i < plan_.Visees.size(); ++i) {
    const Visee_Plan& v = plan_.Visees[i];
    const Point_Plan& a = plan_.Points[static_cast<size_t>(v.Station)];
    const Point_Plan& b = plan_.Points[static_cast<size_t>(v.Vise)];
    const double d = Distance_Segment(ecran, Ecran(a.X, a.Y), Ecran(b.X, b.Y));
    if (d >= tolerance) continue;
    proches.emplace_back(d, static_cast<int>(i));
    plus_pres = std::min(plus_pres, d);
  }
  // The sights of one pair of points lie on one another: all those as near as the nearest,
  // the active first, the largest residual first.
  std::vector<int> r;
  for (const auto& [d, i] : proches)
    if (d <= plus_pres + 1.0) r.push_back(i);
  auto cle = [this](int i) {
    const Visee_Plan& v = plan_.Visees[static_cast<size_t>(i)];
    const float a = std::fabs(v.Residu);
    return std::make_tuple(!v.Actif, std::isnan(a) ? 1 : 0, -(std::isnan(a) ? 0.0f : a), v.Numero);
  };
  std::sort(r.begin(), r.end(), [&](int x, int y) { return cle(x) < cle(y); });
  return r;
}

int TDessinPlan::Visee_Sous(QPointF ecran, double tolerance) const {
  const std::vector<int> r = Visees_Sous(ecran, tolerance);
  return r.empty() ? -1 : r.front();
}

namespace {

// The most points whose names the pane writes: more would cover one another.
constexpr int32_t Points_Nommes_Max = 400;

}  // namespace

void TDessinPlan::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const QColor surlignage = palette().color(QPalette::Highlight);
  // What the pane shows decides how finely it is drawn: on a large network seen whole, the
  // sights without antialiasing and the points without names (they could not be read), so
  // that the review opens and answers at once; zoomed in, both come back.
  const QRectF vue = QRectF(rect()).adjusted(-10, -10, 10, 10);
  int32_t points_vus = 0;
  for (const Point_Plan& pt : plan_.Points) points_vus += vue.contains(Ecran(pt.X, pt.Y)) ? 1 : 0;
  p.setRenderHint(QPainter::Antialiasing, points_vus <= Points_Nommes_Max * 4);

  for (int i : Ordre()) {
    const Visee_Plan& v = plan_.Visees[static_cast<size_t>(i)];
    const Point_Plan& a = plan_.Points[static_cast<size_t>(v.Station)];
    const Point_Plan& b = plan_.Points[static_cast<size_t>(v.Vise)];
    const QPointF pa = Ecran(a.X, a.Y), pb = Ecran(b.X, b.Y);
    const bool choisie = mesures_.count(v.Numero) != 0;
    if (choisie) {
      // A band of the selection's colour under the sight.
      QPen bande(surlignage, 7, Qt::SolidLine, Qt::RoundCap);
      QColor c = surlignage;
      c.setAlpha(110);
      bande.setColor(c);
      p.setPen(bande);
      p.drawLine(pa, pb);
    }
    QPen stylo(Couleur(v.Classe), (v.Classe == Classe_Residu::Normal ? 1.2 : 2.0) + (choisie ? 1.0 : 0.0));
    if (!v.Actif) stylo.setDashPattern({5, 4});
    stylo.setCapStyle(Qt::FlatCap);
    p.setPen(stylo);
    p.drawLine(pa, pb);
  }

  const QFontMetricsF m(font());
  for (const Point_Plan& pt : plan_.Points) {
    const QPointF c = Ecran(pt.X, pt.Y);
    if (points_.count(pt.Numero)) {
      p.setPen(QPen(surlignage, 3));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(c, 9, 9);
    }
    p.setPen(QPen(Qt::black, 1.5));
    if (pt.Connu) {
      p.setBrush(Qt::black);
      const QPointF triangle[3] = {c + QPointF(0, -7), c + QPointF(6.06, 3.5), c + QPointF(-6.06, 3.5)};
      p.drawPolygon(triangle, 3);
    } else {
      p.setBrush(Qt::white);
      p.drawEllipse(c, 3.5, 3.5);
    }
    if (points_vus <= Points_Nommes_Max) {
      p.setPen(Qt::black);
      p.drawText(c + QPointF(7, -6), Q(pt.Nom));
    }
  }

  // The north and the scale.
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(Qt::black);
  const QPointF nord(width() - 20, 12);
  const QPointF fleche[4] = {nord, nord + QPointF(5, 18), nord + QPointF(0, 14), nord + QPointF(-5, 18)};
  p.drawPolygon(fleche, 4);
  p.drawText(QRectF(nord.x() - 10, nord.y() + 19, 20, m.height()), Qt::AlignCenter, "N");
  const double metres = Valeur_Ronde(120 / echelle_);
  const double pixels = metres * echelle_;
  const double y = height() - 10;
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(10, y - 4), QPointF(10, y), QPointF(10 + pixels, y), QPointF(10 + pixels, y - 4)}));
  p.drawText(QPointF(16 + pixels, y), Q(Texte_Longueur(metres)));
}

void TDessinPlan::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!libre_) Ajuste();
}

void TDessinPlan::wheelEvent(QWheelEvent* e) {
  const double crans = e->angleDelta().y() / 120.0;
  if (crans != 0) Zoome(std::pow(1.25, crans), e->position());
  e->accept();
}

void TDessinPlan::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  presse_ = true;
  deplace_ = false;
  depart_ = precedent_ = e->position();
}

void TDessinPlan::mouseMoveEvent(QMouseEvent* e) {
  if (!presse_ || !(e->buttons() & Qt::LeftButton)) return;
  const QPointF ici = e->position();
  if (!deplace_ && (ici - depart_).manhattanLength() < QApplication::startDragDistance()) return;
  if (!deplace_) setCursor(Qt::ClosedHandCursor);
  deplace_ = true;
  origine_ += ici - precedent_;
  precedent_ = ici;
  libre_ = true;
  update();
}

void TDessinPlan::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !presse_) return;
  presse_ = false;
  if (deplace_) {
    unsetCursor();
    deplace_ = false;
    return;
  }
  const std::vector<int> sous = Visees_Sous(e->position(), Tolerance_Clic);
  if (sous.empty()) return;
  // A click again where one of them is highlighted takes the next one.
  size_t k = 0;
  if (mesures_.size() == 1)
    for (size_t j = 0; j < sous.size(); ++j)
      if (plan_.Visees[static_cast<size_t>(sous[j])].Numero == *mesures_.begin()) k = (j + 1) % sous.size();
  emit Visee_Choisie(plan_.Visees[static_cast<size_t>(sous[k])].Numero);
}
