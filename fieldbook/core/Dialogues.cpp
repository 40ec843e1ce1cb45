/*
 * Converts between the texts of the tolerance and import-precision dialogs and their numbers. Each
 * reader parses into locals or a copy and stores only when every field converts, so one bad field
 * leaves the target as it was. Values typed in thousandths are divided by 1000 when read and
 * multiplied back for display.
 */
#include "Dialogues.h"

#include "Blancs.h"
#include "Nombres.h"

std::array<std::string, 3> Textes_Tolerances(const Tolerances& t) {
  // For example, TolPlani 0.0025 gives "     2.5".
  return {plateforme::Format_Fixe(t.TolPlani * 1000, 8, 1), plateforme::Format_Fixe(t.TolAlti * 1000, 8, 1),
          plateforme::Format_Fixe(t.TolDist * 1000, 8, 1)};
}

bool Lit_Tolerances(const std::array<std::string, 3>& textes, Tolerances& t) {
  double v[3];
  for (int i = 0; i < 3; ++i)
    if (!plateforme::Lit_Reel(textes[i], v[i])) return false;
  t.TolPlani = v[0] / 1000;
  t.TolAlti = v[1] / 1000;
  t.TolDist = v[2] / 1000;
  return true;
}

namespace {

bool Facultatif(const std::string& t, double& v) {
  // A blank or empty edit counts as 0.
  if (plateforme::Que_Des_Blancs(t)) {
    v = 0;
    return true;
  }
  return plateforme::Lit_Reel(t, v);
}

// One group of the dialog: the instrument value when it is typed (else read from the
// file), and the second value.
bool Lit_Groupe(int choix, const std::string& instrument, const std::string& second, double& valeur,
                bool& du_fichier, double& valeur_second) {
  if (choix == 1) {
    double v;
    if (!plateforme::Lit_Reel(instrument, v)) return false;
    valeur = v / 1000;
    du_fichier = false;
  } else {
    du_fichier = true;
  }
  return Facultatif(second, valeur_second);
}

}  // namespace

bool Lit_Saisie_Import(const Saisie_Import& s, Precisions_Import& p) {
  // All three groups write into r, so a failure in the second group leaves p unchanged.
  Precisions_Import r = p;
  if (!Lit_Groupe(s.RGHorz, s.EHorzPrec, s.EPtHorz, r.PrecHzInstr, r.HzDuFichier, r.PrecHzPoint) ||
      !Lit_Groupe(s.RGVert, s.EVertPrec, s.EPtVert, r.PrecVInstr, r.VDuFichier, r.PrecVPoint) ||
      !Lit_Groupe(s.RGDist, s.EDistCste, s.EDistPpm, r.PrecDistCste, r.DistDuFichier, r.PrecDistPpm))
    return false;
  p = r;
  return true;
}
