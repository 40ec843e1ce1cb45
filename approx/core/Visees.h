// The sights: one record per ordered station-to-target pair with the bearing, horizontal
// distance and height difference known about it, their index by point, and the propagation
// that spreads every value the observations and the known points allow.
#pragma once

#include <cstdint>

#include "Global.h"
#include "Interface_Zav.h"

namespace zav {

// Directions, zenith angles and bearings from the project's angle unit to radians.
void Convertit_Observations(Donnees& d);
// One index record per point.
void Numerote_Points(Donnees& d);
// Every direction its own sight, then each other observation on the first sight of its pair
// (found through a map of the first sight of each pair, appended when there is none). A full
// sight table shows its message box and sets Fin_Programme.
void Construit_Visees(Donnees& d, Interface_Zav& ui);
// ListeVise and ListeStation grouped by point in point order, within a point in sight order,
// the ranges of IndexPoints, the couples of points and the rounds' sights; every sight and
// couple marked for the first propagation.
void Indexe_Visees(Donnees& d);
// Sweeps of the nine rules over the sights, each followed by the sharing between sights of
// one pair and reciprocal sights, until a sweep changes nothing. Each sweep visits only the
// sights whose inputs changed since their last visit, in ascending order, and each sharing
// only the couples of points whose sights learnt a value: the values and their order are
// those of sweeps over every sight and sharings over every pair.
void Propage_Visees(Donnees& d);
// The sharing over every couple of points.
void Partage_Visees(Donnees& d);
// Point i was given a position or a height: its sights are visited at the next propagation.
void Marque_Point(Donnees& d, int32_t i);

}  // namespace zav
