// The listing of the residuals and the copies in "new" from the lines that the reader kept
// are those that reading the observation files again gives: the same bytes, on files with
// comments, quoted fields, includes (nested, missing, empty, twice), every kind of line end,
// lines that store no measure, codes outside 1 to 9, with and without the full listing. A
// file that changed since it was read is read again, and the listing says so.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Calcul.h"
#include "Chantier.h"
#include "Compense.h"
#include "Lecture.h"
#include "Listing_Residus.h"
#include "Outils_Test.h"
#include "Preparation.h"
#include "Utilitaires.h"

namespace {

const char* const Coordonnees =
    "1 A 1000 2000 100 0.001 0.001\r\n"
    "0 B 1100 2000 101 0 0\r\n"
    "0 C 1000 2100 102 0 0\r\n"
    "0 \"D 1\" 1100 2100 103 0 0\r\n";

struct Cas_Lecture {
  std::string Nom;
  std::vector<std::pair<std::string, std::string>> Fichiers;  // the observation files, the main one first
  bool Complet = false;  // "Listing complet", short pages
};

void PrintTo(const Cas_Lecture& c, std::ostream* o) { *o << c.Nom; }

struct Passe_Listing {
  std::string Listing;
  std::map<std::string, std::string> Copies;
};

// The reading, one pass of the equations that leaves residuals and standard deviations,
// then the residual listing: from the kept lines, or (`relire`) from the files read again.
Passe_Listing Liste(const Cas_Lecture& c, bool relire) {
  Dossier_Test dossier;
  dossier.Ecrit("points.cor", Coordonnees);
  for (const auto& [nom, contenu] : c.Fichiers) dossier.Ecrit(nom, contenu);
  Donnees d;
  Interface_Test ui;
  d.DossierCourant = dossier.Chemin();
  d.NomCoordonnees = "points.cor";
  d.NomObservations = c.Fichiers.front().first;
  d.ListingComplet = c.Complet;
  d.LignesParPage = 12;
  EXPECT_TRUE(d.FichierListing.Cree(dossier / "l.qlm"));
  Lit_Coordonnees(d);
  Lit_Observations(d);
  d.IndexNoms.clear();
  EXPECT_FALSE(d.ErreurDonnees);
  Prepare_Calcul(d);
  Contexte_Equations ctx;
  Forme_Normales(d, ctx);
  if (relire) d.ObservationsLues.Efface();
  EXPECT_EQ(Lecture_Utilisable(d), !relire);
  Liste_Residus(d, ui);
  EXPECT_TRUE(d.FichierListing.Ferme());
  Passe_Listing p;
  p.Listing = dossier.Lit("l.qlm");
  for (const std::string& s : {dossier.Chemin().string(), dossier.Chemin().generic_string()})
    for (size_t k = p.Listing.find(s); k != std::string::npos; k = p.Listing.find(s, k))
      p.Listing.replace(k, s.size(), "<dossier>");
  if (fs::is_directory(dossier / "new"))
    for (const auto& e : fs::directory_iterator(dossier / "new"))
      p.Copies[e.path().filename().string()] = Dossier_Test::Lit_Fichier(e.path());
  return p;
}

class Listing_Lecture : public ::testing::TestWithParam<Cas_Lecture> {};

TEST_P(Listing_Lecture, Memes_Octets_Que_Relus) {
  const Passe_Listing gardee = Liste(GetParam(), false), relue = Liste(GetParam(), true);
  EXPECT_EQ(gardee.Listing, relue.Listing);
  EXPECT_EQ(gardee.Copies, relue.Copies);
  EXPECT_FALSE(gardee.Copies.empty());
  EXPECT_EQ(gardee.Listing.find("a changé depuis sa lecture"), std::string::npos);
}

const Cas_Lecture Table_Lecture[] = {
    {"commentaires_et_blancs",
     {{"o.obs",
       "* en-tete\r\n"
       "\r\n"
       "   \t \r\n"
       "1 A B 100.0050 0.002 0 1.5 1.6 * mesure refaite\r\n"
       "  6\tA\tB  99.4 0.001 0 1.5 1.6\r\n"
       "-4 A C 2.001 0.002 0 0 0\r\n"
       "4 A C 2.001 -0.002 0 0 0\r\n"
       "***\r\n"}}},
    {"champs_cites_et_virgules",
     {{"o.obs",
       "1,A,\"D 1\",141.4300,0.002,0,0,0\r\n"
       "7 \"D 1\" A 0 0.001 0 0 0\r\n"
       "5 \"D 1\" B 50.1 0.001 0 0 0\r\n"
       "2 B \"C\" 141.42 0.003, 0, 0, 0,\r\n"
       "1 A B \"100.004\" 0.002 0 0 0 \"x\"\"y\"\r\n"}}},
    {"inclusions",
     {{"o.obs", "1 A B 100.002 0.002 0 0 0\r\n@sous\r\n@absent.obs\r\n@vide\r\n@sous.obs\r\n4 B C 1.0 0.002 0 0 0\r\n"},
      {"sous.obs", "* sous-fichier\r\n2 A C 100.001 0.002 0 0 0\r\n@profond\r\n"},
      {"profond.obs", "4 A \"D 1\" 3.002 0.002 0 0 0"},
      {"vide.obs", ""}}},
    {"fins_de_ligne",
     {{"o.obs", "1 A B 100.002 0.002 0 0 0\r2 A C 100.001 0.002 0 0 0\r\r\n\n4 A B 1.0 0.002 0 0 0\n1 B C 141.42 0.002 0 0 0"}}},
    {"lignes_sans_mesure",
     {{"o.obs",
       "1 A ZZ 10 0.001 0 0 0\r\n"
       "1 A A 10 0.001 0 0 0\r\n"
       "12 A B 10.0 0.01 0 0 0\r\n"
       "9 B C 0 0.01 0 0 0\r\n"
       "12 B C\r\n"
       "1 A B\r\n"
       "1 A B 100.002 0.002 0.000001 0 0\r\n"
       "8 A C 0 0.001 0 0 0\r\n"}}},
    {"fichier_vide", {{"o.obs", ""}}},
    {"listing_complet",
     {{"o.obs",
       "* pages de douze lignes\r\n"
       "1 A B 100.002 0.002 0 0 0\r\n1 A C 100.001 0.002 0 0 0\r\n1 B C 141.42 0.002 0 0 0\r\n"
       "\r\n@sous\r\n4 A B 1.0 0.002 0 0 0\r\n4 A C 2.0 0.002 0 0 0\r\n4 B C 1.0 0.002 0 0 0\r\n"},
      {"sous.obs", "6 A B 99.4 0.001 0 0 0\r\n6 A C 98.7 0.001 0 0 0\r\n\r\n* fin\r\n"}},
     true},
};

INSTANTIATE_TEST_SUITE_P(Cas, Listing_Lecture, ::testing::ValuesIn(Table_Lecture),
                         [](const ::testing::TestParamInfo<Cas_Lecture>& i) { return i.param.Nom; });

// Runs of the small network of tests/data/reseau through "calcul": the observation file
// rewritten while the review is open, with its own bytes or with two lines swapped.
struct Route_Lecture : ::testing::Test {
  Dossier_Test dossier;
  Interface_Test ui;
  std::string listing, copie;
  bool utilisable = false;

  void Calcule(const std::function<void(const std::string&)>& pendant_revue) {
    for (const char* nom : {"reseau.cor", "reseau.obs"})
      dossier.Ecrit(nom, Dossier_Test::Lit_Fichier(fs::path(QUILOM_TEST_DATA) / "reseau" / nom));
    const std::string obs = dossier.Lit("reseau.obs");
    Donnees d;
    Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
    d.DossierCourant = dossier.Chemin();
    d.NomChantier = "chantier.qlx";
    ui.Pendant_Revue = [&](Donnees& e) {
      pendant_revue(obs);
      utilisable = Lecture_Utilisable(e);
    };
    Demande_Calcul q;
    q.Coordonnees = "reseau.cor";
    q.Observations = "reseau.obs";
    q.Sortie = "res";
    q.Compenser = true;
    EXPECT_EQ(BBCalculClick(d, ui, q), attendu);
  }
  Statut_Calcul attendu = Statut_Calcul::Termine;
};

TEST_F(Route_Lecture, Fichier_Recrit_Avec_Ses_Octets_Copie_Depuis_La_Lecture) {
  Calcule([this](const std::string& obs) { dossier.Ecrit("reseau.obs", obs); });
  EXPECT_TRUE(utilisable);
  const std::string l = dossier.Lit("res.qlm");
  EXPECT_EQ(l.find("a changé depuis sa lecture"), std::string::npos);
  EXPECT_TRUE(fs::exists(dossier / "new" / "reseau.obs"));
}

TEST_F(Route_Lecture, Fichier_Modifie_Pendant_La_Revue_Relu_Et_Signale) {
  // Two measure lines of different points swapped: the same size, other measures. The copy
  // is not written: it is a failed output.
  attendu = Statut_Calcul::Ecriture_Manquee;
  Calcule([this](const std::string& obs) {
    std::string autre = obs;
    const size_t a = autre.find("\n6 A1 B2"), b = autre.find("\n", a + 1), c = autre.find("\n", b + 1);
    ASSERT_NE(c, std::string::npos);
    const std::string premiere = autre.substr(a + 1, b - a), seconde = autre.substr(b + 1, c - b);
    autre.replace(a + 1, c - a, seconde + premiere);
    ASSERT_NE(autre, obs);
    dossier.Ecrit("reseau.obs", autre);
  });
  EXPECT_FALSE(utilisable);
  const std::string l = dossier.Lit("res.qlm");
  EXPECT_NE(l.find(Formate(rsfichierchange, {"reseau.obs"})), std::string::npos);
  EXPECT_FALSE(fs::exists(dossier / "new" / "reseau.obs"));
}

}  // namespace
