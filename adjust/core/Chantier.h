// The project file ("qlx"), the environment variables read at start-up.
#pragma once

#include <functional>
#include <string>

#include "Globales.h"
#include "Interface.h"

// Start-up of the tables' module: settings from the environment (QLMLPP, QLMTIT, QLMCFG).
// `variable` gives the value of an environment variable, nullptr when unset.
void Initialise_Globales(Donnees& d, const std::function<const char*(const char*)>& variable);

// The origin computed from the points by each run, at scale 1 (a scale factor other than
// 1 needs a given origin: line 10 of the project can only follow line 9). What "Nouveau"
// starts from, and what a project without line 9 reads as.
void Origine_Automatique(Donnees& d);

// Writes the project file `NomChantier`: ten lines when the origin is given
// (`OrigineDonnee`), else the first eight, so that a project whose origin each run
// computes does not claim one. False when it cannot be written; the previous file is
// then left as it was.
bool Ecrit_Config(Donnees& d);

// Reads the project file `NomChantier` into the settings and names. Any failure shows
// "Erreur d'ouverture du fichier de configuration" once; values read before it are kept.
// The origin and the scale are the project's own: what it does not give (line 9 or 10
// absent or unreadable, or the whole file) is Origine_Automatique's, never the value of
// the project opened before.
bool Lit_Config(Donnees& d, Interface_Quilom& ui);
