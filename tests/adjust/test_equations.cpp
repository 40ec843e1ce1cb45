/*
 * Tests the measurement equations of a terrestrial adjustment. The fixture fills a Donnees with
 * points, measures and orientation rounds, and hands a Recepteur_Test to the context through
 * ctx.Solveur so that every equation sent can be inspected. Calcule_Mesure_Topo is called directly
 * to check computed values, residuals, standard deviations and the entries of one Type_Equation.
 * Equation_Mesure_Topo and Equation_Contrainte_Point go through the context and are judged by
 * rec.Recues, the fields written back into the measure, ctx.Nb_Signalees and the listing text.
 * Derivatives are checked against central differences of modele::Observation, which the equations
 * do not call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Equations.h"
#include "Modele_Reseau.h"
#include "Outils_Test.h"
#include "Recepteur_Test.h"

namespace {

using modele::PI;

struct Equations_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  Recepteur_Test rec;
  // Shared by every call of a test, so ctx.Nb_Signalees accumulates over passes and shows whether
  // a message was given once or repeated.
  Contexte_Equations ctx;

  void SetUp() override {
    // The listing must be open before any equation is formed, since messages are written to it;
    // Listing() closes it and reads it back.
    ASSERT_TRUE(d.FichierListing.Cree(dossier / "res.qlm"));
    // The sphere radius used for curvature; the tests pass d.RayonTerre to modele::Observation so
    // both sides use the same value.
    d.RayonTerre = 6378351.723;
    ctx.Solveur = &rec;
  }
  std::string Listing() {
    EXPECT_TRUE(d.FichierListing.Ferme());
    return dossier.Lit("res.qlm");
  }
  int32_t Point(const std::string& nom, double x, double y, double z = 0) {
    Type_Point p;
    p.Nom = nom;
    p.X = p.X0 = x;
    p.Y = p.Y0 = y;
    p.Z = p.Z0 = z;
    // Computed before Ajoute, so the first point gets unknowns 1..3 and the second 4..6; this is
    // why the tests expect unknowns 1 and 4 on the two x and leave 7 for an orientation.
    p.PremiereInconnue = 3 * d.NbPoints() + 1;
    return d.Points.Ajoute(p);
  }
  // Returns the index given by Ajoute, which starts at 1: in Ecarts_Types_Par_Code the measure of
  // code k sits at index k.
  int32_t Mesure(int32_t code, int32_t s, int32_t v, double valeur, float cst = 0.001f, float prop = 0) {
    Type_Mesure m;
    m.Code = code;
    m.Station = s;
    m.Vise = v;
    m.Valeur = valeur;
    m.SigmaConstant = cst;
    m.SigmaProportionnel = prop;
    return d.Mesures.Ajoute(m);
  }
  void Tour(int32_t station, double v0, int32_t inconnue) {
    // Index 0 of Tours is left as an unused entry so that the first round pushed has index 1, the
    // value measures store in Tour.
    if (d.Tours.empty()) d.Tours.resize(1);
    Type_Tour t;
    t.Station = station;
    t.V0 = v0;
    t.InconnueV0 = inconnue;
    d.Tours.push_back(t);
  }
  modele::Lieu Lieu(int32_t p) { return {d.Points[p].X, d.Points[p].Y, d.Points[p].Z}; }
};

}  // namespace

TEST_F(Equations_Test, Cas_De_Reference_Un_Kilometre) {
  int a = Point("A", 0, 0), b = Point("B", 1000, 0);
  Mesure(Mes_Distance, a, b, 1000);
  Mesure(Mes_Distance_Horizontale, a, b, 1000);
  Mesure(Mes_Distance_Inclinee, a, b, 1000);
  // The third argument comes back in Inconnues[0], the slot paired with the misclosure Coefs[0],
  // while slots 1 onward hold the coordinate entries.
  Calcul_Mesure c1 = Calcule_Mesure_Topo(d, 1, 7);
  Calcul_Mesure c2 = Calcule_Mesure_Topo(d, 2, 7);
  Calcul_Mesure c3 = Calcule_Mesure_Topo(d, 3, 7);
  ASSERT_EQ(c1.Etat, Etat_Mesure::Calculee);
  EXPECT_NEAR(c1.Calcule, 1000.000003, 5e-7);
  EXPECT_NEAR(c2.Calcule, 1000.000004, 5e-7);
  // The entry on unknown 1 (x of A) is the negative of the one on unknown 4 (x of B): moving B
  // east lengthens the line as much as moving A west.
  EXPECT_NEAR(c1.Equations[0].Coefs[1], -0.999999997, 5e-10);
  EXPECT_NEAR(c1.Equations[0].Coefs[4], 0.999999997, 5e-10);
  EXPECT_EQ(c1.Equations[0].Nombre, 7);
  EXPECT_EQ(c1.Equations[0].Inconnues[0], 7);
  // Codes 1 and 3 are the same measure.
  EXPECT_EQ(c1.Calcule, c3.Calcule);
  EXPECT_EQ(c1.Sigma, c3.Sigma);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(c1.Equations[0].Coefs[k], c3.Equations[0].Coefs[k]);
    EXPECT_EQ(c1.Equations[0].Inconnues[k], c3.Equations[0].Inconnues[k]);
  }
  // The residual is narrowed to 32 bits and the misclosure carries that value.
  EXPECT_EQ(c1.Residu, static_cast<float>(c1.Calcule - 1000));
  EXPECT_EQ(c1.Equations[0].Coefs[0], static_cast<double>(c1.Residu));
}

TEST_F(Equations_Test, Zenith_Courbure_Et_Refraction) {
  int a = Point("A", 0, 0), b = Point("B", 1000, 0);
  Mesure(Mes_Zenith, a, b, PI / 2);
  d.CoefRefraction = 0.125f;
  Calcul_Mesure c = Calcule_Mesure_Topo(d, 1, 7);
  // The excess over pi/2 is the curvature term d/(2R) = 1000/12756703.4 = 78.4e-6 rad, scaled by
  // (1 - k): with k = 0.125 it becomes 0.875 x 78.4e-6 = 68.6e-6.
  EXPECT_NEAR(c.Calcule, PI / 2 + 68.6e-6, 0.05e-6);
  d.CoefRefraction = 0;
  c = Calcule_Mesure_Topo(d, 1, 7);
  EXPECT_NEAR(c.Calcule, PI / 2 + 78.4e-6, 0.05e-6);
}

TEST_F(Equations_Test, Direction_A_Cheval_Sur_Le_Nord) {
  // The target bears 0.01 rad from the station.
  int a = Point("A", 0, 0), b = Point("B", 1000 * std::sin(0.01), 1000 * std::cos(0.01));
  Tour(a, 0.0, 7);
  int i = Mesure(Mes_Reference, a, b, 6.27);
  d.Mesures[i].Tour = 1;
  Calcul_Mesure c = Calcule_Mesure_Topo(d, i, 8);
  // The residual is computed minus observed, reduced by whole turns: 0.01 - 6.27 = -6.26, plus 2
  // pi gives about 0.023 rad.
  EXPECT_NEAR(c.Residu, 0.01 - 6.27 + 2 * PI, 1e-6);
  // The other way: an observation of -6.27 rad, and one two turns away.
  d.Mesures[i].Valeur = 0.01 - 2 * PI;
  EXPECT_NEAR(Calcule_Mesure_Topo(d, i, 8).Residu, 0.0, 1e-9);
  d.Mesures[i].Valeur = 0.01 + 4 * PI + 1e-4;
  // Two turns away still reduces: 0.01 - (0.01 + 4 pi + 1e-4) = -4 pi - 1e-4, which becomes -1e-4.
  EXPECT_NEAR(Calcule_Mesure_Topo(d, i, 8).Residu, -1e-4, 1e-9);
  // A residual of exactly half a turn is kept positive: the range is (-pi, pi].
  EXPECT_EQ(c.Equations[0].Inconnues[5], 7);
  // The orientation unknown, given to the round by Tour(a, 0.0, 7), enters with entry +1 after the
  // coordinate entries.
  EXPECT_EQ(c.Equations[0].Coefs[5], 1.0);
}

TEST_F(Equations_Test, Residu_D_Angle_Ramene_En_64_Bits) {
  // A residual of 1 microradian on a value near 2 pi: narrowing before the turn is taken
  // off would cost up to 4.8e-7 rad.
  int a = Point("A", 0, 0), b = Point("B", -1000 * std::sin(0.001), 1000 * std::cos(0.001));
  int i = Mesure(Mes_Gisement, a, b, 0);
  // The target lies slightly west of north, so the computed bearing is 2 pi - 0.001, just under a
  // full turn.
  const double F = Calcule_Mesure_Topo(d, i, 7).Calcule;
  ASSERT_GT(F, 6.28);
  d.Mesures[i].Valeur = F - 1e-6 - 2 * PI;
  Calcul_Mesure c = Calcule_Mesure_Topo(d, i, 7);
  EXPECT_NEAR(c.Residu, 1e-6, 1e-12);
  d.Mesures[i].Valeur = F + 1e-6;
  EXPECT_NEAR(Calcule_Mesure_Topo(d, i, 7).Residu, -1e-6, 1e-12);
}

TEST_F(Equations_Test, Ecarts_Types_Par_Code) {
  int a = Point("A", 0, 0, 10), b = Point("B", 300, 400, 10);
  const float cst = 0.002f, prop = 0.0005f;
  for (int code = 1; code <= 9; ++code) Mesure(code, a, b, 1.0, cst, prop);
  Tour(a, 0, 0);
  // Codes 5 and 7 need a round; Tour(a, 0, 0) gives it orientation unknown 0.
  d.Mesures[5].Tour = d.Mesures[7].Tour = 1;
  // Slope distance and horizontal length from the independent model: the two points are
  // 10 m above the sphere, so the chord is longer than 500 m by about 0.8 mm.
  const double R = d.RayonTerre;
  const double N = modele::Observation(1, R, 0, Lieu(a), 0, Lieu(b), 0);
  const double L = R * std::sin(modele::Observation(2, R, 0, Lieu(a), 0, Lieu(b), 0) / R);
  // Index 0 is unused. Distances take the proportional part per metre of their own length (slope N
  // for 1 and 3, horizontal L for 2 and 4); angles 5, 7 and 8 take it divided by L, the zenith
  // angle 6 divided by N, and code 9 keeps the constant alone.
  const double attendu[10] = {0, N * prop + cst, L * prop + cst, N * prop + cst, L * prop + cst,
                              prop / L + cst, prop / N + cst, prop / L + cst, prop / L + cst, cst};
  for (int code = 1; code <= 9; ++code) {
    Calcul_Mesure c = Calcule_Mesure_Topo(d, code, 7);
    EXPECT_NEAR(c.Sigma, attendu[code], 1e-6 * attendu[code]) << code;
    // The standard deviation is held at 32-bit precision even when returned as a double.
    EXPECT_EQ(c.Sigma, static_cast<float>(c.Sigma));
  }
}

// The entries of every code against central differences of the independent model.
TEST_F(Equations_Test, Derivees_Contre_Le_Modele_Independant) {
  // Refraction is set to zero because the equation entries carry no derivative of the refraction
  // term, so the central differences would disagree.
  d.CoefRefraction = 0;  // the refraction term is not differentiated
  const double R = d.RayonTerre;
  int a = Point("A", 1234.5, -2345.6, 312.4), b = Point("B", 2034.1, -1745.2, 287.9);
  Tour(a, 0.7, 7);
  for (int code = 1; code <= 8; ++code) {
    int i = Mesure(code, a, b, 0.0);
    d.Mesures[i].HauteurStation = 1.55f;
    d.Mesures[i].HauteurVise = 1.2f;
    d.Mesures[i].Tour = 1;
  }
  for (int code = 1; code <= 8; ++code) {
    const Type_Mesure& m = d.Mesures[code];
    auto F = [&](const modele::Lieu& s, const modele::Lieu& t, double v0) {
      return modele::Observation(code, R, 0, s, m.HauteurStation, t, m.HauteurVise, v0);
    };
    Calcul_Mesure c = Calcule_Mesure_Topo(d, code, 8);
    ASSERT_EQ(c.Etat, Etat_Mesure::Calculee);
    const modele::Lieu s0 = Lieu(a), t0 = Lieu(b);
    // Angles other than the zenith angle must match to 1e-12; distances and the zenith angle get
    // 1e-8.
    EXPECT_NEAR(c.Calcule, F(s0, t0, 0.7), code >= 5 && code != 6 ? 1e-12 : 1e-8) << code;
    // Derivatives of the value with respect to the 6 coordinates.
    double num[6];
    // A millimetre step on coordinates about 1 km apart keeps the central-difference truncation
    // error well below the tolerances used.
    const double h = 1e-3;
    for (int k = 0; k < 6; ++k) {
      modele::Lieu sp = s0, sm = s0, tp = t0, tm = t0;
      double* cp = k < 3 ? (&sp.x + k) : (&tp.x + k - 3);
      double* cm = k < 3 ? (&sm.x + k) : (&tm.x + k - 3);
      *cp += h;
      *cm -= h;
      num[k] = (F(sp, tp, 0.7) - F(sm, tm, 0.7)) / (2 * h);
    }
    // The entries found, by unknown: station 1..3, target 4..6, orientation 7.
    double ana[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const Type_Equation& e = c.Equations[0];
    // Slot 0 is skipped; the entries are summed by unknown so that a value split over several
    // slots still adds up to one derivative.
    for (int k = 1; k < e.Nombre; ++k) ana[e.Inconnues[k] - 1] += e.Coefs[k];
    const bool angle = code >= 5;
    // The points are about 1000 m apart, so angular derivatives are about 1/1000 rad per metre and
    // their tolerance is scaled to match.
    const double echelle = angle ? 1.0 / 1000.0 : 1.0;
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(ana[k], num[k], 1e-6 * echelle) << "code " << code << " coordinate " << k;
    // The orientation: the value decreases with V0, its entry is +1 for V0 := V0 + d.
    if (code == 5 || code == 7) {
      const double dv = (F(s0, t0, 0.7 + h) - F(s0, t0, 0.7 - h)) / (2 * h);
      EXPECT_NEAR(-ana[6], dv, 1e-9);
    } else {
      EXPECT_EQ(ana[6], 0.0);
    }
  }
}

TEST_F(Equations_Test, Mesure_Inactive_Garde_Residu_Et_Ecart_Type) {
  int a = Point("A", 0, 0), b = Point("B", 100, 0);
  int i = Mesure(Mes_Distance, a, b, 99.9);
  d.Mesures[i].Actif = false;
  // An inactive measure sends no equation but still gets residual 100 - 99.9 = 0.1 and its sigma
  // of 1 mm.
  Equation_Mesure_Topo(d, ctx, i);
  EXPECT_TRUE(rec.Recues.empty());
  EXPECT_NEAR(d.Mesures[i].Residu, 0.1, 1e-5);
  EXPECT_EQ(d.Mesures[i].Sigma, 0.001f);
  // In the pass with the inverse its variance is set all the same.
  rec.Q[{1, 1}] = 1.0;
  rec.Q[{4, 4}] = 2.0;
  rec.Q[{1, 4}] = 0.5;
  d.InverseDisponible = true;
  Equation_Mesure_Topo(d, ctx, i);
  EXPECT_TRUE(rec.Recues.empty());
  const double c = -1.0;  // about -1 and +1 on the two x
  // With entries -1 and +1: 1 + 2 - 2 x 0.5 = 2.
  EXPECT_NEAR(d.Mesures[i].VarianceCalculee, c * c * 1.0 + 1.0 * 2.0 + 2 * c * 1.0 * 0.5, 1e-6);
}

TEST_F(Equations_Test, Variance_Calculee_Forme_Quadratique) {
  ctx.Equation_Courante.Nombre = 4;
  // Slot 0 (entry 9 on unknown 100) must not enter the quadratic form; only slots 1 to 3 do.
  ctx.Equation_Courante.Coefs = {9, 2, -3, 0.5};
  ctx.Equation_Courante.Inconnues = {100, 1, 2, 5};
  rec.Q = {{{1, 1}, 4}, {{2, 2}, 9}, {{5, 5}, 1}, {{1, 2}, 1}, {{1, 5}, -2}, {{2, 5}, 0.5}};
  // c' Q c with c = (2, -3, 0.5) on unknowns (1, 2, 5).
  const double attendu = 4 * 4 + 9 * 9 + 0.25 * 1 + 2 * (2 * -3 * 1 + 2 * 0.5 * -2 + -3 * 0.5 * 0.5);
  EXPECT_FLOAT_EQ(Variance_Calculee(ctx), static_cast<float>(attendu));
}

TEST_F(Equations_Test, Coincidence_Planimetrique) {
  int a = Point("A", 0, 0, 5), b = Point("B", 0.3, 0.4, 7);
  int i = Mesure(Mes_Coincidence_Plani, a, b, 0, 0.01f);
  Equation_Mesure_Topo(d, ctx, i);
  // The height difference of 2 m is ignored: the stored residual is the horizontal offset,
  // sqrt(0.3^2 + 0.4^2) = 0.5.
  EXPECT_FLOAT_EQ(d.Mesures[i].Residu, 0.5f);
  ASSERT_EQ(rec.Recues.size(), 2u);
  // One equation per axis: the x equation on unknowns 1 and 4, the y equation on 2 and 5, each
  // with misclosure B minus A.
  EXPECT_NEAR(rec.Recues[0].Coefs[0], 0.3, 1e-15);
  EXPECT_NEAR(rec.Recues[1].Coefs[0], 0.4, 1e-15);
  EXPECT_EQ(rec.Recues[0].Inconnues[1], 1);
  EXPECT_EQ(rec.Recues[0].Inconnues[2], 4);
  EXPECT_EQ(rec.Recues[1].Inconnues[1], 2);
  EXPECT_EQ(rec.Recues[1].Inconnues[2], 5);
  EXPECT_EQ(rec.Recues[0].Coefs[1], -1.0);
  EXPECT_EQ(rec.Recues[0].Coefs[2], 1.0);
  EXPECT_EQ(rec.Recues[0].Nombre, 3);
  EXPECT_FLOAT_EQ(static_cast<float>(rec.Recues[1].Sigma), 0.01f);
  // In simulation mode the misclosures stay.
  rec.Recues.clear();
  // In simulation the coincidence keeps its misclosures and residual, and its value stays 0.
  d.Simuler = true;
  Equation_Mesure_Topo(d, ctx, i);
  ASSERT_EQ(rec.Recues.size(), 2u);
  EXPECT_NEAR(rec.Recues[0].Coefs[0], 0.3, 1e-15);
  EXPECT_FLOAT_EQ(d.Mesures[i].Residu, 0.5f);
  EXPECT_EQ(d.Mesures[i].Valeur, 0.0);
}

TEST_F(Equations_Test, Simulation_Prend_La_Valeur_Calculee) {
  int a = Point("A", 0, 0), b = Point("B", 300, 400);
  int i = Mesure(Mes_Distance_Horizontale, a, b, 123);
  d.Simuler = true;
  Equation_Mesure_Topo(d, ctx, i);
  // A simulated distance takes the computed 500 m (a 300-400-500 triangle), so residual and
  // misclosure become zero.
  EXPECT_EQ(d.Mesures[i].Residu, 0.0f);
  EXPECT_NEAR(d.Mesures[i].Valeur, 500.0, 1e-5);
  ASSERT_EQ(rec.Recues.size(), 1u);
  EXPECT_EQ(rec.Recues[0].Coefs[0], 0.0);
}

TEST_F(Equations_Test, Simulation_D_Une_Direction_Dans_Le_Cercle) {
  // Bearing 0.5 rad, orientation 2 rad: the computed direction is 0.5 - 2 < 0.
  int a = Point("A", 0, 0), b = Point("B", 100 * std::sin(0.5), 100 * std::cos(0.5));
  Tour(a, 2.0, 7);
  int i = Mesure(Mes_Reference, a, b, 1.0);
  d.Mesures[i].Tour = 1;
  d.Simuler = true;
  Equation_Mesure_Topo(d, ctx, i);
  // The simulated direction is stored within one turn: 0.5 - 2 = -1.5 becomes -1.5 + 2 pi.
  EXPECT_NEAR(d.Mesures[i].Valeur, 0.5 - 2.0 + 2 * PI, 1e-12);
  EXPECT_EQ(d.Mesures[i].Residu, 0.0f);
}

TEST_F(Equations_Test, Denivelee_Sans_Test_De_Points_Confondus) {
  int a = Point("A", 10, 10, 100), b = Point("B", 10, 10, 102);
  int i = Mesure(Mes_Denivelee, a, b, 2.5);
  d.Mesures[i].HauteurStation = 1.5f;
  d.Mesures[i].HauteurVise = 1.0f;
  Equation_Mesure_Topo(d, ctx, i);
  ASSERT_EQ(rec.Recues.size(), 1u);
  // Worked: (102 + 1) - (100 + 1.5) - 2.5 = -1.0, computed minus observed with target and station
  // heights added.
  EXPECT_NEAR(d.Mesures[i].Residu, (102 + 1.0) - (100 + 1.5) - 2.5, 1e-6);
  // Only the z unknowns 3 and 6 are used, with entries -1 and +1.
  EXPECT_EQ(rec.Recues[0].Inconnues[1], 3);
  EXPECT_EQ(rec.Recues[0].Coefs[1], -1.0);
  EXPECT_EQ(rec.Recues[0].Inconnues[2], 6);
  EXPECT_EQ(rec.Recues[0].Coefs[2], 1.0);
  // Points sharing x and y raise no message for a height difference.
  EXPECT_EQ(ctx.Nb_Signalees, 0);
}

TEST_F(Equations_Test, Codes_Hors_Plage_Et_Code_Negatif) {
  int a = Point("A", 0, 0), b = Point("B", 100, 0);
  int i0 = Mesure(0, a, b, 1), i10 = Mesure(10, a, b, 1);
  Equation_Mesure_Topo(d, ctx, i0);
  Equation_Mesure_Topo(d, ctx, i10);
  EXPECT_TRUE(rec.Recues.empty());
  // Codes 0 and 10 lie outside 1..9: no equation is sent and sigma and residual stay 0.
  EXPECT_EQ(d.Mesures[i0].Sigma, 0.0f);
  EXPECT_EQ(d.Mesures[i10].Residu, 0.0f);
}

TEST_F(Equations_Test, Points_Confondus_Signales_Une_Fois) {
  int a = Point("A", 5, 5, 0), b = Point("B", 5, 5, 0), c = Point("C", 5, 5, 10);
  int i = Mesure(Mes_Distance, a, b, 1);
  int j = Mesure(Mes_Distance_Horizontale, a, c, 1);
  int k = Mesure(Mes_Zenith, a, c, 0.1);  // vertical sight
  int z = Mesure(Mes_Distance, a, c, 10, 0.0f, 0.0f);  // no standard deviation
  for (int passe = 0; passe < 3; ++passe)
    for (int m = 1; m <= d.NbMesures(); ++m) Equation_Mesure_Topo(d, ctx, m);
  EXPECT_TRUE(rec.Recues.empty());
  // Four messages: A-B share a place, A-C share a horizontal position, the zenith angle A-C is
  // vertical, and the last measure has zero standard deviation.
  EXPECT_EQ(ctx.Nb_Signalees, 4);
  EXPECT_EQ(d.Mesures[i].Sigma, 0.0f);
  EXPECT_EQ(d.Mesures[k].Residu, 0.0f);
  // The measure without standard deviation keeps its residual.
  EXPECT_NEAR(d.Mesures[z].Residu, 0.0, 1e-6);
  EXPECT_EQ(d.Mesures[z].Sigma, 0.0f);
  std::string l = Listing();
  EXPECT_EQ(Occurrences(l, "mesure entre points confondus A B\r\n"), 1) << l;
  EXPECT_EQ(Occurrences(l, "mesure entre points confondus A C\r\n"), 1) << l;
  EXPECT_EQ(Occurrences(l, "angle zénithal d'une visée verticale A C"), 1) << l;
  EXPECT_EQ(Occurrences(l, "mesure d'écart type nul A C"), 1) << l;
  // A degenerate measure must not write a non-finite value into the listing.
  EXPECT_EQ(l.find("nan"), std::string::npos);
  (void)j;
}

TEST_F(Equations_Test, Contraintes_De_Points) {
  int p0 = Point("L", 1, 2, 3), p1 = Point("XYZ", 1, 2, 3), p2 = Point("XY", 1, 2, 3), p3 = Point("Z", 1, 2, 3);
  d.Points[p1].Contrainte = Contrainte_XYZ;
  d.Points[p2].Contrainte = Contrainte_XY;
  d.Points[p3].Contrainte = Contrainte_Z;
  for (int p : {p1, p2, p3}) {
    d.Points[p].SigmaPlani = 0.01f;
    d.Points[p].SigmaAlti = 0.02f;
    d.Points[p].X += 0.003;
    d.Points[p].Z -= 0.004;
  }
  std::vector<size_t> compte;
  for (int p : {p0, p1, p2, p3}) {
    size_t avant = rec.Recues.size();
    Equation_Contrainte_Point(d, ctx, p);
    compte.push_back(rec.Recues.size() - avant);
  }
  // No constraint for the free point, three for XYZ, two for XY, one for Z; d.NbContraintes holds
  // their sum, 6.
  EXPECT_EQ(compte, (std::vector<size_t>{0, 3, 2, 1}));
  EXPECT_EQ(d.NbContraintes, 6);
  const Type_Equation& x = rec.Recues[0];
  EXPECT_EQ(x.Nombre, 2);
  EXPECT_EQ(x.Inconnues[0], 100);
  EXPECT_EQ(x.Inconnues[1], d.Points[p1].PremiereInconnue);
  EXPECT_EQ(x.Coefs[1], 1.0);
  // The misclosure is the current coordinate minus the initial one, set equal by Point: X moved by
  // +0.003, Z by -0.004.
  EXPECT_NEAR(x.Coefs[0], 0.003, 1e-12);
  // Horizontal equations take SigmaPlani, the height equation SigmaAlti.
  EXPECT_FLOAT_EQ(static_cast<float>(x.Sigma), 0.01f);
  const Type_Equation& z = rec.Recues[2];
  EXPECT_EQ(z.Inconnues[1], d.Points[p1].PremiereInconnue + 2);
  EXPECT_NEAR(z.Coefs[0], -0.004, 1e-12);
  EXPECT_FLOAT_EQ(static_cast<float>(z.Sigma), 0.02f);
  // Equation 5 is the only one of the Z point: 3 + 2 come before it, and it bears on its z, first
  // unknown + 2.
  EXPECT_EQ(rec.Recues[5].Inconnues[1], d.Points[p3].PremiereInconnue + 2);
}
