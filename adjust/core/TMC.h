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

// The solver seen by the equation routines. Its pieces are formed on the solver's threads
// (Nb_Fils), each into a batch of its own.
class Recepteur_TMC : public Recepteur_Equations {
 public:
  explicit Recepteur_TMC(TMC& s) : s_(s) {}
  int32_t Nb_Colonnes() const override { return s_.Nb_Colonnes; }
  void Ajoute_Equation(const Type_Equation& e) override {
    s_.Ajoute_Equation(e.Coefs.data(), e.Inconnues.data(), e.Nombre, e.Sigma);
  }
  double Terme_Inverse(int32_t i, int32_t j) override { return s_.Terme_Inverse(i, j); }
  bool Ajoute_Par_Morceaux(int32_t nb, const std::function<void(int32_t, Recepteur_Equations&)>& forme) override;
  bool Lit_Par_Morceaux(int32_t nb, const std::function<void(int32_t)>& lit) override;

 private:
  TMC& s_;
};
