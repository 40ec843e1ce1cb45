// The field-book file ("imp"): one 204-byte little-endian record per measurement, in tree
// order, without header or count. The station grouping is not stored: it is rebuilt from
// the records' station names when the file is read.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "Carnet.h"

inline constexpr size_t Taille_Enregistrement = 204;

// The record's bytes: every field at its offset, padding and reserved bytes as the record
// holds them, booleans 0 or 1.
std::array<uint8_t, Taille_Enregistrement> Encode_Mesure(const TMesure& m);
// A record read back; false (with the reason) when it cannot be a measurement: a name
// length over 8, a value that is not a finite number where the record says it was read,
// or a distance type other than 0, 1 and -1.
bool Decode_Mesure(const uint8_t* octets, TMesure& m, std::string& raison);

// Writes the measurements of the tree to `chemin`; the old file is replaced only by a
// complete new one. On success the field book counts as saved. It is refused when it would
// replace a file exported in this sitting, and asks before replacing another existing file.
bool EnregistreImprime(Carnet& c, Interface_Carnex& ui, const std::filesystem::path& chemin);

// Appends the records of `chemin` to the tree (a new station node wherever the station
// changes from one record to the next), then refreshes the point list and takes the entry
// buffer afresh from the form. A file of 0 bytes holds no record. A record that cannot be
// read, or a partial record at the end, is reported; the records before it stay. False
// when something was reported.
bool ChargeImprime(Carnet& c, Interface_Carnex& ui, const std::filesystem::path& chemin);
