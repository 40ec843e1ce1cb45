// Results of the images and of the frames: their blocks in the residual listing, the
// updated block file (".apx.new") and the frame point files rewritten with the adjusted
// station and rotation of their frame.
#pragma once

#include <string>
#include <vector>

#include "Globales.h"
#include "Interface.h"

inline constexpr const char* rsmodelesphoto = "Compensation des modeles photogrammetriques";
inline constexpr const char* rsreferentiels = "Compensation des référentiels";
// The first line of the block that a rewrite owns in a frame file.
inline constexpr const char* Marque_Station = "*  Station    : ";
inline constexpr const char* rsecritureapx = "L'écriture du fichier %s a échoué : l'ancien fichier est conservé";
inline constexpr const char* rsapxsurdonnees = "Le fichier %s remplacerait un fichier lu par le calcul : il n'est pas écrit";
inline constexpr const char* rsecriturerepere =
    "L'écriture du fichier de repère %s a échoué : le fichier est conservé tel qu'il était";
inline constexpr const char* rsreperesurdonnees =
    "Le fichier de repère %s est aussi lu comme un autre fichier du calcul : il n'est pas récrit";

// Every image with the residuals of its measures (observed minus computed, image units),
// their redundancies once the inverse is known and their marks; the images' measures go
// into the points' sums and the list of the largest image residuals.
void Liste_Modeles_Photo(Donnees& d);

// Every frame with its station, its rotation (and, with observed tilts, their misclosures)
// and the residuals of its points in millimetres (local axes); an inactive point shows the
// position that the frame gives it.
void Liste_Referentiels(Donnees& d);

// The name of the updated block file: the output name with ".apx.new" in place of its
// extension.
std::string Nom_Fichier_Apx_New(const std::string& nom_sortie);

// The adjusted points and images as a block file that a later run reads back. A blank
// stands before a number that fills its field; names and labels that are empty or hold a
// blank are quoted; the sensor is named against the run's current folder (absolute when
// outside it). False, after a line in the listing and a message box, when it could not be
// written (the old file stays) or would replace a file read by the run.
bool Ecrit_Apx_New(Donnees& d, Interface_Quilom& ui);

// `contenu` (a frame file as read) with `bloc` in place of the block that an earlier run
// wrote (its marker line "*  Station    : " and the comment lines of numbers after it), or,
// without one, `bloc` after the last line (which gets a line end when it had none). Every
// other line is kept byte for byte.
std::string Remplace_Bloc_Station(const std::string& contenu, const std::vector<std::string>& bloc);

// Each frame's file with its adjusted station and rotation. A file that cannot be read is
// passed over; one that cannot be written stays as it was, and is reported in the listing
// and in one message box. False when one could not be written.
bool Ecrit_Fichiers_Reperes(Donnees& d, Interface_Quilom& ui);
