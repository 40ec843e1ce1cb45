#include "Angles.h"

#include <cmath>

double Grade_Vers_Radian(double g) { return g * Pi / 200.0; }
double Radian_Vers_Grade(double r) { return r * 200.0 / Pi; }
double Degre_Vers_Radian(double d) { return d * Pi / 180.0; }
double Radian_Vers_Degre(double r) { return r * 180.0 / Pi; }

double Arrondi_Pair(double v) {
  double bas = std::floor(v);
  double reste = v - bas;
  if (reste > 0.5) return bas + 1.0;
  if (reste < 0.5) return bas;
  return std::fmod(bas, 2.0) == 0.0 ? bas : bas + 1.0;
}

double Sexa_Vers_Radian(double x) {
  const double v = x * 1000000.0;
  // Held in 64 bits: the whole range of sensible angles and far beyond. A value outside
  // 64 bits (or not finite) has no minutes to speak of and is taken as decimal degrees.
  if (!(std::fabs(v) < 9.0e18)) return Degre_Vers_Radian(x);
  const int64_t i = static_cast<int64_t>(Arrondi_Pair(v));
  const int64_t deg = i / 1000000;  // truncated toward zero: every part keeps the sign
  const int64_t reste = i - deg * 1000000;
  const int64_t min = reste / 10000;
  const int64_t sec = reste - min * 10000;  // hundredths of a second
  const double degres =
      (static_cast<double>(sec) / 100.0) / 3600.0 + (static_cast<double>(min) / 60.0 + static_cast<double>(deg));
  return Degre_Vers_Radian(degres);
}

double Radian_Vers_Sexa(double r) {
  const double signe = r < 0 ? -1.0 : 1.0;
  const double a = Radian_Vers_Degre(signe * r);
  double deg = std::trunc(a);
  const double m = (a - deg) * 60.0;
  double s = (m - std::trunc(m)) * 60.0;
  double min = std::trunc(m);
  if (s > 59.999) {
    s = 0.0;
    min += 1.0;
    if (min == 60.0) {
      min = 0.0;
      deg += 1.0;
    }
  }
  return signe * (s / 10000.0 + (deg + min / 100.0));
}

bool Unite_Angle_Valide(int32_t unite) { return unite >= 1 && unite <= 3; }

double Convertit_Angle(double valeur, bool vers_radian, int32_t unite) {
  switch (unite) {
    case Unite_Angle_Grade:
      return vers_radian ? Grade_Vers_Radian(valeur) : Radian_Vers_Grade(valeur);
    case Unite_Angle_Sexagesimale:
      return vers_radian ? Sexa_Vers_Radian(valeur) : Radian_Vers_Sexa(valeur);
    case Unite_Angle_Degre:
      return vers_radian ? Degre_Vers_Radian(valeur) : Radian_Vers_Degre(valeur);
    default:
      return valeur;
  }
}
