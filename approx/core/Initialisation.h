// "Initialisation": from the three names of the main window to the loaded tables, and the
// settings dialog's values taken back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Global.h"
#include "Interface_Zav.h"

namespace zav {

// The three edits of the main window, as typed.
struct Demande_Initialisation {
  std::string Coordonnees, Observations, Sortie;
};

enum class Statut_Initialisation {
  Refuse,               // a file is missing or an output name would replace a file: nothing written
  Erreur_Entree_Sortie, // the project file or the listing could not be written
  Charge,               // the data are loaded; the departure point may be chosen
  Fin_Programme,        // a table is full: the program ends
};

// The listing's name (".zav" added to a name without extension) and the coordinate output
// file's (the extension replaced by ".new").
std::string Nom_Listing(const std::string& nom_sortie);
using plateforme::Nom_Fichier_New;

// Before anything is written: the guard is told the two main files of `demande` and asked
// for the project, the listing and its ".new", each of which may replace neither a main
// file nor an output asked for before it. Empty when it accepts them; else the message of
// the first one it refuses.
std::string Annonce_Sorties(Donnees& d, const Demande_Initialisation& demande);

// The handler of "Initialisation". The names of the demand become the project's once the
// guard has accepted its outputs. When it does not load the data (a refusal, a file that
// cannot be written), what an earlier "Initialisation" loaded is dropped.
Statut_Initialisation Initialisation(Donnees& d, Interface_Zav& ui, const Demande_Initialisation& demande);

// An allocation failed in spite of the tables' limits: the program ends as on a full table,
// after a message box and without its ".new".
void Manque_Memoire(Donnees& d, Interface_Zav& ui);

// What the last "Initialisation" loaded is dropped (a refused "Initialisation", a project
// opened or created): "Terminer" then writes nothing.
void Abandonne_Donnees(Donnees& d, Interface_Zav& ui);

// Empties the tables, reads both files and builds what the computation needs.
void Charge_Donnees(Donnees& d, Interface_Zav& ui);

// Closes the listing, which then replaces the previous one; false (after a message box)
// when it could not be written.
bool Ferme_Listing(Donnees& d, Interface_Zav& ui);

// What the settings dialog shows and gives back.
struct Saisie_Parametres {
  int32_t UniteAngle = 1;
  int32_t NbChiffres = 3;
  std::string Latitude, CoefRefraction;
  std::array<std::string, 3> Origine{"0", "0", "0"};
};

// The dialog's fields for the current settings ("%12.4f" for the reals; the origin only
// when it is given).
Saisie_Parametres Parametres_Affiches(const Donnees& d);

// OK of the dialog: the values are taken back in order; a number that cannot be read stops
// there with a message box (the values before it keep their new values). A real whose text
// was left as shown keeps its exact value. The origin is taken, and becomes given, when it
// was given or `origine_tapee` (an origin edit was typed in): its three coordinates
// together, so that one which cannot be read or lies beyond 1e8 m leaves the origin as it
// was, given or computed.
bool Reprend_Parametres(Donnees& d, Interface_Zav& ui, const Saisie_Parametres& affiche,
                        const Saisie_Parametres& saisie, bool origine_tapee = false);

}  // namespace zav
