// The solver object of an adjustment run: the profile normal equations over the graph of
// the points' nodes, as the solver module gives them.
#pragma once

#include "MoindresCarres.h"

class TMC : public MC_Creux {
 public:
  using MC_Creux::MC_Creux;
};
