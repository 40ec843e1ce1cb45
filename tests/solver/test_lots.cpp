// Equations formed on several threads and added together (Ajoute_Lots) leave the store with
// the bits that adding them one by one leaves, whatever the number of threads and the cut
// into pieces; an equation refused stops the adding where one by one it would have stopped;
// a new store, whose memory nothing has written, holds zeros.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "MoindresCarres.h"
#include "Reseaux_Essai.h"

namespace {

// Every term of the store that the profile holds, the constant-term column with them.
std::vector<double> Termes(MC_Creux& M)
{
  std::vector<double> t;
  for (int32_t j = 1; j <= M.Nb_Colonnes; ++j)
    for (int32_t i = 1; i <= j; ++i)
      if (j == M.Nb_Colonnes || M.Dans_Profil(i, j))
        t.push_back(M.Ptr_Terme(M.Lit_Renumerotation()[static_cast<size_t>(i) - 1],
                                M.Lit_Renumerotation()[static_cast<size_t>(j) - 1]));
  return t;
}

bool Memes_Bits(const std::vector<double>& a, const std::vector<double>& b)
{
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The equation e of the network as Ajoute_Equation takes it, its constant term last.
struct Equation_Prete {
  std::vector<int32_t> I;
  std::vector<double> C;
  double Sigma = 1;
};

std::vector<Equation_Prete> Pretes(const Reseau_Essai& R)
{
  std::vector<Equation_Prete> p;
  for (const Equation_Essai& E : R.Equations) {
    Equation_Prete e{E.Inconnues, E.Coefs, E.Sigma};
    e.I.push_back(R.Nb_Inconnues() + 1);
    e.C.push_back(E.l);
    p.push_back(e);
  }
  return p;
}

// The network's equations cut into `morceaux` pieces of consecutive equations, formed on
// `fils` threads.
void Ajoute_Par_Lots(MC_Creux& M, const std::vector<Equation_Prete>& E, int32_t morceaux)
{
  const size_t n = E.size();
  M.Ajoute_Lots(morceaux, [&](int32_t k, Lot_Equations& lot) {
    for (size_t e = n * static_cast<size_t>(k) / morceaux; e < n * static_cast<size_t>(k + 1) / morceaux; ++e)
      M.Ajoute_Au_Lot(lot, E[e].C.data(), E[e].I.data(), static_cast<int32_t>(E[e].I.size()), E[e].Sigma);
  });
}

Reseau_Essai Grille(int32_t cote)
{
  const auto liens = Liens_Grille(cote);
  Reseau_Essai R = Reseau_Aleatoire(std::vector<int32_t>(static_cast<size_t>(cote) * cote, 3), liens, 17);
  // A repeated unknown and an equation without weight, as the adjustment sends them.
  Equation_Essai a;
  a.Inconnues = {1, 2, 1};
  a.Coefs = {0.5, -1.25, 0.75};
  a.l = 0.3;
  a.Sigma = 0.7;
  R.Equations.insert(R.Equations.begin() + 5, a);
  a.Sigma = 0;
  R.Equations.insert(R.Equations.begin() + 9, a);
  return R;
}

TEST(Lots, Memes_Bits_Que_Un_Par_Un)
{
  const Reseau_Essai R = Grille(14);
  const std::vector<Equation_Prete> E = Pretes(R);
  MC_Creux Ref(static_cast<int32_t>(R.Tailles.size()));
  Construit(Ref, R, 20);
  Accumule(Ref, R);
  const std::vector<double> attendus = Termes(Ref);
  for (const int32_t fils : {1, 2, 3, 8})
    for (const int32_t morceaux : {1, 7, 64})
      {
        SCOPED_TRACE(testing::Message() << fils << " threads, " << morceaux << " pieces");
        MC_Creux M(static_cast<int32_t>(R.Tailles.size()));
        M.Nb_Fils = fils;
        Construit(M, R, 20);
        // Two passes, as two iterations of an adjustment: the second after a clearing.
        for (int passe = 0; passe < 2; ++passe) {
          Ajoute_Par_Lots(M, E, morceaux);
          EXPECT_EQ(M.Nb_Equations, Ref.Nb_Equations);
          EXPECT_TRUE(Memes_Bits(Termes(M), attendus));
          M.Remise_A_Zero();
        }
        // And the solution of the second pass is the one-by-one solution.
        Ajoute_Par_Lots(M, E, morceaux);
        MC_Creux S(static_cast<int32_t>(R.Tailles.size()));
        Construit(S, R, 20);
        Accumule(S, R);
        S.Resout();
        M.Resout();
        for (int32_t u = 1; u <= R.Nb_Inconnues(); ++u) EXPECT_EQ(M.Solution(u), S.Solution(u)) << u;
        EXPECT_EQ(M.Sigma0, S.Sigma0);
      }
}

// A new store holds zeros in every term of its profile, large or small.
TEST(Lots, Nouveau_Stock_A_Zero)
{
  for (const int32_t cote : {3, 40}) {
    const Reseau_Essai R = Grille(cote);
    MC_Creux M(static_cast<int32_t>(R.Tailles.size()));
    Construit(M, R, 20);
    for (const double t : Termes(M))
      ASSERT_EQ(t, 0.0);
    EXPECT_EQ(M.Nb_Equations, 0);
  }
}

// An equation refused in a piece: the equations before it are added, not those after, and
// Ajoute_Lots throws what Ajoute_Equation throws.
TEST(Lots, Equation_Refusee_Arrete_La_Ou_Un_Par_Un_S_Arrete)
{
  const Reseau_Essai R = Grille(8);
  std::vector<Equation_Prete> E = Pretes(R);
  const size_t mauvaise = E.size() / 2;
  for (const bool hors_profil : {false, true}) {
    SCOPED_TRACE(hors_profil ? "unlinked nodes" : "unknown number too large");
    std::vector<Equation_Prete> F = E;
    if (hors_profil)
      F[mauvaise] = {{1, R.Nb_Inconnues() - 1, R.Nb_Inconnues() + 1}, {1.0, 1.0, 0.5}, 1.0};
    else
      F[mauvaise] = {{1, R.Nb_Inconnues() + 2}, {1.0, 0.5}, 1.0};
    MC_Creux Ref(static_cast<int32_t>(R.Tailles.size()));
    Construit(Ref, R, 20);
    for (size_t e = 0; e < mauvaise; ++e)
      Ref.Ajoute_Equation(F[e].C.data(), F[e].I.data(), static_cast<int32_t>(F[e].I.size()), F[e].Sigma);
    if (hors_profil)
      EXPECT_THROW(Ref.Ajoute_Equation(F[mauvaise].C.data(), F[mauvaise].I.data(), 3, 1.0), std::logic_error);
    else
      EXPECT_THROW(Ref.Ajoute_Equation(F[mauvaise].C.data(), F[mauvaise].I.data(), 2, 1.0), std::out_of_range);
    for (const int32_t fils : {1, 8}) {
      MC_Creux M(static_cast<int32_t>(R.Tailles.size()));
      M.Nb_Fils = fils;
      Construit(M, R, 20);
      if (hors_profil)
        EXPECT_THROW(Ajoute_Par_Lots(M, F, 16), std::logic_error);
      else
        EXPECT_THROW(Ajoute_Par_Lots(M, F, 16), std::out_of_range);
      EXPECT_EQ(M.Nb_Equations, Ref.Nb_Equations);
      EXPECT_TRUE(Memes_Bits(Termes(M), Termes(Ref)));
    }
  }
}

// What Forme throws ends the adding after the pieces before it; Rappel, called on the
// calling thread only, stops it.
TEST(Lots, Exception_Et_Arret)
{
  const Reseau_Essai R = Grille(8);
  const std::vector<Equation_Prete> E = Pretes(R);
  MC_Creux M(static_cast<int32_t>(R.Tailles.size()));
  M.Nb_Fils = 4;
  Construit(M, R, 20);
  EXPECT_THROW(M.Ajoute_Lots(8,
                             [&](int32_t k, Lot_Equations& lot) {
                               if (k == 3) throw std::runtime_error("piece 3");
                               M.Ajoute_Au_Lot(lot, E[static_cast<size_t>(k)].C.data(), E[static_cast<size_t>(k)].I.data(),
                                               static_cast<int32_t>(E[static_cast<size_t>(k)].I.size()), 1.0);
                             }),
               std::runtime_error);
  EXPECT_EQ(M.Nb_Equations, 3);

  const std::thread::id appelant = std::this_thread::get_id();
  std::atomic<int> appels{0}, ailleurs{0};
  M.Remise_A_Zero();
  M.Rappel = [&](Etape_Resolution etape, double) {
    if (etape != Etape_Resolution::Formation) return true;
    if (std::this_thread::get_id() != appelant) ++ailleurs;
    return ++appels < 3;
  };
  EXPECT_THROW(Ajoute_Par_Lots(M, E, 64), Resolution_Interrompue);
  EXPECT_EQ(ailleurs.load(), 0);
  EXPECT_GE(appels.load(), 3);
  M.Rappel = nullptr;
  M.Remise_A_Zero();
  Ajoute_Par_Lots(M, E, 64);
  MC_Creux Ref(static_cast<int32_t>(R.Tailles.size()));
  Construit(Ref, R, 20);
  Accumule(Ref, R);
  EXPECT_TRUE(Memes_Bits(Termes(M), Termes(Ref)));
}

} // namespace
