/*
 * Forms the equations of image measures and of points measured in frames. Calcule_Mesure_Photo
 * only reads: it projects a point through the image rotation and focal length, adds the principal
 * point and radial distortion unless the image has DepuisApx set, and builds two equations from
 * the chain of Jacobians. Equation_Cliche and Equation_Repere loop over the measures of one image
 * or frame. Each one stores residuals, then either hands equations to c.Solveur through Ajoute or,
 * when d.InverseDisponible is set, stores variances from Variance_Calculee. All 3x3 matrices are
 * row-major arrays of nine.
 */
#include "Equations_Photo.h"

#include <cmath>

#include "Utilitaires.h"

namespace {

using Vecteur = std::array<double, 3>;
using Matrice = std::array<double, 9>;

// Computes M v with M row-major.
Vecteur Produit(const Matrice& M, const Vecteur& v) {
  return {M[0] * v[0] + M[1] * v[1] + M[2] * v[2], M[3] * v[0] + M[4] * v[1] + M[5] * v[2],
          M[6] * v[0] + M[7] * v[1] + M[8] * v[2]};
}

// Computes M^T v. It brings frame residuals back into local axes.
Vecteur Produit_Transposee(const Matrice& M, const Vecteur& v) {
  return {M[0] * v[0] + M[3] * v[1] + M[6] * v[2], M[1] * v[0] + M[4] * v[1] + M[7] * v[2],
          M[2] * v[0] + M[5] * v[1] + M[8] * v[2]};
}

// M [D]x, row by row.
Matrice Produit_Vectoriel(const Matrice& M, const Vecteur& D) {
  // X is the cross-product matrix of D, such that X w = D x w, and the result is T = M X.
  const Matrice X = {0, -D[2], D[1], D[2], 0, -D[0], -D[1], D[0], 0};
  Matrice T{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) T[i * 3 + j] += M[i * 3 + k] * X[k * 3 + j];
  return T;
}


// Keeps the equation as the context's current one, so a solver can read it, and hands it over only
// when a solver is set.
void Ajoute(Contexte_Equations& c, const Type_Equation& e) {
  c.Equation_Courante = e;
  if (c.Solveur) c.Solveur->Ajoute_Equation(c.Equation_Courante);
}

}  // namespace

Calcul_Photo Calcule_Mesure_Photo(const Donnees& d, int32_t cliche, int32_t k, int32_t nb_colonnes) {
  Calcul_Photo r;
  const Type_Cliche& c = d.Cliches[cliche];
  // A sensor number outside 1 to NbCapteurs leaves the result uncomputed.
  if (c.Capteur < 1 || c.Capteur > d.NbCapteurs()) return r;
  const Type_Capteur& s = d.Capteurs[c.Capteur];
  const Type_Mesure_Photo& m = d.MesuresPhoto[k];
  const Type_Point& S = d.Points[c.Station];
  const Type_Point& P = d.Points[m.Point];
  const Matrice& M = c.Rotation;
  const Vecteur D = {P.X - S.X, P.Y - S.Y, P.Z - S.Z};
  const Vecteur U = Produit(M, D);
  const double norme = std::sqrt(U[0] * U[0] + U[1] * U[1] + U[2] * U[2]);
  // A point in the plane through the projection centre parallel to the image has no image.
  if (!(std::fabs(U[2]) > 1e-9 * norme)) return r;
  r.Calculee = true;
  const double f = s.Focale;
  double x = -f * U[0] / U[2], y = -f * U[1] / U[2];

  // The derivatives of (x, y) with respect to U: -(f / u3^2) [[u3, 0, -u1], [0, u3, -u2]];
  // then, through the distortion of a sensor's image, its own Jacobian on the left.
  const double h = f / (U[2] * U[2]);
  // h = f / u3^2. Each row is the derivative of -f u_i / u3 with respect to U.
  double J[2][3] = {{-h * U[2], 0, h * U[0]}, {0, -h * U[2], h * U[1]}};
  if (!c.DepuisApx) {
    x += s.PointPrincipalX;
    y += s.PointPrincipalY;
    const double dx = x - s.CentreDistorsionX, dy = y - s.CentreDistorsionY;
    const double r2 = dx * dx + dy * dy;
    const double R2 = s.R2, R4 = s.R4, R6 = s.R6;
    // t = R2 r^2 + R4 r^4 + R6 r^6 in Horner form. For example, R2 = 1e-8 and r^2 = 1e6 give t =
    // 0.01, so the point moves 1 % away from the distortion centre.
    const double t = ((R6 * r2 + R4) * r2 + R2) * r2;
    const double dt = (3 * R6 * r2 + 2 * R4) * r2 + R2;  // dt / d(r^2)
    // This is the Jacobian of d + t d with respect to d, which is (1 + t) I + 2 dt d d^T. It is
    // applied before x and y are moved, because it uses the undistorted dx and dy.
    const double a11 = 1 + t + 2 * dt * dx * dx, a12 = 2 * dt * dx * dy, a22 = 1 + t + 2 * dt * dy * dy;
    for (int j = 0; j < 3; ++j) {
      const double jx = J[0][j], jy = J[1][j];
      J[0][j] = a11 * jx + a12 * jy;
      J[1][j] = a12 * jx + a22 * jy;
    }
    x += t * dx;
    y += t * dy;
  }
  r.x = x;
  r.y = y;

  // d(x, y)/dP = J M; d(x, y)/dw = -J M [D]x. The misclosure is observed minus computed,
  // the station and the point are corrected by subtraction, the rotation by addition: the
  // entries are -d/dS = d/dP for the station, -d/dP for the point, +d/dw for the rotation.
  const Matrice T = Produit_Vectoriel(M, D);
  const double observe[2] = {m.X, m.Y}, calcule[2] = {x, y};
  for (int l = 0; l < 2; ++l) {
    Type_Equation& e = r.Equations[l];
    e.Nombre = 10;
    e.Sigma = c.SigmaImage;
    e.Inconnues[0] = nb_colonnes;
    // The misclosure is rounded to float precision, as the stored residuals are.
    e.Coefs[0] = static_cast<float>(observe[l] - calcule[l]);
    for (int j = 0; j < 3; ++j) {
      double dp = 0, dw = 0;
      for (int i = 0; i < 3; ++i) {
        // dp is row l of J M and dw is row l of -J M [D]x, taken column by column.
        dp += J[l][i] * M[static_cast<size_t>(i * 3 + j)];
        dw -= J[l][i] * T[static_cast<size_t>(i * 3 + j)];
      }
      e.Coefs[1 + j] = dp;
      e.Inconnues[1 + j] = S.PremiereInconnue + j;
      e.Coefs[4 + j] = -dp;
      e.Inconnues[4 + j] = P.PremiereInconnue + j;
      e.Coefs[7 + j] = dw;
      e.Inconnues[7 + j] = c.PremiereInconnue + j;
    }
  }
  return r;
}

void Equation_Cliche(Donnees& d, Contexte_Equations& c, int32_t cliche) {
  const Type_Cliche& cl = d.Cliches[cliche];
  const int32_t colonnes = c.Solveur ? c.Solveur->Nb_Colonnes() : 0;
  // The measures of an image run from PremiereMesure to DerniereMesure inclusive.
  for (int32_t k = cl.PremiereMesure; k <= cl.DerniereMesure; ++k) {
    Type_Mesure_Photo& m = d.MesuresPhoto[k];
    const Calcul_Photo r = Calcule_Mesure_Photo(d, cliche, k, colonnes);
    if (!r.Calculee) {
      // A measure that cannot be computed keeps zero residuals and is reported once.
      m.ResiduX = m.ResiduY = 0;
      Signale_Une_Fois(d, c,
                       {Signalement_Mesure::Photo, k, Formate(rsplancliche, {d.Points[m.Station].Nom, d.Points[m.Point].Nom})});
      continue;
    }
    m.ResiduX = static_cast<float>(r.Equations[0].Coefs[0]);
    m.ResiduY = static_cast<float>(r.Equations[1].Coefs[0]);
    if (d.InverseDisponible) {
      c.Equation_Courante = r.Equations[0];
      m.VarianceX = Variance_Calculee(c);
      c.Equation_Courante = r.Equations[1];
      m.VarianceY = Variance_Calculee(c);
    } else if (m.Actif && cl.SigmaImage > 0) {
      Ajoute(c, r.Equations[0]);
      Ajoute(c, r.Equations[1]);
    }
  }
}

void Equation_Repere(Donnees& d, Contexte_Equations& c, int32_t repere) {
  const Type_Repere& rp = d.Reperes[repere];
  const Type_Point& S = d.Points[rp.Station];
  const Matrice& M = rp.Rotation;
  // p gives the station's unknowns, a the frame rotation's, and q, below, the point's.
  const int32_t p = S.PremiereInconnue, a = rp.PremiereInconnue;
  const int32_t colonnes = c.Solveur ? c.Solveur->Nb_Colonnes() : 0;
  for (int32_t k = rp.PremiereMesure; k <= rp.DerniereMesure; ++k) {
    Type_Mesure_Repere& m = d.MesuresRepere[k];
    const Type_Point& P = d.Points[m.Point];
    const int32_t q = P.PremiereInconnue;
    // An active measure without weight (made active after it was read with sigma 0).
    const bool pese = m.Sigma > 0;
    // The measure is still processed: residuals are stored, and so are variances in the pass with
    // the inverse.
    if (m.Actif && !pese)
      Signale_Une_Fois(d, c,
                       {Signalement_Mesure::Repere, k,
                        Formate(rspoidsnul, {Texte_Entier(repere), Texte_Entier(k - rp.PremiereMesure + 1), P.Nom,
                                             rp.Fichier})});
    // The measure's height is added to the point's Z before projection into the frame axes.
    const Vecteur D = {P.X - S.X, P.Y - S.Y, P.Z + m.Hauteur - S.Z};
    const Vecteur V = Produit(M, D);
    const Vecteur residu = {V[0] - m.X, V[1] - m.Y, V[2] - m.Z};
    const Matrice T = Produit_Vectoriel(M, D);
    float* variances[3] = {&m.VarianceX, &m.VarianceY, &m.VarianceZ};
    for (int i = 0; i < 3; ++i) {
      Type_Equation e;
      e.Nombre = 10;
      e.Sigma = m.Sigma;
      e.Inconnues[0] = colonnes;
      e.Coefs[0] = residu[static_cast<size_t>(i)];
      for (int j = 0; j < 3; ++j) {
        const double mij = M[static_cast<size_t>(i * 3 + j)];
        // Row i of M enters negated for the station and as it is for the point.
        e.Coefs[1 + j] = -mij;
        e.Inconnues[1 + j] = p + j;
        e.Coefs[4 + j] = mij;
        e.Inconnues[4 + j] = q + j;
        // With a vertical third axis, the first two rotation unknowns get no entry.
        e.Coefs[7 + j] = rp.AxeVertical && j < 2 ? 0.0 : T[static_cast<size_t>(i * 3 + j)];
        e.Inconnues[7 + j] = a + j;
      }
      if (d.InverseDisponible) {
        c.Equation_Courante = e;
        *variances[i] = Variance_Calculee(c);
      } else if (m.Actif && pese) {
        Ajoute(c, e);
      }
    }
    // The residuals are kept in the local axes.
    const Vecteur local = Produit_Transposee(M, residu);
    m.ResiduX = local[0];
    m.ResiduY = local[1];
    m.ResiduZ = local[2];
  }
  // The frame's own equations belong to the normal equations only: none is added once the
  // inverse is formed.
  if (d.InverseDisponible) return;
  // Each of these equations has one entry: coefficient 1 on rotation unknown a + j, sigma 1,
  // placed in slot 0.
  if (rp.AxeVertical) {
    for (int j = 0; j < 2; ++j) {
      Type_Equation e;
      e.Nombre = 1;
      e.Sigma = 1.0;
      e.Coefs[0] = 1.0;
      e.Inconnues[0] = a + j;
      Ajoute(c, e);
    }
  }
  // For each of the first two rows, the constant term is the row's third element less the observed
  // tilt. The entries on rotation unknowns a and a + 1 are built from the row's first two
  // elements.
  if (rp.SigmaInclinaison > 0) {
    const float inclinaisons[2] = {rp.InclinaisonX, rp.InclinaisonY};
    for (int i = 0; i < 2; ++i) {
      Type_Equation e;
      e.Nombre = 3;
      e.Sigma = rp.SigmaInclinaison;
      e.Inconnues[0] = colonnes;
      e.Coefs[0] = M[static_cast<size_t>(i * 3 + 2)] - inclinaisons[i];
      e.Coefs[1] = M[static_cast<size_t>(i * 3 + 1)];
      e.Inconnues[1] = a;
      e.Coefs[2] = -M[static_cast<size_t>(i * 3)];
      e.Inconnues[2] = a + 1;
      Ajoute(c, e);
    }
  }
}
