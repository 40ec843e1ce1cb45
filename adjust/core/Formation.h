// The passes over the equations of a run: the measures, the images, the frames, then the
// points' constraints (but in the pass of the variances), cut into pieces of consecutive
// items. A solver that can take them forms the pieces on several threads; whatever the
// number, every measure is computed as alone, the equations reach the normal matrix in the
// order of the pass and the measures left out are reported in that order.
#pragma once

#include "Equations.h"
#include "Globales.h"

// One pass: the normal equations (`variances` false), or the variances of the computed
// values once the inverse is formed (`variances` true).
void Passe_Equations(Donnees& d, Contexte_Equations& c, bool variances);
