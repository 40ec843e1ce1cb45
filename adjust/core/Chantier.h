// The project file ("qlx"), the environment variables read at start-up.
#pragma once

#include <functional>
#include <string>

#include "Globales.h"
#include "Interface.h"

// Start-up of the tables' module: settings from the environment (QLMLPP, QLMTIT, QLMCFG).
// `variable` gives the value of an environment variable, nullptr when unset.
void Initialise_Globales(Donnees& d, const std::function<const char*(const char*)>& variable);

// Writes the project file `NomChantier`: ten lines when the origin is given
// (`OrigineDonnee`), else the first eight, so that a project whose origin is still to be
// computed does not claim one (a scale factor needs the origin's line before it and is
// then not written either). False when it cannot be written; the previous file is then
// left as it was.
bool Ecrit_Config(Donnees& d);

// Reads the project file `NomChantier` into the settings and names. Any failure shows
// "Erreur d'ouverture du fichier de configuration" once; values read before it are kept.
bool Lit_Config(Donnees& d, Interface_Quilom& ui);
