// Fuzz target of Zav's project file reader: any bytes as a project file. What it reads and
// then writes reads back to the same settings: a second write gives the same bytes as the
// first (the lines Zav keeps after line 9 go back to the same project only, so each write
// here is to the file just read).
#include <string>

#include "Fichiers.h"
#include "Fuzz_Zav.h"
#include "Projet_Zav.h"

namespace {

// Reads `nom` into fresh data and writes them back over it; the bytes written.
std::string Lit_Puis_Ecrit(const std::string& nom, bool& lu) {
  zav::Donnees d;
  fuzz::Interface_Muette ui;
  d.DossierCourant = fuzz::Dossier();
  d.NomChantier = nom;
  lu = zav::Lit_Config(d, ui);
  std::string t;
  if (zav::Ecrit_Config(d)) plateforme::Lit_Tout(fuzz::Dossier() / nom, t);
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  fuzz::Ecrit("projet.qlx", std::string_view(reinterpret_cast<const char*>(donnees), taille));
  bool lu = false, relu = false;
  const std::string premier = Lit_Puis_Ecrit("projet.qlx", lu);
  if (!lu) return 0;
  const std::string second = Lit_Puis_Ecrit("projet.qlx", relu);
  if (!relu || premier != second) __builtin_trap();
  return 0;
}
