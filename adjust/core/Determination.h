// Points that an adjustment does not determine, whatever coordinates it writes for them:
// unknowns that the solver held because the equations leave them free (a point on one
// bearing, a datum that nothing fixes), groups of points linked by active measures that no
// tied point anchors in plan or in height (a pair of free points measured only to each
// other), and groups that no measure reaches in plan or in height at all (a levelling
// network, a network of directions and horizontal distances). The listing names them once
// per run, a whole group in one line where no measure reaches it, and their ellipsoids
// keep only the axes that the adjustment determines.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Globales.h"

// An unknown held by the solver, as the solver names it: its node (0-based; the points
// come first, in point order) and its index within the node.
using Inconnue_Bloquee = std::pair<int32_t, int32_t>;

// Why a point is not determined (bits of Donnees::NonDetermine).
enum : uint8_t {
  Indetermine_Bloque = 1,       // its X or its Y was held by the solver
  Indetermine_Plani = 2,        // its group has no point tied in plan (constraint 1 or 2)
  Indetermine_Alti = 4,         // its group has no point tied in height (constraint 1 or 3)
  Indetermine_Non_Observe = 8,  // no measure, image or frame names it: no unknowns
  Indetermine_Bloque_Z = 16,    // its Z was held by the solver
  Indetermine_Sans_Plani = 32,  // no measure of its group reaches the plan, nor a tie its own
  Indetermine_Sans_Alti = 64,   // no measure of its group reaches the heights, nor a tie its own
};

// The point's plan position, or its height, is not determined.
inline bool Plani_Indeterminee(uint8_t m) {
  return (m & (Indetermine_Bloque | Indetermine_Plani | Indetermine_Non_Observe | Indetermine_Sans_Plani)) != 0;
}
inline bool Alti_Indeterminee(uint8_t m) {
  return (m & (Indetermine_Bloque_Z | Indetermine_Alti | Indetermine_Non_Observe | Indetermine_Sans_Alti)) != 0;
}

// For every point (position 0 unused): Indetermine_Plani and Indetermine_Alti from the
// groups of points linked by the active measures that take part in the adjustment
// (codes 1 to 9 with a weight, image and frame measures), and Indetermine_Sans_Plani and
// Indetermine_Sans_Alti for the points that their own constraint does not tie where no
// measure of their group reaches (height differences reach only heights; horizontal
// distances, directions, bearings and ties of plan position only the plan). A point
// without such a measure is a group by itself, reached by none.
std::vector<uint8_t> Points_Non_Rattaches(const Donnees& d);

// The names of the points marked in `marques`, separated by ", ", at most `nombre` of
// them followed by the count of the others.
std::string Noms_Marques(const Donnees& d, const std::vector<uint8_t>& marques, size_t nombre);

// Writes the block "Points non déterminés" into the listing and sets `NonDetermine`: one
// line per group that no measure reaches in plan or in height (its points that no
// constraint ties there), one line per point that no active measure reaches at all, then
// for the others one line per held unknown and one per point tied to no known point,
// leaving out what a group's line already says. Writes nothing when every point is
// determined. Unknowns of sensors are not named here (their calibration is said
// elsewhere). Each image or frame one of whose rotation unknowns was held gets a line of
// its own before them. Returned for the message window: those lines, then one line per
// group that no known point anchors, naming its points and what the solver held of them,
// then one line naming the unknowns held of the points that known points anchor.
std::vector<std::string> Liste_Points_Non_Determines(Donnees& d, const std::set<Inconnue_Bloquee>& bloquees);

inline constexpr const char* rsnondetermines = "Points non déterminés";
inline constexpr const char* rsinconnuebloquee = "Point %s : inconnue %s bloquée par le calcul, non déterminée";
inline constexpr const char* rsinconnuesbloquees =
    "Inconnues bloquées par le calcul à leur valeur de départ, non déterminées : %s";
inline constexpr const char* rsnonrattache = "Point %s : rattaché à aucun point connu en %s";
inline constexpr const char* rsnonrattaches = "Points rattachés à aucun point connu : %s";
inline constexpr const char* rsgroupenonrattache =
    "Points rattachés à aucun point connu en %s : %s ; inconnues tenues à leur valeur de départ : %s";
inline constexpr const char* rsnonobserve =
    "Point %s : aucune mesure ne le vise, X, Y et Z non déterminés, écrit tel qu'il a été lu";
inline constexpr const char* rsclichenondetermine = "Cliché %s (station %s) : ses mesures ne le déterminent pas";
inline constexpr const char* rsreperenondetermine = "Repère %s (station %s) : ses mesures ne le déterminent pas";
inline constexpr const char* rsisole = "Point %s : aucune mesure active ne le vise, X, Y et Z non déterminés";
inline constexpr const char* rsgroupesansalti = "Aucune mesure de hauteur, Z non déterminé : %s";
inline constexpr const char* rsgroupesansplani = "Aucune mesure de planimétrie, X et Y non déterminés : %s";
