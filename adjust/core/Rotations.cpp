#include "Rotations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Preparation.h"
#include "Utilitaires.h"

namespace {

// Relative size under which a spread or a gap between eigenvalues counts as nothing.
constexpr double Tolerance_Relative = 1e-12;

// Eigenvalues and eigenvectors of a symmetric N x N matrix `a` (row by row, destroyed) by
// cyclic Jacobi rotations. vecteurs[k * N + j] is component k of the eigenvector of
// valeurs[j]. False when a value is not finite.
template <int N>
bool Jacobi(std::array<double, N * N>& a, std::array<double, N>& valeurs, std::array<double, N * N>& vecteurs) {
  for (double x : a)
    if (!std::isfinite(x)) return false;
  vecteurs.fill(0);
  for (int i = 0; i < N; ++i) vecteurs[i * N + i] = 1;
  for (int balayage = 0; balayage < 100; ++balayage) {
    double hors = 0, total = 0;
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) {
        total += a[i * N + j] * a[i * N + j];
        if (i != j) hors += a[i * N + j] * a[i * N + j];
      }
    if (hors <= 1e-32 * total || hors == 0) break;
    for (int p = 0; p < N - 1; ++p)
      for (int q = p + 1; q < N; ++q) {
        const double apq = a[p * N + q];
        if (apq == 0) continue;
        const double theta = (a[q * N + q] - a[p * N + p]) / (2 * apq);
        const double t = std::fabs(theta) > 1e150
                             ? 0.5 / theta
                             : (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < N; ++k) {
          const double akp = a[k * N + p], akq = a[k * N + q];
          a[k * N + p] = c * akp - s * akq;
          a[k * N + q] = s * akp + c * akq;
        }
        for (int k = 0; k < N; ++k) {
          const double apk = a[p * N + k], aqk = a[q * N + k];
          a[p * N + k] = c * apk - s * aqk;
          a[q * N + k] = s * apk + c * aqk;
        }
        a[p * N + q] = a[q * N + p] = 0;
        for (int k = 0; k < N; ++k) {
          const double vkp = vecteurs[k * N + p], vkq = vecteurs[k * N + q];
          vecteurs[k * N + p] = c * vkp - s * vkq;
          vecteurs[k * N + q] = s * vkp + c * vkq;
        }
      }
  }
  for (int i = 0; i < N; ++i) valeurs[i] = a[i * N + i];
  return true;
}

// The two largest eigenvalues of the scatter matrix of the vectors: a second one that is
// nothing beside the first means that they all lie on one line through the origin.
bool Etendue_Suffisante(const std::vector<Coor3d>& w) {
  std::array<double, 9> c{};
  for (const Coor3d& x : w)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) c[i * 3 + j] += x[i] * x[j];
  std::array<double, 3> valeurs;
  std::array<double, 9> vecteurs;
  if (!Jacobi<3>(c, valeurs, vecteurs)) return false;
  std::sort(valeurs.begin(), valeurs.end());
  return valeurs[2] > 0 && valeurs[1] > Tolerance_Relative * valeurs[2];
}

// The rotation that best turns the vectors u_i onto the v_i (the largest sum of v_i . R u_i):
// the unit quaternion is the eigenvector of the largest eigenvalue of Horn's matrix.
bool Meilleure_Rotation(const std::vector<Coor3d>& u, const std::vector<Coor3d>& v, Matrice_Rotation& R) {
  double S[3][3] = {};
  for (size_t k = 0; k < u.size(); ++k)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) S[i][j] += u[k][i] * v[k][j];
  const double xx = S[0][0], xy = S[0][1], xz = S[0][2], yx = S[1][0], yy = S[1][1], yz = S[1][2], zx = S[2][0],
               zy = S[2][1], zz = S[2][2];
  std::array<double, 16> n = {xx + yy + zz, yz - zy,      zx - xz,       xy - yx,       //
                              yz - zy,      xx - yy - zz, xy + yx,       zx + xz,       //
                              zx - xz,      xy + yx,      -xx + yy - zz, yz + zy,       //
                              xy - yx,      zx + xz,      yz + zy,       -xx - yy + zz};
  std::array<double, 4> valeurs;
  std::array<double, 16> vecteurs;
  if (!Jacobi<4>(n, valeurs, vecteurs)) return false;
  int m = 0;
  for (int j = 1; j < 4; ++j)
    if (valeurs[j] > valeurs[m]) m = j;
  double second = -HUGE_VAL, echelle = 0;
  for (int j = 0; j < 4; ++j) {
    echelle = std::max(echelle, std::fabs(valeurs[j]));
    if (j != m) second = std::max(second, valeurs[j]);
  }
  // Two equal largest eigenvalues: the best rotation is not unique.
  if (!(valeurs[m] - second > Tolerance_Relative * echelle)) return false;
  double q0 = vecteurs[0 * 4 + m], qx = vecteurs[1 * 4 + m], qy = vecteurs[2 * 4 + m], qz = vecteurs[3 * 4 + m];
  const double norme = std::sqrt(q0 * q0 + qx * qx + qy * qy + qz * qz);
  if (!(norme > 0)) return false;
  q0 /= norme;
  qx /= norme;
  qy /= norme;
  qz /= norme;
  R = {q0 * q0 + qx * qx - qy * qy - qz * qz, 2 * (qx * qy - q0 * qz), 2 * (qx * qz + q0 * qy),
       2 * (qy * qx + q0 * qz), q0 * q0 - qx * qx + qy * qy - qz * qz, 2 * (qy * qz - q0 * qx),
       2 * (qz * qx - q0 * qy), 2 * (qz * qy + q0 * qx), q0 * q0 - qx * qx - qy * qy + qz * qz};
  return true;
}

bool Fini(const Coor3d& a) { return std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]); }

Coor3d Local(const Type_Point& p) { return {p.X, p.Y, p.Z}; }

// The approximate rotation and station of frame r.
void Oriente_Repere(Donnees& d, Type_Repere& r) {
  const int32_t nombre = std::max(0, r.DerniereMesure - r.PremiereMesure + 1);
  const std::string& station = d.Points[r.Station].Nom;
  const int32_t minimum = r.AxeVertical ? 2 : 3;
  if (nombre < minimum) {
    Ecrit_Message(d, Formate(rsreperepeudepoints, {r.Fichier, station, Texte_Entier(nombre), Texte_Entier(minimum)}));
    d.ErreurDonnees = true;
    return;
  }
  // Local coordinates of the points, with the height at which each was measured, and their
  // coordinates in the frame; a levelled frame is fitted in plan, a point 1000 m above the
  // first one fixing its vertical.
  std::vector<Coor3d> L, F;
  double hauteur_locale = 0, hauteur_repere = 0;
  for (int32_t k = r.PremiereMesure; k <= r.DerniereMesure; ++k) {
    const Type_Mesure_Repere& m = d.MesuresRepere[k];
    Coor3d l = Local(d.Points[m.Point]);
    l[2] += m.Hauteur;
    Coor3d f{m.X, m.Y, m.Z};
    if (r.AxeVertical) {
      hauteur_locale += l[2];
      hauteur_repere += f[2];
      l[2] = f[2] = 0;
    }
    L.push_back(l);
    F.push_back(f);
  }
  if (r.AxeVertical) {
    L.push_back({L[0][0], L[0][1], 1000});
    F.push_back({F[0][0], F[0][1], 1000});
  }
  Matrice_Rotation R{};
  Coor3d T{};
  double lambda = 1;
  if (Similitude_3D(F, L, static_cast<int32_t>(F.size()), R, T, lambda) != Etat_Ajustement::Bon) {
    Ecrit_Message(d, Formate(rsreperedegenere, {r.Fichier, station}));
    d.ErreurDonnees = true;
    return;
  }
  if (r.AxeVertical) {
    // The turn about the vertical closest to the fitted rotation, in its own sense (a
    // levelled scanner may face any way, backwards included).
    double theta, x, y, z;
    Axe_Angle_Rotation(R, theta, x, y, z);
    r.IncrementRotation = {x, y, z};
    const double cap = std::atan2(R[3] - R[1], R[0] + R[4]);
    Rotation_Axe_Angle(0, 0, 1, cap, R);
    // The plan fit knows nothing of heights: the station's comes from the points'.
    T[2] = (hauteur_locale - lambda * hauteur_repere) / nombre;
  }
  Type_Point& s = d.Points[r.Station];
  s.X = T[0];
  s.Y = T[1];
  s.Z = T[2];
  // The fit turns frame axes into local ones; the equations need the opposite.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.Rotation[static_cast<size_t>(i * 3 + j)] = R[static_cast<size_t>(j * 3 + i)];
  if (r.SigmaInclinaison != 0) r.AxeVertical = false;
}

// The sum of the cosines between R u_i and v_i: how well R turns the directions u_i
// onto the v_i (their number when it does exactly).
double Accord(const Matrice_Rotation& R, const std::vector<Coor3d>& u, const std::vector<Coor3d>& v) {
  double somme = 0;
  for (size_t i = 0; i < std::min(u.size(), v.size()); ++i) {
    const Coor3d w = {R[0] * u[i][0] + R[1] * u[i][1] + R[2] * u[i][2], R[3] * u[i][0] + R[4] * u[i][1] + R[5] * u[i][2],
                      R[6] * u[i][0] + R[7] * u[i][1] + R[8] * u[i][2]};
    const double nw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    const double nv = std::sqrt(v[i][0] * v[i][0] + v[i][1] * v[i][1] + v[i][2] * v[i][2]);
    if (nw > 0 && nv > 0) somme += (w[0] * v[i][0] + w[1] * v[i][1] + w[2] * v[i][2]) / (nw * nv);
  }
  return somme;
}

// The approximate rotation of an image declared in an observation file, from the
// directions of its measures: (x - PPX, y - PPY, -f) in the image, towards the point in
// the local system. The image coordinates fix each ray as a line through the projection
// centre, not its sense: a camera whose scene lies on the positive side of its third
// axis (the image taken as a negative) gives the same measures through the opposite
// rays. Of the two senses, the rotation that turns the directions of the points onto
// their rays puts the points in front of the camera; the other cannot, and would start
// the adjustment half a turn off.
void Oriente_Cliche(Donnees& d, Type_Cliche& c) {
  if (c.Capteur < 1 || c.Capteur > d.NbCapteurs()) return;  // reported by the reader
  const Type_Capteur& capteur = d.Capteurs[c.Capteur];
  const Coor3d S = Local(d.Points[c.Station]);
  std::vector<Coor3d> objet, image;
  for (int32_t k = c.PremiereMesure; k <= c.DerniereMesure; ++k) {
    const Type_Mesure_Photo& m = d.MesuresPhoto[k];
    const Coor3d P = Local(d.Points[m.Point]);
    objet.push_back({P[0] - S[0], P[1] - S[1], P[2] - S[2]});
    image.push_back({static_cast<double>(m.X) - capteur.PointPrincipalX, static_cast<double>(m.Y) - capteur.PointPrincipalY,
                     -static_cast<double>(capteur.Focale)});
  }
  Matrice_Rotation R{};
  double meilleur = -HUGE_VAL;
  for (const double sens : {1.0, -1.0}) {
    std::vector<Coor3d> rayons = image;
    for (Coor3d& v : rayons)
      for (double& x : v) x *= sens;
    Matrice_Rotation r;
    if (Rotation_Directions(objet, rayons, r) != Etat_Ajustement::Bon) continue;
    const double accord = Accord(r, objet, rayons);
    if (accord > meilleur) {
      meilleur = accord;
      R = r;
    }
  }
  if (meilleur == -HUGE_VAL) {
    Ecrit_Message(d, Formate(rsclichesansdirections, {c.FichierMesures, d.Points[c.Station].Nom}));
    d.ErreurDonnees = true;
    return;
  }
  c.Rotation = R;
}

}  // namespace

void Rotation_Axe_Angle(double x, double y, double z, double theta, Matrice_Rotation& R) {
  const double longueur = std::sqrt(x * x + y * y + z * z);
  if (!(longueur > 0)) {
    R = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return;
  }
  x /= longueur;
  y /= longueur;
  z /= longueur;
  const double k = 1 - std::cos(theta), s = std::sin(theta);
  R = {1 - (1 - x * x) * k, x * y * k - z * s,   x * z * k + y * s,  //
       x * y * k + z * s,   1 - (1 - y * y) * k, y * z * k - x * s,  //
       x * z * k - y * s,   y * z * k + x * s,   1 - (1 - z * z) * k};
}

void Axe_Angle_Rotation(const Matrice_Rotation& R, double& theta, double& x, double& y, double& z) {
  const double a = R[1] - R[3], b = R[2] - R[6], c = R[5] - R[7];
  const double s = 0.5 * std::sqrt(a * a + b * b + c * c);
  const double t = 0.5 * (R[0] + R[4] + R[8] - 1);
  theta = Gisement_Composantes(s, t);
  if (t > -0.5) {
    // Away from a half turn the antisymmetric part gives the axis accurately.
    if (s != 0) {
      x = -c / (2 * s);
      y = b / (2 * s);
      z = -a / (2 * s);
    } else {
      x = t;
      y = 0;
      z = 0;
    }
    return;
  }
  // Near a half turn it vanishes: the symmetric part (1 - cos) n n' + cos I gives the axis,
  // from its largest diagonal term, in the sense of the antisymmetric part.
  const double k = 1 - t;
  const double n2[3] = {(R[0] - t) / k, (R[4] - t) / k, (R[8] - t) / k};
  int i = 0;
  if (n2[1] > n2[i]) i = 1;
  if (n2[2] > n2[i]) i = 2;
  double n[3];
  n[i] = std::sqrt(std::max(0.0, n2[i]));
  const int j = (i + 1) % 3, l = (i + 2) % 3;
  auto sym = [&R](int p, int q) { return 0.5 * (R[p * 3 + q] + R[q * 3 + p]); };
  n[j] = n[i] > 0 ? sym(i, j) / (k * n[i]) : 0;
  n[l] = n[i] > 0 ? sym(i, l) / (k * n[i]) : 0;
  const double antisym[3] = {-c, b, -a};  // 2 sin(theta) times the axis
  const double produit = n[0] * antisym[0] + n[1] * antisym[1] + n[2] * antisym[2];
  const double signe = produit < 0 ? -1.0 : 1.0;
  const double longueur = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(longueur > 0)) {  // not a rotation
    x = 1;
    y = z = 0;
    return;
  }
  x = signe * n[0] / longueur;
  y = signe * n[1] / longueur;
  z = signe * n[2] / longueur;
}

Etat_Ajustement Similitude_3D(const std::vector<Coor3d>& F, const std::vector<Coor3d>& A, int32_t N,
                              Matrice_Rotation& R, Coor3d& T, double& lambda) {
  const size_t n = static_cast<size_t>(std::max<int32_t>(0, std::min<int64_t>(N, std::min(F.size(), A.size()))));
  if (n == 0) return Etat_Ajustement::Sans_Point;
  Coor3d GF{}, GA{};
  for (size_t i = 0; i < n; ++i) {
    if (!Fini(F[i]) || !Fini(A[i])) return Etat_Ajustement::Degenere;
    for (int k = 0; k < 3; ++k) {
      GF[k] += F[i][k];
      GA[k] += A[i][k];
    }
  }
  for (int k = 0; k < 3; ++k) {
    GF[k] *= 1.0 / static_cast<double>(n);
    GA[k] *= 1.0 / static_cast<double>(n);
  }
  std::vector<Coor3d> u(n), v(n);
  double SF = 0, SA = 0;
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      u[i][k] = F[i][k] - GF[k];
      v[i][k] = A[i][k] - GA[k];
      SF += u[i][k] * u[i][k];
      SA += v[i][k] * v[i][k];
    }
  if (!(SF > 0) || !(SA > 0) || !std::isfinite(SF) || !std::isfinite(SA)) return Etat_Ajustement::Degenere;
  if (!Etendue_Suffisante(u)) return Etat_Ajustement::Degenere;
  const double l = std::sqrt(SA / SF);
  Matrice_Rotation r;
  if (!Meilleure_Rotation(u, v, r)) return Etat_Ajustement::Degenere;
  Coor3d t;
  for (int i = 0; i < 3; ++i) t[i] = GA[i] - l * (r[i * 3] * GF[0] + r[i * 3 + 1] * GF[1] + r[i * 3 + 2] * GF[2]);
  R = r;
  T = t;
  lambda = l;
  return Etat_Ajustement::Bon;
}

Etat_Ajustement Rotation_Directions(const std::vector<Coor3d>& u, const std::vector<Coor3d>& v, Matrice_Rotation& R) {
  std::vector<Coor3d> a, b;
  auto unitaire = [](const Coor3d& w, Coor3d& r) {
    const double n = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (!(n > 0) || !std::isfinite(n)) return false;
    r = {w[0] / n, w[1] / n, w[2] / n};
    return true;
  };
  for (size_t i = 0; i < std::min(u.size(), v.size()); ++i) {
    Coor3d x, y;
    if (unitaire(u[i], x) && unitaire(v[i], y)) {
      a.push_back(x);
      b.push_back(y);
    }
  }
  if (a.empty()) return Etat_Ajustement::Sans_Point;
  if (!Etendue_Suffisante(a) || !Etendue_Suffisante(b)) return Etat_Ajustement::Degenere;
  Matrice_Rotation r;
  if (!Meilleure_Rotation(a, b, r)) return Etat_Ajustement::Degenere;
  R = r;
  return Etat_Ajustement::Bon;
}

void Orientations_Approchees(Donnees& d) {
  for (Type_Repere& r : d.Reperes) Oriente_Repere(d, r);
  for (Type_Cliche& c : d.Cliches)
    if (!c.DepuisApx) Oriente_Cliche(d, c);
}
