// Runs of images and frames from the button "calcul", on networks built from known
// geometry and written as the files a surveyor gives: what the program says of an image
// or a frame, and the status it ends with, when the data do not determine them, when the
// approximate values lie far from the truth, or when the computation grows without end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Calcul.h"
#include "Chantier.h"
#include "Outils_Test.h"
#include "Reseau_Photo.h"

namespace {

using namespace modele_photo;
using namespace reseau_photo;

struct Route_Photo : ::testing::Test {
  Dossier_Test dossier;
  std::unique_ptr<Donnees> d;
  Interface_Test ui;

  // A new start of the program and a run of the files that Reseau_Photo::Ecrit wrote,
  // with the origin given at the origin of the model.
  Statut_Calcul Lance(bool inverse = true) {
    d = std::make_unique<Donnees>();
    ui = Interface_Test();
    Initialise_Globales(*d, [](const char*) -> const char* { return nullptr; });
    d->DossierCourant = dossier.Chemin();
    d->NomChantier = "projet.qlx";
    d->OrigineDonnee = true;
    d->Origine = {0, 0, 0};
    d->NbChiffres = 4;
    Demande_Calcul q;
    q.Coordonnees = "points.cor";
    q.Observations = "obs.obs";
    q.Sortie = "res";
    q.Compenser = true;
    q.Inverser = inverse;
    return BBCalculClick(*d, ui, q);
  }
  std::string Listing() const { return dossier.Lit("res.qlm"); }
  const Type_Point& Point(const std::string& nom) const {
    for (const Type_Point& p : d->Points)
      if (p.Nom == nom) return p;
    throw std::runtime_error(nom);
  }
  // Distance of a point of the last run from where the model puts it (projection).
  double Ecart(const std::string& nom, const V3& vrai) const {
    double X, Y;
    modele::Vers_Projection(vrai[0], vrai[1], X, Y);
    const Type_Point& p = Point(nom);
    return std::max({std::fabs(p.X - X), std::fabs(p.Y - Y), std::fabs(p.Z - vrai[2])});
  }
};

// ---------------------------------------------------------------------------------------
// A sensor to be calibrated has eight unknowns that no equation reaches: all of them are
// held and none lowers the redundancy, so that sigma nought is that of the same sensor
// not calibrated.

TEST_F(Route_Photo, Capteur_A_Etalonner_Hors_Du_Compte) {
  double sigma[2];
  for (const bool calibre : {false, true}) {
    Reseau_Photo r = Reseau_Complet();
    r.Cameras[3].K.Calibre = calibre;
    r.Ecrit(dossier);
    for (const char* nom : {"img3.txt", "img4.txt"}) Bruite_Image(dossier, nom);
    ASSERT_EQ(Lance(), Statut_Calcul::Termine) << Listing();
    sigma[calibre] = d->Sigma0;
    EXPECT_EQ(Occurrences(Listing(), "l'étalonnage demandé n'est pas compensé"), calibre ? 1 : 0);
  }
  EXPECT_GT(sigma[0], 0.1);
  EXPECT_NEAR(sigma[1], sigma[0], 1e-6 * sigma[0]);
}

// ---------------------------------------------------------------------------------------
// An image declared in the observation file gets its approximate rotation from the
// directions of its measures. Its image coordinates fix each ray as a line, not its
// sense: a camera whose scene lies on the positive side of its third axis (the image
// read as a negative) gives the same measures through rays of the opposite sense. The
// run starts from the sense that puts the points in front of the camera along their rays
// and finds the camera again, instead of a false minimum half a turn away.

struct Cas_Negatif {
  const char* nom;
  std::vector<std::string> stations;  // the declared images turned half a turn about x
};

struct Images_Negatives : Route_Photo, ::testing::WithParamInterface<Cas_Negatif> {};

TEST_P(Images_Negatives, Camera_Retrouvee) {
  Reseau_Photo r = Reseau_Complet();
  for (Camera_V& c : r.Cameras)
    for (const std::string& s : GetParam().stations)
      if (c.Station == s) {
        c.M = Produit(Rx(modele::PI), c.M);
        // The measured points lie on the positive side of the camera's third axis.
        for (const std::string& v : c.Vus) EXPECT_GT(Applique(c.M, {r.P(v).Vrai[0] - c.C[0], r.P(v).Vrai[1] - c.C[1], r.P(v).Vrai[2] - c.C[2]})[2], 0);
      }
  r.Ecrit(dossier);
  ASSERT_EQ(Lance(), Statut_Calcul::Termine) << Listing();
  EXPECT_LT(d->Sigma0, 0.05) << Listing();
  for (const Point_V& p : r.Points) EXPECT_LT(Ecart(p.Nom, p.Vrai), 1e-4) << p.Nom;
  for (int32_t i = 1; i <= d->NbCliches(); ++i)
    for (const Camera_V& c : r.Cameras)
      if (d->Points[d->Cliches[i].Station].Nom == c.Station) {
        EXPECT_LT(Ecart(c.Station, c.C), 1e-4) << c.Station;
        EXPECT_LT(modele_photo::Ecart(d->Cliches[i].Rotation, c.M), 2e-6) << c.Station;
      }
}

const Cas_Negatif Cas_Negatifs[] = {
    {"Capteur_Distordu", {"C3"}},
    {"Capteur_A_Etalonner", {"C4"}},
    {"Les_Deux", {"C3", "C4"}},
};
INSTANTIATE_TEST_SUITE_P(Route, Images_Negatives, ::testing::ValuesIn(Cas_Negatifs),
                         [](const ::testing::TestParamInfo<Cas_Negatif>& i) { return std::string(i.param.nom); });

// ---------------------------------------------------------------------------------------
// An image of a block whose approximate rotation is far off: the corrections grow from
// iteration to iteration. The run does not end as if it had converged: "Divergence du
// calcul", status 1, and no coordinate file.

struct Cas_Detour {
  const char* nom;
  double angle;  // about the x axis, on the left of the first image's rotation
};

struct Bloc_Detourne : Route_Photo, ::testing::WithParamInterface<Cas_Detour> {};

TEST_P(Bloc_Detourne, Divergence_Du_Calcul) {
  Reseau_Photo r = Reseau_Complet();
  r.Cameras[0].Detour = Rx(GetParam().angle);
  r.Ecrit(dossier);
  const Statut_Calcul s = Lance(false);
  EXPECT_EQ(s, Statut_Calcul::Erreur_Donnees) << Listing();
  EXPECT_EQ(Code_Sortie(s), 1);
  ASSERT_FALSE(ui.Boites.empty());
  EXPECT_EQ(ui.Boites.back().substr(0, 20), "Divergence du calcul");
  EXPECT_EQ(Occurrences(Listing(), "Divergence du calcul\r\n"), 1);
  EXPECT_FALSE(fs::exists(dossier / "res.new"));
  EXPECT_FALSE(fs::exists(dossier / "res.apx.new"));
}

const Cas_Detour Cas_Detours[] = {
    {"Un_Radian_Deux", 1.2},
    {"Un_Radian_Cinq", 1.5},
};
INSTANTIATE_TEST_SUITE_P(Route, Bloc_Detourne, ::testing::ValuesIn(Cas_Detours),
                         [](const ::testing::TestParamInfo<Cas_Detour>& i) { return std::string(i.param.nom); });

}  // namespace
