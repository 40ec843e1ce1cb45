// Points that an adjustment does not determine, whatever coordinates it writes for them:
// unknowns that the solver held because the equations leave them free (a point on one
// bearing, a datum that nothing fixes), and groups of points linked by active measures
// that no tied point anchors in plan or in height (a pair of free points measured only to
// each other). The listing names them once per run and their ellipsoids are not drawn.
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
  Indetermine_Bloque = 1,  // one of its coordinates was held by the solver
  Indetermine_Plani = 2,   // its group has no point tied in plan (constraint 1 or 2)
  Indetermine_Alti = 4,    // its group has no point tied in height (constraint 1 or 3)
  Indetermine_Non_Observe = 8,  // no measure, image or frame names it: no unknowns
};

// For every point (position 0 unused): Indetermine_Plani and Indetermine_Alti from the
// groups of points linked by the active measures that take part in the adjustment
// (codes 1 to 9 with a weight, image and frame measures). A point without such a measure
// is a group by itself.
std::vector<uint8_t> Points_Non_Rattaches(const Donnees& d);

// The names of the points marked in `marques`, separated by ", ", at most `nombre` of
// them followed by the count of the others.
std::string Noms_Marques(const Donnees& d, const std::vector<uint8_t>& marques, size_t nombre);

// Writes the block "Points non déterminés" into the listing, one line per held unknown of
// a point and one per point tied to no known point, and sets `NonDetermine`. Writes
// nothing when every point is determined. Unknowns of sensors are not named here (their
// calibration is said elsewhere).
void Liste_Points_Non_Determines(Donnees& d, const std::set<Inconnue_Bloquee>& bloquees);

inline constexpr const char* rsnondetermines = "Points non déterminés";
inline constexpr const char* rsinconnuebloquee = "Point %s : inconnue %s bloquée par le calcul, non déterminée";
inline constexpr const char* rsnonrattache = "Point %s : rattaché à aucun point connu en %s";
inline constexpr const char* rsnonrattaches = "Points rattachés à aucun point connu : %s";
inline constexpr const char* rsnonobserve =
    "Point %s : aucune mesure ne le vise, X, Y et Z non déterminés, écrit tel qu'il a été lu";
