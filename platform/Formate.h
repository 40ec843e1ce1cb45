// Message texts with their place holders filled in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace plateforme {

// `modele` with its "%s" and "%d" replaced, in order, by `valeurs` (texts inserted as
// they are: a '%' inside a value is never taken as a place holder).
std::string Formate(std::string_view modele, std::initializer_list<std::string_view> valeurs);
// An integer at its natural width, for Formate.
std::string Texte_Entier(long long valeur);

}  // namespace plateforme
