// How a long solution says how far it is and is stopped: its callback runs on the calling
// thread only, between blocks of columns, with the share of each stage done; a false
// answer stops it at once, and the store serves again after a reset. The results are the
// same bits with or without the callback (the hashes of test_empreintes).
#include "MoindresCarres.h"
#include "Reseaux_Essai.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A grid of 40 x 40 nodes of 3 unknowns: 4800 unknowns, a hundred blocks of columns.
const Reseau_Essai& Reseau()
{
  static const Reseau_Essai R = Reseau_Aleatoire(std::vector<int32_t>(1600, 3), Liens_Grille(40), 11);
  return R;
}

std::unique_ptr<MC_Creux> Prepare(int32_t Fils)
{
  auto M = std::make_unique<MC_Creux>(static_cast<int32_t>(Reseau().Tailles.size()));
  Construit(*M, Reseau(), 0);
  M->Nb_Fils = Fils;
  Accumule(*M, Reseau());
  return M;
}

std::vector<double> Solution(MC_Plein& M)
{
  std::vector<double> x;
  for (int32_t u = 1; u <= M.Nb_Inconnues; ++u)
    x.push_back(M.Solution(u));
  x.push_back(M.Sigma0);
  return x;
}

std::vector<double> Inverse(MC_Plein& M)
{
  std::vector<double> z;
  for (int32_t i = 1; i <= M.Nb_Inconnues; ++i)
    for (int32_t j = i; j <= std::min(M.Nb_Inconnues, i + 8); ++j)
      if (M.Dans_Profil(i, j))
        z.push_back(M.Terme_Inverse(i, j));
  return z;
}

bool Memes_Bits(const std::vector<double>& a, const std::vector<double>& b)
{
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

struct Appel {
  Etape_Resolution Etape;
  double Part;
  std::thread::id Fil;
};

const char* Nom(Etape_Resolution e)
{
  return e == Etape_Resolution::Factorisation ? "factorisation" : e == Etape_Resolution::Substitution ? "substitution"
                                                                                                      : "inverse";
}

class Rappel_Fils : public testing::TestWithParam<int32_t> {};

TEST_P(Rappel_Fils, Sur_Le_Fil_Appelant_Entre_Les_Blocs_Sans_Changer_Un_Bit)
{
  const int32_t Fils = GetParam();
  auto Sans = Prepare(Fils);
  Sans->Resout();
  const std::vector<double> x = Solution(*Sans);
  Sans->Remise_A_Zero();
  Accumule(*Sans, Reseau());
  Sans->Inversion = true;
  Sans->Resout();
  const std::vector<double> z = Inverse(*Sans);

  auto M = Prepare(Fils);
  std::vector<Appel> Appels;
  M->Rappel = [&Appels](Etape_Resolution e, double p) {
    Appels.push_back({e, p, std::this_thread::get_id()});
    return true;
  };
  M->Resout();
  EXPECT_TRUE(Memes_Bits(Solution(*M), x));
  M->Remise_A_Zero();
  Accumule(*M, Reseau());
  M->Inversion = true;
  M->Resout();
  EXPECT_TRUE(Memes_Bits(Inverse(*M), z));

  // Each stage in its order, its share growing from 0 to 1, all on this thread.
  const std::thread::id Ici = std::this_thread::get_id();
  int Compte[4] = {};  // one count for each stage, the store's clearing included
  double Avant = 0;
  Etape_Resolution Courante = Etape_Resolution::Factorisation;
  for (const Appel& a : Appels) {
    EXPECT_EQ(a.Fil, Ici);
    EXPECT_GE(a.Part, 0.0);
    EXPECT_LE(a.Part, 1.0);
    if (a.Etape != Courante) {
      Courante = a.Etape;
      Avant = 0;
    }
    EXPECT_GE(a.Part, Avant) << Nom(a.Etape);
    Avant = a.Part;
    ++Compte[static_cast<int>(a.Etape)];
  }
  // On one thread, after every step of the factorisation (two factorisations, a hundred
  // blocks each), every block of the solution and every block of rows of the inverse. With
  // several, the calling thread calls back after the steps it takes and whenever it wakes
  // to look for one: how often depends on what the system gives it, but at least once.
  const int32_t Blocs = M->Nb_Inconnues / MC_Plein::Largeur_Bloc;
  EXPECT_GE(Compte[static_cast<int>(Etape_Resolution::Factorisation)], Fils == 1 ? 2 * Blocs : 2);
  EXPECT_GE(Compte[static_cast<int>(Etape_Resolution::Substitution)], Fils == 1 ? Blocs : 1);
  EXPECT_GE(Compte[static_cast<int>(Etape_Resolution::Inverse)], Blocs);
  EXPECT_EQ(Appels.back().Etape, Etape_Resolution::Inverse);
  EXPECT_EQ(Appels.back().Part, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Fils, Rappel_Fils, testing::Values(1, 3, 8),
                         [](const testing::TestParamInfo<int32_t>& I) { return std::to_string(I.param) + "_fils"; });

// A stop asked at the first call of a stage, on 1 to 8 threads, or at the twentieth on one
// (several threads call back as often as the system lets the calling thread run).
struct Cas_Arret {
  std::string Nom;
  Etape_Resolution Etape;
  int32_t Appel;
  int32_t Fils;
};

class Arret : public testing::TestWithParam<Cas_Arret> {};

TEST_P(Arret, Resout_S_Arrete_Aussitot_Et_Le_Stock_Resert)
{
  const Cas_Arret& C = GetParam();
  auto Sans = Prepare(C.Fils);
  Sans->Inversion = C.Etape == Etape_Resolution::Inverse;
  Sans->Resout();
  const std::vector<double> Attendu = Sans->Inversion ? Inverse(*Sans) : Solution(*Sans);

  auto M = Prepare(C.Fils);
  M->Inversion = Sans->Inversion;
  int32_t Vus = 0, Apres = 0;
  bool Arrete = false;
  M->Rappel = [&](Etape_Resolution e, double) {
    if (Arrete)
      ++Apres;
    if (e == C.Etape && ++Vus == C.Appel)
      Arrete = true;
    return !Arrete;
  };
  EXPECT_THROW(M->Resout(), Resolution_Interrompue);
  EXPECT_TRUE(Arrete);
  EXPECT_EQ(Apres, 0);
  EXPECT_FALSE(M->Inverse_Disponible());

  // Reset, the same equations again: the results of a run never stopped.
  M->Rappel = nullptr;
  M->Remise_A_Zero();
  Accumule(*M, Reseau());
  M->Resout();
  EXPECT_TRUE(Memes_Bits(M->Inversion ? Inverse(*M) : Solution(*M), Attendu));
}

std::vector<Cas_Arret> Cas_Arrets()
{
  std::vector<Cas_Arret> v;
  for (const Etape_Resolution e : {Etape_Resolution::Factorisation, Etape_Resolution::Substitution,
                                   Etape_Resolution::Inverse})
    for (const int32_t Appel : {1, 20})
      for (const int32_t Fils : {1, 3, 8}) {
        if (Fils > 1 && Appel > 1 && e != Etape_Resolution::Inverse)
          continue;
        v.push_back({std::string(Nom(e)) + "_appel_" + std::to_string(Appel) + "_" + std::to_string(Fils) + "_fils", e,
                     Appel, Fils});
      }
  return v;
}

INSTANTIATE_TEST_SUITE_P(Etapes, Arret, testing::ValuesIn(Cas_Arrets()),
                         [](const testing::TestParamInfo<Cas_Arret>& I) { return I.param.Nom; });

} // namespace
