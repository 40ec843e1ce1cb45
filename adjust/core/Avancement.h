// How far a run is: the stage it is in and the share of that stage done, on the status bar,
// and the window's pending events let through on the way, often enough for it to repaint
// and hear "Fermer" well within half a second, seldom enough to cost nothing to the run.
#pragma once

#include <chrono>
#include <string>

#include "Interface.h"

// The panel of the status bar that shows the stage and its share done.
inline constexpr int Panneau_Etape = 4;

// Every stage a run shows on that panel, in the order a run meets them; a stage that says how
// far it is adds its share done (" 57 %", " 100 %" at most). The window sizes the panel from
// them.
inline constexpr const char* Etapes_Du_Calcul[] = {
    "lecture des coordonnées", "lecture des observations", "préparation", "structure", "équations",
    "résidus avant compensation", "factorisation", "solution", "inverse", "mise à zéro", "revue des résidus",
    "inverse : équations", "inverse : factorisation", "précisions", "résidus", "copies des observations",
    "coordonnées", "ellipsoïdes", "dessin du réseau"};

class Avancement {
 public:
  // At most this long between two passes of the events while a stage says how far it is.
  static constexpr std::chrono::milliseconds Intervalle{50};

  explicit Avancement(Interface_Quilom& ui) : ui_(ui) {}

  // A stage begins: shown, and the pending events let through. True when a close of the
  // main window has been asked (now or before).
  bool Etape(const std::string& nom);
  // `part` (0 to 1) of the stage is done: its percentage shown and the pending events let
  // through, at most every Intervalle (between two, a reading of the clock). True when a
  // close has been asked.
  bool Progres(double part);
  // The pending events let through, at most every Intervalle, the text kept. True when a
  // close has been asked.
  bool Passe();
  bool Arret() const { return arret_; }

 private:
  bool Pompe();

  Interface_Quilom& ui_;
  std::string nom_;
  std::string texte_;
  std::chrono::steady_clock::time_point derniere_{};
  bool arret_ = false;
};
