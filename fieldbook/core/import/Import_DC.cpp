// Trimble DC 10.70 files: header "00NMSC ", job "10NM", dates "13TS", stations "E0NM",
// target heights and prism constants "77NM", observations "D9F1" (face left) and "D9F2"
// (face right) with their precisions.
#include "Import_Enregistrements.h"

void ImporteDC(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers) {
  static const Format_Enregistrements dc{"SC ", "E0NM", 21, "77NM", "D9", true, true, false, 0, 0, 1};
  Importe_Enregistrements(c, ui, fichiers, dc);
}
