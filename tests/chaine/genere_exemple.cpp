// Writes the example survey of examples/reseau: genere_exemple <folder> [exacte]. The
// programs' cores make what a surveyor would make with them (the field book, its export,
// the approximate coordinates); only the files of the example are copied into the folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Exemple.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2) {
    std::fprintf(stderr, "genere_exemple <dossier> [exacte]\n");
    return 2;
  }
  const exemple::Variante v =
      argc > 2 && std::strcmp(argv[2], "exacte") == 0 ? exemple::Variante::Exacte : exemple::Variante::Bruitee;
  const fs::path cible = argv[1];
  const fs::path travail = fs::temp_directory_path() / ("genere_exemple_" + std::to_string(std::rand()));
  fs::remove_all(travail);
  fs::create_directories(travail);
  const std::string erreur = exemple::Prepare_Exemple(travail, v);
  if (!erreur.empty()) {
    std::fprintf(stderr, "%s\n", erreur.c_str());
    return 1;
  }
  fs::create_directories(cible);
  for (const std::string& f : exemple::Fichiers_Exemple())
    fs::copy_file(travail / f, cible / f, fs::copy_options::overwrite_existing);
  fs::remove_all(travail);
  std::printf("%zu fichiers écrits dans %s\n", exemple::Fichiers_Exemple().size(), cible.string().c_str());
  return 0;
}
