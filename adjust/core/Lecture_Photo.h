// The photogrammetric inputs: the approximate image file (".apx") of a block named on a
// block line of the coordinate file, sensor (camera) files, and the image-measure files,
// in both forms: the measure file of a block, one section per image opened by the name of
// its station and closed by a line "-1", and the file of an image declared in an
// observation file (its sensor file, its standard deviation, then its measures).
#pragma once

#include <string>

#include "Globales.h"

// Reads the block `apx` whose measures are in `mesures` (both names complete): its points
// (added as free points when unknown), its images with their approximate rotations, their
// sensors (on the image lines or on sensor lines after the images).
void Lit_Fichier_Apx(Donnees& d, const std::string& apx, const std::string& mesures);

// Reads the sensor file `fichier` (a full name) and appends it to Capteurs. Raises
// ErreurDonnees when it cannot be opened or read, or when the sensor table is full.
void Lit_Capteur(Donnees& d, const std::string& fichier);

// The position of the sensor of file `fichier` (a full name) in Capteurs, read when it is
// not there yet; -1 after "Capteur non defini pour le cliche %s" with `nom_message` when it
// could not be read.
int32_t Capteur_De(Donnees& d, const std::string& fichier, const std::string& nom_message);

// The measures of every image, in image order (only when there is an image); then every
// image still without a sensor is reported and raises ErreurDonnees.
void Lit_Mesures_Photo(Donnees& d);

// The measures of image `cliche` (its range in MesuresPhoto; empty when its file cannot be
// opened). Reading stops at the first error of the image.
void Lit_Mesures_Cliche(Donnees& d, int32_t cliche);

// A sensor file name as a block or a measure file writes it: completed with no including
// file (capitals, relative to the current folder), then made a full name.
std::string Nom_Capteur(const Donnees& d, const std::string& nom);
