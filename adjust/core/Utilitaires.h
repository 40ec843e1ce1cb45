// What every reader of the adjustment program shares: cutting a line into fields,
// completing the name of an included file, opening files, reporting read errors, finding
// a point or a sensor, and writing a message to the listing and the message window.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Fichiers.h"
#include "Formate.h"
#include "Globales.h"

// Cuts `ligne` before its first '*', then splits the rest at blanks, control characters
// and single commas, double quotes grouping a field ("" inside stands for one quote).
// Fills `champs` and gives their number in `nombre`.
void Decoupe_Champs(std::string_view ligne, std::vector<std::string>& champs, int32_t& nombre);

// The text `champ` written as one field that Decoupe_Champs reads back as it is: quoted
// ("" for a quote inside) when it is empty or holds a blank, a control character, a
// comma, a '*' or a quote; right-aligned in `largeur`, with a blank before it when it
// fills its columns, so that it never joins the field before it.
std::string Champ_Ecrit(std::string_view champ, int largeur);

// The file named by an include line `nom` ("@name") in the file `inclusif`: without its '@',
// in capitals, completed with the including file's extension and folder where it has none.
std::string Nom_Inclus(std::string_view nom, std::string_view inclusif);

// Opens `nom` (taken against the current folder of the run) for reading. Returns 0 on
// success; 1 after writing "L'ouverture du fichier %s est impossible ". The file is told to
// the run's guard, as a file of kind `sorte`. Outputs are opened through the guard alone.
int Ouvre_Fichier(Donnees& d, std::string_view nom, plateforme::Lecteur_Lignes& fichier,
                  plateforme::Garde_Sorties::Sorte sorte = plateforme::Garde_Sorties::Lecture);

// Reports a read error of line `ligne` of file `nom`: the whole line when `champ` is 0,
// else field `champ` (1-based) of the current fields. Raises the data error flag.
void Erreur_Lecture(Donnees& d, std::string_view nom, int32_t ligne, int32_t champ);

// Binary search of `nom` (cut to 8 bytes) in positions 1 to `nombre` of the name index.
// True when found; `position` is where the name stands, or where it is to be inserted.
bool Cherche_Point(const Donnees& d, int32_t nombre, std::string_view nom, int32_t& position);
// Inserts point number `numero` at `position` of the name index (1-based).
void Insere_Nom(Donnees& d, int32_t nombre, int32_t position, int32_t numero);

// Linear search of a sensor file name in positions 1 to `nombre` of NomsCapteurs.
bool Cherche_Capteur(const Donnees& d, int32_t nombre, std::string_view nom, int32_t& position);

// Writes `texte` to the listing and adds it to the message window. Counts no line.
void Ecrit_Message(Donnees& d, std::string_view texte);

// Message texts of the platform layer, under the names the readers use.
using plateforme::Formate;
using plateforme::Texte_Entier;

// The message of an output `chemin` that could not be written: `modele` with the full
// name, or, when the old file is read-only (and was therefore left as it was), the
// message that says so.
std::string Texte_Echec_Ecriture(std::string_view modele, const std::filesystem::path& chemin);

// The include-cycle guard of the platform layer, under the name the readers use.
using plateforme::Pile_Fichiers;
