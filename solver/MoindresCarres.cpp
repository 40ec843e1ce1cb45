#include "MoindresCarres.h"

#include "Noyaux.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

// ---------------------------------------------------------------------------
// Threads

// Waiting between threads: a thread spins for up to 0.2 ms, then yields
// between looks for up to 20 ms
// (waking a sleeping thread costs as much as a block of work here), then
// sleeps on the value.
static inline void Pause_Processeur()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __builtin_ia32_pause();
#endif
}

template <class Pret>
static bool Attend_En_Tournant(Pret&& Est_Pret)
{
  const auto Debut = std::chrono::steady_clock::now();
  for (int32_t Tour = 1;; ++Tour) {
    if (Est_Pret())
      return true;
    Pause_Processeur();
    if ((Tour & 255) == 0 && std::chrono::steady_clock::now() - Debut > std::chrono::microseconds(200))
      break;
  }
  // Then give the processor away between looks, for a while.
  for (int32_t Tour = 1;; ++Tour) {
    if (Est_Pret())
      return true;
    std::this_thread::yield();
    if ((Tour & 15) == 0 && std::chrono::steady_clock::now() - Debut > std::chrono::milliseconds(20))
      return false;
  }
}

// Barrier for a fixed team.
struct Barriere_Equipe {
  explicit Barriere_Equipe(int32_t N) : Nb(N) {}
  void Attend()
  {
    const int32_t g = Generation.load(std::memory_order_acquire);
    if (Arrivees.fetch_add(1, std::memory_order_acq_rel) == Nb - 1) {
      Arrivees.store(0, std::memory_order_relaxed);
      Generation.fetch_add(1, std::memory_order_release);
      Generation.notify_all();
      return;
    }
    if (Attend_En_Tournant([&] { return Generation.load(std::memory_order_acquire) != g; }))
      return;
    while (Generation.load(std::memory_order_acquire) == g)
      Generation.wait(g, std::memory_order_acquire);
  }
  const int32_t Nb;
  std::atomic<int32_t> Arrivees{0};
  std::atomic<int32_t> Generation{0};
};

static void Attend_Drapeau(std::atomic<int32_t>& D)
{
  if (Attend_En_Tournant([&] { return D.load(std::memory_order_acquire) != 0; }))
    return;
  while (D.load(std::memory_order_acquire) == 0)
    D.wait(0, std::memory_order_acquire);
}

// Runs Tache(rang) on Nb threads (rang 0 on the calling thread) and rethrows
// the first exception once all have finished.
template <class F>
static void Lance_Equipe(int32_t Nb, F&& Tache)
{
  std::exception_ptr Erreur;
  std::mutex Verrou;
  auto Protege = [&](int32_t r) {
    try {
      Tache(r);
    } catch (...) {
      std::lock_guard<std::mutex> L(Verrou);
      if (!Erreur)
        Erreur = std::current_exception();
    }
  };
  std::vector<std::thread> Fils;
  Fils.reserve(static_cast<size_t>(Nb > 0 ? Nb - 1 : 0));
  for (int32_t r = 1; r < Nb; ++r)
    Fils.emplace_back(Protege, r);
  Protege(0);
  for (std::thread& T : Fils)
    T.join();
  if (Erreur)
    std::rethrow_exception(Erreur);
}

// Work arrays of the inverse, aligned like the store.
template <class T>
struct Allocateur_Aligne {
  using value_type = T;
  Allocateur_Aligne() = default;
  template <class U>
  Allocateur_Aligne(const Allocateur_Aligne<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{64})); }
  void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t{64}); }
  template <class U>
  bool operator==(const Allocateur_Aligne<U>&) const { return true; }
};
using Tab_Aligne = std::vector<double, Allocateur_Aligne<double>>;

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
    for (int32_t j = p0; j < p0 + Largeur; ++j)
      B.Haut = std::min(B.Haut, Debuts[j]);
    // Rows counted from a multiple of 4, and heights a multiple of 4: every
    // product then reads its two operands at the same alignment.
    B.Haut -= B.Haut % 4;
    B.Hauteur = p0 + Largeur - B.Haut;
    B.Hauteur += (4 - B.Hauteur % 4) % 4;
    B.Decalage = Total;
    Total += static_cast<int64_t>(Largeur) * B.Hauteur;
    const int32_t b = static_cast<int32_t>(Blocs.size());
    for (int32_t j = p0; j < p0 + Largeur; ++j) {
      Colonne& C = Colonnes[j];
      C.Debut = Debuts[j];
      C.Noeud = Noeuds[j];
      C.Numero = Numeros[j];
      C.Bloc = b;
      C.Position = B.Decalage + static_cast<int64_t>(j - p0) * B.Hauteur;
    }
    Blocs.push_back(B);
  };
  for (int32_t p0 = 0; p0 < n; p0 += Largeur_Bloc)
    Ajoute_Bloc(p0, std::min(Largeur_Bloc, n - p0));
  Ajoute_Bloc(n, 1); // the constant term, a block of its own
  // Zeroed memory, so that the padding above the columns (most of a block
  // that holds a column reaching far up), which nothing reads or writes, is
  // never touched; the columns' own rows are then touched by all threads.
  Stock.reset();
  void* Brut = std::calloc(static_cast<size_t>(Total) + 8, sizeof(double));
  if (!Brut)
    throw std::bad_alloc();
  const uintptr_t Adresse = reinterpret_cast<uintptr_t>(Brut);
  Stock = std::unique_ptr<double[], Libere_Stock>(reinterpret_cast<double*>((Adresse + 63) & ~uintptr_t{63}),
                                                   Libere_Stock{Brut});
  Taille_Stock = Total;
  Bourrage_Sale = false;
  Remise_A_Zero();
}

void MC_Plein::Remise_A_Zero()
{
  // A large store is zeroed by all threads: its first touch (page faults)
  // dominates the allocation otherwise. While the padding is clean, only
  // each column's rows from the smaller of its first row and its block's
  // first column down to the block's last row are cleared: the factorisation
  // and the accumulation read and write nowhere else (the padding above a
  // column's first row stays exactly zero, as the store was allocated).
  if (Stock) {
    const int64_t Seuil = int64_t{1} << 22;
    int32_t Nf = Nb_Fils > 0 ? Nb_Fils : static_cast<int32_t>(std::thread::hardware_concurrency());
    Nf = std::max<int32_t>(1, std::min<int64_t>(Nf, Taille_Stock / Seuil + 1));
    double* S = Stock.get();
    if (Bourrage_Sale) {
      const int64_t T = Taille_Stock;
      Lance_Equipe(Nf, [&](int32_t r) {
        const int64_t a = T * r / Nf, b = T * (r + 1) / Nf;
        std::fill(S + a, S + b, 0.0);
      });
    } else {
      const int32_t Nc = static_cast<int32_t>(Colonnes.size());
      auto Premiere_Ligne = [&](int32_t j) {
        const Colonne& C = Colonnes[j];
        return std::min(C.Debut, Blocs[C.Bloc].Premiere);
      };
      // Columns shared out by the number of terms they clear.
      std::vector<int64_t> Cumul(static_cast<size_t>(Nc) + 1, 0);
      for (int32_t j = 0; j < Nc; ++j) {
        const Bloc_Colonnes& B = Blocs[Colonnes[j].Bloc];
        Cumul[j + 1] = Cumul[j] + (B.Haut + B.Hauteur - Premiere_Ligne(j));
      }
      Lance_Equipe(Nf, [&](int32_t r) {
        const int64_t a = Cumul[Nc] * r / Nf, b = Cumul[Nc] * (r + 1) / Nf;
        for (int32_t j = static_cast<int32_t>(std::upper_bound(Cumul.begin(), Cumul.end(), a) - Cumul.begin()) - 1;
             j < Nc && Cumul[j] < b; ++j) {
          if (Cumul[j] < a)
            continue; // started by the thread before
          const Colonne& C = Colonnes[j];
          const Bloc_Colonnes& B = Blocs[C.Bloc];
          double* Col = S + C.Position - B.Haut; // row i at Col[i]
          std::fill(Col + Premiere_Ligne(j), Col + B.Haut + B.Hauteur, 0.0);
        }
      });
    }
    Bourrage_Sale = false;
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
  const Colonne& C = Colonnes[Col];
  return Stock[C.Position + (Ligne - Blocs[C.Bloc].Haut)];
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
  for (int32_t a = 0; a < m; ++a)
    for (int32_t b = a; b < m; ++b)
      Terme_Colonnes(std::min(Cl[a], Cl[b]), std::max(Cl[a], Cl[b])) += (V[a] * V[b]) * w;
  ++Nb_Equations;
}

void MC_Plein::Ajoute_Equation(const double* Coefs, const int32_t* Inconnues, int32_t Nombre, double Sigma)
{
  Ajoute_Equation_Inconnues(Coefs, Inconnues, Nombre, Sigma, nullptr);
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
  for (int32_t a = 0; a < Nombre; ++a) {
    const int32_t u = Inconnues[a];
    if (u > Nb_Colonnes)
      throw std::out_of_range("Ajoute_Equation: numero d'inconnue trop grand");
    Cols[a] = u <= 0 ? -1 : Colonne_De ? Colonne_De[u - 1] : u - 1;
  }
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
  const Colonne& C = Colonnes[std::max(C1, C2)];
  return Stock[C.Position + (std::min(C1, C2) - Blocs[C.Bloc].Haut)];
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
  const int32_t Coeurs = std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
  double Travail = 0.0; // about twice the floating-point operations of the factorisation
  int64_t Etapes = 0;   // block updates
  for (int32_t J = 0; J < Nb_Blocs; ++J) {
    const Bloc_Colonnes& B = Blocs[J];
    Travail += static_cast<double>(B.Largeur) * B.Hauteur * B.Hauteur;
    Etapes += J - B.Haut / Largeur_Bloc;
  }
  if (Travail < 4e8 || Etapes < 3 * static_cast<int64_t>(Nb_Blocs))
    return 1;
  return std::min({Coeurs, Nb_Blocs, static_cast<int32_t>(std::min(Travail / 1e8, 1e9))});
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
  Factorise();
  // A non-finite term could have reached the padding (as a product with
  // zero); it shows in the diagonal of its column.
  for (int32_t j = 0; j <= Nb_Inconnues && !Bourrage_Sale; ++j)
    if (!std::isfinite(Terme_Colonnes(j, j)))
      Bourrage_Sale = true;
  const auto t1 = Horloge::now();
  Duree_Factorisation = Secondes(t0, t1);
  Duree_Substitution = 0.0;
  Duree_Inverse = 0.0;
  if (Inversion) {
    Bourrage_Sale = true; // the inverse writes in the padding
    Inverse_Profil();
    Inverse_Pret = true;
    Duree_Inverse = Secondes(t1, Horloge::now());
    return;
  }
  Descente();
  Duree_Substitution = Secondes(t1, Horloge::now());
  const double Reste = Terme_Colonnes(Nb_Inconnues, Nb_Inconnues);
  if (Nb_Equations > Nb_Inconnues) {
    Sigma0 = Reste / std::sqrt(static_cast<double>(Nb_Equations - Nb_Inconnues));
    Variation_Sigma0 = Sigma0 != 0.0 ? (Sigma0_Precedent - Sigma0) / Sigma0 : 0.0;
  } else
    Variation_Sigma0 = 0.0;
  Sigma0_Precedent = Sigma0;
}

// Left-looking factorisation of block J: the columns of J are reduced by every
// earlier block whose rows they reach (product update above that block's
// diagonal, then a triangular solve with its diagonal block), then the diagonal
// block of J is factorised column by column with the singularity test.
void MC_Plein::Mise_A_Jour_Bloc(int32_t J, int32_t K)
{
  const Noyaux_Calcul& N = Noyaux();
  const Bloc_Colonnes& B = Blocs[J];
  const int32_t j0 = B.Premiere, w = B.Largeur, sJ = B.Haut;
  const int64_t h = B.Hauteur;
  double* X = Stock.get() + B.Decalage; // term (i, j) at X[(j - j0) * h + (i - sJ)]
  const Bloc_Colonnes& BK = Blocs[K];
  const int32_t k0 = BK.Premiere, k1 = k0 + BK.Largeur, sK = BK.Haut;
  const int64_t hK = BK.Hauteur;
  const double* U = Stock.get() + BK.Decalage; // term (i, k) at U[(k - k0) * hK + (i - sK)]
  const int32_t kr0 = std::max(k0, sJ), r0 = std::max(sJ, sK);
  if (kr0 >= k1)
    return;
  // Only the columns of J whose profile reaches the rows of K take part: the
  // others are zero on every row that K updates, and stay so. A column that
  // reaches far up makes its block tall; its neighbours keep their own
  // height. The columns taking part go by runs whose first rows lie within a
  // few vectors of each other; each product starts at the highest row where
  // its two sets of columns may both hold terms. The rows above add exact
  // zeros to the dot products: they are skipped by whole vectors from r0, so
  // each product keeps its lanes and its bits, and the padding is not read.
  constexpr int32_t Ecart = 64;
  const auto Debut = [&](int32_t c) { return Colonnes[c].Debut; };
  const auto Depart = [&](int32_t D) { return D <= r0 ? r0 : D - (D - r0) % 4; };
  struct Serie {
    int32_t q0, q1, D; // columns q0..q1 - 1 of J, smallest first row D
  };
  Serie Series[Largeur_Bloc];
  int32_t Nb_Series = 0;
  for (int32_t q = 0; q < w;) {
    const int32_t d = Debut(j0 + q);
    if (d >= k1) {
      ++q;
      continue;
    }
    int32_t e = q + 1, Dmin = d, Dmax = d;
    while (e < w) {
      const int32_t de = Debut(j0 + e);
      if (de >= k1 || std::max(Dmax, de) - std::min(Dmin, de) >= Ecart)
        break;
      Dmin = std::min(Dmin, de);
      Dmax = std::max(Dmax, de);
      ++e;
    }
    Series[Nb_Series++] = Serie{q, e, Dmin};
    q = e;
  }
  if (Nb_Series == 0)
    return;
  for (int32_t sr = 0; sr < Nb_Series; ++sr) {
    const Serie& Sq = Series[sr];
    const int32_t rq = Depart(Sq.D), wq = Sq.q1 - Sq.q0;
    double* Xq = X + Sq.q0 * h;
    if (rq >= k0)
      continue;
    for (int32_t p0 = kr0; p0 < k1; p0 += 4) {
      const int32_t p1 = std::min(p0 + 4, k1);
      int32_t Dmin = Debut(p0), Dmax = Debut(p0);
      for (int32_t k = p0 + 1; k < p1; ++k) {
        Dmin = std::min(Dmin, Debut(k));
        Dmax = std::max(Dmax, Debut(k));
      }
      if (Dmax - Dmin < Ecart) {
        const int32_t rp = std::max(rq, Depart(Dmin));
        if (rp < k0)
          N.Produit_TN(p1 - p0, wq, k0 - rp, U + (p0 - k0) * hK + (rp - sK), hK, Xq + (rp - sJ), h, Xq + (p0 - sJ), h);
      } else
        for (int32_t k = p0; k < p1; ++k) {
          const int32_t rp = std::max(rq, Depart(Debut(k)));
          if (rp < k0)
            N.Produit_TN(1, wq, k0 - rp, U + (k - k0) * hK + (rp - sK), hK, Xq + (rp - sJ), h, Xq + (k - sJ), h);
        }
    }
  }
  for (int32_t c0 = kr0; c0 < k1; c0 += 4) {
    const int32_t c1 = std::min(c0 + 4, k1);
    for (int32_t sr = 0; sr < Nb_Series; ++sr) {
      const Serie& Sq = Series[sr];
      if (c0 > kr0)
        N.Produit_TN(c1 - c0, Sq.q1 - Sq.q0, c0 - kr0, U + (c0 - k0) * hK + (kr0 - sK), hK, X + Sq.q0 * h + (kr0 - sJ), h,
                     X + Sq.q0 * h + (c0 - sJ), h);
      for (int32_t k = c0; k < c1; ++k) {
        const double* uk = U + (k - k0) * hK + (c0 - sK); // rows c0..k
        const int32_t L = k - c0;
        const double d = uk[L];
        for (int32_t q = Sq.q0; q < Sq.q1; ++q) {
          double* xq = X + q * h + (c0 - sJ);
          double t = xq[L];
          for (int32_t i = 0; i < L; ++i)
            t -= uk[i] * xq[i];
          xq[L] = d != 0.0 ? t / d : t;
        }
      }
    }
  }
  // Contribution of the final rows to the diagonal block of J, by groups of
  // four blocks (the last group with the last block), tile by tile of
  // columns, each tile down to its last diagonal: the diagonal block is
  // then nearly ready when the last block has been applied. Only the columns
  // that reach the group's rows take part, run by run as above.
  const int32_t Kdeb = sJ / Largeur_Bloc;
  if (K == J - 1 || (K - Kdeb) % 4 == 3) {
    const int32_t a = std::max(sJ, Blocs[K - (K - Kdeb) % 4].Premiere);
    const auto Depart_a = [&](int32_t D) { return D <= a ? a : D - (D - a) % 4; };
    for (int32_t sq = 0; sq < Nb_Series; ++sq)
      for (int32_t q0 = Series[sq].q0; q0 < Series[sq].q1; q0 += 12) {
        const int32_t q1 = std::min(q0 + 12, Series[sq].q1);
        for (int32_t sp = 0; sp <= sq; ++sp) {
          const int32_t pa = Series[sp].q0, pb = std::min(Series[sp].q1, q1);
          const int32_t ag = std::max(Depart_a(Series[sp].D), Depart_a(Series[sq].D));
          if (ag < k1)
            N.Produit_TN(pb - pa, q1 - q0, k1 - ag, X + pa * h + (ag - sJ), h, X + q0 * h + (ag - sJ), h,
                         X + q0 * h + (j0 - sJ) + pa, h);
        }
      }
  }
}

void MC_Plein::Pivots_Bloc(int32_t J)
{
  const Noyaux_Calcul& N = Noyaux();
  const Bloc_Colonnes& B = Blocs[J];
  const int32_t j0 = B.Premiere, w = B.Largeur, sJ = B.Haut;
  const int64_t h = B.Hauteur;
  double* X = Stock.get() + B.Decalage;
  const double* Diag = Diagonale_Initiale.data() + j0; // before any reduction
  // Row by row within the diagonal block: pivot k first, then the rest of row k.
  for (int32_t t = 0; t < w; ++t) {
    const int32_t k = j0 + t;
    double* xk = X + t * h + (j0 - sJ); // rows j0.. of column k
    double r0 = 0.0, r1 = 0.0, r2 = 0.0, r3 = 0.0;
    int32_t i = 0;
    for (; i + 4 <= t; i += 4) {
      r0 += xk[i] * xk[i];
      r1 += xk[i + 1] * xk[i + 1];
      r2 += xk[i + 2] * xk[i + 2];
      r3 += xk[i + 3] * xk[i + 3];
    }
    double Somme = (r0 + r1) + (r2 + r3);
    for (; i < t; ++i)
      Somme += xk[i] * xk[i];
    const double r = xk[t] - Somme;
    const double d = Diag[t];
    double Rapport = d != 0.0 ? r / d : 0.0;
    if (k < Nb_Inconnues) {
      if (static_cast<double>(k - Colonnes[k].Debut) * 1e-19 > Rapport) {
        std::lock_guard<std::mutex> L(Verrou_Pivots);
        Pivot_Singulier(xk[t], Rapport, k);
      } else
        xk[t] = std::sqrt(r);
    } else
      xk[t] = r > 0.0 ? std::sqrt(r) : 0.0;
    if (t + 1 < w) {
      N.Produit_TN(1, w - t - 1, t, xk, h, xk + h, h, xk + h + t, h);
      const double u = xk[t];
      if (u != 0.0)
        for (int32_t q = t + 1; q < w; ++q)
          X[q * h + (k - sJ)] /= u;
    }
  }
}

void MC_Plein::Factorise_Bloc(int32_t J, std::atomic<int32_t>* Fini)
{
  const Bloc_Colonnes& B = Blocs[J];
  if (B.Haut < B.Premiere)
    for (int32_t K = B.Haut / Largeur_Bloc; K < J; ++K) {
      if (Fini)
        Attend_Drapeau(Fini[K]);
      Mise_A_Jour_Bloc(J, K);
    }
  Pivots_Bloc(J);
}

void MC_Plein::Factorise()
{
  const int32_t Nb = static_cast<int32_t>(Blocs.size());
  const int32_t Nf = Fils_Effectifs();
  Fils_Utilises = Nf;
  Diagonale_Initiale.resize(static_cast<size_t>(Nb_Inconnues) + 1);
  for (int32_t j = 0; j <= Nb_Inconnues; ++j)
    Diagonale_Initiale[j] = Terme_Colonnes(j, j);
  if (Nf <= 1) {
    for (int32_t J = 0; J < Nb; ++J)
      Factorise_Bloc(J, nullptr);
    return;
  }
  // Work by steps: a step applies one earlier block K to block J (in
  // increasing K), the last one factorises J's diagonal block. A step of J is
  // ready when K is finished. Any free thread takes the lowest block whose
  // next step is ready and goes on with it while it can, so a thread that the
  // system holds up delays one block, not the others. Each block's steps run
  // in the same order whoever runs them. The constant-term column follows
  // behind, advanced by threads that find nothing else ready.
  const int32_t Rhs = Nb - 1;
  std::vector<std::atomic<int32_t>> Fini(static_cast<size_t>(Nb));
  std::vector<std::atomic<int32_t>> Prochain(static_cast<size_t>(Rhs));
  std::vector<std::atomic<bool>> Pris(static_cast<size_t>(Rhs));
  for (int32_t J = 0; J < Rhs; ++J) {
    const Bloc_Colonnes& B = Blocs[J];
    Prochain[J].store(B.Haut < B.Premiere ? B.Haut / Largeur_Bloc : J, std::memory_order_relaxed);
  }
  std::atomic<int32_t> Bas{0};      // no block below is unfinished
  std::atomic<int32_t> Restants{Rhs};
  std::atomic<bool> Rhs_Occupe{false};
  int32_t Rhs_Suivant = 0;
  const int32_t Fenetre = 4 * Nf;
  auto Avance_Second_Membre = [&]() {
    if (Rhs_Occupe.exchange(true, std::memory_order_acquire))
      return;
    while (Rhs_Suivant < Rhs && Fini[Rhs_Suivant].load(std::memory_order_acquire) != 0)
      Mise_A_Jour_Bloc(Rhs, Rhs_Suivant++);
    Rhs_Occupe.store(false, std::memory_order_release);
  };
  // Runs the ready steps of J; true when J got finished.
  auto Travaille = [&](int32_t J) {
    for (;;) {
      const int32_t K = Prochain[J].load(std::memory_order_relaxed);
      if (K < J) {
        if (Fini[K].load(std::memory_order_acquire) == 0)
          return false;
        Mise_A_Jour_Bloc(J, K);
        Prochain[J].store(K + 1, std::memory_order_relaxed);
      } else {
        Pivots_Bloc(J);
        Fini[J].store(1, std::memory_order_release);
        return true;
      }
    }
  };
  Lance_Equipe(Nf, [&](int32_t) {
    auto Debut_Attente = std::chrono::steady_clock::now();
    int32_t Vides = 0;
    while (Restants.load(std::memory_order_acquire) > 0) {
      bool Trouve = false;
      int32_t J = Bas.load(std::memory_order_acquire);
      while (J < Rhs && Fini[J].load(std::memory_order_acquire) != 0)
        ++J;
      {
        int32_t b = Bas.load(std::memory_order_relaxed);
        while (b < J && !Bas.compare_exchange_weak(b, J, std::memory_order_release, std::memory_order_relaxed)) {
        }
      }
      for (const int32_t Fin = std::min(Rhs, J + Fenetre); J < Fin; ++J) {
        if (Fini[J].load(std::memory_order_acquire) != 0 || Pris[J].load(std::memory_order_relaxed))
          continue;
        const int32_t K = Prochain[J].load(std::memory_order_relaxed);
        if (K < J && Fini[K].load(std::memory_order_acquire) == 0)
          continue;
        if (Pris[J].exchange(true, std::memory_order_acquire))
          continue;
        if (Fini[J].load(std::memory_order_acquire) != 0) { // finished meanwhile
          Pris[J].store(false, std::memory_order_release);
          continue;
        }
        bool Termine = false;
        try {
          Termine = Travaille(J);
        } catch (...) {
          // Let the others finish: the error is rethrown after the team.
          Fini[J].store(1, std::memory_order_release);
          Restants.fetch_sub(1, std::memory_order_acq_rel);
          Pris[J].store(false, std::memory_order_release);
          throw;
        }
        Pris[J].store(false, std::memory_order_release);
        if (Termine)
          Restants.fetch_sub(1, std::memory_order_acq_rel);
        Trouve = true;
        break;
      }
      if (Trouve) {
        Vides = 0;
        continue;
      }
      // Nothing ready: advance the constant-term column meanwhile.
      Avance_Second_Membre();
      if (Vides++ == 0)
        Debut_Attente = std::chrono::steady_clock::now();
      if (std::chrono::steady_clock::now() - Debut_Attente < std::chrono::microseconds(200))
        Pause_Processeur();
      else
        std::this_thread::yield();
    }
  });
  while (Rhs_Suivant < Rhs)
    Mise_A_Jour_Bloc(Rhs, Rhs_Suivant++);
  Pivots_Bloc(Rhs);
}

// Back substitution in the constant-term column, column by column from the
// last: each term gets its subtractions in decreasing column order.
void MC_Plein::Descente()
{
  const int32_t n = Nb_Inconnues;
  double* x = Stock.get() + Blocs.back().Decalage; // Debut 0: row i at x[i]
  for (int32_t i = n - 1; i >= 0; --i) {
    const Colonne& C = Colonnes[i];
    const double* u = Stock.get() + C.Position - Blocs[C.Bloc].Haut + C.Debut; // rows Debut..i
    const int32_t L = i - C.Debut;
    if (u[L] != 0.0)
      x[i] /= u[L];
    const double xi = x[i];
    double* xd = x + C.Debut;
    for (int32_t k = 0; k < L; ++k)
      xd[k] -= xi * u[k];
  }
}

// ---------------------------------------------------------------------------
// Inverse inside the profile
//
// With U'U = N and Z = N^-1, U Z is lower triangular with diagonal 1/u_ii, so
// row i of Z follows from the rows below it:
//   Z(i, j) = -(sum over k > i of U(i, k) Z(k, j)) / u_ii,          j > i,
//   Z(i, i) = (1/u_ii - sum over k > i of U(i, k) Z(i, k)) / u_ii,
// where only columns k whose profile reaches row i contribute. Every term
// that this needs lies in the profile, so the profile of Z is computed in
// place of the factor, block of rows by block of rows from the last. An
// unknown whose factor diagonal is zero (no equation, no term above its
// diagonal) gets a zero row and column.
void MC_Plein::Inverse_Profil()
{
  const int32_t n = Nb_Inconnues;
  const int32_t Nb = static_cast<int32_t>(Blocs.size()) - 1; // blocks of the unknowns
  if (n == 0)
    return;
  const Noyaux_Calcul& N = Noyaux();
  // Last block whose columns reach the rows of block I.
  std::vector<int32_t> Derniere(static_cast<size_t>(Nb));
  for (int32_t K = 0; K < Nb; ++K)
    Derniere[K] = K;
  for (int32_t K = 0; K < Nb; ++K) {
    const int32_t I = Blocs[K].Haut / Largeur_Bloc;
    Derniere[I] = std::max(Derniere[I], K);
  }
  for (int32_t I = 1; I < Nb; ++I)
    Derniere[I] = std::max(Derniere[I], Derniere[I - 1]);
  int32_t Lmax = 0;
  for (int32_t I = 0; I < Nb; ++I) {
    const Bloc_Colonnes& BK = Blocs[Derniere[I]];
    Lmax = std::max(Lmax, BK.Premiere + BK.Largeur - (Blocs[I].Premiere + Blocs[I].Largeur));
  }
  constexpr int32_t W = Largeur_Bloc;
  // Window of the latest rows of Z, row by row: row r holds Z(r, r + d) for
  // d < Portee, in slot r mod Capacite. It gives the rows of the later
  // columns contiguously. Left out when it would be large (a wide dense
  // store): the columns are then read across.
  const int64_t Portee = static_cast<int64_t>(Lmax) + W, Capacite = Portee + W;
  const bool Avec_Fenetre = Portee * Capacite <= Fenetre_Max_Termes;
  Tab_Aligne Fenetre(Avec_Fenetre ? static_cast<size_t>(Portee * Capacite) : 0, 0.0);
  auto Ligne_Fenetre = [&](int32_t r) { return Fenetre.data() + (r % Capacite) * Portee; }; // [d]: Z(r, r + d)

  // What a block of rows needs from the factor: its rows in the later
  // columns, packed column by column (zero where a column does not reach
  // them), and its diagonal block. Three sets: the block being computed, the
  // one whose diagonal is being finished and the next one being prepared.
  struct Preparation {
    Tab_Aligne Upk, Ud, Ucol, Ui, Inv_Ui;
    // Runs [first, end) of the later columns whose profile reaches the rows
    // of the block: the only ones where its packed rows of U are not zero.
    std::vector<std::pair<int32_t, int32_t>> Atteintes;
  };
  Preparation Prep[3];
  for (Preparation& P : Prep) {
    P.Upk.assign(static_cast<size_t>(Lmax) * W, 0.0);
    P.Ud.assign(static_cast<size_t>(W) * W, 0.0);
    P.Ucol.assign(static_cast<size_t>(W) * W, 0.0);
    P.Ui.assign(W, 0.0);
    P.Inv_Ui.assign(W, 0.0);
  }
  Tab_Aligne Zt[2] = {Tab_Aligne(static_cast<size_t>(Lmax) * W, 0.0), Tab_Aligne(static_cast<size_t>(Lmax) * W, 0.0)};
  Tab_Aligne T(static_cast<size_t>(W) * W), Zd(static_cast<size_t>(W) * W);
  double* S = Stock.get();
  auto Actif = [&](int32_t K, int32_t i1) { return Blocs[K].Haut < i1; };

  // Calls F(a, b) on each run of columns [a, b) of [x, y) that reaches the
  // rows of block I, in increasing order: the other columns only add exact
  // zeros to the sums, which are taken in the same order without them.
  auto Par_Atteintes = [&](int32_t I, int32_t x, int32_t y, auto&& F) {
    for (const auto& [a, b] : Prep[I % 3].Atteintes) {
      if (b <= x)
        continue;
      if (a >= y)
        break;
      F(std::max(a, x), std::min(b, y));
    }
  };
  auto Prepare_Diagonale = [&](int32_t I) {
    Preparation& P = Prep[I % 3];
    const Bloc_Colonnes& BI = Blocs[I];
    const int32_t i0 = BI.Premiere, w = BI.Largeur;
    P.Atteintes.clear();
    for (int32_t K = I + 1; K <= Derniere[I]; ++K) {
      if (!Actif(K, i0 + w))
        continue;
      const Bloc_Colonnes& BK = Blocs[K];
      for (int32_t c = BK.Premiere; c < BK.Premiere + BK.Largeur; ++c)
        if (Colonnes[c].Debut < i0 + w) {
          if (!P.Atteintes.empty() && P.Atteintes.back().second == c)
            P.Atteintes.back().second = c + 1;
          else
            P.Atteintes.emplace_back(c, c + 1);
        }
    }
    for (int32_t i = 0; i < w; ++i) {
      const double* ci = S + BI.Decalage + i * static_cast<int64_t>(BI.Hauteur) + (i0 - BI.Haut);
      P.Ui[i] = ci[i];
      P.Inv_Ui[i] = ci[i] != 0.0 ? 1.0 / ci[i] : 0.0; // a zero pivot gives a zero row
      for (int32_t k = 0; k < w; ++k) {
        P.Ud[static_cast<size_t>(k) * W + i] = k < i ? ci[k] : 0.0;   // Ud[k][i] = U(k, i)
        P.Ucol[static_cast<size_t>(i) * W + k] = k < i ? ci[k] : 0.0; // column i of the block
      }
    }
  };
  auto Prepare_Panneau = [&](int32_t I, int32_t K) {
    Preparation& P = Prep[I % 3];
    const Bloc_Colonnes& BI = Blocs[I];
    const int32_t i0 = BI.Premiere, w = BI.Largeur, i1 = i0 + w;
    const Bloc_Colonnes& BK = Blocs[K];
    const bool A = Actif(K, i1);
    for (int32_t c = BK.Premiere; c < BK.Premiere + BK.Largeur; ++c) {
      double* p = P.Upk.data() + static_cast<int64_t>(c - i1) * W;
      const double* col = S + Colonnes[c].Position - BK.Haut; // row r at col[r]
      for (int32_t i = 0; i < w; ++i)
        p[i] = (A && i0 + i >= Colonnes[c].Debut) ? col[i0 + i] : 0.0; // the padding is zero: not read
      for (int32_t i = w; i < W; ++i)
        p[i] = 0.0;
    }
  };

  // Z(I, c) for a tile of up to six columns c of block C after I: Y = U(I, .)
  // Z(., c), then the solve with the diagonal block of I; written to the
  // store, the window and the block's buffer.
  auto Tuile = [&](int32_t I, int32_t C, int32_t c, double* Yt) {
    const Preparation& P = Prep[I % 3];
    double* Ztb = Zt[I % 2].data();
    const Bloc_Colonnes& BI = Blocs[I];
    const int32_t i0 = BI.Premiere, w = BI.Largeur, i1 = i0 + w;
    const int32_t K2 = Derniere[I];
    const Bloc_Colonnes& BC = Blocs[C];
    const int32_t nt = std::min(6, BC.Premiere + BC.Largeur - c);
    std::fill(Yt, Yt + 6 * W, 0.0);
    const double* Base[6];
    // rows i1 .. c - 1 of the tile's own columns
    Par_Atteintes(I, i1, c, [&](int32_t a, int32_t b) {
      for (int32_t t = 0; t < nt; ++t)
        Base[t] = S + Colonnes[c + t].Position + (a - BC.Haut);
      N.Cumul_Diffuse(W, nt, Base, 1, b - a, P.Upk.data() + static_cast<int64_t>(a - i1) * W, Yt);
    });
    // the tile's own triangle
    for (int32_t k = c; k < c + nt; ++k) {
      const double* u = P.Upk.data() + static_cast<int64_t>(k - i1) * W;
      for (int32_t t = 0; t < nt; ++t) {
        const int32_t ct = c + t;
        const double z = k <= ct ? S[Colonnes[ct].Position + (k - BC.Haut)] : S[Colonnes[k].Position + (ct - BC.Haut)];
        N.Axpy(W, z, u, Yt + t * W);
      }
    }
    // rows c .. c + nt - 1 of the later columns
    for (int32_t K = C; K <= K2; ++K) {
      if (!Actif(K, i1))
        continue;
      const Bloc_Colonnes& BK = Blocs[K];
      const int32_t ka = std::max(BK.Premiere, c + nt), kb = BK.Premiere + BK.Largeur;
      if (ka >= kb)
        continue;
      Par_Atteintes(I, ka, kb, [&](int32_t a, int32_t b) {
        if (Avec_Fenetre) {
          for (int32_t t = 0; t < nt; ++t)
            Base[t] = Ligne_Fenetre(c + t) + (a - (c + t));
          N.Cumul_Diffuse(W, nt, Base, 1, b - a, P.Upk.data() + static_cast<int64_t>(a - i1) * W, Yt);
        } else {
          for (int32_t t = 0; t < nt; ++t)
            Base[t] = S + Colonnes[a].Position + (c + t - BK.Haut);
          N.Cumul_Diffuse(W, nt, Base, BK.Hauteur, b - a, P.Upk.data() + static_cast<int64_t>(a - i1) * W, Yt);
        }
      });
    }
    // Solve with the diagonal block of I, from its last row up, column by
    // column of the block: z_i := -s_i / u_ii, then s_k += U(k, i) z_i.
    double* Z0 = Ztb + static_cast<int64_t>(c - i1) * W; // the tile's columns are consecutive in Zt
    N.Remonte(nt, w, W, P.Ucol.data(), P.Inv_Ui.data(), Yt, Z0);
    for (int32_t t = 0; t < nt; ++t) {
      const double* z = Z0 + t * W;
      double* col = S + Colonnes[c + t].Position - BC.Haut;
      for (int32_t i = std::max(i0, BC.Haut); i < i1; ++i)
        col[i] = z[i - i0];
      if (Avec_Fenetre)
        for (int32_t i = 0; i < w; ++i)
          Ligne_Fenetre(i0 + i)[c + t - (i0 + i)] = z[i];
    }
  };

  // The diagonal block of Z for block I, once all its tiles are done:
  // T(i, j) = sum over c of U(i, c) Z(j, c), then the rows from the last up.
  std::atomic<int32_t> Diagonale_Faite{Nb};
  auto Diagonale = [&](int32_t I) {
    const Preparation& P = Prep[I % 3];
    const double* Ztb = Zt[I % 2].data();
    const Bloc_Colonnes& BI = Blocs[I];
    const int32_t i0 = BI.Premiere, w = BI.Largeur, i1 = i0 + w;
    const int64_t hI = BI.Hauteur;
    const int32_t K2 = Derniere[I];
    for (int32_t j0 = 0; j0 < w; j0 += 6) {
      const int32_t nj = std::min(6, w - j0);
      double* tj = T.data() + static_cast<size_t>(j0) * W;
      std::fill(tj, tj + static_cast<size_t>(nj) * W, 0.0);
      for (int32_t C = I + 1; C <= K2; ++C) {
        if (!Actif(C, i1))
          continue;
        const int32_t ca = Blocs[C].Premiere;
        Par_Atteintes(I, ca, ca + Blocs[C].Largeur, [&](int32_t a, int32_t b) {
          const double* Zj[6];
          for (int32_t t = 0; t < nj; ++t)
            Zj[t] = Ztb + static_cast<size_t>(a - i1) * W + j0 + t;
          N.Cumul_Diffuse(W, nj, Zj, W, b - a, P.Upk.data() + static_cast<size_t>(a - i1) * W, tj);
        });
      }
    }
    auto Zdb = [&](int32_t a, int32_t b) -> double& { return Zd[static_cast<size_t>(a) * W + b]; };
    for (int32_t i = w - 1; i >= 0; --i) {
      const double u = P.Ui[i];
      if (u == 0.0) {
        for (int32_t j = i; j < w; ++j)
          Zdb(i, j) = 0.0;
        continue;
      }
      for (int32_t j = w - 1; j > i; --j) {
        double s = T[static_cast<size_t>(j) * W + i];
        for (int32_t k = i + 1; k < w; ++k)
          s += P.Ud[static_cast<size_t>(i) * W + k] * (k <= j ? Zdb(k, j) : Zdb(j, k));
        Zdb(i, j) = -s / u;
      }
      double s = T[static_cast<size_t>(i) * W + i];
      for (int32_t k = i + 1; k < w; ++k)
        s += P.Ud[static_cast<size_t>(i) * W + k] * Zdb(i, k);
      Zdb(i, i) = (1.0 / u - s) / u;
    }
    for (int32_t j = 0; j < w; ++j) {
      double* cj = S + BI.Decalage + j * hI + (i0 - BI.Haut);
      for (int32_t i = 0; i <= j; ++i)
        cj[i] = Zdb(i, j);
    }
    if (Avec_Fenetre)
      for (int32_t i = 0; i < w; ++i) {
        double* Ri = Ligne_Fenetre(i0 + i);
        for (int32_t j = i; j < w; ++j)
          Ri[j - i] = Zdb(i, j);
      }
    Diagonale_Faite.store(I, std::memory_order_release);
  };

  // Blocks of rows from the last. In the round of block I, the threads claim
  // in turn: the preparation of block I - 1, then the tiles of I, those next
  // to I last since they need the diagonal of I + 1, which thread 0 finishes
  // at the start of the round. One barrier per block.
  const int32_t Nf = Fils_Effectifs();
  Barriere_Equipe Barriere(Nf);
  std::atomic<int32_t> Compteur[2];
  Compteur[0].store(0);
  Compteur[1].store(0);
  Prepare_Diagonale(Nb - 1);
  Lance_Equipe(Nf, [&](int32_t Moi) {
    Tab_Aligne Yt(static_cast<size_t>(6) * W);
    for (int32_t I = Nb - 1; I >= 0; --I) {
      if (Moi == 0 && I + 1 < Nb)
        Diagonale(I + 1);
      const int32_t i1 = Blocs[I].Premiere + Blocs[I].Largeur;
      const int32_t K2 = Derniere[I];
      std::atomic<int32_t>& Cpt = Compteur[I % 2];
      int32_t Tache = 0;
      int32_t Ma_Tache = Cpt.fetch_add(1, std::memory_order_relaxed);
      auto Prends = [&]() {
        const bool Moi_Aussi = Tache++ == Ma_Tache;
        if (Moi_Aussi)
          Ma_Tache = Cpt.fetch_add(1, std::memory_order_relaxed);
        return Moi_Aussi;
      };
      if (I > 0) {
        if (Prends()) {
          Compteur[(I - 1) % 2].store(0, std::memory_order_relaxed);
          Prepare_Diagonale(I - 1);
        }
        for (int32_t K = I; K <= Derniere[I - 1]; ++K)
          if (Prends())
            Prepare_Panneau(I - 1, K);
      }
      for (int32_t Tour = 0; Tour < 2; ++Tour)
        for (int32_t C = Tour == 0 ? I + 2 : I + 1; C <= (Tour == 0 ? K2 : std::min(I + 1, K2)); ++C) {
          if (!Actif(C, i1))
            continue;
          const Bloc_Colonnes& BC = Blocs[C];
          for (int32_t c = BC.Premiere; c < BC.Premiere + BC.Largeur; c += 6) {
            // A tile none of whose columns reaches the rows of I holds no
            // term of the profile there, and no sum reads it.
            int32_t Dt = i1;
            for (int32_t t = c; t < std::min(c + 6, BC.Premiere + BC.Largeur); ++t)
              Dt = std::min(Dt, Colonnes[t].Debut);
            if (Dt >= i1)
              continue;
            if (Prends()) {
              if (Tour == 1 && Diagonale_Faite.load(std::memory_order_acquire) > C)
                if (!Attend_En_Tournant([&] { return Diagonale_Faite.load(std::memory_order_acquire) <= C; }))
                  while (Diagonale_Faite.load(std::memory_order_acquire) > C)
                    std::this_thread::yield();
              Tuile(I, C, c, Yt.data());
            }
          }
        }
      Barriere.Attend();
    }
    if (Moi == 0)
      Diagonale(0);
  });
}
