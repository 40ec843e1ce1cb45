// Results of an accepted adjustment: the largest residuals, the adjusted coordinates and
// the displacements in the listing, and the coordinate output file ".new" that a later run
// reads as its coordinate file.
#pragma once

#include <cstdint>
#include <string>

#include "Globales.h"
#include "Interface.h"

// The list of unknowns, in the run's current folder.
inline constexpr const char* Nom_Fichier_Inverse = "##INVERS##.MAT";

inline constexpr const char* rscoordcompensees = "       Coordonnées compensées ";
inline constexpr const char* rsdeplacements = "    Déplacements et résidus moyens";
inline constexpr const char* rsecriturecoord = "L'écriture du fichier de coordonnées %s a échoué : l'ancien fichier est conservé";
inline constexpr const char* rslistingsurdonnees =
    "Le listing %s remplacerait le fichier %s : choisissez un autre nom de sortie";
inline constexpr const char* rsnewsurlisting =
    "Le fichier de coordonnées %s remplacerait le fichier %s : choisissez un autre nom de sortie";
inline constexpr const char* rsinversesurdonnees =
    "La liste des inconnues %s remplacerait le fichier %s : renommez ce fichier ou décochez « Sauvegarder l'inverse »";
inline constexpr const char* rsprojetsurdonnees =
    "Le fichier de configuration %s remplacerait le fichier %s : choisissez un autre nom de chantier";

// The number of a point's relations beyond its own constraint equations: NbRelations less
// 3, 2 or 1 for the constraints XYZ, XY and Z.
int32_t Relations_Hors_Contraintes(const Type_Point& p);

// The output name with its extension replaced by ".new" (added when it has none).
using plateforme::Nom_Fichier_New;

// The listing name that a run will write: the output name, with ".qlm" when it has no
// extension.
std::string Nom_Listing(const std::string& nom_sortie);

// Before anything is written: the run's guard is told its two main files and asked for the
// outputs that the run writes whatever its data, each of which may replace neither a main
// file nor an output asked for before it: the project, the listing, and with "Compenser"
// the ".new" file, the drawing ".svg" and, with "Sauvegarder l'inverse", the list of unknowns. Names are taken
// against the run's current folder (the inputs by the names the readers open). Empty when
// the guard accepts them all; else the message of the first one it refuses.
std::string Annonce_Sorties(Donnees& d);

// The ".new" line of point `p` with `chiffres` decimals: constraint, name (quoted when it
// holds a blank or another separator), X, Y, Z, the two standard deviations; a positive standard deviation too small for its decimals gets as
// many more as it needs not to read back as zero.
std::string Ligne_Coordonnees_New(const Type_Point& p, int32_t chiffres);

// The block of the largest residuals, the coordinates (complete listing), the ".new" file
// and the displacements with the mean residuals; sets NbPointsApx. A ".new" file that
// cannot be written leaves the old one as it was and is reported in the listing and in a
// message box. False in that case. Then the updated block file and the frame files; False
// too when one of them could not be written.
bool Liste_Coordonnees(Donnees& d, Interface_Quilom& ui);
