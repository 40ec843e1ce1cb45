/*
 * Tests the photogrammetric equations: image measures seen from a station through a sensor, and
 * frames giving point coordinates in turned local axes. The fixture fills a Donnees with points,
 * sensors, images and their image measures, and the context hands each equation to a
 * Recepteur_Test. Calcule_Mesure_Photo is checked directly against modele_photo's Image routine
 * and its central differences; Equation_Cliche and Equation_Repere are judged by the equations
 * received, the residuals and variances written back, ctx.Nb_Signalees and the listing. Once
 * d.InverseDisponible is set these calls compute variances from rec.Q and send no equation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Equations_Photo.h"
#include "Modele_Photo.h"
#include "Outils_Test.h"
#include "Recepteur_Test.h"
#include "Rotations.h"
#include "Utilitaires.h"

namespace {

using namespace modele_photo;


struct Equations_Photo_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  Recepteur_Test rec;
  Contexte_Equations ctx;
  void SetUp() override {
    ASSERT_TRUE(d.FichierListing.Cree(dossier / "res.qlm"));
    ctx.Solveur = &rec;
  }
  // The listing is abandoned after every test, including those that never read it.
  void TearDown() override { d.FichierListing.Abandonne(); }
  std::string Listing() {
    EXPECT_TRUE(d.FichierListing.Ferme());
    return dossier.Lit("res.qlm");
  }
  int32_t Point(const std::string& nom, V3 p) {
    Type_Point q;
    q.Nom = nom;
    q.X = p[0];
    q.Y = p[1];
    q.Z = p[2];
    // The first point gets unknowns 1..3 and the next 11..13; an image's rotation takes first
    // unknown + 3, so a station at 1 has its rotation at 4.
    q.PremiereInconnue = 10 * d.NbPoints() + 1;  // leaves room for rotation unknowns
    return d.Points.Ajoute(q);
  }
  // Copies the modele_photo sensor into the stored one, whose fields are 32-bit floats.
  int32_t Capteur_(const Capteur& k) {
    Type_Capteur c;
    c.Focale = k.Focale;
    c.PointPrincipalX = k.PPX;
    c.PointPrincipalY = k.PPY;
    c.CentreDistorsionX = k.CDX;
    c.CentreDistorsionY = k.CDY;
    c.R2 = k.R2;
    c.R4 = k.R4;
    c.R6 = k.R6;
    return d.Capteurs.Ajoute(c);
  }
  int32_t Cliche(int32_t station, const M3& M, int32_t capteur, bool apx, const std::vector<std::pair<int32_t, V3>>& vus) {
    Type_Cliche c;
    c.Station = station;
    c.Rotation = M;
    c.Capteur = capteur;
    c.DepuisApx = apx;
    c.SigmaImage = 0.01f;
    // The image's rotation unknowns follow its station's three coordinates.
    c.PremiereInconnue = d.Points[station].PremiereInconnue + 3;
    // The measures of one image are appended together, so PremiereMesure..DerniereMesure is a
    // contiguous range.
    c.PremiereMesure = d.NbMesuresPhoto() + 1;
    for (const auto& [p, xy] : vus) {
      Type_Mesure_Photo m;
      m.Station = station;
      m.Point = p;
      m.X = static_cast<float>(xy[0]);
      m.Y = static_cast<float>(xy[1]);
      // The third component of each seen point is a flag, not a coordinate: 0 makes the measure
      // active, anything else inactive.
      m.Actif = xy[2] == 0;
      d.MesuresPhoto.Ajoute(m);
    }
    c.DerniereMesure = d.NbMesuresPhoto();
    return d.Cliches.Ajoute(c);
  }
};

}  // namespace

TEST_F(Equations_Photo_Test, Points_Image_Du_Cas_Type) {
  const int32_t s = Point("S", {0, 0, 0}), p = Point("P", {1, 2, -10});
  Capteur k;
  k.Focale = 0.1f;
  const int32_t c = Capteur_(k);
  const M3 I = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Cliche(s, I, c, true, {{p, {0, 0, 0}}});
  Calcul_Photo r = Calcule_Mesure_Photo(d, 1, 1, 100);
  ASSERT_TRUE(r.Calculee);
  // Identity rotation, focal 0.1, point 10 below: 0.1 x 1/10 = 0.01 and 0.1 x 2/10 = 0.02.
  EXPECT_NEAR(r.x, 0.01, 1e-9);
  EXPECT_NEAR(r.y, 0.02, 1e-9);
  // With the sensor's principal point and distortion, for an image of an observation file.
  Type_Capteur& t = d.Capteurs[c];
  t.PointPrincipalX = 0.001f;
  t.PointPrincipalY = -0.002f;
  t.R2 = 0.5f;
  // Principal point and distortion are applied only when the image is not marked DepuisApx; Image
  // takes the opposite flag for the same switch.
  d.Cliches[1].DepuisApx = false;
  r = Calcule_Mesure_Photo(d, 1, 1, 100);
  // (to the 7 decimals of the values; the sensor holds 32-bit floats)
  EXPECT_NEAR(r.x, 0.0110024, 5e-8);
  EXPECT_NEAR(r.y, 0.0180040, 5e-8);
  // Residuals are observed minus computed.
  d.MesuresPhoto[1].X = 0.0111f;
  r = Calcule_Mesure_Photo(d, 1, 1, 100);
  EXPECT_NEAR(r.Equations[0].Coefs[0], 0.0111f - r.x, 1e-9);
}

// Every entry against the numerical derivative of an independent collinearity routine:
// station and point coordinates (corrected by subtraction, hence the signs) and the
// rotation (turned on the right by the correction).
TEST_F(Equations_Photo_Test, Entrees_Derivees_De_La_Colinearite) {
  // The station is about 52 m above the point, so the point is in front of the camera whatever the
  // small rotation.
  const V3 C = {3, -4, 150}, P = {20, 15, 98};
  const M3 M = Produit(Rz(0.7), Produit(Rx(-0.3), Ry(0.2)));
  Capteur k;
  k.Focale = 80;
  k.PPX = 0.3f;
  k.PPY = -0.2f;
  k.CDX = 1.0f;
  k.CDY = -2.0f;
  k.R2 = 3e-5f;
  k.R4 = -2e-9f;
  k.R6 = 1e-13f;
  const int32_t s = Point("S", C), p = Point("P", P);
  const int32_t c = Capteur_(k);
  for (bool apx : {true, false}) {
    // Images and measures are cleared so that image 1 and measure 1 are rebuilt in each mode.
    d.Cliches.Efface();
    d.MesuresPhoto.Efface();
    Cliche(s, M, c, apx, {{p, {5, 6, 0}}});
    const Calcul_Photo r = Calcule_Mesure_Photo(d, 1, 1, 100);
    ASSERT_TRUE(r.Calculee);
    const auto xy = Image(k, C, M, P, !apx);
    EXPECT_NEAR(r.x, xy[0], 1e-10);
    EXPECT_NEAR(r.y, xy[1], 1e-10);
    for (int l = 0; l < 2; ++l) {
      const Type_Equation& e = r.Equations[l];
      // Slot 0 plus 3 station, 3 point and 3 rotation entries, on unknowns 1, 11 and 4.
      EXPECT_EQ(e.Nombre, 10);
      EXPECT_EQ(e.Inconnues[0], 100);
      EXPECT_EQ(e.Inconnues[1], 1);
      EXPECT_EQ(e.Inconnues[4], 11);
      EXPECT_EQ(e.Inconnues[7], 4);
      for (int j = 0; j < 3; ++j) {
        const double h = 1e-4;
        V3 Pp = P, Pm = P, Cp = C, Cm = C;
        Pp[j] += h;
        Pm[j] -= h;
        Cp[j] += h;
        Cm[j] -= h;
        const double dP = (Image(k, C, M, Pp, !apx)[l] - Image(k, C, M, Pm, !apx)[l]) / (2 * h);
        const double dC = (Image(k, Cp, M, P, !apx)[l] - Image(k, Cm, M, P, !apx)[l]) / (2 * h);
        EXPECT_NEAR(e.Coefs[4 + j], -dP, 1e-6 * (1 + std::fabs(dP))) << apx << l << j;
        EXPECT_NEAR(e.Coefs[1 + j], -dC, 1e-6 * (1 + std::fabs(dC))) << apx << l << j;
        M3 Rp, Rm;
        V3 axe{};
        axe[j] = 1;
        // The rotation is turned on the right by a tiny angle about each axis, and the tolerance
        // is wider than for coordinates.
        Rotation_Axe_Angle(axe[0], axe[1], axe[2], 1e-7, Rp);
        Rotation_Axe_Angle(axe[0], axe[1], axe[2], -1e-7, Rm);
        const double dw =
            (Image(k, C, Produit(M, Rp), P, !apx)[l] - Image(k, C, Produit(M, Rm), P, !apx)[l]) / 2e-7;
        EXPECT_NEAR(e.Coefs[7 + j], dw, 1e-5 * (1 + std::fabs(dw))) << apx << l << j;
      }
    }
  }
}

TEST_F(Equations_Photo_Test, Passes_Mesure_Inactive_Et_Point_Dans_Le_Plan) {
  const int32_t s = Point("S", {0, 0, 100});
  // E is at the station's height, in the image plane, so its measure cannot be projected and is
  // reported.
  const int32_t a = Point("A", {5, 5, 0}), b = Point("B", {-5, 5, 0}), e = Point("E", {10, 0, 100});
  Capteur k;
  k.Focale = 50;
  const int32_t c = Capteur_(k);
  const M3 I = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Cliche(s, I, c, true, {{a, {2.4, 2.6, 0}}, {b, {-2.5, 2.5, 1}}, {e, {0, 0, 0}}});
  // Two passes check that the report is given once while equations are sent on every pass.
  for (int passe = 0; passe < 2; ++passe) Equation_Cliche(d, ctx, 1);
  // Two equations a pass for the active measure in front of the camera only.
  EXPECT_EQ(rec.Recues.size(), 4u);
  // A computes to 50 x 5/100 = 2.5 on x, so its residual is 2.4 - 2.5.
  EXPECT_NEAR(d.MesuresPhoto[1].ResiduX, 2.4 - 2.5, 1e-6);
  EXPECT_NEAR(d.MesuresPhoto[2].ResiduX, 0.0, 1e-6);  // inactive: residuals all the same
  EXPECT_NEAR(d.MesuresPhoto[2].ResiduY, 0.0, 1e-6);
  EXPECT_EQ(ctx.Nb_Signalees, 1);
  // The pass with the inverse gives variances, inactive measure included, and adds nothing.
  rec.Q[{13, 13}] = 4e-4;  // the point's X (unknown 11 + 2: B is the third point)
  rec.Q[{21, 21}] = 1e-4;  // B's X
  d.InverseDisponible = true;
  Equation_Cliche(d, ctx, 1);
  EXPECT_EQ(rec.Recues.size(), 4u);
  // The variance pass covers the inactive measure too, and sends no equation.
  EXPECT_GT(d.MesuresPhoto[2].VarianceX, 0.0f);
  const std::string l = Listing();
  // The message names station S and point E, and appears once over three calls.
  EXPECT_EQ(Occurrences(l, Formate(rsplancliche, {"S", "E"})), 1) << l;
}

TEST_F(Equations_Photo_Test, Repere_Cas_Type_Vertical_Et_Inclinaisons) {
  const int32_t s = Point("S", {0, 0, 0}), p = Point("P", {3, 4, 5});
  Type_Repere r;
  r.Station = s;
  r.Rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  r.PremiereInconnue = 4;
  r.PremiereMesure = 1;
  r.DerniereMesure = 1;
  r.Fichier = "R.XYZ";
  d.Reperes.Ajoute(r);
  Type_Mesure_Repere m;
  m.Station = s;
  m.Point = p;
  m.X = 3;
  m.Y = 4;
  m.Z = 5.01;
  m.Sigma = 0.002f;
  d.MesuresRepere.Ajoute(m);
  Equation_Repere(d, ctx, 1);
  const Type_Mesure_Repere& q = d.MesuresRepere[1];
  // Residuals are computed minus observed: 5 - 5.01 on Z.
  EXPECT_NEAR(q.ResiduX, 0, 1e-12);
  EXPECT_NEAR(q.ResiduY, 0, 1e-12);
  EXPECT_NEAR(q.ResiduZ, -0.01, 1e-12);
  ASSERT_EQ(rec.Recues.size(), 3u);  // no tilt: no tilt equation
  EXPECT_NEAR(rec.Recues[2].Coefs[7], -4, 1e-12);  // M [D]x, third row: (-D2, D1, 0)
  EXPECT_NEAR(rec.Recues[2].Coefs[8], 3, 1e-12);

  // Turned frame: the residuals are handed over in the frame's axes, kept in local ones,
  // and every entry is the derivative of the frame coordinates.
  const M3 M = Produit(Rz(2.2), Rx(0.3));
  d.Reperes[1].Rotation = M;
  d.Reperes[1].AxeVertical = true;
  d.MesuresRepere[1].Hauteur = 1.25f;
  rec.Recues.clear();
  Equation_Repere(d, ctx, 1);
  ASSERT_EQ(rec.Recues.size(), 5u);
  const V3 S = {0, 0, 0}, P = {3, 4, 5};
  // The vertical axis keeps the rotation away from tilting, and the target's height of 1.25 m
  // enters the computed coordinates.
  const V3 V = Dans_Repere(M, S, P, 1.25);
  const V3 observe = {3, 4, 5.01};
  for (int i = 0; i < 3; ++i) {
    const Type_Equation& e = rec.Recues[static_cast<size_t>(i)];
    EXPECT_NEAR(e.Coefs[0], V[i] - observe[i], 1e-12);
    // With a vertical axis the two tilt entries of the previous case are zero and the rotation
    // about z is the only one left.
    EXPECT_EQ(e.Coefs[7], 0);
    EXPECT_EQ(e.Coefs[8], 0);
    M3 Rp, Rm;
    Rotation_Axe_Angle(0, 0, 1, 1e-7, Rp);
    Rotation_Axe_Angle(0, 0, 1, -1e-7, Rm);
    const double dw = (Dans_Repere(Produit(M, Rp), S, P, 1.25)[i] - Dans_Repere(Produit(M, Rm), S, P, 1.25)[i]) / 2e-7;
    // Corrected by addition: the entry is minus the derivative of the computed value.
    EXPECT_NEAR(e.Coefs[9], -dw, 1e-6) << i;
    // Only the same-index entry on the point coordinates is checked: M[0], M[4], M[8] are the
    // diagonal of M.
    EXPECT_NEAR(e.Coefs[4 + i], M[static_cast<size_t>(i * 4)], 1e-15);
  }
  // The transpose of M brings the residual from frame axes back to local axes, where it is stored.
  const V3 residu_local = Applique({M[0], M[3], M[6], M[1], M[4], M[7], M[2], M[5], M[8]},
                                   {V[0] - 3, V[1] - 4, V[2] - 5.01});
  EXPECT_NEAR(d.MesuresRepere[1].ResiduZ, residu_local[2], 1e-12);
  for (int j = 0; j < 2; ++j) {
    const Type_Equation& e = rec.Recues[static_cast<size_t>(3 + j)];
    EXPECT_EQ(e.Nombre, 1);
    // With a vertical axis two single-entry equations on unknowns 4 and 5 are added, with
    // misclosure 1 and sigma 1.
    EXPECT_EQ(e.Inconnues[0], 4 + j);
    EXPECT_EQ(e.Coefs[0], 1.0);
    EXPECT_EQ(e.Sigma, 1.0);
  }

  // Observed tilts: the elements (1,3) and (2,3) of the rotation.
  d.Reperes[1].AxeVertical = false;
  d.Reperes[1].SigmaInclinaison = 0.0001f;
  d.Reperes[1].InclinaisonX = 0.01f;
  d.Reperes[1].InclinaisonY = -0.02f;
  rec.Recues.clear();
  Equation_Repere(d, ctx, 1);
  ASSERT_EQ(rec.Recues.size(), 5u);
  const Type_Equation& tx = rec.Recues[3];
  EXPECT_EQ(tx.Nombre, 3);
  // Misclosure is the rotation element (1,3) minus the observed tilt, with entries M[1] and -M[0]
  // on the rotation unknowns.
  EXPECT_NEAR(tx.Coefs[0], M[2] - 0.01f, 1e-12);
  EXPECT_EQ(tx.Coefs[1], M[1]);
  EXPECT_EQ(tx.Coefs[2], -M[0]);
  // The second tilt uses element (2,3): M[5] - (-0.02).
  EXPECT_NEAR(rec.Recues[4].Coefs[0], M[5] + 0.02f, 1e-9);
  EXPECT_FLOAT_EQ(static_cast<float>(tx.Sigma), 0.0001f);

  // Once the inverse is formed only the variances are computed: no equation at all.
  rec.Recues.clear();
  d.InverseDisponible = true;
  d.Reperes[1].AxeVertical = true;
  // Only the point's X variance is given; a positive variance sum shows the inverse was used.
  rec.Q[{11, 11}] = 1e-6;  // the point's X
  Equation_Repere(d, ctx, 1);
  EXPECT_TRUE(rec.Recues.empty());
  EXPECT_GT(d.MesuresRepere[1].VarianceX + d.MesuresRepere[1].VarianceY + d.MesuresRepere[1].VarianceZ, 0.0f);
}

TEST_F(Equations_Photo_Test, Poids_Nul_Signale_Une_Fois_Sans_Boite) {
  const int32_t s = Point("S", {0, 0, 0}), p = Point("P", {3, 4, 5});
  Type_Repere r;
  r.Station = s;
  r.Rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  r.PremiereMesure = 1;
  r.DerniereMesure = 2;
  r.Fichier = "R.XYZ";
  d.Reperes.Ajoute(r);
  Type_Mesure_Repere m;
  m.Station = s;
  m.Point = p;
  m.Sigma = 0;
  m.Actif = false;  // as read: inactive
  d.MesuresRepere.Ajoute(m);
  m.Actif = true;  // made active again
  d.MesuresRepere.Ajoute(m);
  // Neither measure has weight, one inactive and one active, so no equation is sent over three
  // passes.
  for (int passe = 0; passe < 3; ++passe) Equation_Repere(d, ctx, 1);
  EXPECT_TRUE(rec.Recues.empty());
  // One report for the frame, not one per measure nor per pass.
  EXPECT_EQ(ctx.Nb_Signalees, 1);
  const std::string l = Listing();
  EXPECT_EQ(Occurrences(l, "Poids nul"), 1) << l;
  // The message names the measure range 1 to 2, point P and the frame's file.
  EXPECT_NE(l.find(Formate(rspoidsnul, {"1", "2", "P", "R.XYZ"})), std::string::npos) << l;
}
