#include "Etendu.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

uint64_t Bits_Double(double v) { return std::bit_cast<uint64_t>(v); }

}  // namespace

Etendu Etendu::Des_Octets(const uint8_t* octets) {
  Etendu e;
  std::memcpy(e.octets_.data(), octets, 10);
  return e;
}

Etendu Etendu::De(double valeur) {
  uint64_t b = Bits_Double(valeur);
  bool negatif = (b >> 63) != 0;
  int exposant_d = static_cast<int>((b >> 52) & 0x7FF);
  uint64_t fraction = b & ((uint64_t{1} << 52) - 1);
  uint64_t significande = 0;
  int exposant = 0;  // biased by 16383
  if (exposant_d == 0x7FF) {
    exposant = 0x7FFF;
    // An infinity keeps only the integer bit; a NaN is quiet, with its payload on top.
    significande = (uint64_t{1} << 63) | (fraction << 11);
    if (fraction != 0) significande |= uint64_t{1} << 62;
  } else if (exposant_d == 0 && fraction == 0) {
    exposant = 0;
    significande = 0;
  } else if (exposant_d == 0) {
    // A subnormal double is a normal extended real: shift its leading bit to bit 63.
    int decalage = std::countl_zero(fraction);
    significande = fraction << decalage;
    exposant = 1 - 1023 + 16383 - (decalage - 11);
  } else {
    significande = (uint64_t{1} << 63) | (fraction << 11);
    exposant = exposant_d - 1023 + 16383;
  }
  Etendu e;
  for (int i = 0; i < 8; ++i) e.octets_[i] = static_cast<uint8_t>(significande >> (8 * i));
  uint16_t haut = static_cast<uint16_t>(exposant) | (negatif ? 0x8000 : 0);
  e.octets_[8] = static_cast<uint8_t>(haut & 0xFF);
  e.octets_[9] = static_cast<uint8_t>(haut >> 8);
  return e;
}

bool Etendu::Fini() const {
  uint64_t significande = 0;
  for (int i = 0; i < 8; ++i) significande |= uint64_t{octets_[i]} << (8 * i);
  int exposant = (octets_[8] | (octets_[9] << 8)) & 0x7FFF;
  if (exposant == 0x7FFF) return false;
  if (exposant != 0 && (significande >> 63) == 0) return false;  // unnormal
  return true;
}

double Etendu::Valeur() const {
  uint64_t significande = 0;
  for (int i = 0; i < 8; ++i) significande |= uint64_t{octets_[i]} << (8 * i);
  int haut = octets_[8] | (octets_[9] << 8);
  bool negatif = (haut & 0x8000) != 0;
  int exposant = haut & 0x7FFF;
  double signe = negatif ? -1.0 : 1.0;
  if (exposant == 0x7FFF) {
    if ((significande << 1) == 0) return signe * std::numeric_limits<double>::infinity();
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (significande == 0) return signe * 0.0;
  if (exposant != 0 && (significande >> 63) == 0) return std::numeric_limits<double>::quiet_NaN();
  // Denormal extended reals (exponent 0) lie far below the smallest double.
  if (exposant == 0) return signe * 0.0;
  // value = significande * 2^(e - 63), e the unbiased exponent of bit 63.
  int e = exposant - 16383;
  // Bits of the significand that the double keeps at this exponent: 53 for a normal
  // result, fewer for a subnormal one. Rounding once, to nearest with ties to even.
  int garde = e >= -1022 ? 53 : 53 - (-1022 - e);
  if (garde <= 0) {
    // Below half of the smallest subnormal, or at most equal to it: 0 or 2^-1074.
    if (garde < 0) return signe * 0.0;
    // garde == 0: the value lies in [2^-1075, 2^-1074); it rounds up unless exactly half.
    bool moitie = significande == (uint64_t{1} << 63);
    return moitie ? signe * 0.0 : signe * std::ldexp(1.0, -1074);
  }
  int perte = 64 - garde;
  uint64_t garde_bits = significande >> perte;
  uint64_t reste = perte == 0 ? 0 : significande & ((uint64_t{1} << perte) - 1);
  uint64_t moitie = perte == 0 ? 0 : uint64_t{1} << (perte - 1);
  if (perte > 0 && (reste > moitie || (reste == moitie && (garde_bits & 1)))) ++garde_bits;
  // garde_bits holds at most 54 bits (a carry to the next power of two): exact in a double.
  return signe * std::ldexp(static_cast<double>(garde_bits), e - 63 + perte);
}

namespace date_carnet {

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t Jours_Depuis_1970(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void Date_Depuis_1970(int64_t z, int& annee, int& mois, int& jour) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  jour = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  annee = static_cast<int>(y + (mois <= 2));
}

const int64_t Jour_Zero = Jours_Depuis_1970(1899, 12, 30);

}  // namespace

int64_t Jours(int annee, int mois, int jour) { return Jours_Depuis_1970(annee, mois, jour) - Jour_Zero; }

bool Date_Valide(int annee, int mois, int jour) {
  if (annee < 1 || annee > 9999 || mois < 1 || mois > 12 || jour < 1) return false;
  static const int longueurs[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
  int n = longueurs[mois - 1] + (mois == 2 && bissextile ? 1 : 0);
  return jour <= n;
}

bool Heure_Valide(int heure, int minute, int seconde) {
  return heure >= 0 && heure < 24 && minute >= 0 && minute < 60 && seconde >= 0 && seconde < 60;
}

double Encode(int annee, int mois, int jour, int heure, int minute, int seconde) {
  double j = static_cast<double>(Jours(annee, mois, jour));
  double t = (heure * 3600000.0 + minute * 60000.0 + seconde * 1000.0) / 86400000.0;
  // Before 30 December 1899 the time of day still counts forward from the day's start,
  // away from zero.
  return j >= 0 ? j + t : j - t;
}

void Decode(double date, int& annee, int& mois, int& jour) {
  int64_t j = static_cast<int64_t>(std::trunc(date));
  Date_Depuis_1970(j + Jour_Zero, annee, mois, jour);
}

bool Dans_Limites(double date) {
  return std::isfinite(date) && date > static_cast<double>(Jours(1, 1, 1)) - 1 &&
         date < static_cast<double>(Jours(9999, 12, 31)) + 1;
}

}  // namespace date_carnet
