// What a value read from a file or typed may be, kind by kind, once converted to the
// programs' units (metres, radians): a number (never NaN nor an infinity) in the range that
// a survey can hold. Each program checks a value where it enters with the helper of its
// kind, so that no computation starts from an absurd number and no output ever holds one.
#pragma once

#include <cmath>

#include "Angles.h"

namespace plateforme {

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
// A standard deviation, in metres: below 100, where it keeps a blank before it in the
// columns of the coordinate files.
inline constexpr double Ecart_Type_Maximal = 100;

// X, Y or Z of a point, or of the projection's origin.
inline bool Coordonnee_Valide(double v) { return std::isfinite(v) && std::fabs(v) <= Coordonnee_Maximale; }
// A height difference, an instrument or target height: signed.
inline bool Longueur_Valide(double v) { return std::isfinite(v) && std::fabs(v) <= Longueur_Mesure_Maximale; }
// A distance between two points: not negative.
inline bool Distance_Valide(double v) { return Longueur_Valide(v) && v >= 0; }
// A direction reading, a zenith angle or a bearing, in radians.
inline bool Angle_Valide(double v) { return std::isfinite(v) && std::fabs(v) <= Angle_Maximal; }
// The standard deviation of a coordinate.
inline bool Ecart_Type_Valide(double v) { return std::isfinite(v) && v >= 0 && v < Ecart_Type_Maximal; }

}  // namespace plateforme
