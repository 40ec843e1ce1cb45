// The binary number forms of the field-book file, read and written by explicit byte
// arithmetic so that every compiler gives the same bytes, whatever its `long double`:
// the 80-bit x87 extended real (64-bit significand with an explicit integer bit, 15-bit
// exponent biased by 16383, sign) and the date as days since 30 December 1899.
#pragma once

#include <array>
#include <cstdint>

// An 80-bit extended real kept as its 10 bytes (little-endian). A value read from a file
// keeps all 64 bits of its significand until it is replaced; `Valeur` rounds it to the
// nearest double, and `De` stores a double exactly.
class Etendu {
 public:
  Etendu() = default;
  static Etendu De(double valeur);
  static Etendu Des_Octets(const uint8_t* octets);

  double Valeur() const;
  const std::array<uint8_t, 10>& Octets() const { return octets_; }
  // Not a number, an infinity, or a form the x87 refuses (an integer bit of 0 under a
  // non-zero exponent).
  bool Fini() const;

  bool operator==(const Etendu&) const = default;

 private:
  std::array<uint8_t, 10> octets_{};
};

// Dates as days since 30 December 1899, the fraction being the time of day.
namespace date_carnet {

// Days from 30 December 1899 to the given day of the proleptic Gregorian calendar.
int64_t Jours(int annee, int mois, int jour);
// False when the day does not exist (month 13, 30 February, year 0).
bool Date_Valide(int annee, int mois, int jour);
bool Heure_Valide(int heure, int minute, int seconde);
// A date and time of day (milliseconds 0) as the field book stores it.
double Encode(int annee, int mois, int jour, int heure = 0, int minute = 0, int seconde = 0);
// The calendar day of a stored date (its whole part).
void Decode(double date, int& annee, int& mois, int& jour);
// The range of dates the program shows: 1 January 1 to 31 December 9999.
bool Dans_Limites(double date);

}  // namespace date_carnet
