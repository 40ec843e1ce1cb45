#include "Preparation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "Angles.h"
#include "Nombres.h"
#include "Pagination.h"
#include "Projet.h"
#include "Rotations.h"
#include "Utilitaires.h"

namespace {

// Mean radius of curvature of the ellipsoid a = 6378388 m, e2 = 0.00672267: a sqrt(1 - e2),
// divided by 1 - e2 sin2(latitude).
constexpr double A_Racine_Un_Moins_E2 = 6356911.946199412;
constexpr double E2 = 0.00672267;

std::string Reel(double v) { return plateforme::Format_Fixe(v, 0, 6); }

// The shortest text that reads back as `v` ("0.001", "1e-300").
std::string Reel_Court(double v) {
  char t[64];
  const auto r = std::to_chars(t, t + sizeof t, v);
  return std::string(t, r.ptr);
}

void Ecrit_Entete(Donnees& d) {
  using plateforme::Format_Entier;
  using plateforme::Format_Colonne;
  auto& f = d.FichierListing;
  const int largeur = d.NbChiffres + 10;
  const std::string egal(62, '=');
  f.Ecrit_Ligne(egal);
  f.Ecrit_Ligne("Origine  X                       : " + Format_Colonne(d.Origine[0], largeur, d.NbChiffres));
  f.Ecrit_Ligne("         Y                       : " + Format_Colonne(d.Origine[1], largeur, d.NbChiffres));
  f.Ecrit_Ligne("         Z                       : " + Format_Colonne(d.Origine[2], largeur, d.NbChiffres));
  auto ligne = [&](const char* modele, int32_t n) {
    // The models end with "%8d".
    std::string m(modele);
    m.resize(m.size() - 3);
    f.Ecrit_Ligne(m + Format_Entier(n, 8));
  };
  ligne(rsnombrepoints, d.NbPoints());
  ligne(rsnombremesures, d.NbMesures());
  ligne(rsnombretours, d.NbTours());
  ligne(rsnombreimages, d.NbCliches());
  ligne(rsnombremesuresphoto, d.NbMesuresPhoto());
  ligne(rsnombrereperes, d.NbReperes());
  f.Ecrit_Ligne(egal);
  f.Ecrit_Ligne("");
}

// A distance in metres as the messages give it: in kilometres, to the metre; an absurd one
// in four significant digits ("8.000e+16").
std::string Kilometres(double metres) {
  const double km = metres / 1000.0;
  if (std::fabs(km) < 1e9) return plateforme::Format_Fixe(km, 0, 3);
  char t[64];
  const auto r = std::to_chars(t, t + sizeof t, km, std::chars_format::scientific, 3);
  return std::string(t, r.ptr);
}

// The points that the measures name farther from the origin than the local system holds:
// each is an error of the data, named with its distance, the farthest first (an absurd
// coordinate drags a computed origin away from every other point: it comes first).
// A plan (a height) that no measure names is not looked at: it is written as it was read.
void Points_Trop_Loin(Donnees& d, const std::vector<uint8_t>& atteinte) {
  struct Loin {
    int32_t point;
    double plan, hauteur;
    double rapport;  // the distance in units of its limit, the larger of the two
  };
  std::vector<Loin> loin;
  for (int32_t k = 1; k <= d.NbPoints(); ++k) {
    const uint8_t a = atteinte[static_cast<size_t>(k)];
    if (!(a & (Plan_Nomme | Hauteur_Nomme))) continue;
    const Type_Point& p = d.Points[k];
    const double plan = a & Plan_Nomme ? std::hypot(p.X - d.Origine[0], p.Y - d.Origine[1]) : 0.0;
    const double hauteur = a & Hauteur_Nomme ? std::fabs(p.Z - d.Origine[2]) : 0.0;
    // (What is not a number is not within the limits either.)
    if (plan <= Distance_Plan_Maximale && hauteur <= Distance_Hauteur_Maximale) continue;
    double rapport = std::fmax(plan / Distance_Plan_Maximale, hauteur / Distance_Hauteur_Maximale);
    if (std::isnan(rapport)) rapport = HUGE_VAL;
    loin.push_back({k, plan, hauteur, rapport});
  }
  if (loin.empty()) return;
  std::stable_sort(loin.begin(), loin.end(), [](const Loin& a, const Loin& b) { return a.rapport > b.rapport; });
  const char* origine = d.OrigineDonnee ? rsoriginedonnee : rsoriginecalculee;
  for (size_t i = 0; i < loin.size() && i < Points_Loin_Nommes; ++i) {
    const Loin& l = loin[i];
    const std::string& nom = d.Points[l.point].Nom;
    const bool en_plan = !(l.plan <= Distance_Plan_Maximale), en_hauteur = !(l.hauteur <= Distance_Hauteur_Maximale);
    if (en_plan && en_hauteur)
      Ecrit_Message(d, Formate(rspointloinplanhauteur, {nom, Kilometres(l.plan), Kilometres(l.hauteur), origine}));
    else
      Ecrit_Message(d, Formate(en_plan ? rspointloinplan : rspointloinhauteur,
                               {nom, Kilometres(en_plan ? l.plan : l.hauteur), origine}));
  }
  if (loin.size() > Points_Loin_Nommes)
    Ecrit_Message(d, Formate(rspointsloinautres, {Texte_Entier(static_cast<int32_t>(loin.size() - Points_Loin_Nommes))}));
  d.ErreurDonnees = true;
}

}  // namespace

uint8_t Portee_Mesure(int32_t code) {
  switch (code) {
    case Mes_Denivelee: return Portee_Hauteur;
    case Mes_Distance_Horizontale:
    case Mes_Direction:
    case Mes_Reference:
    case Mes_Gisement:
    case Mes_Coincidence_Plani: return Portee_Plan;
    default: return Portee_Plan | Portee_Hauteur;  // slope distances, zenith angles
  }
}

std::vector<uint8_t> Atteinte_Par_Axe(const Donnees& d) {
  const int32_t np = d.NbPoints();
  std::vector<uint8_t> a(static_cast<size_t>(np) + 1, 0);
  auto marque = [&a, np](int32_t p, bool actif, uint8_t portee) {
    if (p < 1 || p > np) return;
    uint8_t& b = a[static_cast<size_t>(p)];
    if (portee & Portee_Plan) b |= actif ? Plan_Nomme | Plan_Atteint : Plan_Nomme;
    if (portee & Portee_Hauteur) b |= actif ? Hauteur_Nomme | Hauteur_Atteint : Hauteur_Nomme;
  };
  for (const Type_Mesure& m : d.Mesures)
    if (m.Code >= Mes_Distance && m.Code <= Mes_Coincidence_Plani) {
      marque(m.Station, m.Actif, Portee_Mesure(m.Code));
      marque(m.Vise, m.Actif, Portee_Mesure(m.Code));
    }
  // An image or a frame names its station; each of its active measures reaches its point
  // and the station.
  constexpr uint8_t Partout = Portee_Plan | Portee_Hauteur;
  auto stations = [&marque](const auto& objets, const auto& mesures) {
    for (const auto& o : objets) {
      marque(o.Station, false, Partout);
      for (int32_t k = o.PremiereMesure; k >= 1 && k <= o.DerniereMesure && k <= mesures.Nombre(); ++k) {
        marque(mesures[k].Point, mesures[k].Actif, Partout);
        if (mesures[k].Actif) marque(o.Station, true, Partout);
      }
    }
  };
  stations(d.Cliches, d.MesuresPhoto);
  stations(d.Reperes, d.MesuresRepere);
  return a;
}

std::vector<uint8_t> Atteinte_Des_Points(const Donnees& d) {
  std::vector<uint8_t> a = Atteinte_Par_Axe(d);
  for (uint8_t& b : a)
    b = static_cast<uint8_t>((b & (Plan_Nomme | Hauteur_Nomme) ? Point_Nomme : 0) |
                             (b & (Plan_Atteint | Hauteur_Atteint) ? Point_Atteint : 0));
  return a;
}

// No projection has a scale factor far from 1: a value beyond these bounds is a mistake of
// the project file, and taken as it is it would move every point (the tied ones too).
bool Echelle_Valide(double echelle) { return echelle >= Echelle_Minimale && echelle <= Echelle_Maximale; }

bool Latitude_Valide(float latitude) {
  const double phi = Sexa_Vers_Radian(latitude);
  return std::isfinite(phi) && std::fabs(phi) <= Pi / 2;
}

void Prepare_Calcul(Donnees& d) {
  // Settings that no computation can use: reported, and the run stops.
  if (!Unite_Angle_Valide(d.UniteAngle)) {
    Ecrit_Message(d, Formate(rsunite, {Texte_Entier(d.UniteAngle)}));
    d.ErreurDonnees = true;
    return;
  }
  if (!Echelle_Valide(d.Echelle)) {
    Ecrit_Message(d, Formate(rsechelle, {Reel_Court(d.Echelle)}));
    d.ErreurDonnees = true;
    return;
  }
  // A computed origin is at scale 1: the project could not keep another scale without it.
  if (!d.OrigineDonnee && d.Echelle != 1) {
    Ecrit_Message(d, Formate(rsechellesansorigine, {Reel_Court(d.Echelle)}));
    d.ErreurDonnees = true;
    return;
  }
  if (d.OrigineDonnee) {
    const char* axes[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k)
      if (!plateforme::Origine_Valide(d.Origine[static_cast<size_t>(k)])) {
        Ecrit_Message(d, Formate(rsorigine, {axes[k], Reel_Court(d.Origine[static_cast<size_t>(k)])}));
        d.ErreurDonnees = true;
      }
    if (d.ErreurDonnees) return;
  } else {
    // Computed from this run's points alone, whatever an earlier run computed.
    d.Origine = {0, 0, 0};
  }
  const double phi = Sexa_Vers_Radian(d.Latitude);
  if (!Latitude_Valide(d.Latitude)) {
    Ecrit_Message(d, Formate(rslatitude, {Reel(d.Latitude)}));
    d.ErreurDonnees = true;
    return;
  }
  if (d.NbPoints() == 0 && !d.OrigineDonnee) {
    Ecrit_Message(d, rssansorigine);
    d.ErreurDonnees = true;
    return;
  }
  // Nothing to adjust: without an active measure no point is observed, and the run would
  // write its start values back as a result.
  const std::vector<uint8_t> atteinte = Atteinte_Par_Axe(d);
  if (std::none_of(atteinte.begin(), atteinte.end(),
                   [](uint8_t a) { return (a & (Plan_Atteint | Hauteur_Atteint)) != 0; })) {
    Ecrit_Message(d, rsaucunemesureactive);
    d.ErreurDonnees = true;
    return;
  }

  // 1. The sphere of the run, through the origin's height as it stands now.
  const double s = std::sin(phi);
  d.RayonTerre = A_Racine_Un_Moins_E2 / (1.0 - E2 * s * s) + d.Origine[2];

  // 2. Automatic origin: the mean position of the points that an active measure reaches,
  // to the kilometre. The other points of a site file shared by several campaigns (or one
  // whose coordinates are absurd) take no part: they move nothing of the others. Nor does
  // the plan of a point levelled only (given at 0, 0 when no plan is known); a network
  // levelled only takes the plan of its points.
  if (!d.OrigineDonnee) {
    double sx = 0, sy = 0;
    int32_t n = 0;
    const bool plan = std::any_of(atteinte.begin(), atteinte.end(), [](uint8_t a) { return (a & Plan_Atteint) != 0; });
    const uint8_t compte = plan ? Plan_Atteint : Plan_Atteint | Hauteur_Atteint;
    for (int32_t k = 1; k <= d.NbPoints(); ++k)
      if (atteinte[static_cast<size_t>(k)] & compte) {
        sx += d.Points[k].X;
        sy += d.Points[k].Y;
        ++n;
      }
    d.Origine[0] = 1000.0 * Arrondi_Pair(sx / n / 1000.0);
    d.Origine[1] = 1000.0 * Arrondi_Pair(sy / n / 1000.0);
    d.Origine[2] = 0.0;
  }
  // The points that the run carries in its local system must lie where it holds.
  Points_Trop_Loin(d, atteinte);
  if (d.ErreurDonnees) return;

  // 3. Points into the local system; the given values follow them. The values read are
  // kept for the points that no measure will name.
  d.CoordonneesLues.assign(static_cast<size_t>(d.NbPoints()) + 1, {0, 0, 0});
  for (int32_t k = 1; k <= d.NbPoints(); ++k)
    d.CoordonneesLues[static_cast<size_t>(k)] = {d.Points[k].X, d.Points[k].Y, d.Points[k].Z};
  for (Type_Point& p : d.Points) {
    Vers_Local(d, p.X, p.Y, p.Z);
    p.X0 = p.X;
    p.Y0 = p.Y;
    p.Z0 = p.Z;
  }

  // 4. Angles of the observations in radians; a zenith angle of the second face is folded.
  for (Type_Mesure& m : d.Mesures) {
    if (m.Code < Mes_Direction || m.Code > Mes_Gisement) continue;
    m.Valeur = Convertit_Angle(m.Valeur, true, d.UniteAngle);
    m.SigmaConstant = static_cast<float>(Convertit_Angle(m.SigmaConstant, true, d.UniteAngle));
    if (m.Code == Mes_Zenith && m.Valeur > Pi) m.Valeur = Deux_Pi - m.Valeur;
  }

  // 5. Rounds.
  Forme_Tours(d);

  // 6. Approximate rotations and stations of the frames, and rotations of the images
  // declared in observation files, from the local coordinates of step 3.
  Orientations_Approchees(d);

  // 7. The header.
  Ecrit_Entete(d);
}

void Vers_Local(const Donnees& d, double& X, double& Y, double& Z) {
  const double R = d.RayonTerre;
  double x = (X - d.Origine[0]) / d.Echelle;
  double y = (Y - d.Origine[1]) / d.Echelle;
  const double z = Z - d.Origine[2];
  const double h = 1.0 + (x * x + y * y) / ((2 * R) * (2 * R));
  X = x / h;
  Y = y / h;
  Z = z;
}

void Vers_Projection(const Donnees& d, double& x, double& y, double& z) {
  const double R = d.RayonTerre;
  const double r2 = x * x + y * y;
  double k = 0.0;
  if (r2 <= R * R) {
    const double c = R + std::sqrt(R * R - r2);
    k = (2 * R) * (2 * R) * d.Echelle / (c * c + r2);
  }
  x = k * x + d.Origine[0];
  y = k * y + d.Origine[1];
  z = z + d.Origine[2];
}

void Resultats_Vers_Projection(Donnees& d) {
  for (Type_Point& p : d.Points) {
    Vers_Projection(d, p.X, p.Y, p.Z);
    Vers_Projection(d, p.X0, p.Y0, p.Z0);
  }
}

double Gisement_Composantes(double E, double N) {
  if (N == 0) return E >= 0 ? 1.5707963267948966 : 4.71238898038469;
  double a = std::atan(E / N);
  if (N < 0) a += Pi;
  if (a < 0) a += Deux_Pi;
  return a;
}

void Termes_Angle_Sphere(double a1, double b1, double a2, double b2, double& cos_psi, double& sin_psi) {
  const double c1 = std::sqrt(1.0 - a1 * a1 - b1 * b1);
  const double c2 = std::sqrt(1.0 - a2 * a2 - b2 * b2);
  cos_psi = c1 * c2 + (b1 * b2 + a1 * a2);
  const double u = a1 * b2 - a2 * b1;
  const double v = a1 * c2 - a2 * c1;
  const double w = b1 * c2 - b2 * c1;
  sin_psi = std::sqrt(u * u + v * v + w * w);
}

double Gisement_Sphere(double R, double x1, double y1, double x2, double y2, double cos_psi) {
  const double c1 = std::sqrt(1.0 - (x1 / R) * (x1 / R) - (y1 / R) * (y1 / R));
  const double c2 = std::sqrt(1.0 - (x2 / R) * (x2 / R) - (y2 / R) * (y2 / R));
  return Gisement_Composantes(x2 - cos_psi * x1, y2 * c1 - y1 * c2);
}

double V0_Approche(const Donnees& d, int32_t station, int32_t vise, double direction) {
  const double R = d.RayonTerre;
  const Type_Point& s = d.Points[station];
  const Type_Point& t = d.Points[vise];
  double c, sn;
  Termes_Angle_Sphere(s.X / R, s.Y / R, t.X / R, t.Y / R, c, sn);
  // Into [0, 2 pi) by a floating remainder: a direction of any size comes back at once
  // (adding turns one by one never ends once a turn is below the value's last digit).
  double v0 = std::fmod(Gisement_Sphere(R, s.X, s.Y, t.X, t.Y, c) - direction, Deux_Pi);
  if (v0 < 0) v0 += Deux_Pi;
  if (v0 >= Deux_Pi) v0 = 0;
  return v0;
}

void Forme_Tours(Donnees& d) {
  int32_t nb = 0;
  for (const Type_Mesure& m : d.Mesures)
    if (m.Code == Mes_Reference) ++nb;
  d.Tours.assign(static_cast<size_t>(nb) + 1, Type_Tour{});

  // The round opened last at each point.
  std::vector<int32_t> dernier(static_cast<size_t>(d.NbPoints()) + 1, 0);
  int32_t tours = 0;
  for (Type_Mesure& m : d.Mesures) {
    if (m.Code == Mes_Reference) {
      ++tours;
      dernier[m.Station] = tours;
      m.Tour = tours;
      Type_Tour& t = d.Tours[tours];
      t.Station = m.Station;
      t.V0 = V0_Approche(d, m.Station, m.Vise, m.Valeur);
    } else if (m.Code == Mes_Direction) {
      if (dernier[m.Station] == 0) {
        Saut_Page(d, 1);
        d.FichierListing.Ecrit_Ligne(Formate(rssansv0, {d.Points[m.Station].Nom, d.Points[m.Vise].Nom}));
        d.ErreurDonnees = true;
      } else {
        m.Tour = dernier[m.Station];
      }
    }
  }
}
