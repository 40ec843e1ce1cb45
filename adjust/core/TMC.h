// The solver object of an adjustment run: the profile normal equations over the graph of
// the points' nodes, as the solver module gives them, keeping the unknowns it held.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "MoindresCarres.h"

class TMC : public MC_Creux {
 public:
  using MC_Creux::MC_Creux;

  // Every unknown held since creation, as (node from 0, index within the node), in the
  // order the solutions met them (an unknown held by several solutions comes again).
  std::vector<std::pair<int32_t, int32_t>> Bloquees;

  // Called one at a time, from whichever thread factorises the column.
  void Signale_Singularite(double& /*Rapport*/, int32_t Noeud, int32_t Numero) override {
    Bloquees.emplace_back(Noeud, Numero);
  }
};
