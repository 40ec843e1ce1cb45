/*
 * Builds the plan model that both drawings share, then serves geometry to them. Forme_Plan fills
 * Positions and Points with each named point that has a plan position. It then turns each
 * topographic measure joining two such points into a sight, formed on threads by pieces and joined
 * in measure order. That order is what lets Visee_De_Mesure search by halves. Ajoute_Ellipses may
 * follow once an inverse exists, appending ellipses from the points' covariance blocks.
 */
#include "Plan_Reseau.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Angles.h"
#include "Determination.h"
#include "Equipe.h"
#include "Nombres.h"
#include "Preparation.h"

int32_t Plan_Reseau::Position(int32_t numero) const {
  // Numbers outside 1 to size-1 give -1, and so does any point Forme_Plan left unplaced, since
  // Positions starts filled with -1.
  return numero >= 1 && static_cast<size_t>(numero) < Positions.size() ? Positions[static_cast<size_t>(numero)] : -1;
}

// Guards of the passes are disjoint, so each index appears at most once. A sight that `dessus`
// picks goes only in the last pass, whatever its class. Without `dessus`, au_dessus is false
// everywhere and the last pass is skipped.
std::vector<int32_t> Plan_Reseau::Ordre_Des_Visees(const std::function<bool(const Visee_Plan&)>& dessus) const {
  std::vector<int32_t> ordre;
  ordre.reserve(Visees.size());
  auto ajoute = [&](auto garde) {
    for (size_t i = 0; i < Visees.size(); ++i)
      if (garde(Visees[i])) ordre.push_back(static_cast<int32_t>(i));
  };
  auto au_dessus = [&](const Visee_Plan& v) { return dessus && dessus(v); };
  for (Classe_Residu k : {Classe_Residu::Normal, Classe_Residu::Signale, Classe_Residu::Fort})
    ajoute([&](const Visee_Plan& v) { return v.Actif && v.Classe == k && !au_dessus(v); });
  ajoute([&](const Visee_Plan& v) { return !v.Actif && !au_dessus(v); });
  if (dessus) ajoute(au_dessus);
  return ordre;
}

// Finds the first sight whose Numero is not below `numero`. E.g. Numeros 3, 7, 9 and a search for
// 8: bas ends at 2, Numero 9 differs, so -1. A search for 7 ends at 1.
int32_t Plan_Reseau::Visee_De_Mesure(int32_t numero) const {
  // The sights follow the measures' order: a search by halves.
  size_t bas = 0, haut = Visees.size();
  while (bas < haut) {
    const size_t milieu = (bas + haut) / 2;
    if (Visees[milieu].Numero < numero)
      bas = milieu + 1;
    else
      haut = milieu;
  }
  return bas < Visees.size() && Visees[bas].Numero == numero ? static_cast<int32_t>(bas) : -1;
}

namespace {

// Measures and points a piece, for the threads that form the sights and the ellipses.
constexpr size_t Mesures_Morceau = 4096, Points_Morceau = 512;

// The pieces' items one after the other.
template <class T>
std::vector<T> Mis_Bout_A_Bout(const std::vector<std::vector<T>>& morceaux) {
  // Counts first so that `tout` is allocated once.
  size_t n = 0;
  for (const std::vector<T>& m : morceaux) n += m.size();
  std::vector<T> tout;
  tout.reserve(n);
  for (const std::vector<T>& m : morceaux) tout.insert(tout.end(), m.begin(), m.end());
  return tout;
}

bool Tenu_En_Plan(const Type_Point& p) { return p.Contrainte == Contrainte_XYZ || p.Contrainte == Contrainte_XY; }

// The normalised residual of measure m as `source` gives it.
float Residu_Normalise(const Type_Mesure& m, Source_Residus source) {
  // A NaN sigma fails both tests, so it counts as unweighted.
  const bool pese = m.Sigma > 0 && std::isfinite(m.Sigma);
  const bool equation = m.Code >= Mes_Distance && m.Code <= Mes_Coincidence_Plani;
  if (!equation || !pese) return std::numeric_limits<float>::quiet_NaN();
  // The listing replaced the residual of each active weighted measure by the value it
  // printed; the others keep that of the equations.
  if (source == Source_Residus::Listing && m.Actif) return m.Residu;
  // From the equations, or for an excluded measure, e.g. ResiduBrut 0.003 over Sigma 0.002 gives
  // 1.5.
  return static_cast<float>(static_cast<double>(m.ResiduBrut) / m.Sigma);
}

}  // namespace

Plan_Reseau Forme_Plan(const Donnees& d, Source_Residus source) {
  Plan_Reseau plan;
  plan.Sigma0 = d.Sigma0;
  const int32_t np = d.NbPoints();
  const std::vector<uint8_t> atteinte = Atteinte_Des_Points(d);
  const std::vector<uint8_t> axes = Atteinte_Par_Axe(d);
  // Index 0 is unused; sized np+1 so that a point number indexes it directly.
  plan.Positions.assign(static_cast<size_t>(np) + 1, -1);
  for (int32_t k = 1; k <= np; ++k) {
    const Type_Point& p = d.Points[k];
    const size_t i = static_cast<size_t>(k);
    if (i >= atteinte.size() || !(atteinte[i] & Point_Nomme)) continue;
    // A point given in height only, at 0, 0, has no place in a plan.
    const bool plan_nomme = i < axes.size() && (axes[i] & Plan_Nomme);
    if (!plan_nomme && !Tenu_En_Plan(p)) {
      const bool lu = i < d.CoordonneesLues.size();
      // CoordonneesLues holds the values before Vers_Local shifted them by the origin. A point
      // read at 0, 0 is therefore recognised even though its local X, Y are not zero. Without that
      // table, the point's own X, Y are tested.
      const double x = lu ? d.CoordonneesLues[i][0] : p.X, y = lu ? d.CoordonneesLues[i][1] : p.Y;
      if (x == 0 && y == 0) continue;
    }
    // Set before the push, so it equals the index the point is about to take.
    plan.Positions[i] = static_cast<int32_t>(plan.Points.size());
    plan.Points.push_back({p.Nom, p.X, p.Y, Tenu_En_Plan(p), k});
  }
  // The sights by pieces of measures on the run's threads, kept in the measures' order.
  const auto morceaux = equipe::Par_Morceaux<std::vector<Visee_Plan>>(
      d.NbFils, static_cast<size_t>(d.NbMesures()), Mesures_Morceau,
      [&](size_t debut, size_t fin, std::vector<Visee_Plan>& visees) {
        // Pieces are half-open over 0-based offsets, while measures count from 1: offsets [0,
        // 4096) cover measures 1 to 4096.
        for (int32_t k = static_cast<int32_t>(debut) + 1; k <= static_cast<int32_t>(fin); ++k) {
          const Type_Mesure& m = d.Mesures[k];
          if (m.Code < Mes_Distance || m.Code > Mes_Coincidence_Plani) continue;
          // Reads Positions, which is complete before the threads start. A measure touching an
          // undrawn point gets no sight.
          const int32_t a = plan.Position(m.Station), b = plan.Position(m.Vise);
          if (a < 0 || b < 0) continue;
          Visee_Plan v;
          v.Station = a;
          v.Vise = b;
          v.Numero = k;
          v.Code = m.Code;
          v.Residu = Residu_Normalise(m, source);
          v.Classe = Classe_De_Residu(v.Residu);
          v.Actif = m.Actif;
          visees.push_back(v);
        }
      });
  plan.Visees = Mis_Bout_A_Bout(morceaux);
  return plan;
}

// Skips non-finite points. With no finite point all bounds stay 0, cote is 1, and the result is
// -0.5 to 0.5 on both axes.
Etendue_Plan Etendue(const Plan_Reseau& plan) {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool premier = true;
  for (const Point_Plan& p : plan.Points) {
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
    if (premier) {
      xmin = xmax = p.X;
      ymin = ymax = p.Y;
      premier = false;
    }
    xmin = std::min(xmin, p.X);
    xmax = std::max(xmax, p.X);
    ymin = std::min(ymin, p.Y);
    ymax = std::max(ymax, p.Y);
  }
  const double cote = std::max({xmax - xmin, ymax - ymin, 1.0});
  Etendue_Plan e{xmin, xmax, ymin, ymax};
  // E.g. points (100, 200) and (100, 210): width 0, cote 10, so west 95 and east 105, while
  // north-south stays 200 to 210.
  if (xmax - xmin < cote * 1e-3) {
    e.Ouest = 0.5 * (xmin + xmax) - cote / 2;
    e.Est = e.Ouest + cote;
  }
  if (ymax - ymin < cote * 1e-3) {
    e.Sud = 0.5 * (ymin + ymax) - cote / 2;
    e.Nord = e.Sud + cote;
  }
  return e;
}

bool Ellipse_De_Covariance(const Matrice_3& c, float sigma0, Ellipse_Plan& e) {
  // The plan block of the row-major 3x3 covariance: XX, XY and YY.
  const double xx = c[0], xy = c[1], yy = c[4];
  if (!std::isfinite(xx) || !std::isfinite(xy) || !std::isfinite(yy)) return false;
  const double m = 0.5 * (xx + yy);
  const double r = std::hypot(0.5 * (xx - yy), xy);
  // Eigenvalues of the 2x2 block. fmax clamps a minor one that rounding made slightly negative.
  // E.g. XX 4e-6, YY 1e-6, XY 0 give l1 4e-6 and l2 1e-6.
  const double l1 = m + r, l2 = std::fmax(m - r, 0.0);
  // The listing's threshold: below it an axis is no axis.
  if (!(l1 > Valeur_Propre_Minimale)) return false;
  // The product is formed in float, then widened. With sigma0 1 the example above gives A 2 mm and
  // B 1 mm.
  const double facteur = static_cast<double>(1000.0f * sigma0);
  e.A_mm = std::sqrt(l1) * facteur;
  e.B_mm = l2 > Valeur_Propre_Minimale ? std::sqrt(l2) * facteur : 0.0;
  // The major axis turns from the X axis (east) by phi; its bearing counts from north.
  const double phi = 0.5 * std::atan2(2.0 * xy, xx - yy);
  // Folded into [0, pi), since an axis and its opposite are the same line. With phi 0 the bearing
  // is pi/2, the major axis pointing east.
  double g = 0.5 * Pi - phi;
  while (g >= Pi) g -= Pi;
  while (g < 0) g += Pi;
  // A value a hair below pi is the same axis as 0.
  if (g > Pi - 1e-12) g = 0;
  e.Gisement = g;
  return true;
}

void Ajoute_Ellipses(Plan_Reseau& plan, const Donnees& d, const Terme_Covariance& terme_inverse) {
  // Set even when no point yields an ellipse. Ellipses found are appended to any already held.
  plan.Avec_Ellipses = true;
  // By pieces of points on the run's threads, kept in the points' order.
  const auto morceaux = equipe::Par_Morceaux<std::vector<Ellipse_Plan>>(
      d.NbFils, plan.Points.size(), Points_Morceau, [&](size_t debut, size_t fin, std::vector<Ellipse_Plan>& ellipses) {
        for (size_t i = debut; i < fin; ++i) {
          const int32_t k = plan.Points[i].Numero;
          // A point with no unknown has no covariance block to read.
          if (d.Points[k].PremiereInconnue < 1) continue;
          Ellipse_Plan e;
          if (!Ellipse_De_Covariance(Covariance_Point(d, k, terme_inverse), d.Sigma0, e)) continue;
          e.Point = static_cast<int32_t>(i);
          ellipses.push_back(e);
        }
      });
  const std::vector<Ellipse_Plan> ellipses = Mis_Bout_A_Bout(morceaux);
  plan.Ellipses.insert(plan.Ellipses.end(), ellipses.begin(), ellipses.end());
}

const char* Couleur_Classe(Classe_Residu c) {
  switch (c) {
    case Classe_Residu::Signale: return "#f08c00";
    case Classe_Residu::Fort: return "#d62020";
    case Classe_Residu::Normal: break;
  }
  // Normal, and any value the switch does not name, are grey.
  return "#8c8c8c";
}

std::string Ligne_Sigma0_Plan(float sigma0) { return "Sigma 0 : " + plateforme::Format_Fixe(sigma0, 0, 4); }
