// The project file ("qlx") that the adjustment and the approximate-coordinates programs
// share: one value a line, the three names as whole lines, the projection origin's three
// coordinates on line 9. Both programs read its lines alike; each keeps its own writer and
// its own rules about the values.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "Valeurs.h"

namespace plateforme {

// Reads a project file the way text reading does: a number skips blanks and line ends
// before it and ends at the next blank or line end.
class Curseur_Projet {
 public:
  explicit Curseur_Projet(std::string_view t) : t_(t) {}

  // The next word; false when only blanks and line ends remain.
  bool Mot(std::string& mot);
  bool Entier(int32_t& v);  // the next word as an integer
  bool Reel(double& v);     // the next word as a real
  // Goes past the end of the current line.
  void Ligne_Suivante();
  // The rest of the current line, without its CR LF or LF (other bytes, trailing blanks
  // included, are kept); false at the end of the text.
  bool Ligne(std::string& ligne);
  // Something else than blanks and line ends remains.
  bool Reste() const;
  // The text from the cursor to the end, as it is.
  std::string_view Suite() const { return t_.substr(i_); }
  size_t Position() const { return i_; }
  std::string_view Texte(size_t debut, size_t fin) const { return t_.substr(debut, fin - debut); }

 private:
  static bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  std::string_view t_;
  size_t i_ = 0;
};

// Lines 1 to 9 of a project file as they were read, before either program's rules.
struct Lignes_Projet {
  int32_t Version = 0;         // line 1
  int32_t UniteAngle = 0;      // line 2
  int32_t NbChiffres = 0;      // line 3
  double Latitude = 0;         // line 4
  double CoefRefraction = 0;   // line 5
  std::string NomCoordonnees;  // line 6, whole
  std::string NomObservations; // line 7, whole
  std::string NomSortie;       // line 8, whole
  bool Origine_Presente = false;  // line 9 was there and read
  double Origine[3] = {0, 0, 0};
  std::string Texte_Origine;      // line 9 as written, without its line end
  // How many values were read, in order: 1 to 8 for lines 1 to 8, 9 with the origin.
  int32_t Lues = 0;
};

// Reads lines 1 to 9 from `c`, each number followed by a skip to the end of its line; the
// origin is read only when something else than blanks and line ends remains after line 8.
// Stops at the first value that cannot be read (false), those before it kept in `l`.
// With `fin_vaut_zero`, a number asked for at the very end of the text reads as 0 and a
// line as an empty text, without failing (the approximate-coordinates program's rule);
// otherwise the end of the text fails. The cursor is left after line 9 (after line 8 when
// there is no origin line).
bool Lit_Lignes_Projet(Curseur_Projet& c, Lignes_Projet& l, bool fin_vaut_zero);

// A coordinate of the projection origin (line 9) is a coordinate like any other: within
// Coordonnee_Maximale of 0.
inline constexpr double Origine_Maximale = Coordonnee_Maximale;
inline bool Origine_Valide(double v) { return Coordonnee_Valide(v); }

}  // namespace plateforme
