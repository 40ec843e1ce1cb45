// Networks of images and frames built from known geometry, written as the files a
// surveyor would give (coordinate file with a block line, .apx file, sensor files, block
// and image measure files, frame point files, observation file), read by the real readers
// and adjusted: the positions and rotations must come back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Calcul.h"
#include "Chantier.h"
#include "Compense.h"
#include "Lecture.h"
#include "Lecture_Photo.h"
#include "Lecture_Reperes.h"
#include "Modele_Photo.h"
#include "Modele_Reseau.h"
#include "Nombres.h"
#include "Outils_Test.h"
#include "Preparation.h"
#include "Reseau_Photo.h"
#include "Utilitaires.h"

namespace {

using namespace modele_photo;
using namespace reseau_photo;
using modele::PI;

struct Photo_Verite_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  Interface_Test ui;
  void SetUp() override {
    d.DossierCourant = dossier.Chemin();
    d.OrigineDonnee = true;
    d.Origine = {0, 0, 0};
    d.NbChiffres = 4;
    d.NomSortie = "res.qlm";
    d.Compenser = true;
    ASSERT_TRUE(d.FichierListing.Cree(dossier / "res.qlm"));
  }
  void TearDown() override { d.FichierListing.Abandonne(); }
  // The readers and the adjustment, as the run road calls them.
  Statut_Calcul Calcule() {
    d.NomCoordonnees = "points.cor";
    d.NomObservations = "obs.obs";
    Lit_Coordonnees(d);
    Lit_Observations(d);
    Lit_Mesures_Photo(d);
    Lit_Reperes(d);
    d.IndexNoms.clear();
    EXPECT_FALSE(d.ErreurDonnees) << Memo();
    Prepare_Calcul(d);
    EXPECT_FALSE(d.ErreurDonnees) << Memo();
    if (d.ErreurDonnees) return Statut_Calcul::Erreur_Donnees;
    return Calcul_Compensation(d, ui);
  }
  std::string Memo() const {
    std::string t;
    for (const auto& l : d.Memo) t += l + "\n";
    return t;
  }
  std::string Listing() {
    EXPECT_TRUE(d.FichierListing.Ferme());
    return dossier.Lit("res.qlm");
  }
  const Type_Point& Point(const std::string& nom) const {
    for (const Type_Point& p : d.Points)
      if (p.Nom == nom) return p;
    throw std::runtime_error(nom);
  }
  // Largest distance from the truth of every point, in projection coordinates.
  double Ecart_Points(const Reseau_Photo& r) const {
    double e = 0;
    for (const Point_V& p : r.Points) {
      double X, Y;
      modele::Vers_Projection(p.Vrai[0], p.Vrai[1], X, Y);
      const Type_Point& q = Point(p.Nom);
      e = std::max({e, std::fabs(q.X - X), std::fabs(q.Y - Y), std::fabs(q.Z - p.Vrai[2])});
    }
    for (const Camera_V& c : r.Cameras) {
      double X, Y;
      modele::Vers_Projection(c.C[0], c.C[1], X, Y);
      const Type_Point& q = Point(c.Station);
      e = std::max({e, std::fabs(q.X - X), std::fabs(q.Y - Y), std::fabs(q.Z - c.C[2])});
    }
    return e;
  }
};

}  // namespace

TEST_F(Photo_Verite_Test, Cameras_Et_Reperes_Retrouves) {
  const Reseau_Photo r = Reseau_Complet();
  r.Ecrit(dossier);
  d.Inverser = true;
  ASSERT_EQ(Calcule(), Statut_Calcul::Termine) << Memo();
  EXPECT_TRUE(ui.Boites.empty()) << ui.Boites[0];
  ASSERT_EQ(d.NbCliches(), 4);
  ASSERT_EQ(d.NbReperes(), 5);
  EXPECT_LT(Ecart_Points(r), 1e-4);
  // Images of the block first, then those of the observation file.
  const int ordre[4] = {0, 1, 2, 3};
  for (int i = 1; i <= 4; ++i) {
    const Camera_V& c = r.Cameras[static_cast<size_t>(ordre[i - 1])];
    EXPECT_EQ(d.Points[d.Cliches[i].Station].Nom, c.Station);
    EXPECT_LT(Ecart(d.Cliches[i].Rotation, c.M), 2e-6) << i;
  }
  for (int i = 1; i <= 5; ++i) EXPECT_LT(Ecart(d.Reperes[i].Rotation, r.Reperes[static_cast<size_t>(i) - 1].M), 2e-7) << i;
  EXPECT_LT(d.Sigma0, 0.05);
  for (const Type_Mesure_Photo& m : d.MesuresPhoto) {
    EXPECT_LT(std::fabs(m.ResiduX), 1e-4);
    EXPECT_TRUE(std::isfinite(m.VarianceX) && m.VarianceX >= 0);
  }
  for (const Type_Mesure_Repere& m : d.MesuresRepere) EXPECT_LT(std::fabs(m.ResiduZ), 1e-5);
  const std::string l = Listing();
  EXPECT_EQ(Occurrences(l, Formate(rsetalonnage, {(dossier.Chemin() / "cam4.cam").string()})), 1) << l;
  EXPECT_EQ(l.find("nan"), std::string::npos);
  EXPECT_EQ(l.find("inf"), std::string::npos);
}

// Noisy image measures through a strong distortion: the adjustment stops at the least-
// squares minimum, which an independent Gauss-Newton with numerical derivatives finds.
TEST_F(Photo_Verite_Test, Bruit_Et_Distorsion_Minimum_Des_Moindres_Carres) {
  Reseau_Photo r = Reseau_Complet();
  r.Reperes.clear();
  r.Cameras.erase(r.Cameras.begin(), r.Cameras.begin() + 2);  // the two declared cameras
  r.Cameras[0].K.R2 = 2e-5f;  // about 1.7 units of distortion at the edge of the image
  r.Cameras[1].K.Calibre = false;
  r.Cameras[1].K.R2 = -1e-5f;
  r.Points.erase(r.Points.end() - 5, r.Points.end());
  r.Ecrit(dossier);
  for (const char* nom : {"img1.txt", "img2.txt"}) Bruite_Image(dossier, nom);
  ASSERT_EQ(Calcule(), Statut_Calcul::Termine);
  const std::string listing = Listing();

  // The independent minimum: unknowns x, y, z of every point, then three rotation angles
  // (a correction on the right of each approximate rotation) per camera.
  struct Obs {
    int camera;
    int point;
    double x, y;
  };
  std::vector<Obs> obs;
  std::map<std::string, int> index;
  for (size_t p = 0; p < r.Points.size(); ++p) index[r.Points[p].Nom] = static_cast<int>(p);
  for (int c = 0; c < 2; ++c)
    for (int32_t k = d.Cliches[c + 1].PremiereMesure; k <= d.Cliches[c + 1].DerniereMesure; ++k)
      obs.push_back({c, index[d.Points[d.MesuresPhoto[k].Point].Nom], d.MesuresPhoto[k].X, d.MesuresPhoto[k].Y});
  const int np = static_cast<int>(r.Points.size()), n = 3 * np + 6;
  std::vector<double> x(static_cast<size_t>(n), 0.0);
  for (int p = 0; p < np; ++p)
    for (int j = 0; j < 3; ++j) x[static_cast<size_t>(3 * p + j)] = r.Points[static_cast<size_t>(p)].Vrai[j];
  const M3 M0[2] = {r.Cameras[0].M, r.Cameras[1].M};
  auto rotation = [&](const std::vector<double>& v, int c) {
    const double* w = &v[static_cast<size_t>(3 * np + 3 * c)];
    return Produit(M0[c], Produit(Rz(w[2]), Produit(Ry(w[1]), Rx(w[0]))));
  };
  auto image = [&](const std::vector<double>& v, const Obs& o) {
    const int s = index[r.Cameras[static_cast<size_t>(o.camera)].Station];
    const V3 C = {v[static_cast<size_t>(3 * s)], v[static_cast<size_t>(3 * s + 1)], v[static_cast<size_t>(3 * s + 2)]};
    const V3 P = {v[static_cast<size_t>(3 * o.point)], v[static_cast<size_t>(3 * o.point + 1)],
                  v[static_cast<size_t>(3 * o.point + 2)]};
    return Image(r.Cameras[static_cast<size_t>(o.camera)].K, C, rotation(v, o.camera), P, true);
  };
  for (int it = 0; it < 12; ++it) {
    std::vector<double> A, l, p;
    auto ligne = [&](std::vector<double> a, double misc, double poids) {
      A.insert(A.end(), a.begin(), a.end());
      l.push_back(misc);
      p.push_back(poids);
    };
    for (const Obs& o : obs) {
      const auto xy = image(x, o);
      std::vector<double> ax(static_cast<size_t>(n)), ay(static_cast<size_t>(n));
      for (int u = 0; u < n; ++u) {
        std::vector<double> xp(x), xm(x);
        const double h = u >= 3 * np ? 1e-7 : 1e-4;
        xp[static_cast<size_t>(u)] += h;
        xm[static_cast<size_t>(u)] -= h;
        const auto a = image(xp, o), b = image(xm, o);
        ax[static_cast<size_t>(u)] = (a[0] - b[0]) / (2 * h);
        ay[static_cast<size_t>(u)] = (a[1] - b[1]) / (2 * h);
      }
      const double w = 1 / (r.Sigma_Image * r.Sigma_Image);
      ligne(ax, o.x - xy[0], w);
      ligne(ay, o.y - xy[1], w);
    }
    for (int q = 0; q < np; ++q) {
      if (!r.Points[static_cast<size_t>(q)].Contrainte) continue;
      for (int j = 0; j < 3; ++j) {
        std::vector<double> a(static_cast<size_t>(n), 0.0);
        a[static_cast<size_t>(3 * q + j)] = 1;
        ligne(a, r.Points[static_cast<size_t>(q)].Vrai[j] - x[static_cast<size_t>(3 * q + j)], 1e6);
      }
    }
    const std::vector<double> dx = modele::Moindres_Carres(A, l, p, n, {});
    for (int u = 0; u < n; ++u) x[static_cast<size_t>(u)] += dx[static_cast<size_t>(u)];
  }
  double e = 0;
  for (int q = 0; q < np; ++q) {
    double X, Y;
    modele::Vers_Projection(x[static_cast<size_t>(3 * q)], x[static_cast<size_t>(3 * q + 1)], X, Y);
    const Type_Point& t = Point(r.Points[static_cast<size_t>(q)].Nom);
    e = std::max({e, std::fabs(t.X - X), std::fabs(t.Y - Y), std::fabs(t.Z - x[static_cast<size_t>(3 * q + 2)])});
  }
  // Without the distortion in the derivatives the fixed point lay millimetres away.
  EXPECT_LT(e, 5e-5) << listing;
  for (int c = 0; c < 2; ++c) EXPECT_LT(Ecart(d.Cliches[c + 1].Rotation, rotation(x, c)), 5e-7) << c;
  // The noise is seen: sigma nought of the same order as the pattern over the sigma.
  EXPECT_GT(d.Sigma0, 0.5);
}

// Two runs of the same project from the main window's road: the listing shows the images
// and the frames, the block file and the frame files are written; the second run reads the
// rewritten frame files as the first read the originals and gives the same results, and
// every line of the user's frame files stays as it was.
TEST_F(Photo_Verite_Test, Deux_Executions_Par_La_Route_Du_Calcul) {
  const Reseau_Photo r = Reseau_Complet();
  r.Ecrit(dossier);
  std::vector<std::string> originaux;
  for (int k = 1; k <= 5; ++k) originaux.push_back(dossier.Lit("r" + std::to_string(k) + ".xyz"));
  std::vector<std::vector<double>> resultats;
  std::vector<std::string> apres_premiere;
  for (int execution = 0; execution < 2; ++execution) {
    Donnees e;
    Interface_Test i;
    Initialise_Globales(e, [](const char*) -> const char* { return nullptr; });
    e.DossierCourant = dossier.Chemin();
    e.NomChantier = "projet.qlx";
    e.OrigineDonnee = true;
    e.Origine = {0, 0, 0};
    e.NbChiffres = 4;
    Demande_Calcul q;
    q.Coordonnees = "points.cor";
    q.Observations = "obs.obs";
    q.Sortie = "res";
    q.Compenser = true;
    q.Inverser = true;
    ASSERT_EQ(BBCalculClick(e, i, q), Statut_Calcul::Termine) << (e.Memo.empty() ? "" : e.Memo[0]);
    std::vector<double> v;
    for (const Type_Point& p : e.Points) v.insert(v.end(), {p.X, p.Y, p.Z});
    for (const Type_Cliche& c : e.Cliches) v.insert(v.end(), c.Rotation.begin(), c.Rotation.end());
    for (const Type_Repere& c : e.Reperes) v.insert(v.end(), c.Rotation.begin(), c.Rotation.end());
    resultats.push_back(v);
    const std::string l = dossier.Lit("res.qlm");
    EXPECT_EQ(Occurrences(l, "Compensation des modeles photogrammetriques"), 1);
    EXPECT_EQ(Occurrences(l, "Compensation des référentiels"), 1);
    EXPECT_EQ(Occurrences(l, "Camera     : cam3.cam"), 1) << l;
    EXPECT_EQ(l.find("nan"), std::string::npos);
    EXPECT_EQ(l.find("inf"), std::string::npos);
    EXPECT_TRUE(fs::exists(dossier / "res.apx.new"));
    for (int k = 1; k <= 5; ++k) {
      const std::string t = dossier.Lit("r" + std::to_string(k) + ".xyz");
      // The user's lines first, byte for byte, then the block, once.
      EXPECT_EQ(t.substr(0, originaux[static_cast<size_t>(k) - 1].size()), originaux[static_cast<size_t>(k) - 1]) << k;
      EXPECT_EQ(Occurrences(t, "*  Station    : "), 1) << t;
      if (execution == 0)
        apres_premiere.push_back(t);
      else
        EXPECT_EQ(t, apres_premiere[static_cast<size_t>(k) - 1]);
    }
  }
  EXPECT_EQ(resultats[0], resultats[1]);
  // The block file of the run reads back as a block with the adjusted stations.
  Donnees b;
  b.DossierCourant = dossier.Chemin();
  ASSERT_TRUE(b.FichierListing.Cree(dossier / "relu.qlm"));
  dossier.Ecrit("relu.cor", "10 res.apx.new mesures.apx\r\n");
  b.NomCoordonnees = "relu.cor";
  Lit_Coordonnees(b);
  EXPECT_FALSE(b.ErreurDonnees) << (b.Memo.empty() ? "" : b.Memo[0]);
  ASSERT_EQ(b.NbCliches(), 4);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_LT(Ecart(b.Cliches[i].Rotation, r.Cameras[static_cast<size_t>(i) - 1].M), 1e-6) << i;
    EXPECT_GE(b.Cliches[i].Capteur, 1);
  }
  b.FichierListing.Abandonne();
}
