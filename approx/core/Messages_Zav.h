// Texts of the approximate-coordinates program.
#pragma once

namespace zav {

// Filled with a missing name as typed; each missing file gets its own box, so both may appear
// before the refusal.
inline constexpr const char* rsfichierinexistant = "Le fichier %s n'existe pas ";
// Chosen instead of rsfichierinexistant when the name is not empty and a folder of that name
// exists in the current folder.
inline constexpr const char* rsdossiernonfichier = "« %s » est un dossier : il ne peut pas être lu comme un fichier";
inline constexpr const char* rserreurconfig = "Erreur d'ouverture du fichier de configuration";
inline constexpr const char* rsinclusioncyclique = "Inclusion cyclique du fichier %s";
inline constexpr const char* rsouvertureobs = "L'ouverture du fichier %s est impossible ";
// Shown in red and, when the listing is open, also written to it in Windows-1252; the observation
// file's message is only shown.
inline constexpr const char* rsouverturecoord = "L'ouverture du fichier  %s est impossible ";
// Followed by the running line number, six wide, then either rschamp with the bad field's text or
// rsligneincomplete for a line without exactly seven fields.
inline constexpr const char* rserreurpoints = "erreur de lecture du fichier des points ligne : ";
inline constexpr const char* rserreurobs = "erreur de lecture du fichier d'observations ligne : ";
inline constexpr const char* rsligneincomplete = " ligne incomplète";
inline constexpr const char* rschamp = " champ : ";
// Arguments: the file's name part, the running line count over the main file and its includes, and
// the bad field's text.
inline constexpr const char* rserreurchampmesure = "Erreur de lecture du fichier %s ligne %d champ %s : ";
inline constexpr const char* rserreurlecture = "Erreur de lecture du fichier %s ligne %d";
// Shown when a direction comes at a station with no reference direction (code 7) read before it;
// the direction is then stored with round 0 when there is room.
inline constexpr const char* rsazimutsansreference = "Azimut sans référence ligne : %d";
// Its %s is the point's name when a coordinate line finds the table full, but the limit plus one
// when an observation would add the point.
inline constexpr const char* rstropdepoints = "Nombre maximum de points atteint : %s";
inline constexpr const char* rstropdobservations = "Nombre maximum d'observations atteint ligne : %d";
inline constexpr const char* rstropdevisees = "Nombre maximum de visées atteint : %d";
// Shown by Manque_Memoire, which also ends the program without its ".new".
inline constexpr const char* rsmemoireinsuffisante =
    "Mémoire insuffisante pour ces données : le programme s'arrête sans écrire de fichier de coordonnées";
inline constexpr const char* rslistingsurdonnees =
    "Le listing %s remplacerait le fichier %s : choisissez un autre nom de sortie";
inline constexpr const char* rsnewsurdonnees =
    "Le fichier de coordonnées %s remplacerait le fichier %s : choisissez un autre nom de sortie";
inline constexpr const char* rsprojetsurdonnees =
    "Le fichier de configuration %s remplacerait le fichier %s : choisissez un autre nom de chantier";
inline constexpr const char* rsecritureconfig = "L'écriture du fichier de configuration %s est impossible";
// Shown once both files exist and the outputs are accepted but no project is named; Initialisation
// then returns Erreur_Entree_Sortie.
inline constexpr const char* rsaucunchantier = "Aucun fichier de chantier n'est nommé : choisissez \"Nouveau\" ou \"Ouvrir\"";
inline constexpr const char* rscreationimpossible = "La création du fichier %s est impossible";
inline constexpr const char* rsecritureechouee = "L'écriture du fichier %s a échoué";
inline constexpr const char* rsecriturenew =
    "L'écriture du fichier de coordonnées %s a échoué : l'ancien fichier est conservé";
inline constexpr const char* rsterminersanscalcul =
    "Aucun point n'a été calculé depuis « Initialisation » : remplacer le fichier %s par les seuls points connus ?";
inline constexpr const char* rsnewconserve = "Le fichier %s est conservé : rien n'est écrit";
inline constexpr const char* rsinitialisationdabord =
    "Rien n'est écrit : appuyez d'abord sur « Initialisation » pour charger les données du chantier";
inline constexpr const char* rsdepartinconnu = "Point de départ inconnu : aucun point ne s'appelle « %s »";
// The typed text, then the setting's label; values taken before it keep their new values.
inline constexpr const char* rsnombreinvalide = "« %s » n'est pas un nombre valide (%s)";
inline constexpr const char* rshorslimites =
    "%s : le point tomberait hors des limites de -1e8 à 1e8 m, il n'est pas retenu";
// The typed text and the label X, Y or Z; the origin stays as it was before the dialog.
inline constexpr const char* rsorigineinvalide =
    "« %s » ne convient pas pour l'origine %s : une coordonnée de l'origine est comprise entre -1e8 et 1e8 m";

}  // namespace zav
