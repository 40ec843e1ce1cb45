// The solver's results, bit for bit: solutions, sigma nought and the inverse
// terms of the profile are hashed and compared with the hashes this solver has
// always given on the same networks, for every number of threads and after
// every kind of reset. Any change of the order of the floating-point
// operations shows here, however small its effect.
#include "MoindresCarres.h"
#include "Noyaux.h"
#include "Reseaux_Essai.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// FNV-1a over the bytes of the values.
struct Empreinte {
  uint64_t h = 1469598103934665603ull;
  void Ajoute(const void* p, size_t n)
  {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= c[i];
      h *= 1099511628211ull;
    }
  }
  void Ajoute(double v) { Ajoute(&v, sizeof v); }
  void Ajoute(int32_t v) { Ajoute(&v, sizeof v); }
};

uint64_t Empreinte_Solution(MC_Plein& M)
{
  Empreinte E;
  for (int32_t u = 1; u <= M.Nb_Inconnues; ++u)
    E.Ajoute(M.Solution(u));
  E.Ajoute(M.Sigma0);
  E.Ajoute(M.Nb_Equations);
  return E.h;
}

uint64_t Empreinte_Inverse(MC_Plein& M)
{
  Empreinte E;
  for (int32_t i = 1; i <= M.Nb_Inconnues; ++i)
    for (int32_t j = i; j <= M.Nb_Inconnues; ++j)
      if (M.Dans_Profil(i, j))
        E.Ajoute(M.Terme_Inverse(i, j));
  E.Ajoute(M.Nb_Equations);
  return E.h;
}

// A network: the nodes, their links and the equations; profile or dense store.
struct Cas_Empreinte {
  std::string Nom;
  std::function<Reseau_Essai()> Reseau;
  bool Dense;
  bool Portables;             // the portable kernels in place of the vector ones
  uint64_t Solution, Inverse; // the hashes this solver gives
};

// A grid whose stations also carry orientation unknowns (nodes of 4 or 5), a
// few long links (columns reaching far above their neighbours), two sensor
// nodes of 8 unknowns that no equation reaches (zero diagonals, all held, the
// first of each too although no term lies above it), and a pair of unknowns
// seen only through their sum (held).
Reseau_Essai Reseau_Mixte()
{
  const int32_t Cote = 14;
  Tailles_Et_Liens G = Grille_Liens_Longs(Cote, 4, 7, 3, 2, 17, 9);
  std::vector<int32_t>& Tailles = G.Tailles;
  std::vector<std::pair<int32_t, int32_t>>& Liens = G.Liens;
  Liens.push_back({1, Cote * Cote});
  Tailles.push_back(8);
  Tailles.push_back(8);
  Tailles.push_back(2);
  const int32_t Somme = static_cast<int32_t>(Tailles.size());
  Liens.push_back({Somme, Cote + 1});
  Reseau_Essai R = Reseau_Aleatoire(Tailles, Liens, 57);
  // The node of the pair: its own equations replaced by equations of the sum.
  const int32_t u = R.Premiere(Somme);
  std::vector<Equation_Essai> Gardees;
  for (const Equation_Essai& E : R.Equations) {
    bool Touche = false;
    for (const int32_t i : E.Inconnues)
      Touche = Touche || i == u || i == u + 1 || (i >= R.Premiere(Somme - 2) && i < u);
    if (!Touche)
      Gardees.push_back(E);
  }
  for (int k = 0; k < 4; ++k) {
    Equation_Essai E;
    E.Inconnues = {u, u + 1};
    E.Coefs = {1.0, 1.0};
    E.l = 0.5 * k - 0.75;
    E.Sigma = 1.0;
    Gardees.push_back(E);
  }
  R.Equations = Gardees;
  return R;
}

Reseau_Essai Traverse(int32_t N)
{
  std::vector<std::pair<int32_t, int32_t>> Liens;
  for (int32_t i = 1; i <= N; ++i) {
    if (i + 1 <= N)
      Liens.push_back({i, i + 1});
    if (i + 2 <= N)
      Liens.push_back({i, i + 2});
  }
  return Reseau_Aleatoire(std::vector<int32_t>(static_cast<size_t>(N), 3), Liens, 3);
}

Reseau_Essai Grille(int32_t Cote, uint32_t Graine)
{
  return Reseau_Aleatoire(std::vector<int32_t>(static_cast<size_t>(Cote) * Cote, 3), Liens_Grille(Cote), Graine);
}

Reseau_Essai Liens_Longs()
{
  const Tailles_Et_Liens G = Grille_Liens_Longs(18, 3, 5, 2, 1, 11, 7);
  return Reseau_Aleatoire(G.Tailles, G.Liens, 31);
}

std::vector<Cas_Empreinte> Table_Empreintes()
{
  // Hashes of the vector kernels (AVX2 and AVX-512 alike); the portable
  // kernels give other bits (products and sums rounded apart), hashed
  // separately.
  return {
      {"grille_20", [] { return Grille(20, 5); }, false, false, 0x6eedf9f0ab74d0dbull, 0xfe26c2741bdff1f7ull},
      {"grille_20_portables", [] { return Grille(20, 5); }, false, true, 0xf4faf2aba69200b7ull, 0x8a66a5c2a195b5caull},
      {"liens_longs", Liens_Longs, false, false, 0xe7512046b4c73490ull, 0x20f95b46fedb6a20ull},
      {"liens_longs_portables", Liens_Longs, false, true, 0x5df99af698a1d88bull, 0x39656ace3f92b6b8ull},
      {"traverse_400", [] { return Traverse(400); }, false, false, 0x79ede84a1dfadf3cull, 0x84bc4277d5a8f390ull},
      {"mixte", Reseau_Mixte, false, false, 0xdefb0d70b46c7abbull, 0x179285c4256311feull},
      {"mixte_portables", Reseau_Mixte, false, true, 0xf34db45d84f765e0ull, 0x2c960b89a1f0785dull},
      {"dense_grille_12", [] { return Grille(12, 9); }, true, false, 0xdae7b76ee0c7cbf6ull, 0xf3b62aeb2c6a818full},
  };
}

void PrintTo(const Cas_Empreinte& C, std::ostream* os) { *os << C.Nom; }

class Empreintes : public testing::TestWithParam<Cas_Empreinte> {};

std::unique_ptr<MC_Plein> Nouveau(const Cas_Empreinte& C, const Reseau_Essai& R)
{
  if (C.Dense)
    return std::make_unique<MC_Plein>(R.Nb_Inconnues());
  auto Q = std::make_unique<MC_Creux>(static_cast<int32_t>(R.Tailles.size()));
  Construit(*Q, R, 0);
  return Q;
}

std::string Hex(uint64_t v)
{
  char t[32];
  std::snprintf(t, sizeof t, "0x%016llxull", static_cast<unsigned long long>(v));
  return t;
}

TEST_P(Empreintes, MemesBitsQuelQueSoitLeNombreDeFils)
{
  const Cas_Empreinte& C = GetParam();
  std::vector<const Noyaux_Calcul*> Jeux;
  if (C.Portables)
    Jeux.push_back(&Noyaux_Portables());
  else
    for (const Noyaux_Calcul* J : {Noyaux_Avx2(), Noyaux_Avx512()})
      if (J)
        Jeux.push_back(J);
  if (Jeux.empty())
    GTEST_SKIP() << "no vector kernels on this processor";
  const Reseau_Essai R = C.Reseau();
  for (const Noyaux_Calcul* Jeu : Jeux) {
    SCOPED_TRACE(Jeu->Nom);
    Choisit_Noyaux(Jeu);
    for (const int32_t Fils : {1, 2, 3, 8, 0}) {
      SCOPED_TRACE("threads " + std::to_string(Fils));
      std::unique_ptr<MC_Plein> M = Nouveau(C, R);
      M->Nb_Fils = Fils;
      Accumule(*M, R);
      M->Resout();
      const uint64_t S = Empreinte_Solution(*M);
      EXPECT_EQ(Hex(S), Hex(C.Solution));
      if (C.Nom.rfind("mixte", 0) == 0) {
        // The sensors and the pair: pivots held, each counted as an equation.
        EXPECT_GT(M->Nb_Equations, static_cast<int32_t>(R.Equations.size()));
      }
      // The inverse after a reset, then a solution again after the inverse.
      M->Remise_A_Zero();
      Accumule(*M, R);
      M->Inversion = true;
      M->Resout();
      EXPECT_EQ(Hex(Empreinte_Inverse(*M)), Hex(C.Inverse));
      M->Remise_A_Zero();
      M->Inversion = false;
      Accumule(*M, R);
      M->Resout();
      EXPECT_EQ(Hex(Empreinte_Solution(*M)), Hex(S));
    }
  }
  Choisit_Noyaux(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Reseaux, Empreintes, testing::ValuesIn(Table_Empreintes()),
                         [](const testing::TestParamInfo<Cas_Empreinte>& I) { return I.param.Nom; });

} // namespace
