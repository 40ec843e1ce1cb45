// The table of the residuals of the topographic measures, in the order of the observation
// files (re-read line by line, comments and included files as they stand), and the copies
// of those files in a folder "new" beside each, every measure's code signed by its
// current state (negative when inactive).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Globales.h"
#include "Interface.h"

inline constexpr const char* rsdossiernew = "Le dossier %s ne peut pas être créé : la copie de %s n'est pas écrite";
inline constexpr const char* rscopiesource =
    "La copie %s remplacerait un fichier lu par le calcul : elle n'est pas écrite";
inline constexpr const char* rscopieimpossible = "L'écriture de la copie %s a échoué : l'ancien fichier est conservé";
inline constexpr const char* rsfichierchange =
    "Le fichier %s a changé depuis sa lecture : ses mesures ne sont plus listées";
inline constexpr const char* rscopiedouteuse =
    "La copie %s ne correspondrait plus aux mesures lues : elle n'est pas écrite";
inline constexpr const char* rscopiesnonecrites = "%d copie(s) des fichiers d'observations n'ont pas pu être écrites (voir le listing)";

// One pass: the points' sums from their constraints, the lists of the largest residuals
// emptied, the heading, then every observation file with its includes. The residual of an
// active measure is replaced by its normalised residual: divided by its standard deviation,
// or, once the inverse is known, by the standard deviation of the residual itself,
// sqrt(Sigma^2 - VarianceCalculee) (0 when that is not positive). Copies that cannot be
// written are reported in the listing and in one message box. The window's events pass on
// the way; a close asked meanwhile is noted (Fermeture_Demandee) once the pass is written.
void Liste_Residus(Donnees& d, Interface_Quilom& ui);

// The field `champ` of a measure line as its copy writes it: right-aligned in 12, with a
// blank before it when it fills its 12 columns, quoted ("" for a quote inside) when it is
// empty or holds a blank, a control character, a comma, a '*' or a quote.
std::string Champ_Copie(std::string_view champ);

// The mark after a normalised residual: " ***" above 6 in absolute value, " *  " above 3.
const char* Marque_Residu(float normalise);
