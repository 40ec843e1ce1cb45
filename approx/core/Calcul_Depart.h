// The computation from a departure point, level by level: each point met that is not yet
// determined goes through the methods in their order, each completed point is announced in
// green and its deviations go to the listing; the points left are listed in red.
#pragma once

#include <cstdint>
#include <string>

#include "Global.h"
#include "Interface_Zav.h"

namespace zav {

// The first point, in table order, named exactly `nom` (UTF-8, as the window gives it); 0 when
// none is.
int32_t Cherche_Depart(const Donnees& d, const std::string& nom);

// A run from the point named `nom`; a name that no point has gets a red line saying so (an
// empty name, nothing). An
// allocation that fails ends the program (Fin_Programme, Manque_Memoire). The window's events
// pass between the points (Interface_Zav::Pompe); when the person asks to stop, the run
// returns at once, the points it completed kept.
void Calcul_Depuis_Depart(Donnees& d, Interface_Zav& ui, const std::string& nom);

// Tries to complete point i: its planimetry, then its height, with the propagation after each
// success. True when both are known now (Statut 1, deviations written).
bool Calcul_Point(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& code, int32_t& reference);

// The deviation lines of point i, into the listing.
void Ecrit_Ecarts(Donnees& d, int32_t i);
// One deviation line; `angle` in the project's unit times 10000 (absent when not `avec_angle`).
std::string Ligne_Ecarts(const std::string& station, const std::string& vise, bool avec_angle, double angle,
                         double transversal, bool avec_distance, double distance, bool avec_hauteur, double hauteur);

}  // namespace zav
