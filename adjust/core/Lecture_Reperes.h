// The point files of the three-dimensional frames declared in observation files: one
// line per point measured in the frame's axes (point, X, Y, Z, [height,] sigma); shorter
// lines (comments, headings, the block that a run writes back) are passed over.
#pragma once

#include <cstdint>

#include "Globales.h"

// The points of every frame, in frame order (only when there is a frame).
void Lit_Reperes(Donnees& d);

// The points of frame `repere` (its range in MesuresRepere; empty when its file cannot be
// opened). Reading stops at the first conversion error of the file.
void Lit_Fichier_Repere(Donnees& d, int32_t repere);

inline constexpr const char* rsrepere = "Repere : ";
inline constexpr const char* rspointsrepere = "Points : ";
