// The field book written as an observation file for the adjustment and the approximate
// coordinates: per measurement a horizontal line (code 7 when it opens a round, else 5), a
// zenith line (6) and a distance line (2 horizontal, else 3), angles in gon.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "Carnet.h"

// One measure line without its end: code (2), station (10), target (10), value (12),
// constant sigma (10), proportional sigma (12; the exponent form " 3.000E-0006" for a
// distance), the two heights (10 each), numbers with 4 decimals. A field that fills its
// width is preceded by a blank, so that the line always splits into its eight fields.
std::string Ligne_Observation(int code, std::string_view station, std::string_view vise, double valeur,
                              double sigma_constant, double sigma_proportionnel, bool exposant,
                              double hauteur_station, double hauteur_vise);

// Writes every measurement of the tree, in tree order, to `chemin` (Windows-1252 names,
// CR LF), directions within one turn. A measurement whose names cannot split into fields,
// or whose values are not finite or not plausible (an angle beyond one turn, a distance
// not above 0 or beyond 100 km, a height beyond ±1000 m), is left out and listed to the
// person. An export that would hold no measure says so and writes nothing (false). The
// old file is replaced only by a complete new one; a failure is reported and returns
// false. It is refused when it would replace a field book loaded or saved in this
// sitting, and asks before replacing another existing file.
bool ExporteObservations(Carnet& c, Interface_Carnex& ui, const std::filesystem::path& chemin);
