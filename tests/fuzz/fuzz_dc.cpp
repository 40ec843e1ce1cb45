// Fuzz target of the Trimble DC reader: any bytes as one to three DC files of one import.
#include "Fuzz_Carnet.h"
#include "Import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  return fuzz::Importe_Entree(donnees, taille, ".dc", ImporteDC);
}
