// What the tests read back from a drawing of the network: its elements and their
// attributes, as text, and its rendering by a real SVG renderer (rsvg-convert).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Nombres.h"

namespace lecture_svg {

namespace fs = std::filesystem;

// Every start tag `<nom ...>` of the document, whole, in document order.
inline std::vector<std::string> Elements(const std::string& svg, const std::string& nom) {
  std::vector<std::string> r;
  const std::string debut = "<" + nom + " ";
  for (size_t p = svg.find(debut); p != std::string::npos; p = svg.find(debut, p + 1)) {
    const size_t fin = svg.find('>', p);
    if (fin == std::string::npos) break;
    r.push_back(svg.substr(p, fin - p + 1));
  }
  return r;
}

// The value of attribute `nom` of a start tag; `trouve` false when it has none.
inline std::string Attribut(const std::string& element, const std::string& nom, bool* trouve = nullptr) {
  const std::string cle = " " + nom + "=\"";
  const size_t p = element.find(cle);
  if (trouve) *trouve = p != std::string::npos;
  if (p == std::string::npos) return {};
  const size_t debut = p + cle.size();
  return element.substr(debut, element.find('"', debut) - debut);
}

inline double Reel(const std::string& texte) {
  double v = 0;
  EXPECT_TRUE(plateforme::Lit_Reel(texte, v)) << "« " << texte << " »";
  return v;
}

inline double Attribut_Reel(const std::string& element, const std::string& nom) {
  bool trouve = false;
  const std::string t = Attribut(element, nom, &trouve);
  EXPECT_TRUE(trouve) << nom << " in " << element;
  return Reel(t);
}

// The two numbers of "translate(x y)" in a tag's transform.
inline std::pair<double, double> Translation(const std::string& element) {
  const std::string t = Attribut(element, "transform");
  const size_t p = t.find("translate(");
  EXPECT_NE(p, std::string::npos) << element;
  if (p == std::string::npos) return {0, 0};
  std::istringstream flux(t.substr(p + 10));
  std::string x, y;
  flux >> x >> y;
  if (!y.empty() && y.back() == ')') y.pop_back();
  return {Reel(x), Reel(y)};
}

// rsvg-convert on the PATH, as an executable file.
inline bool Rsvg_Disponible() {
  const char* chemin = std::getenv("PATH");
  if (!chemin) return false;
  std::string liste = chemin;
  size_t debut = 0;
  while (debut <= liste.size()) {
    const size_t fin = std::min(liste.find(':', debut), liste.size());
    const fs::path f = fs::path(liste.substr(debut, fin - debut)) / "rsvg-convert";
    std::error_code ec;
    if (fin > debut && fs::is_regular_file(f, ec)) return true;
    debut = fin + 1;
  }
  return false;
}

// Where rsvg-convert is missing, the rendering tests stop: they fail in CI (where
// .ci/run installs it and sets CI), and are skipped elsewhere with the reason.
#define EXIGE_RSVG()                                                                    \
  do {                                                                                  \
    if (!lecture_svg::Rsvg_Disponible()) {                                              \
      if (std::getenv("CI")) FAIL() << "rsvg-convert is not on the PATH (librsvg2-bin)"; \
      GTEST_SKIP() << "rsvg-convert is not on the PATH (librsvg2-bin)";                  \
    }                                                                                   \
  } while (0)

// Renders `svg` into the PNG `png`: the exit status of rsvg-convert, what it wrote on its
// error output in `erreurs`.
inline int Rend_Png(const fs::path& svg, const fs::path& png, std::string& erreurs) {
  const fs::path err = fs::path(png).replace_extension(".err");
  const std::string commande = "rsvg-convert -f png -o '" + png.string() + "' '" + svg.string() + "' 2> '" +
                               err.string() + "'";
  const int statut = std::system(commande.c_str());
  std::ifstream f(err, std::ios::binary);
  std::ostringstream t;
  t << f.rdbuf();
  erreurs = t.str();
  return statut;
}

// A file that starts as a PNG does.
inline bool Est_Png(const fs::path& png) {
  std::ifstream f(png, std::ios::binary);
  char entete[8] = {};
  f.read(entete, 8);
  return f.gcount() == 8 && std::string(entete, 8) == std::string("\x89PNG\r\n\x1a\n", 8);
}

}  // namespace lecture_svg
