/*
 * Fills "%s" and "%d" place holders from left to right with the given texts. A place holder met
 * once the values are used up stays as written, so "%s-%d" with {"a"} gives "a-%d".
 */
#include "Formate.h"

#include "Nombres.h"

namespace plateforme {

std::string Formate(std::string_view modele, std::initializer_list<std::string_view> valeurs) {
  std::string r;
  auto valeur = valeurs.begin();
  for (size_t i = 0; i < modele.size(); ++i) {
    if (modele[i] == '%' && i + 1 < modele.size() && (modele[i + 1] == 's' || modele[i + 1] == 'd') &&
        valeur != valeurs.end()) {
      r.append(*valeur++);
      ++i;
    } else {
      r += modele[i];
    }
  }
  return r;
}

std::string Texte_Entier(long long valeur) { return Format_Entier(valeur); }

}  // namespace plateforme
