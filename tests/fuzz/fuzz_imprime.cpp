// Fuzz target of the field-book reader: any bytes as a field-book file. The records it
// keeps are the input's whole records before the first one refused, and they save back to
// exactly those bytes, but for their booleans, written 0 or 1.
#include "Fuzz_Carnet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  fuzz::Ecrit("main.imp", std::string_view(reinterpret_cast<const char*>(donnees), taille));
  Carnet c;
  fuzz::Interface_Fuzz ui(0);
  ChargeImprime(c, ui, fuzz::Dossier() / "main.imp");
  fuzz::Verifie_Carnet(c);
  std::string sauve;
  fuzz::Verifie(plateforme::Lit_Tout(fuzz::Dossier() / "f.imp", sauve));
  fuzz::Verifie(sauve.size() == c.ListeMesures.Nombre_Mesures() * Taille_Enregistrement);
  std::string attendu(reinterpret_cast<const char*>(donnees), sauve.size());
  for (size_t r = 0; r < attendu.size(); r += Taille_Enregistrement)
    for (size_t b : {78, 79, 88, 126, 127, 136, 182, 183, 184})
      if (attendu[r + b] != 0) attendu[r + b] = 1;
  fuzz::Verifie(sauve == attendu);
  return 0;
}
