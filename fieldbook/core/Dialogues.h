// The two small dialogs of the field book, as numbers: the tolerances and the precisions
// that imported measurements receive. The windows show the texts and call these.
#pragma once

#include <array>
#include <string>

#include "Traitement.h"

inline constexpr const char* Erreur_Saisie_Numerique = "Erreur de saisie numérique";

// The texts of the tolerance dialog: milligon, milligon, millimetres, "%8.1f".
std::array<std::string, 3> Textes_Tolerances(const Tolerances& t);
// Reads the three texts (leading blanks allowed, nothing after the number). Only when all
// three convert are they stored (divided by 1000); false otherwise, and nothing changes.
bool Lit_Tolerances(const std::array<std::string, 3>& textes, Tolerances& t);

// The precisions that imported measurements receive, and whether the instrument
// precisions are to be read from the file. 0 and false at start.
struct Precisions_Import {
  double PrecHzInstr = 0;   // gon
  double PrecHzPoint = 0;   // mm
  double PrecVInstr = 0;    // gon
  double PrecVPoint = 0;    // mm
  double PrecDistCste = 0;  // m
  double PrecDistPpm = 0;   // ppm
  bool HzDuFichier = false;
  bool VDuFichier = false;
  bool DistDuFichier = false;
};

// What the import dialog shows: its caption, the chosen item of each radio group (0 "Lue
// dans le fichier", 1 a typed value) and the texts of its edits, at their design values.
struct Saisie_Import {
  std::string Titre = "Import";
  int RGHorz = 0, RGVert = 0, RGDist = 1;
  std::string EHorzPrec = "2", EPtHorz = "1";
  std::string EVertPrec = "2", EPtVert = "1";
  std::string EDistCste = "3", EDistPpm = "3";
};

// The OK button: converts every edit in use. Only when all convert are the precisions and
// flags stored (typed instrument and distance constants divided by 1000; a precision read
// from the file keeps its previous value); false otherwise, and nothing changes. An empty
// centring or ppm edit is 0.
bool Lit_Saisie_Import(const Saisie_Import& s, Precisions_Import& p);
