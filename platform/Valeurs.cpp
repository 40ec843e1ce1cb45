/*
 * Implements the instrument-reading checks, which return an empty text when a value is accepted,
 * and the short number text used in their messages.
 */
#include "Valeurs.h"

#include <charconv>
#include <cmath>

namespace plateforme {

std::string Texte_Court(double valeur) {
  if (std::isnan(valeur)) return "Nan";
  if (std::isinf(valeur)) return valeur > 0 ? "+Inf" : "-Inf";
  char t[40];
  // Plain digits for the values of a survey, an exponent for the others.
  const double a = std::fabs(valeur);
  // Zero stays in fixed form and prints as "0". For example, 1e11 gives "1e+11" and 0.5 gives
  // "0.5".
  const auto forme = a != 0 && (a >= 1e7 || a < 1e-4) ? std::chars_format::scientific : std::chars_format::fixed;
  // Without a precision, to_chars gives the shortest text that reads back to the same double.
  auto [fin, erreur] = std::to_chars(t, t + sizeof t, valeur, forme);
  if (erreur != std::errc()) return "?";
  return std::string(t, fin);
}

std::string Refus_Angle(double valeur, double tour, const char* unite) {
  const std::string u = unite;
  // Only finite values are compared, so NaN never reaches a message with digits.
  if (!std::isfinite(valeur)) return "angle non numérique";
  if (std::fabs(valeur) > tour)
    return "angle de " + Texte_Court(valeur) + " " + u + ", au-delà d'un tour (" + Texte_Court(tour) + " " + u + ")";
  return {};
}

std::string Refus_Distance(double metres) {
  if (!std::isfinite(metres)) return "distance non numérique";
  // Written as !(metres > 0) so that zero and negative values are both refused, with the value
  // named.
  if (!(metres > 0)) return "distance de " + Texte_Court(metres) + " m, qui n'est pas positive";
  // The limit itself, 100000 m, is refused.
  if (!(metres < Distance_Lue_Maximale)) return "distance de " + Texte_Court(metres) + " m, au-delà de 100 km";
  return {};
}

std::string Refus_Hauteur(double metres) {
  if (!std::isfinite(metres)) return "hauteur non numérique";
  if (std::fabs(metres) > Hauteur_Lue_Maximale)
    return "hauteur de " + Texte_Court(metres) + " m, au-delà de ±1000 m";
  return {};
}

}  // namespace plateforme
