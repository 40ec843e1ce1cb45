// Teams of threads: who runs what, errors, barriers, and waits that end when
// the awaited value changes.
#include "Equipe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using equipe::Lance_Equipe;

TEST(Equipe, UnSeulFilResteSurLAppelant)
{
  const std::thread::id Moi = std::this_thread::get_id();
  std::vector<std::thread::id> Vus;
  Lance_Equipe(1, [&](int32_t r) {
    EXPECT_EQ(r, 0);
    Vus.push_back(std::this_thread::get_id());
  });
  ASSERT_EQ(Vus.size(), 1u);
  EXPECT_EQ(Vus[0], Moi);
}

TEST(Equipe, ChaqueRangSurSonFilEtLesFilsServentDeNouveau)
{
  for (const int32_t Nb : {4, 2, 6, 4}) {
    SCOPED_TRACE(Nb);
    std::vector<std::thread::id> Ids(static_cast<size_t>(Nb));
    std::atomic<int32_t> Appels{0};
    Lance_Equipe(Nb, [&](int32_t r) {
      Ids[static_cast<size_t>(r)] = std::this_thread::get_id();
      ++Appels;
    });
    EXPECT_EQ(Appels.load(), Nb);
    EXPECT_EQ(Ids[0], std::this_thread::get_id());
    EXPECT_EQ(std::set<std::thread::id>(Ids.begin(), Ids.end()).size(), static_cast<size_t>(Nb));
  }
}

TEST(Equipe, LaPremiereErreurEstRelanceeApresLesAutres)
{
  std::atomic<int32_t> Finis{0};
  EXPECT_THROW(Lance_Equipe(4,
                            [&](int32_t r) {
                              if (r == 2)
                                throw std::runtime_error("rang 2");
                              std::this_thread::sleep_for(std::chrono::milliseconds(20));
                              ++Finis;
                            }),
               std::runtime_error);
  EXPECT_EQ(Finis.load(), 3);
  // The pool is usable again.
  std::atomic<int32_t> Appels{0};
  Lance_Equipe(3, [&](int32_t) { ++Appels; });
  EXPECT_EQ(Appels.load(), 3);
}

TEST(Equipe, UneTacheNeLancePasDEquipe)
{
  std::atomic<int32_t> Refus{0};
  Lance_Equipe(2, [&](int32_t) {
    try {
      Lance_Equipe(2, [](int32_t) {});
    } catch (const std::logic_error&) {
      ++Refus;
    }
  });
  EXPECT_EQ(Refus.load(), 2);
}

TEST(Equipe, BarriereAttendTouteLEquipe)
{
  const int32_t Nb = 5, Tours = 500;
  equipe::Barriere B(Nb);
  std::atomic<int32_t> Compte{0};
  std::atomic<int32_t> Erreurs{0};
  Lance_Equipe(Nb, [&](int32_t) {
    for (int32_t t = 0; t < Tours; ++t) {
      ++Compte;
      B.Attend();
      // Everybody has counted this round, nobody the next one yet.
      if (Compte.load() != Nb * (t + 1))
        ++Erreurs;
      B.Attend();
    }
  });
  EXPECT_EQ(Erreurs.load(), 0);
  EXPECT_EQ(Compte.load(), Nb * Tours);
}

TEST(Equipe, AttenteFinitQuandLaValeurChange)
{
  std::atomic<uint32_t> Valeur{0};
  std::thread T([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // past the short look: asleep
    Valeur.store(1);
    Valeur.notify_all();
  });
  equipe::Attend(Valeur, [&] { return Valeur.load() == 1; });
  EXPECT_EQ(Valeur.load(), 1u);
  T.join();
}

// Each piece once, on as many threads as asked (no more than the pieces); the calling
// thread asks whether to go on, and a stop leaves the pieces not yet taken.
TEST(Equipe, ChaqueMorceauUneFois)
{
  EXPECT_EQ(equipe::Fils_Pour(3, 100), 3);
  EXPECT_EQ(equipe::Fils_Pour(8, 2), 2);
  EXPECT_EQ(equipe::Fils_Pour(8, 0), 1);
  EXPECT_GE(equipe::Fils_Pour(0, 100), 1);
  for (const int32_t Nf : {1, 2, 8}) {
    const int32_t Nb = 1000;
    std::vector<std::atomic<int32_t>> Vus(Nb);
    std::atomic<int32_t> Rangs_Hors{0};
    EXPECT_TRUE(equipe::Pour_Chaque(Nf, Nb, [&](int32_t k, int32_t Rang) {
      ++Vus[static_cast<size_t>(k)];
      if (Rang < 0 || Rang >= Nf)
        ++Rangs_Hors;
    }));
    for (const auto& v : Vus)
      EXPECT_EQ(v.load(), 1);
    EXPECT_EQ(Rangs_Hors.load(), 0);
    const std::thread::id Appelant = std::this_thread::get_id();
    std::atomic<int32_t> Faits{0}, Ailleurs{0};
    EXPECT_FALSE(equipe::Pour_Chaque(
        Nf, Nb, [&](int32_t, int32_t) { ++Faits; },
        [&](int32_t Commences) {
          if (std::this_thread::get_id() != Appelant)
            ++Ailleurs;
          return Commences < 10;
        }));
    // One thread: exactly the pieces started before the stop.
    if (Nf == 1) {
      EXPECT_EQ(Faits.load(), 10);
    }
    EXPECT_EQ(Ailleurs.load(), 0);
  }
}
