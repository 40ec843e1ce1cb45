#include "MoindresCarres.h"

#include "Equipe.h"
#include "Noyaux.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

using equipe::Lance_Equipe;

// ---------------------------------------------------------------------------
// MC_Plein: construction and store

MC_Plein::MC_Plein() = default;

MC_Plein::MC_Plein(int32_t Nb)
{
  if (Nb < 0 || Nb >= std::numeric_limits<int32_t>::max() - 1)
    throw std::invalid_argument("MC_Plein: nombre d'inconnues invalide");
  Nb_Inconnues = Nb;
  Nb_Colonnes = Nb + 1;
  Indice_Max = Nb - 1;
  Tab_Int Debuts(static_cast<size_t>(Nb) + 1, 0), Noeuds(static_cast<size_t>(Nb) + 1), Numeros(static_cast<size_t>(Nb) + 1, 0);
  for (int32_t j = 0; j <= Nb; ++j)
    Noeuds[j] = j;
  Alloue_Colonnes(Debuts, Noeuds, Numeros);
  Sigma0_Precedent = 1e35;
  Inversion = false;
}

MC_Plein::~MC_Plein() = default;

// A large store is backed by large pages where the system offers them on
// request (Linux's transparent huge pages in their "madvise" setting): its
// first touch then takes a few hundred page faults instead of tens of
// thousands, which cost more than forming its equations on some systems.
// Only advice: nothing else changes, and elsewhere it is not asked for.
static void Conseille_Grandes_Pages(void* Adresse, size_t Octets)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr size_t Seuil = size_t{16} << 20;
  constexpr uintptr_t Page = 4096;
  if (Octets < Seuil)
    return;
  const uintptr_t a = (reinterpret_cast<uintptr_t>(Adresse) + Page - 1) & ~(Page - 1);
  const uintptr_t b = (reinterpret_cast<uintptr_t>(Adresse) + Octets) & ~(Page - 1);
  if (b > a)
    (void)madvise(reinterpret_cast<void*>(a), b - a, MADV_HUGEPAGE);
#else
  (void)Adresse;
  (void)Octets;
#endif
}

// Columns that start on a 32-byte boundary: those long enough for the vector
// kernels to stream them; the others follow each other without a gap.
static constexpr int32_t Colonne_Longue = 32;

void MC_Plein::Alloue_Colonnes(const Tab_Int& Debuts, const Tab_Int& Noeuds, const Tab_Int& Numeros)
{
  const int32_t n = static_cast<int32_t>(Debuts.size()) - 1;
  Colonnes.assign(static_cast<size_t>(n) + 1, Colonne{});
  Blocs.clear();
  int64_t Total = 0;
  auto Ajoute_Bloc = [&](int32_t p0, int32_t Largeur) {
    Bloc_Colonnes B;
    B.Premiere = p0;
    B.Largeur = Largeur;
    B.Haut = p0;
    const int32_t b = static_cast<int32_t>(Blocs.size());
    for (int32_t j = p0; j < p0 + Largeur; ++j) {
      Colonne& C = Colonnes[j];
      C.Debut = Debuts[j];
      C.Noeud = Noeuds[j];
      C.Numero = Numeros[j];
      C.Bloc = b;
      const int32_t h = C.Haut(), L = j - h + 1;
      if (L >= Colonne_Longue)
        Total += (4 - Total % 4) % 4;
      C.Origine = Total - h;
      Total += L;
      B.Haut = std::min(B.Haut, h);
    }
    Blocs.push_back(B);
  };
  for (int32_t p0 = 0; p0 < n; p0 += Largeur_Bloc)
    Ajoute_Bloc(p0, std::min(Largeur_Bloc, n - p0));
  Ajoute_Bloc(n, 1); // the constant term, a block of its own
  // Work estimates for the number of threads.
  Travail_Estime = 0.0;
  Etapes_Estimees = 0;
  for (int32_t j = 0; j < n; ++j) {
    const double L = static_cast<double>(j - Colonnes[j].Haut() + 1);
    Travail_Estime += L * L;
  }
  for (int32_t J = 0; J + 1 < static_cast<int32_t>(Blocs.size()); ++J)
    Etapes_Estimees += J - Blocs[J].Haut / Largeur_Bloc;
  // Zeroed memory: a large store comes fresh from the system, its pages zero
  // until they are first touched, which the threads that add to them and
  // factorise them do, each its own part (calloc does not write it).
  Stock.reset();
  void* Brut = std::calloc(static_cast<size_t>(Total) + 8, sizeof(double));
  if (!Brut)
    throw std::bad_alloc();
  const uintptr_t Adresse = reinterpret_cast<uintptr_t>(Brut);
  Stock = std::unique_ptr<double[], Libere_Stock>(reinterpret_cast<double*>((Adresse + 63) & ~uintptr_t{63}),
                                                   Libere_Stock{Brut});
  Taille_Stock = Total;
  Conseille_Grandes_Pages(Brut, (static_cast<size_t>(Total) + 8) * sizeof(double));
  Nb_Equations = 0;
  Inverse_Pret = false;
}

void MC_Plein::Remise_A_Zero()
{
  // A large store is cleared by several threads: its first touch (page
  // faults) dominates the allocation otherwise. The calling thread tells
  // Rappel how far it is between pieces of its part.
  if (Stock) {
    const int64_t Seuil = int64_t{1} << 22;
    constexpr int64_t Morceau = int64_t{1} << 18;
    int32_t Nf = Nb_Fils > 0 ? Nb_Fils : equipe::Coeurs();
    Nf = std::max<int32_t>(1, static_cast<int32_t>(std::min<int64_t>(Nf, Taille_Stock / Seuil + 1)));
    double* S = Stock.get();
    const int64_t T = Taille_Stock;
    std::atomic<bool> Arret{false};
    Lance_Equipe(Nf, [&](int32_t r) {
      const int64_t a = T * r / Nf, b = T * (r + 1) / Nf;
      for (int64_t x = a; x < b && !Arret.load(std::memory_order_relaxed); x += Morceau) {
        std::fill(S + x, S + std::min(b, x + Morceau), 0.0);
        if (r == 0 && !Poursuit(Etape_Resolution::Mise_A_Zero, std::min(b, x + Morceau) - a, b - a))
          Arret.store(true, std::memory_order_relaxed);
      }
    });
    if (Arret.load(std::memory_order_relaxed))
      throw Resolution_Interrompue();
  }
  Nb_Equations = 0;
  Inverse_Pret = false;
}

int64_t MC_Plein::Nb_Termes_Profil() const
{
  int64_t S = 0;
  for (int32_t j = 0; j < Nb_Inconnues; ++j)
    S += j - Colonnes[j].Debut + 1;
  return S;
}

double& MC_Plein::Terme_Colonnes(int32_t Ligne, int32_t Col)
{
  return Stock[Colonnes[Col].Origine + Ligne];
}

Vue_Colonne MC_Plein::Vue(int32_t j) const
{
  const Colonne& C = Colonnes[j];
  return Vue_Colonne{Stock.get() + (C.Origine + C.Haut()), C.Haut()};
}

bool MC_Plein::Dans_Profil_Colonnes(int32_t C1, int32_t C2) const
{
  const int32_t L = std::min(C1, C2), C = std::max(C1, C2);
  return L >= 0 && C <= Nb_Inconnues && static_cast<size_t>(C) < Colonnes.size() && L >= Colonnes[C].Debut;
}

double& MC_Plein::Ptr_Terme(int32_t I, int32_t J)
{
  if (!Dans_Profil_Colonnes(I, J))
    throw std::out_of_range("Ptr_Terme: terme hors du profil");
  return Terme_Colonnes(std::min(I, J), std::max(I, J));
}

// ---------------------------------------------------------------------------
// Accumulation

int32_t MC_Plein::Fusionne(const double* Coefs, const int32_t* Cols, int32_t Nombre, int32_t* Cl, double* V) const
{
  int32_t m = 0;
  for (int32_t a = 0; a < Nombre; ++a) {
    const int32_t c = Cols[a];
    if (c < 0)
      continue;
    int32_t e = 0;
    while (e < m && Cl[e] != c)
      ++e;
    if (e < m)
      V[e] += Coefs[a];
    else {
      Cl[m] = c;
      V[m] = Coefs[a];
      ++m;
    }
  }
  for (int32_t a = 0; a < m; ++a)
    for (int32_t b = a; b < m; ++b)
      if (!Dans_Profil_Colonnes(Cl[a], Cl[b]))
        throw std::logic_error("Ajoute_Equation: l'equation lie des inconnues de noeuds non connectes");
  return m;
}

void MC_Plein::Ajoute_Equation_Colonnes(const double* Coefs, const int32_t* Cols, int32_t Nombre, double Sigma)
{
  if (!(Sigma > 0.0))
    return;
  const double w = 1.0 / (Sigma * Sigma);
  // Repeated unknowns are merged first, so that the square of the summed
  // coefficient is added.
  constexpr int32_t Pile = 32;
  int32_t Cl_P[Pile];
  double V_P[Pile];
  std::vector<int32_t> Cl_V;
  std::vector<double> V_V;
  int32_t* Cl = Cl_P;
  double* V = V_P;
  if (Nombre > Pile) {
    Cl_V.resize(static_cast<size_t>(Nombre));
    V_V.resize(static_cast<size_t>(Nombre));
    Cl = Cl_V.data();
    V = V_V.data();
  }
  const int32_t m = Fusionne(Coefs, Cols, Nombre, Cl, V);
  for (int32_t a = 0; a < m; ++a)
    for (int32_t b = a; b < m; ++b)
      Terme_Colonnes(std::min(Cl[a], Cl[b]), std::max(Cl[a], Cl[b])) += (V[a] * V[b]) * w;
  ++Nb_Equations;
}

void MC_Plein::Ajoute_Equation(const double* Coefs, const int32_t* Inconnues, int32_t Nombre, double Sigma)
{
  Ajoute_Equation_Inconnues(Coefs, Inconnues, Nombre, Sigma, nullptr);
}

void MC_Plein::Colonnes_Des_Inconnues(const int32_t* Inconnues, int32_t Nombre, const int32_t* Colonne_De,
                                      int32_t* Cols) const
{
  for (int32_t a = 0; a < Nombre; ++a) {
    const int32_t u = Inconnues[a];
    if (u > Nb_Colonnes)
      throw std::out_of_range("Ajoute_Equation: numero d'inconnue trop grand");
    Cols[a] = u <= 0 ? -1 : Colonne_De ? Colonne_De[u - 1] : u - 1;
  }
}

void MC_Plein::Ajoute_Equation_Inconnues(const double* Coefs, const int32_t* Inconnues, int32_t Nombre,
                                         double Sigma, const int32_t* Colonne_De)
{
  if (Nombre <= 0)
    return;
  constexpr int32_t Pile = 32;
  int32_t Cols_P[Pile];
  std::vector<int32_t> Cols_V;
  int32_t* Cols = Cols_P;
  if (Nombre > Pile) {
    Cols_V.resize(static_cast<size_t>(Nombre));
    Cols = Cols_V.data();
  }
  Colonnes_Des_Inconnues(Inconnues, Nombre, Colonne_De, Cols);
  Ajoute_Equation_Colonnes(Coefs, Cols, Nombre, Sigma);
}

void MC_Plein::Ajoute_Equation(const Tab_Terme& Coefs, const Tab_Int& Inconnues, int32_t Nombre, double Sigma)
{
  if (Nombre < 0 || Coefs.size() < static_cast<size_t>(Nombre) || Inconnues.size() < static_cast<size_t>(Nombre))
    throw std::invalid_argument("Ajoute_Equation: tableaux trop courts");
  Ajoute_Equation(Coefs.data(), Inconnues.data(), Nombre, Sigma);
}

// ---------------------------------------------------------------------------
// Results

double MC_Plein::Solution(int32_t I)
{
  if (I < 1 || I > Nb_Colonnes)
    throw std::out_of_range("Solution: numero d'inconnue invalide");
  return Terme_Colonnes(I - 1, Nb_Inconnues);
}

double MC_Plein::Terme_Inverse_Colonnes(int32_t C1, int32_t C2) const
{
  if (!Inverse_Pret)
    throw std::logic_error("Terme_Inverse: l'inverse n'a pas ete forme");
  if (C1 < 0 || C2 < 0 || C1 >= Nb_Inconnues || C2 >= Nb_Inconnues || !Dans_Profil_Colonnes(C1, C2))
    throw std::out_of_range("Terme_Inverse: couple d'inconnues hors du profil");
  return Stock[Colonnes[std::max(C1, C2)].Origine + std::min(C1, C2)];
}

double MC_Plein::Terme_Inverse(int32_t I, int32_t J)
{
  return Terme_Inverse_Colonnes(I - 1, J - 1);
}

bool MC_Plein::Dans_Profil(int32_t I, int32_t J) const
{
  return I >= 1 && J >= 1 && I <= Nb_Inconnues && J <= Nb_Inconnues && Dans_Profil_Colonnes(I - 1, J - 1);
}

void MC_Plein::Pivot_Singulier(double& Diagonale, double& Rapport, int32_t J)
{
  Signale_Singularite(Rapport, Colonnes[J].Noeud, Colonnes[J].Numero);
  Diagonale = 1e35;
  ++Nb_Equations;
}

void MC_Plein::Signale_Singularite(double& /*Rapport*/, int32_t /*Noeud*/, int32_t /*Numero*/) {}

// ---------------------------------------------------------------------------
// Factorisation

// Threads for Resout. An explicit Nb_Fils is obeyed (up to the number of
// blocks). Otherwise one per core, unless the problem is too small for them
// to pay, or so narrow (a chain) that each block depends on the one just
// before it: then one. The results never depend on this choice.
int32_t MC_Plein::Fils_Effectifs() const
{
  const int32_t Nb_Blocs = static_cast<int32_t>(Blocs.size()) - 1;
  if (Nb_Blocs < 4)
    return 1;
  if (Nb_Fils > 0)
    return std::min(Nb_Fils, Nb_Blocs);
  const int32_t Coeurs = equipe::Coeurs();
  if (Travail_Estime < 4e8 || Etapes_Estimees < 3 * static_cast<int64_t>(Nb_Blocs))
    return 1;
  return std::min({Coeurs, Nb_Blocs, static_cast<int32_t>(std::min(Travail_Estime / 1e8, 1e9))});
}

void MC_Plein::Resout()
{
  if (Colonnes.empty())
    throw std::logic_error("Resout: la structure n'est pas preparee");
  Inverse_Pret = false;
  using Horloge = std::chrono::steady_clock;
  auto Secondes = [](Horloge::time_point a, Horloge::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  const auto t0 = Horloge::now();
  if (!Factorise())
    throw Resolution_Interrompue();
  const auto t1 = Horloge::now();
  Duree_Factorisation = Secondes(t0, t1);
  Duree_Substitution = 0.0;
  Duree_Inverse = 0.0;
  if (Inversion) {
    if (!Inverse_Profil())
      throw Resolution_Interrompue();
    Inverse_Pret = true;
    Duree_Inverse = Secondes(t1, Horloge::now());
    return;
  }
  if (!Descente())
    throw Resolution_Interrompue();
  Duree_Substitution = Secondes(t1, Horloge::now());
  const double Reste = Terme_Colonnes(Nb_Inconnues, Nb_Inconnues);
  if (Nb_Equations > Nb_Inconnues) {
    Sigma0 = Reste / std::sqrt(static_cast<double>(Nb_Equations - Nb_Inconnues));
    Variation_Sigma0 = Sigma0 != 0.0 ? (Sigma0_Precedent - Sigma0) / Sigma0 : 0.0;
  } else
    Variation_Sigma0 = 0.0;
  Sigma0_Precedent = Sigma0;
}

// A thread's work arrays for one block J: its columns in increasing order of
// their first stored row (those that reach the rows of a block K then come
// first), their views, and the products of a kernel call.
struct MC_Plein::Travail_Bloc {
  int32_t Ordre[Largeur_Bloc];       // columns of J
  int32_t Haut[Largeur_Bloc];        // their first stored rows, increasing
  Vue_Colonne Vues[Largeur_Bloc];    // their views
  Vue_Colonne Vues_K[Largeur_Bloc];  // columns of the block that updates J
  double S[Largeur_Bloc * Largeur_Bloc];
  double Lignes[4 * Largeur_Bloc];   // four rows of J's columns, side by side
  double Rangs[Largeur_Bloc * Largeur_Bloc]; // rows of the diagonal block, by lane (Pivots_Bloc)
  double Voies[16 * Largeur_Bloc];   // the four lanes of four rows' sums
  int32_t Bloc = -1;                 // the block these describe

  void Prepare(const MC_Plein& M, int32_t J)
  {
    if (Bloc == J)
      return;
    const Bloc_Colonnes& B = M.Blocs[J];
    for (int32_t e = 0; e < B.Largeur; ++e)
      Ordre[e] = B.Premiere + e;
    std::stable_sort(Ordre, Ordre + B.Largeur,
                     [&](int32_t a, int32_t b) { return M.Colonnes[a].Haut() < M.Colonnes[b].Haut(); });
    for (int32_t e = 0; e < B.Largeur; ++e) {
      Haut[e] = M.Colonnes[Ordre[e]].Haut();
      Vues[e] = M.Vue(Ordre[e]);
    }
    Bloc = J;
  }
  // Number of the columns whose first stored row is below (less than) Ligne.
  int32_t Au_Dessus(int32_t Largeur, int32_t Ligne) const
  {
    return static_cast<int32_t>(std::lower_bound(Haut, Haut + Largeur, Ligne) - Haut);
  }
};

// Left-looking factorisation of block J, step K: the rows of J's columns that
// lie in block K are reduced by the rows above K (products with K's columns),
// then by the triangle of K's diagonal block; every fourth block, and after
// the last one, the rows just finished reduce J's diagonal block. Each term
// gets its subtractions in this order, each product summed over the rows
// where both columns hold terms: the padding above a column is never read.
void MC_Plein::Mise_A_Jour_Bloc(int32_t J, int32_t K, Travail_Bloc& T)
{
  const Noyaux_Calcul& N = Noyaux();
  const Bloc_Colonnes& B = Blocs[J];
  const int32_t w = B.Largeur, sJ = B.Haut;
  const Bloc_Colonnes& BK = Blocs[K];
  const int32_t k0 = BK.Premiere, k1 = k0 + BK.Largeur;
  const int32_t kr0 = std::max(k0, sJ);
  if (kr0 >= k1)
    return;
  T.Prepare(*this, J);
  // Only the columns of J whose profile reaches the rows of K take part: the
  // others are zero on every row that K updates, and stay so.
  const int32_t Nq = T.Au_Dessus(w, k1);
  if (Nq == 0)
    return;
  constexpr int32_t W = Largeur_Bloc;
  const int32_t P = k1 - kr0;
  for (int32_t p = 0; p < P; ++p)
    T.Vues_K[p] = Vue(kr0 + p);
  // Products with the rows above K.
  const int32_t Na = T.Au_Dessus(w, k0);
  if (Na > 0) {
    const int32_t Case = J % Nb_Avances;
    if (K == J - 1 && Avances_Bloc && Avances_Bloc[Case].load(std::memory_order_acquire) == J) {
      // Begun ahead: the lanes go on with the rows below, then are summed.
      double* V = Avances.get() + Case * Taille_Avance;
      N.Produits_Voies(P, Na, T.Vues_K, T.Vues, Avances_Fin[Case], k0, true, V, W);
      for (int32_t e = 0; e < Na; ++e)
        for (int32_t p = 0; p < P; ++p) {
          const double* v = V + 4 * (p + static_cast<int64_t>(e) * W);
          T.S[p + static_cast<int64_t>(e) * W] = (v[0] + v[1]) + (v[2] + v[3]);
        }
      Avances_Bloc[Case].store(-1, std::memory_order_release);
    } else
      N.Produits(P, Na, T.Vues_K, T.Vues, sJ, k0, false, T.S, W);
    for (int32_t e = 0; e < Na; ++e) {
      double* x = Colonne_Stock(T.Ordre[e], kr0);
      const double* s = T.S + static_cast<int64_t>(e) * W;
      for (int32_t p = 0; p < P; ++p)
        x[p] -= s[p];
    }
  }
  // The triangle of K's diagonal block, four rows at a time: the rows of the
  // columns that hold them are gathered side by side, reduced by the rows of
  // the block above them, then solved with the triangle.
  for (int32_t c0 = kr0; c0 < k1; c0 += 4) {
    const int32_t R = std::min(c0 + 4, k1) - c0;
    const int32_t Nc = T.Au_Dessus(w, c0 + 1); // columns holding rows c0..c0 + R - 1
    if (Nc == 0)
      continue;
    if (c0 > kr0)
      N.Produits(R, Nc, T.Vues_K + (c0 - kr0), T.Vues, kr0, c0, false, T.S, W);
    for (int32_t e = 0; e < Nc; ++e) {
      const double* x = Colonne_Stock(T.Ordre[e], c0);
      for (int32_t r = 0; r < R; ++r)
        T.Lignes[r * W + e] = c0 > kr0 ? x[r] - T.S[r + static_cast<int64_t>(e) * W] : x[r];
    }
    double Uc[16] = {};
    for (int32_t k = 0; k < R; ++k) {
      const int32_t hk = Colonnes[c0 + k].Haut();
      for (int32_t i = std::max(0, hk - c0); i <= k; ++i)
        Uc[i + 4 * k] = *Colonne_Stock(c0 + k, c0 + i);
    }
    N.Triangle(R, Nc, Uc, T.Lignes, W);
    for (int32_t e = 0; e < Nc; ++e) {
      double* x = Colonne_Stock(T.Ordre[e], c0);
      for (int32_t r = 0; r < R; ++r)
        x[r] = T.Lignes[r * W + e];
    }
  }
  // Contribution of the rows just finished to the diagonal block of J, by
  // groups of four blocks (the last group with the last block).
  const int32_t Kdeb = sJ / Largeur_Bloc;
  if (K == J - 1 || (K - Kdeb) % 4 == 3) {
    const int32_t a = std::max(sJ, Blocs[K - (K - Kdeb) % 4].Premiere);
    N.Produits(Nq, Nq, T.Vues, T.Vues, a, k1, true, T.S, W);
    for (int32_t f = 0; f < Nq; ++f)
      for (int32_t e = 0; e <= f; ++e) {
        const int32_t p = std::min(T.Ordre[e], T.Ordre[f]), q = std::max(T.Ordre[e], T.Ordre[f]);
        *Colonne_Stock(q, p) -= T.S[e + static_cast<int64_t>(f) * W];
      }
  }
}

void MC_Plein::Anticipe_Dernier_Pas(int32_t J, Travail_Bloc& T)
{
  if (!Avances_Bloc)
    return;
  const Bloc_Colonnes& B = Blocs[J];
  const int32_t w = B.Largeur, sJ = B.Haut;
  const Bloc_Colonnes& BK = Blocs[J - 1];
  const int32_t k0 = BK.Premiere, k1 = k0 + BK.Largeur, kr0 = std::max(k0, sJ);
  const int32_t Fin = Blocs[J - 3].Premiere;
  if (kr0 >= k1 || Fin <= sJ)
    return;
  T.Prepare(*this, J);
  const int32_t Na = T.Au_Dessus(w, k0);
  if (T.Au_Dessus(w, k1) == 0 || Na == 0)
    return;
  const int32_t Case = J % Nb_Avances;
  int32_t Libre = -1;
  if (!Avances_Bloc[Case].compare_exchange_strong(Libre, J, std::memory_order_acq_rel))
    return;
  const int32_t P = k1 - kr0;
  for (int32_t p = 0; p < P; ++p)
    T.Vues_K[p] = Vue(kr0 + p);
  Noyaux().Produits_Voies(P, Na, T.Vues_K, T.Vues, sJ, Fin, false, Avances.get() + Case * Taille_Avance,
                          Largeur_Bloc);
  Avances_Fin[Case] = Fin;
}

// Row by row within the diagonal block: pivot k first, then the rest of row
// k, each term x(k, q) reduced by the product of the rows j0 .. k - 1 of
// columns k and q, as Produits sums it (four lanes by row modulo 4, each in
// increasing rows), then divided by the pivot. The lanes of the four rows of
// a group are summed at once over the groups above it, from the rows already
// finished kept side by side (Rangs); the rows of its own group follow, in
// their lanes or after them as the kernels do.
void MC_Plein::Pivots_Bloc(int32_t J, Travail_Bloc& T)
{
  const Noyaux_Calcul& N = Noyaux();
  const Bloc_Colonnes& B = Blocs[J];
  const int32_t j0 = B.Premiere, w = B.Largeur;
  const double* Diag = Diagonale_Initiale.data() + j0; // before any reduction
  const int32_t Wl = (w + 3) & ~3, Ng = (w + 3) / 4;
  // Row j0 + i of the block's columns, zero where a column does not store it.
  auto Rang = [&](int32_t i) { return T.Rangs + static_cast<int64_t>((i % 4) * Ng + i / 4) * Wl; };
  std::fill(T.Rangs, T.Rangs + 4 * Ng * Wl, 0.0);
  for (int32_t g = 0; g < Ng; ++g) {
    const int32_t t0 = 4 * g, R = std::min(4, w - t0);
    // Voie(l, r): lane l of the sums of row t0 + r over the groups above.
    auto Voie = [&](int32_t l, int32_t r) { return T.Voies + static_cast<int64_t>(l * 4 + r) * Wl; };
    std::fill(T.Voies, T.Voies + 16 * Wl, 0.0);
    if (g > 0)
      for (int32_t l = 0; l < 4; ++l) {
        const double* Lignes_Voie = T.Rangs + static_cast<int64_t>(l * Ng) * Wl;
        const double* Z[4];
        for (int32_t r = 0; r < R; ++r)
          Z[r] = Lignes_Voie + t0 + r;
        N.Cumul_Diffuse(Wl, R, Z, Wl, g, Lignes_Voie, Voie(l, 0));
      }
    for (int32_t r = 0; r < R; ++r) {
      const int32_t t = t0 + r, k = j0 + t;
      // Squares of the rows j0 .. k - 1 of column k, in four sums by row modulo 4
      // (rows above its first stored row are zero and add nothing).
      const int32_t i0 = std::max(0, Colonnes[k].Haut() - j0);
      const double* xk = Colonne_Stock(k, j0 + i0); // rows j0 + i0 .. k
      double r0 = 0.0, r1 = 0.0, r2 = 0.0, r3 = 0.0;
      int32_t i = i0;
      for (; i + 4 <= t; i += 4) {
        const double* x = xk + (i - i0);
        r0 += x[0] * x[0];
        r1 += x[1] * x[1];
        r2 += x[2] * x[2];
        r3 += x[3] * x[3];
      }
      double Somme = (r0 + r1) + (r2 + r3);
      for (; i < t; ++i)
        Somme += xk[i - i0] * xk[i - i0];
      double& Dk = *Colonne_Stock(k, k);
      const double rk = Dk - Somme;
      const double d = Diag[t];
      double Rapport = d != 0.0 ? rk / d : 0.0;
      if (k < Nb_Inconnues) {
        // A zero diagonal: no equation reaches this unknown. It is held as a dependent
        // one is, wherever its column starts, so that it takes nothing from the redundancy,
        // and nothing is decided about it: that waits for a solution whose equations reach it.
        uint8_t& Tenue = Tenues[static_cast<size_t>(k)];
        uint8_t& Decision = Decisions[static_cast<size_t>(k)];
        const bool Dependante = d == 0.0 || static_cast<double>(k - Colonnes[k].Debut) * 1e-19 > Rapport;
        if (d != 0.0 && Decision == Non_Decidee)
          Decision = Dependante || Rapport < Seuil_Relatif ? Decidee_Tenue : Decidee_Libre;
        Tenue = Dependante || Decision == Decidee_Tenue;
        if (Tenue) {
          std::lock_guard<std::mutex> L(Verrou_Pivots);
          Pivot_Singulier(Dk, Rapport, k);
        } else
          Dk = std::sqrt(rk);
      } else
        Dk = rk > 0.0 ? std::sqrt(rk) : 0.0;
      if (t + 1 >= w)
        continue;
      // The sums of row k with the later columns: the rows t0 .. t - 1 of its group,
      // then the lanes summed.
      const int32_t n = w - t - 1;
      double* S = T.S + t + 1; // column j0 + q at S[q - t - 1]
      if (N.Reste_Dans_Les_Voies)
        for (int32_t a = t0; a < t; ++a)
          N.Axpy(n, Rang(a)[t], Rang(a) + t + 1, Voie(a % 4, r) + t + 1);
      const double *v0 = Voie(0, r) + t + 1, *v1 = Voie(1, r) + t + 1, *v2 = Voie(2, r) + t + 1,
                   *v3 = Voie(3, r) + t + 1;
      for (int32_t q = 0; q < n; ++q)
        S[q] = (v0[q] + v1[q]) + (v2[q] + v3[q]);
      if (!N.Reste_Dans_Les_Voies)
        for (int32_t a = t0; a < t; ++a)
          N.Axpy(n, Rang(a)[t], Rang(a) + t + 1, S);
      const double u = Dk;
      double* Ligne = Rang(t);
      for (int32_t q = t + 1; q < w; ++q) {
        if (Colonnes[j0 + q].Haut() > k) {
          Ligne[q] = 0.0; // row k of q is above its profile: not stored
          continue;
        }
        double& x = *Colonne_Stock(j0 + q, k);
        x -= S[q - t - 1];
        if (u != 0.0)
          x /= u;
        Ligne[q] = x;
      }
    }
  }
}

// Chains of steps shared between threads. Chain J runs its steps K from
// Premier(J) up to J - 1 in increasing order, each once chain K is finished,
// then Fin(J), which finishes it; Utile(J, K) gives the first step from K on
// that has something to do (J when none), the others being passed over. A free thread takes the lowest chain whose
// next step is ready (and the chain Toujours, which may lie beyond the others'
// window) and goes on with it while it can, so that a thread the system holds
// up delays one chain, not the others; a thread that finds nothing ready
// sleeps until a chain is finished. Whoever runs them, each chain's steps run
// in the same order. Contexte: each thread's work arrays. A step is
// Fait_Pas(J, K, Contexte, Etat), where Etat(L) gives the next step of chain L
// (L once its steps are done), what those steps wrote being then visible; on
// one thread, -1.
// Suite(chains finished) is called on the calling thread between its steps
// and while it looks for one; when it returns false every thread stops at
// its next step, and Execute_Chaines returns false.
template <class Contexte, class Premier, class Pas_Utile, class Pas, class Fin, class Poursuite>
static bool Execute_Chaines(int32_t Nb, int32_t Nf, int32_t Toujours, Premier&& Premier_Pas, Pas_Utile&& Utile,
                            Pas&& Fait_Pas, Fin&& Finit, Poursuite&& Suite)
{
  if (Nb == 0)
    return true;
  if (!Suite(0))
    return false;
  if (Nf <= 1) {
    auto C = std::make_unique<Contexte>();
    for (int32_t J = 0; J < Nb; ++J) {
      for (int32_t K = Utile(J, Premier_Pas(J)); K < J; K = Utile(J, K + 1)) {
        Fait_Pas(J, K, *C, [](int32_t) { return -1; });
        if (!Suite(J))
          return false;
      }
      Finit(J, *C);
      if (!Suite(J + 1))
        return false;
    }
    return true;
  }
  std::vector<std::atomic<int32_t>> Fini(static_cast<size_t>(Nb));
  std::vector<std::atomic<int32_t>> Prochain(static_cast<size_t>(Nb)); // next step of each chain
  std::vector<std::atomic<bool>> Pris(static_cast<size_t>(Nb));
  for (int32_t J = 0; J < Nb; ++J)
    Prochain[J].store(Utile(J, Premier_Pas(J)), std::memory_order_relaxed);
  // For a step: how far chain L is (its next step; L once its steps are done), and
  // what those steps wrote.
  auto Etat = [&](int32_t L) { return Prochain[L].load(std::memory_order_acquire); };
  const int32_t Haut = Toujours >= 0 ? Toujours : Nb; // the window runs below it
  std::atomic<int32_t> Bas{0};                         // no chain below is unfinished
  std::atomic<int32_t> Restants{Nb};
  std::atomic<uint32_t> Progres{0}; // chains finished
  std::atomic<bool> Arret{false};
  const int32_t Fenetre = std::max(64, 8 * Nf);
  // On the calling thread: false once Suite asked to stop; the others are woken.
  auto Poursuit = [&]() {
    if (Arret.load(std::memory_order_relaxed))
      return false;
    if (Suite(Nb - Restants.load(std::memory_order_relaxed)))
      return true;
    Arret.store(true, std::memory_order_release);
    Progres.fetch_add(1, std::memory_order_release);
    Progres.notify_all();
    return false;
  };
  // Runs the ready steps of J; true when J got finished.
  auto Travaille = [&](int32_t J, Contexte& C, bool Appelant) {
    for (;;) {
      if (Arret.load(std::memory_order_relaxed))
        return false;
      const int32_t K = Prochain[J].load(std::memory_order_relaxed);
      if (K < J) {
        if (Fini[K].load(std::memory_order_acquire) == 0)
          return false;
        Fait_Pas(J, K, C, Etat);
        Prochain[J].store(Utile(J, K + 1), std::memory_order_release);
        if (Appelant && !Poursuit())
          return false;
      } else {
        Finit(J, C);
        Fini[J].store(1, std::memory_order_release);
        return true;
      }
    }
  };
  auto Signale_Fin = [&]() {
    Restants.fetch_sub(1, std::memory_order_acq_rel);
    Progres.fetch_add(1, std::memory_order_release);
    Progres.notify_all();
  };
  // Takes J if it is free, unfinished and ready; false when it was not taken.
  auto Essaie = [&](int32_t J, Contexte& C, bool Appelant) {
    if (Fini[J].load(std::memory_order_acquire) != 0 || Pris[J].load(std::memory_order_relaxed))
      return false;
    if (Pris[J].exchange(true, std::memory_order_acquire))
      return false;
    const int32_t K = Prochain[J].load(std::memory_order_relaxed);
    if (Fini[J].load(std::memory_order_acquire) != 0 || (K < J && Fini[K].load(std::memory_order_acquire) == 0)) {
      Pris[J].store(false, std::memory_order_release);
      return false;
    }
    bool Termine = false;
    try {
      Termine = Travaille(J, C, Appelant);
    } catch (...) {
      // Let the others finish: the error is rethrown after the team.
      Fini[J].store(1, std::memory_order_release);
      Pris[J].store(false, std::memory_order_release);
      Signale_Fin();
      throw;
    }
    Pris[J].store(false, std::memory_order_release);
    if (Termine) {
      int32_t b = Bas.load(std::memory_order_relaxed);
      while (b < Haut && Fini[b].load(std::memory_order_acquire) != 0)
        if (Bas.compare_exchange_weak(b, b + 1, std::memory_order_release, std::memory_order_relaxed))
          ++b;
      Signale_Fin();
    }
    return true;
  };
  equipe::Lance_Equipe(Nf, [&](int32_t Rang) {
    const bool Appelant = Rang == 0;
    auto C = std::make_unique<Contexte>();
    while (Restants.load(std::memory_order_acquire) > 0 && !Arret.load(std::memory_order_acquire)) {
      if (Appelant && !Poursuit())
        break;
      const uint32_t Vu = Progres.load(std::memory_order_acquire);
      int32_t J = Bas.load(std::memory_order_acquire);
      while (J < Haut && Fini[J].load(std::memory_order_acquire) != 0)
        ++J;
      bool Trouve = false;
      for (const int32_t Fin_Fenetre = std::min(Haut, J + Fenetre); J < Fin_Fenetre && !Trouve; ++J)
        Trouve = Essaie(J, *C, Appelant);
      if (!Trouve && Toujours >= 0)
        Trouve = Essaie(Toujours, *C, Appelant);
      if (!Trouve)
        equipe::Attend(Progres, [&] {
          return Progres.load(std::memory_order_acquire) != Vu || Restants.load(std::memory_order_acquire) == 0 ||
                 Arret.load(std::memory_order_acquire);
        });
    }
  });
  return !Arret.load(std::memory_order_acquire);
}

// Left-looking by blocks: step K of block J applies the finished block K to
// J, the last step factorises J's diagonal block; the constant-term column
// follows the others as its blocks get finished.
bool MC_Plein::Factorise()
{
  const int32_t Nb = static_cast<int32_t>(Blocs.size());
  const int32_t Nf = Fils_Effectifs();
  Fils_Utilises = Nf;
  Diagonale_Initiale.resize(static_cast<size_t>(Nb_Inconnues) + 1);
  Tenues.assign(static_cast<size_t>(Nb_Inconnues), 0);
  if (!Tenues_Imposees || Decisions.size() != static_cast<size_t>(Nb_Inconnues))
    Decisions.assign(static_cast<size_t>(Nb_Inconnues), Non_Decidee);
  for (int32_t j = 0; j <= Nb_Inconnues; ++j)
    Diagonale_Initiale[j] = Terme_Colonnes(j, j);
  if (Nf > 1 && !Avances_Bloc) {
    Avances.reset(new double[static_cast<size_t>(Nb_Avances * Taille_Avance)]);
    Avances_Bloc = std::make_unique<std::atomic<int32_t>[]>(Nb_Avances);
  }
  if (Avances_Bloc)
    for (int32_t c = 0; c < Nb_Avances; ++c)
      Avances_Bloc[c].store(-1, std::memory_order_relaxed);
  return Execute_Chaines<Travail_Bloc>(
      Nb, Nf, Nb - 1,
      [&](int32_t J) {
        const Bloc_Colonnes& B = Blocs[J];
        return B.Haut < B.Premiere ? B.Haut / Largeur_Bloc : J;
      },
      [](int32_t, int32_t K) { return K; },
      [&](int32_t J, int32_t K, Travail_Bloc& T, auto&& Etat) {
        Mise_A_Jour_Bloc(J, K, T);
        // Three steps ahead of the last one, once chain J - 1 has passed the blocks
        // above J - 3, the products of that step with those rows are begun.
        if (K == J - 3 && Etat(J - 1) >= J - 3)
          Anticipe_Dernier_Pas(J, T);
      },
      [&](int32_t J, Travail_Bloc& T) { Pivots_Bloc(J, T); },
      [&](int32_t Faits) { return Poursuit(Etape_Resolution::Factorisation, Faits, Nb); });
}

bool MC_Plein::Poursuit(Etape_Resolution Etape, int64_t Fait, int64_t Total) const
{
  return !Rappel || Rappel(Etape, Total > 0 ? static_cast<double>(Fait) / static_cast<double>(Total) : 1.0);
}

// Back substitution in the constant-term column: each term x_k gets its
// subtractions x_i U(k, i) in decreasing column order i, then its division
// by U(k, k). By blocks of rows from the last: the rows of block R take the
// columns of each later block that reaches them once that block is solved,
// the last one first, then their own triangle; several blocks of rows run at
// once, each in that order.
bool MC_Plein::Descente()
{
  const int32_t n = Nb_Inconnues;
  const int32_t Nb = static_cast<int32_t>(Blocs.size()) - 1; // blocks of the unknowns
  double* x = Colonne_Stock(n, 0); // Debut 0: row i at x[i]
  // Block R (from the last: chain Nb - 1 - R) is reached by the blocks up to Dernier[R].
  std::vector<int32_t> Dernier(static_cast<size_t>(Nb));
  for (int32_t R = 0; R < Nb; ++R)
    Dernier[R] = R;
  for (int32_t B = 0; B < Nb; ++B) {
    const int32_t R = Blocs[B].Haut / Largeur_Bloc;
    Dernier[R] = std::max(Dernier[R], B);
  }
  for (int32_t R = 1; R < Nb; ++R)
    Dernier[R] = std::max(Dernier[R], Dernier[R - 1]);
  for (int32_t R = 0; R < Nb; ++R)
    Dernier[R] = std::max(Dernier[R], R);
  // Columns i of block B, from the last, applied to the rows [r0, r1).
  auto Applique = [&](int32_t B, int32_t r0, int32_t r1) {
    const Bloc_Colonnes& BB = Blocs[B];
    for (int32_t i = BB.Premiere + BB.Largeur - 1; i >= BB.Premiere; --i) {
      const Colonne& C = Colonnes[i];
      const int32_t a = std::max(C.Debut, r0), b = std::min(r1, i);
      if (a >= b)
        continue;
      const double* u = Colonne_Stock(i, a); // rows a..b - 1
      const double xi = x[i];
      double* xd = x + a;
      for (int32_t k = 0; k < b - a; ++k)
        xd[k] -= xi * u[k];
    }
  };
  // Its own triangle once the later columns are applied.
  auto Triangle = [&](int32_t R) {
    const Bloc_Colonnes& BR = Blocs[R];
    for (int32_t i = BR.Premiere + BR.Largeur - 1; i >= BR.Premiere; --i) {
      const Colonne& C = Colonnes[i];
      const double* u = Colonne_Stock(i, i); // the diagonal
      if (*u != 0.0)
        x[i] /= *u;
      const int32_t a = std::max(C.Debut, BR.Premiere);
      if (a < i) {
        const double* ua = Colonne_Stock(i, a);
        const double xi = x[i];
        for (int32_t k = a; k < i; ++k)
          x[k] -= xi * ua[k - a];
      }
    }
  };
  if (Fils_Utilises <= 1) {
    // One thread: column after column, from the last.
    for (int32_t i = n - 1; i >= 0; --i) {
      if ((n - 1 - i) % Largeur_Bloc == 0 && !Poursuit(Etape_Resolution::Substitution, n - 1 - i, n))
        return false;
      const Colonne& C = Colonnes[i];
      const double* u = Colonne_Stock(i, C.Debut); // rows Debut..i
      const int32_t L = i - C.Debut;
      if (u[L] != 0.0)
        x[i] /= u[L];
      const double xi = x[i];
      double* xd = x + C.Debut;
      for (int32_t k = 0; k < L; ++k)
        xd[k] -= xi * u[k];
    }
    return true;
  }
  struct Rien {};
  // Chain J is block R = Nb - 1 - J; its step K applies block Nb - 1 - K.
  return Execute_Chaines<Rien>(
      Nb, Fils_Utilises, -1, [&](int32_t J) { return Nb - 1 - Dernier[Nb - 1 - J]; },
      [&](int32_t J, int32_t K) {
        const Bloc_Colonnes& BR = Blocs[Nb - 1 - J];
        while (K < J && Blocs[Nb - 1 - K].Haut >= BR.Premiere + BR.Largeur)
          ++K;
        return K;
      },
      [&](int32_t J, int32_t K, Rien&, auto&&) {
        const int32_t R = Nb - 1 - J;
        Applique(Nb - 1 - K, Blocs[R].Premiere, Blocs[R].Premiere + Blocs[R].Largeur);
      },
      [&](int32_t J, Rien&) { Triangle(Nb - 1 - J); },
      [&](int32_t Faits) { return Poursuit(Etape_Resolution::Substitution, Faits, Nb); });
}
