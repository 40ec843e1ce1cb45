/*
 * Forms the observation equations of the topographic measures and of the point constraints, and
 * reports degenerate measures in the listing. Calcule_Mesure_Topo works on a sphere of radius
 * d.RayonTerre and only reads: it gives the computed value, residual, standard deviation and one
 * or two linearised equations. Equation_Mesure_Topo stores these in the measure, then either hands
 * the equations to c.Solveur or, when d.InverseDisponible is set, stores the variance from
 * Variance_Calculee instead. Every report goes through Signale_Une_Fois, which keeps one flag
 * vector per kind of measure in the context. Equation_Contrainte_Point writes its equations to the
 * solver directly and counts them in d.NbContraintes.
 */
#include "Equations.h"

#include <atomic>
#include <cmath>
#include <utility>

#include "Angles.h"
#include "Pagination.h"
#include "Preparation.h"
#include "Utilitaires.h"

namespace {

// Brings an angle difference into (-pi, pi], both ways, in 64 bits.
double Ramene_Angle(double r) {
  // A NaN or infinite difference is returned as it is, without going through fmod.
  if (!std::isfinite(r)) return r;
  // fmod keeps the sign of r, so the result lies in (-2 pi, 2 pi) and the two tests below finish
  // the job. For example, 4 rad gives 4 - 6.283 = -2.283, and exactly -pi becomes +pi.
  r = std::fmod(r, Deux_Pi);
  if (r > Pi) r -= Deux_Pi;
  if (r <= -Pi) r += Deux_Pi;
  return r;
}

// Formats the message with the names of the station and of the target, as a topographic report.
void Signale(Donnees& d, Contexte_Equations& c, int32_t i, const char* modele) {
  const Type_Mesure& m = d.Mesures[i];
  Signale_Une_Fois(d, c, {Signalement_Mesure::Topo, i, Formate(modele, {d.Points[m.Station].Nom, d.Points[m.Vise].Nom})});
}

}  // namespace

void Signale_Une_Fois(Donnees& d, Contexte_Equations& c, Signalement_Mesure s) {
  // A deferred report is neither checked against the flags nor counted here; that happens when the
  // pass replays it.
  if (c.Differes) {
    c.Differes->push_back(std::move(s));
    return;
  }
  std::vector<uint8_t>& deja = s.Genre == Signalement_Mesure::Topo    ? c.Signalees
                               : s.Genre == Signalement_Mesure::Photo ? c.SignaleesPhoto
                                                                      : c.SignaleesRepere;
  const int32_t taille = s.Genre == Signalement_Mesure::Topo    ? d.NbMesures()
                         : s.Genre == Signalement_Mesure::Photo ? d.NbMesuresPhoto()
                                                                : d.NbMesuresRepere();
  const size_t i = static_cast<size_t>(s.Numero);
  // The flags grow on first use to the kind's count + 1, because measure numbers start at 1.
  if (deja.size() <= i) deja.resize(static_cast<size_t>(taille) + 1, 0);
  if (deja[i]) return;
  deja[i] = 1;
  ++c.Nb_Signalees;
  Saut_Page(d, 1);
  d.FichierListing.Ecrit_Ligne(s.Texte);
}

Calcul_Mesure Calcule_Mesure_Topo(const Donnees& d, int32_t i, int32_t nb_colonnes) {
  Calcul_Mesure r;
  const Type_Mesure& m = d.Mesures[i];
  // Any code outside the topographic range leaves the default state Sans_Effet, with no equation.
  if (m.Code < Mes_Distance || m.Code > Mes_Coincidence_Plani) return r;

  const double R = d.RayonTerre;
  const Type_Point& S = d.Points[m.Station];
  const Type_Point& T = d.Points[m.Vise];
  const double xs = S.X, ys = S.Y, zs = S.Z;
  const double xt = T.X, yt = T.Y, zt = T.Z;
  // The unknowns of a point are X, Y, Z at PremiereInconnue, +1 and +2.
  const int32_t p = S.PremiereInconnue, q = T.PremiereInconnue;

  // Distances of the instrument and of the target mark from the centre of the sphere; the
  // central angle between the two points; the horizontal length and the slope distance.
  const double C = R + zs + m.HauteurStation;
  const double I = R + zt + m.HauteurVise;
  double cos_psi, sin_psi;
  Termes_Angle_Sphere(xs / R, ys / R, xt / R, yt / R, cos_psi, sin_psi);
  // sin_psi is clamped at 1 so that rounding cannot take asin out of its domain.
  const double psi = std::asin(std::fmin(sin_psi, 1.0));
  const double L = R * sin_psi;
  const double s2 = std::sin(psi / 2);
  const double N = std::sqrt(4 * C * I * s2 * s2 + (C - I) * (C - I));

  switch (m.Code) {
    case Mes_Distance:
    case Mes_Distance_Inclinee:
    case Mes_Zenith:
      // These codes divide by N, and the zenith angle also divides by L.
      if (N == 0) {
        r.Etat = Etat_Mesure::Confondus;
        return r;
      }
      if (m.Code == Mes_Zenith && L == 0) {
        r.Etat = Etat_Mesure::Visee_Verticale;
        return r;
      }
      break;
    case Mes_Distance_Horizontale:
    case Mes_Direction:
    case Mes_Reference:
    case Mes_Gisement:
      // These codes divide by L or L^2.
      if (L == 0) {
        r.Etat = Etat_Mesure::Confondus;
        return r;
      }
      break;
    default:
      break;
  }
  r.Etat = Etat_Mesure::Calculee;

  // A proportional part turns into an angle by dividing by the length. For example, prop = 0.005 m
  // on a direction with L = 500 m gives 1e-5 rad, plus cst.
  const double prop = m.SigmaProportionnel, cst = m.SigmaConstant;
  double sigma = 0;
  switch (m.Code) {
    case Mes_Distance:
    case Mes_Distance_Inclinee: sigma = N * prop + cst; break;
    case Mes_Distance_Horizontale:
    case Mes_Denivelee: sigma = L * prop + cst; break;
    case Mes_Direction:
    case Mes_Reference:
    case Mes_Gisement: sigma = prop / L + cst; break;
    case Mes_Zenith: sigma = prop / N + cst; break;
    default: sigma = cst; break;
  }
  r.Sigma = static_cast<float>(sigma);

  Type_Equation& e = r.Equations[0];
  e.Sigma = r.Sigma;
  e.Inconnues[0] = nb_colonnes;
  r.Nb_Equations = 1;
  // Sets entry k of the equation as a coefficient and the unknown it multiplies.
  auto entree = [&e](int k, double coef, int32_t inconnue) {
    e.Coefs[k] = coef;
    e.Inconnues[k] = inconnue;
  };

  double F = 0;
  bool angle = false;
  switch (m.Code) {
    case Mes_Distance:
    case Mes_Distance_Inclinee: {
      F = N;
      // K1 scales the plan differences into the derivatives of N with respect to the station's X
      // and Y. The target's entries are their negatives.
      const double K1 = C * I / (R * R * N);
      entree(1, (xs - xt) * K1, p);
      entree(2, (ys - yt) * K1, p + 1);
      entree(3, (C - I * cos_psi) / N, p + 2);
      entree(4, -(xs - xt) * K1, q);
      entree(5, -(ys - yt) * K1, q + 1);
      entree(6, (I - C * cos_psi) / N, q + 2);
      e.Nombre = 7;
      break;
    }
    case Mes_Distance_Horizontale:
      F = R * psi;
      entree(1, (xs - xt) / L, p);
      entree(2, (ys - yt) / L, p + 1);
      entree(3, -(xs - xt) / L, q);
      entree(4, -(ys - yt) / L, q + 1);
      e.Nombre = 5;
      break;
    case Mes_Denivelee:
      // The difference in height of the two marks, heights of instrument and target included.
      F = I - C;
      entree(1, -1.0, p + 2);
      entree(2, 1.0, q + 2);
      e.Nombre = 3;
      break;
    case Mes_Direction:
    case Mes_Reference:
    case Mes_Gisement: {
      angle = true;
      F = Gisement_Sphere(R, xs, ys, xt, yt, cos_psi);
      const double L2 = L * L;
      entree(1, (ys - yt) / L2, p);
      entree(2, (xt - xs) / L2, p + 1);
      entree(3, -(ys - yt) / L2, q);
      entree(4, -(xt - xs) / L2, q + 1);
      e.Nombre = 5;
      if (m.Code != Mes_Gisement) {
        // An out-of-range round subtracts no orientation, and its entry names unknown 0, which
        // Variance_Calculee skips.
        const bool tour_valide = m.Tour >= 1 && m.Tour <= d.NbTours();
        const Type_Tour* t = tour_valide ? &d.Tours[static_cast<size_t>(m.Tour)] : nullptr;
        F -= t ? t->V0 : 0.0;
        entree(5, 1.0, t ? t->InconnueV0 : 0);
        e.Nombre = 6;
      }
      break;
    }
    case Mes_Zenith: {
      angle = true;
      // The geometric zenith angle at the instrument, less the refraction.
      F = Gisement_Composantes(sin_psi, cos_psi - C / I) - d.CoefRefraction * L / (2 * R);
      const double N2 = N * N;
      const double K6 = (I - C * cos_psi) * I / (N2 * R * L);
      entree(1, (xs - xt) * K6, p);
      entree(2, (ys - yt) * K6, p + 1);
      entree(3, I * sin_psi / N2, p + 2);
      entree(4, -(xs - xt) * K6, q);
      entree(5, -(ys - yt) * K6, q + 1);
      entree(6, -C * sin_psi / N2, q + 2);
      e.Nombre = 7;
      break;
    }
    case Mes_Coincidence_Plani: {
      // A same planimetric position yields two equations, one per axis. The stored residual is the
      // plan distance between the two points, and simulation does not zero it.
      r.Residu = static_cast<float>(std::sqrt((xt - xs) * (xt - xs) + (yt - ys) * (yt - ys)));
      r.Calcule = r.Residu;
      e.Coefs[0] = xt - xs;
      entree(1, -1.0, p);
      entree(2, 1.0, q);
      e.Nombre = 3;
      Type_Equation& f = r.Equations[1];
      // The y equation copies the x one, then takes its own constant term and the second
      // coordinate of each point.
      f = e;
      f.Coefs[0] = yt - ys;
      f.Inconnues[1] = p + 1;
      f.Inconnues[2] = q + 1;
      r.Nb_Equations = 2;
      return r;
    }
    default:
      break;
  }
  r.Calcule = F;

  // Directions and bearings differ from the observation by whole turns only in their
  // representation: the residual is taken into (-pi, pi] before it is narrowed.
  double residu = F - m.Valeur;
  // The zenith angle is excluded because it is not a whole-turn quantity.
  if (angle && m.Code != Mes_Zenith) residu = Ramene_Angle(residu);
  // In simulation the residual, and therefore the constant term, is 0.
  r.Residu = d.Simuler ? 0.0f : static_cast<float>(residu);
  e.Coefs[0] = r.Residu;
  return r;
}

void Equation_Mesure_Topo(Donnees& d, Contexte_Equations& c, int32_t i) {
  Type_Mesure& m = d.Mesures[i];
  // Without a solver, the constant-term column is numbered 0.
  const Calcul_Mesure r = Calcule_Mesure_Topo(d, i, c.Solveur ? c.Solveur->Nb_Colonnes() : 0);
  switch (r.Etat) {
    case Etat_Mesure::Sans_Effet: return;
    case Etat_Mesure::Confondus: Signale(d, c, i, rsconfondus); return;
    case Etat_Mesure::Visee_Verticale: Signale(d, c, i, rsviseeverticale); return;
    case Etat_Mesure::Calculee: break;
  }
  m.Sigma = r.Sigma;
  m.Residu = r.Residu;
  m.ResiduBrut = r.Residu;
  if (d.Simuler && m.Code != Mes_Coincidence_Plani) {
    // A simulated reading of a direction or a bearing lies within the circle, as a real one.
    double v = r.Calcule;
    // Wraps the reading into [0, 2 pi): -0.5 rad becomes 5.783.
    if (m.Code == Mes_Direction || m.Code == Mes_Reference || m.Code == Mes_Gisement) {
      v = std::fmod(v, Deux_Pi);
      if (v < 0) v += Deux_Pi;
    }
    m.Valeur = v;
  }
  // A measure with sigma 0 keeps its stored values. The test on r.Sigma > 0 below keeps its
  // equation out of the solver.
  if (r.Sigma == 0) Signale(d, c, i, rssigmanul);

  if (d.InverseDisponible) {
    float v = 0;
    // For a same planimetric position, the larger of the two variances is kept.
    for (int32_t k = 0; k < r.Nb_Equations; ++k) {
      c.Equation_Courante = r.Equations[k];
      const float vk = Variance_Calculee(c);
      if (k == 0 || vk > v) v = vk;
    }
    m.VarianceCalculee = v;
    return;
  }
  // An equation without weight is not handed over: the solver would ignore it anyway.
  if (!m.Actif || !(r.Sigma > 0) || !c.Solveur) return;
  for (int32_t k = 0; k < r.Nb_Equations; ++k) {
    c.Equation_Courante = r.Equations[k];
    c.Solveur->Ajoute_Equation(c.Equation_Courante);
  }
}

void Equation_Contrainte_Point(Donnees& d, Contexte_Equations& c, int32_t p) {
  const Type_Point& P = d.Points[p];
  // Codes 0 or below, and codes above Contrainte_Z, add nothing.
  const int8_t code = static_cast<int8_t>(P.Contrainte);
  // A point that no measure names has no unknowns to tie.
  if (code <= 0 || code > Contrainte_Z || !c.Solveur || P.PremiereInconnue < 1) return;
  Type_Equation& e = c.Equation_Courante;
  // Each equation has the constant term and a single unknown with coefficient 1. The constant is
  // the current value less the given one.
  e = Type_Equation{};
  e.Nombre = 2;
  e.Inconnues[0] = c.Solveur->Nb_Colonnes();
  e.Coefs[1] = 1.0;
  const int32_t a = P.PremiereInconnue;
  // Points may be tied on several threads at once: the count is shared.
  std::atomic_ref<int32_t> contraintes(d.NbContraintes);
  if (code == Contrainte_XYZ || code == Contrainte_XY) {
    e.Sigma = P.SigmaPlani;
    e.Coefs[0] = P.X - P.X0;
    e.Inconnues[1] = a;
    c.Solveur->Ajoute_Equation(e);
    e.Coefs[0] = P.Y - P.Y0;
    e.Inconnues[1] = a + 1;
    c.Solveur->Ajoute_Equation(e);
    contraintes.fetch_add(2, std::memory_order_relaxed);
  }
  if (code == Contrainte_XYZ || code == Contrainte_Z) {
    e.Sigma = P.SigmaAlti;
    e.Coefs[0] = P.Z - P.Z0;
    e.Inconnues[1] = a + 2;
    c.Solveur->Ajoute_Equation(e);
    contraintes.fetch_add(1, std::memory_order_relaxed);
  }
}

// Computes e^T Q e over the entries 1 to Nombre - 1, where Q is the solver's inverse. The cross
// terms are doubled because Q is symmetric. For coefficients 1 and -1 this gives Q11 + Q22 - 2
// Q12. The constant term Coefs[0] plays no part.
float Variance_Calculee(Contexte_Equations& c) {
  const Type_Equation& e = c.Equation_Courante;
  if (!c.Solveur) return 0.0f;
  double v = 0;
  for (int32_t k = 1; k < e.Nombre; ++k) {
    const int32_t uk = e.Inconnues[k];
    if (uk <= 0) continue;
    const double ck = e.Coefs[k];
    v += ck * ck * c.Solveur->Terme_Inverse(uk, uk);
    for (int32_t j = 1; j < k; ++j) {
      const int32_t uj = e.Inconnues[j];
      if (uj <= 0) continue;
      v += 2 * ck * e.Coefs[j] * c.Solveur->Terme_Inverse(uk, uj);
    }
  }
  return static_cast<float>(v);
}
