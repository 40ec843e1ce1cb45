// Fuzz target of the adjustment program's project file reader: any bytes as a project file.
// What it reads and then writes reads back to the same settings: a second write gives the
// same bytes as the first.
#include <string>

#include "Chantier.h"
#include "Fichiers.h"
#include "Fuzz_Commun.h"

namespace {

using fuzz::Interface_Silencieuse;

// Reads `nom` into fresh data, writes them to `sortie`; the bytes written.
std::string Lit_Puis_Ecrit(const std::string& nom, const std::string& sortie, bool& lu) {
  Donnees d;
  Interface_Silencieuse ui;
  d.DossierCourant = fuzz::Dossier();
  d.NomChantier = nom;
  lu = Lit_Config(d, ui);
  d.NomChantier = sortie;
  std::string t;
  if (Ecrit_Config(d)) plateforme::Lit_Tout(fuzz::Dossier() / sortie, t);
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  fuzz::Ecrit("projet.qlx", std::string_view(reinterpret_cast<const char*>(donnees), taille));
  bool lu = false, relu = false;
  const std::string premier = Lit_Puis_Ecrit("projet.qlx", "un.qlx", lu);
  if (!lu) return 0;
  const std::string second = Lit_Puis_Ecrit("un.qlx", "deux.qlx", relu);
  if (!relu || premier != second) __builtin_trap();
  return 0;
}
