/*
 * Determines one point, i, from points already known by reading only the sights indexed around it:
 * those aiming at i (its ListeVise range) and those leaving it (its ListeStation range), both
 * located through IndexPoints. Each Calcul_ function looks for a combination whose other ends are
 * known, passes it to a geometry helper, and writes the result through Ecrit_Plani or
 * Ecrit_Nivele. Those two check the limits first and print the account line only once the point is
 * written. A method returns its code, and sets reference, only after that write succeeds.
 * Intersection, triangulation, resection, the eccentric station and both levellings go on to the
 * next combination after a refused write; Calcul_Rayonne and Calcul_Trilatere return 0 instead.
 */
#include "Methodes.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "Cp1252.h"
#include "Geometrie.h"
#include "Formate.h"
#include "Messages_Zav.h"
#include "Nombres.h"
#include "Valeurs.h"

namespace zav {

namespace {

// The sights aiming at point i (its target list) and leaving it (its station list).
template <class F>
void Pour_Visees_Vers(const Donnees& d, int32_t i, F f) {
  const Type_Index_Point& x = d.IndexPoints[i];
  // A start of 0 means no sight aims at i, since the lists begin at position 1. Otherwise the
  // range is inclusive, and a callback that returns true ends the walk.
  if (x.DebutVise == 0) return;
  for (int32_t k = x.DebutVise; k <= x.FinVise; ++k)
    if (f(d.ListeVise[static_cast<size_t>(k)])) return;
}
template <class F>
void Pour_Visees_Depuis(const Donnees& d, int32_t i, F f) {
  const Type_Index_Point& x = d.IndexPoints[i];
  if (x.DebutStation == 0) return;
  for (int32_t k = x.DebutStation; k <= x.FinStation; ++k)
    if (f(d.ListeStation[static_cast<size_t>(k)])) return;
}

// Keeps, in list order, the sights leaving i that pass garde; the walk itself is never stopped
// early.
std::vector<int32_t> Visees_Depuis(const Donnees& d, int32_t i, bool (*garde)(const Donnees&, const Type_Visee&)) {
  std::vector<int32_t> r;
  Pour_Visees_Depuis(d, i, [&](int32_t s) {
    if (garde(d, d.Visees[s])) r.push_back(s);
    return false;
  });
  return r;
}

// The raw direction reading of the sight's azimuth; callers only pass sights whose NumAzimut is
// non-zero.
double Lecture(const Donnees& d, const Type_Visee& v) { return d.Azimuts[v.NumAzimut].Valeur; }

const Type_Point_Approche& Vise(const Donnees& d, const Type_Visee& v) { return d.Points[v.Vise]; }
const Type_Point_Approche& Station(const Donnees& d, const Type_Visee& v) { return d.Points[v.Station]; }

// A result that falls outside the coordinates any survey holds (a value that overflowed on
// its way, an absurd one) is not kept: point i stays as it was and, once in the run, a red
// line says why. False then.
bool Dans_Les_Limites(Donnees& d, Interface_Zav& ui, int32_t i, const std::string& compte,
                      std::initializer_list<double> coordonnees) {
  for (double v : coordonnees)
    if (!plateforme::Coordonnee_Valide(v)) {
      auto& annonces = d.HorsLimitesAnnonces;
      // The flag vector grows lazily to NbPoints()+1 so that a 1-based point number always indexes
      // it.
      if (annonces.size() <= static_cast<size_t>(i)) annonces.resize(static_cast<size_t>(d.NbPoints()) + 1, 0);
      if (!annonces[static_cast<size_t>(i)]) {
        annonces[static_cast<size_t>(i)] = 1;
        ui.Affiche(plateforme::Formate(rshorslimites, {compte}), Rouge);
      }
      return false;
    }
  return true;
}

// Point i placed at (X, Y) with its account line `compte`; false (nothing written) when the
// place is outside the limits.
bool Ecrit_Plani(Donnees& d, Interface_Zav& ui, int32_t i, double X, double Y, const std::string& compte) {
  if (!Dans_Les_Limites(d, ui, i, compte, {X, Y})) return false;
  Type_Point_Approche& p = d.Points[i];
  p.X = X;
  p.Y = Y;
  p.PlaniConnue = true;
  ui.Affiche(compte, Noir);
  return true;
}

// Point i at height Z, levelled from `depart`, with its account line.
bool Ecrit_Nivele(Donnees& d, Interface_Zav& ui, int32_t i, double Z, const Type_Point_Approche& depart) {
  Type_Point_Approche& p = d.Points[i];
  // The account line is built before the check so that the red warning names the same levelling.
  const std::string compte = Nom_Compte(p.Nom) + " nivellé de " + Nom_Compte(depart.Nom);
  if (!Dans_Les_Limites(d, ui, i, compte, {Z})) return false;
  p.Z = Z;
  p.AltiConnue = true;
  ui.Affiche(compte, Noir);
  return true;
}

}  // namespace

std::string Nom_Compte(const std::string& nom, bool aligne) {
  // Padding happens before the conversion, so the width of 8 counts CP1252 characters, one byte
  // each, not UTF-8 bytes.
  return plateforme::Cp1252_Vers_Utf8(aligne ? plateforme::A_Droite(nom, 8) : nom);
}

int32_t Calcul_Rayonne(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference) {
  int32_t R = 0;
  double G = 0, D = 0;
  Pour_Visees_Vers(d, i, [&](int32_t s) {
    const Type_Visee& v = d.Visees[s];
    // Only the first sight aiming at i from a planimetrically known station with both bearing and
    // distance is used; later ones are never tried, even if the write fails.
    if (!v.GisementConnu || !v.DistanceConnue || !Station(d, v).PlaniConnue) return false;
    R = v.Station, G = v.Gisement, D = v.DistanceHorizontale;
    return true;
  });
  // R == 0 means "none found", which relies on point numbers starting at 1.
  if (R == 0)
    Pour_Visees_Depuis(d, i, [&](int32_t s) {
      const Type_Visee& v = d.Visees[s];
      if (!v.GisementConnu || !v.DistanceConnue || !Vise(d, v).PlaniConnue) return false;
      // The sight goes from i to R, so its bearing is turned by Pi to point from R back to i, e.g.
      // 0.5 becomes 0.5 + Pi.
      R = v.Vise, G = v.Gisement + Pi, D = v.DistanceHorizontale;
      return true;
    });
  if (R == 0) return 0;
  double X, Y;
  Point_Rayonne(d.Points[R].X, d.Points[R].Y, D, G, X, Y);
  if (!Ecrit_Plani(d, ui, i, X, Y, Nom_Compte(d.Points[i].Nom) + " rayonné de " + Nom_Compte(d.Points[R].Nom)))
    return 0;
  reference = R;
  return Methode_Rayonnement;
}

int32_t Calcul_Intersecte(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference) {
  int32_t premiere = 0, code = 0;
  Pour_Visees_Vers(d, i, [&](int32_t s) {
    const Type_Visee& v = d.Visees[s];
    if (!v.GisementConnu || !Station(d, v).PlaniConnue) return false;
    // The first usable sight becomes the base a. Each later sight is paired with that base only,
    // never with one another.
    if (premiere == 0) {
      premiere = s;
      return false;
    }
    const Type_Visee& a = d.Visees[premiere];
    // Two sights from the same station cannot intersect, and Controle_Intersection rejects pairs
    // of bearings it refuses.
    if (v.Station == a.Station || !Controle_Intersection(a.Gisement, v.Gisement)) return false;
    const Type_Point_Approche& A = Station(d, a);
    const Type_Point_Approche& B = Station(d, v);
    double X, Y;
    if (!Intersecte_Gisements(A.X, A.Y, a.Gisement, B.X, B.Y, v.Gisement, X, Y)) return false;
    if (!Ecrit_Plani(d, ui, i, X, Y,
                     Nom_Compte(d.Points[i].Nom) + " intersecté de " + Nom_Compte(A.Nom) + " et " +
                         Nom_Compte(B.Nom, false)))
      return false;
    reference = a.Station;
    code = Methode_Intersection;
    return true;
  });
  return code;
}

int32_t Calcul_Triangule(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference) {
  // Sights leaving i with a direction reading, a known target and a known distance; every pair a <
  // b is tried in list order.
  const std::vector<int32_t> l = Visees_Depuis(d, i, [](const Donnees& e, const Type_Visee& v) {
    return v.NumAzimut != 0 && Vise(e, v).PlaniConnue && v.DistanceConnue;
  });
  for (size_t a = 0; a < l.size(); ++a)
    for (size_t b = a + 1; b < l.size(); ++b) {
      const Type_Visee& va = d.Visees[l[a]];
      const Type_Visee& vb = d.Visees[l[b]];
      const Type_Point_Approche& A = Vise(d, va);
      const Type_Point_Approche& B = Vise(d, vb);
      // Targets are compared by name, not number, so two points sharing a name are never used as a
      // base.
      if (B.Nom == A.Nom) continue;
      double X, Y;
      // The angle at i between the two targets is the reading to B minus the reading to A.
      if (!Point_Triangule(A.X, A.Y, B.X, B.Y, Lecture(d, vb) - Lecture(d, va), va.DistanceHorizontale,
                           vb.DistanceHorizontale, X, Y))
        continue;
      if (!Ecrit_Plani(d, ui, i, X, Y,
                       Nom_Compte(d.Points[i].Nom) + " triangulé de " + Nom_Compte(A.Nom) + " et " +
                           Nom_Compte(B.Nom, false)))
        continue;
      reference = va.Vise;
      return Methode_Triangulation;
    }
  return 0;
}

int32_t Calcul_Releve(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference) {
  const std::vector<int32_t> l = Visees_Depuis(
      d, i, [](const Donnees& e, const Type_Visee& v) { return v.NumAzimut != 0 && Vise(e, v).PlaniConnue; });
  const size_t m = l.size();
  // Only triples whose last two sights are adjacent in the list are tried: with m = 4 these are
  // (0,1,2), (0,2,3) and (1,2,3), never (0,1,3). The loop bounds also keep fewer than three sights
  // from entering.
  for (size_t j = 0; j + 2 < m; ++j)
    for (size_t k = j + 1; k + 1 < m; ++k) {
      const Type_Visee& va = d.Visees[l[j]];
      const Type_Visee& vb = d.Visees[l[k]];
      const Type_Visee& vc = d.Visees[l[k + 1]];
      const Type_Point_Approche& A = Vise(d, va);
      const Type_Point_Approche& B = Vise(d, vb);
      const Type_Point_Approche& C = Vise(d, vc);
      const double rA = Lecture(d, va), rB = Lecture(d, vb), rC = Lecture(d, vc);
      // Controle_Releve screens the triple before Point_Releve computes the point.
      if (!Controle_Releve(A.X, A.Y, B.X, B.Y, C.X, C.Y, rA, rB, rC)) continue;
      double X, Y;
      if (!Point_Releve(A.X, A.Y, B.X, B.Y, C.X, C.Y, rA, rB, rC, X, Y)) continue;
      if (!Ecrit_Plani(d, ui, i, X, Y,
                       Nom_Compte(d.Points[i].Nom) + " relevé sur " + Nom_Compte(A.Nom) + " , " + Nom_Compte(B.Nom) +
                           " , et " + Nom_Compte(C.Nom)))
        continue;
      reference = va.Vise;
      return Methode_Releve;
    }
  return 0;
}

int32_t Calcul_Excentre(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference) {
  const std::vector<int32_t> L = Visees_Depuis(
      d, i, [](const Donnees& e, const Type_Visee& v) { return v.NumAzimut != 0 && Vise(e, v).PlaniConnue; });
  std::vector<int32_t> M;
  for (int32_t s : L)
    if (d.Visees[s].DistanceConnue) M.push_back(s);
  // At least one sight with a distance (M) is needed, plus one other sight; each sight in M is
  // paired with every sight in L, itself included, which the name test then skips.
  if (M.empty() || L.size() < 2) return 0;
  for (int32_t a : M)
    for (int32_t b : L) {
      const Type_Visee& va = d.Visees[a];
      const Type_Visee& vb = d.Visees[b];
      const Type_Point_Approche& A = Vise(d, va);
      const Type_Point_Approche& B = Vise(d, vb);
      if (B.Nom == A.Nom) continue;
      const double dA = va.DistanceHorizontale;
      // The distance to A is checked against the base A–B before the eccentric point is computed.
      if (!Distance_Inferieure_Base(A.X, A.Y, B.X, B.Y, dA)) continue;
      double X, Y;
      if (!Point_Excentre(A.X, A.Y, B.X, B.Y, Lecture(d, va), Lecture(d, vb), dA, X, Y)) continue;
      if (!Ecrit_Plani(d, ui, i, X, Y,
                       Nom_Compte(d.Points[i].Nom) + " excentré de " + Nom_Compte(A.Nom) + " et " +
                           Nom_Compte(B.Nom, false)))
        continue;
      reference = va.Vise;
      return Methode_Triangulation;
    }
  return 0;
}

int32_t Calcul_Trilatere(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference) {
  // A distance sight: the other end and the distance.
  struct Distance {
    int32_t point;
    double valeur;
  };
  std::vector<Distance> distances;
  // type 1 takes a third distance as the check and type 2 a bearing; controle is the point that
  // check is made on, and v its value.
  int32_t type = 0, controle = 0;
  double v = 0;
  Pour_Visees_Vers(d, i, [&](int32_t s) {
    const Type_Visee& x = d.Visees[s];
    if (x.DistanceConnue && Station(d, x).PlaniConnue) distances.push_back({x.Station, x.DistanceHorizontale});
    // A third distance to a known station makes the check type 1, replacing a bearing check taken
    // earlier.
    if (distances.size() == 3) {
      type = 1, controle = distances[2].point, v = distances[2].valeur;
    }
    // A bearing check is taken only while no check exists yet, and only from a station whose
    // Statut is not Statut_Inconnu, which is a different test from PlaniConnue.
    if (type == 0 && x.GisementConnu && Station(d, x).Statut != Statut_Inconnu) {
      type = 2, controle = x.Station, v = x.Gisement;
    }
    return false;
  });
  // The sights leaving i are read only when no check, or fewer than two distances, came from the
  // sights aiming at it. The distances they add come after the ones already found.
  if (!(type != 0 && distances.size() >= 2))
    Pour_Visees_Depuis(d, i, [&](int32_t s) {
      const Type_Visee& x = d.Visees[s];
      if (Vise(d, x).Statut == Statut_Inconnu || !x.DistanceConnue) return false;
      distances.push_back({x.Vise, x.DistanceHorizontale});
      if (distances.size() >= 3 && type == 0) type = 1, controle = x.Vise, v = x.DistanceHorizontale;
      return false;
    });
  if (type == 0 || distances.size() < 2) return 0;
  const Type_Point_Approche& P1 = d.Points[distances[0].point];
  const Type_Point_Approche& P2 = d.Points[distances[1].point];
  const Type_Point_Approche& C = d.Points[controle];
  // Two bases at the same place cannot give a point.
  if (P1.X == P2.X && P1.Y == P2.Y) return 0;
  double X, Y;
  if (!Point_Trilatere(type, P1.X, P1.Y, P2.X, P2.Y, distances[0].valeur, distances[1].valeur, C.X, C.Y, v, X, Y))
    return 0;
  if (!Ecrit_Plani(d, ui, i, X, Y,
                   Nom_Compte(d.Points[i].Nom) + " trilatéré de " + Nom_Compte(P1.Nom) + " et " +
                       Nom_Compte(P2.Nom, false) + " contrôlé sur " + Nom_Compte(C.Nom)))
    return 0;
  // The first distance's point becomes the reference, even when the check point is another.
  reference = distances[0].point;
  return Methode_Trilateration;
}

int32_t Calcul_Nivele_Station(Donnees& d, Interface_Zav& ui, int32_t i) {
  int32_t code = 0;
  Pour_Visees_Vers(d, i, [&](int32_t s) {
    const Type_Visee& x = d.Visees[s];
    const Type_Point_Approche& S = Station(d, x);
    if (!x.DeniveleeConnue || !S.AltiConnue) return false;
    double Z;
    // The height of i is the station's height plus the sight's height difference.
    Somme(S.Z, x.Denivelee, Z);
    if (!Ecrit_Nivele(d, ui, i, Z, S)) return false;
    code = Methode_Nivellement_Station;
    return true;
  });
  return code;
}

int32_t Calcul_Nivele_Vise(Donnees& d, Interface_Zav& ui, int32_t i) {
  int32_t code = 0;
  Pour_Visees_Depuis(d, i, [&](int32_t s) {
    const Type_Visee& x = d.Visees[s];
    const Type_Point_Approche& T = Vise(d, x);
    if (!x.DeniveleeConnue || !T.AltiConnue) return false;
    double Z;
    // Here the height difference is measured from i to T, so Difference_Inverse derives i's height
    // from T's height and that difference.
    Difference_Inverse(T.Z, x.Denivelee, Z);
    if (!Ecrit_Nivele(d, ui, i, Z, T)) return false;
    code = Methode_Nivellement_Vise;
    return true;
  });
  return code;
}

}  // namespace zav
