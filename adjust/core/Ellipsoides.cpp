#include "Ellipsoides.h"

#include <algorithm>
#include <cmath>

#include "Angles.h"
#include "Determination.h"
#include "Equipe.h"
#include "Nombres.h"
#include "Pagination.h"
#include "Preparation.h"
#include "Sorties.h"

namespace {

using Matrice = std::array<std::array<double, 3>, 3>;

// Sum of the squares of the off-diagonal elements (upper triangle).
double Hors_Diagonale(const Matrice& a) { return a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2]; }

// One Jacobi rotation in the plane (p, q) that zeroes a[p][q]; v gathers the rotations.
void Rotation_Jacobi(Matrice& a, Matrice& v, int p, int q) {
  const double apq = a[p][q];
  if (apq == 0) return;
  const double theta = (a[q][q] - a[p][p]) / (2.0 * apq);
  // The smaller of the two rotations; for a huge theta, t = 1 / (2 theta) without overflow.
  double t;
  if (std::fabs(theta) > 1e150)
    t = 0.5 / theta;
  else
    t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
  const double c = 1.0 / std::sqrt(t * t + 1.0);
  const double s = t * c;
  for (int k = 0; k < 3; ++k) {  // columns p and q: A J
    const double akp = a[k][p], akq = a[k][q];
    a[k][p] = c * akp - s * akq;
    a[k][q] = s * akp + c * akq;
  }
  for (int k = 0; k < 3; ++k) {  // rows p and q: J' (A J)
    const double apk = a[p][k], aqk = a[q][k];
    a[p][k] = c * apk - s * aqk;
    a[q][k] = s * apk + c * aqk;
  }
  a[p][q] = a[q][p] = 0;  // zero by construction; rounding would leave a trace
  for (int k = 0; k < 3; ++k) {
    const double vkp = v[k][p], vkq = v[k][q];
    v[k][p] = c * vkp - s * vkq;
    v[k][q] = s * vkp + c * vkq;
  }
}

// Components below this are taken as zero when an axis is signed.
constexpr double Zero_Signe = 1e-12;

void Oriente(std::array<double, 3>& u) {
  const double produit = u[0] + u[1] + u[2];
  double signe = 0;
  if (std::fabs(produit) > Zero_Signe) {
    signe = produit;
  } else {
    for (double x : u)
      if (std::fabs(x) > Zero_Signe) {
        signe = x;
        break;
      }
  }
  if (signe < 0)
    for (double& x : u) x = -x;
}

}  // namespace

Axes_Propres Decompose_Symetrique(const Matrice_3& c) {
  Axes_Propres r;
  Matrice a{};
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) {
      a[i][j] = a[j][i] = c[static_cast<size_t>(3 * i + j)];
      if (!std::isfinite(a[i][j])) r.Fini = false;
    }
  Matrice v{};
  for (int i = 0; i < 3; ++i) v[i][i] = 1;
  if (r.Fini) {
    for (int balayage = 0; balayage < 60; ++balayage) {
      const double hors = Hors_Diagonale(a);
      const double diagonale = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
      if (hors == 0 || hors <= 1e-36 * diagonale) break;
      Rotation_Jacobi(a, v, 0, 1);
      Rotation_Jacobi(a, v, 0, 2);
      Rotation_Jacobi(a, v, 1, 2);
    }
  }
  std::array<int, 3> ordre{0, 1, 2};
  std::stable_sort(ordre.begin(), ordre.end(), [&a](int x, int y) { return a[x][x] > a[y][y]; });
  for (int k = 0; k < 3; ++k) {
    const int j = ordre[static_cast<size_t>(k)];
    r.Valeurs[static_cast<size_t>(k)] = a[j][j];
    std::array<double, 3> u{v[0][j], v[1][j], v[2][j]};
    Oriente(u);
    r.Vecteurs[static_cast<size_t>(k)] = u;
  }
  return r;
}

Axe_Ellipsoide Axe_Liste(double valeur, const std::array<double, 3>& vecteur, float sigma0) {
  Axe_Ellipsoide axe;
  const float facteur = 1000.0f * sigma0;
  axe.Demi_Axe_mm = std::sqrt(valeur) * static_cast<double>(facteur);
  axe.Azimut = Gisement_Composantes(vecteur[0], vecteur[1]);
  // Rounding noise just west of north is north, not a full turn.
  if (axe.Azimut > Deux_Pi - 1e-12) axe.Azimut = 0;
  // A unit vector may come out a hair longer than 1: arcsin must stay defined.
  axe.Site = std::asin(std::clamp(vecteur[2], -1.0, 1.0)) + 0.0;
  return axe;
}

std::vector<std::string> Lignes_Ellipsoide(const Matrice_3& c, float sigma0, int32_t unite) {
  using plateforme::Format_Colonne;
  std::vector<std::string> lignes;
  const Axes_Propres axes = Decompose_Symetrique(c);
  for (size_t k = 0; k < 3; ++k) {
    const double lambda = axes.Valeurs[k];
    if (!axes.Fini || !(lambda > Valeur_Propre_Minimale)) {
      lignes.emplace_back(Ligne_Axe_Nul);
      break;
    }
    const Axe_Ellipsoide axe = Axe_Liste(lambda, axes.Vecteurs[k], sigma0);
    std::string t = Format_Colonne(axe.Demi_Axe_mm, 15, 3);
    t += Format_Colonne(Convertit_Angle(axe.Azimut, false, unite), 15, 1);
    // A horizontal axis has no sign of elevation: rounding noise is not written "-0.0".
    double site = Convertit_Angle(axe.Site, false, unite);
    if (std::fabs(site) < 0.05) site = 0;
    t += Format_Colonne(site, 12, 1);
    lignes.push_back(std::move(t));
  }
  return lignes;
}

Matrice_3 Covariance_Point(const Donnees& d, int32_t p, const Terme_Covariance& terme_inverse) {
  const Type_Point& point = d.Points[p];
  Matrice_3 c{};
  const int32_t u = point.PremiereInconnue;
  // A point without unknowns has no covariance. What the adjustment does not determine
  // of a point, its plan position or its height, has a covariance that means nothing:
  // its rows are left out, so that the axes of the rest come first and the dashed line
  // stands for what is not determined.
  const uint8_t m = static_cast<size_t>(p) < d.NonDetermine.size() ? d.NonDetermine[static_cast<size_t>(p)] : 0;
  const bool garde[3] = {!Plani_Indeterminee(m), !Plani_Indeterminee(m), !Alti_Indeterminee(m)};
  if (u >= 1)
    for (int i = 0; i < 3; ++i)
      for (int j = i; j < 3; ++j) {
        if (!garde[i] || !garde[j]) continue;
        const double q = terme_inverse(u + i, u + j);
        c[static_cast<size_t>(3 * i + j)] = c[static_cast<size_t>(3 * j + i)] = q;
      }
  return c;
}

namespace {

// Points a piece, for the threads that compute their axes.
constexpr int32_t Points_Morceau = 256;

}  // namespace

void Ellipsoides_Erreur(Donnees& d, const Terme_Covariance& terme_inverse) {
  Saut_Page(d, 4);
  d.FichierListing.Ecrit_Ligne("");
  d.FichierListing.Ecrit_Ligne(rsellipsoide);
  d.FichierListing.Ecrit_Ligne("");
  d.FichierListing.Ecrit_Ligne(rsaxesellipsoide);
  // The axes of the points, by pieces on the run's threads (on one, each point as it comes);
  // written in their order.
  const int32_t np = d.NbPoints();
  const int32_t nb = (np + Points_Morceau - 1) / Points_Morceau;
  auto liste = [&d](const Type_Point& point) { return d.ListingComplet || Relations_Hors_Contraintes(point) > 0; };
  auto ecrit = [&d](const Type_Point& point, const std::vector<std::string>& lignes) {
    Saut_Page(d, 4);
    d.FichierListing.Ecrit_Ligne(point.Nom);
    for (const std::string& ligne : lignes) d.FichierListing.Ecrit_Ligne(ligne);
  };
  const int32_t nf = equipe::Fils_Pour(d.NbFils, nb);
  if (nf <= 1) {
    for (int32_t p = 1; p <= np; ++p)
      if (liste(d.Points[p]))
        ecrit(d.Points[p], Lignes_Ellipsoide(Covariance_Point(d, p, terme_inverse), d.Sigma0, d.UniteAngle));
    return;
  }
  std::vector<std::vector<std::string>> lignes(static_cast<size_t>(np) + 1);
  equipe::Pour_Chaque(nf, nb, [&](int32_t k, int32_t) {
    for (int32_t p = k * Points_Morceau + 1; p <= std::min(np, (k + 1) * Points_Morceau); ++p)
      if (liste(d.Points[p]))
        lignes[static_cast<size_t>(p)] = Lignes_Ellipsoide(Covariance_Point(d, p, terme_inverse), d.Sigma0, d.UniteAngle);
  });
  for (int32_t p = 1; p <= np; ++p)
    if (liste(d.Points[p])) ecrit(d.Points[p], lignes[static_cast<size_t>(p)]);
}
