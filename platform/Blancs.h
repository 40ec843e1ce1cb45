// The blanks around a text typed into a field or read from a file. The blank is the space
// character: a tab or another control character is a character of the text.
#pragma once

#include <string_view>

namespace plateforme {

// The text without its leading and trailing blanks.
std::string_view Sans_Blancs(std::string_view texte);
// True for a text that is empty or holds blanks only.
bool Que_Des_Blancs(std::string_view texte);

}  // namespace plateforme
