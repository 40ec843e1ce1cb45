// Angle units of the projects: grades, sexagesimal degrees written DD.MMSSss and decimal
// degrees. Angles are held in radians and converted on input and output only. The adjustment
// and the approximate-coordinates programs share these conversions and the constant π.
#pragma once

#include <cstdint>

inline constexpr double Pi = 3.141592653589793;
inline constexpr double Deux_Pi = 6.283185307179586;

// Codes of the angle unit of a project.
inline constexpr int32_t Unite_Angle_Grade = 1;
inline constexpr int32_t Unite_Angle_Sexagesimale = 2;
inline constexpr int32_t Unite_Angle_Degre = 3;

// Nearest integer, a half going to the even neighbour, whatever the rounding mode of the
// floating-point unit.
double Arrondi_Pair(double v);

double Grade_Vers_Radian(double g);
double Radian_Vers_Grade(double r);
double Degre_Vers_Radian(double d);
double Radian_Vers_Degre(double r);

// DD.MMSSss to radians: the value is rounded to the millionth (hundredths of a second,
// halves to even), then cut into degrees, minutes and hundredths of seconds, each with the
// sign of the whole. Minutes and seconds are not limited to 59 (10.5960 is 11 degrees).
double Sexa_Vers_Radian(double x);
// Radians to DD.MMSSss; seconds above 59.999 carry into the minutes, 60 minutes into the
// degrees. The seconds keep their fraction.
double Radian_Vers_Sexa(double r);

// True for the unit codes 1, 2 and 3.
bool Unite_Angle_Valide(int32_t unite);
// Converts `valeur` from the unit `unite` to radians (`vers_radian`) or back. A unit code
// other than 1, 2 or 3 leaves the value unchanged: callers check the code first
// (Unite_Angle_Valide) and report it.
double Convertit_Angle(double valeur, bool vers_radian, int32_t unite);
