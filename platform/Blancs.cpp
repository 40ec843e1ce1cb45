/*
 * Trims and tests the space character only, and returns a view into the caller's text, so the
 * result lives only as long as that text.
 */
#include "Blancs.h"

namespace plateforme {

std::string_view Sans_Blancs(std::string_view texte) {
  const size_t debut = texte.find_first_not_of(' ');
  if (debut == std::string_view::npos) return {};
  // For "  ab ", debut is 2 and the last non-blank is at 3, so the length is 2.
  return texte.substr(debut, texte.find_last_not_of(' ') - debut + 1);
}

bool Que_Des_Blancs(std::string_view texte) { return texte.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace plateforme
