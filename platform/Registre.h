// The current-user key "\Software\Tessor\Quilom" shared by the three programs: the real
// registry on Windows, a settings file of the user elsewhere.
#pragma once

#include <optional>
#include <string>

namespace plateforme {

// The string value `nom` of the key; nothing when the key or the value is missing.
// The key is not created.
std::optional<std::string> Lit_Registre(const std::string& nom);

// Writes the string value `nom`, creating the key when missing; false when it cannot.
bool Ecrit_Registre(const std::string& nom, const std::string& valeur);

}  // namespace plateforme
