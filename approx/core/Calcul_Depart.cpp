#include "Calcul_Depart.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <vector>

#include "Angles.h"
#include "Cp1252.h"
#include "Formate.h"
#include "Geometrie.h"
#include "Initialisation.h"
#include "Messages_Zav.h"
#include "Methodes.h"
#include "Nombres.h"
#include "Visees.h"

namespace zav {

namespace {

inline constexpr const char* rsaucunpoint = "Aucun point ne peut être déterminé";

// One run: the fixed points met beside the start points of a level, expanded at the next.
struct Calcul {
  Calcul(Donnees& donnees, Interface_Zav& interface)
      : d(donnees), ui(interface), parmi_fixes(static_cast<size_t>(donnees.NbPoints()) + 1, 0) {}
  Donnees& d;
  Interface_Zav& ui;
  std::vector<int32_t> fixes;
  std::vector<uint8_t> parmi_fixes;  // by point: in `fixes`
  // By level: the number of the first record of the log at that level (0 when none yet).
  // The records of a level follow one another, in the order of the levels.
  std::vector<int32_t> premier_du_niveau;
  // The plan positions and heights that the run found, of points completed or not.
  int32_t parties = 0;

  // The run found nothing at all: neither a point completed nor a plan position or a height.
  bool Rien_Trouve() const { return d.Determinations.Nombre() == 0 && parties == 0; }

  // The person asked to stop: the run returns as it is, without the list of the points left.
  bool arret = false;
  std::chrono::steady_clock::time_point derniere_pompe = std::chrono::steady_clock::now();

  // Lets the window's events through once Intervalle_Pompe has passed since the last time;
  // true once the person has asked to stop.
  bool Arret() {
    if (arret) return true;
    if (std::chrono::steady_clock::now() - derniere_pompe < Intervalle_Pompe) return false;
    arret = ui.Pompe();
    derniere_pompe = std::chrono::steady_clock::now();
    return arret;
  }

  void Vide_Fixes() {
    for (int32_t f : fixes) parmi_fixes[static_cast<size_t>(f)] = 0;
    fixes.clear();
  }
  int32_t Premier_Du_Niveau(int32_t L) const {
    return static_cast<size_t>(L) < premier_du_niveau.size() ? premier_du_niveau[static_cast<size_t>(L)] : 0;
  }

  Type_Niveau& Niveau(int32_t L) {
    if (d.Niveaux.size() <= static_cast<size_t>(L)) d.Niveaux.resize(static_cast<size_t>(L) + 1);
    return d.Niveaux[static_cast<size_t>(L)];
  }

  void Essaie(int32_t P, int32_t L, bool collecte, bool& complete) {
    if (arret) return;
    Type_Point_Approche& p = d.Points[P];
    if (p.Statut == Statut_Inconnu) {
      int32_t code = 0, reference = 0;
      const bool plani = p.PlaniConnue, alti = p.AltiConnue;
      const bool fait = Calcul_Point(d, ui, P, code, reference);
      if (p.PlaniConnue != plani || p.AltiConnue != alti) ++parties;
      if (fait) {
        ui.Affiche("Point : " + Nom_Compte(p.Nom) + " calculé", Vert);
        Type_Niveau& n = Niveau(L);
        n.Trouve = true;
        ++n.Nombre;
        const int32_t r = d.Determinations.Ajoute({reference, P, L, code});
        if (premier_du_niveau.size() <= static_cast<size_t>(L)) premier_du_niveau.resize(static_cast<size_t>(L) + 1, 0);
        if (premier_du_niveau[static_cast<size_t>(L)] == 0) premier_du_niveau[static_cast<size_t>(L)] = r;
        complete = true;
      } else {
        Niveau(L).Echec = true;
      }
    } else if (p.Statut == Statut_Fichier && collecte && !parmi_fixes[static_cast<size_t>(P)]) {
      parmi_fixes[static_cast<size_t>(P)] = 1;
      fixes.push_back(P);
    }
  }

  // A departure known in part only (a point of the coordinate file whose height or plan
  // position did not convert, or a point left half done by an earlier run) is completed first
  // where it can be: what hangs on its missing part follows from it.
  void Complete_Depart(int32_t L) {
    const Type_Point_Approche& p = d.Points[d.Depart];
    if (p.Statut != Statut_Inconnu || !(p.PlaniConnue || p.AltiConnue)) return;
    bool complete = false;
    Essaie(d.Depart, L, true, complete);
  }

  // One scan of the start point S at level L; true when it completed a point.
  bool Scan(int32_t S, int32_t L, bool collecte) {
    if (Arret()) return false;
    bool complete = false;
    const Type_Index_Point& x = d.IndexPoints[S];
    if (x.DebutStation != 0)
      for (int32_t k = x.DebutStation; k <= x.FinStation; ++k)
        Essaie(d.Visees[d.ListeStation[static_cast<size_t>(k)]].Vise, L, collecte, complete);
    if (x.DebutVise != 0)
      for (int32_t k = x.DebutVise; k <= x.FinVise; ++k)
        Essaie(d.Visees[d.ListeVise[static_cast<size_t>(k)]].Station, L, collecte, complete);
    return complete;
  }

  void Etend_Depart(int32_t L) {
    Vide_Fixes();
    for (;;) {
      Niveau(L).Trouve = false;
      int32_t k = L > 1 ? Premier_Du_Niveau(L - 1) : 0;
      int32_t S = k == 0 ? d.Depart : d.Determinations[k].Point;
      if (k == 0) Complete_Depart(L);
      for (;;) {
        while (Scan(S, L, true)) {
        }
        if (arret) return;
        if (d.Determinations.Nombre() == 0) {
          // A run that placed a point in plan only, or levelled it only, did find something.
          if (Rien_Trouve()) ui.Boite_Message(rsaucunpoint);
          return;
        }
        ++k;
        if (k > d.Determinations.Nombre() || d.Determinations[k].Niveau != L - 1) break;
        S = d.Determinations[k].Point;
      }
      if (!Niveau(L).Trouve) return;
    }
  }

  void Etend_Points_Connus(int32_t L) {
    do {
      Niveau(L).Trouve = false;
      for (size_t f = 0; f < fixes.size() && !arret; ++f)
        while (Scan(fixes[f], L, false)) {
        }
    } while (Niveau(L).Trouve && !arret);
  }
};

// A deviation in its 13 columns, which the next one follows without a blank.
std::string Champ_13(double v) { return plateforme::Format_Dans_Colonne(v, 13, 1); }

// The bearing that sight v's direction gives: its round's orientation plus its reading; false
// when it has no direction or its round is not oriented.
bool Gisement_Observe(const Donnees& d, const Type_Visee& v, double& G) {
  if (v.NumAzimut == 0) return false;
  const Type_Azimut& direction = d.Azimuts[v.NumAzimut];
  if (direction.Tour <= 0 || !d.Tours[direction.Tour].Connue) return false;
  G = d.Tours[direction.Tour].Orientation + direction.Valeur;
  return std::isfinite(G);
}

// The horizontal distance that sight v's distance record gives: as measured, or a slope
// distance reduced with the sight's zenith angle, failing that with its height difference.
bool Distance_Observee(const Donnees& d, const Type_Visee& v, double& H) {
  if (v.NumDistance == 0) return false;
  const Type_Distance& m = d.Distances[v.NumDistance];
  if (m.Horizontale) {
    H = m.Valeur;
  } else if (v.NumZenithale != 0) {
    Distance_Horizontale(m.Valeur, d.Zenithales[v.NumZenithale].Valeur, H);
  } else {
    if (!v.DeniveleeConnue) return false;
    const double dh = v.Denivelee + m.HauteurVise - m.HauteurStation;
    const double q = m.Valeur * m.Valeur - dh * dh;
    if (!(q > 0)) return false;
    H = std::sqrt(q);
  }
  return std::isfinite(H);
}

// The height difference that sight v's own observations give, mark to mark: its height
// difference as measured, failing that the one its zenith angle gives with its distance
// and the heights of the instrument and the target (the distance's record as measured,
// or, without one, the horizontal distance `H` between its points, when `avec_H`, else the
// sight's own). False when it has no height observation, or its zenith angle gives none.
bool Denivelee_Observee(const Donnees& d, const Type_Visee& v, bool avec_H, double H, double& dh) {
  if (v.NumDenivelee != 0) {
    dh = d.Denivelees[v.NumDenivelee].Valeur;
    return std::isfinite(dh);
  }
  if (v.NumZenithale == 0) return false;
  const Type_Zenithale& z = d.Zenithales[v.NumZenithale];
  const Type_Distance* m = v.NumDistance != 0 ? &d.Distances[v.NumDistance] : nullptr;
  if (m && !m->Horizontale) {
    Denivelee_Inclinee(m->Valeur, z.Valeur, z.HauteurStation, z.HauteurVise, dh);
    return std::isfinite(dh);
  }
  if (m)
    H = m->Valeur;
  else if (!avec_H && v.DistanceConnue)
    H = v.DistanceHorizontale;
  else if (!avec_H)
    return false;
  if (!Denivelee_Horizontale_Definie(z.Valeur)) return false;
  Denivelee_Horizontale(H, z.Valeur, z.HauteurStation, z.HauteurVise, dh);
  return std::isfinite(dh);
}

}  // namespace

int32_t Cherche_Depart(const Donnees& d, const std::string& nom) {
  const std::string octets = plateforme::Utf8_Vers_Cp1252(nom);
  for (int32_t i = 1; i <= d.NbPoints(); ++i)
    if (d.Points[i].Nom == octets) return i;
  return 0;
}

bool Calcul_Point(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& code, int32_t& reference) {
  Type_Point_Approche& p = d.Points[i];
  code = 0;
  reference = 0;
  if (!p.PlaniConnue) {
    for (auto methode : {Calcul_Rayonne, Calcul_Intersecte, Calcul_Triangule, Calcul_Releve, Calcul_Excentre,
                         Calcul_Trilatere}) {
      code = methode(d, ui, i, reference);
      if (code != 0) break;
    }
    if (code != 0) {
      Marque_Point(d, i);
      Propage_Visees(d);
    }
  }
  if (!p.AltiConnue) {
    int32_t hauteur = Calcul_Nivele_Station(d, ui, i);
    if (hauteur == 0) hauteur = Calcul_Nivele_Vise(d, ui, i);
    if (hauteur != 0) {
      Marque_Point(d, i);
      Propage_Visees(d);
    }
  }
  if (!p.PlaniConnue || !p.AltiConnue) return false;
  Ecrit_Ecarts(d, i);
  p.Statut = Statut_Calcule;
  return true;
}

std::string Ligne_Ecarts(const std::string& station, const std::string& vise, bool avec_angle, double angle,
                         double transversal, bool avec_distance, double distance, bool avec_hauteur, double hauteur) {
  std::string t = plateforme::A_Droite(station, 8) + "     " + plateforme::A_Droite(vise, 8);
  t += avec_angle ? Champ_13(angle) + Champ_13(transversal) : std::string(26, ' ');
  t += avec_distance ? Champ_13(distance) : std::string(13, ' ');
  if (avec_hauteur) t += Champ_13(hauteur);
  return t;
}

void Ecrit_Ecarts(Donnees& d, int32_t i) {
  auto ligne = [&](int32_t s) {
    const Type_Visee& v = d.Visees[s];
    const Type_Point_Approche& F = d.Points[v.Station];
    const Type_Point_Approche& T = d.Points[v.Vise];
    const Type_Point_Approche& autre = v.Station == i ? T : F;
    bool avec_angle = false, avec_distance = false, avec_hauteur = false;
    double a = 0, e = 0, h = 0, Gc = 0, Dc = 0;
    if (autre.PlaniConnue) {
      // Against the observations, not the sight's values: the propagation replaces those by
      // the ones of the computed points, which would hide a blunder.
      Gisement_Distance_Points(F.X, F.Y, T.X, T.Y, Gc, Dc);
      double G, H;
      if (Gisement_Observe(d, v, G)) {
        a = Normalise_Angle(G - Gc);
        avec_angle = true;
      }
      if (Distance_Observee(d, v, H)) {
        e = H - Dc;
        avec_distance = true;
      }
    }
    double dh;
    if (autre.AltiConnue && Denivelee_Observee(d, v, autre.PlaniConnue, Dc, dh)) {
      h = dh - (T.Z - F.Z);
      avec_hauteur = true;
    }
    if (!avec_angle && !avec_distance && !avec_hauteur) return false;
    // An angle unit that has no conversion shows the deviation in radians.
    const double angle = Convertit_Angle(a, false, d.UniteAngle) * 10000.0;
    const std::string t = Ligne_Ecarts(F.Nom, T.Nom, avec_angle, angle, std::tan(a) * 1000.0 * Dc, avec_distance,
                                       e * 1000.0, avec_hauteur, h * 1000.0);
    if (d.FichierListing.Ouvert()) d.FichierListing.Ecrit_Ligne(t);
    return false;
  };
  const Type_Index_Point& x = d.IndexPoints[i];
  if (x.DebutVise != 0)
    for (int32_t k = x.DebutVise; k <= x.FinVise; ++k) ligne(d.ListeVise[static_cast<size_t>(k)]);
  if (x.DebutStation != 0)
    for (int32_t k = x.DebutStation; k <= x.FinStation; ++k) ligne(d.ListeStation[static_cast<size_t>(k)]);
}

namespace {

void Calcule_Depuis_Depart(Donnees& d, Interface_Zav& ui, const std::string& nom) {
  d.Depart = Cherche_Depart(d, nom);
  if (d.NbIndexPoints() < d.NbPoints()) return;
  if (std::none_of(d.Points.begin(), d.Points.end(),
                   [](const Type_Point_Approche& p) { return p.PlaniConnue || p.AltiConnue; })) {
    // No point is known, in plan or in height (an empty coordinate file): whatever the
    // departure, nothing can be determined.
    ui.Boite_Message(rsaucunpoint);
    return;
  }
  if (d.Depart == 0) {
    if (!nom.empty()) ui.Affiche(plateforme::Formate(rsdepartinconnu, {nom}), Rouge);
    return;
  }
  d.Determinations.Efface();
  d.NiveauCourant = 1;
  d.Niveaux.clear();
  d.HorsLimitesAnnonces.assign(static_cast<size_t>(d.NbPoints()) + 1, 0);
  Calcul c(d, ui);
  for (;;) {
    if (d.NiveauCourant > 1 && !c.fixes.empty()) c.Etend_Points_Connus(d.NiveauCourant);
    c.Etend_Depart(d.NiveauCourant);
    if (c.arret || c.Rien_Trouve()) return;
    if (c.Niveau(d.NiveauCourant).Nombre == 0) break;
    ++d.NiveauCourant;
  }
  for (const Type_Point_Approche& p : d.Points)
    if (!p.PlaniConnue || !p.AltiConnue) ui.Affiche("Point : " + Nom_Compte(p.Nom) + " non calculé", Rouge);
}

}  // namespace

void Calcul_Depuis_Depart(Donnees& d, Interface_Zav& ui, const std::string& nom) {
  try {
    Calcule_Depuis_Depart(d, ui, nom);
  } catch (const std::bad_alloc&) {
    Manque_Memoire(d, ui);
  }
}

}  // namespace zav
