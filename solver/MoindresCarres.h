// Normal equations of a weighted least-squares problem.
//
// MC_Plein keeps every column of the normal matrix in full; MC_Creux keeps a
// profile (skyline) over a graph of nodes whose order is chosen to keep the
// profile small. Both accumulate observation equations, factorise by Cholesky
// while holding dependent unknowns fixed (and those that no equation reaches),
// give the solution, sigma nought and its relative change, and on request the
// inverse terms inside the profile.
//
// Only one triangle is stored, column by column, augmented by the constant
// term: with n unknowns there are n + 1 columns; column j holds rows Debut to j.
// Unknowns are numbered from 1 in Ajoute_Equation, Solution and Terme_Inverse;
// number n + 1 (Nb_Colonnes) stands for the constant term. Ptr_Terme and
// Pivot_Singulier count columns from 0.
//
// Storage: each column holds its own rows only, from its Debut rounded down
// to a multiple of 4 (at most three rows of zeros above the profile) down to
// its diagonal, one column after the other; long columns start on a 32-byte
// boundary. The columns are grouped in blocks of Largeur_Bloc consecutive
// columns, the unit of the blocked kernels and of the work shared between
// threads; the constant-term column is a block of its own.
//
// Use: accumulate with Ajoute_Equation, Resout, read Solution, Sigma0 and
// Variation_Sigma0, Remise_A_Zero, and again. For precisions: accumulate once
// more, set Inversion, Resout, then read Terme_Inverse. The inverse is formed
// inside the profile only (selected inverse), in place of the factor: every
// pair of unknowns of one node or of linked nodes is there; Dans_Profil tells
// whether a pair is. Remise_A_Zero discards it.
//
// Errors of use are exceptions: a pair outside the profile (Ptr_Terme,
// Terme_Inverse: std::out_of_range; an equation coupling unlinked nodes:
// std::logic_error, nothing added), an unknown number above n + 1
// (std::out_of_range), Terme_Inverse without an inverse, node operations after
// Prepare or a second Prepare (std::logic_error). An equation with Sigma <= 0
// is ignored; the same unknown given twice in one equation is merged.
//
// Resout shares its work between threads (Nb_Fils); the results are the same
// bits whatever their number, and whatever the vector kernels in use (but for
// the portable ones). The threads sleep when they have nothing to do, and
// between calls. Pivot_Singulier and Signale_Singularite may then be called
// from a worker thread, one call at a time.
//
// A long Resout says how far it is through Rappel, called on the calling
// thread between blocks of columns (never inside a kernel); Rappel can stop
// it. The results do not depend on whether Rappel is set.
//
// Equations can also be formed on several threads and added together
// (Ajoute_Lots): each thread adds every equation to its own part of the
// store, in the equations' order, so that the bits are those of the same
// equations added one by one.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

using Tab_Terme = std::vector<double>;
using Tab_Tab_Terme = std::vector<Tab_Terme>;
using Tab_Int = std::vector<int32_t>;
using Tab_Bool = std::vector<uint8_t>;

struct Colonne {
  int32_t Debut = 0;   // row of the first term of the profile of this column
  int32_t Noeud = 0;   // node of the unknown of this column (0-based)
  int32_t Numero = 0;  // index of the unknown within its node
  int32_t Bloc = 0;    // block of the column
  int64_t Origine = 0; // row i of the column is term Origine + i of the store (i from Debut rounded down to 4)
  int32_t Haut() const { return Debut - Debut % 4; } // first stored row
};
using Tab_Colonne = std::vector<Colonne>;

struct Bloc_Colonnes {
  int32_t Premiere = 0; // first column
  int32_t Largeur = 0;  // number of columns
  int32_t Haut = 0;     // smallest first stored row of its columns
};
using Tab_Bloc = std::vector<Bloc_Colonnes>;

struct Vue_Colonne;

// The stages of Resout, the clearing of the store (Remise_A_Zero, and its
// allocation by Prepare) and the forming of equations on several threads
// (Ajoute_Lots), as Rappel names them.
enum class Etape_Resolution { Factorisation, Substitution, Inverse, Mise_A_Zero, Formation };

// Thrown by Resout when Rappel asked it to stop.
struct Resolution_Interrompue : std::runtime_error {
  Resolution_Interrompue() : std::runtime_error("MC: resolution interrompue") {}
};

// Frees the store of the normal matrix: its allocation, before alignment.
struct Libere_Stock {
  void* Brut = nullptr;
  void operator()(double*) const { std::free(Brut); }
};

class MC_Plein;

// Equations formed by one thread for Ajoute_Lots, in their order: each one's
// unknowns mapped to columns and merged, its terms in increasing column
// order, its weight, and the parts of the store that it reaches. An equation
// that Ajoute_Equation would refuse stops the batch: the equations before it
// are kept, and Ajoute_Lots throws what Ajoute_Equation would have thrown.
class Lot_Equations {
public:
  int32_t Nombre() const { return static_cast<int32_t>(Poids.size()); }
  // An equation was refused: the batch takes no more.
  bool Refuse() const { return Erreur != nullptr; }
  void Vide();

private:
  friend class MC_Plein;
  std::vector<int32_t> Cols;  // the terms of every equation, one after the other
  std::vector<double> Vals;
  std::vector<int32_t> Fins;  // end of each equation's terms
  std::vector<double> Poids;
  std::vector<uint64_t> Parts; // bit t: the equation adds to part t (set once the batch is formed)
  std::exception_ptr Erreur;
};

class MC_Plein {
public:
  // Columns per block: the unit of the blocked kernels and of the work
  // shared between threads. Fixed, so that results never depend on the
  // number of threads.
  static constexpr int32_t Largeur_Bloc = 48;

  explicit MC_Plein(int32_t Nb);
  virtual ~MC_Plein();
  MC_Plein(const MC_Plein&) = delete;
  MC_Plein& operator=(const MC_Plein&) = delete;

  int32_t Nb_Inconnues = 0;  // n
  int32_t Nb_Equations = 0;  // equations since Remise_A_Zero, plus one per held pivot
  int32_t Nb_Colonnes = 0;   // n + 1: the unknown number of the constant term
  bool Inversion = false;    // Resout forms the inverse instead of the solution
  int64_t Taille_Matrice = 0; // size figure of the profile store; 0 for the dense store
  double Sigma0 = 0.0;
  double Variation_Sigma0 = 0.0;
  int32_t Nb_Fils = 0;       // threads for Resout; 0: chosen from the problem (one per core when it pays)
  int32_t Fils_Utilises = 1; // threads used by the last Resout
  // Called by Resout on the calling thread between blocks of columns, and by
  // Remise_A_Zero between pieces of the store, with the stage and the share
  // of it done (0 to 1). Returning false stops them, and they throw
  // Resolution_Interrompue; the store then holds nothing usable until a
  // Remise_A_Zero that goes to its end. Empty: nothing is interrupted.
  std::function<bool(Etape_Resolution, double)> Rappel;
  // Held pivots. Besides the dependence test, a pivot whose reduced value r over its
  // own diagonal d (the unknown's normal term before any reduction) falls below
  // Seuil_Relatif is held too (0: the dependence test alone). A column is decided by
  // the first Resout whose equations reach it (d not zero); until then it is held, as
  // is a column that no equation reaches. With Tenues_Imposees, Resout keeps the
  // decisions already taken: it holds the columns decided held whatever their ratio,
  // the others decided only by the dependence test, and decides those not decided yet;
  // otherwise it decides every column anew. Either way Colonnes_Tenues marks afterwards
  // every column it held.
  double Seuil_Relatif = 0.0;
  bool Tenues_Imposees = false;
  const Tab_Bool& Colonnes_Tenues() const { return Tenues; }
  // Durations of the stages of the last Resout, in seconds.
  double Duree_Factorisation = 0.0;
  double Duree_Substitution = 0.0;
  double Duree_Inverse = 0.0;

  void Remise_A_Zero();
  void Resout();

  // Forms and adds equations on several threads (as many as Resout may use,
  // one per core when Nb_Fils is 0): Forme(k, Lot) fills the batch of piece
  // k < Nb_Morceaux through Ajoute_Au_Lot, once each, on any thread; the
  // batches are then added in the order of the pieces, each in its own order,
  // every term of the store receiving its additions in that order, as
  // Ajoute_Equation would add them one after the other. Each thread adds the
  // terms of its own part of the store. An equation refused, or an exception of Forme,
  // ends the adding there: what comes before it is added, then it is thrown.
  // Rappel (Formation) is called on the calling thread between pieces; false
  // stops them (Resolution_Interrompue, the store unusable until cleared).
  void Ajoute_Lots(int32_t Nb_Morceaux, const std::function<void(int32_t, Lot_Equations&)>& Forme);
  // Adds to Lot the equation that Ajoute_Equation would add (the same
  // arguments). Several threads may fill distinct batches at once.
  // Outside Ajoute_Lots's Forme, a batch is of no use.
  virtual void Ajoute_Au_Lot(Lot_Equations& Lot, const double* Coefs, const int32_t* Inconnues, int32_t Nombre,
                             double Sigma) const;

  virtual double Terme_Inverse(int32_t I, int32_t J);
  virtual double Solution(int32_t I);
  virtual double& Ptr_Terme(int32_t I, int32_t J);
  virtual void Ajoute_Equation(const double* Coefs, const int32_t* Inconnues, int32_t Nombre, double Sigma);
  virtual void Pivot_Singulier(double& Diagonale, double& Rapport, int32_t J);
  virtual void Signale_Singularite(double& Rapport, int32_t Noeud, int32_t Numero);

  // Same as above, with the lengths of the arrays checked against Nombre.
  void Ajoute_Equation(const Tab_Terme& Coefs, const Tab_Int& Inconnues, int32_t Nombre, double Sigma);

  // True when the inverse term of unknowns I and J (from 1) lies in the
  // profile, that is when Terme_Inverse can give it.
  virtual bool Dans_Profil(int32_t I, int32_t J) const;
  // True after a Resout with Inversion, until the next Remise_A_Zero.
  bool Inverse_Disponible() const { return Inverse_Pret; }
  // Terms of the unknowns' columns in the profile (without padding or the
  // constant-term column), and the terms actually held by the store (its
  // allocation, constant-term column and padding included).
  int64_t Nb_Termes_Profil() const;
  int64_t Nb_Termes_Stockes() const { return Taille_Stock; }
  const Colonne& Lit_Colonne(int32_t J) const { return Colonnes.at(static_cast<size_t>(J)); }

protected:
  MC_Plein(); // profile store: no column before Prepare

  // Builds the n + 1 columns from their Debut, Noeud and Numero, and zeroes the store.
  void Alloue_Colonnes(const Tab_Int& Debuts, const Tab_Int& Noeuds, const Tab_Int& Numeros);
  // Accumulation once the unknown numbers are mapped to columns (0-based, -1: skipped).
  void Ajoute_Equation_Colonnes(const double* Coefs, const int32_t* Cols, int32_t Nombre, double Sigma);
  // Unknown numbers (1-based, 0 or less for none) to columns, through `Colonne_De`
  // (0-based column of each unknown; nullptr: the unknown's own column), then accumulated.
  void Ajoute_Equation_Inconnues(const double* Coefs, const int32_t* Inconnues, int32_t Nombre, double Sigma,
                                 const int32_t* Colonne_De);
  void Ajoute_Au_Lot_Inconnues(Lot_Equations& Lot, const double* Coefs, const int32_t* Inconnues, int32_t Nombre,
                               double Sigma, const int32_t* Colonne_De) const;
  double& Terme_Colonnes(int32_t Ligne, int32_t Col);
  double Terme_Inverse_Colonnes(int32_t C1, int32_t C2) const;

  bool Dans_Profil_Colonnes(int32_t C1, int32_t C2) const;

  Tab_Colonne Colonnes;
  Tab_Bloc Blocs;
  std::unique_ptr<double[], Libere_Stock> Stock; // 64-byte aligned
  int64_t Taille_Stock = 0;
  double Sigma0_Precedent = 1e35;
  int32_t Indice_Max = -1;
  bool Inverse_Pret = false;

private:
  struct Travail_Bloc; // a thread's work arrays for one block
  int32_t Fils_Effectifs() const;
  // The unknowns' numbers of an equation (1-based, 0 or less for none) as
  // columns (0-based, -1 for none), through Colonne_De (nullptr: the
  // unknown's own column); std::out_of_range above Nb_Colonnes.
  void Colonnes_Des_Inconnues(const int32_t* Inconnues, int32_t Nombre, const int32_t* Colonne_De,
                              int32_t* Cols) const;
  // The terms of an equation, repeated columns merged (their coefficients
  // summed in their order); gives their number. std::logic_error when two of
  // them do not meet in the profile.
  int32_t Fusionne(const double* Coefs, const int32_t* Cols, int32_t Nombre, int32_t* Cl, double* V) const;
  // Parts of the store for Ajoute_Lots: Part_De[c] owns the terms of column c
  // (c < n), and the rows c of the constant-term column.
  void Partage_Stock(int32_t Nf);
  void Marque_Parts(Lot_Equations& Lot) const;
  void Ajoute_Part_Lot(const Lot_Equations& Lot, int32_t Part);
  std::vector<uint8_t> Part_De;
  std::vector<Lot_Equations> Lots;
  Vue_Colonne Vue(int32_t j) const;
  double* Colonne_Stock(int32_t j, int32_t Ligne) { return Stock.get() + (Colonnes[j].Origine + Ligne); }
  // Each false when Rappel stopped it.
  bool Factorise();
  void Mise_A_Jour_Bloc(int32_t J, int32_t K, Travail_Bloc& T);
  void Pivots_Bloc(int32_t J, Travail_Bloc& T);
  // The products of block J's last step with the rows above block J - 3, begun
  // ahead in their lanes (chain J - 1 being past those rows), so that the last
  // step only adds the rows below. Slot J % Nb_Avances holds them while
  // Avances_Bloc says J; none is used on one thread.
  void Anticipe_Dernier_Pas(int32_t J, Travail_Bloc& T);
  static constexpr int32_t Nb_Avances = 8;
  static constexpr int64_t Taille_Avance = 4 * Largeur_Bloc * Largeur_Bloc;
  std::unique_ptr<double[]> Avances; // not cleared: each slot is written before it is read
  std::unique_ptr<std::atomic<int32_t>[]> Avances_Bloc;
  int32_t Avances_Fin[Nb_Avances] = {}; // the lanes hold the rows up to this one
  bool Descente();
  bool Inverse_Profil();
  // Rappel with Fait of Total done (true when it is not set).
  bool Poursuit(Etape_Resolution Etape, int64_t Fait, int64_t Total) const;
  std::mutex Verrou_Pivots;
  std::vector<double> Diagonale_Initiale; // diagonal of the normal matrix, for the singularity test
  Tab_Bool Tenues; // columns held by the last Resout (one per unknown)
  // What the Resout that decided each column found (one per unknown).
  enum : uint8_t { Non_Decidee, Decidee_Libre, Decidee_Tenue };
  Tab_Bool Decisions;
  // Estimates for the number of threads, from the structure: twice the
  // products of the factorisation, and the block updates.
  double Travail_Estime = 0.0;
  int64_t Etapes_Estimees = 0;
};

struct T_Voisin {
  int32_t Nombre = 0; // number of neighbours
  Tab_Int Liste;      // neighbour nodes (0-based), each once, in the order they were added
};
using Tab_Voisin = std::vector<T_Voisin>;

class MC_Creux : public MC_Plein {
public:
  explicit MC_Creux(int32_t Nb_Noeuds);
  ~MC_Creux() override;

  // Start nodes tried by the ordering; 0 gives a single pass from node 0.
  int32_t Nb_Essais = 20;

  // Node operations, nodes numbered from 1; valid before Prepare only.
  void Ecrit_Taille_Noeud(int32_t Noeud, int32_t Taille);
  int32_t Lit_Taille_Noeud(int32_t Noeud) const;
  void Marque_Noeud(int32_t Noeud, bool Marque);
  void Connecte_Marques(int32_t Noeud, bool Efface);
  // Orders the nodes and allocates the zeroed profile. Called once.
  void Prepare();

  using MC_Plein::Ajoute_Equation;
  double Terme_Inverse(int32_t I, int32_t J) override;
  double Solution(int32_t I) override;
  double& Ptr_Terme(int32_t I, int32_t J) override;
  void Ajoute_Equation(const double* Coefs, const int32_t* Inconnues, int32_t Nombre, double Sigma) override;
  void Ajoute_Au_Lot(Lot_Equations& Lot, const double* Coefs, const int32_t* Inconnues, int32_t Nombre,
                     double Sigma) const override;
  bool Dans_Profil(int32_t I, int32_t J) const override;

  // What Prepare found, for listings and checks.
  const Tab_Voisin& Lit_Voisins() const { return Voisins; }   // before Prepare
  const Tab_Int& Ordre_Noeuds() const { return Ordre_Final; }  // node at each position
  const Tab_Int& Lit_Renumerotation() const { return Renumerotation; }
  int64_t Borne_Profil() const { return Borne; }             // lower bound of the profile
  int64_t Profil_Ordre_Donne() const { return Profil_Initial; } // profile of the given order
  int32_t Nb_Passes() const { return Passes; }               // numbering passes run
  int32_t Nombre_Noeuds() const { return Nb_Noeuds; }
  double Duree_Ordre() const { return Duree_Ordonnancement; }   // seconds: bound, passes
  double Duree_Allocation() const { return Duree_Alloue; }      // seconds: columns and zeroed store

protected:
  Tab_Int Rang;           // position of each node in the elimination order
  Tab_Int Renumerotation; // column of each unknown (0-based); entry n: the constant term
  Tab_Int Ordre;          // node at each position
  Tab_Voisin Voisins;     // neighbour lists
  Tab_Int Tailles;        // unknowns of each node
  Tab_Bool Marques;       // marks of Marque_Noeud, consumed by Connecte_Marques
  std::vector<int32_t> Marques_Posees; // nodes marked since the last Connecte_Marques
  int32_t Nb_Noeuds = 0;

private:
  int32_t Indice_Noeud(int32_t Noeud) const;
  void Verifie_Avant_Prepare(const char* Operation) const;
  int64_t Taille_Profil();
  void Passe_Numerotation(int32_t Depart);
  void Ordonne(int64_t Borne_Inf);
  void Alloue_Profil();

  bool Prepare_Fait = false;
  Tab_Int Ordre_Final;
  int64_t Borne = 0;
  int64_t Profil_Initial = 0;
  int32_t Passes = 0;
  double Duree_Ordonnancement = 0.0;
  double Duree_Alloue = 0.0;
};
