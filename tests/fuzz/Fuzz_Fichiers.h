// What every fuzz target of a reader shares: a private folder, and the input cut into up
// to three files ("main", "a", "b") at the lines "@@@", so that include lines such as "@a"
// or "@b" reach one another, cycles included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

inline const std::filesystem::path& Dossier() {
  static const std::filesystem::path dossier = [] {
    // QUILOM_FUZZ_DOSSIER names the folder (the script that runs the targets removes it).
    const char* impose = std::getenv("QUILOM_FUZZ_DOSSIER");
    std::filesystem::path p = impose && *impose ? std::filesystem::path(impose)
                                                : std::filesystem::temp_directory_path() /
                                                      ("quilom_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Dossier(), ec);
    });
    return p;
  }();
  return dossier;
}

inline void Ecrit(const std::string& nom, std::string_view contenu) {
  std::ofstream f(Dossier() / nom, std::ios::binary | std::ios::trunc);
  f.write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
}

// Writes the input as main<ext>, a<ext> and b<ext>. Folder separators and drives are
// neutralised so that an include never leaves the private folder.
inline void Ecrit_Fichiers(const uint8_t* donnees, size_t taille, const std::string& ext) {
  std::string t(reinterpret_cast<const char*>(donnees), taille);
  for (char& c : t)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  const char* noms[3] = {"main", "a", "b"};
  size_t debut = 0;
  for (int k = 0; k < 3; ++k) {
    size_t fin = k < 2 ? t.find("\n@@@\n", debut) : std::string::npos;
    std::string_view morceau = debut <= t.size() ? std::string_view(t).substr(debut, fin == std::string::npos ? std::string::npos : fin - debut) : std::string_view();
    Ecrit(std::string(noms[k]) + ext, morceau);
    debut = fin == std::string::npos ? t.size() + 1 : fin + 5;
  }
}

}  // namespace fuzz
