// The readers of the coordinate file and of the observation file, with their included
// files. Each fills the tables of `Donnees` and collects its messages in the listing and
// the message window; a read error raises `ErreurDonnees`, which stops the run after
// all files are read.
#pragma once

#include <string>
#include <string_view>

#include "Globales.h"

class Avancement;

// Reads `NomCoordonnees` and every file it includes: point lines, photogrammetric block
// lines, include lines. Starts the tables of a run afresh, builds the name index and
// lists the points when the listing is complete. Counts 5 lines for the pagination.
// `avancement`, when given, lets the window's events through on the way.
void Lit_Coordonnees(Donnees& d, Avancement* avancement = nullptr);

// Reads `NomObservations` (nothing when empty) and every file it includes: measures of
// codes 1 to 9 (and any other integer code, stored and left aside), image and frame
// declarations. Lines of 3, 4 or 6 fields that begin with a measure code are ignored, as
// the format has it; the message window says how many, and where the first one is. Then
// allocates `Tours`, one record per code-7 line read.
void Lit_Observations(Donnees& d, Avancement* avancement = nullptr);

// The names of a photogrammetric block line of the coordinate file `fichier`: the .apx
// file is completed against `fichier` with the extension ".apx", the measure file against
// the completed .apx name.
void Noms_Bloc(std::string_view apx, std::string_view mesures, std::string_view fichier, std::string& nom_apx,
               std::string& nom_mesures);
