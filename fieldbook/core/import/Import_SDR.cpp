// Sokkia SDR33 files: header "00NMSDR33" with the angle unit in column 41 (1 degrees, 2
// gon, 4 mils) and the length unit in column 42 (1 metres, 2 feet), job "10NM", stations
// "02TP" (instrument height in columns 69-84), target heights and prism constants "03NM",
// observations "09F1" and "09F2". They hold no precision and no date: the precisions are
// typed in the dialog.
#include "Import_Enregistrements.h"

void ImporteSDR(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers) {
  static const Format_Enregistrements sdr{"SDR33", "02TP", 69, "03NM", "09", false, false, true, 1, 1, 1};
  Importe_Enregistrements(c, ui, fichiers, sdr);
}
