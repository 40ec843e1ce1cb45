// The texts of the adjustment program that several modules share.
#pragma once

// Each %s in these texts takes a name and each %d an integer, printf-style.
inline constexpr const char* rsfichierinexistant = "Le fichier %s n'existe pas ";
inline constexpr const char* rsouvertureimpossible = "L'ouverture du fichier %s est impossible ";
// A file name, then a line number, in the placeholders' order.
inline constexpr const char* rserreurlecture = "Erreur de lecture du fichier %s ligne %d";
// File, line, then the field's name; the closing ": " leaves room for text written after it.
inline constexpr const char* rserreurlecturechamp = "Erreur de lecture du fichier %s ligne %d champ %s : ";
inline constexpr const char* rserreurfatale = "Les erreurs dans les données ne permettent pas de continuer";
// Texts without placeholders, such as these limits, are shown as they stand.
inline constexpr const char* rstropdepoints = "Nombre maximum de points atteint !";
inline constexpr const char* rstropdemesures = "Nombre maximum de mesures atteint !";
inline constexpr const char* rserreurconfig = "Erreur d'ouverture du fichier de configuration";
// One %s: the file met again.
inline constexpr const char* rsinclusioncyclique = "Inclusion cyclique du fichier %s";
inline constexpr const char* rscoordinitiales = "Coordonnées initiales";
inline constexpr const char* rspointduplique = "Point dupliqué   %s";
inline constexpr const char* rsstationinconnue = "La station %s est inconnue";
inline constexpr const char* rsviseinconnue = "Le point vise %s est inconnu";
inline constexpr const char* rsstationviseconfondus = "Station et point visé %s confondus ";
// The count of lines passed over comes first, then the file and line of the first of them.
inline constexpr const char* rsmesuresignorees =
    "Lignes de mesure de moins de 7 champs ignorées : %d, la première dans le fichier %s ligne %d (une mesure a 7 ou "
    "8 champs : code, station, visée, valeur, écarts types et hauteurs)";
inline constexpr const char* rstropdecliches = "Nombre maximum de clichés atteint !";
inline constexpr const char* rstropdereperes = "Nombre maximum de repères atteint !";
inline constexpr const char* rstropdecapteurs = "Nombre maximum de capteurs atteint !";
inline constexpr const char* rscapteurnondefini = "Capteur non defini pour le cliche %s";
// The image's name first, then its station's.
inline constexpr const char* rsclichesanscapteur = "Le cliché %s (station %s) n'a pas de capteur";
inline constexpr const char* rslectureseule = "Le fichier %s est en lecture seule : il n'est pas remplacé";
