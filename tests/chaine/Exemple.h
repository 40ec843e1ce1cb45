// The example survey of examples/reseau: a dozen stations on an industrial site, four of
// them known from GNSS, observed with three total stations (rounds of directions in both
// faces, zenith angles, slope distances), a levelling loop, a facade seen by a block of
// four images and by a levelled scanner. This file holds its truth and writes its files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Terrain.h"

namespace exemple {

namespace fs = std::filesystem;

// The survey, with its true coordinates.
const terrain::Reseau& Reseau();

// The known points (GNSS): their standard deviations in the coordinate file.
struct Connu {
  std::string Nom;
  double SigmaPlani, SigmaAlti;
};
const std::vector<Connu>& Points_Connus();

// The two ways the example is written: with the noise of real instruments (the files of
// examples/reseau, seed fixed), or exact (the readings only rounded to what each file
// holds).
enum class Variante { Bruitee, Exacte };
terrain::Bruits Bruits(Variante v);

// What the instruments give and what the surveyor types; every file of the example that
// the programs do not write: the instrument files, the levelling, the known points, the
// photogrammetric block, the scanner, the two projects and the files that tie them.
void Ecrit_Entrees(const fs::path& dossier, Variante v);

// The names of those files, in the order written.
const std::vector<std::string>& Fichiers_Entrees();

// The names of the example's files that the chain writes.
inline constexpr const char* Imprime = "terrain.imp";      // the field book
inline constexpr const char* Export = "terrain.obs";       // its export
inline constexpr const char* Projet_Zav = "approche.qlx";
inline constexpr const char* Sortie_Zav = "approche";
inline constexpr const char* Projet_Quilom = "reseau.qlx";
inline constexpr const char* Sortie_Quilom = "reseau";
inline constexpr const char* Depart_Zav = "S1";

// Every file of examples/reseau: the inputs, then the field book, its export and the
// approximate coordinates.
std::vector<std::string> Fichiers_Exemple();

// Writes the example into `dossier` as a surveyor makes it: the inputs, the field book
// imported from the instrument files and saved, its export, the approximate coordinates
// computed by Zav from S1 (its listing too). Empty when every program ended well, else
// what went wrong.
std::string Prepare_Exemple(const fs::path& dossier, Variante v);

}  // namespace exemple
