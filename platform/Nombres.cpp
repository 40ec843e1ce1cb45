/*
 * Reads and writes numbers in text the same way whatever the locale. The readers check the whole
 * text against a fixed grammar by hand, then convert it with std::from_chars, which ignores the
 * locale. The writers build fixed and exponent forms with std::to_chars and pad them with
 * A_Droite. Format_Colonne and Format_Dans_Colonne both start from Format_Fixe and differ only in
 * how they handle a text too wide for its column.
 */
#include "Nombres.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace plateforme {

namespace {

bool Est_Chiffre(char c) { return c >= '0' && c <= '9'; }

// Checks the grammar [sign] digits [. digits] [(E|e) [sign] digits], with at least one
// digit in the mantissa, and returns the position where the mantissa starts (after the sign).
bool Grammaire_Reelle(std::string_view t, bool& negatif, size_t& debut) {
  // Digits before and after the '.' are counted together, so "5.", ".5" and "5" pass, while "."
  // and "+.e3" fail at the check on chiffres.
  size_t i = 0;
  negatif = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negatif = t[i] == '-';
    ++i;
  }
  debut = i;
  size_t chiffres = 0;
  while (i < t.size() && Est_Chiffre(t[i])) ++i, ++chiffres;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && Est_Chiffre(t[i])) ++i, ++chiffres;
  }
  if (chiffres == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exposant = 0;
    while (i < t.size() && Est_Chiffre(t[i])) ++i, ++exposant;
    // An 'E' with no digit after it, as in "1E" or "1E+", fails rather than reading as 1.
    if (exposant == 0) return false;
  }
  // Anything left over, trailing blanks included, makes the text fail.
  return i == t.size();
}

// Skips only spaces and tabs at the front. A CR or LF there is not skipped, so the text fails the
// grammar.
std::string_view Sans_Blancs_Devant(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  return t.substr(i);
}

}  // namespace

bool Lit_Reel(std::string_view texte, double& valeur) {
  valeur = 0;
  std::string_view t = Sans_Blancs_Devant(texte);
  bool negatif;
  size_t debut;
  if (!Grammaire_Reelle(t, negatif, debut)) return false;
  // from_chars takes neither a leading '+' nor a mantissa that starts with '.' after a
  // sign; it does take ".5" and "5.", which the grammar above allows.
  double v = 0;
  // The conversion starts at debut, past the sign, and the sign is put back at the end. from_chars
  // is strict, so the grammar has already settled what the text may hold.
  auto [fin, erreur] = std::from_chars(t.data() + debut, t.data() + t.size(), v);
  if (erreur == std::errc::result_out_of_range) {
    // Underflow gives 0; an overflow is not a number these files can hold.
    size_t e = t.find_first_of("eE");
    // The grammar guarantees a digit after any 'E', so t[e + 1] exists. A '-' there means the
    // value underflowed: "1e-400" reads as 0, while "1e400" fails.
    if (e == std::string_view::npos || t[e + 1] != '-') return false;
    v = 0;
  } else if (erreur != std::errc() || fin != t.data() + t.size()) {
    return false;
  }
  valeur = negatif ? -v : v;
  return true;
}

bool Lit_Entier(std::string_view texte, int32_t& valeur) {
  valeur = 0;
  std::string_view t = Sans_Blancs_Devant(texte);
  size_t i = 0;
  bool negatif = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negatif = t[i++] == '-';
  if (i == t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (!Est_Chiffre(t[i])) return false;
    v = v * 10 + (t[i] - '0');
    // The digits are read as if positive, so 2147483648 is let through for "-2147483648". As an
    // example, "-2147483648" becomes -2147483648 and is kept, while "+2147483648" passes this
    // check and is refused by the max check after the sign is applied.
    if (v > 2147483648LL) return false;
  }
  if (negatif) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) return false;
  valeur = static_cast<int32_t>(v);
  return true;
}

std::string A_Droite(std::string_view texte, int largeur) {
  std::string r;
  // A text already at least as wide as largeur is returned whole, never cut.
  if (static_cast<int>(texte.size()) < largeur) r.assign(largeur - texte.size(), ' ');
  r.append(texte);
  return r;
}

std::string A_Gauche(std::string_view texte, int largeur) {
  std::string r(texte);
  if (static_cast<int>(r.size()) < largeur) r.append(largeur - r.size(), ' ');
  return r;
}

std::string Format_Fixe(double valeur, int largeur, int decimales) {
  char tampon[400];
  if (std::isnan(valeur)) return A_Droite("Nan", largeur);
  if (std::isinf(valeur)) return A_Droite(valeur > 0 ? "+Inf" : "-Inf", largeur);
  // The text is right-aligned after conversion. A value or precision whose text does not fit in
  // tampon fails the conversion and gives "?".
  auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur,
                                     std::chars_format::fixed, decimales);
  if (erreur != std::errc()) return A_Droite("?", largeur);
  std::string_view t(tampon, fin - tampon);
  // "-0.000" is printed as printf prints it: keep the sign of a negative value.
  return A_Droite(t, largeur);
}

std::string Format_Colonne(double valeur, int largeur, int decimales) {
  if (!std::isfinite(valeur)) return std::string(static_cast<size_t>(std::max(largeur, 1)), '*');
  std::string t = Format_Fixe(valeur, largeur, decimales);
  // A text wider than the column gets one leading blank. For example, with largeur 10,
  // "1234567.890" (11 characters) becomes " 1234567.890" so that it stays apart from the column
  // before.
  if (largeur > 0 && static_cast<int>(t.size()) > largeur) return ' ' + t;
  return t;
}

std::string Format_Dans_Colonne(double valeur, int largeur, int decimales) {
  // The column is at least one character wide. For example, with largeur 8, "123456.789" (10
  // characters) is replaced by "********".
  const size_t colonne = static_cast<size_t>(std::max(largeur, 1));
  if (!std::isfinite(valeur)) return std::string(colonne, '*');
  std::string t = Format_Fixe(valeur, largeur, decimales);
  return t.size() > colonne ? std::string(colonne, '*') : t;
}

std::string Format_Entier(long long valeur, int largeur) {
  char tampon[32];
  // Any long long fits in 32 characters, so the conversion cannot fail here.
  auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur);
  (void)erreur;
  return A_Droite(std::string_view(tampon, fin - tampon), largeur);
}

std::string Format_Exposant(double valeur, int chiffres, int chiffres_exposant) {
  // A negative zero keeps the blank because it compares equal to 0.
  std::string r(1, std::signbit(valeur) && valeur != 0 ? '-' : ' ');
  if (!std::isfinite(valeur)) {
    r += std::isnan(valeur) ? "Nan" : "Inf";
    return r;
  }
  char tampon[64];
  // Precision chiffres - 1 after the leading digit gives chiffres significant digits. For 1234.5
  // with 10 and 2, this gives "1.234500000e+03".
  auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(valeur),
                                     std::chars_format::scientific, chiffres - 1);
  (void)erreur;
  std::string_view t(tampon, fin - tampon);  // d.ddddde+XX
  size_t e = t.find('e');
  r.append(t.substr(0, e));
  int exposant = 0;
  // The exponent's digits start two past the 'e', after its sign. Continuing the example, "03"
  // gives 3, which is padded back to "03", giving " 1.234500000E+03" (16 characters).
  std::from_chars(t.data() + e + 2, t.data() + t.size(), exposant);
  // Zero is always written with exponent "+" and 0, padded to the asked width.
  if (valeur == 0) exposant = 0;
  r += 'E';
  r += t[e + 1] == '-' && valeur != 0 ? '-' : '+';
  std::string ex = Format_Entier(exposant);
  if (static_cast<int>(ex.size()) < chiffres_exposant) ex.insert(0, chiffres_exposant - ex.size(), '0');
  r += ex;
  return r;
}

}  // namespace plateforme
