// "Terminer": the coordinate file that hands the approximate coordinates to the adjustment
// program, and the list of the points not computed, at the end of the listing.
#pragma once

#include <cstdint>
#include <string>

#include "Global.h"
#include "Interface_Zav.h"

namespace zav {

// One line of the ".new" file, `chiffres` decimals, the coordinates right-aligned in
// `largeur` characters (0: `chiffres` + 8), the standard deviations in `largeur_ecarts`
// (0: `chiffres` + 5), the second kept apart from the first by a blank when it fills them.
std::string Ligne_New(const Type_Point_Approche& p, int32_t chiffres, int largeur = 0, int largeur_ecarts = 0);

// The points the ".new" holds: those known in plan, and those whose height the coordinate
// file gave (written with their given height, 0 in X and Y until they are placed).
bool Ecrit_Dans_Le_New(const Type_Point_Approche& p);

// A point that a run computed in part or in whole: its plan position or its height found
// by a method, where the coordinate file did not give it.
bool Calcule_Par_Le_Programme(const Type_Point_Approche& p);

// Writes the ".new" file and the list. False when the file could not be written (a message
// box when it cannot be created, a red line when it could not be completed; the old file is
// kept either way, and nothing goes to the listing): the window then stays open, unless an
// allocation failed (Fin_Programme).
bool Ecrit_Coordonnees(Donnees& d, Interface_Zav& ui);

// "Terminer" and "Quitter": true when the window may close. Nothing loaded yet: nothing is
// written. Data dropped since the last "Initialisation": nothing is written and the account
// says in red that "Initialisation" comes first. Otherwise the ".new" and the list; when no
// point was computed since "Initialisation" and the ".new" exists, the person is asked
// first: "Non" keeps it, closes the listing and drops the data, and the account says that
// nothing was written.
bool Terminer(Donnees& d, Interface_Zav& ui);

}  // namespace zav
