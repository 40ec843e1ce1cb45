// Runs of the adjustment program as a person makes them: the three names typed, files on
// disk read and written as the program reads and writes them, from the button "calcul" to
// the status the window closes with. Each case here is something a new user met: a
// project that no longer adjusts the second time, a file replaced, a failure reported as
// a success, a run that never ends, a listing with infinities in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Calcul.h"
#include "Chantier.h"
#include "Fichiers.h"
#include "Lecture.h"
#include "Lecture_Seule.h"
#include "Nombres.h"
#include "Outils_Test.h"
#include "Utilitaires.h"

namespace {

struct Options_Calcul {
  bool Compenser = true;
  bool Inverser = false;
  bool SauveInverse = false;
  bool Simuler = false;
};

Options_Calcul Avec_Inverse() {
  Options_Calcul o;
  o.Inverser = true;
  return o;
}

// The example project of the distribution: two tied points, three free ones.
std::string Exemple(const std::string& nom) {
  return Dossier_Test::Lit_Fichier(fs::path(QUILOM_EXEMPLES) / "reseau" / nom);
}

// The lines of a text, whatever ends them.
std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> r;
  std::string l;
  for (size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] == '\r' || texte[i] == '\n') {
      r.push_back(l);
      l.clear();
      if (texte[i] == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    } else {
      l += texte[i];
    }
  }
  if (!l.empty()) r.push_back(l);
  return r;
}

// The example's coordinate file with every point moved by (dx, dy).
std::string Exemple_Deplace(double dx, double dy) {
  std::string r;
  for (const std::string& l : Lignes(Exemple("reseau.cor"))) {
    std::vector<std::string> champs;
    int32_t n;
    Decoupe_Champs(l, champs, n);
    if (n != 7) {
      r += l + "\r\n";
      continue;
    }
    double x, y;
    plateforme::Lit_Reel(champs[2], x);
    plateforme::Lit_Reel(champs[3], y);
    r += champs[0] + " " + champs[1] + " " + plateforme::Format_Fixe(x + dx, 0, 3) + " " +
         plateforme::Format_Fixe(y + dy, 0, 3) + " " + champs[4] + " " + champs[5] + " " + champs[6] + "\r\n";
  }
  return r;
}

struct Point_New {
  int32_t Contrainte = 0;
  double X = 0, Y = 0, Z = 0;
};

struct Route_Test : ::testing::Test {
  Dossier_Test dossier;
  std::unique_ptr<Donnees> d;
  Interface_Test ui;
  std::map<std::string, const char*> environnement;

  void SetUp() override { Demarre(); }

  // A new start of the program: fresh tables, the environment read, the project named.
  void Demarre() {
    d = std::make_unique<Donnees>();
    Initialise_Globales(*d, [this](const char* nom) -> const char* {
      auto it = environnement.find(nom);
      return it == environnement.end() ? nullptr : it->second;
    });
    d->DossierCourant = dossier.Chemin();
    d->NomChantier = "chantier.qlx";
    ui = Interface_Test();
  }
  Statut_Calcul Calcule(const std::string& cor, const std::string& obs, const std::string& sortie,
                        const Options_Calcul& o) {
    Demande_Calcul q;
    q.Coordonnees = cor;
    q.Observations = obs;
    q.Sortie = sortie;
    q.Compenser = o.Compenser;
    q.Inverser = o.Inverser;
    q.SauveInverse = o.SauveInverse;
    q.Simuler = o.Simuler;
    return BBCalculClick(*d, ui, q);
  }
  // A run from a new start with the three names typed.
  Statut_Calcul Lance(const std::string& cor, const std::string& obs, const std::string& sortie,
                      const Options_Calcul& o = {}) {
    Demarre();
    return Calcule(cor, obs, sortie, o);
  }
  // A new start that reopens the project as the window does (the registry names it), then
  // "calcul" with the names the project filled in.
  Statut_Calcul Rouvre_Et_Lance(const Options_Calcul& o = {}) {
    Demarre();
    EXPECT_TRUE(Lit_Config(*d, ui));
    return Calcule(d->NomCoordonnees, d->NomObservations, plateforme::Sans_Extension(d->NomSortie), o);
  }

  std::string Lit(const std::string& nom) const { return dossier.Lit(nom); }
  bool Existe(const std::string& nom) const { return fs::exists(dossier / nom); }

  // The points of a ".new" file, by name, read with the program's own reader.
  std::map<std::string, Point_New> Points_New(const std::string& nom) {
    std::map<std::string, Point_New> r;
    for (const std::string& l : Lignes(Lit(nom))) {
      std::vector<std::string> champs;
      int32_t n;
      Decoupe_Champs(l, champs, n);
      EXPECT_EQ(n, 7) << l;
      if (n != 7) continue;
      Point_New p;
      EXPECT_TRUE(plateforme::Lit_Entier(champs[0], p.Contrainte)) << l;
      EXPECT_TRUE(plateforme::Lit_Reel(champs[2], p.X)) << l;
      EXPECT_TRUE(plateforme::Lit_Reel(champs[3], p.Y)) << l;
      EXPECT_TRUE(plateforme::Lit_Reel(champs[4], p.Z)) << l;
      r[champs[1]] = p;
    }
    return r;
  }

  // Files left under a temporary name anywhere in the folder.
  std::vector<std::string> Temporaires() const {
    std::vector<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(dossier.Chemin()))
      if (e.path().filename().string().find(".tmp") != std::string::npos) r.push_back(e.path().string());
    return r;
  }
  // Files written with an infinity or a not-a-number in them.
  std::vector<std::string> Avec_Inf_Nan() const {
    static const std::regex motif("(^|[^A-Za-z])([Ii][Nn][Ff]|[Nn][Aa][Nn])([^A-Za-z]|$)");
    std::vector<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(dossier.Chemin()))
      if (e.is_regular_file() && std::regex_search(Dossier_Test::Lit_Fichier(e.path()), motif))
        r.push_back(e.path().string());
    return r;
  }
};

// ---------------------------------------------------------------------------------------
// Images, frames and photogrammetric blocks are not read yet: their declarations stop the
// run with a message that names the line, and nothing is left half written.

struct Cas_Declaration {
  const char* nom;
  const char* coordonnees;  // appended to the example's coordinate file
  const char* observations;  // appended to its observation file
  const char* fichier;  // written beside them
  const char* message;
};

struct Declarations : Route_Test, ::testing::WithParamInterface<Cas_Declaration> {};

TEST_P(Declarations, Arretent_Le_Calcul_En_Nommant_La_Ligne) {
  const Cas_Declaration& c = GetParam();
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor") + c.coordonnees);
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs") + c.observations);
  dossier.Ecrit(c.fichier, "* 1 2 3\r\n");
  EXPECT_EQ(Lance("reseau.cor", "reseau.obs", "res", Avec_Inverse()), Statut_Calcul::Erreur_Donnees);
  const std::string listing = Lit("res.qlm");
  EXPECT_NE(listing.find(c.message), std::string::npos) << listing;
  EXPECT_NE(listing.find("Les erreurs dans les données ne permettent pas de continuer"), std::string::npos);
  ASSERT_EQ(ui.Fenetres_Messages.size(), 1u);
  EXPECT_NE(std::find(ui.Fenetres_Messages[0].begin(), ui.Fenetres_Messages[0].end(), c.message),
            ui.Fenetres_Messages[0].end());
  EXPECT_FALSE(Existe("res.new"));
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
}

const Cas_Declaration Cas_Declarations[] = {
    {"Cliche", "", "10 A1 img1.txt\r\n", "img1.txt",
     "Erreur de lecture du fichier reseau.obs ligne 51 : les clichés ne sont pas encore lus par ce programme"},
    {"Cliche_Quatre_Champs", "", "* image\r\n10 C3 img1.txt 0.5\r\n", "img1.txt",
     "Erreur de lecture du fichier reseau.obs ligne 52 : les clichés ne sont pas encore lus par ce programme"},
    {"Repere", "", "11 B2 rep1.txt\r\n", "rep1.txt",
     "Erreur de lecture du fichier reseau.obs ligne 51 : les repères 3D ne sont pas encore lus par ce programme"},
    {"Repere_Vertical", "", "11 B2 rep1.txt 1\r\n", "rep1.txt",
     "Erreur de lecture du fichier reseau.obs ligne 51 : les repères 3D ne sont pas encore lus par ce programme"},
    {"Repere_Incline", "", "11 B2 rep1.txt 0.001 -0.002 0.0005\r\n", "rep1.txt",
     "Erreur de lecture du fichier reseau.obs ligne 51 : les repères 3D ne sont pas encore lus par ce programme"},
    {"Bloc", "10 bloc1 mesures1 0.005\r\n", "", "BLOC1.apx",
     "Erreur de lecture du fichier reseau.cor ligne 8 : les blocs photogrammétriques ne sont pas encore lus par ce "
     "programme"},
};

INSTANTIATE_TEST_SUITE_P(Route, Declarations, ::testing::ValuesIn(Cas_Declarations),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------------------
// The origin of a project: computed by the first run when none is given, kept by the
// project that run wrote, so that the next start of the project adjusts the same way.

TEST_F(Route_Test, Projet_Sans_Origine_Deux_Calculs_De_Suite_Donnent_Le_Meme_Resultat) {
  // A national grid: the points lie some hundred kilometres from its origin.
  dossier.Ecrit("reseau.cor", Exemple_Deplace(600000, 2200000));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "res"), Statut_Calcul::Termine);
  const float sigma_1 = d->Sigma0;
  EXPECT_NEAR(sigma_1, 0.50, 0.01);
  EXPECT_EQ(d->Origine[0], 601000);
  EXPECT_EQ(d->Origine[1], 2202000);
  const std::map<std::string, Point_New> points_1 = Points_New("res.new");
  const std::string projet = Lit("chantier.qlx");
  EXPECT_NE(projet.find("\r\n 6.0100000000000000E+005 2.2020000000000000E+006 0.0000000000000000E+000\r\n"
                        " 1.0000000000000000E+000\r\n"),
            std::string::npos)
      << projet;

  ASSERT_EQ(Rouvre_Et_Lance(), Statut_Calcul::Termine);
  EXPECT_TRUE(d->OrigineDonnee);
  EXPECT_EQ(d->Sigma0, sigma_1);
  const std::map<std::string, Point_New> points_2 = Points_New("res.new");
  ASSERT_EQ(points_2.size(), 5u);
  for (const auto& [nom, p] : points_1) {
    const Point_New& q = points_2.at(nom);
    EXPECT_EQ(q.X, p.X) << nom;
    EXPECT_EQ(q.Y, p.Y) << nom;
    EXPECT_EQ(q.Z, p.Z) << nom;
  }
  EXPECT_EQ(Lit("chantier.qlx"), projet);
}

TEST_F(Route_Test, Calcul_Arrete_Par_Une_Erreur_Laisse_Un_Projet_Sans_Origine) {
  dossier.Ecrit("reseau.cor", Exemple_Deplace(600000, 2200000));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs") + "1 A1 B2 100.0 0.01\r\n");
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "res"), Statut_Calcul::Erreur_Donnees);
  const std::string projet = Lit("chantier.qlx");
  EXPECT_EQ(projet, "1\r\n1\r\n3\r\n 4.500000000E+01\r\n 1.250000000E-01\r\nreseau.cor\r\nreseau.obs\r\nres\r\n");
  // Read back, it gives no origin: the next run computes it again.
  Demarre();
  EXPECT_TRUE(Lit_Config(*d, ui));
  EXPECT_FALSE(d->OrigineDonnee);
}

TEST_F(Route_Test, Origine_Zero_Donnee_Par_Un_Projet_De_Neuf_Lignes_Reste_Donnee) {
  // Written by the approximate-coordinates program: nine lines, the origin 0, 0, 0.
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  dossier.Ecrit("chantier.qlx", "1\r\n1\r\n3\r\n 4.5000000000E+0001\r\n 1.2500000000E-0001\r\nreseau.cor\r\n"
                                "reseau.obs\r\nres\r\n 0.0000000000E+0000  0.0000000000E+0000  0.0000000000E+0000\r\n");
  ASSERT_EQ(Rouvre_Et_Lance(), Statut_Calcul::Termine);
  EXPECT_TRUE(d->OrigineDonnee);
  EXPECT_EQ(d->Origine, (std::array<double, 3>{0, 0, 0}));
  EXPECT_NE(Lit("res.qlm").find("Origine  X                       :         0.000\r\n"), std::string::npos);
  EXPECT_NEAR(d->Sigma0, 0.50, 0.01);
  // The project this run wrote keeps the given origin.
  EXPECT_NE(Lit("chantier.qlx").find("\r\n 0.0000000000000000E+000 0.0000000000000000E+000 0.0000000000000000E+000\r\n"),
            std::string::npos);
}

}  // namespace
