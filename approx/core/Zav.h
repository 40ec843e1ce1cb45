// Zav: approximate coordinates of a survey network, computed point by point from a
// departure point, as starting values for the adjustment.
#pragma once

inline constexpr const char* Titre_Zav = "Calculs topo approchés";
inline constexpr const char* Legende_Zav = "Calcul topographique approché";
