/*
 * Builds the rows of the residual review and orders them. Remplit_Liste makes one row per
 * topographic measure, then one per image and one per frame, each summed up by Ligne_Groupe.
 * Trie_Lignes sorts them with the comparators and keeps in an Etat_Tri the direction each column
 * takes next. Retrie_Lignes uses that same state to sort a fresh list the way the last press left
 * it. Bascule_Ligne writes a row's new active state back into Donnees, and Texte_Cellule gives the
 * cells' text.
 */
#include "Revue_Residus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Nombres.h"

namespace {

// NaN marks a row without a value: the comparators put it last and its cell shows empty.
constexpr float Sans_Valeur = std::numeric_limits<float>::quiet_NaN();

// Byte order of the names, shorter first when one is the start of the other.
int Compare_Noms(const std::string& a, const std::string& b) {
  // Brought to -1, 0 or 1 so the callers can negate it to reverse the order.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template <class Mesure>
TResMesure Ligne_Groupe(const Donnees& d, int32_t station, int32_t premiere, int32_t derniere,
                        const Tableau<Mesure>& mesures, int32_t type, int32_t numero, Genre_Ligne genre) {
  TResMesure l;
  // A station number outside 1 to NbPoints gives an empty name instead of a read out of range.
  l.Station = station >= 1 && station <= d.NbPoints() ? d.Points[station].Nom : std::string();
  // The target column holds the group's count of measures, 0 when the range is empty or reversed.
  l.Vise = std::to_string(derniere >= premiere ? derniere - premiere + 1 : 0);
  l.Type = type;
  l.Numero = numero;
  l.Actif = true;
  l.Genre = genre;
  // The largest absolute residual of its active measures, in 64 bits, stored in 32.
  double plus_grand = 0;
  // The range is clipped to 1 and to the size of the table, so a bad first or last index reads
  // nothing outside it.
  for (int32_t k = std::max(premiere, 1); k <= derniere && k <= mesures.Nombre(); ++k) {
    const Mesure& m = mesures[k];
    if (!m.Actif) continue;
    plus_grand = std::fmax(plus_grand, std::fabs(static_cast<double>(m.ResiduX)));
    plus_grand = std::fmax(plus_grand, std::fabs(static_cast<double>(m.ResiduY)));
    // Only measure types that have a ResiduZ member add it, decided at compile time.
    if constexpr (requires { m.ResiduZ; })
      plus_grand = std::fmax(plus_grand, std::fabs(static_cast<double>(m.ResiduZ)));
  }
  // A maximum beyond the float range becomes infinity, which Texte_Cellule shows as stars.
  l.Residu = static_cast<float>(plus_grand);
  return l;
}

}  // namespace

std::vector<TResMesure> Remplit_Liste(const Donnees& d, bool inactives) {
  std::vector<TResMesure> lignes;
  lignes.reserve(static_cast<size_t>(d.NbMesures() + d.NbCliches() + d.NbReperes()));
  for (int32_t i = 1; i <= d.NbMesures(); ++i) {
    const Type_Mesure& m = d.Mesures[i];
    if (!inactives && !m.Actif) continue;
    TResMesure l;
    l.Station = d.Points[m.Station].Nom;
    l.Vise = d.Points[m.Vise].Nom;
    l.Type = m.Code;
    l.Numero = i;
    l.Actif = m.Actif;
    // The residual over the standard deviation the equations used; a measure that reached
    // no equation (a code outside 1 to 9, no standard deviation) has none.
    const bool equation = m.Code >= Mes_Distance && m.Code <= Mes_Coincidence_Plani;
    // E.g. ResiduBrut 0.012 and Sigma 0.004 give 3.0; a zero, infinite or NaN Sigma gives NaN.
    l.Residu = equation && m.Sigma != 0 && std::isfinite(m.Sigma)
                   ? static_cast<float>(static_cast<double>(m.ResiduBrut) / m.Sigma)
                   : Sans_Valeur;
    lignes.push_back(std::move(l));
  }
  // Images and frames are listed whatever `inactives` says.
  for (int32_t i = 1; i <= d.NbCliches(); ++i) {
    const Type_Cliche& c = d.Cliches[i];
    lignes.push_back(Ligne_Groupe(d, c.Station, c.PremiereMesure, c.DerniereMesure, d.MesuresPhoto, Mes_Cliche,
                                  i, Genre_Ligne::Cliche));
  }
  for (int32_t i = 1; i <= d.NbReperes(); ++i) {
    const Type_Repere& r = d.Reperes[i];
    lignes.push_back(Ligne_Groupe(d, r.Station, r.PremiereMesure, r.DerniereMesure, d.MesuresRepere, Mes_Repere,
                                  i, Genre_Ligne::Repere));
  }
  return lignes;
}

int Compare_Entiers(int32_t a, int32_t b) { return a == b ? 0 : (a > b ? -1 : 1); }

int Compare_Reels(float a, float b) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
  return a == b ? 0 : (a > b ? -1 : 1);
}

int Compare_Residu(const TResMesure& a, const TResMesure& b, const Etat_Tri& t) {
  const float ra = std::fabs(a.Residu), rb = std::fabs(b.Residu);
  // Rows without a value stay last whatever the direction.
  if (std::isnan(ra) || std::isnan(rb)) return Compare_Reels(ra, rb);
  const int c = Compare_Reels(ra, rb);
  return t.TriInverse[Colonne_Residu] ? -c : c;
}

int Compare_Station(const TResMesure& a, const TResMesure& b, const Etat_Tri& t) {
  const int c = Compare_Noms(a.Station, b.Station);
  if (c != 0) return t.TriInverse[Colonne_Station] ? -c : c;
  return Compare_Residu(a, b, t);
}

int Compare_Vise(const TResMesure& a, const TResMesure& b, const Etat_Tri& t) {
  const int c = Compare_Noms(a.Vise, b.Vise);
  if (c != 0) return t.TriInverse[Colonne_Vise] ? -c : c;
  return Compare_Residu(a, b, t);
}

int Compare_Type(const TResMesure& a, const TResMesure& b, const Etat_Tri& t) {
  const int c = Compare_Entiers(a.Type, b.Type);
  if (c != 0) return t.TriInverse[Colonne_Type] ? -c : c;
  return Compare_Residu(a, b, t);
}

namespace {

// Sorts by `colonne` with the directions of `t` as they stand.
void Trie_Selon(std::vector<TResMesure>& lignes, int colonne, const Etat_Tri& t) {
  using Comparateur = int (*)(const TResMesure&, const TResMesure&, const Etat_Tri&);
  // Indexed by column number, so this order must match the Colonne_ values 0 to 3.
  static constexpr Comparateur Comparateurs[4] = {Compare_Station, Compare_Vise, Compare_Type, Compare_Residu};
  const Comparateur compare = Comparateurs[colonne];
  std::stable_sort(lignes.begin(), lignes.end(),
                   [&](const TResMesure& a, const TResMesure& b) { return compare(a, b, t) < 0; });
}

}  // namespace

void Trie_Lignes(std::vector<TResMesure>& lignes, int colonne, Etat_Tri& t) {
  if (colonne < 0 || colonne > 3) return;
  // Residual ties inside a name or type group then show the largest residual first.
  if (colonne != Colonne_Residu) t.TriInverse[Colonne_Residu] = false;
  Trie_Selon(lignes, colonne, t);
  t.Colonne = colonne;
  // The direction just used is kept before it flips. E.g. a first press on Type sorts the largest
  // code first, stores Inverse false and leaves TriInverse true, so the next press puts the
  // smallest first.
  t.Inverse = t.TriInverse[static_cast<size_t>(colonne)];
  t.TriInverse[static_cast<size_t>(colonne)] = !t.TriInverse[static_cast<size_t>(colonne)];
}

void Retrie_Lignes(std::vector<TResMesure>& lignes, const Etat_Tri& t) {
  if (t.Colonne < 0 || t.Colonne > 3) return;
  Etat_Tri comme_avant = t;
  // Trie_Lignes flipped this column's entry after sorting, so the copy takes back the direction
  // that was used.
  comme_avant.TriInverse[static_cast<size_t>(t.Colonne)] = t.Inverse;
  Trie_Selon(lignes, t.Colonne, comme_avant);
}

bool Ordre_Croissant(const Etat_Tri& t) {
  // Names go from A to Z unless turned; types and residuals from the largest.
  const bool noms = t.Colonne == Colonne_Station || t.Colonne == Colonne_Vise;
  // Names ascend when not turned and numbers descend, so Station with Inverse false gives true,
  // and Type with Inverse false gives false.
  return noms != t.Inverse;
}

bool Ligne_Basculable(const TResMesure& ligne) { return ligne.Genre == Genre_Ligne::Mesure && ligne.Type < Mes_Cliche; }

bool Bascule_Ligne(Donnees& d, TResMesure& ligne) {
  // Images, frames and numbers outside Mesures are left alone.
  if (!Ligne_Basculable(ligne) || ligne.Numero < 1 || ligne.Numero > d.NbMesures()) return false;
  ligne.Actif = !ligne.Actif;
  d.Mesures[ligne.Numero].Actif = ligne.Actif;
  return true;
}

std::string Texte_Cellule(const TResMesure& ligne, int colonne) {
  switch (colonne) {
    case Colonne_Station:
      return ligne.Station;
    case Colonne_Vise:
      return ligne.Vise;
    case Colonne_Type:
      // A code that no equation knows shows as its number.
      if (ligne.Type >= Mes_Distance && ligne.Type <= Mes_Repere) return Libelle_Type(ligne.Type);
      return std::to_string(ligne.Type);
    case Colonne_Residu:
      if (std::isnan(ligne.Residu)) return {};
      // A value beyond the float range fills the field, as the listing does.
      if (!std::isfinite(ligne.Residu)) return std::string(8, '*');
      return plateforme::Format_Fixe(ligne.Residu, 8, 2);
    default:
      return {};
  }
}

bool Resultat_Positif(int32_t resultat) {
  return resultat == Modal_OK || resultat == Modal_Oui || resultat == Modal_Tous || resultat == Modal_Oui_A_Tous;
}
