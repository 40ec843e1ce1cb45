#include "Determination.h"

#include <numeric>

#include "Nombres.h"
#include "Pagination.h"
#include "Preparation.h"
#include "Utilitaires.h"

namespace {

// Groups of points, joined one link at a time.
class Groupes {
 public:
  explicit Groupes(int32_t n) : parent_(static_cast<size_t>(n) + 1) { std::iota(parent_.begin(), parent_.end(), 0); }
  int32_t Racine(int32_t p) {
    while (parent_[p] != p) {
      parent_[p] = parent_[parent_[p]];
      p = parent_[p];
    }
    return p;
  }
  void Lie(int32_t a, int32_t b) {
    if (a < 1 || b < 1 || a >= static_cast<int32_t>(parent_.size()) || b >= static_cast<int32_t>(parent_.size())) return;
    a = Racine(a);
    b = Racine(b);
    if (a != b) parent_[b] = a;
  }

 private:
  std::vector<int32_t> parent_;
};

// The name of unknown `numero` of point `p`'s node: its coordinates, then the orientations
// of its rounds, the rotations of its images and of its frames, in the order of the
// numbering.
std::string Nom_Inconnue(const Donnees& d, int32_t p, int32_t numero) {
  if (numero >= 0 && numero <= 2) return std::string(1, static_cast<char>('X' + numero));
  const int32_t u = d.Points[p].PremiereInconnue + numero;
  for (int32_t t = 1; t <= d.NbTours(); ++t)
    if (d.Tours[static_cast<size_t>(t)].InconnueV0 == u) return "V0 du tour " + Texte_Entier(t);
  for (int32_t i = 1; i <= d.NbCliches(); ++i) {
    const int32_t a = d.Cliches[i].PremiereInconnue;
    if (d.Cliches[i].Station == p && u >= a && u < a + 3)
      return "de rotation " + Texte_Entier(u - a + 1) + " du cliché " + Texte_Entier(i);
  }
  for (int32_t i = 1; i <= d.NbReperes(); ++i) {
    const int32_t a = d.Reperes[i].PremiereInconnue;
    if (d.Reperes[i].Station == p && u >= a && u < a + 3)
      return "de rotation " + Texte_Entier(u - a + 1) + " du repère " + Texte_Entier(i);
  }
  return Texte_Entier(numero + 1);
}

}  // namespace

namespace {

// What the measures of a group reach.
enum : uint8_t { Atteint_Plani = Portee_Plan, Atteint_Alti = Portee_Hauteur };

// The groups of points linked by the active measures, and the marks of every point.
struct Etat_Groupes {
  std::vector<int32_t> Racine;   // the group of each point
  std::vector<uint8_t> Marques;  // Indetermine_* bits of each point
};

Etat_Groupes Analyse_Groupes(const Donnees& d) {
  const int32_t n = d.NbPoints();
  Groupes g(n);
  std::vector<std::pair<int32_t, uint8_t>> portees;  // a point of the measure, what it reaches
  auto lie = [&g, &portees](int32_t a, int32_t b, uint8_t portee) {
    g.Lie(a, b);
    portees.emplace_back(a, portee);
  };
  for (const Type_Mesure& m : d.Mesures)
    if (m.Actif && m.Code >= Mes_Distance && m.Code <= Mes_Coincidence_Plani && m.Sigma > 0)
      lie(m.Station, m.Vise, Portee_Mesure(m.Code));
  for (const Type_Cliche& c : d.Cliches)
    for (int32_t k = c.PremiereMesure; k >= 1 && k <= c.DerniereMesure && k <= d.NbMesuresPhoto(); ++k)
      if (d.MesuresPhoto[k].Actif) lie(c.Station, d.MesuresPhoto[k].Point, Atteint_Plani | Atteint_Alti);
  for (const Type_Repere& r : d.Reperes)
    for (int32_t k = r.PremiereMesure; k >= 1 && k <= r.DerniereMesure && k <= d.NbMesuresRepere(); ++k)
      if (d.MesuresRepere[k].Actif) lie(r.Station, d.MesuresRepere[k].Point, Atteint_Plani | Atteint_Alti);

  // What each group has tied, and what its measures reach.
  std::vector<uint8_t> lie_groupe(static_cast<size_t>(n) + 1, 0), atteint(static_cast<size_t>(n) + 1, 0);
  for (const auto& [p, portee] : portees)
    if (p >= 1 && p <= n) atteint[static_cast<size_t>(g.Racine(p))] |= portee;
  Etat_Groupes e;
  e.Racine.assign(static_cast<size_t>(n) + 1, 0);
  e.Marques.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t p = 1; p <= n; ++p) {
    e.Racine[static_cast<size_t>(p)] = g.Racine(p);
    const uint8_t c = d.Points[p].Contrainte;
    uint8_t& l = lie_groupe[static_cast<size_t>(e.Racine[static_cast<size_t>(p)])];
    if (c == Contrainte_XYZ || c == Contrainte_XY) l |= Indetermine_Plani;
    if (c == Contrainte_XYZ || c == Contrainte_Z) l |= Indetermine_Alti;
  }
  for (int32_t p = 1; p <= n; ++p) {
    const size_t r = static_cast<size_t>(e.Racine[static_cast<size_t>(p)]);
    const uint8_t c = d.Points[p].Contrainte;
    uint8_t m = static_cast<uint8_t>(~lie_groupe[r] & (Indetermine_Plani | Indetermine_Alti));
    if (!(atteint[r] & Atteint_Plani) && c != Contrainte_XYZ && c != Contrainte_XY) m |= Indetermine_Sans_Plani;
    if (!(atteint[r] & Atteint_Alti) && c != Contrainte_XYZ && c != Contrainte_Z) m |= Indetermine_Sans_Alti;
    e.Marques[static_cast<size_t>(p)] = m;
  }
  return e;
}

// The names of the points of `points`, separated by ", ", at most `nombre` of them
// followed by the count of the others.
std::string Noms_Liste(const Donnees& d, const std::vector<int32_t>& points, size_t nombre) {
  std::string t;
  for (size_t k = 0; k < points.size() && k < nombre; ++k) {
    if (k > 0) t += ", ";
    t += d.Points[points[k]].Nom;
  }
  if (points.size() > nombre) t += " et " + Texte_Entier(static_cast<long long>(points.size() - nombre)) + " autres";
  return t;
}

// `textes` separated by ", ", at most `nombre` of them followed by the count of the others.
std::string Liste_Bornee(const std::vector<std::string>& textes, size_t nombre) {
  std::string t;
  for (size_t k = 0; k < textes.size() && k < nombre; ++k) t += (k ? ", " : "") + textes[k];
  if (textes.size() > nombre) t += " et " + Texte_Entier(static_cast<long long>(textes.size() - nombre)) + " autres";
  return t;
}

// How many names a line of a group gives.
constexpr size_t Noms_Par_Groupe = 20;

// Where a point is tied to no known point (Indetermine_Plani, Indetermine_Alti or both).
const char* Ou_Non_Rattache(uint8_t a) {
  return a == Indetermine_Plani ? "planimétrie" : a == Indetermine_Alti ? "altimétrie" : "planimétrie et en altimétrie";
}

}  // namespace

std::vector<uint8_t> Points_Non_Rattaches(const Donnees& d) { return Analyse_Groupes(d).Marques; }

std::string Noms_Marques(const Donnees& d, const std::vector<uint8_t>& marques, size_t nombre) {
  std::vector<int32_t> points;
  for (int32_t p = 1; p <= d.NbPoints() && static_cast<size_t>(p) < marques.size(); ++p)
    if (marques[static_cast<size_t>(p)]) points.push_back(p);
  return Noms_Liste(d, points, nombre);
}

std::vector<std::string> Liste_Points_Non_Determines(Donnees& d, const std::set<Inconnue_Bloquee>& bloquees) {
  const int32_t n = d.NbPoints();
  Etat_Groupes groupes = Analyse_Groupes(d);
  d.NonDetermine = groupes.Marques;
  // The point of each node of the solver (the points that a measure names, in order).
  std::vector<int32_t> point_du_noeud;
  const bool carte = d.NoeudPoint.size() == static_cast<size_t>(n) + 1;
  auto non_observe = [&d, carte](int32_t p) { return carte && d.NoeudPoint[static_cast<size_t>(p)] == 0; };
  for (int32_t p = 1; p <= n; ++p)
    if (!non_observe(p)) point_du_noeud.push_back(p);
  std::vector<std::vector<int32_t>> par_point(static_cast<size_t>(n) + 1);
  for (const auto& [noeud, numero] : bloquees) {
    if (noeud < 0 || static_cast<size_t>(noeud) >= point_du_noeud.size()) continue;  // a sensor's node
    const int32_t p = point_du_noeud[static_cast<size_t>(noeud)];
    par_point[static_cast<size_t>(p)].push_back(numero);
    if (numero <= 1) d.NonDetermine[static_cast<size_t>(p)] |= Indetermine_Bloque;
    if (numero == 2) d.NonDetermine[static_cast<size_t>(p)] |= Indetermine_Bloque_Z;
  }
  // A point whose group no measure reaches in plan (in height) has the group's line
  // there; one that no active measure reaches at all has a line of its own.
  auto isole = [&d](int32_t p) {
    const uint8_t m = d.NonDetermine[static_cast<size_t>(p)];
    return (m & Indetermine_Sans_Plani) && (m & Indetermine_Sans_Alti);
  };
  std::vector<std::vector<int32_t>> sans_plani(static_cast<size_t>(n) + 1), sans_alti(static_cast<size_t>(n) + 1);
  for (int32_t p = 1; p <= n; ++p) {
    if (non_observe(p) || isole(p)) continue;
    const size_t r = static_cast<size_t>(groupes.Racine[static_cast<size_t>(p)]);
    const uint8_t m = d.NonDetermine[static_cast<size_t>(p)];
    if (m & Indetermine_Sans_Plani) sans_plani[r].push_back(p);
    if (m & Indetermine_Sans_Alti) sans_alti[r].push_back(p);
  }

  // The images and frames one of whose rotation unknowns the solver held: their measures
  // do not determine them (two points, points on one line). Each is named as such, in the
  // listing and in the message window.
  std::vector<std::string> lignes, photos;
  auto nomme = [&](int32_t station, int32_t premiere_inconnue, const char* modele, const std::string& nom) {
    if (station < 1 || station > n) return;
    const int32_t premiere = premiere_inconnue - d.Points[station].PremiereInconnue;
    for (int32_t numero : par_point[static_cast<size_t>(station)])
      if (numero >= premiere && numero < premiere + 3) {
        photos.push_back(Formate(modele, {nom, d.Points[station].Nom}));
        return;
      }
  };
  for (int32_t i = 1; i <= d.NbCliches(); ++i) {
    const Type_Cliche& c = d.Cliches[i];
    nomme(c.Station, c.PremiereInconnue, rsclichenondetermine, c.Nom.empty() ? c.FichierMesures : c.Nom);
  }
  for (int32_t i = 1; i <= d.NbReperes(); ++i)
    nomme(d.Reperes[i].Station, d.Reperes[i].PremiereInconnue, rsreperenondetermine, d.Reperes[i].Fichier);
  lignes = photos;
  // The groups that no known point anchors, one line each for the message window: their
  // points, and what the solver holds of them at its start value.
  struct Groupe_Libre {
    uint8_t Ou = 0;                      // Indetermine_Plani, Indetermine_Alti
    std::vector<int32_t> Points;         // its points tied to no known point
    std::vector<std::string> Tenues;     // "G7 (X, Y, Z)"
  };
  std::vector<Groupe_Libre> libres(static_cast<size_t>(n) + 1);
  std::vector<std::string> bloquees_rattachees;  // "F6 (X, Z)"
  std::vector<int32_t> ordre_libres;  // the groups, at their first point
  for (int32_t p = 1; p <= n; ++p) {
    const std::string& nom = d.Points[p].Nom;
    if (non_observe(p)) {
      // Said once, and not as tied to no known point: it is written as it was read.
      d.NonDetermine[static_cast<size_t>(p)] = Indetermine_Non_Observe;
      lignes.push_back(Formate(rsnonobserve, {nom}));
      continue;
    }
    const uint8_t m = d.NonDetermine[static_cast<size_t>(p)];
    if (isole(p)) {
      lignes.push_back(Formate(rsisole, {nom}));
      continue;
    }
    // The lines of its group, at its group's first point.
    const size_t r = static_cast<size_t>(groupes.Racine[static_cast<size_t>(p)]);
    if (!sans_plani[r].empty() && sans_plani[r].front() == p)
      lignes.push_back(Formate(rsgroupesansplani, {Noms_Liste(d, sans_plani[r], Noms_Par_Groupe)}));
    if (!sans_alti[r].empty() && sans_alti[r].front() == p)
      lignes.push_back(Formate(rsgroupesansalti, {Noms_Liste(d, sans_alti[r], Noms_Par_Groupe)}));
    std::string bloquees_point;
    for (int32_t numero : par_point[static_cast<size_t>(p)]) {
      if (numero <= 1 && (m & Indetermine_Sans_Plani)) continue;
      if (numero == 2 && (m & Indetermine_Sans_Alti)) continue;
      lignes.push_back(Formate(rsinconnuebloquee, {nom, Nom_Inconnue(d, p, numero)}));
      bloquees_point += (bloquees_point.empty() ? "" : ", ") + Nom_Inconnue(d, p, numero);
    }
    uint8_t a = m & (Indetermine_Plani | Indetermine_Alti);
    if (m & Indetermine_Sans_Plani) a &= static_cast<uint8_t>(~Indetermine_Plani);
    if (m & Indetermine_Sans_Alti) a &= static_cast<uint8_t>(~Indetermine_Alti);
    // Held in a network that known points anchor: said in the message window too, where
    // a result otherwise reads as sound.
    if (!a && !bloquees_point.empty()) bloquees_rattachees.push_back(nom + " (" + bloquees_point + ")");
    if (a) {
      lignes.push_back(Formate(rsnonrattache, {nom, Ou_Non_Rattache(a)}));
      Groupe_Libre& g = libres[r];
      if (g.Points.empty()) ordre_libres.push_back(static_cast<int32_t>(r));
      g.Ou |= a;
      g.Points.push_back(p);
      std::string tenues;
      for (int32_t numero : par_point[static_cast<size_t>(p)])
        tenues += (tenues.empty() ? "" : ", ") + Nom_Inconnue(d, p, numero);
      if (!tenues.empty()) g.Tenues.push_back(nom + " (" + tenues + ")");
    }
  }
  for (int32_t r : ordre_libres) {
    const Groupe_Libre& g = libres[static_cast<size_t>(r)];
    const std::string tenues = Liste_Bornee(g.Tenues, Noms_Par_Groupe);
    photos.push_back(Formate(rsgroupenonrattache, {Ou_Non_Rattache(g.Ou), Noms_Liste(d, g.Points, Noms_Par_Groupe),
                                                   tenues.empty() ? "aucune" : tenues}));
  }
  if (!bloquees_rattachees.empty())
    photos.push_back(Formate(rsinconnuesbloquees, {Liste_Bornee(bloquees_rattachees, Noms_Par_Groupe)}));
  if (lignes.empty()) return photos;
  Saut_Page(d, 3);
  d.FichierListing.Ecrit_Ligne("");
  d.FichierListing.Ecrit_Ligne(rsnondetermines);
  d.FichierListing.Ecrit_Ligne("");
  for (const std::string& l : lignes) {
    Saut_Page(d, 1);
    d.FichierListing.Ecrit_Ligne(l);
  }
  return photos;
}
