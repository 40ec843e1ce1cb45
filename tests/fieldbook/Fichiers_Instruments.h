// Small instrument files for the tests, written from the formats' public descriptions:
// fixed 16-character fields at given columns (Trimble DC, Sokkia SDR33).
#pragma once

#include <string>
#include <utility>
#include <vector>

// A record line: the 4 characters of type and flags, then each text at its 1-based column
// (right-aligned in 16 characters unless `gauche`), blanks between.
struct Champ_Colonne {
  int colonne;
  std::string texte;
  bool gauche = false;
  int largeur = 16;
};

inline std::string Enregistrement_Fixe(const std::string& type, const std::vector<Champ_Colonne>& champs) {
  std::string l = type;
  for (const Champ_Colonne& c : champs) {
    std::string t = c.texte;
    if (static_cast<int>(t.size()) < c.largeur)
      t = c.gauche ? t + std::string(c.largeur - t.size(), ' ') : std::string(c.largeur - t.size(), ' ') + t;
    size_t debut = static_cast<size_t>(c.colonne - 1);
    if (l.size() < debut) l.append(debut - l.size(), ' ');
    l.replace(debut, std::min(t.size(), l.size() - debut), t);
  }
  return l;
}

// A DC observation: station, target, slope distance, zenith angle, horizontal direction,
// code (column 101) and the three precisions (m, gon, gon).
inline std::string D9(const char* faces, const std::string& station, const std::string& vise, const std::string& d,
                      const std::string& v, const std::string& hz, const std::string& code = "",
                      const std::string& pd = "", const std::string& pv = "", const std::string& ph = "") {
  return Enregistrement_Fixe(std::string("D9") + faces, {{5, station, true},
                                                          {21, vise, true},
                                                          {37, d},
                                                          {53, v},
                                                          {69, hz},
                                                          {101, code, false, 1},
                                                          {102, pd},
                                                          {118, pv},
                                                          {134, ph}});
}
