// Test networks and an independent dense solution of their normal equations.
#pragma once

#include "MoindresCarres.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

struct Equation_Essai {
  std::vector<int32_t> Inconnues; // from 1
  std::vector<double> Coefs;
  double l = 0.0;
  double Sigma = 1.0;
};

struct Reseau_Essai {
  std::vector<int32_t> Tailles;                  // unknowns per node
  std::vector<std::pair<int32_t, int32_t>> Liens; // linked nodes, from 1
  std::vector<Equation_Essai> Equations;
  int32_t Nb_Inconnues() const
  {
    int32_t n = 0;
    for (const int32_t t : Tailles)
      n += t;
    return n;
  }
  int32_t Premiere(int32_t Noeud) const // first unknown number (from 1) of a node (from 1)
  {
    int32_t u = 1;
    for (int32_t i = 1; i < Noeud; ++i)
      u += Tailles[static_cast<size_t>(i) - 1];
    return u;
  }
};

// Equations with pseudo-random coefficients on the unknowns of each node and
// of each linked pair of nodes: enough of them for a regular problem.
inline Reseau_Essai Reseau_Aleatoire(std::vector<int32_t> Tailles, std::vector<std::pair<int32_t, int32_t>> Liens,
                                     uint32_t Graine)
{
  std::mt19937 G(Graine);
  auto Uniforme = [&](double a, double b) { return a + (b - a) * (static_cast<double>(G()) / 4294967296.0); };
  Reseau_Essai R;
  R.Tailles = std::move(Tailles);
  R.Liens = std::move(Liens);
  auto Equation_Sur = [&](std::vector<int32_t> Noeuds) {
    Equation_Essai E;
    for (const int32_t x : Noeuds)
      for (int32_t e = 0; e < R.Tailles[static_cast<size_t>(x) - 1]; ++e) {
        E.Inconnues.push_back(R.Premiere(x) + e);
        E.Coefs.push_back(Uniforme(-1.0, 1.0));
      }
    E.l = Uniforme(-2.0, 2.0);
    E.Sigma = Uniforme(0.5, 2.0);
    R.Equations.push_back(E);
  };
  for (int32_t x = 1; x <= static_cast<int32_t>(R.Tailles.size()); ++x)
    for (int32_t k = 0; k < R.Tailles[static_cast<size_t>(x) - 1] + 1; ++k)
      Equation_Sur({x});
  for (const auto& L : R.Liens)
    for (int32_t k = 0; k < 2; ++k)
      Equation_Sur({L.first, L.second});
  return R;
}

// The profile store for a network: node sizes, links, Prepare.
inline void Construit(MC_Creux& M, const Reseau_Essai& R, int32_t Nb_Essais)
{
  for (int32_t x = 1; x <= static_cast<int32_t>(R.Tailles.size()); ++x)
    M.Ecrit_Taille_Noeud(x, R.Tailles[static_cast<size_t>(x) - 1]);
  for (const auto& L : R.Liens) {
    M.Marque_Noeud(L.second, true);
    M.Connecte_Marques(L.first, true);
  }
  for (int32_t x = 1; x <= static_cast<int32_t>(R.Tailles.size()); ++x)
    M.Connecte_Marques(x, true);
  M.Nb_Essais = Nb_Essais;
  M.Prepare();
}

inline void Accumule(MC_Plein& M, const Reseau_Essai& R)
{
  const int32_t n = R.Nb_Inconnues();
  for (const Equation_Essai& E : R.Equations) {
    std::vector<int32_t> I = E.Inconnues;
    std::vector<double> C = E.Coefs;
    I.push_back(n + 1);
    C.push_back(E.l);
    M.Ajoute_Equation(C, I, static_cast<int32_t>(I.size()), E.Sigma);
  }
}

// Dense normal equations N x = b of the network, built directly.
struct Normales_Denses {
  int32_t n = 0;
  std::vector<double> N, b;
  double lPl = 0.0;
  double& operator()(int32_t i, int32_t j) { return N[static_cast<size_t>(i) * n + j]; }
};

inline Normales_Denses Normales(const Reseau_Essai& R)
{
  Normales_Denses D;
  D.n = R.Nb_Inconnues();
  D.N.assign(static_cast<size_t>(D.n) * D.n, 0.0);
  D.b.assign(static_cast<size_t>(D.n), 0.0);
  for (const Equation_Essai& E : R.Equations) {
    const double w = 1.0 / (E.Sigma * E.Sigma);
    for (size_t a = 0; a < E.Inconnues.size(); ++a) {
      for (size_t c = 0; c < E.Inconnues.size(); ++c)
        D(E.Inconnues[a] - 1, E.Inconnues[c] - 1) += w * E.Coefs[a] * E.Coefs[c];
      D.b[static_cast<size_t>(E.Inconnues[a]) - 1] += w * E.Coefs[a] * E.l;
    }
    D.lPl += w * E.l * E.l;
  }
  return D;
}

// Gauss-Jordan elimination with partial pivoting on [N | B]: returns N^-1 B.
inline std::vector<double> Gauss_Jordan(int32_t n, std::vector<double> N, std::vector<double> B, int32_t m)
{
  for (int32_t c = 0; c < n; ++c) {
    int32_t p = c;
    for (int32_t i = c + 1; i < n; ++i)
      if (std::fabs(N[static_cast<size_t>(i) * n + c]) > std::fabs(N[static_cast<size_t>(p) * n + c]))
        p = i;
    if (N[static_cast<size_t>(p) * n + c] == 0.0)
      throw std::runtime_error("Gauss_Jordan: matrice singuliere");
    for (int32_t j = 0; j < n; ++j)
      std::swap(N[static_cast<size_t>(c) * n + j], N[static_cast<size_t>(p) * n + j]);
    for (int32_t j = 0; j < m; ++j)
      std::swap(B[static_cast<size_t>(c) * m + j], B[static_cast<size_t>(p) * m + j]);
    const double d = N[static_cast<size_t>(c) * n + c];
    for (int32_t j = 0; j < n; ++j)
      N[static_cast<size_t>(c) * n + j] /= d;
    for (int32_t j = 0; j < m; ++j)
      B[static_cast<size_t>(c) * m + j] /= d;
    for (int32_t i = 0; i < n; ++i) {
      if (i == c)
        continue;
      const double f = N[static_cast<size_t>(i) * n + c];
      if (f == 0.0)
        continue;
      for (int32_t j = 0; j < n; ++j)
        N[static_cast<size_t>(i) * n + j] -= f * N[static_cast<size_t>(c) * n + j];
      for (int32_t j = 0; j < m; ++j)
        B[static_cast<size_t>(i) * m + j] -= f * B[static_cast<size_t>(c) * m + j];
    }
  }
  return B;
}

inline std::vector<double> Solution_Dense(const Normales_Denses& D)
{
  return Gauss_Jordan(D.n, D.N, D.b, 1);
}

inline std::vector<double> Inverse_Dense(const Normales_Denses& D)
{
  std::vector<double> I(static_cast<size_t>(D.n) * D.n, 0.0);
  for (int32_t i = 0; i < D.n; ++i)
    I[static_cast<size_t>(i) * D.n + i] = 1.0;
  return Gauss_Jordan(D.n, D.N, I, D.n);
}

// Sigma nought from the residuals v = A x - l of a given solution.
inline double Sigma0_Residus(const Reseau_Essai& R, const std::vector<double>& x, int32_t Redondance)
{
  double S = 0.0;
  for (const Equation_Essai& E : R.Equations) {
    double v = -E.l;
    for (size_t a = 0; a < E.Inconnues.size(); ++a)
      v += E.Coefs[a] * x[static_cast<size_t>(E.Inconnues[a]) - 1];
    S += v * v / (E.Sigma * E.Sigma);
  }
  return std::sqrt(S / Redondance);
}

// Square grid of nodes of 3 unknowns, each tied to its 8 neighbours, numbered
// row by row from a corner.
inline std::vector<std::pair<int32_t, int32_t>> Liens_Grille(int32_t Cote)
{
  std::vector<std::pair<int32_t, int32_t>> L;
  auto Num = [&](int32_t r, int32_t c) { return r * Cote + c + 1; };
  for (int32_t r = 0; r < Cote; ++r)
    for (int32_t c = 0; c < Cote; ++c) {
      if (c + 1 < Cote)
        L.push_back({Num(r, c), Num(r, c + 1)});
      if (r + 1 < Cote) {
        L.push_back({Num(r, c), Num(r + 1, c)});
        if (c + 1 < Cote)
          L.push_back({Num(r, c), Num(r + 1, c + 1)});
        if (c > 0)
          L.push_back({Num(r, c), Num(r + 1, c - 1)});
      }
    }
  return L;
}

// A grid whose nodes have Taille unknowns, one more every Modulo-th node (those
// whose index is Reste modulo Modulo), with long links from node Depart and
// every Pas-th node after it to the node Rangs rows further: a few columns of
// the profile then reach far above their neighbours.
struct Tailles_Et_Liens {
  std::vector<int32_t> Tailles;
  std::vector<std::pair<int32_t, int32_t>> Liens;
};

inline Tailles_Et_Liens Grille_Liens_Longs(int32_t Cote, int32_t Taille, int32_t Modulo, int32_t Reste,
                                           int32_t Depart, int32_t Pas, int32_t Rangs)
{
  Tailles_Et_Liens G;
  G.Tailles.resize(static_cast<size_t>(Cote) * Cote);
  for (size_t x = 0; x < G.Tailles.size(); ++x)
    G.Tailles[x] = static_cast<int32_t>(x % static_cast<size_t>(Modulo)) == Reste ? Taille + 1 : Taille;
  G.Liens = Liens_Grille(Cote);
  for (int32_t x = Depart; x + Rangs * Cote <= Cote * Cote; x += Pas)
    G.Liens.push_back({x, x + Rangs * Cote});
  return G;
}
