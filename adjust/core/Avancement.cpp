/*
 * Shows each run stage and its percentage on the status bar and lets window events through, at
 * most every Intervalle except at stage starts; Pompe stamps each pass and keeps a close request
 * sticky.
 */
#include "Avancement.h"

#include <algorithm>
#include <cmath>

bool Avancement::Etape(const std::string& nom) {
  nom_ = nom;
  texte_ = nom;
  ui_.Panneau(Panneau_Etape, texte_);
  return Pompe();
}

bool Avancement::Progres(double part) {
  if (std::chrono::steady_clock::now() - derniere_ < Intervalle) return arret_;
  // Clamped, then floored: 0.574 shows 57, and anything above 1 shows 100.
  const int pour_cent = static_cast<int>(std::floor(std::clamp(part, 0.0, 1.0) * 100.0));
  const std::string texte = nom_ + " " + std::to_string(pour_cent) + " %";
  if (texte != texte_) {
    texte_ = texte;
    ui_.Panneau(Panneau_Etape, texte_);
  }
  return Pompe();
}

bool Avancement::Passe() {
  if (std::chrono::steady_clock::now() - derniere_ < Intervalle) return arret_;
  return Pompe();
}

bool Avancement::Pompe() {
  // The close request is only ever set here, so once seen every later call returns true.
  if (ui_.Pompe()) arret_ = true;
  derniere_ = std::chrono::steady_clock::now();
  return arret_;
}
