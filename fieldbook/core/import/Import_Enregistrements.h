// The record files of Trimble DC 10.70 and Sokkia SDR33: lines of fixed 16-character
// fields behind a record type (columns 1-2) and flags (3-4). One reader for both, driven
// by what differs between them.
#pragma once

#include <filesystem>
#include <vector>

#include "Import.h"

struct Format_Enregistrements {
  const char* Signature;           // after "00NM" at column 5 of the first line
  const char* Station;             // the station record
  int Colonne_Hauteur_Station;     // where its instrument height stands
  const char* Hauteurs;            // target height and prism constant
  const char* Observation;         // the record type of an observation (flags F1, F2)
  bool Precisions;                 // the observation records hold the instrument precisions
  bool Dates;                      // 13TS records date the measurements
  bool Unites;                     // the header gives the angle (column 41) and length (42) units
  int RGHorz, RGVert, RGDist;      // presets of the precision dialog
};

void Importe_Enregistrements(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers,
                             const Format_Enregistrements& format);
