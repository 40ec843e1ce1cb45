// The example survey from the field to the adjusted coordinates, through the real readers
// and writers of the three programs: the instrument files imported into the field book,
// saved and loaded again, exported in grades; Zav from S1; quilom on Zav's ".new" with the
// photogrammetric block and the scanner, with precisions and ellipsoids. Every file the
// chain writes is read back and checked against the truth the example was made from: with
// exact readings, within what rounding the readings to what each file holds leaves; with
// the noise of the example of examples/reseau, within four standard deviations.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Chaine.h"
#include "Exemple.h"
#include "Modele_Photo.h"
#include "Nombres.h"
#include "Outils_Test.h"

namespace {

using exemple::Variante;
using terrain::V3;

std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> l;
  std::string x;
  std::istringstream f(texte);
  while (std::getline(f, x)) {
    if (!x.empty() && x.back() == '\r') x.pop_back();
    l.push_back(x);
  }
  return l;
}

std::vector<std::string> Champs(const std::string& ligne) {
  std::vector<std::string> c;
  std::istringstream f(ligne);
  for (std::string x; f >> x;) c.push_back(x);
  return c;
}

double Nombre(const std::string& t) {
  double v = 0;
  EXPECT_TRUE(plateforme::Lit_Reel(t, v)) << t;
  return v;
}

// A measure line of an observation file: at least 7 fields, not a comment.
bool Ligne_De_Mesure(const std::vector<std::string>& c) { return c.size() >= 7 && c[0][0] != '*'; }

const terrain::Reseau& R() { return exemple::Reseau(); }

// The points the total stations see (Zav knows only those).
bool Point_Topo(const std::string& nom) { return nom[0] == 'S' || nom[0] == 'B' || nom[0] == 'F' || nom[0] == 'G'; }

const exemple::Connu* Connu(const std::string& nom) {
  for (const exemple::Connu& c : exemple::Points_Connus())
    if (c.Nom == nom) return &c;
  return nullptr;
}

// The largest semi-axis (m) of each point's ellipsoid in the listing, scaled by sigma nought.
std::map<std::string, double> Ellipsoides(const std::string& listing) {
  std::map<std::string, double> e;
  const std::vector<std::string> l = Lignes(listing);
  size_t i = 0;
  while (i < l.size() && l[i] != "Ellipsoïdes d'erreur (à 1 sigma)") ++i;
  std::string point;
  for (++i; i < l.size(); ++i) {
    const std::vector<std::string> c = Champs(l[i]);
    if (c.size() == 1 && l[i][0] != ' ')
      point = c[0];
    else if (c.size() == 3 && !point.empty())
      e[point] = std::max(e[point], Nombre(c[0]) / 1000);
  }
  return e;
}

struct Tolerances {
  // Positions of the adjustment: a bound of its own, or four times the largest semi-axis.
  bool Par_Ellipsoides;
  double Position;
};

class Chaine : public ::testing::TestWithParam<Variante> {
 protected:
  Dossier_Test dossier;
  terrain::Bruits bruits = exemple::Bruits(GetParam());
  bool exacte = GetParam() == Variante::Exacte;

  fs::path Chemin(const std::string& nom) const { return dossier / nom; }
  std::string Lit(const std::string& nom) const { return dossier.Lit(nom); }

  // How far a position of the adjustment may lie from the truth. Exact readings are only
  // rounded: the exported angles to 0.05 mgon (0.2 mm at 250 m), the Leica distances to
  // 0.25 mm (the two faces straddle the millimetre), the others to 0.1 mm; the adjustment
  // averages them: 0.5 mm.
  double Tolerance_Position(const std::map<std::string, double>& ellipsoides, const std::string& point) const {
    if (exacte) return 0.0005;
    auto it = ellipsoides.find(point);
    EXPECT_NE(it, ellipsoides.end()) << point << " sans ellipsoïde";
    return it == ellipsoides.end() ? 0 : 4 * it->second;
  }
};

// The readings of each sight, exact (the truth the files were made from).
struct Visee_Vraie {
  const terrain::Station* Station;
  const terrain::Visee* Visee;
  terrain::Format Type;
};
std::map<std::pair<std::string, std::string>, Visee_Vraie> Visees() {
  std::map<std::pair<std::string, std::string>, Visee_Vraie> v;
  for (const terrain::Instrument& i : R().Instruments)
    for (const terrain::Station& s : i.Stations)
      for (const terrain::Visee& x : s.Visees) v[{s.Nom, x.Vise}] = {&s, &x, i.Type};
  return v;
}

size_t Nombre_Visees() {
  size_t n = 0;
  for (const terrain::Instrument& i : R().Instruments)
    for (const terrain::Station& s : i.Stations) n += s.Visees.size();
  return n;
}

// The lines the field book exports: a direction and a zenith angle per sight, and its
// distance when it has one.
size_t Nombre_Lignes_Export() {
  size_t n = 0;
  for (const auto& [k, v] : Visees()) n += 2 + v.Visee->Distance;
  return n;
}

// ---- Carnex: the instrument files into the field book, the field book exported.
void Verifie_Export(const std::string& texte, const terrain::Bruits& b) {
  const auto visees = Visees();
  std::set<std::string> references;
  size_t lignes = 0, distances = 0;
  for (const std::string& l : Lignes(texte)) {
    const std::vector<std::string> c = Champs(l);
    ASSERT_EQ(c.size(), 8u) << l;
    ++lignes;
    auto it = visees.find({c[1], c[2]});
    ASSERT_NE(it, visees.end()) << l;
    const terrain::Station& s = *it->second.Station;
    const terrain::Visee& v = *it->second.Visee;
    terrain::Tirage t(1);
    const terrain::Lecture_Moyenne vrai = terrain::Mesure(R(), s, v, terrain::Bruits{}, t);
    const int code = std::stoi(c[0]);
    const double valeur = Nombre(c[3]);
    EXPECT_EQ(Nombre(c[6]), std::round(s.HApp * 1e4) / 1e4) << l;
    EXPECT_EQ(Nombre(c[7]), std::round(v.HVise * 1e4) / 1e4) << l;
    // Exported angles are rounded to 0.1 mgon, the instruments' to 0.01 mgon.
    const double arrondi_angle = 0.55e-4 + 1e-9;
    switch (code) {
      case 5:
      case 7: {
        if (code == 7) {
          EXPECT_TRUE(references.insert(s.Nom).second) << "deux références en " << s.Nom;
        }
        EXPECT_EQ(code == 7, &v == &s.Visees.front()) << l;
        double e = std::fmod(valeur - vrai.Hz + 600, 400) - 200;
        EXPECT_LE(std::fabs(e), arrondi_angle + 5 * b.Direction) << l;
        EXPECT_EQ(c[4], "0.0005");
        EXPECT_EQ(c[5], "0.0010");
        break;
      }
      case 6:
        EXPECT_LE(std::fabs(valeur - vrai.V), arrondi_angle + 5 * b.Zenith) << l;
        EXPECT_EQ(c[4], "0.0010");
        EXPECT_EQ(c[5], "0.0010");
        break;
      case 3:
        ++distances;
        EXPECT_TRUE(v.Distance) << l;
        // The prism constant is back on the distance; the Leica distances are read to the
        // millimetre, the others to 0.1 mm; exported to 0.1 mm.
        EXPECT_LE(std::fabs(valeur - vrai.D), 0.00031 + 5 * (b.Distance + b.Ppm * vrai.D)) << l;
        EXPECT_EQ(c[4], "0.0020");
        EXPECT_EQ(c[5], "2.000E-0006");
        break;
      default:
        ADD_FAILURE() << "code inattendu : " << l;
    }
  }
  EXPECT_EQ(lignes, Nombre_Lignes_Export());
  EXPECT_EQ(distances, Nombre_Lignes_Export() - 2 * visees.size());
  EXPECT_EQ(references.size(), 12u);
}

// ---- Zav's ".new": the known points with their standard deviations, the others computed.
void Verifie_New_Zav(const std::string& texte) {
  std::set<std::string> vus;
  for (const std::string& l : Lignes(texte)) {
    const std::vector<std::string> c = Champs(l);
    ASSERT_EQ(c.size(), 7u) << l;
    const std::string& nom = c[1];
    ASSERT_TRUE(Point_Topo(nom)) << l;
    vus.insert(nom);
    const V3& v = R().Vrai(nom);
    // Zav computes in the plane of the projection, from the first sights that reach a
    // point: centimetres.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Nombre(c[2 + k]), v[k], 0.05) << l;
    if (const exemple::Connu* k = Connu(nom)) {
      EXPECT_EQ(c[0], "1") << l;
      EXPECT_EQ(Nombre(c[5]), k->SigmaPlani) << l;
      EXPECT_EQ(Nombre(c[6]), k->SigmaAlti) << l;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(c[2 + i], terrain::Fixe(v[i], 3)) << "point connu rendu tel quel : " << l;
    } else {
      EXPECT_EQ(c[0], "0") << l;
      EXPECT_EQ(c[5] + c[6], "0.00000.0000") << l;
    }
  }
  size_t topo = 0;
  for (const std::string& n : R().Ordre) topo += Point_Topo(n);
  EXPECT_EQ(vus.size(), topo);
}

// The copy in new/ of an observation file: the same measures, every one active.
void Verifie_Copie(const std::string& original, const std::string& copie, const std::string& nom) {
  std::vector<std::vector<std::string>> a, b;
  for (const std::string& l : Lignes(original))
    if (Ligne_De_Mesure(Champs(l))) a.push_back(Champs(l));
  for (const std::string& l : Lignes(copie))
    if (Ligne_De_Mesure(Champs(l))) b.push_back(Champs(l));
  ASSERT_EQ(a.size(), b.size()) << nom;
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].size(), b[i].size()) << nom << " " << i;
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(a[i][k], b[i][k]) << nom << " ligne de mesure " << i + 1;
    for (size_t k = 3; k < a[i].size(); ++k) EXPECT_EQ(Nombre(a[i][k]), Nombre(b[i][k])) << nom << " " << i + 1;
  }
}

double Ecart_Rotation(const std::array<double, 9>& a, const std::array<double, 9>& b) {
  return modele_photo::Ecart(a, b);
}

TEST_P(Chaine, Du_Carnet_De_Terrain_A_La_Compensation) {
  exemple::Ecrit_Entrees(dossier.Chemin(), GetParam());

  // Carnex: the four instrument files, each with its import dialog; saved; loaded into a
  // new field book and exported.
  const chaine::Resultat_Carnex imp = chaine::Importe_Et_Enregistre(dossier.Chemin(), R().Instruments, exemple::Imprime);
  EXPECT_TRUE(imp.Termine);
  EXPECT_EQ(imp.Boites, std::vector<std::string>{});
  EXPECT_EQ(imp.Comptes, std::vector<std::string>{});
  EXPECT_EQ(imp.Stations, 12u);
  EXPECT_EQ(imp.Mesures, Nombre_Visees());
  EXPECT_EQ(fs::file_size(Chemin(exemple::Imprime)), 204 * Nombre_Visees());
  const chaine::Resultat_Carnex exp = chaine::Charge_Et_Exporte(dossier.Chemin(), exemple::Imprime, exemple::Export);
  EXPECT_TRUE(exp.Termine);
  EXPECT_EQ(exp.Boites, std::vector<std::string>{});
  EXPECT_EQ(exp.Stations, 12u);
  EXPECT_EQ(exp.Mesures, Nombre_Visees());
  Verifie_Export(Lit(exemple::Export), bruits);

  // Zav from S1: every point of the total stations computed, none in red.
  const chaine::Resultat_Zav z = chaine::Calcule_Zav(dossier.Chemin(), exemple::Projet_Zav, exemple::Depart_Zav);
  ASSERT_TRUE(z.Termine()) << z.Statut << ::testing::PrintToString(z.Boites);
  EXPECT_EQ(z.Code_Sortie, 0);
  EXPECT_EQ(z.Rouges, std::vector<std::string>{});
  EXPECT_EQ(z.Vertes.size(), z.Points.size() - exemple::Points_Connus().size());
  const std::string new_zav = Lit(std::string(exemple::Sortie_Zav) + ".new");
  Verifie_New_Zav(new_zav);
  EXPECT_NE(Lit(std::string(exemple::Sortie_Zav) + ".zav").find("All the points are calculated"), std::string::npos);
  // Zav wrote its project at "Initialisation": as the example holds it.
  const std::string projet_zav = Lit(exemple::Projet_Zav), projet = Lit(exemple::Projet_Quilom);
  {
    Dossier_Test neuf;
    exemple::Ecrit_Entrees(neuf.Chemin(), GetParam());
    EXPECT_EQ(projet_zav, neuf.Lit(exemple::Projet_Zav));
  }

  // quilom on Zav's ".new", with the inverse: precisions and ellipsoids.
  const chaine::Resultat_Quilom q = chaine::Compense_Quilom(dossier.Chemin(), exemple::Projet_Quilom, {});
  ASSERT_TRUE(q.Projet_Lu);
  ASSERT_EQ(q.Statut, "Termine") << ::testing::PrintToString(q.Boites) << ::testing::PrintToString(q.Fenetres_Messages);
  EXPECT_EQ(q.Code_Sortie, 0);
  EXPECT_EQ(q.Boites, std::vector<std::string>{});
  EXPECT_EQ(q.Revues, 1);
  // Nothing to report but the verdict at the end, counted on the survey: one equation a
  // topographic measure, two an image measure, three a frame measure; three constraints a
  // known point, two a levelled frame; three unknowns a point, an image and a frame, one a
  // round, none held.
  Verdict_Attendu v;
  v.Mesures = q.Mesures + 2 * q.Mesures_Photo + 3 * q.Mesures_Repere;
  v.Contraintes = 3 * static_cast<int32_t>(exemple::Points_Connus().size()) + 2 * static_cast<int32_t>(R().Reperes.size());
  v.Resolues = 3 * static_cast<int32_t>(q.Points.size() + q.Cliches.size() + q.Reperes.size()) + q.Tours;
  v.Iterations = q.Iterations;
  v.Sigma0 = q.Sigma0;
  EXPECT_EQ(q.Fenetres_Messages, std::vector<std::vector<std::string>>{Lignes_Attendues(v)});
  // The readings' noise against their standard deviations: sigma nought.
  if (exacte)
    EXPECT_LT(q.Sigma0, 0.1);
  else {
    EXPECT_GT(q.Sigma0, 0.4);
    EXPECT_LT(q.Sigma0, 1.2);
  }
  EXPECT_EQ(q.Mesures, static_cast<int>(Nombre_Lignes_Export() + R().Niveau.size()));
  EXPECT_EQ(q.Tours, 12);
  EXPECT_EQ(q.Mesures_Photo, 4 * 14);
  EXPECT_EQ(q.Mesures_Repere, static_cast<int>(R().Reperes[0].Mesures.size()));

  // Zav's ".new" untouched, the project as it was.
  EXPECT_EQ(Lit(std::string(exemple::Sortie_Zav) + ".new"), new_zav);
  EXPECT_EQ(Lit(exemple::Projet_Quilom), projet);

  // The listing: its header, sigma nought, an ellipsoid for every point.
  const std::string listing = Lit(std::string(exemple::Sortie_Quilom) + ".qlm");
  for (const std::string& l : {"Nombre de points                 :       " + std::to_string(R().Ordre.size()),
                               std::string("       de tours                  :       12"),
                               std::string("       d'images                  :        4"),
                               std::string("       de mesures photo          :       56"),
                               std::string("       de repères                :        1")})
    EXPECT_NE(listing.find(l), std::string::npos) << l;
  EXPECT_NE(listing.find("Sigma_0 avant itération   " + std::to_string(q.Iterations) + " : " +
                         plateforme::Format_Fixe(q.Sigma0, 12, 5)),
            std::string::npos);
  const std::map<std::string, double> ellipsoides = Ellipsoides(listing);
  EXPECT_EQ(ellipsoides.size(), R().Ordre.size());

  // The adjusted points: in the tables of the run and in the ".new", against the truth.
  ASSERT_EQ(q.Points.size(), R().Ordre.size());
  for (const chaine::Point_Resultat& p : q.Points) {
    const V3& v = R().Vrai(p.Nom);
    const double tol = Tolerance_Position(ellipsoides, p.Nom);
    EXPECT_NEAR(p.X, v[0], tol) << p.Nom;
    EXPECT_NEAR(p.Y, v[1], tol) << p.Nom;
    EXPECT_NEAR(p.Z, v[2], tol) << p.Nom;
    EXPECT_EQ(p.Code, Connu(p.Nom) ? 1 : 0) << p.Nom;
  }
  std::set<std::string> dans_new;
  for (const std::string& l : Lignes(Lit(std::string(exemple::Sortie_Quilom) + ".new"))) {
    const std::vector<std::string> c = Champs(l);
    ASSERT_EQ(c.size(), 7u) << l;
    dans_new.insert(c[1]);
    const V3& v = R().Vrai(c[1]);
    const double tol = Tolerance_Position(ellipsoides, c[1]) + 0.0005;  // written to the millimetre
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Nombre(c[2 + k]), v[k], tol) << l;
    const exemple::Connu* k = Connu(c[1]);
    EXPECT_EQ(c[0], k ? "1" : "0") << l;
    EXPECT_EQ(Nombre(c[5]), k ? k->SigmaPlani : 0) << l;
    EXPECT_EQ(Nombre(c[6]), k ? k->SigmaAlti : 0) << l;
  }
  EXPECT_EQ(dans_new.size(), R().Ordre.size());

  // The block: ".apx.new" with the adjusted points and images, read back.
  const std::vector<std::string> apx = Lignes(Lit(std::string(exemple::Sortie_Quilom) + ".apx.new"));
  ASSERT_FALSE(apx.empty());
  const size_t n = std::stoul(apx[0]);
  EXPECT_EQ(n, R().Ordre.size());
  ASSERT_GT(apx.size(), n + 1 + 16);
  for (size_t i = 1; i <= n; ++i) {
    const std::vector<std::string> c = Champs(apx[i]);
    ASSERT_EQ(c.size(), 4u) << apx[i];
    const V3& v = R().Vrai(c[0]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Nombre(c[1 + k]), v[k], Tolerance_Position(ellipsoides, c[0]) + 0.0005);
  }
  EXPECT_EQ(apx[n + 1], "4");
  ASSERT_EQ(q.Cliches.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const terrain::Camera& cam = R().Photo.Cameras[i];
    const std::vector<std::string> c = Champs(apx[n + 2 + 4 * i]);
    ASSERT_EQ(c.size(), 8u) << apx[n + 2 + 4 * i];
    EXPECT_EQ(c[0], cam.Station);
    EXPECT_EQ(c[4], cam.Image);
    EXPECT_EQ(c[5], cam.Libelle);
    EXPECT_EQ(c[6], R().Photo.Capteur);
    EXPECT_EQ(c[7], std::to_string(i + 1));
    // The rotation of a camera is as good as its position seen from the facade, 46 m off.
    const double tol = exacte ? 2e-5 : Tolerance_Position(ellipsoides, cam.Station) / 40;
    std::array<double, 9> lue{};
    for (int r = 0; r < 3; ++r) {
      const std::vector<std::string> e = Champs(apx[n + 3 + 4 * i + r]);
      ASSERT_EQ(e.size(), 3u);
      for (int k = 0; k < 3; ++k) lue[r * 3 + k] = Nombre(e[k]);
    }
    EXPECT_LT(Ecart_Rotation(lue, cam.Rotation), tol + 5e-8) << cam.Station;
    EXPECT_LT(Ecart_Rotation(q.Cliches[i].Rotation, cam.Rotation), tol) << cam.Station;
  }

  // The scanner's file: its lines as they were, then the adjusted station and rotation.
  const terrain::Repere& scan = R().Reperes[0];
  {
    Dossier_Test neuf;
    exemple::Ecrit_Entrees(neuf.Chemin(), GetParam());
    const std::string avant = neuf.Lit(scan.Fichier), apres = Lit(scan.Fichier);
    ASSERT_EQ(apres.substr(0, avant.size()), avant);
    const std::vector<std::string> bloc = Lignes(apres.substr(avant.size()));
    ASSERT_EQ(bloc.size(), 5u) << apres;
    EXPECT_EQ(bloc[0], "*  Station    :             S7");
    const V3& s7 = R().Vrai("S7");
    const std::vector<std::string> xyz = Champs(bloc[1]);
    ASSERT_EQ(xyz.size(), 4u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Nombre(xyz[1 + k]), s7[k], Tolerance_Position(ellipsoides, "S7") + 0.0005);
    // Its turn: from points 48 m to 190 m off.
    double pire = Tolerance_Position(ellipsoides, "S7");
    for (const terrain::Repere::Mesure& m : scan.Mesures) pire = std::max(pire, Tolerance_Position(ellipsoides, m.Point));
    const double tol = exacte ? 2e-5 : pire / 40;
    std::array<double, 9> lue{};
    for (int r = 0; r < 3; ++r) {
      const std::vector<std::string> e = Champs(bloc[2 + r]);
      ASSERT_EQ(e.size(), 4u);
      for (int k = 0; k < 3; ++k) lue[r * 3 + k] = Nombre(e[1 + k]);
    }
    EXPECT_LT(Ecart_Rotation(lue, scan.Rotation()), tol + 5e-8);
    ASSERT_EQ(q.Reperes.size(), 1u);
    EXPECT_LT(Ecart_Rotation(q.Reperes[0].Rotation, scan.Rotation()), tol);
  }

  // The copies of the observation files read, in new/.
  for (const char* f : {"reseau.obs", "mesures.obs", "terrain.obs", "nivellement.obs"}) {
    ASSERT_TRUE(fs::exists(dossier / "new" / f)) << f;
    Verifie_Copie(Lit(f), dossier.Lit(std::string("new/") + f), f);
  }
}

INSTANTIATE_TEST_SUITE_P(Exemple, Chaine, ::testing::Values(Variante::Exacte, Variante::Bruitee),
                         [](const ::testing::TestParamInfo<Variante>& i) {
                           return i.param == Variante::Exacte ? "Lectures_Exactes" : "Lectures_Bruitees";
                         });

// examples/reseau is what the generator writes with the seed of the example: its files
// are the ones the chain above checks.
TEST(Exemple_Depose, Est_Celui_Que_Le_Generateur_Ecrit) {
  Dossier_Test dossier;
  ASSERT_EQ(exemple::Prepare_Exemple(dossier.Chemin(), Variante::Bruitee), "");
  const fs::path depose = fs::path(QUILOM_EXEMPLES) / "reseau";
  std::set<std::string> attendus;
  for (const std::string& f : exemple::Fichiers_Exemple()) {
    attendus.insert(f);
    EXPECT_EQ(Dossier_Test::Lit_Fichier(depose / f), dossier.Lit(f)) << f;
  }
  for (const auto& e : fs::directory_iterator(depose))
    EXPECT_TRUE(attendus.count(e.path().filename().string())) << "fichier de trop : " << e.path();
}

}  // namespace
