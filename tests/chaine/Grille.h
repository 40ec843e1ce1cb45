// A survey at scale for the chain: stations on a jittered square grid, each setting up on
// its neighbours and radiating detail points, recorded by one Trimble DC file; eight
// stations known (two at each corner of the grid). Its files as for the example: the
// instrument file, the known points, Zav's project and quilom's, whose coordinate file
// includes Zav's ".new".
#pragma once

#include <filesystem>
#include <string>

#include "Terrain.h"

namespace grille {

namespace fs = std::filesystem;

// `cote` stations a side, 150 m apart; `details` detail points per station.
terrain::Reseau Reseau(int cote, int details);

inline constexpr const char* Imprime = "terrain.imp";
inline constexpr const char* Export = "terrain.obs";
inline constexpr const char* Projet_Zav = "approche.qlx";
inline constexpr const char* Projet_Quilom = "reseau.qlx";
inline constexpr const char* Depart = "S0001";

// The files a surveyor brings back and types; the field book, its export and the ".new"
// come from the programs.
void Ecrit_Entrees(const fs::path& dossier, const terrain::Reseau& r, const terrain::Bruits& b);

// The name of the station of row i and column j (from 0), and whether it is known.
std::string Station(int i, int j, int cote);
bool Connue(int i, int j, int cote);

}  // namespace grille
