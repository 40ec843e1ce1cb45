// What the review of the residuals shows and does, free of any window: one row per
// topographic measure, image and frame, the orders of the rows, and the switching of a
// measure between active and inactive. The review window draws these rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Globales.h"

// What a row stands for; its number is a position in Mesures, Cliches or Reperes.
enum class Genre_Ligne : uint8_t { Mesure, Cliche, Repere };

// One row of the review.
struct TResMesure {
  std::string Station;  // at most 8 characters
  std::string Vise;     // target name; for an image or frame, its number of measures
  int32_t Type = 0;     // the measure's code; 10 for an image, 11 for a frame
  // The measure's residual divided by its standard deviation, or the largest residual of
  // an image or frame. NaN when there is none (no standard deviation, a code that takes
  // part in no equation): such a row shows no value.
  float Residu = 0;
  int32_t Numero = 0;
  bool Actif = true;
  Genre_Ligne Genre = Genre_Ligne::Mesure;
};

// Sort directions, one per column, kept for the whole run: the next press on a title sorts
// the other way. The last sort too (its column, -1 for the natural order, and the
// direction it took), so that the next review shows the rows as the person left them.
struct Etat_Tri {
  std::array<bool, 4> TriInverse{};
  int Colonne = -1;
  bool Inverse = false;
};

// Column numbers of the grid.
enum : int { Colonne_Station = 0, Colonne_Vise = 1, Colonne_Type = 2, Colonne_Residu = 3 };

// The rows in their natural order: the measures (all, or the active ones only), then the
// images, then the frames.
std::vector<TResMesure> Remplit_Liste(const Donnees& d, bool inactives);

// The row comparators: negative when `a` goes before `b`, 0 when equal, positive otherwise.
// A row without a value goes after every row with one, in both directions.
int Compare_Entiers(int32_t a, int32_t b);  // larger first
int Compare_Reels(float a, float b);        // larger first; NaN after every number
int Compare_Station(const TResMesure& a, const TResMesure& b, const Etat_Tri& t);
int Compare_Vise(const TResMesure& a, const TResMesure& b, const Etat_Tri& t);
int Compare_Type(const TResMesure& a, const TResMesure& b, const Etat_Tri& t);
int Compare_Residu(const TResMesure& a, const TResMesure& b, const Etat_Tri& t);

// A press on the title of `colonne`: sorts the rows by it (stable), then turns its
// direction for the next press. A press on a name or the type first sets the residual
// direction back to largest first, so that ties show their largest residual first.
void Trie_Lignes(std::vector<TResMesure>& lignes, int colonne, Etat_Tri& t);
// Sorts rows in their natural order as the last Trie_Lignes did (nothing after none).
void Retrie_Lignes(std::vector<TResMesure>& lignes, const Etat_Tri& t);
// Whether the last sort put the smallest first: names from A to Z, numbers from the least.
bool Ordre_Croissant(const Etat_Tri& t);

// True when the row's state can be switched: topographic measures only.
bool Ligne_Basculable(const TResMesure& ligne);
// Switches the measure of the row between active and inactive, in the row and in Mesures.
// False (nothing changed) for a row that cannot be switched.
bool Bascule_Ligne(Donnees& d, TResMesure& ligne);

// The texts of the grid's cells: name, target, type label, residual "%8.2f" (empty when
// the row has no value).
std::string Texte_Cellule(const TResMesure& ligne, int colonne);

// Results of a modal window, with the values the programs have always used, so that a
// window's result reads the same whatever the toolkit.
enum : int32_t {
  Modal_Aucun = 0,
  Modal_OK = 1,
  Modal_Annuler = 2,
  Modal_Abandonner = 3,
  Modal_Reessayer = 4,
  Modal_Ignorer = 5,
  Modal_Oui = 6,
  Modal_Non = 7,
  Modal_Tous = 8,
  Modal_Non_A_Tous = 9,
  Modal_Oui_A_Tous = 10,
};
// True for OK, Yes, All and Yes to all.
bool Resultat_Positif(int32_t resultat);
