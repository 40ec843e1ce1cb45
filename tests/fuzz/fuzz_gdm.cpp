// Fuzz target of the Geodimeter job reader: any bytes as one to three files of one import.
#include "Fuzz_Carnet.h"
#include "Import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  return fuzz::Importe_Entree(donnees, taille, ".job", ImporteGDM);
}
