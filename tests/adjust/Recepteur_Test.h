// A receiver of equations for the tests: keeps the equations it receives and gives inverse
// terms from a given symmetric matrix.
#pragma once

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "Equations.h"

class Recepteur_Test : public Recepteur_Equations {
 public:
  int32_t Colonnes = 100;
  std::vector<Type_Equation> Recues;
  std::map<std::pair<int32_t, int32_t>, double> Q;
  int32_t Nb_Colonnes() const override { return Colonnes; }
  void Ajoute_Equation(const Type_Equation& e) override { Recues.push_back(e); }
  double Terme_Inverse(int32_t i, int32_t j) override {
    auto it = Q.find({std::min(i, j), std::max(i, j)});
    return it == Q.end() ? 0.0 : it->second;
  }
};
