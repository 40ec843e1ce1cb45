// Fuzz target of the Sokkia SDR33 reader: any bytes as SDR33 files of one import.
#include "Fuzz_Carnet.h"
#include "Import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  return fuzz::Importe_Entree(donnees, taille, ".crd", ImporteSDR);
}
