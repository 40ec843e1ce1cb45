// The entry of measurements by hand: the edits of the entry form and what they write into
// the entry buffer, the validation that appends the buffer to the tree or writes it back
// into the measurement opened from it, and the commands of the tree and of the point list.
//
// The window calls `Champ_Edite` when the person types into an edit (never when the
// program sets a text) and `CorrClavier` when the person leaves it; every other command
// sets the texts of `Carnet::Form`, which the window then shows.
#pragma once

#include <string>
#include <string_view>

#include "Carnet.h"

// The text without leading and trailing blanks, every '/' replaced by '.'.
std::string CorrigeSaisie(std::string_view texte);

// Why a point name cannot be used (a message), or empty when it can: a name may not be
// empty, nor hold a blank, a control character or the separators of the observation
// file (',', '"', '*').
std::string Nom_Refuse(std::string_view nom);
bool Nom_Utilisable(std::string_view nom);

// The label by which a message names an edit.
const char* Nom_Champ(Champ c);

// The state of the form and of the buffer when the main window opens: "Pente" chosen, the
// date picker (and the buffer) on `aujourdhui`.
void Demarre_Saisie(Carnet& c, double aujourdhui);

// The person typed into an edit: its text is taken and converted into the buffer.
void Champ_Edite(Carnet& c, Champ champ, std::string texte);
// The person left an edit: a text typed since the measurement was opened is normalised
// (`CorrigeSaisie`) and read again when that changes it; an untouched field stays as shown.
void CorrClavier(Carnet& c, Champ champ);
void ReferenceClick(Carnet& c, bool coche);
void DTypeClick(Carnet& c, int32_t index);
// The person picked a day: the buffer takes it, keeping its time of day.
void DateMesureChange(Carnet& c, double jour);

// Shows a measurement in the form and computes its result labels, without changing it.
void AfficheMesure(Carnet& c, const TMesure& m);
// Clears the target part of the form and the buffer's readings (station, instrument
// height, date, precisions and distance type stay).
void EffaceTout(Carnet& c);
// After a field book is loaded: the buffer starts afresh with what the form shows of the
// values that carry over from one entry to the next (heights, precisions, prism constant,
// distance type, date), and no reading.
void Reprend_Formulaire(Carnet& c);

// "Valider la mesure": a station node opened from the tree is edited, otherwise the
// measurement is appended or written back. False when a message refused it.
bool MesureValideClick(Carnet& c, Interface_Carnex& ui);
bool ValideMesure(Carnet& c, Interface_Carnex& ui);
bool ValideStation(Carnet& c, Interface_Carnex& ui);

// A node of the tree was clicked (nullptr: none selected).
void ListeMesuresClick(Carnet& c, Interface_Carnex& ui, Noeud* selection);
// "Supprimer" on the selected node, after its question.
void Supprimer1Click(Carnet& c, Interface_Carnex& ui, Noeud* selection);
// Gives a point a new name everywhere: the point list, the station and measurement nodes
// shown with the old name and their records. False (and a message) for a name that cannot
// be used.
bool Renomme_Point(Carnet& c, Interface_Carnex& ui, const std::string& ancien, const std::string& nouveau);
