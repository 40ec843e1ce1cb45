// The sights, their index and the propagation, on small files.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Terrain_Zav.h"
#include "Visees.h"

namespace {

using terrain::PI;

struct Visees : ::testing::Test {
  terrain::Chantier_Zav c;
  terrain::Terrain t;
  // The first sight from `s` to `v`.
  const zav::Type_Visee& V(const std::string& s, const std::string& v) {
    for (const auto& x : c.d.Visees)
      if (c.d.Points[x.Station].Nom == s && c.d.Points[x.Vise].Nom == v) return x;
    throw std::runtime_error(s + v);
  }
};

TEST_F(Visees, Chaque_Direction_Sa_Visee_Les_Autres_Sur_La_Premiere) {
  t.Point("A", 0, 0, 0, true);
  t.Ligne(7, "A", "B", 0);
  t.Ligne(7, "A", "B", 10);  // a second round aiming at B: a second sight
  t.Ligne(1, "A", "B", 100.1, 1, 1);
  t.Ligne(1, "A", "B", 100.2, 1, 1);  // replaces the first
  t.Ligne(2, "A", "C", 50);
  t.Ligne(3, "A", "C", 60, 1, 1);  // a later slope distance: only its number
  t.Ligne(4, "B", "A", 2.5);
  ASSERT_TRUE(c.Charge(t));
  ASSERT_EQ(c.d.NbVisees(), 4);
  EXPECT_EQ(c.d.Visees[1].NumAzimut, 1);
  EXPECT_EQ(c.d.Visees[2].NumAzimut, 2);
  EXPECT_EQ(c.d.Visees[1].NumDistance, 2);
  EXPECT_EQ(c.d.Visees[2].NumDistance, 0);
  const zav::Type_Visee& ac = V("A", "C");
  EXPECT_EQ(ac.NumDistance, 4);
  EXPECT_TRUE(ac.DistanceConnue);
  EXPECT_EQ(ac.DistanceHorizontale, 50.0);
  // The reciprocal sight shares the height difference with its sign changed.
  EXPECT_TRUE(V("A", "B").DeniveleeConnue);
  EXPECT_EQ(V("A", "B").Denivelee, -2.5);
}

TEST_F(Visees, Index_Par_Point_Dans_L_Ordre_Des_Visees) {
  t.Ligne(2, "B", "A", 1);
  t.Ligne(2, "A", "B", 1);
  t.Ligne(2, "A", "C", 1);
  t.Ligne(2, "C", "A", 1);
  ASSERT_TRUE(c.Charge(t));
  const auto& x = c.d.IndexPoints[c.d.Points[2].Nom == "A" ? 2 : 1];
  ASSERT_EQ(c.d.Points[2].Nom, "A");
  EXPECT_EQ(x.Point, 2);
  // Sights from A: 2 and 3; sights to A: 1 and 4.
  EXPECT_EQ(x.FinStation - x.DebutStation, 1);
  EXPECT_EQ(c.d.ListeStation[static_cast<size_t>(x.DebutStation)], 2);
  EXPECT_EQ(c.d.ListeStation[static_cast<size_t>(x.FinStation)], 3);
  EXPECT_EQ(c.d.ListeVise[static_cast<size_t>(x.DebutVise)], 1);
  EXPECT_EQ(c.d.ListeVise[static_cast<size_t>(x.FinVise)], 4);
  // C is the station of sight 4 only and the target of sight 3 only.
  const auto& y = c.d.IndexPoints[3];
  EXPECT_EQ(y.DebutStation, y.FinStation);
  EXPECT_EQ(c.d.ListeStation[static_cast<size_t>(y.DebutStation)], 4);
  EXPECT_EQ(c.d.ListeVise[static_cast<size_t>(y.DebutVise)], 3);
}

TEST_F(Visees, Tour_Oriente_Par_Deux_Points_Connus) {
  t.Point("A", 0, 0, 0, true);
  t.Point("B", 100, 100, 0, true);
  t.Ligne(7, "A", "B", 20);
  t.Ligne(5, "A", "C", 70);
  t.Ligne(5, "D", "C", 70);  // no round at D: never oriented nor used
  t.Ligne(4, "C", "A", 1);
  ASSERT_TRUE(c.Charge(t));
  EXPECT_TRUE(c.d.Tours[1].Connue);
  EXPECT_NEAR(c.d.Tours[1].Orientation, PI / 4 - 20 * PI / 200, 1e-12);
  const zav::Type_Visee& ac = V("A", "C");
  ASSERT_TRUE(ac.GisementConnu);
  EXPECT_NEAR(ac.Gisement, PI / 4 + 50 * PI / 200, 1e-12);
  EXPECT_FALSE(V("D", "C").GisementConnu);
  // The reciprocal of a bearing: + π at most π, − π beyond.
  EXPECT_NEAR(V("C", "A").Gisement, PI / 4 + 50 * PI / 200 + PI, 1e-12);
}

TEST_F(Visees, Reciproque_D_Un_Gisement) {
  t.Ligne(8, "A", "B", 3.5 * 200 / PI);
  t.Ligne(8, "C", "D", 1.0 * 200 / PI);
  t.Ligne(2, "B", "A", 1);
  t.Ligne(2, "D", "C", 1);
  ASSERT_TRUE(c.Charge(t));
  EXPECT_NEAR(V("B", "A").Gisement, 3.5 - PI, 1e-12);
  EXPECT_NEAR(V("D", "C").Gisement, 1.0 + PI, 1e-12);
}

TEST_F(Visees, Distances_Horizontales_Des_Regles) {
  t.Ligne(1, "A", "B", 100, 1, 1);
  t.Ligne(6, "A", "B", 100, 1, 1);  // exactly 100 gon: 100.000 horizontal
  t.Ligne(4, "C", "D", 1);
  t.Ligne(6, "C", "D", 100.3, 1, 1);  // within 0.01 rad of the horizontal, no distance: none
  t.Ligne(4, "E", "F", 3);
  t.Ligne(6, "E", "F", 50, 1.5, 1.5);  // 3 m up at 50 gon: tan z · 3 = 3 m
  t.Ligne(4, "G", "H", 30);
  t.Ligne(3, "G", "H", 20, 1, 1);  // 30 m up a 20 m line: inconsistent, stays unknown
  t.Ligne(4, "I", "J", 6);
  t.Ligne(3, "I", "J", 10, 1, 1);  // 6 m up a 10 m line: 8 m
  ASSERT_TRUE(c.Charge(t));
  EXPECT_NEAR(V("A", "B").DistanceHorizontale, 100.0, 1e-12);
  EXPECT_FALSE(V("C", "D").DistanceConnue);
  EXPECT_NEAR(V("E", "F").DistanceHorizontale, 3.0, 1e-12);
  EXPECT_FALSE(V("G", "H").DistanceConnue);
  EXPECT_EQ(V("G", "H").DistanceHorizontale, -1.0);
  EXPECT_NEAR(V("I", "J").DistanceHorizontale, 8.0, 1e-12);
}

TEST_F(Visees, Meme_Position) {
  t.Ligne(9, "A", "B", 0);
  ASSERT_TRUE(c.Charge(t));
  const zav::Type_Visee& ab = V("A", "B");
  EXPECT_TRUE(ab.DistanceConnue);
  EXPECT_EQ(ab.DistanceHorizontale, 0.0);
  EXPECT_TRUE(ab.GisementConnu);
  EXPECT_EQ(ab.Gisement, 0.0);
}

TEST_F(Visees, Nouvelle_Visee_Vierge_Et_Table_Pleine) {
  t.Ligne(5, "A", "B", 1);
  ASSERT_TRUE(c.Charge(t));
  const zav::Type_Visee& ab = V("A", "B");
  EXPECT_EQ(ab.Gisement, -1.0);
  EXPECT_EQ(ab.DistanceHorizontale, -1.0);
  EXPECT_EQ(ab.Denivelee, -1.0);
  EXPECT_FALSE(ab.GisementConnu || ab.DistanceConnue || ab.DeniveleeConnue);

  terrain::Chantier_Zav plein;
  plein.d.Limites.Visees = 2;
  terrain::Terrain u;
  u.Ligne(2, "A", "B", 1);
  u.Ligne(2, "A", "C", 1);
  u.Ligne(2, "A", "D", 1);
  EXPECT_FALSE(plein.Charge(u));
  EXPECT_TRUE(plein.d.Fin_Programme);
  EXPECT_EQ(plein.ui.Boites, std::vector<std::string>{"Nombre maximum de visées atteint : 3"});
}

TEST_F(Visees, Unites_Angulaires) {
  // 100 gon, 90° in DD.MMSS and 90 decimal degrees are the same right angle.
  for (int32_t unite : {1, 2, 3}) {
    terrain::Chantier_Zav k;
    k.d.UniteAngle = unite;
    terrain::Terrain u;
    u.Ligne(8, "A", "B", unite == 1 ? 100 : 90);
    u.Ligne(8, "A", "C", unite == 2 ? 45.3 : 0);  // 45°30' in DD.MMSS
    ASSERT_TRUE(k.Charge(u));
    EXPECT_NEAR(k.d.Gisements[1].Valeur, PI / 2, 1e-15) << unite;
    if (unite == 2) {
      EXPECT_NEAR(k.d.Gisements[2].Valeur, 45.5 * PI / 180, 1e-15);
    }
  }
}

}  // namespace

namespace {

// The sharing as the rules tell it, walked from the index itself: for each point, for each
// sight aiming at it, the later sights of the same pair, then the sights back.
void Partage_De_Reference(const zav::Donnees& d, std::vector<zav::Type_Visee>& v) {
  auto partage = [](zav::Type_Visee& a, zav::Type_Visee& b, double zav::Type_Visee::*val, bool zav::Type_Visee::*connu,
                    double (*f)(double)) {
    if (a.*connu == b.*connu) return;
    zav::Type_Visee& s = a.*connu ? a : b;
    zav::Type_Visee& c = a.*connu ? b : a;
    c.*val = f(s.*val);
    c.*connu = true;
  };
  auto meme = [](double x) { return x; };
  auto oppose = [](double x) { return -x; };
  auto reciproque = [](double g) { return g <= terrain::PI ? g + terrain::PI : g - terrain::PI; };
  for (int32_t p = 1; p <= d.NbIndexPoints(); ++p) {
    const auto& x = d.IndexPoints[p];
    if (x.DebutVise == 0) continue;
    for (int32_t i = x.DebutVise; i <= x.FinVise; ++i) {
      zav::Type_Visee& a = v[static_cast<size_t>(d.ListeVise[static_cast<size_t>(i)])];
      for (int32_t j = i + 1; j <= x.FinVise; ++j) {
        zav::Type_Visee& b = v[static_cast<size_t>(d.ListeVise[static_cast<size_t>(j)])];
        if (b.Station != a.Station) continue;
        partage(a, b, &zav::Type_Visee::Gisement, &zav::Type_Visee::GisementConnu, meme);
        partage(a, b, &zav::Type_Visee::DistanceHorizontale, &zav::Type_Visee::DistanceConnue, meme);
        partage(a, b, &zav::Type_Visee::Denivelee, &zav::Type_Visee::DeniveleeConnue, meme);
      }
      if (x.DebutStation == 0) continue;
      for (int32_t j = x.DebutStation; j <= x.FinStation; ++j) {
        zav::Type_Visee& c = v[static_cast<size_t>(d.ListeStation[static_cast<size_t>(j)])];
        if (c.Vise != a.Station) continue;
        partage(a, c, &zav::Type_Visee::Gisement, &zav::Type_Visee::GisementConnu, reciproque);
        partage(a, c, &zav::Type_Visee::DistanceHorizontale, &zav::Type_Visee::DistanceConnue, meme);
        partage(a, c, &zav::Type_Visee::Denivelee, &zav::Type_Visee::DeniveleeConnue, oppose);
      }
    }
  }
}

TEST(Partage_Visees, Memes_Valeurs_Que_Le_Parcours_Des_Regles_Sur_Des_Reseaux_Au_Hasard) {
  std::mt19937 hasard(12345);
  for (int essai = 0; essai < 80; ++essai) {
    terrain::Chantier_Zav c;
    terrain::Terrain t;
    // Small networks with many lines: long runs of one pair, of the pair back, and of sights
    // to themselves.
    const int n = essai < 40 ? 3 + essai % 7 : 2 + essai % 3;
    std::uniform_int_distribution<int> point(0, n - 1), code(1, 8);
    std::uniform_real_distribution<double> valeur(0.1, 399.9);
    // Repeated pairs, reciprocal pairs and sights to themselves, in any order.
    for (int k = 0; k < (essai < 40 ? 6 * n : 40); ++k) {
      const int s = point(hasard), v = point(hasard), m = code(hasard);
      const std::string noms[] = {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"};
      t.Ligne(m, noms[s], noms[v], valeur(hasard), 1.5, 1.6);
    }
    ASSERT_TRUE(c.Charge(t));
    // Random knowledge in the sights, then one sharing both ways.
    std::bernoulli_distribution drapeau(essai % 4 == 0 ? 0.05 : 0.4);
    for (auto& x : c.d.Visees) {
      x.GisementConnu = drapeau(hasard), x.DistanceConnue = drapeau(hasard), x.DeniveleeConnue = drapeau(hasard);
      x.Gisement = valeur(hasard) / 64, x.DistanceHorizontale = valeur(hasard), x.Denivelee = valeur(hasard) - 200;
    }
    std::vector<zav::Type_Visee> reference(1);
    for (const auto& x : c.d.Visees) reference.push_back(x);
    Partage_De_Reference(c.d, reference);
    zav::Partage_Visees(c.d);
    for (int32_t s = 1; s <= c.d.NbVisees(); ++s) {
      const auto &a = c.d.Visees[s], &b = reference[static_cast<size_t>(s)];
      EXPECT_EQ(std::memcmp(&a.Gisement, &b.Gisement, sizeof(double)), 0) << essai << " " << s;
      EXPECT_EQ(std::memcmp(&a.DistanceHorizontale, &b.DistanceHorizontale, sizeof(double)), 0) << essai << " " << s;
      EXPECT_EQ(std::memcmp(&a.Denivelee, &b.Denivelee, sizeof(double)), 0) << essai << " " << s;
      EXPECT_EQ(a.GisementConnu, b.GisementConnu);
      EXPECT_EQ(a.DistanceConnue, b.DistanceConnue);
      EXPECT_EQ(a.DeniveleeConnue, b.DeniveleeConnue);
    }
  }
}

}  // namespace
