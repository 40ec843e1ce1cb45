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

}  // namespace
