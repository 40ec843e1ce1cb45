#include "Visees.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Angles.h"
#include "Formate.h"
#include "Geometrie.h"
#include "Messages_Zav.h"

namespace zav {

namespace {

uint64_t Cle(int32_t station, int32_t vise) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(station)) << 32) | static_cast<uint32_t>(vise);
}

// The first sight of each pair, while the sights are built.
struct Paires {
  std::unordered_map<uint64_t, int32_t> premiere;
};

int32_t Nouvelle_Visee(Donnees& d, Interface_Zav& ui, int32_t station, int32_t vise) {
  if (d.NbVisees() >= d.Limites.Visees) {
    ui.Boite_Message(plateforme::Formate(rstropdevisees, {plateforme::Texte_Entier(d.Limites.Visees + 1LL)}));
    d.Fin_Programme = true;
    return 0;
  }
  Type_Visee v;
  v.Station = station;
  v.Vise = vise;
  return d.Visees.Ajoute(v);
}

int32_t Ajoute_Visee(Donnees& d, Interface_Zav& ui, Paires& paires, int32_t station, int32_t vise) {
  auto [p, nouvelle] = paires.premiere.try_emplace(Cle(station, vise), 0);
  if (!nouvelle) return p->second;
  const int32_t s = Nouvelle_Visee(d, ui, station, vise);
  if (s == 0)
    paires.premiere.erase(p);
  else
    p->second = s;
  return s;
}

// A value of a rule is taken only when it is a number (no NaN nor infinity enters the sights).
bool Prend(double v, double& valeur, bool& connu) {
  if (!std::isfinite(v)) return false;
  valeur = v;
  connu = true;
  return true;
}

// Sight s must be visited again: in this sweep when it comes after the one being visited,
// else in the next.
void Marque_Visee(Donnees& d, int32_t s) {
  Marques_Propagation& m = d.Marques;
  uint8_t& marque = m.Visee[static_cast<size_t>(s)];
  if (s > m.Position && m.Position != 0) {
    if (marque == Marques_Propagation::Ce_Balayage) return;
    marque = Marques_Propagation::Ce_Balayage;
    m.Courantes.push_back(s);
    std::push_heap(m.Courantes.begin(), m.Courantes.end(), std::greater<>());
  } else if (marque == Marques_Propagation::Aucune) {
    marque = Marques_Propagation::Balayage_Suivant;
    m.Suivantes.push_back(s);
  }
}

// The couple of sight s must share again.
void Marque_Couple(Donnees& d, int32_t s) {
  const int32_t c = d.CoupleDeVisee[static_cast<size_t>(s)];
  if (c < 0 || d.Marques.Couple[static_cast<size_t>(c)]) return;
  d.Marques.Couple[static_cast<size_t>(c)] = 1;
  d.Marques.Couples.push_back(c);
}

// The value and the flag of one of the three values of a sight, and what the value becomes
// on the sight back from the target to the station.
struct Valeur_Visee {
  double Type_Visee::*valeur;
  bool Type_Visee::*connu;
  double (*reciproque)(double);
};

double Meme(double v) { return v; }
double Oppose(double v) { return -v; }
double Gisement_Reciproque(double g) { return g <= Pi ? g + Pi : g - Pi; }

constexpr Valeur_Visee Valeurs_Visee[3] = {{&Type_Visee::Gisement, &Type_Visee::GisementConnu, Gisement_Reciproque},
                                           {&Type_Visee::DistanceHorizontale, &Type_Visee::DistanceConnue, Meme},
                                           {&Type_Visee::Denivelee, &Type_Visee::DeniveleeConnue, Oppose}};

// The sights of one run of a couple.
struct Suite {
  const int32_t* debut;
  size_t taille;
  const int32_t* begin() const { return debut; }
  const int32_t* end() const { return debut + taille; }
};

// The sharing of one couple, one value at a time (each touches only its own fields). For
// each sight a aiming at a point, in order, it visits the later sights of the same pair, then
// the sights back; of each pair visited, when exactly one knows the value, the other takes it
// (changed on a sight back). Laid out pair by pair that would be the square of a pair
// observed again and again; the result, which follows from the first sight that knows the
// value, is written directly.
struct Partage_Couple {
  Donnees& d;
  const Valeur_Visee& v;

  Type_Visee& V(int32_t s) { return d.Visees[s]; }
  bool Connu(int32_t s) { return V(s).*v.connu; }
  void Prend(int32_t s, double valeur) {
    V(s).*v.valeur = valeur;
    V(s).*v.connu = true;
    Marque_Visee(d, s);  // its rules may find more now
  }
  // The first sight of `l` that knows the value, from position `depuis`; `l.taille` if none.
  size_t Premier_Connu(Suite l, size_t depuis = 0) {
    size_t k = depuis;
    while (k < l.taille && !Connu(l.debut[k])) ++k;
    return k;
  }
  // Every sight of `l` from position `depuis` that does not know it takes `valeur`.
  void Remplit(Suite l, size_t depuis, double valeur) {
    for (size_t k = depuis; k < l.taille; ++k)
      if (!Connu(l.debut[k])) Prend(l.debut[k], valeur);
  }

  // The sights `a` aiming at a point, their pairs in `a` itself, their sights back `b`.
  void Vers_Un_Point(Suite a, Suite b) {
    if (a.taille == 0) return;
    const size_t y = Premier_Connu(a);
    if (y < a.taille) {
      // The first a takes the value of the first that knows it, and gives it on to every
      // later one and, changed, to every sight back; the a's before it take it in turn.
      const double valeur = V(a.debut[y]).*v.valeur;
      Remplit(a, 0, valeur);
      Remplit(b, 0, v.reciproque(valeur));
      return;
    }
    const size_t z = Premier_Connu(b);
    if (z == b.taille) return;
    // No a knows it: each takes it from the first sight back that does, and the first a gives
    // it on to the sights back after that one.
    const double valeur = v.reciproque(V(b.debut[z]).*v.valeur);
    Remplit(a, 0, valeur);
    Remplit(b, z + 1, v.reciproque(valeur));
  }

  // The sights of a point aiming at itself: each is its own pair's sight back.
  void Sur_Soi(Suite l) {
    const size_t y = Premier_Connu(l);
    if (y == l.taille) return;
    const double valeur = V(l.debut[y]).*v.valeur;
    if (y == 0) {
      Remplit(l, 1, valeur);
      return;
    }
    // The first sight takes the value, then gives it changed to the sights before y.
    Prend(l.debut[0], valeur);
    for (size_t k = 1; k < y; ++k) Prend(l.debut[k], v.reciproque(valeur));
    Remplit(l, y + 1, valeur);
  }
};

void Partage_Du_Couple(Donnees& d, size_t c) {
  const int32_t* debut = d.ViseesCouple.data() + d.DebutCouple[c];
  const size_t taille = static_cast<size_t>(d.DebutCouple[c + 1] - d.DebutCouple[c]);
  const size_t vers_p = static_cast<size_t>(d.NbVersP[c]);
  const Suite vers_premier{debut, vers_p}, vers_second{debut + vers_p, taille - vers_p};
  const Type_Visee& s = d.Visees[*debut];
  for (const Valeur_Visee& v : Valeurs_Visee) {
    Partage_Couple p{d, v};
    if (s.Station == s.Vise) {
      p.Sur_Soi(vers_premier);
    } else {
      // At the lower point first, as the sharing goes by point.
      p.Vers_Un_Point(vers_premier, vers_second);
      p.Vers_Un_Point(vers_second, vers_premier);
    }
  }
}

// The nine rules on one sight; true when one of them set a value.
bool Regles(Donnees& d, Type_Visee& s) {
  bool change = false;
  const Type_Point_Approche& S = d.Points[s.Station];
  const Type_Point_Approche& T = d.Points[s.Vise];
  const Type_Azimut* direction = s.NumAzimut != 0 ? &d.Azimuts[s.NumAzimut] : nullptr;
  Type_Orientation* tour = direction && direction->Tour > 0 ? &d.Tours[direction->Tour] : nullptr;
  const Type_Distance* distance = s.NumDistance != 0 ? &d.Distances[s.NumDistance] : nullptr;
  const Type_Zenithale* zenithale = s.NumZenithale != 0 ? &d.Zenithales[s.NumZenithale] : nullptr;

  // 1. Orientation of the round from a known bearing.
  if (tour && s.GisementConnu && !tour->Connue)
    change |= Prend(s.Gisement - direction->Valeur, tour->Orientation, tour->Connue);
  // 2. Height difference from two known heights.
  if (!s.DeniveleeConnue && S.AltiConnue && T.AltiConnue) change |= Prend(T.Z - S.Z, s.Denivelee, s.DeniveleeConnue);
  // 3. Bearing and distance from two known positions, and the round's orientation.
  if ((!s.GisementConnu || !s.DistanceConnue) && S.PlaniConnue && T.PlaniConnue) {
    double G, D;
    Gisement_Distance_Points(S.X, S.Y, T.X, T.Y, G, D);
    if (std::isfinite(G) && std::isfinite(D)) {
      s.Gisement = G;
      s.DistanceHorizontale = D;
      s.GisementConnu = s.DistanceConnue = true;
      change = true;
      if (tour && !tour->Connue) {
        double V0;
        Orientation_Visee(S.X, S.Y, direction->Valeur, T.X, T.Y, V0);
        if (V0 < 0) V0 += Deux_Pi;
        Prend(V0, tour->Orientation, tour->Connue);
      }
    }
  }
  // 4. Height difference from the distance and the zenith angle (a horizontal one only away
  // from the vertical).
  if (!s.DeniveleeConnue && distance && zenithale &&
      (!distance->Horizontale || Denivelee_Horizontale_Definie(zenithale->Valeur))) {
    double dh;
    if (distance->Horizontale)
      Denivelee_Horizontale(distance->Valeur, zenithale->Valeur, zenithale->HauteurStation, zenithale->HauteurVise, dh);
    else
      Denivelee_Inclinee(distance->Valeur, zenithale->Valeur, zenithale->HauteurStation, zenithale->HauteurVise, dh);
    change |= Prend(dh, s.Denivelee, s.DeniveleeConnue);
  }
  // 5. Height difference from the horizontal distance and the zenith angle.
  if (!s.DeniveleeConnue && s.DistanceConnue && zenithale && Denivelee_Horizontale_Definie(zenithale->Valeur)) {
    double dh;
    Denivelee_Horizontale(s.DistanceHorizontale, zenithale->Valeur, zenithale->HauteurStation, zenithale->HauteurVise,
                          dh);
    change |= Prend(dh, s.Denivelee, s.DeniveleeConnue);
  }
  // 6 to 8: a horizontal distance, taken only when it is positive.
  auto distance_horizontale = [&](double H) {
    if (H > 0) change |= Prend(H, s.DistanceHorizontale, s.DistanceConnue);
  };
  if (!s.DistanceConnue && distance && zenithale) {
    double H;
    Distance_Horizontale(distance->Valeur, zenithale->Valeur, H);
    distance_horizontale(H);
  }
  if (!s.DistanceConnue && s.DeniveleeConnue && zenithale && std::fabs(zenithale->Valeur - Pi / 2) > Tol_Zenithale)
    distance_horizontale(std::tan(zenithale->Valeur) * (s.Denivelee + zenithale->HauteurVise - zenithale->HauteurStation));
  if (!s.DistanceConnue && s.DeniveleeConnue && distance) {
    const double h = s.Denivelee + distance->HauteurVise - distance->HauteurStation;
    const double q = distance->Valeur * distance->Valeur - h * h;
    if (q > 0) distance_horizontale(std::sqrt(q));  // inconsistent data: the distance stays unknown
  }
  // 9. Bearing from the oriented round.
  if (!s.GisementConnu && tour && tour->Connue) {
    double G = tour->Orientation + direction->Valeur;
    if (G > Deux_Pi) G -= Deux_Pi;
    change |= Prend(G, s.Gisement, s.GisementConnu);
  }
  return change;
}

// One visit of sight n in a sweep: its rules, then the marks of what they changed: the sight
// itself, its couple when it learnt a value, the sights of its round when they oriented it.
bool Visite(Donnees& d, int32_t n) {
  Type_Visee& s = d.Visees[n];
  const bool avant[3] = {s.GisementConnu, s.DistanceConnue, s.DeniveleeConnue};
  const int32_t t = s.NumAzimut != 0 ? d.Azimuts[s.NumAzimut].Tour : 0;
  const bool oriente = t > 0 && d.Tours[t].Connue;
  if (!Regles(d, s)) return false;
  Marque_Visee(d, n);
  if (avant[0] != s.GisementConnu || avant[1] != s.DistanceConnue || avant[2] != s.DeniveleeConnue)
    Marque_Couple(d, n);
  if (t > 0 && !oriente && d.Tours[t].Connue)
    for (int32_t k = d.DebutTour[static_cast<size_t>(t)]; k < d.DebutTour[static_cast<size_t>(t) + 1]; ++k)
      Marque_Visee(d, d.ViseesTour[static_cast<size_t>(k)]);
  return true;
}

// Every sight and every couple marked, as after loading.
void Marque_Tout(Donnees& d) {
  Marques_Propagation& m = d.Marques;
  m = {};
  m.Visee.assign(static_cast<size_t>(d.NbVisees()) + 1, Marques_Propagation::Balayage_Suivant);
  m.Visee[0] = Marques_Propagation::Aucune;
  for (int32_t s = 1; s <= d.NbVisees(); ++s) m.Suivantes.push_back(s);
  const size_t couples = d.DebutCouple.empty() ? 0 : d.DebutCouple.size() - 1;
  m.Couple.assign(couples, 1);
  for (size_t c = 0; c < couples; ++c) m.Couples.push_back(static_cast<int32_t>(c));
}

}  // namespace

void Convertit_Observations(Donnees& d) {
  if (!Unite_Angle_Valide(d.UniteAngle)) return;
  for (Type_Azimut& a : d.Azimuts) a.Valeur = Convertit_Angle(a.Valeur, true, d.UniteAngle);
  for (Type_Zenithale& z : d.Zenithales) z.Valeur = Convertit_Angle(z.Valeur, true, d.UniteAngle);
  for (Type_Gisement& g : d.Gisements) g.Valeur = Convertit_Angle(g.Valeur, true, d.UniteAngle);
}

void Numerote_Points(Donnees& d) {
  d.IndexPoints.Efface();
  d.IndexPoints.Reserve(static_cast<size_t>(d.NbPoints()));
  for (int32_t i = 1; i <= d.NbPoints(); ++i) {
    Type_Index_Point x;
    x.Point = i;
    d.IndexPoints.Ajoute(x);
  }
}

void Construit_Visees(Donnees& d, Interface_Zav& ui) {
  d.Visees.Efface();
  Paires paires;
  for (int32_t i = 1; i <= d.NbAzimuts() && !d.Fin_Programme; ++i) {
    const Type_Azimut& a = d.Azimuts[i];
    const int32_t s = Nouvelle_Visee(d, ui, a.Station, a.Vise);
    if (s == 0) return;
    d.Visees[s].NumAzimut = i;
    paires.premiere.try_emplace(Cle(a.Station, a.Vise), s);
  }
  auto visee = [&](int32_t station, int32_t vise) -> Type_Visee* {
    const int32_t s = Ajoute_Visee(d, ui, paires, station, vise);
    return s == 0 ? nullptr : &d.Visees[s];
  };
  for (int32_t i = 1; i <= d.NbDistances(); ++i) {
    const Type_Distance& m = d.Distances[i];
    Type_Visee* v = visee(m.Station, m.Vise);
    if (!v) return;
    v->NumDistance = i;
    if (m.Horizontale) {
      v->DistanceHorizontale = m.Valeur;
      v->DistanceConnue = true;
    }
  }
  for (int32_t i = 1; i <= d.NbZenithales(); ++i) {
    Type_Visee* v = visee(d.Zenithales[i].Station, d.Zenithales[i].Vise);
    if (!v) return;
    v->NumZenithale = i;
  }
  for (int32_t i = 1; i <= d.NbDenivelees(); ++i) {
    Type_Visee* v = visee(d.Denivelees[i].Station, d.Denivelees[i].Vise);
    if (!v) return;
    v->NumDenivelee = i;
    v->Denivelee = d.Denivelees[i].Valeur;
    v->DeniveleeConnue = true;
  }
  for (int32_t i = 1; i <= d.NbGisements(); ++i) {
    Type_Visee* v = visee(d.Gisements[i].Station, d.Gisements[i].Vise);
    if (!v) return;
    v->Gisement = d.Gisements[i].Valeur;
    v->GisementConnu = true;
  }
}

void Indexe_Visees(Donnees& d) {
  const int32_t n = d.NbIndexPoints();
  // Counting sort by point, stable in sight order: the order of a scan of every sight for
  // each point in turn.
  std::vector<int32_t> debut_station(static_cast<size_t>(n) + 2, 0), debut_vise(static_cast<size_t>(n) + 2, 0);
  for (const Type_Visee& v : d.Visees) {
    if (v.Station >= 1 && v.Station <= n) ++debut_station[static_cast<size_t>(v.Station) + 1];
    if (v.Vise >= 1 && v.Vise <= n) ++debut_vise[static_cast<size_t>(v.Vise) + 1];
  }
  for (size_t i = 1; i < debut_station.size(); ++i) {
    debut_station[i] += debut_station[i - 1];
    debut_vise[i] += debut_vise[i - 1];
  }
  d.ListeStation.assign(static_cast<size_t>(debut_station[static_cast<size_t>(n) + 1]) + 1, 0);
  d.ListeVise.assign(static_cast<size_t>(debut_vise[static_cast<size_t>(n) + 1]) + 1, 0);
  std::vector<int32_t> place_station(debut_station.begin(), debut_station.end() - 1);
  std::vector<int32_t> place_vise(debut_vise.begin(), debut_vise.end() - 1);
  for (int32_t s = 1; s <= d.NbVisees(); ++s) {
    const Type_Visee& v = d.Visees[s];
    if (v.Station >= 1 && v.Station <= n) d.ListeStation[static_cast<size_t>(++place_station[static_cast<size_t>(v.Station)])] = s;
    if (v.Vise >= 1 && v.Vise <= n) d.ListeVise[static_cast<size_t>(++place_vise[static_cast<size_t>(v.Vise)])] = s;
  }
  for (int32_t i = 1; i <= n; ++i) {
    Type_Index_Point& x = d.IndexPoints[i];
    const size_t k = static_cast<size_t>(i);
    x.DebutStation = debut_station[k + 1] > debut_station[k] ? debut_station[k] + 1 : 0;
    x.FinStation = x.DebutStation ? debut_station[k + 1] : 0;
    x.DebutVise = debut_vise[k + 1] > debut_vise[k] ? debut_vise[k] + 1 : 0;
    x.FinVise = x.DebutVise ? debut_vise[k + 1] : 0;
  }
  // The couples of points, in the order of their first sight.
  std::unordered_map<uint64_t, int32_t> numero;
  std::vector<int32_t> vers_p, vers_q;
  d.CoupleDeVisee.assign(static_cast<size_t>(d.NbVisees()) + 1, -1);
  for (int32_t s = 1; s <= d.NbVisees(); ++s) {
    const Type_Visee& v = d.Visees[s];
    if (v.Station < 1 || v.Station > n || v.Vise < 1 || v.Vise > n) continue;
    const auto [c, nouveau] =
        numero.try_emplace(Cle(std::min(v.Station, v.Vise), std::max(v.Station, v.Vise)), static_cast<int32_t>(vers_p.size()));
    if (nouveau) vers_p.push_back(0), vers_q.push_back(0);
    d.CoupleDeVisee[static_cast<size_t>(s)] = c->second;
    ++(v.Vise <= v.Station ? vers_p : vers_q)[static_cast<size_t>(c->second)];
  }
  const size_t couples = vers_p.size();
  d.DebutCouple.assign(couples + 1, 0);
  for (size_t c = 0; c < couples; ++c) d.DebutCouple[c + 1] = d.DebutCouple[c] + vers_p[c] + vers_q[c];
  d.NbVersP = vers_p;
  d.ViseesCouple.assign(static_cast<size_t>(d.DebutCouple[couples]), 0);
  for (size_t c = 0; c < couples; ++c) vers_q[c] = d.DebutCouple[c] + vers_p[c], vers_p[c] = d.DebutCouple[c];
  for (int32_t s = 1; s <= d.NbVisees(); ++s) {
    const int32_t c = d.CoupleDeVisee[static_cast<size_t>(s)];
    if (c < 0) continue;
    const Type_Visee& v = d.Visees[s];
    d.ViseesCouple[static_cast<size_t>((v.Vise <= v.Station ? vers_p : vers_q)[static_cast<size_t>(c)]++)] = s;
  }
  // The sights of each round, which its orientation reaches.
  const size_t tours = static_cast<size_t>(d.NbTours());
  d.DebutTour.assign(tours + 2, 0);
  auto tour = [&d](const Type_Visee& v) {
    return v.NumAzimut != 0 ? static_cast<size_t>(std::max(d.Azimuts[v.NumAzimut].Tour, 0)) : 0;
  };
  for (const Type_Visee& v : d.Visees)
    if (tour(v) > 0) ++d.DebutTour[tour(v) + 1];
  for (size_t t = 1; t < d.DebutTour.size(); ++t) d.DebutTour[t] += d.DebutTour[t - 1];
  d.ViseesTour.assign(static_cast<size_t>(d.DebutTour[tours + 1]), 0);
  std::vector<int32_t> place(d.DebutTour.begin(), d.DebutTour.end() - 1);
  for (int32_t s = 1; s <= d.NbVisees(); ++s)
    if (const size_t t = tour(d.Visees[s]); t > 0) d.ViseesTour[static_cast<size_t>(place[t]++)] = s;
  Marque_Tout(d);
}

void Marque_Point(Donnees& d, int32_t i) {
  if (i < 1 || i > d.NbIndexPoints() || d.Marques.Visee.empty()) return;
  const Type_Index_Point& x = d.IndexPoints[i];
  if (x.DebutVise != 0)
    for (int32_t k = x.DebutVise; k <= x.FinVise; ++k) Marque_Visee(d, d.ListeVise[static_cast<size_t>(k)]);
  if (x.DebutStation != 0)
    for (int32_t k = x.DebutStation; k <= x.FinStation; ++k) Marque_Visee(d, d.ListeStation[static_cast<size_t>(k)]);
}

void Partage_Visees(Donnees& d) {
  // Couple by couple: what the sharing does to one never touches another.
  for (size_t c = 0; c + 1 < d.DebutCouple.size(); ++c) Partage_Du_Couple(d, c);
}

void Propage_Visees(Donnees& d) {
  Marques_Propagation& m = d.Marques;
  if (m.Visee.empty()) return;  // no index
  bool change = true;
  while (change) {
    change = false;
    // A sweep: the marked sights in ascending order. A sight marked during the sweep at a
    // higher number than the one visited is visited in this sweep, at a lower or equal number
    // in the next: as a sweep of every sight would find them.
    m.Courantes.swap(m.Suivantes);
    m.Suivantes.clear();
    for (int32_t s : m.Courantes) m.Visee[static_cast<size_t>(s)] = Marques_Propagation::Ce_Balayage;
    std::make_heap(m.Courantes.begin(), m.Courantes.end(), std::greater<>());
    while (!m.Courantes.empty()) {
      std::pop_heap(m.Courantes.begin(), m.Courantes.end(), std::greater<>());
      const int32_t s = m.Courantes.back();
      m.Courantes.pop_back();
      if (s == m.Position) continue;  // marked twice: one visit
      m.Visee[static_cast<size_t>(s)] = Marques_Propagation::Aucune;
      m.Position = s;
      change |= Visite(d, s);
    }
    m.Position = 0;
    // Then the sharing of the couples whose sights learnt a value (in any order: each
    // couple's sights are its own).
    std::vector<int32_t> couples;
    couples.swap(m.Couples);
    for (int32_t c : couples) {
      m.Couple[static_cast<size_t>(c)] = 0;
      Partage_Du_Couple(d, static_cast<size_t>(c));
    }
    couples.clear();
    if (m.Couples.empty()) m.Couples.swap(couples);  // keeps the room for the next sharing
  }
}

}  // namespace zav
