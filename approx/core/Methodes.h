// The ways of determining one point from points already known: six for its position, two
// for its height. Each looks at the sights of the point only, takes the first usable
// combination in a fixed order, writes the point and one black account line, and returns its
// method code (0 when it found none, and then changes nothing).
#pragma once

#include <cstdint>

#include "Global.h"
#include "Interface_Zav.h"

namespace zav {

enum : int32_t {
  Methode_Rayonnement = 1,
  Methode_Nivellement_Station = 2,
  Methode_Nivellement_Vise = 3,
  Methode_Intersection = 4,
  Methode_Triangulation = 5,  // also the eccentric station
  Methode_Releve = 6,
  Methode_Trilateration = 7,
};

// Planimetry of point i: the code, and the known point named first in the account line.
int32_t Calcul_Rayonne(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference);
int32_t Calcul_Intersecte(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference);
int32_t Calcul_Triangule(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference);
int32_t Calcul_Releve(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference);
int32_t Calcul_Excentre(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference);
int32_t Calcul_Trilatere(Donnees& d, Interface_Zav& ui, int32_t i, int32_t& reference);
// Height of point i.
int32_t Calcul_Nivele_Station(Donnees& d, Interface_Zav& ui, int32_t i);
int32_t Calcul_Nivele_Vise(Donnees& d, Interface_Zav& ui, int32_t i);

// A point name for the account: right-aligned in 8 (or as it is), in UTF-8.
std::string Nom_Compte(const std::string& nom, bool aligne = true);

}  // namespace zav
