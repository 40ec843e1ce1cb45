// Observation equations of the image measures (collinearity, with the sensor's principal
// point and radial distortion for images declared in observation files) and of the points
// measured in three-dimensional frames, with the frames' own equations (a vertical third
// axis, observed tilts). Residuals of images are observed minus computed, those of frames
// computed minus observed, as their entries say.
//
// A rotation M takes a local difference into the image or frame axes, v = M (P - S); its
// three unknowns w turn it on the right, M := M R(w), so that v changes by -M [D]x w.
#pragma once

#include <cstdint>

#include "Equations.h"
#include "Globales.h"

inline constexpr const char* rsplancliche = "mesure photo dans le plan du centre de projection %s %s : mesure écartée";
inline constexpr const char* rspoidsnul = "Poids nul %d %d : mesure du point %s dans le repère %s sans poids";

// What an image measure gives at the current values.
struct Calcul_Photo {
  bool Calculee = false;  // false for a point in the plane of the projection centre
  double x = 0, y = 0;    // computed image coordinates
  Type_Equation Equations[2];  // x, then y
};

// Measure k of image `cliche` for a solver whose constant-term column is `nb_colonnes`.
// Reads the tables, writes nothing. The entries are the derivatives of the computed image
// point, distortion included, with respect to the station, the point and the rotation.
Calcul_Photo Calcule_Mesure_Photo(const Donnees& d, int32_t cliche, int32_t k, int32_t nb_colonnes);

// The two equations of every measure of image `cliche`: residuals stored, equations of the
// active measures handed to the solver, or, in the pass with the inverse, the variances of
// the computed coordinates stored.
void Equation_Cliche(Donnees& d, Contexte_Equations& c, int32_t cliche);

// The three equations of every measure of frame `repere`, then (outside the pass with the
// inverse) those that keep a vertical third axis vertical and those of its observed tilts.
void Equation_Repere(Donnees& d, Contexte_Equations& c, int32_t repere);
