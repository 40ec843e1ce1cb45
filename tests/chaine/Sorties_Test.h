// What a run wrote, as the tests of its bytes see it: the files of a folder with their
// bytes, those that are new or changed since an earlier look, and their hashes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Outils_Test.h"

namespace sorties_test {

namespace fs = std::filesystem;

inline std::string Hex(uint64_t v) {
  char t[24];
  std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(v));
  return t;
}

// Every file under `dossier` (names relative to it, with '/'), with its bytes; the folder's
// own path, which the listing names, is replaced by "<dossier>" so that runs in different
// scratch folders compare.
inline std::map<std::string, std::string> Fichiers(const fs::path& dossier) {
  std::map<std::string, std::string> f;
  const std::string natif = dossier.string(), generique = dossier.generic_string();
  for (const auto& e : fs::recursive_directory_iterator(dossier)) {
    if (!e.is_regular_file()) continue;
    std::string octets = Dossier_Test::Lit_Fichier(e.path());
    for (const std::string& chemin : {natif, generique})
      for (size_t p = octets.find(chemin); p != std::string::npos; p = octets.find(chemin, p))
        octets.replace(p, chemin.size(), "<dossier>");
    f[fs::relative(e.path(), dossier).generic_string()] = std::move(octets);
  }
  return f;
}

// What a run wrote: the files that are new or changed since `avant`.
inline std::map<std::string, std::string> Sorties(const std::map<std::string, std::string>& avant,
                                                  const std::map<std::string, std::string>& apres) {
  std::map<std::string, std::string> s;
  for (const auto& [nom, octets] : apres) {
    const auto a = avant.find(nom);
    if (a == avant.end() || a->second != octets) s[nom] = octets;
  }
  return s;
}

// One hash over the names and the bytes of the outputs.
inline std::string Empreinte(const std::map<std::string, std::string>& sorties) {
  std::string tout;
  for (const auto& [nom, octets] : sorties) tout += nom + '\0' + Hex(Empreinte_Octets(octets)) + '\0';
  return Hex(Empreinte_Octets(tout));
}

inline std::vector<std::string> Noms(const std::map<std::string, std::string>& sorties) {
  std::vector<std::string> n;
  for (const auto& [nom, octets] : sorties) n.push_back(nom);
  return n;
}

}  // namespace sorties_test
