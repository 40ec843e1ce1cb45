#include "Dialogues.h"

#include "Nombres.h"

std::array<std::string, 3> Textes_Tolerances(const Tolerances& t) {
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

bool Vide(const std::string& t) { return t.find_first_not_of(" \t") == std::string::npos; }

bool Facultatif(const std::string& t, double& v) {
  if (Vide(t)) {
    v = 0;
    return true;
  }
  return plateforme::Lit_Reel(t, v);
}

}  // namespace

bool Lit_Saisie_Import(const Saisie_Import& s, Precisions_Import& p) {
  Precisions_Import r = p;
  double v = 0;
  if (s.RGHorz == 1) {
    if (!plateforme::Lit_Reel(s.EHorzPrec, v)) return false;
    r.PrecHzInstr = v / 1000;
    r.HzDuFichier = false;
  } else {
    r.HzDuFichier = true;
  }
  if (!Facultatif(s.EPtHorz, r.PrecHzPoint)) return false;
  if (s.RGVert == 1) {
    if (!plateforme::Lit_Reel(s.EVertPrec, v)) return false;
    r.PrecVInstr = v / 1000;
    r.VDuFichier = false;
  } else {
    r.VDuFichier = true;
  }
  if (!Facultatif(s.EPtVert, r.PrecVPoint)) return false;
  if (s.RGDist == 1) {
    if (!plateforme::Lit_Reel(s.EDistCste, v)) return false;
    r.PrecDistCste = v / 1000;
    r.DistDuFichier = false;
  } else {
    r.DistDuFichier = true;
  }
  if (!Facultatif(s.EDistPpm, r.PrecDistPpm)) return false;
  p = r;
  return true;
}
