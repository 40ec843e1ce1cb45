// The values that a program reads from a file or takes from a typed field, checked where
// they enter: finite, and plausible for their kind once converted to the program's units.
// One check per kind of value, shared by the programs, so that no computation starts from
// an absurd number and no output ever holds one.
#pragma once

#include <string>

namespace plateforme {

// The limits of the kinds.
inline constexpr double Tour_Gon = 400;              // an angle lies within one turn
inline constexpr double Distance_Maximale = 100000;  // m: a distance is above 0 and below 100 km
inline constexpr double Hauteur_Maximale = 1000;     // m: a height above its mark, within ±1000 m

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
