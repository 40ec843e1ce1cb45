// The table of the residuals of the topographic measures, in the order of the observation
// files (re-read line by line, comments and included files as they stand), and the copies
// of those files in a folder "new" beside each, every measure's code signed by its
// current state (negative when inactive).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// A copy of an observation file made by a pass, to be written once the whole pass has read
// its files (so that no file read by the pass is replaced before it is read).
struct Copie_Observations {
  std::filesystem::path source;
  std::filesystem::path dossier;  // the folder "new"
  std::filesystem::path cible;
  std::string contenu;
  std::vector<std::string> morceaux;  // the rest of the content, piece after piece
  bool douteuse = false;  // its file no longer matches the measures read from it
};

// One pass: the points' sums from their constraints, the lists of the largest residuals
// emptied, the heading, then every observation file with its includes. The residual of an
// active measure is replaced by its normalised residual: divided by its standard deviation,
// or, once the inverse is known, by the standard deviation of the residual itself,
// sqrt(Sigma^2 - VarianceCalculee) (0 when that is not positive). Then the copies are
// written (Ecrit_Copies). The window's events pass on the way; a close asked meanwhile is
// noted (Fermeture_Demandee) once the pass is written.
void Liste_Residus(Donnees& d, Interface_Quilom& ui);
// The same pass, its copies kept in `copies` to be written later: a run without
// "Compenser" writes them once its review is accepted, none when it is stopped there.
void Liste_Residus(Donnees& d, std::vector<Copie_Observations>& copies);

// True when the listing can pair every line of the observation files with its measure from
// the lines the reader kept (Donnees::ObservationsLues): they were all read to their end,
// every measure is one of theirs, and each file still holds the bytes it was read with.
// Otherwise the pass reads the files again (and says which ones changed).
bool Lecture_Utilisable(const Donnees& d);

// Writes the copies (and forgets them). A copy that the run's guard refuses (it would
// replace a file read by the run or another output), that no longer matches the measures
// read, or that cannot be written, is reported in the listing, and all of them in one
// message box.
void Ecrit_Copies(Donnees& d, Interface_Quilom& ui, std::vector<Copie_Observations>& copies);

// The field `champ` of a measure line as its copy writes it: right-aligned in 12, with a
// blank before it when it fills its 12 columns, quoted ("" for a quote inside) when it is
// empty or holds a blank, a control character, a comma, a '*' or a quote.
std::string Champ_Copie(std::string_view champ);
// Fields 2 to n of a measure line as its copy writes them, after its signed code.
void Queue_Copie(const std::vector<std::string>& champs, std::string& queue);

// How far a normalised residual stands out: the listing marks it " *  " above
// Seuil_Residu_Signale in absolute value, " ***" above Seuil_Residu_Fort; the drawings of
// the network colour its sight grey, orange or red by the same classes.
inline constexpr float Seuil_Residu_Signale = 3;
inline constexpr float Seuil_Residu_Fort = 6;
enum class Classe_Residu : uint8_t { Normal, Signale, Fort };
Classe_Residu Classe_De_Residu(float normalise);

// The mark after a normalised residual, by its class.
const char* Marque_Residu(float normalise);
