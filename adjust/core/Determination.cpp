#include "Determination.h"

#include <numeric>

#include "Nombres.h"
#include "Pagination.h"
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

std::vector<uint8_t> Points_Non_Rattaches(const Donnees& d) {
  const int32_t n = d.NbPoints();
  Groupes g(n);
  for (const Type_Mesure& m : d.Mesures)
    if (m.Actif && m.Code >= Mes_Distance && m.Code <= Mes_Coincidence_Plani && m.Sigma > 0) g.Lie(m.Station, m.Vise);
  for (const Type_Cliche& c : d.Cliches)
    for (int32_t k = c.PremiereMesure; k >= 1 && k <= c.DerniereMesure && k <= d.NbMesuresPhoto(); ++k)
      if (d.MesuresPhoto[k].Actif) g.Lie(c.Station, d.MesuresPhoto[k].Point);
  for (const Type_Repere& r : d.Reperes)
    for (int32_t k = r.PremiereMesure; k >= 1 && k <= r.DerniereMesure && k <= d.NbMesuresRepere(); ++k)
      if (d.MesuresRepere[k].Actif) g.Lie(r.Station, d.MesuresRepere[k].Point);

  // What each group has tied.
  std::vector<uint8_t> lie(static_cast<size_t>(n) + 1, 0);
  for (int32_t p = 1; p <= n; ++p) {
    const uint8_t c = d.Points[p].Contrainte;
    uint8_t& l = lie[static_cast<size_t>(g.Racine(p))];
    if (c == Contrainte_XYZ || c == Contrainte_XY) l |= Indetermine_Plani;
    if (c == Contrainte_XYZ || c == Contrainte_Z) l |= Indetermine_Alti;
  }
  std::vector<uint8_t> r(static_cast<size_t>(n) + 1, 0);
  for (int32_t p = 1; p <= n; ++p)
    r[static_cast<size_t>(p)] = static_cast<uint8_t>(~lie[static_cast<size_t>(g.Racine(p))] &
                                                     (Indetermine_Plani | Indetermine_Alti));
  return r;
}

std::string Noms_Marques(const Donnees& d, const std::vector<uint8_t>& marques, size_t nombre) {
  std::string t;
  size_t ecrits = 0, autres = 0;
  for (int32_t p = 1; p <= d.NbPoints() && static_cast<size_t>(p) < marques.size(); ++p) {
    if (!marques[static_cast<size_t>(p)]) continue;
    if (ecrits == nombre) {
      ++autres;
      continue;
    }
    if (ecrits > 0) t += ", ";
    t += d.Points[p].Nom;
    ++ecrits;
  }
  if (autres > 0) t += " et " + Texte_Entier(static_cast<long long>(autres)) + " autres";
  return t;
}

void Liste_Points_Non_Determines(Donnees& d, const std::set<Inconnue_Bloquee>& bloquees) {
  const int32_t n = d.NbPoints();
  d.NonDetermine = Points_Non_Rattaches(d);
  // The point of each node of the solver (the points that a measure names, in order).
  std::vector<int32_t> point_du_noeud;
  const bool carte = d.NoeudPoint.size() == static_cast<size_t>(n) + 1;
  for (int32_t p = 1; p <= n; ++p)
    if (!carte || d.NoeudPoint[static_cast<size_t>(p)] > 0) point_du_noeud.push_back(p);
  std::vector<std::vector<int32_t>> par_point(static_cast<size_t>(n) + 1);
  for (const auto& [noeud, numero] : bloquees) {
    if (noeud < 0 || static_cast<size_t>(noeud) >= point_du_noeud.size()) continue;  // a sensor's node
    const int32_t p = point_du_noeud[static_cast<size_t>(noeud)];
    par_point[static_cast<size_t>(p)].push_back(numero);
    if (numero <= 2) d.NonDetermine[static_cast<size_t>(p)] |= Indetermine_Bloque;
  }
  std::vector<std::string> lignes;
  for (int32_t p = 1; p <= n; ++p) {
    const std::string& nom = d.Points[p].Nom;
    if (carte && d.NoeudPoint[static_cast<size_t>(p)] == 0) {
      // Said once, and not as tied to no known point: it is written as it was read.
      d.NonDetermine[static_cast<size_t>(p)] = Indetermine_Non_Observe;
      lignes.push_back(Formate(rsnonobserve, {nom}));
      continue;
    }
    for (int32_t numero : par_point[static_cast<size_t>(p)])
      lignes.push_back(Formate(rsinconnuebloquee, {nom, Nom_Inconnue(d, p, numero)}));
    const uint8_t m = d.NonDetermine[static_cast<size_t>(p)] & (Indetermine_Plani | Indetermine_Alti);
    if (m)
      lignes.push_back(Formate(rsnonrattache, {nom, m == Indetermine_Plani ? "planimétrie"
                                                    : m == Indetermine_Alti ? "altimétrie"
                                                                            : "planimétrie et en altimétrie"}));
  }
  if (lignes.empty()) return;
  Saut_Page(d, 3);
  d.FichierListing.Ecrit_Ligne("");
  d.FichierListing.Ecrit_Ligne(rsnondetermines);
  d.FichierListing.Ecrit_Ligne("");
  for (const std::string& l : lignes) {
    Saut_Page(d, 1);
    d.FichierListing.Ecrit_Ligne(l);
  }
}
