/*
 * Implements the cursor over a project file's text and the reading of its first nine lines.
 * Numbers are read word by word, and a line is skipped after each one. The three names are read as
 * whole lines. The origin line is kept both as three values and as its raw text.
 */
#include "Projet.h"

#include "Nombres.h"

namespace plateforme {

// Blanks include CR and LF, so a number may sit on a later line than expected. The word ends at
// the first blank.
bool Curseur_Projet::Mot(std::string& mot) {
  while (i_ < t_.size() && Blanc(t_[i_])) ++i_;
  size_t debut = i_;
  while (i_ < t_.size() && !Blanc(t_[i_])) ++i_;
  mot.assign(t_.substr(debut, i_ - debut));
  return !mot.empty();
}

bool Curseur_Projet::Entier(int32_t& v) {
  std::string mot;
  // The whole word must be an integer, so "1.5" or "12x" fails even though the word was consumed.
  return Mot(mot) && Lit_Entier(mot, v);
}

bool Curseur_Projet::Reel(double& v) {
  std::string mot;
  return Mot(mot) && Lit_Reel(mot, v);
}

void Curseur_Projet::Ligne_Suivante() {
  size_t lf = t_.find('\n', i_);
  i_ = lf == std::string_view::npos ? t_.size() : lf + 1;
}

bool Curseur_Projet::Ligne(std::string& ligne) {
  if (i_ >= t_.size()) return false;
  size_t lf = t_.find('\n', i_);
  size_t fin = lf == std::string_view::npos ? t_.size() : lf;
  ligne.assign(t_.substr(i_, fin - i_));
  // Only one trailing CR is removed. Other trailing blanks stay in the name.
  if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
  i_ = lf == std::string_view::npos ? t_.size() : lf + 1;
  return true;
}

bool Curseur_Projet::Reste() const {
  for (size_t k = i_; k < t_.size(); ++k)
    if (!Blanc(t_[k])) return true;
  return false;
}

namespace {

// The two readers are told apart by size: a 4-byte type is read as an integer and a double as a
// real.
template <typename T>
bool Nombre(Curseur_Projet& c, T& v, bool fin_vaut_zero) {
  // With fin_vaut_zero, running out of text yields 0 and leaves the cursor where it is.
  if (fin_vaut_zero && !c.Reste()) {
    v = 0;
    return true;
  }
  if constexpr (sizeof(T) == sizeof(int32_t))
    return c.Entier(v);
  else
    return c.Reel(v);
}

bool Ligne(Curseur_Projet& c, std::string& ligne, bool fin_vaut_zero) {
  if (c.Ligne(ligne)) return true;
  ligne.clear();
  return fin_vaut_zero;
}

}  // namespace

bool Lit_Lignes_Projet(Curseur_Projet& c, Lignes_Projet& l, bool fin_vaut_zero) {
  l.Lues = 0;
  auto nombre = [&](auto& v) {
    if (!Nombre(c, v, fin_vaut_zero)) return false;
    // After each number the rest of its line is dropped. This leaves the cursor at the start of
    // the next line, so the names that follow are read whole.
    c.Ligne_Suivante();
    ++l.Lues;
    return true;
  };
  auto ligne = [&](std::string& s) {
    if (!Ligne(c, s, fin_vaut_zero)) return false;
    ++l.Lues;
    return true;
  };
  if (!nombre(l.Version) || !nombre(l.UniteAngle) || !nombre(l.NbChiffres) || !nombre(l.Latitude) ||
      !nombre(l.CoefRefraction) || !ligne(l.NomCoordonnees) || !ligne(l.NomObservations) || !ligne(l.NomSortie))
    return false;
  l.Origine_Presente = false;
  l.Texte_Origine.clear();
  if (!c.Reste()) return true;
  const size_t debut = c.Position();
  for (double& v : l.Origine)
    if (!Nombre(c, v, fin_vaut_zero)) return false;
  c.Ligne_Suivante();
  std::string_view texte = c.Texte(debut, c.Position());
  if (!texte.empty() && texte.back() == '\n') texte.remove_suffix(1);
  if (!texte.empty() && texte.back() == '\r') texte.remove_suffix(1);
  l.Texte_Origine.assign(texte);
  l.Origine_Presente = true;
  ++l.Lues;
  return true;
}

}  // namespace plateforme
