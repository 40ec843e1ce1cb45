// The values that a program reads from a file or takes from a typed field, checked where
// they enter: finite, and plausible for their kind once converted to the program's units.
// One check per kind of value, shared by the programs, so that no computation starts from
// an absurd number and no output ever holds one.
//
// Two families of kinds. The values of the coordinate and observation files, in metres and
// radians, are valid within the sizes a survey can hold (`Coordonnee_Valide` and its kin):
// the adjustment and the approximate coordinates read them. The readings of an instrument
// (a field book's angles, distances and heights, typed or imported) are held to what an
// instrument can measure, far narrower (`Refus_Angle` and its kin), each with the phrase that
// tells the person why a reading is left out.
#pragma once

#include <cmath>
#include <string>

#include "Angles.h"

namespace plateforme {

// ---- Values of the coordinate and observation files (metres, radians) ----

// The largest size of a coordinate, in metres (a projection's origin included): no grid
// puts a site farther from its own origin, and beyond it a local system loses the digits
// of its points (or overflows) while its tied points still seem to hold.
inline constexpr double Coordonnee_Maximale = 1e8;
// A length, in metres: a distance, a height difference, the height of an instrument or of
// a target. None of them goes beyond the size of the coordinates.
inline constexpr double Longueur_Mesure_Maximale = Coordonnee_Maximale;
// An angle, in radians: a thousand turns. Readings and bearings are given within a turn or
// two; far beyond, a value has lost the digits that a direction needs.
inline constexpr double Angle_Maximal = 1000 * Deux_Pi;
// A standard deviation, in metres: a point given weakly may carry hundreds of metres, and
// none goes beyond the size of the coordinates (the files that write one widen its column).
inline constexpr double Ecart_Type_Maximal = Coordonnee_Maximale;

// X, Y or Z of a point, or of the projection's origin.
inline bool Coordonnee_Valide(double v) { return std::isfinite(v) && std::fabs(v) <= Coordonnee_Maximale; }
// A height difference, an instrument or target height: signed.
inline bool Longueur_Valide(double v) { return std::isfinite(v) && std::fabs(v) <= Longueur_Mesure_Maximale; }
// A distance between two points: not negative.
inline bool Distance_Valide(double v) { return Longueur_Valide(v) && v >= 0; }
// A direction reading, a zenith angle or a bearing, in radians.
inline bool Angle_Valide(double v) { return std::isfinite(v) && std::fabs(v) <= Angle_Maximal; }
// The standard deviation of a coordinate.
inline bool Ecart_Type_Valide(double v) { return std::isfinite(v) && v >= 0 && v <= Ecart_Type_Maximal; }

// ---- Readings of an instrument (field book) ----

// The limits of the kinds.
inline constexpr double Tour_Gon = 400;              // an angle lies within one turn
inline constexpr double Distance_Lue_Maximale = 100000;  // m: a distance is above 0 and below 100 km
inline constexpr double Hauteur_Lue_Maximale = 1000;     // m: a height above its mark, within ±1000 m

// Each gives why the value cannot be taken (a phrase for the person, in French, naming the
// value and the limit), or an empty text when it can.
// An angle, in a unit of which `tour` make a turn (400 gon, 360 degrees, 2π radians),
// named `unite`: finite, and from minus one turn to one turn.
std::string Refus_Angle(double valeur, double tour = Tour_Gon, const char* unite = "gon");
// A distance in metres: finite, above 0 and below 100 km.
std::string Refus_Distance(double metres);
// The height of an instrument or a target above its mark, in metres: finite, within
// ±1000 m.
std::string Refus_Hauteur(double metres);

inline bool Angle_Plausible(double valeur, double tour = Tour_Gon) { return Refus_Angle(valeur, tour).empty(); }
inline bool Distance_Plausible(double metres) { return Refus_Distance(metres).empty(); }
inline bool Hauteur_Plausible(double metres) { return Refus_Hauteur(metres).empty(); }

// A number as short as it can be written and read back to the same value, in plain digits
// from 0.0001 to 10 000 000 ("-0.5", "42949.672"), with an exponent beyond ("1e+11"), for
// the messages.
std::string Texte_Court(double valeur);

}  // namespace plateforme
