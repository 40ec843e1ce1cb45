// Numbers in the text files: read and written with '.' as the decimal separator,
// whatever the locale the process runs under.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plateforme {

// A real as the readers accept it: leading blanks, an optional sign, digits with an
// optional '.', an optional exponent "E"/"e" with an optional sign; nothing else may
// follow. On failure the value is 0 and the result false.
bool Lit_Reel(std::string_view texte, double& valeur);

// An integer: leading blanks, an optional sign, digits; nothing else ("1.5" fails).
// Values outside 32 bits fail.
bool Lit_Entier(std::string_view texte, int32_t& valeur);

// Fixed notation as "%*.*f" would give under the "C" locale: right-aligned in `largeur`
// characters (never cut), `decimales` decimals, rounded to nearest.
std::string Format_Fixe(double valeur, int largeur, int decimales);

// A number in a column of a listing: Format_Fixe when its text fits in `largeur`
// characters. A finite value whose text does not fit widens its column, a blank before it
// so that it never touches the value before (a national grid's Y in a column made for
// local coordinates); a value that is not finite fills the column with '*'.
std::string Format_Colonne(double valeur, int largeur, int decimales);

// A number in a column that another follows without a blank: Format_Fixe when its text fits
// in `largeur` characters, else (too wide, or not finite) the column filled with '*', so
// that no number runs into the next one.
std::string Format_Dans_Colonne(double valeur, int largeur, int decimales);

// "%*d": right-aligned decimal integer.
std::string Format_Entier(long long valeur, int largeur = 0);

// The run time's default exponent form: a sign position (blank or '-'), one digit, '.',
// `chiffres` - 1 digits, 'E', the exponent's sign and `chiffres_exposant` digits.
// 10 significant digits and 2 exponent digits give the 16 characters of a 32-bit real,
// 17 and 3 give the 24 characters of a 64-bit real.
std::string Format_Exposant(double valeur, int chiffres, int chiffres_exposant);

// Right- or left-aligned text in a field (never cut).
std::string A_Droite(std::string_view texte, int largeur);
std::string A_Gauche(std::string_view texte, int largeur);

}  // namespace plateforme
