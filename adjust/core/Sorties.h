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
std::string Nom_Fichier_New(const std::string& nom_sortie);

// The listing name that a run will write: the output name, with ".qlm" when it has no
// extension.
std::string Nom_Listing(const std::string& nom_sortie);

// Before anything is written: no output of the run may replace one of the main files it
// reads, nor another of its outputs. The listing must not be the coordinate file, the
// observation file or the project file; the ".new" file none of these nor the listing;
// the list of unknowns (with "Sauvegarder l'inverse") none of them; the project neither
// input file. Names are taken against the run's current folder (the inputs by the names
// the readers open), letters compared without case, links seen through. Empty when the
// names are safe; else the message to show.
std::string Conflit_Noms_Sortie(const Donnees& d);

// Once the readers have returned: an output of the run that is one of the files they read
// (an included file). `Projet` tells that the project file, already written, is that file.
struct Conflit_Sortie {
  std::string Message;  // empty when there is no conflict
  bool Projet = false;
};
Conflit_Sortie Conflit_Fichiers_Lus(const Donnees& d);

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
