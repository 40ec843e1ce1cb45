// What the Geodimeter and Topcon GTS-7 readers share: files whose lines carry one item
// each and describe a target over several lines, collected in working values and stored
// when the next target or station begins, or at the end of the file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Import.h"

struct Etat_Libelles {
  std::string Station, Vise;  // whole, as read: a record cuts them to 8 characters
  double HApp = 0, HVise = 0, Prisme = 0;
  Lecture_Import Hz, V, Distance;
  bool CG = false;            // the face told by the last zenith angle read
  bool En_Attente = false;    // a target line was read and its observation is not stored
  bool Hz_Permis = false;     // Geodimeter: a horizontal direction may be read
  // GTS-7: the units of the file's "UNITS" line: metres per unit of length, and the
  // angles in gon ('G') or in degrees written DDD.MMSS ('D').
  double Longueur = 1;
  char Angle = 'G';
};

// Stores the pending observation: the distance less the prism constant and the prism
// constant in mm when `avec_prisme` (Geodimeter), else as read and 0.
void Range_Visee(Import_Fichiers& f, Etat_Libelles& e, bool avec_prisme);
// A station line: the pending observation is stored, the station named and made current.
void Station_Libelles(Import_Fichiers& f, Etat_Libelles& e, const std::string& nom, bool avec_prisme);
// A target line: the pending observation is stored and a new one starts, without readings.
void Visee_Libelles(Import_Fichiers& f, Etat_Libelles& e, const std::string& nom, bool avec_prisme);
// The run over the files: the file read ahead for what it declares (`refus`, when given:
// why the file cannot be read, empty when it can; the file is then refused with that
// message before its dialog), the job read ahead for the dialog's caption (`titre`), the
// dialog with typed precisions, each line given to `ligne`, the last observation stored at
// the end of each file. Heights (and the prism constant) and units start again with each
// file.
void Importe_Libelles(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers,
                      std::string (*refus)(const std::filesystem::path&),
                      std::string (*titre)(const std::filesystem::path&),
                      void (*ligne)(Import_Fichiers&, Etat_Libelles&), bool avec_prisme);
