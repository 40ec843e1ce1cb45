// Profile store over a node graph: node operations, ordering of the nodes
// and allocation of the profile.
#include "MoindresCarres.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>

// Each node starts with one unknown (Tailles 1), no neighbour and no mark; the per-node arrays are
// indexed 0..Nb-1, while callers number nodes from 1.
MC_Creux::MC_Creux(int32_t Nb)
{
  // Nb of zero is accepted: Prepare then finds a profile equal to its bound, so no ordering pass
  // runs.
  if (Nb < 0)
    throw std::invalid_argument("MC_Creux: nombre de noeuds negatif");
  Nb_Noeuds = Nb;
  const size_t N = static_cast<size_t>(Nb);
  Voisins.assign(N, T_Voisin{});
  Rang.assign(N, 0);
  Ordre.assign(N, 0);
  Marques.assign(N, 0);
  Tailles.assign(N, 1);
  Nb_Essais = 20;
  Inversion = false;
  Sigma0_Precedent = 1e35;
}

MC_Creux::~MC_Creux() = default;

// Maps a caller's node number 1..Nb_Noeuds to its array index, e.g. node 1 to index 0; any other
// value throws before an array is touched.
int32_t MC_Creux::Indice_Noeud(int32_t Noeud) const
{
  if (Noeud < 1 || Noeud > Nb_Noeuds)
    throw std::out_of_range("MC_Creux: numero de noeud invalide");
  return Noeud - 1;
}

void MC_Creux::Verifie_Avant_Prepare(const char* Operation) const
{
  // Every graph call must come before Prepare, because Alloue_Profil releases Voisins, Tailles,
  // Rang and Ordre.
  if (Prepare_Fait)
    throw std::logic_error(std::string("MC_Creux: ") + Operation + " apres Prepare");
}

void MC_Creux::Ecrit_Taille_Noeud(int32_t Noeud, int32_t Taille)
{
  Verifie_Avant_Prepare("Ecrit_Taille_Noeud");
  if (Taille < 1)
    throw std::invalid_argument("Ecrit_Taille_Noeud: taille inferieure a 1");
  Tailles[Indice_Noeud(Noeud)] = Taille;
}

int32_t MC_Creux::Lit_Taille_Noeud(int32_t Noeud) const
{
  Verifie_Avant_Prepare("Lit_Taille_Noeud");
  return Tailles[Indice_Noeud(Noeud)];
}

void MC_Creux::Marque_Noeud(int32_t Noeud, bool Marque)
{
  Verifie_Avant_Prepare("Marque_Noeud");
  const int32_t x = Indice_Noeud(Noeud);
  // An index is recorded only when its mark goes from 0 to 1; clearing a mark leaves the index
  // listed, so the list can hold unmarked or repeated entries.
  if (Marque && !Marques[x])
    Marques_Posees.push_back(x);
  Marques[x] = Marque ? 1 : 0;
}

static void Ajoute_Voisin(T_Voisin& V, int32_t x)
{
  // The linear search keeps each neighbour once, so connecting the same pair again adds nothing;
  // Nombre follows the list length.
  if (std::find(V.Liste.begin(), V.Liste.end(), x) == V.Liste.end()) {
    V.Liste.push_back(x);
    V.Nombre = static_cast<int32_t>(V.Liste.size());
  }
}

void MC_Creux::Connecte_Marques(int32_t Noeud, bool Efface)
{
  Verifie_Avant_Prepare("Connecte_Marques");
  const int32_t g = Indice_Noeud(Noeud);
  // g is marked too, so the loop below also makes g its own neighbour.
  if (!Marques[g])
    Marques_Posees.push_back(g);
  Marques[g] = 1;
  // The marked nodes, in increasing index order.
  std::sort(Marques_Posees.begin(), Marques_Posees.end());
  // A node unmarked and then marked again is listed twice, hence the unique.
  Marques_Posees.erase(std::unique(Marques_Posees.begin(), Marques_Posees.end()), Marques_Posees.end());
  std::vector<int32_t> Encore;
  for (const int32_t x : Marques_Posees) {
    // Entries whose mark was cleared are skipped and so drop out of the list.
    if (!Marques[x])
      continue;
    // With Efface every mark is cleared and Encore stays empty; otherwise the marked nodes stay
    // marked and listed for the next call.
    if (Efface)
      Marques[x] = 0;
    else
      Encore.push_back(x);
    // Both directions are added, so the adjacency stays symmetric; the counts in
    // Passe_Numerotation rely on that.
    Ajoute_Voisin(Voisins[g], x);
    Ajoute_Voisin(Voisins[x], g);
  }
  Marques_Posees.swap(Encore);
}

// Profile of the order given by Rang: for the node at position p, its columns
// start at the first column of its lowest-positioned neighbour (or its own).
int64_t MC_Creux::Taille_Profil()
{
  const int32_t N = Nb_Noeuds;
  // Rang must be a permutation of 0..N-1; Ordre becomes its inverse (position to node).
  for (int32_t i = 0; i < N; ++i)
    Ordre[Rang[i]] = i;
  std::vector<int64_t> Cumul(static_cast<size_t>(N) + 1, 0);
  for (int32_t p = 0; p < N; ++p)
    Cumul[p + 1] = Cumul[p] + Tailles[Ordre[p]];
  int64_t Total = 0;
  for (int32_t p = 0; p < N; ++p) {
    const int32_t x = Ordre[p];
    int32_t k = p;
    // k is the position of the earliest neighbour, or p itself when none comes earlier.
    for (const int32_t y : Voisins[x].Liste)
      k = std::min(k, Rang[y]);
    const int64_t a = Cumul[p] - Cumul[k], b = Tailles[x];
    // The node's u-th column holds a + u + 1 terms; over its b columns that is b·a + b(b+1)/2,
    // always whole. Example: a = 3, b = 2 gives 2·9/2 = 9 = 4 + 5.
    Total += b * (2 * a + b + 1) / 2;
  }
  return Total;
}

// One numbering pass from node Depart (front-growth greedy order). The score
// of a candidate needs, for each node y, the number of its neighbours other
// than itself that are neither numbered nor in the front; a node leaves that
// count once, when it first joins the front or is numbered, so the counts
// are kept up to date at that moment.
void MC_Creux::Passe_Numerotation(int32_t Depart)
{
  const int32_t N = Nb_Noeuds;
  const int32_t Libre = N + 1; // Rang of an unnumbered node
  std::fill(Rang.begin(), Rang.end(), Libre);
  std::vector<uint8_t> Front(static_cast<size_t>(N), 0), Sur_Liste(static_cast<size_t>(N), 0);
  std::vector<int32_t> Compte(static_cast<size_t>(N), 0);
  // A node listed as its own neighbour is left out of its count.
  for (int32_t y = 0; y < N; ++y)
    for (const int32_t z : Voisins[y].Liste)
      if (z != y)
        ++Compte[y];
  // Because the adjacency is symmetric, z appears in the list of each neighbour y, so each y drops
  // z from its count.
  auto Quitte_Le_Compte = [&](int32_t z) {
    for (const int32_t y : Voisins[z].Liste)
      if (y != z)
        --Compte[y];
  };
  std::vector<int32_t> Liste;
  std::vector<int32_t> Gardes;
  // The start takes position 0 and leaves the counts at once, since it never joins the front.
  Rang[Depart] = 0;
  Quitte_Le_Compte(Depart);
  int32_t c = Depart;
  int32_t Premier_Libre = 0;
  for (int32_t Pos = 1; Pos < N; ++Pos) {
    // a. c leaves the front and the candidate list.
    Front[c] = 0;
    if (Sur_Liste[c]) {
      Liste.erase(std::find(Liste.begin(), Liste.end(), c));
      Sur_Liste[c] = 0;
    }
    // b. c's free neighbours join the front; they and their neighbours become candidates.
    for (const int32_t x : Voisins[c].Liste) {
      // Numbered nodes and nodes already in the front are skipped, so each node leaves the counts
      // at most once.
      if (Rang[x] != Libre || Front[x])
        continue;
      Front[x] = 1;
      Quitte_Le_Compte(x);
      if (!Sur_Liste[x]) {
        Liste.push_back(x);
        Sur_Liste[x] = 1;
      }
      for (const int32_t y : Voisins[x].Liste)
        if (Rang[y] == Libre && !Sur_Liste[y]) {
          Liste.push_back(y);
          Sur_Liste[y] = 1;
        }
    }
    // c. This part of the graph exhausted: the lowest-index unnumbered node.
    if (Liste.empty()) {
      // Premier_Libre only moves forward, since nodes below it stay numbered; as Pos < N, a free
      // node remains and the scan stays inside the array.
      while (Rang[Premier_Libre] != Libre)
        ++Premier_Libre;
      Liste.push_back(Premier_Libre);
      Sur_Liste[Premier_Libre] = 1;
    }
    // d. Lowest growth of the front: 1 outside the front, plus the free
    //    neighbours outside the front.
    int32_t Meilleur = std::numeric_limits<int32_t>::max();
    Gardes.clear();
    for (const int32_t y : Liste) {
      // Example: a front node with two free neighbours outside the front scores 2; an outside node
      // with none scores 1 and wins.
      const int32_t Score = (Front[y] ? 0 : 1) + Compte[y];
      if (Score < Meilleur) {
        Meilleur = Score;
        Gardes.clear();
      }
      if (Score == Meilleur)
        Gardes.push_back(y);
    }
    // e. Tie: the candidate whose earliest numbered neighbour is latest.
    int32_t Gagnant = Gardes[0];
    if (Gardes.size() > 1) {
      int32_t Mmax = -1;
      for (const int32_t y : Gardes) {
        // m starts at Libre, so a candidate with no numbered neighbour ranks above all others; the
        // strict test keeps the first of equal candidates in Gardes.
        int32_t m = Libre;
        for (const int32_t z : Voisins[y].Liste)
          m = std::min(m, Rang[z]);
        if (m > Mmax) {
          Mmax = m;
          Gagnant = y;
        }
      }
    }
    // f.
    if (!Front[Gagnant])
      Quitte_Le_Compte(Gagnant);
    // Front members left the counts when they joined, so only an outside winner leaves here; the
    // winner stays in Liste and Front until step a of the next position.
    Rang[Gagnant] = Pos;
    c = Gagnant;
  }
}

void MC_Creux::Ordonne(int64_t Borne_Inf)
{
  const int32_t N = Nb_Noeuds;
  std::vector<int32_t> Departs;
  // With more tries than nodes each node is a start once; Nb_Essais itself is lowered and keeps
  // that value afterwards.
  if (Nb_Essais > N) {
    Nb_Essais = N;
    // One slot beyond the tries: Departs[Nb_Essais] ends holding the best start.
    Departs.resize(static_cast<size_t>(N) + 1);
    for (int32_t t = 0; t < N; ++t)
      Departs[t] = t;
  } else {
    // A negative count becomes zero, leaving only the pass from node 0.
    Nb_Essais = std::max(Nb_Essais, 0);
    Departs.resize(static_cast<size_t>(Nb_Essais) + 1);
    std::vector<uint8_t> Disponible(static_cast<size_t>(N), 1), Vu(static_cast<size_t>(N));
    std::vector<int32_t> Niveau, Suivant;
    int32_t s = 0;
    for (int32_t t = 0; t < Nb_Essais; ++t) {
      // Breadth-first search by levels from s; keep the last level reached.
      std::fill(Vu.begin(), Vu.end(), 0);
      Niveau.assign(1, s);
      Vu[s] = 1;
      int32_t Vus = 1;
      // If all N nodes are reached, Niveau holds the level farthest from s; otherwise the search
      // ends on an empty level and the choice falls back to the lowest unused index.
      while (Vus < N) {
        Suivant.clear();
        for (const int32_t y : Niveau)
          for (const int32_t x : Voisins[y].Liste)
            if (!Vu[x]) {
              Vu[x] = 1;
              Suivant.push_back(x);
            }
        Niveau.swap(Suivant);
        if (Niveau.empty())
          break;
        Vus += static_cast<int32_t>(Niveau.size());
      }
      int32_t Choix = -1;
      // The lowest unused index of the last level becomes this try's start and the source of the
      // next search.
      for (const int32_t y : Niveau)
        if (Disponible[y] && (Choix < 0 || y < Choix))
          Choix = y;
      if (Choix < 0)
        for (int32_t y = 0; y < N && Choix < 0; ++y)
          if (Disponible[y])
            Choix = y;
      if (Choix < 0)
        Choix = 0;
      Disponible[Choix] = 0;
      Departs[t] = Choix;
      s = Choix;
    }
  }
  Departs[Nb_Essais] = 0;
  // Nb_Inconnues is set by Prepare before it calls Ordonne.
  const int64_t n = Nb_Inconnues;
  // Above any profile, which is at most n(n+1)/2, so the first pass always becomes the best.
  int64_t Meilleur = (n + 1) * (n + 2) / 2;
  // The extra round t = Nb_Essais reruns the best start so Rang ends as the best order; a pass
  // reaching Borne_Inf stops with its own order already in Rang.
  for (int32_t t = 0; t <= Nb_Essais; ++t) {
    Passe_Numerotation(Departs[t]);
    ++Passes;
    const int64_t p = Taille_Profil();
    if (p == Borne_Inf) {
      Departs[Nb_Essais] = Departs[t];
      break;
    }
    if (p < Meilleur) {
      Meilleur = p;
      Departs[Nb_Essais] = Departs[t];
    }
  }
}

void MC_Creux::Prepare()
{
  Verifie_Avant_Prepare("Prepare");
  const auto t0 = std::chrono::steady_clock::now();
  // The marks are only needed while the graph is being built, so they are released here.
  Marques = Tab_Bool();
  Marques_Posees = std::vector<int32_t>();
  const int32_t N = Nb_Noeuds;
  int64_t n = 0;
  for (const int32_t t : Tailles)
    n += t;
  // Keeps the n + 1 columns (unknowns and constant term) and the arrays of n + 1 entries within
  // int32_t.
  if (n >= std::numeric_limits<int32_t>::max() - 2)
    throw std::length_error("Prepare: trop d'inconnues");
  Nb_Inconnues = static_cast<int32_t>(n);
  Nb_Colonnes = Nb_Inconnues + 1;
  Indice_Max = Nb_Inconnues - 1;
  // Every node gets at least one neighbour, itself, and S then counts its square.
  for (int32_t i = 0; i < N; ++i)
    if (Voisins[i].Liste.empty())
      Ajoute_Voisin(Voisins[i], i);
  int64_t S = n;
  for (int32_t i = 0; i < N; ++i)
    for (const int32_t x : Voisins[i].Liste)
      S += static_cast<int64_t>(Tailles[i]) * Tailles[x];
  // Example: a lone node of size 3 gives S = 3 + 9 = 12 and Borne = 6, which is the profile
  // Taille_Profil gives it, 3·(0+3+1)/2.
  Borne = S / 2;
  for (int32_t i = 0; i < N; ++i)
    Rang[i] = i;
  Profil_Initial = Taille_Profil();
  Passes = 0;
  // The identity order is kept unless its profile exceeds Borne.
  if (Profil_Initial > Borne)
    Ordonne(Borne);
  // Alloue_Profil reads Ordre, so it must be the inverse of the final Rang.
  for (int32_t i = 0; i < N; ++i)
    Ordre[Rang[i]] = i;
  // t1 separates the ordering time from the allocation time.
  const auto t1 = std::chrono::steady_clock::now();
  Alloue_Profil();
  Prepare_Fait = true;
  Duree_Ordonnancement = std::chrono::duration<double>(t1 - t0).count();
  Duree_Alloue = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
}

void MC_Creux::Alloue_Profil()
{
  const int32_t N = Nb_Noeuds;
  const int32_t n = Nb_Inconnues;
  std::vector<int32_t> Cumul(static_cast<size_t>(N) + 1, 0);
  for (int32_t p = 0; p < N; ++p)
    Cumul[p + 1] = Cumul[p] + Tailles[Ordre[p]];
  Tab_Int Debuts(static_cast<size_t>(n) + 1), Noeuds(static_cast<size_t>(n) + 1), Numeros(static_cast<size_t>(n) + 1);
  int32_t j = 0;
  // Columns are numbered in the new order, each starting at the first column of its node's
  // profile, as Taille_Profil counted.
  for (int32_t p = 0; p < N; ++p) {
    const int32_t x = Ordre[p];
    int32_t k = p;
    for (const int32_t y : Voisins[x].Liste)
      k = std::min(k, Rang[y]);
    for (int32_t u = 0; u < Tailles[x]; ++u, ++j) {
      Debuts[j] = Cumul[k];
      Noeuds[j] = x;
    }
  }
  // The constant-term column covers every row; Noeuds[n] = n differs from every node index since n
  // ≥ N.
  Debuts[n] = 0;
  Noeuds[n] = n;
  // The rank of a column within its node: sizes 2 and 3 give 0,1,0,1,2, then 0 for the constant
  // column.
  for (int32_t c = 0; c <= n; ++c)
    Numeros[c] = (c == 0 || Noeuds[c] != Noeuds[c - 1]) ? 0 : Numeros[c - 1] + 1;
  Renumerotation.assign(static_cast<size_t>(n) + 1, 0);
  int32_t u = 0;
  // Caller unknowns run node by node in index order. Example: sizes 2 and 1 with Rang[0]=1,
  // Rang[1]=0 give Cumul 0,1,3 and Renumerotation 1,2,0, then 3.
  for (int32_t x = 0; x < N; ++x)
    for (int32_t e = 0; e < Tailles[x]; ++e)
      Renumerotation[u++] = Cumul[Rang[x]] + e;
  Renumerotation[n] = n;
  // The order is kept; the graph arrays are then released.
  Ordre_Final = Ordre;
  Voisins = Tab_Voisin();
  Ordre = Tab_Int();
  Tailles = Tab_Int();
  Rang = Tab_Int();
  Alloue_Colonnes(Debuts, Noeuds, Numeros);
  int64_t T = Nb_Colonnes;
  // Column c holds c - Debuts[c] + 1 terms; the constant column holds n + 1.
  for (int32_t c = 0; c <= n; ++c)
    T += static_cast<int64_t>(c) - Debuts[c] + 1;
  Taille_Matrice = T;
}

// ---------------------------------------------------------------------------
// Overrides: the caller's unknown numbers mapped onto the columns.

double MC_Creux::Terme_Inverse(int32_t I, int32_t J)
{
  // 1-based caller numbers are mapped to columns through Renumerotation.
  if (I < 1 || J < 1 || I > Nb_Inconnues || J > Nb_Inconnues)
    throw std::out_of_range("Terme_Inverse: numero d'inconnue invalide");
  return Terme_Inverse_Colonnes(Renumerotation[I - 1], Renumerotation[J - 1]);
}

double MC_Creux::Solution(int32_t I)
{
  if (!Prepare_Fait)
    throw std::logic_error("Solution: la structure n'est pas preparee");
  // I = Nb_Colonnes is accepted and maps, through Renumerotation[n] = n, to the constant-term
  // column itself.
  if (I < 1 || I > Nb_Colonnes)
    throw std::out_of_range("Solution: numero d'inconnue invalide");
  return Terme_Colonnes(Renumerotation[I - 1], Nb_Inconnues);
}

double& MC_Creux::Ptr_Terme(int32_t I, int32_t J)
{
  if (!Prepare_Fait)
    throw std::logic_error("Ptr_Terme: la structure n'est pas preparee");
  return MC_Plein::Ptr_Terme(I, J);
}

void MC_Creux::Ajoute_Equation(const double* Coefs, const int32_t* Inconnues, int32_t Nombre, double Sigma)
{
  if (!Prepare_Fait)
    throw std::logic_error("Ajoute_Equation: la structure n'est pas preparee");
  // The base gets the mapping table and maps each caller unknown itself.
  Ajoute_Equation_Inconnues(Coefs, Inconnues, Nombre, Sigma, Renumerotation.data());
}

void MC_Creux::Ajoute_Au_Lot(Lot_Equations& Lot, const double* Coefs, const int32_t* Inconnues, int32_t Nombre,
                             double Sigma) const
{
  if (!Prepare_Fait)
    throw std::logic_error("Ajoute_Equation: la structure n'est pas preparee");
  Ajoute_Au_Lot_Inconnues(Lot, Coefs, Inconnues, Nombre, Sigma, Renumerotation.data());
}

bool MC_Creux::Dans_Profil(int32_t I, int32_t J) const
{
  // Returns false rather than throwing, both before Prepare and for numbers out of range.
  if (!Prepare_Fait || I < 1 || J < 1 || I > Nb_Inconnues || J > Nb_Inconnues)
    return false;
  return Dans_Profil_Colonnes(Renumerotation[I - 1], Renumerotation[J - 1]);
}
