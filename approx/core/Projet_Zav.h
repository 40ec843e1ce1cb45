// This program's side of the project file ("qlx") shared with the adjustment program.
#pragma once

#include "Global.h"
#include "Interface_Zav.h"

namespace zav {

// Writes the project file NomChantier: lines 1 to 8, line 9 (the projection origin) only
// when an origin is given, then the lines that followed line 9 in this same project when it
// was last read. False when it cannot be written (the old file is then kept).
bool Ecrit_Config(Donnees& d);

// Reads the project file NomChantier. Any failure, or an angle unit or a number of decimals
// that cannot be used, shows "Erreur d'ouverture du fichier de configuration" once: the
// settings of the lines before a line that cannot be read keep their new values, that line's
// and the later ones their previous values; an unusable value keeps the previous one and the
// other lines are still taken. The origin alone is the project's own: one that the project
// does not give (no line 9, or a line that cannot be read up to it) is no given origin, never
// that of the project read before.
bool Lit_Config(Donnees& d, Interface_Zav& ui);

// "Nouveau": the names are emptied and the lines kept from an earlier project forgotten.
void Nouveau_Chantier(Donnees& d, const std::string& nom);

// The origin was edited: line 9 is written from the values from now on.
void Origine_Modifiee(Donnees& d);

// A real of the project: 23 characters, " 4.50000000000000E+0001".
std::string Reel_Projet(double v);

}  // namespace zav
