// The readers of the approximate-coordinates program: the coordinate and observation files
// that the adjustment program reads, with this program's simpler rules (a line starting
// with '*' is a comment, fields split at blanks and tabs, one running line count).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Global.h"
#include "Interface_Zav.h"

namespace zav {

// Fields of `ligne`: blanks and control characters trimmed at both ends; no field when
// nothing remains or when the first remaining character is '*'; then maximal runs of
// characters other than blanks and tabs.
void Decoupe_Champs(std::string_view ligne, std::vector<std::string>& champs);

// The file named by the include field `champ` ("@name") in the file `inclusif` (its full
// name): in capitals, folder, name and extension completed from the including file's,
// joined with '\'.
std::string Nom_Inclus(std::string_view champ, std::string_view inclusif);

// The first point named `nom` (at most 8 bytes), a new point appended when there is none;
// 0 when the table is full (the message box has then been shown and Fin_Programme set).
int32_t Ajoute_Point(Donnees& d, Interface_Zav& ui, const std::string& nom);

// Reads the coordinate file NomCoordonnees with its includes, then writes the count line
// of known points. Stops early when a table is full (Fin_Programme).
void Lit_Coordonnees(Donnees& d, Interface_Zav& ui);
// Empties the observation tables and the rounds, then reads NomObservations with its
// includes.
void Lit_Observations(Donnees& d, Interface_Zav& ui);
// The seven count lines after both readers.
void Ecrit_Comptes(Donnees& d, Interface_Zav& ui);

}  // namespace zav
