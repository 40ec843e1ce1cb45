// Observation equations of the topographic measures (codes 1 to 9) and of the point
// constraints, in the local system of the run: computed value, residual (computed minus
// observed), standard deviation and the linearised equation handed to the solver. In the
// pass with the inverse, the variance of each computed value instead.
//
// Sign rule: the coordinate entries are the partial derivatives of the computed value and
// the constant term is the residual; the driver applies a solution d as X := X - d for
// coordinates and V0 := V0 + d for round orientations, hence the orientation entry +1.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Globales.h"

// One linearised equation: Coefs[0] is the misclosure, numbered by Inconnues[0] = the
// solver's constant-term column; Coefs[k], k = 1 .. Nombre - 1, the coefficient of the
// unknown Inconnues[k] (numbered from 1; 0 or below is skipped).
struct Type_Equation {
  std::array<double, 10> Coefs{};
  std::array<int32_t, 10> Inconnues{};
  int32_t Nombre = 0;
  double Sigma = 0;
};

// Where equations go: the normal equations of the adjustment, or a plain store in tests.
class Recepteur_Equations {
 public:
  virtual ~Recepteur_Equations() = default;
  // Number of the constant-term column: unknowns + 1.
  virtual int32_t Nb_Colonnes() const = 0;
  virtual void Ajoute_Equation(const Type_Equation& e) = 0;
  // Covariance term of unknowns i and j (from 1) once the inverse is formed.
  virtual double Terme_Inverse(int32_t i, int32_t j) = 0;
  // Forms the equations of `nb` pieces on several threads: Forme(k, r) hands the equations
  // of piece k to `r`, on any thread, and they are added as if the pieces had been handed
  // over one after the other in their order. False when this receiver takes its equations
  // one at a time only (nothing was done).
  virtual bool Ajoute_Par_Morceaux(int32_t /*nb*/, const std::function<void(int32_t, Recepteur_Equations&)>& /*Forme*/) {
    return false;
  }
  // Runs Lit(k) for the pieces k < nb on several threads, each reading Terme_Inverse of
  // this receiver. False when its terms are read on one thread only (nothing was done).
  virtual bool Lit_Par_Morceaux(int32_t /*nb*/, const std::function<void(int32_t)>& /*Lit*/) { return false; }
};

// What a measure gives at the current values, before anything is stored.
enum class Etat_Mesure {
  Sans_Effet,      // code outside 1 to 9: nothing at all
  Confondus,       // station and target coincide (in space or in plan, by code)
  Visee_Verticale, // zenith angle of a sight with no horizontal length
  Calculee,        // computed value, residual, standard deviation and equations below
};

struct Calcul_Mesure {
  Etat_Mesure Etat = Etat_Mesure::Sans_Effet;
  double Calcule = 0;  // computed value F (metres or radians)
  float Residu = 0;    // as it is stored in the measure
  float Sigma = 0;
  int32_t Nb_Equations = 0;  // 1, or 2 for a same planimetric position
  Type_Equation Equations[2];
};

// The computation of measure `i` at the current coordinates and orientations, for a solver
// whose constant-term column is `nb_colonnes`. Reads the tables, writes nothing.
Calcul_Mesure Calcule_Mesure_Topo(const Donnees& d, int32_t i, int32_t nb_colonnes);

// A measure left out of a pass, to be reported once in the listing: what
// Signale_Une_Fois says of measure `Numero` of its kind.
struct Signalement_Mesure {
  enum Sorte : uint8_t { Topo, Photo, Repere } Genre = Topo;
  int32_t Numero = 0;
  std::string Texte;
};

// The state of the equation routines over the passes of one run.
struct Contexte_Equations {
  Recepteur_Equations* Solveur = nullptr;
  Type_Equation Equation_Courante;
  // Measures already reported in the listing (coincident points, vertical sight, standard
  // deviation 0), so that each is reported once per run; their number, all kinds together.
  std::vector<uint8_t> Signalees;
  // The same for image measures (a point in the plane of the projection centre) and frame
  // measures (an active measure without weight).
  std::vector<uint8_t> SignaleesPhoto, SignaleesRepere;
  int32_t Nb_Signalees = 0;
  // When set (a piece of a pass formed on another thread), the reports are kept there in
  // their order, for the pass to give them to Signale_Une_Fois afterwards.
  std::vector<Signalement_Mesure>* Differes = nullptr;
};

// Reports in the listing, once per run, measure `s.Numero` of its kind left out of a pass
// with its text (counted in Nb_Signalees); kept in Differes when the context has them.
void Signale_Une_Fois(Donnees& d, Contexte_Equations& c, Signalement_Mesure s);

// One measure in one pass: stores its standard deviation and residual (its value in
// simulation mode), then hands its equations to the solver when active, or, in the pass
// with the inverse, stores the variance of its computed value. A degenerate measure is
// reported once in the listing and left out of the pass.
void Equation_Mesure_Topo(Donnees& d, Contexte_Equations& c, int32_t i);

// The equations tying the coordinates of point `p` to their given values (X, Y, then Z).
void Equation_Contrainte_Point(Donnees& d, Contexte_Equations& c, int32_t p);

// Variance of the computed value of Equation_Courante from the solver's inverse, in the
// units of the weights.
float Variance_Calculee(Contexte_Equations& c);

inline constexpr const char* rsconfondus = "mesure entre points confondus %s %s";
inline constexpr const char* rsviseeverticale = "angle zénithal d'une visée verticale %s %s : mesure écartée";
inline constexpr const char* rssigmanul = "mesure d'écart type nul %s %s : sans poids";
