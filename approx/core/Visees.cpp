#include "Visees.h"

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

// The value and the flag of one of the three values of a sight.
struct Valeur_Visee {
  double Type_Visee::*valeur;
  bool Type_Visee::*connu;
};
constexpr Valeur_Visee Gisement_V{&Type_Visee::Gisement, &Type_Visee::GisementConnu};
constexpr Valeur_Visee Distance_V{&Type_Visee::DistanceHorizontale, &Type_Visee::DistanceConnue};
constexpr Valeur_Visee Denivelee_V{&Type_Visee::Denivelee, &Type_Visee::DeniveleeConnue};

// When exactly one of a and b knows the value, the other takes it, changed by `transforme`.
template <class Transforme>
void Partage(Type_Visee& a, Type_Visee& b, const Valeur_Visee& v, Transforme transforme) {
  if (a.*v.connu == b.*v.connu) return;
  Type_Visee& source = a.*v.connu ? a : b;
  Type_Visee& cible = a.*v.connu ? b : a;
  cible.*v.valeur = transforme(source.*v.valeur);
  cible.*v.connu = true;
}

double Meme(double v) { return v; }
double Oppose(double v) { return -v; }
double Gisement_Reciproque(double g) { return g <= Pi ? g + Pi : g - Pi; }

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
  // 4. Height difference from the distance and the zenith angle.
  if (!s.DeniveleeConnue && distance && zenithale) {
    double dh;
    if (distance->Horizontale)
      Denivelee_Horizontale(distance->Valeur, zenithale->Valeur, zenithale->HauteurStation, zenithale->HauteurVise, dh);
    else
      Denivelee_Inclinee(distance->Valeur, zenithale->Valeur, zenithale->HauteurStation, zenithale->HauteurVise, dh);
    change |= Prend(dh, s.Denivelee, s.DeniveleeConnue);
  }
  // 5. Height difference from the horizontal distance and the zenith angle.
  if (!s.DeniveleeConnue && s.DistanceConnue && zenithale) {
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
  if (!s.DistanceConnue && s.DeniveleeConnue && zenithale && std::fabs(zenithale->Valeur - Pi / 2) > 0.01)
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
  // The pairs that the sharing visits, found once: the sights and the index no longer change.
  const size_t nv = d.ListeVise.size();
  d.DebutPartage.assign(nv + 1, 0);
  d.NbMemePaire.assign(nv, 0);
  d.Partages.clear();
  for (int32_t p = 1; p <= n; ++p) {
    const Type_Index_Point& x = d.IndexPoints[p];
    if (x.DebutVise == 0) continue;
    for (int32_t i = x.DebutVise; i <= x.FinVise; ++i) {
      d.DebutPartage[static_cast<size_t>(i)] = static_cast<int32_t>(d.Partages.size());
      const Type_Visee& a = d.Visees[d.ListeVise[static_cast<size_t>(i)]];
      for (int32_t j = i + 1; j <= x.FinVise; ++j)
        if (d.Visees[d.ListeVise[static_cast<size_t>(j)]].Station == a.Station) d.Partages.push_back(j);
      d.NbMemePaire[static_cast<size_t>(i)] =
          static_cast<int32_t>(d.Partages.size()) - d.DebutPartage[static_cast<size_t>(i)];
      if (x.DebutStation != 0)
        for (int32_t j = x.DebutStation; j <= x.FinStation; ++j)
          if (d.Visees[d.ListeStation[static_cast<size_t>(j)]].Vise == a.Station) d.Partages.push_back(j);
    }
  }
  d.DebutPartage[nv] = static_cast<int32_t>(d.Partages.size());
}

void Partage_Visees(Donnees& d) {
  // In the order of the points, of their sights aiming at them, and for each such sight a,
  // of the later sights of the same pair, then of the sights back to a's station.
  const size_t nv = d.ListeVise.size();
  for (size_t i = 1; i < nv; ++i) {
    Type_Visee& a = d.Visees[d.ListeVise[i]];
    const int32_t debut = d.DebutPartage[i], fin = d.DebutPartage[i + 1];
    const int32_t meme = debut + d.NbMemePaire[i];
    for (int32_t k = debut; k < meme; ++k) {
      Type_Visee& b = d.Visees[d.ListeVise[static_cast<size_t>(d.Partages[static_cast<size_t>(k)])]];
      Partage(a, b, Gisement_V, Meme);
      Partage(a, b, Distance_V, Meme);
      Partage(a, b, Denivelee_V, Meme);
    }
    for (int32_t k = meme; k < fin; ++k) {
      Type_Visee& c = d.Visees[d.ListeStation[static_cast<size_t>(d.Partages[static_cast<size_t>(k)])]];
      Partage(a, c, Gisement_V, Gisement_Reciproque);
      Partage(a, c, Distance_V, Meme);
      Partage(a, c, Denivelee_V, Oppose);
    }
  }
}

void Propage_Visees(Donnees& d) {
  bool change = true;
  while (change) {
    change = false;
    for (Type_Visee& s : d.Visees) change |= Regles(d, s);
    Partage_Visees(d);
  }
}

}  // namespace zav
