// The solver object of an adjustment run: the profile normal equations over the graph of
// the points' nodes, as the solver module gives them (the unknowns it held are marked in
// its columns, Colonnes_Tenues).
#pragma once

#include <cstdint>

#include "Equations.h"
#include "MoindresCarres.h"

class TMC : public MC_Creux {
 public:
  using MC_Creux::MC_Creux;
};

// The solver seen by the equation routines.
class Recepteur_TMC : public Recepteur_Equations {
 public:
  explicit Recepteur_TMC(TMC& s) : s_(s) {}
  int32_t Nb_Colonnes() const override { return s_.Nb_Colonnes; }
  void Ajoute_Equation(const Type_Equation& e) override {
    s_.Ajoute_Equation(e.Coefs.data(), e.Inconnues.data(), e.Nombre, e.Sigma);
  }
  double Terme_Inverse(int32_t i, int32_t j) override { return s_.Terme_Inverse(i, j); }

 private:
  TMC& s_;
};
