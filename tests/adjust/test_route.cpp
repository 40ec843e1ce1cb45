// Runs of the adjustment program as a person makes them: the three names typed, files on
// disk read and written as the program reads and writes them, from the button "calcul" to
// the status the window closes with. Each case here is something a new user met: a
// project that no longer adjusts the second time, a file replaced, a failure reported as
// a success, a run that never ends, a listing with infinities in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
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
#include "Verdict.h"

namespace {

struct Options_Calcul {
  bool Compenser = true;
  bool Inverser = false;
  bool SauveInverse = false;
  bool Simuler = false;
  bool ListingComplet = false;  // a setting, not a check box
};

Options_Calcul Avec_Inverse() {
  Options_Calcul o;
  o.Inverser = true;
  return o;
}

// The small network of tests/data/reseau: two tied points, three free ones.
std::string Exemple(const std::string& nom) {
  return Dossier_Test::Lit_Fichier(fs::path(QUILOM_TEST_DATA) / "reseau" / nom);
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
    d->ListingComplet = o.ListingComplet;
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
    for (const auto& e : fs::recursive_directory_iterator(dossier.Chemin())) {
      if (!e.is_regular_file()) continue;
      const std::string texte = Dossier_Test::Lit_Fichier(e.path());
      std::smatch m;
      if (std::regex_search(texte, m, motif)) {
        const size_t debut = texte.rfind('\n', static_cast<size_t>(m.position(0)));
        const size_t fin = texte.find('\n', static_cast<size_t>(m.position(0)));
        r.push_back(e.path().string() + ": " + texte.substr(debut == std::string::npos ? 0 : debut + 1, fin - debut));
      }
    }
    return r;
  }
};

// ---------------------------------------------------------------------------------------
// Images, frames and photogrammetric blocks with their files beside them: the run goes
// through the numbering of the unknowns (where a declaration once crashed the program)
// or stops with the readers' messages; it never crashes and never leaves a listing under
// a temporary name. Files too poor to be adjusted stop it with a data error.

struct Cas_Declaration {
  const char* nom;
  const char* coordonnees;   // appended to the example's coordinate file
  const char* observations;  // appended to its observation file
  const char* fichier;       // written beside them
};

struct Declarations : Route_Test, ::testing::WithParamInterface<Cas_Declaration> {};

TEST_P(Declarations, Sans_Plantage_Ni_Fichier_Temporaire) {
  const Cas_Declaration& c = GetParam();
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor") + c.coordonnees);
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs") + c.observations);
  dossier.Ecrit(c.fichier, "1 2 3\r\n");
  EXPECT_EQ(Lance("reseau.cor", "reseau.obs", "res", Avec_Inverse()), Statut_Calcul::Erreur_Donnees);
  const std::string listing = Lit("res.qlm");
  EXPECT_EQ(Occurrences(listing, "Les erreurs dans les données ne permettent pas de continuer"), 1) << listing;
  ASSERT_EQ(ui.Fenetres_Messages.size(), 1u);
  EXPECT_FALSE(Existe("res.new"));
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
}

const Cas_Declaration Cas_Declarations[] = {
    {"Cliche", "", "10 A1 img1.txt\r\n", "img1.txt"},
    {"Cliche_Quatre_Champs", "", "* image\r\n10 C3 img1.txt 0.5\r\n", "img1.txt"},
    {"Repere", "", "11 B2 rep1.txt\r\n", "rep1.txt"},
    {"Repere_Vertical", "", "11 B2 rep1.txt 1\r\n", "rep1.txt"},
    {"Repere_Incline", "", "11 B2 rep1.txt 0.001 -0.002 0.0005\r\n", "rep1.txt"},
    {"Bloc", "10 bloc1 mesures1 0.005\r\n", "", "BLOC1.apx"},
};

INSTANTIATE_TEST_SUITE_P(Route, Declarations, ::testing::ValuesIn(Cas_Declarations),
                         [](const auto& info) { return std::string(info.param.nom); });

// The lines of the ".new" `nouveau` of a run on the coordinate file `site`, but those of the
// points that `non_observe` names, which must hold what `site` gives them.
std::vector<std::string> Lignes_Observees(const std::string& site, const std::string& nouveau,
                                          const std::function<bool(const std::string&)>& non_observe) {
  std::map<std::string, std::vector<std::string>> lus;
  for (const std::string& l : Lignes(site)) {
    std::vector<std::string> champs;
    int32_t n;
    Decoupe_Champs(l, champs, n);
    if (n == 7) lus[champs[1]] = champs;
  }
  std::vector<std::string> observes;
  for (const std::string& l : Lignes(nouveau)) {
    std::vector<std::string> champs;
    int32_t n;
    Decoupe_Champs(l, champs, n);
    EXPECT_EQ(n, 7) << l;
    if (n != 7) continue;
    if (!non_observe(champs[1])) {
      observes.push_back(l);
      continue;
    }
    const std::vector<std::string>& lu = lus.at(champs[1]);
    for (size_t k : {0u, 2u, 3u, 4u, 5u, 6u}) {
      double a, b;
      EXPECT_TRUE(plateforme::Lit_Reel(champs[k], a) && plateforme::Lit_Reel(lu[k], b)) << l;
      EXPECT_EQ(a, b) << l << " / " << lu[k];
    }
  }
  return observes;
}

// The listing of a run on `site` (`points` points, `non_observes` of them named by no
// measure) as the same run on the observed points alone, in the file `seul`, writes it: the
// count of points, and the line that names each point not observed under the heading of
// the points not determined, with that heading, taken out; `site` renamed `seul`.
std::string Listing_Sans_Non_Observes(std::string listing, int points, int non_observes, const std::string& site,
                                      const std::string& seul) {
  const std::string compte = "Nombre de points                 : " + plateforme::Format_Entier(points, 8) + "\r\n";
  EXPECT_NE(listing.find(compte), std::string::npos);
  if (listing.find(compte) != std::string::npos)
    listing.replace(listing.find(compte), compte.size(),
                    "Nombre de points                 : " + plateforme::Format_Entier(points - non_observes, 8) + "\r\n");
  int nommes = 0;
  for (size_t p = listing.find("Point "); p != std::string::npos; p = listing.find("Point ", p)) {
    const size_t fin = listing.find("\r\n", p) + 2;
    if (listing.compare(p, fin - p, "Point " + listing.substr(p + 6, listing.find(' ', p + 6) - p - 6) +
                                        " : aucune mesure ne le vise, X, Y et Z non déterminés, écrit tel qu'il a été lu\r\n") == 0) {
      listing.erase(p, fin - p);
      ++nommes;
    } else {
      p = fin;
    }
  }
  EXPECT_EQ(nommes, non_observes);
  const std::string bloc = "\r\nPoints non déterminés\r\n\r\n";
  EXPECT_NE(listing.find(bloc), std::string::npos);
  if (listing.find(bloc) != std::string::npos) listing.erase(listing.find(bloc), bloc.size());
  for (size_t p = listing.find(site); p != std::string::npos; p = listing.find(site, p)) listing.replace(p, site.size(), seul);
  return listing;
}

// ---------------------------------------------------------------------------------------
// The origin of a project: given when the person typed it or the project's line 9 holds
// it, otherwise computed by each run from its own points. Whatever was run or opened
// before, a run gives what a fresh project on the same data gives, or stops with an error
// of the data; no file ever holds a not-a-number.

// The first eight lines of a project (angles in grades, 3 decimals, latitude 45).
std::string Projet_Huit_Lignes(const std::string& cor, const std::string& obs, const std::string& sortie) {
  return "1\r\n1\r\n3\r\n 4.500000000E+01\r\n 1.250000000E-01\r\n" + cor + "\r\n" + obs + "\r\n" + sortie + "\r\n";
}
// Line 9 for the origin (601000, 2202000, 0), the example moved onto a national grid.
const std::string Ligne_Origine = " 6.0100000000000000E+005 2.2020000000000000E+006 0.0000000000000000E+000\r\n";
const std::string Ligne_Echelle = " 9.9960000000000004E-001\r\n";

// How a case ends: the run's status and, for a run that ends well, the data and the lines
// after line 8 of the fresh project that must give the same result.
struct Fin_Origine {
  Statut_Calcul Statut;
  std::string Coordonnees, Projet;
  std::string Lignes_Origine;  // lines 9 and 10 of the fresh project, empty for none
  // The fresh project's coordinate file when the run's holds points that no measure names
  // besides: the run's ".new" holds them as read, and its other lines are the fresh one's.
  std::string Coordonnees_Observees = {};
  // For an error of the data: the text that the listing and the message window show.
  std::string Message = {};
  // The observation file of the run and of the fresh project.
  std::string Observations = "reseau.obs";
  // A point given in height only (at 0, 0, as the approximate-coordinates program writes
  // it), which the fresh project's coordinate file gives at its true plan position: the
  // run writes its plan as read, and its other fields and every other line as the fresh
  // project does.
  std::string Sans_Plan = {};
  // Lines added to the example's points where it lies, for the truth.
  std::string Points_Exemple = {};
};

struct Origines;
struct Cas_Origine {
  const char* nom;
  Fin_Origine (*scenario)(Origines& t);
};

struct Origines : Route_Test, ::testing::WithParamInterface<Cas_Origine> {
  void SetUp() override {
    Route_Test::SetUp();
    dossier.Ecrit("site1.cor", Exemple_Deplace(600000, 2200000));
    // Another site of the same firm, 300 km east, measured alike.
    dossier.Ecrit("site2.cor", Exemple_Deplace(900000, 2200000));
    dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  }
  // A start of the program on the project `nom`, read from the menu.
  void Ouvre(const std::string& nom, const std::string& contenu) {
    Demarre();
    dossier.Ecrit(nom, contenu);
    d->NomChantier = nom;
    EXPECT_TRUE(Lit_Config(*d, ui));
  }
  // The project `nom` opened from the menu after the one open now: it cannot be read whole,
  // and says so.
  void Ouvre_Illisible(const std::string& nom, const std::string& contenu) {
    dossier.Ecrit(nom, contenu);
    d->NomChantier = nom;
    ui.Boites.clear();
    EXPECT_FALSE(Lit_Config(*d, ui));
    EXPECT_EQ(ui.Boites, std::vector<std::string>{"Erreur d'ouverture du fichier de configuration"});
  }
  // The shipped example in the folder, its project's line 9 (the origin) replaced by
  // `origine`, then "calcul" with its names and the output "res".
  Statut_Calcul Exemple_Livre(const std::string& origine) {
    Copie_Exemple_Livre(dossier.Chemin());
    std::vector<std::string> projet = Lignes(Lit("reseau.qlx"));
    EXPECT_EQ(projet.size(), 10u);
    projet[8] = origine;
    std::string t;
    for (const std::string& l : projet) t += l + "\r\n";
    Ouvre("reseau.qlx", t);
    scan = Lit("scan.xyz");
    return Calcule(d->NomCoordonnees, d->NomObservations, "res", {});
  }
  std::string scan;  // the shipped frame file, when the case uses the shipped example
  // The project open at this moment, named again: "calcul" with the names it filled in,
  // the coordinate file replaced by `cor` when one is given.
  Statut_Calcul Calcul_Du_Projet(const std::string& cor = "") {
    return Calcule(cor.empty() ? d->NomCoordonnees : cor, d->NomObservations,
                   plateforme::Sans_Extension(d->NomSortie), {});
  }
};

// The example's coordinate file on its site, with the point `nom`'s line replaced by `ligne`.
std::string Site1_Avec(const std::string& nom, const std::string& ligne) {
  std::string r;
  for (const std::string& l : Lignes(Exemple_Deplace(600000, 2200000)))
    r += (l.find(" " + nom + " ") != std::string::npos ? ligne : l) + "\r\n";
  return r;
}

// The example on its site with L9, tied in height (2 mm) and levelled from A1: at 0, 0 in
// "nivele.cor", at its true plan position in "vrai.cor".
void Ecrit_Nivele(Origines& t) {
  const std::string site = Exemple_Deplace(600000, 2200000);
  t.dossier.Ecrit("nivele.cor", site + "3 L9 0.000 0.000 101.234 0 0.002\r\n");
  t.dossier.Ecrit("vrai.cor", site + "3 L9 601100.000 2201900.000 101.234 0 0.002\r\n");
  t.dossier.Ecrit("nivele.obs", Exemple("reseau.obs") + "4 A1 L9 1.230 0.002 0 0 0\r\n");
}

const Cas_Origine Cas_Origines[] = {
    {"Deux_Calculs_De_Suite",
     [](Origines& t) {
       EXPECT_EQ(t.Lance("site1.cor", "reseau.obs", "res"), Statut_Calcul::Termine);
       EXPECT_EQ(t.d->Origine, (std::array<double, 3>{601000, 2202000, 0}));
       EXPECT_FALSE(t.d->OrigineDonnee);
       return Fin_Origine{t.Rouvre_Et_Lance(), "site1.cor", "chantier.qlx", ""};
     }},
    {"Autre_Site_Dans_Le_Meme_Projet",
     [](Origines& t) {
       EXPECT_EQ(t.Lance("site1.cor", "reseau.obs", "res"), Statut_Calcul::Termine);
       t.Demarre();
       EXPECT_TRUE(Lit_Config(*t.d, t.ui));
       return Fin_Origine{t.Calcul_Du_Projet("site2.cor"), "site2.cor", "chantier.qlx", ""};
     }},
    {"Nouveau_Apres_Une_Origine_Et_Une_Echelle_Donnees",
     [](Origines& t) {
       t.Ouvre("chantier.qlx", Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") + Ligne_Origine + Ligne_Echelle);
       EXPECT_EQ(t.Calcul_Du_Projet(), Statut_Calcul::Termine);
       // "Nouveau": the computed origin at scale 1, then the new project's name.
       t.Demarre();
       EXPECT_TRUE(Lit_Config(*t.d, t.ui));
       Origine_Automatique(*t.d);
       t.d->NomChantier = "neuf.qlx";
       return Fin_Origine{t.Calcule("site2.cor", "reseau.obs", "res", {}), "site2.cor", "neuf.qlx", ""};
     }},
    {"Echelle_Avec_Origine_Donnee_Deux_Calculs",
     [](Origines& t) {
       t.Ouvre("chantier.qlx", Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") + Ligne_Origine + Ligne_Echelle);
       EXPECT_EQ(t.Calcul_Du_Projet(), Statut_Calcul::Termine);
       return Fin_Origine{t.Rouvre_Et_Lance(), "site1.cor", "chantier.qlx", Ligne_Origine + Ligne_Echelle};
     }},
    {"Projet_De_Neuf_Lignes_Apres_Un_Projet_A_Echelle",
     [](Origines& t) {
       t.Ouvre("echelle.qlx", Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") + Ligne_Origine + Ligne_Echelle);
       // Opened from the menu after it, as the approximate-coordinates program writes one:
       // its origin, no scale line.
       t.dossier.Ecrit("chantier.qlx", Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") +
                                           " 6.0100000000E+0005  2.2020000000E+0006  0.0000000000E+0000\r\n");
       t.d->NomChantier = "chantier.qlx";
       EXPECT_TRUE(Lit_Config(*t.d, t.ui));
       EXPECT_EQ(t.d->Echelle, 1.0);
       return Fin_Origine{t.Calcul_Du_Projet(), "site1.cor", "chantier.qlx", Ligne_Origine +
                                                                              " 1.0000000000000000E+000\r\n"};
     }},
    {"Projet_De_Huit_Lignes_Apres_Un_Projet_A_Echelle",
     [](Origines& t) {
       t.Ouvre("echelle.qlx", Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") + Ligne_Origine + Ligne_Echelle);
       t.dossier.Ecrit("chantier.qlx", Projet_Huit_Lignes("site2.cor", "reseau.obs", "res"));
       t.d->NomChantier = "chantier.qlx";
       EXPECT_TRUE(Lit_Config(*t.d, t.ui));
       return Fin_Origine{t.Calcul_Du_Projet(), "site2.cor", "chantier.qlx", ""};
     }},
    {"Echelle_Sans_Origine_Donnee",
     [](Origines& t) {
       // What the settings could hold before the dialog refused it: the project cannot
       // keep that scale, so no run takes it.
       t.Demarre();
       t.d->Echelle = 0.9996;
       return Fin_Origine{t.Calcule("site1.cor", "reseau.obs", "res", {}), "", "chantier.qlx", ""};
     }},
    {"Origine_Z_1e154",
     [](Origines& t) {
       t.Ouvre("chantier.qlx", Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") +
                                   " 6.0100000000000000E+005 2.2020000000000000E+006 1.0000000000000000E+154\r\n");
       return Fin_Origine{t.Calcul_Du_Projet(), "", "chantier.qlx", ""};
     }},
    {"Origine_X_1e20",
     [](Origines& t) {
       t.Ouvre("chantier.qlx", Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") + " 1e20 2202000 0\r\n");
       return Fin_Origine{t.Calcul_Du_Projet(), "", "chantier.qlx", ""};
     }},
    {"Origine_Y_1e9",
     [](Origines& t) {
       t.Ouvre("chantier.qlx", Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") + " 601000 1e9 0\r\n");
       return Fin_Origine{t.Calcul_Du_Projet(), "", "chantier.qlx", ""};
     }},
    {"Origine_X_Moins_1e15_Apres_Un_Bon_Calcul",
     [](Origines& t) {
       EXPECT_EQ(t.Lance("site1.cor", "reseau.obs", "res"), Statut_Calcul::Termine);
       fs::remove(t.dossier / "res.new");
       t.Ouvre("chantier.qlx", Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") + " -1e15 2202000 0\r\n");
       return Fin_Origine{t.Calcul_Du_Projet(), "", "chantier.qlx", ""};
     }},
    // The site file shared with the other site: ten of its points 300 km east, which no
    // measure of this campaign names, before and after this site's.
    {"Points_Non_Observes_A_300_Km",
     [](Origines& t) {
       const std::vector<std::string> autres = Lignes(Exemple_Deplace(900000, 2200000));
       std::string partage;
       for (size_t k = 2; k < 7; ++k) partage += "0 X" + autres[k].substr(2) + "\r\n";
       partage += Exemple_Deplace(600000, 2200000);
       for (size_t k = 2; k < 7; ++k) partage += autres[k].substr(0, 2) + "Y" + autres[k].substr(2) + "\r\n";
       t.dossier.Ecrit("partage.cor", partage);
       return Fin_Origine{t.Lance("partage.cor", "reseau.obs", "res"), "partage.cor", "chantier.qlx", "", "site1.cor"};
     }},
    // An absurd coordinate that no measure names is written as it was read.
    {"Point_Non_Observe_A_1e20",
     [](Origines& t) {
       t.dossier.Ecrit("absurde.cor", Exemple_Deplace(600000, 2200000) + "0 Z9 1e20 0 0 0 0\r\n");
       return Fin_Origine{t.Lance("absurde.cor", "reseau.obs", "res"), "absurde.cor", "chantier.qlx", "", "site1.cor"};
     }},
    // A start value typed 1e20: the point is named first, the farthest from the origin.
    {"Point_Observe_A_1e20",
     [](Origines& t) {
       t.dossier.Ecrit("absurde.cor", Site1_Avec("C3", "0 C3 1e20 2202300.004 112.207 0 0"));
       return Fin_Origine{t.Lance("absurde.cor", "reseau.obs", "res"), "", "chantier.qlx", "", "",
                          "Point C3 à 8.000e+16 km en plan de l'origine de la projection (calculée sur les points "
                          "observés)"};
     }},
    {"Point_Observe_A_150_Km_De_Haut",
     [](Origines& t) {
       t.dossier.Ecrit("haut.cor", Site1_Avec("D4", "0 D4 600899.960 2202249.742 150000 0 0"));
       return Fin_Origine{t.Lance("haut.cor", "reseau.obs", "res"), "", "chantier.qlx", "", "",
                          "Point D4 à 150.000 km en hauteur de l'origine de la projection (calculée sur les points "
                          "observés) : le système local ne tient qu'à moins de 100 km de son origine"};
     }},
    // The shipped example, on its national grid, with an origin far from it: the origin as
    // the approximate-coordinates program's dialog writes it by default, far in height, at
    // the limit of the origins accepted.
    {"Exemple_Livre_Origine_0_0_0",
     [](Origines& t) {
       return Fin_Origine{t.Exemple_Livre(" 0 0 0"), "", "reseau.qlx", "", "",
                          "km en plan de l'origine de la projection (ligne 9 du fichier de configuration)"};
     }},
    {"Exemple_Livre_Origine_0_0_1e6",
     [](Origines& t) {
       return Fin_Origine{t.Exemple_Livre(" 0 0 1e6"), "", "reseau.qlx", "", "",
                          "km en hauteur de l'origine de la projection (ligne 9 du fichier de configuration) : le "
                          "système local ne tient qu'à moins de 1000 km en plan et 100 km en hauteur de son origine"};
     }},
    {"Exemple_Livre_Origine_1e8_0_0",
     [](Origines& t) {
       return Fin_Origine{t.Exemple_Livre(" 1e8 0 0"), "", "reseau.qlx", "", "",
                          "km en plan de l'origine de la projection (ligne 9 du fichier de configuration)"};
     }},
    {"Exemple_Livre_Origine_A_1000_Km_De_Haut",
     [](Origines& t) {
       return Fin_Origine{t.Exemple_Livre(" 652000 6862000 1e6"), "", "reseau.qlx", "", "",
                          "km en hauteur de l'origine de la projection (ligne 9 du fichier de configuration)"};
     }},
    // A point given in height only, at 0, 0 as the approximate-coordinates program writes
    // one that nothing places in plan, levelled from A1: no measure reaches its plan, which
    // is not 2282 km from the given origin nor drags the computed one. It adjusts to the
    // height it gets at its true plan position, its X and Y held as read.
    {"Point_Nivele_Seul_A_0_0",
     [](Origines& t) {
       Ecrit_Nivele(t);
       Fin_Origine f{t.Lance("nivele.cor", "nivele.obs", "res"), "nivele.cor", "chantier.qlx", "", "vrai.cor"};
       f.Observations = "nivele.obs";
       f.Sans_Plan = "L9";
       f.Points_Exemple = "3 L9 1100.000 1900.000 101.234 0 0.002\r\n";
       return f;
     }},
    {"Point_Nivele_Seul_A_0_0_Origine_Donnee",
     [](Origines& t) {
       Ecrit_Nivele(t);
       t.Ouvre("chantier.qlx", Projet_Huit_Lignes("nivele.cor", "nivele.obs", "res") + Ligne_Origine);
       Fin_Origine f{t.Calcul_Du_Projet(), "nivele.cor", "chantier.qlx", Ligne_Origine, "vrai.cor"};
       f.Observations = "nivele.obs";
       f.Sans_Plan = "L9";
       return f;
     }},
    // Opened from the menu after a project with an origin and a scale: one that stops before
    // its line 8, one whose line 9 does not convert. Neither gives an origin.
    {"Projet_Court_Apres_Un_Projet_A_Echelle",
     [](Origines& t) {
       t.Ouvre("echelle.qlx", Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") + Ligne_Origine + Ligne_Echelle);
       t.Ouvre_Illisible("chantier.qlx", "1\r\n1\r\n3\r\n 4.500000000E+01\r\n 1.250000000E-01\r\nsite1.cor\r\nreseau.obs\r\n");
       EXPECT_FALSE(t.d->OrigineDonnee);
       EXPECT_EQ(t.d->Echelle, 1.0);
       return Fin_Origine{t.Calcule(t.d->NomCoordonnees, t.d->NomObservations, "res", {}), "site1.cor", "chantier.qlx",
                          ""};
     }},
    {"Ligne_9_Illisible_Apres_Un_Projet_A_Echelle",
     [](Origines& t) {
       t.Ouvre("echelle.qlx", Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") + Ligne_Origine + Ligne_Echelle);
       t.Ouvre_Illisible("chantier.qlx",
                         Projet_Huit_Lignes("site1.cor", "reseau.obs", "res") + " 6.01E+005 2.202E+006 zéro\r\n");
       return Fin_Origine{t.Calcul_Du_Projet(), "site1.cor", "chantier.qlx", ""};
     }},
};

TEST_P(Origines, Resultat_D_Un_Projet_Neuf_Ou_Erreur_Des_Donnees) {
  const Fin_Origine fin = GetParam().scenario(*this);
  EXPECT_EQ(Avec_Inf_Nan(), std::vector<std::string>{});
  if (fin.Coordonnees.empty()) {
    // An origin, a scale or a point that no run can use: an error of the data, status 1,
    // nothing written but the listing that names it and the project.
    EXPECT_EQ(fin.Statut, Statut_Calcul::Erreur_Donnees);
    EXPECT_EQ(Code_Sortie(fin.Statut), 1);
    const std::string listing = Lit("res.qlm");
    if (fin.Message.empty()) {
      EXPECT_TRUE(listing.find("(ligne 9 du fichier de configuration) hors des limites") != std::string::npos ||
                  listing.find("demande une origine donnée") != std::string::npos)
          << listing;
    } else {
      EXPECT_NE(listing.find(fin.Message), std::string::npos) << listing;
      ASSERT_EQ(ui.Fenetres_Messages.size(), 1u);
      const std::vector<std::string>& messages = ui.Fenetres_Messages[0];
      EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                              [&fin](const std::string& m) { return m.find(fin.Message) != std::string::npos; }))
          << ::testing::PrintToString(messages);
      // The points too far are named the farthest first.
      const auto premier = std::find_if(messages.begin(), messages.end(),
                                        [](const std::string& m) { return m.rfind("Point ", 0) == 0; });
      if (premier != messages.end()) {
        EXPECT_NE(premier->find(fin.Message), std::string::npos) << *premier;
      }
    }
    EXPECT_FALSE(Existe("res.new"));
    if (!scan.empty()) {
      EXPECT_EQ(Lit("scan.xyz"), scan);
      EXPECT_FALSE(Existe("res.apx.new"));
      EXPECT_FALSE(Existe("new"));
    }
    return;
  }
  ASSERT_EQ(fin.Statut, Statut_Calcul::Termine) << Lit("res.qlm");
  const float sigma = d->Sigma0;
  const std::string nouveau = Lit("res.new");
  // The project the run wrote: eight lines without a given origin, ten with one.
  EXPECT_EQ(Lignes(Lit(fin.Projet)).size(), fin.Lignes_Origine.empty() ? 8u : 10u) << Lit(fin.Projet);

  // A fresh project on the same data (its observed points alone).
  const std::string frais = fin.Coordonnees_Observees.empty() ? fin.Coordonnees : fin.Coordonnees_Observees;
  Demarre();
  dossier.Ecrit("frais.qlx", Projet_Huit_Lignes(frais, fin.Observations, "frais") + fin.Lignes_Origine);
  d->NomChantier = "frais.qlx";
  ASSERT_TRUE(Lit_Config(*d, ui));
  ASSERT_EQ(Calcule(frais, fin.Observations, "frais", {}), Statut_Calcul::Termine);
  EXPECT_EQ(d->Sigma0, sigma);
  if (frais == fin.Coordonnees) {
    EXPECT_EQ(nouveau, Lit("frais.new"));
  } else if (!fin.Sans_Plan.empty()) {
    // Its line in each: the plan as read in the run's, the rest as in the fresh one's.
    std::vector<std::string> obtenu = Lignes(nouveau), attendu = Lignes(Lit("frais.new")),
                             lus = Lignes(Lit(fin.Coordonnees));
    // The fields of its line, taken out of `lignes`.
    auto retire = [&fin](std::vector<std::string>& lignes) {
      std::vector<std::string> champs;
      for (auto l = lignes.begin(); l != lignes.end(); ++l) {
        int32_t n;
        Decoupe_Champs(*l, champs, n);
        if (n == 7 && champs[1] == fin.Sans_Plan) {
          champs.resize(7);
          lignes.erase(l);
          return champs;
        }
      }
      ADD_FAILURE() << fin.Sans_Plan;
      return std::vector<std::string>(7);
    };
    const std::vector<std::string> a = retire(obtenu), b = retire(attendu), lu = retire(lus);
    for (size_t k : {2u, 3u}) {
      double x, y;
      EXPECT_TRUE(plateforme::Lit_Reel(a[k], x) && plateforme::Lit_Reel(lu[k], y)) << a[k];
      EXPECT_EQ(x, y) << a[k] << " / " << lu[k];
    }
    for (size_t k : {0u, 1u, 4u, 5u, 6u}) EXPECT_EQ(a[k], b[k]) << k;
    EXPECT_EQ(obtenu, attendu);
  } else {
    const std::map<std::string, Point_New> observes = Points_New("frais.new");
    EXPECT_EQ(Lignes_Observees(Lit(fin.Coordonnees), nouveau,
                               [&observes](const std::string& nom) { return observes.count(nom) == 0; }),
              Lignes(Lit("frais.new")));
  }
  if (fin.Lignes_Origine.empty()) {
    // And the truth: the example, adjusted where it lies, moved with its site (an origin
    // computed to the kilometre moves with it; the radius is the same).
    if (fin.Points_Exemple.empty()) {
      EXPECT_NEAR(d->Sigma0, 0.502, 0.001);
    }
    const std::map<std::string, Point_New> site = Points_New("frais.new");
    dossier.Ecrit("reseau.cor", Exemple("reseau.cor") + fin.Points_Exemple);
    ASSERT_EQ(Lance("reseau.cor", fin.Observations, "base"), Statut_Calcul::Termine);
    EXPECT_EQ(d->Sigma0, sigma);
    const double dx = frais == "site2.cor" ? 900000 : 600000;
    const std::map<std::string, Point_New> base = Points_New("base.new");
    ASSERT_EQ(site.size(), base.size());
    for (const auto& [nom, p] : base) {
      EXPECT_NEAR(site.at(nom).X - dx, p.X, 0.0006) << nom;
      EXPECT_NEAR(site.at(nom).Y - 2200000, p.Y, 0.0006) << nom;
      EXPECT_NEAR(site.at(nom).Z, p.Z, 0.0006) << nom;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Route, Origines, ::testing::ValuesIn(Cas_Origines),
                         [](const auto& info) { return std::string(info.param.nom); });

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

// ---------------------------------------------------------------------------------------
// Measure lines that the format ignores, and a run that has nothing to adjust.

// The verdict's counts made from the tables of a run by the rules of the equations: one
// equation a topographic measure (two for a same planimetric position), two an image
// measure, three a frame measure; one a tied axis of a point, two a levelled frame; three
// unknowns a point, one a round, three an image and a frame, eight a sensor to calibrate,
// which no equation reaches (held), nor the plan of a point that only height differences
// name, nor the height of one that only plan measures name. The series and its sigma
// nought are the caller's to fill in.
Verdict_Attendu Comptes_Des_Tables(const Donnees& t) {
  int32_t mesures = 0, contraintes = 0, inconnues = 0, tenues = 0;
  std::vector<uint8_t> plan(static_cast<size_t>(t.NbPoints()) + 1, 0), hauteur(plan);
  auto atteint = [&](int32_t p, bool en_plan, bool en_hauteur) {
    plan[static_cast<size_t>(p)] |= en_plan;
    hauteur[static_cast<size_t>(p)] |= en_hauteur;
  };
  for (int32_t k = 1; k <= t.NbMesures(); ++k) {
    const Type_Mesure& m = t.Mesures[k];
    if (m.Code < Mes_Distance || m.Code > Mes_Coincidence_Plani || !m.Actif || !(m.Sigma > 0)) continue;
    mesures += m.Code == Mes_Coincidence_Plani ? 2 : 1;
    const bool en_plan = m.Code != Mes_Denivelee;
    const bool en_hauteur = m.Code == Mes_Distance || m.Code == Mes_Distance_Inclinee || m.Code == Mes_Denivelee ||
                            m.Code == Mes_Zenith;
    atteint(m.Station, en_plan, en_hauteur);
    atteint(m.Vise, en_plan, en_hauteur);
  }
  for (const Type_Cliche& c : t.Cliches) {
    for (int32_t k = c.PremiereMesure; k <= c.DerniereMesure; ++k)
      if (t.MesuresPhoto[k].Actif && t.MesuresPhoto[k].Point > 0 && c.SigmaImage > 0) {
        mesures += 2;
        atteint(c.Station, true, true);
        atteint(t.MesuresPhoto[k].Point, true, true);
      }
    inconnues += 3;
  }
  for (const Type_Repere& r : t.Reperes) {
    for (int32_t k = r.PremiereMesure; k <= r.DerniereMesure; ++k)
      if (t.MesuresRepere[k].Actif && t.MesuresRepere[k].Point > 0 && t.MesuresRepere[k].Sigma > 0) {
        mesures += 3;
        atteint(r.Station, true, true);
        atteint(t.MesuresRepere[k].Point, true, true);
      }
    if (r.SigmaInclinaison > 0) mesures += 2;
    if (r.AxeVertical) contraintes += 2;
    inconnues += 3;
  }
  for (int32_t p = 1; p <= t.NbPoints(); ++p) {
    const Type_Point& P = t.Points[p];
    if (P.PremiereInconnue < 1) continue;
    inconnues += 3;
    if (P.Contrainte == Contrainte_XYZ || P.Contrainte == Contrainte_XY) contraintes += 2;
    if (P.Contrainte == Contrainte_XYZ || P.Contrainte == Contrainte_Z) contraintes += 1;
    if (!plan[static_cast<size_t>(p)]) tenues += 2;
    if (!hauteur[static_cast<size_t>(p)]) tenues += 1;
  }
  inconnues += t.NbTours();
  for (const Type_Capteur& c : t.Capteurs)
    if (c.Calibre) inconnues += 8, tenues += 8;
  Verdict_Attendu a;
  a.Mesures = mesures;
  a.Contraintes = contraintes;
  a.Resolues = inconnues - tenues;
  a.Tenues = tenues;
  return a;
}

// The verdict lines that the run in `t` must end its message window with.
std::vector<std::string> Verdict_Du_Calcul(const Donnees& t) {
  Verdict_Attendu a = Comptes_Des_Tables(t);
  a.Iterations = t.NumIteration;
  a.Sigma0 = t.Sigma0;
  return Lignes_Attendues(a);
}

// A measure typed without its heights (a horizontal distance of six fields) is ignored as
// the format has it, but the message window says how many such lines there are and where
// the first one is; the run is that of the file without them.
TEST_F(Route_Test, Lignes_De_Mesure_Sans_Hauteurs_Comptees_Dans_Les_Messages) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "seul"), Statut_Calcul::Termine);
  const float sigma = d->Sigma0;
  // Nothing to report but the verdict at the end.
  const std::vector<std::string> verdict = Verdict_Du_Calcul(*d);
  EXPECT_EQ(ui.Fenetres_Messages, std::vector<std::vector<std::string>>{verdict});
  // Lines 51 and 54 of the main file, line 2 of the file it includes at line 53; a line of
  // three fields whose first is no measure code is not one of them.
  ASSERT_EQ(Lignes(Exemple("reseau.obs")).size(), 50u);
  dossier.Ecrit("courtes.obs", Exemple("reseau.obs") + "2 A1 C3 359.9 0.003 0\r\n20 A1 B2\r\n@plus\r\n"
                                                      "-2 B2 D4 481.0 0.003 0\r\n");
  dossier.Ecrit("plus.obs", "* ajout\r\n4 C3 D4 1.2\r\n");
  ASSERT_EQ(Lance("reseau.cor", "courtes.obs", "courtes"), Statut_Calcul::Termine);
  EXPECT_EQ(d->Sigma0, sigma);
  EXPECT_EQ(Lit("courtes.new"), Lit("seul.new"));
  const std::string message =
      "Lignes de mesure de moins de 7 champs ignorées : 3, la première dans le fichier courtes.obs ligne 51 (une "
      "mesure a 7 ou 8 champs : code, station, visée, valeur, écarts types et hauteurs)";
  // The message in the window of the reading, then the verdict at the end, that of the
  // file without those lines.
  EXPECT_EQ(ui.Fenetres_Messages, (std::vector<std::vector<std::string>>{{message}, verdict}));
  EXPECT_EQ(Verdict_Du_Calcul(*d), verdict);
  EXPECT_EQ(Occurrences(Lit("courtes.qlm"), "\r\n" + message + "\r\n"), 1);
}

// The measures of the example, each line turned by `change` (empty: dropped).
std::string Mesures_Changees(const std::function<std::string(const std::vector<std::string>&)>& change) {
  std::string r;
  for (const std::string& l : Lignes(Exemple("reseau.obs"))) {
    std::vector<std::string> champs;
    int32_t n;
    Decoupe_Champs(l, champs, n);
    const std::string t = n == 8 ? change(champs) : l;
    if (!t.empty()) r += t + "\r\n";
  }
  return r;
}

struct Cas_Sans_Mesure {
  const char* nom;
  std::string observations;  // the observation file, "" for none named
  bool compenser;
  std::vector<std::string> messages;  // what the message window shows
};

struct Sans_Mesure_Active : Route_Test, ::testing::WithParamInterface<Cas_Sans_Mesure> {};

// A run that reads no active measure adjusts nothing: an error of the data, status 1, and
// nothing written but the listing and the project (the coordinate file is not written back
// as a result).
TEST_P(Sans_Mesure_Active, Erreur_Des_Donnees) {
  const Cas_Sans_Mesure& c = GetParam();
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  if (!c.observations.empty()) dossier.Ecrit("reseau.obs", c.observations);
  Options_Calcul o;
  o.Compenser = c.compenser;
  const Statut_Calcul s = Lance("reseau.cor", c.observations.empty() ? "" : "reseau.obs", "res", o);
  EXPECT_EQ(s, Statut_Calcul::Erreur_Donnees);
  EXPECT_EQ(Code_Sortie(s), 1);
  EXPECT_EQ(ui.Fenetres_Messages, std::vector<std::vector<std::string>>{c.messages});
  const std::string listing = Lit("res.qlm");
  for (const std::string& m : c.messages) EXPECT_EQ(Occurrences(listing, "\r\n" + m + "\r\n"), 1) << listing;
  EXPECT_FALSE(Existe("res.new"));
  EXPECT_FALSE(Existe("new"));
  EXPECT_EQ(ui.Revues, 0);
}

const std::string Aucune_Active = "Aucune mesure active : aucun point n'est observé, il n'y a rien à compenser";
const std::string Fin_Erreur = "Les erreurs dans les données ne permettent pas de continuer";
const Cas_Sans_Mesure Cas_Sans_Mesures[] = {
    {"Toutes_Sans_Hauteurs",
     Mesures_Changees([](const std::vector<std::string>& c) {
       return c[0] + " " + c[1] + " " + c[2] + " " + c[3] + " " + c[4] + " " + c[5];
     }),
     true,
     {"Lignes de mesure de moins de 7 champs ignorées : 48, la première dans le fichier reseau.obs ligne 3 (une "
      "mesure a 7 ou 8 champs : code, station, visée, valeur, écarts types et hauteurs)",
      Aucune_Active, Fin_Erreur}},
    {"Toutes_Inactives",
     Mesures_Changees([](const std::vector<std::string>& c) {
       return "-" + c[0] + " " + c[1] + " " + c[2] + " " + c[3] + " " + c[4] + " " + c[5] + " " + c[6] + " " + c[7];
     }),
     true,
     {Aucune_Active, Fin_Erreur}},
    {"Toutes_Inactives_Sans_Compenser",
     Mesures_Changees([](const std::vector<std::string>& c) {
       return c[0] + " " + c[1] + " " + c[2] + " " + c[3] + " -" + c[4] + " " + c[5] + " " + c[6] + " " + c[7];
     }),
     false,
     {Aucune_Active, Fin_Erreur}},
    {"Codes_Sans_Equation", Mesures_Changees([](const std::vector<std::string>&) { return "12 A1 B2 10.0 0.01 0 0 0"; }),
     true, {Aucune_Active, Fin_Erreur}},
    {"Sans_Fichier_D_Observations", "", true, {Aucune_Active, Fin_Erreur}},
};

INSTANTIATE_TEST_SUITE_P(Route, Sans_Mesure_Active, ::testing::ValuesIn(Cas_Sans_Mesures),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------------------
// No output of a run replaces a file the run read. Against the main files the run is
// refused before anything is read; against included files, once the readers have named
// every file they read: nothing more is written and the run ends with a failure.

TEST_F(Route_Test, New_Sur_Le_Fichier_De_Coordonnees_Refuse_Avant_Lecture) {
  const std::string points = "* points donnes\r\n" + Exemple("reseau.cor");
  dossier.Ecrit("pts.new", points);
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  const Statut_Calcul s = Lance("pts.new", "reseau.obs", "PTS");
  EXPECT_EQ(s, Statut_Calcul::Refuse);
  EXPECT_TRUE(Fenetre_Reste_Ouverte(s));
  ASSERT_EQ(ui.Boites.size(), 1u);
  // Both names: the output, written in other letters, is the coordinate file.
  EXPECT_EQ(Occurrences(ui.Boites[0], (dossier / "pts.new").string()), 2) << ui.Boites[0];
  EXPECT_NE(ui.Boites[0].find("choisissez un autre nom de sortie"), std::string::npos);
  EXPECT_EQ(Lit("pts.new"), points);
  EXPECT_FALSE(Existe("PTS.qlm"));
  EXPECT_FALSE(Existe("chantier.qlx"));
}

TEST_F(Route_Test, Dessin_Sur_Le_Fichier_D_Observations_Refuse_Avant_Lecture) {
  const std::string mesures = Exemple("reseau.obs");
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("res.svg", mesures);
  const Statut_Calcul s = Lance("reseau.cor", "res.svg", "RES");
  EXPECT_EQ(s, Statut_Calcul::Refuse);
  EXPECT_TRUE(Fenetre_Reste_Ouverte(s));
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0].rfind("Le dessin du réseau ", 0), 0u) << ui.Boites[0];
  EXPECT_EQ(Occurrences(ui.Boites[0], (dossier / "res.svg").string()), 2) << ui.Boites[0];
  EXPECT_EQ(Lit("res.svg"), mesures);
  EXPECT_FALSE(Existe("RES.qlm"));
  EXPECT_FALSE(Existe("RES.new"));
}

struct Cas_Inclus {
  const char* nom;
  const char* inclusion_coordonnees;  // a line appended to the coordinate file, or ""
  const char* inclusion_observations;  // a line appended to the observation file, or ""
  const char* inclus;  // the included file, as it is on disk
  const char* contenu;  // its content
  const char* sortie;
  bool sauve_inverse;
};

struct Sorties_Sur_Inclus : Route_Test, ::testing::WithParamInterface<Cas_Inclus> {};

TEST_P(Sorties_Sur_Inclus, Rien_N_Est_Ecrit_Et_Le_Calcul_Echoue) {
  const Cas_Inclus& c = GetParam();
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor") + c.inclusion_coordonnees);
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs") + c.inclusion_observations);
  dossier.Ecrit(c.inclus, c.contenu);
  dossier.Ecrit("res.qlm", "ancien listing\r\n");
  Options_Calcul o = Avec_Inverse();
  o.SauveInverse = c.sauve_inverse;
  const Statut_Calcul s = Lance("reseau.cor", "reseau.obs", c.sortie, o);
  EXPECT_EQ(s, Statut_Calcul::Ecriture_Manquee);
  EXPECT_FALSE(Fenetre_Reste_Ouverte(s));
  EXPECT_EQ(Code_Sortie(s), 1);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_NE(ui.Boites[0].find((dossier / c.inclus).string()), std::string::npos) << ui.Boites[0];
  EXPECT_TRUE(ui.Fenetres_Messages.empty());
  EXPECT_EQ(Lit(c.inclus), c.contenu);
  EXPECT_EQ(Lit("res.qlm"), "ancien listing\r\n");
  EXPECT_FALSE(Existe("new"));
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
}

const Cas_Inclus Cas_Sorties_Sur_Inclus[] = {
    // The listing would be an included observation file.
    {"Listing", "", "@sub\r\n", "sub.obs", "1 A1 B2 359.0518 0.003 2e-6 1.550 1.600\r\n", "sub.obs", false},
    // The ".new" would be an included coordinate file.
    {"New", "@suite.new\r\n", "", "suite.new", "* vide\r\n", "Suite", false},
    // The list of unknowns would be an included file.
    {"Liste_Des_Inconnues", "", "@##invers##.mat\r\n", "##invers##.mat", "* vide\r\n", "res", true},
    // The drawing would be an included observation file.
    {"Dessin", "", "@plan.svg\r\n", "plan.svg", "1 A1 B2 359.0518 0.003 2e-6 1.550 1.600\r\n", "plan", false},
    // The project, written at the start of the run, is an included file: it gets its own
    // content back.
    {"Projet", "", "@chantier.qlx\r\n", "chantier.qlx", "1 A1 C3 360.7672 0.003 2e-6 1.550 1.600\r\n", "res", false},
};

INSTANTIATE_TEST_SUITE_P(Route, Sorties_Sur_Inclus, ::testing::ValuesIn(Cas_Sorties_Sur_Inclus),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Route_Test, Copie_Sur_Un_Fichier_De_Coordonnees_Inclus_Non_Ecrite) {
  // The copy of reseau.obs goes to new/reseau.obs, which the coordinate file includes.
  const std::string inclus = "0 Z9 1500 2500 100 0 0\r\n";
  dossier.Ecrit("new/reseau.obs", inclus);
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor") + "@new\\reseau.obs\r\n");
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  const Statut_Calcul s = Lance("reseau.cor", "reseau.obs", "res");
  EXPECT_EQ(s, Statut_Calcul::Ecriture_Manquee);
  EXPECT_EQ(Code_Sortie(s), 1);
  EXPECT_EQ(Lit("new/reseau.obs"), inclus);
  EXPECT_NE(Lit("res.qlm").find((dossier / "new" / "reseau.obs").string()), std::string::npos);
  ASSERT_FALSE(ui.Boites.empty());
  EXPECT_NE(ui.Boites[0].find("copie(s)"), std::string::npos);
  // The other outputs are written.
  EXPECT_TRUE(Existe("res.new"));
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------
// A main input file that cannot be opened stops the run; it never becomes a run without
// measures whose ".new" holds the start values.

TEST_F(Route_Test, Fichier_D_Observations_Impossible_A_Ouvrir_Arrete_Le_Calcul) {
  // The name is found against the folder current when it was typed, then read against the
  // coordinate file's folder, where it is not.
  dossier.Ecrit("chantier/reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  const Statut_Calcul s = Lance("chantier/reseau.cor", "reseau.obs", "res");
  EXPECT_EQ(s, Statut_Calcul::Erreur_Donnees);
  EXPECT_EQ(Code_Sortie(s), 1);
  const std::string listing = Lit("chantier/res.qlm");
  EXPECT_NE(listing.find("L'ouverture du fichier " + (dossier / "chantier" / "reseau.obs").string() + " est impossible "),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("Les erreurs dans les données ne permettent pas de continuer"), std::string::npos);
  EXPECT_FALSE(Existe("chantier/res.new"));
}

#if defined(__unix__)
TEST_F(Route_Test, Fichier_Sans_Droit_De_Lecture_Arrete_Le_Calcul) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  fs::permissions(dossier / "reseau.obs", fs::perms::none);
  if (std::FILE* f = std::fopen((dossier / "reseau.obs").c_str(), "rb")) {
    std::fclose(f);
    fs::permissions(dossier / "reseau.obs", fs::perms::owner_all);
    GTEST_SKIP() << "an administrator reads any file";
  }
  const Statut_Calcul s = Lance("reseau.cor", "reseau.obs", "res");
  fs::permissions(dossier / "reseau.obs", fs::perms::owner_all);
  EXPECT_EQ(s, Statut_Calcul::Erreur_Donnees);
  EXPECT_FALSE(Existe("res.new"));
}
#endif

// ---------------------------------------------------------------------------------------
// The listing names the files as they were typed, and included files by their names
// completed against those; the files are still opened by their full names.

TEST_F(Route_Test, Listing_Nomme_Les_Fichiers_Comme_Tapes) {
  dossier.Ecrit("chantier/reseau.cor", Exemple("reseau.cor"));
  const std::string obs = Exemple("reseau.obs");
  const size_t moitie = obs.find("7 C3");
  dossier.Ecrit("mesures/reseau.obs", obs.substr(0, moitie) + "@suite\r\n");
  dossier.Ecrit("mesures/suite.obs", obs.substr(moitie));
  ASSERT_EQ(Lance("chantier/reseau.cor", "mesures/reseau.obs", "res"), Statut_Calcul::Termine);
  EXPECT_EQ(d->NbMesures(), 48);
  const std::string listing = Lit("chantier/res.qlm");
  EXPECT_EQ(listing.rfind("@ chantier/reseau.cor\r\n", 0), 0u) << listing;
  for (const char* ligne : { "\r\n@mesures/reseau.obs\r\n", "\r\n@mesures\\SUITE.obs\r\n",
                            "= = = mesures\\reseau.obs   = = =\r\n", "= = = mesures\\SUITE.obs   = = =\r\n"})
    EXPECT_NE(listing.find(ligne), std::string::npos) << ligne << "\n" << listing;
  EXPECT_EQ(listing.find(dossier.Chemin().string()), std::string::npos) << listing;
  // The copies go beside the files read.
  EXPECT_TRUE(Existe("mesures/new/reseau.obs"));
  EXPECT_TRUE(Existe("mesures/new/suite.obs"));
}

// ---------------------------------------------------------------------------------------
// Line ends: a lone CR ends a line, as CR LF and LF do, in every file the run reads.

std::string Fins_De_Ligne_CR(const std::string& texte) {
  std::string r;
  for (const std::string& l : Lignes(texte)) r += l + "\r";
  return r;
}

TEST_F(Route_Test, Fichiers_Aux_Fins_De_Ligne_CR_Seul) {
  ASSERT_GT(Lignes(Exemple("reseau.obs")).size(), 40u);
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "res"), Statut_Calcul::Termine);
  const float sigma = d->Sigma0;
  const std::map<std::string, Point_New> points = Points_New("res.new");
  const std::string listing = Lit("res.qlm");

  dossier.Ecrit("reseau.cor", Fins_De_Ligne_CR(Exemple("reseau.cor")));
  dossier.Ecrit("reseau.obs", Fins_De_Ligne_CR(Exemple("reseau.obs")));
  // The project too, as another program might save it.
  dossier.Ecrit("chantier.qlx", Fins_De_Ligne_CR(Lit("chantier.qlx")));
  ASSERT_EQ(Rouvre_Et_Lance(), Statut_Calcul::Termine);
  EXPECT_EQ(d->NbPoints(), 5);
  EXPECT_EQ(d->NbMesures(), 48);
  EXPECT_EQ(d->Sigma0, sigma);
  const std::map<std::string, Point_New> relus = Points_New("res.new");
  ASSERT_EQ(relus.size(), points.size());
  for (const auto& [nom, p] : points) EXPECT_EQ(relus.at(nom).X, p.X) << nom;
  // The residual pass read the files again and paired every line with its measure: the
  // listing is the one of the files with CR LF, byte for byte; the copy has CR LF ends.
  EXPECT_EQ(Lit("res.qlm"), listing);
  EXPECT_EQ(Lignes(Lit("new/reseau.obs")).size(), 50u);
  EXPECT_EQ(Occurrences(Lit("new/reseau.obs"), "\r\n"), 50);
}

// ---------------------------------------------------------------------------------------
// An output that could not be written ends the run with code 1, never as a success; a
// read-only old output is left as it is (Windows would refuse to replace it).

// Makes `chemin` read-only for the time of a test.
struct Lecture_Seule_Fichier {
  fs::path chemin;
  explicit Lecture_Seule_Fichier(fs::path p) : chemin(std::move(p)) {
    fs::permissions(chemin, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  ~Lecture_Seule_Fichier() {
    std::error_code ec;
    fs::permissions(chemin, fs::perms::owner_read | fs::perms::owner_write, ec);
  }
};

struct Cas_Sortie_Manquee {
  const char* nom;
  const char* sortie;  // the output that cannot be written
  bool dossier;        // a folder in its way (else an old file, read-only)
  bool sauve_inverse;
  const char* message;  // the start of the message box
};

struct Sorties_Manquees : Route_Test, ::testing::WithParamInterface<Cas_Sortie_Manquee> {};

TEST_P(Sorties_Manquees, Le_Calcul_Finit_En_Echec) {
  const Cas_Sortie_Manquee& c = GetParam();
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  std::unique_ptr<Lecture_Seule_Fichier> protege;
  if (c.dossier) {
    fs::create_directories(dossier / c.sortie);
  } else {
    dossier.Ecrit(c.sortie, "ancien\r\n");
    protege = std::make_unique<Lecture_Seule_Fichier>(dossier / c.sortie);
  }
  Options_Calcul o = Avec_Inverse();
  o.SauveInverse = c.sauve_inverse;
  const Statut_Calcul s = Lance("reseau.cor", "reseau.obs", "res", o);
  EXPECT_EQ(s, Statut_Calcul::Ecriture_Manquee);
  EXPECT_FALSE(Fenetre_Reste_Ouverte(s));
  EXPECT_EQ(Code_Sortie(s), 1);
  ASSERT_FALSE(ui.Boites.empty());
  EXPECT_EQ(ui.Boites.back().rfind(c.message, 0), 0u) << ui.Boites.back();
  // The box of the copies counts them; the listing names each.
  if (std::string(c.message).find("copie") == std::string::npos) {
    EXPECT_NE(ui.Boites.back().find((dossier / c.sortie).string()), std::string::npos) << ui.Boites.back();
  }
  if (!c.dossier) {
    EXPECT_EQ(Lit(c.sortie), "ancien\r\n");
  }
  // The listing says it too, and the rest is written.
  if (std::string(c.sortie) != "res.qlm") {
    EXPECT_NE(Lit("res.qlm").find((dossier / c.sortie).string()), std::string::npos);
  }
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
}

const Cas_Sortie_Manquee Cas_Sorties_Manquees[] = {
    {"New_Dossier", "res.new", true, false, "L'écriture du fichier de coordonnées"},
    {"New_Lecture_Seule", "res.new", false, false, "Le fichier "},
    {"Copie_Dossier", "new/reseau.obs", true, false, "1 copie(s)"},
    {"Copie_Lecture_Seule", "new/reseau.obs", false, false, "1 copie(s)"},
    {"Inverse_Dossier", "##INVERS##.MAT", true, true, "L'écriture du fichier"},
    {"Inverse_Lecture_Seule", "##INVERS##.MAT", false, true, "Le fichier "},
    {"Dessin_Dossier", "res.svg", true, false, "L'écriture du dessin du réseau"},
    {"Dessin_Lecture_Seule", "res.svg", false, false, "Le fichier "},
};

INSTANTIATE_TEST_SUITE_P(Route, Sorties_Manquees, ::testing::ValuesIn(Cas_Sorties_Manquees),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Route_Test, Listing_Devenu_Lecture_Seule_Pendant_Le_Calcul) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  dossier.Ecrit("res.qlm", "ancien\r\n");
  std::unique_ptr<Lecture_Seule_Fichier> protege;
  ui.Pendant_Revue = [&](Donnees&) { protege = std::make_unique<Lecture_Seule_Fichier>(dossier / "res.qlm"); };
  Demande_Calcul q;
  q.Coordonnees = "reseau.cor";
  q.Observations = "reseau.obs";
  q.Sortie = "res";
  const Statut_Calcul s = BBCalculClick(*d, ui, q);
  EXPECT_EQ(s, Statut_Calcul::Ecriture_Manquee);
  EXPECT_EQ(Code_Sortie(s), 1);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], "Le fichier " + (dossier / "res.qlm").string() + " est en lecture seule : il n'est pas remplacé");
  EXPECT_EQ(Lit("res.qlm"), "ancien\r\n");
  EXPECT_TRUE(Existe("res.new"));
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
}

TEST_F(Route_Test, Listing_Ou_Projet_En_Lecture_Seule_Refuses_Avant_Le_Calcul) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  dossier.Ecrit("res.qlm", "ancien\r\n");
  {
    Lecture_Seule_Fichier protege(dossier / "res.qlm");
    const Statut_Calcul s = Lance("reseau.cor", "reseau.obs", "res");
    EXPECT_EQ(s, Statut_Calcul::Erreur_Entree_Sortie);
    EXPECT_TRUE(Fenetre_Reste_Ouverte(s));
    ASSERT_EQ(ui.Boites.size(), 1u);
    EXPECT_EQ(ui.Boites[0], "Le fichier " + (dossier / "res.qlm").string() + " est en lecture seule : il n'est pas remplacé");
    EXPECT_EQ(Lit("res.qlm"), "ancien\r\n");
  }
  dossier.Ecrit("chantier.qlx", "ancien projet\r\n");
  {
    Lecture_Seule_Fichier protege(dossier / "chantier.qlx");
    const Statut_Calcul s = Lance("reseau.cor", "reseau.obs", "res");
    EXPECT_EQ(s, Statut_Calcul::Erreur_Entree_Sortie);
    ASSERT_EQ(ui.Boites.size(), 1u);
    EXPECT_NE(ui.Boites[0].find("lecture seule"), std::string::npos);
    EXPECT_EQ(Lit("chantier.qlx"), "ancien projet\r\n");
    EXPECT_EQ(Lit("res.qlm"), "ancien\r\n");
  }
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------
// Hostile but well-formed projects: each run ends, writes no infinity and no not-a-number
// anywhere, and leaves no file under a temporary name.

struct Cas_Hostile {
  const char* nom;
  const char* coordonnees;   // appended to the example's coordinate file
  const char* observations;  // appended to its observation file
};

struct Projets_Hostiles : Route_Test, ::testing::WithParamInterface<Cas_Hostile> {};

TEST_P(Projets_Hostiles, Le_Calcul_Finit_Sans_Valeur_Infinie) {
  const Cas_Hostile& c = GetParam();
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor") + c.coordonnees);
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs") + c.observations);
  dossier.Ecrit("img1.txt", "* mesures\r\n");
  dossier.Ecrit("rep1.txt", "* points\r\n");
  Options_Calcul o = Avec_Inverse();
  o.SauveInverse = true;
  o.ListingComplet = true;
  const Statut_Calcul s = Lance("reseau.cor", "reseau.obs", "res", o);
  EXPECT_NE(s, Statut_Calcul::Refuse);
  EXPECT_NE(s, Statut_Calcul::Erreur_Entree_Sortie);
  EXPECT_TRUE(Existe("res.qlm"));
  EXPECT_EQ(Avec_Inf_Nan(), std::vector<std::string>{});
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
  for (const std::string& b : ui.Boites) EXPECT_EQ(b.find("nan"), std::string::npos) << b;
  if (s == Statut_Calcul::Termine) {
    // What was written reads back as the coordinate file of a next run (on the example's
    // measures: a run needs an active one).
    dossier.Ecrit("suite.obs", Exemple("reseau.obs"));
    EXPECT_EQ(Lance("res.new", "suite.obs", "suite"), Statut_Calcul::Termine) << Lit("suite.qlm");
    EXPECT_EQ(d->NbPoints(), static_cast<int32_t>(Points_New("res.new").size()));
  }
}

const Cas_Hostile Cas_Projets_Hostiles[] = {
    {"Direction_De_Reference_1e30", "", "7 A1 B2 1e30 0.001 0 0\r\n5 A1 C3 1e12 0.001 0 0\r\n"},
    {"Ecart_Type_1e_30", "", "1 A1 C3 360.7672 1e-30 0 1.550 1.600\r\n"},
    {"Ecart_Type_1e30", "", "1 A1 C3 360.7672 1e30 0 1.550 1.600\r\n6 A1 C3 97.8218 1e30 0 1.550 1.600\r\n"},
    {"Valeur_1e300", "", "1 A1 C3 1e300 0.003 0 1.550 1.600\r\n"},
    {"Angle_1e300", "", "8 A1 C3 1e300 0.001 0 0 0\r\n"},
    {"Point_P_1", "0 \"P 1\" 1100 2100 100 0 0\r\n",
     "7 A1 \"P 1\" 0 0.001 0 0\r\n1 A1 \"P 1\" 141.42 0.003 0 0 0\r\n1 B2 \"P 1\" 250.8 0.003 0 0 0\r\n"
     "1 C3 \"P 1\" 223.6 0.003 0 0 0\r\n4 A1 \"P 1\" 0 0.003 0 0 0\r\n"},
    {"Cliche", "", "10 A1 img1.txt\r\n"},
    {"Repere", "", "11 B2 rep1.txt 0.001 -0.002 0.0005\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Route, Projets_Hostiles, ::testing::ValuesIn(Cas_Projets_Hostiles),
                         [](const auto& info) { return std::string(info.param.nom); });

// A finite value that does not fit its column widens it, a blank before it; '*' is for
// what is not a number.
TEST_F(Route_Test, Valeur_Trop_Large_Elargit_Sa_Colonne) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs") + "1 A1 C3 360.7672 1e30 0 1.550 1.600\r\n");
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "res", Avec_Inverse()), Statut_Calcul::Termine);
  const std::vector<std::string> lignes = Lignes(Lit("res.qlm"));
  std::vector<std::string> distances, hostiles;
  // The standard deviation in millimetres, from its 32-bit value.
  const std::string sigma = " " + plateforme::Format_Fixe(1000.0 * static_cast<double>(1e30f), 0, 1);
  for (const std::string& l : lignes)
    if (l.rfind("      A1        C3  Dist", 0) == 0) (l.find(sigma) != std::string::npos ? hostiles : distances).push_back(l);
  ASSERT_EQ(hostiles.size(), 1u) << ::testing::PrintToString(distances);
  ASSERT_FALSE(distances.empty());
  // Sigma from column 25 on, whole, a blank before it; the computed value after it is the
  // one on the line of the same measure with an ordinary sigma.
  EXPECT_EQ(hostiles[0].substr(24, sigma.size()), sigma) << hostiles[0];
  EXPECT_EQ(hostiles[0].find('*'), std::string::npos) << hostiles[0];
  EXPECT_EQ(hostiles[0].substr(24 + sigma.size(), 12), distances.back().substr(33, 12))
      << hostiles[0] << "\n" << distances.back();
}

// The shipped example: its scanner is set up on the national grid, and the position its
// frame gives to an inactive point shows whole (it once showed "**********").
TEST_F(Route_Test, Exemple_Livre_Sans_Etoiles) {
  Copie_Exemple_Livre(dossier.Chemin());
  // The scanner's two points of the network set aside, as a person checks them.
  std::string scan = Lit("scan.xyz");
  for (const char* point : {"S10", "S11"}) {
    const size_t p = scan.find(" 0.005", scan.find(point));
    ASSERT_NE(p, std::string::npos);
    scan.replace(p, 6, " -0.005");
  }
  dossier.Ecrit("scan.xyz", scan);
  Demarre();
  d->NomChantier = "reseau.qlx";
  ASSERT_TRUE(Lit_Config(*d, ui));
  ASSERT_EQ(Calcule(d->NomCoordonnees, d->NomObservations, "res", Avec_Inverse()), Statut_Calcul::Termine)
      << Lit("res.qlm");
  const std::string listing = Lit("res.qlm");
  EXPECT_EQ(listing.find("*******"), std::string::npos) << listing;
  // The inactive points of the scanner: the frame's X, Y, Z for them, in projection.
  int inactifs = 0;
  for (const std::string& l : Lignes(listing)) {
    if (l.rfind("     S10", 0) != 0 && l.rfind("     S11", 0) != 0) continue;
    if (l.find("     ---") == std::string::npos) continue;
    ++inactifs;
    std::vector<std::string> champs;
    int32_t n;
    Decoupe_Champs(l, champs, n);
    ASSERT_GE(n, 3);
    double y;
    ASSERT_TRUE(plateforme::Lit_Reel(champs[static_cast<size_t>(n) - 2], y)) << l;
    EXPECT_NEAR(y, 6862000, 2000) << l;
  }
  EXPECT_EQ(inactifs, 2) << listing;
}

// On the listing line of a frame measure every field has a blank before it: the position
// that the frame gives to an inactive point, on the national grid, fills its column after
// a residual.
TEST_F(Route_Test, Ligne_De_Mesure_De_Repere_Champs_Separes) {
  Copie_Exemple_Livre(dossier.Chemin());
  std::string scan = Lit("scan.xyz");
  for (const char* point : {"S10", "S11"}) {
    const size_t p = scan.find(" 0.005", scan.find(point));
    ASSERT_NE(p, std::string::npos);
    scan.replace(p, 6, " -0.005");
  }
  dossier.Ecrit("scan.xyz", scan);
  Demarre();
  d->NomChantier = "reseau.qlx";
  ASSERT_TRUE(Lit_Config(*d, ui));
  ASSERT_EQ(Calcule(d->NomCoordonnees, d->NomObservations, "res", {}), Statut_Calcul::Termine) << Lit("res.qlm");
  const std::map<std::string, Point_New> nouveau = Points_New("res.new");
  // The frame's points as its file gives them.
  std::map<std::string, std::vector<std::string>> lus;
  for (const std::string& l : Lignes(scan)) {
    std::vector<std::string> champs;
    int32_t n;
    Decoupe_Champs(l, champs, n);
    if (n >= 5) lus[champs[0]] = champs;
  }
  const std::vector<std::string> lignes = Lignes(Lit("res.qlm"));
  const auto debut = std::find(lignes.begin(), lignes.end(), "   Résidus Reperes :");
  ASSERT_NE(debut, lignes.end());
  int vues = 0, inactives = 0;
  for (auto l = debut + 1; l != lignes.end() && !l->empty(); ++l) {
    std::vector<std::string> champs;
    int32_t n;
    Decoupe_Champs(*l, champs, n);
    ASSERT_TRUE(lus.count(champs[0])) << *l;
    const std::vector<std::string>& lu = lus.at(champs[0]);
    ++vues;
    // Name, X, Y, Z as read, the target's height when there is one, the sigma or "---",
    // three residuals, and for an inactive measure the frame's position of the point.
    const bool hauteur = lu.size() == 6;
    const bool inactive = l->find("     ---") != std::string::npos;
    const size_t attendus = 1 + 3 + (hauteur ? 1 : 0) + 1 + 3 + (inactive ? 3 : 0);
    ASSERT_GE(static_cast<size_t>(n), attendus) << *l;
    for (size_t k = 1; k <= 3; ++k) {
      double a, b;
      ASSERT_TRUE(plateforme::Lit_Reel(champs[k], a) && plateforme::Lit_Reel(lu[k], b)) << *l;
      EXPECT_NEAR(a, b, 0.00051) << *l;  // to the millimetre printed
    }
    if (!inactive) continue;
    ++inactives;
    EXPECT_EQ(static_cast<size_t>(n), attendus) << *l;
    EXPECT_EQ(champs[hauteur ? 5 : 4], "---") << *l;
    // Where the frame puts the point: where the other measures put it, to a few centimetres.
    const Point_New& p = nouveau.at(champs[0]);
    double x, y, z;
    ASSERT_TRUE(plateforme::Lit_Reel(champs[attendus - 3], x) && plateforme::Lit_Reel(champs[attendus - 2], y) &&
                plateforme::Lit_Reel(champs[attendus - 1], z))
        << *l;
    EXPECT_NEAR(x, p.X, 0.05) << *l;
    EXPECT_NEAR(y, p.Y, 0.05) << *l;
    EXPECT_NEAR(z, p.Z, 0.05) << *l;
  }
  EXPECT_EQ(vues, 13);
  EXPECT_EQ(inactives, 2);
}

// A project named like the frame file (the scanner's) is refused once the readers have
// read that file: the file gets its own bytes back, whatever kind of file the run read it as.
TEST_F(Route_Test, Projet_Nomme_Comme_Le_Fichier_Du_Scanner_Le_Laisse_Intact) {
  Copie_Exemple_Livre(dossier.Chemin());
  const std::string scan = Lit("scan.xyz");
  Demarre();
  d->NomChantier = "reseau.qlx";
  ASSERT_TRUE(Lit_Config(*d, ui));
  d->NomChantier = "scan.xyz";
  const Statut_Calcul s = Calcule(d->NomCoordonnees, d->NomObservations, "res", {});
  EXPECT_EQ(s, Statut_Calcul::Ecriture_Manquee);
  EXPECT_EQ(Code_Sortie(s), 1);
  const std::string chemin = (dossier / "scan.xyz").lexically_normal().string();
  EXPECT_EQ(ui.Boites, std::vector<std::string>{"Le fichier de configuration " + chemin + " remplacerait le fichier " +
                                                chemin + " : choisissez un autre nom de chantier"});
  EXPECT_EQ(Lit("scan.xyz"), scan);
  EXPECT_FALSE(Existe("res.qlm"));
  EXPECT_FALSE(Existe("res.new"));
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
}

// The listing title counts its characters, not the bytes of their UTF-8 form.
TEST_F(Route_Test, Titre_Centre_Sur_Ses_Caracteres) {
  environnement["QLMTIT"] = "Réseaux";
  environnement["QLMLPP"] = "20";
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  Options_Calcul o;
  o.ListingComplet = true;
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "res", o), Statut_Calcul::Termine);
  const std::string titre = std::string(37, '=') + "Réseaux" + std::string(37, '=');
  EXPECT_GT(Occurrences(Lit("res.qlm"), "\r\n" + titre + "\r\n"), 1);
}

// A project whose scale factor no projection has stops in the preparation.
TEST_F(Route_Test, Facteur_D_Echelle_Hors_Limites_Arrete_Le_Calcul) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  for (const char* echelle : {" 1.0000000000000000E-300", " 1.0000000000000000E-003", " 1.0000000000000000E+006"}) {
    dossier.Ecrit("chantier.qlx", "1\r\n1\r\n3\r\n 4.500000000E+01\r\n 1.250000000E-01\r\nreseau.cor\r\nreseau.obs\r\n"
                                  "res\r\n 1.0000000000000000E+003 2.0000000000000000E+003 0.0000000000000000E+000\r\n" +
                                      std::string(echelle) + "\r\n");
    std::error_code ec;
    fs::remove(dossier / "res.new", ec);
    const Statut_Calcul s = Rouvre_Et_Lance();
    EXPECT_EQ(s, Statut_Calcul::Erreur_Donnees) << echelle;
    EXPECT_NE(Lit("res.qlm").find("ligne 10 du fichier de configuration"), std::string::npos) << echelle;
    EXPECT_FALSE(Existe("res.new")) << echelle;
  }
}

// A name holding a blank is quoted in the ".new", which a later run reads back.
TEST_F(Route_Test, Nom_Avec_Un_Blanc_Relu_Depuis_Le_New) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor") + "0 \"P 1\" 1100 2100 100 0 0\r\n0 \"Q\"\"2\" 1200 2000 100 0 0\r\n");
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs") +
                                  "1 A1 \"P 1\" 141.42 0.003 0 0 0\r\n1 B2 \"P 1\" 250.8 0.003 0 0 0\r\n"
                                  "1 A1 \"Q\"\"2\" 200.0 0.003 0 0 0\r\n1 B2 \"Q\"\"2\" 174.4 0.003 0 0 0\r\n");
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "res"), Statut_Calcul::Termine);
  const std::string nouveau = Lit("res.new");
  EXPECT_NE(nouveau.find(" 0     \"P 1\" "), std::string::npos) << nouveau;
  EXPECT_NE(nouveau.find(" 0    \"Q\"\"2\" "), std::string::npos) << nouveau;
  const std::map<std::string, Point_New> points = Points_New("res.new");
  EXPECT_EQ(points.size(), 7u);
  EXPECT_EQ(points.count("P 1"), 1u);
  EXPECT_EQ(points.count("Q\"2"), 1u);
  // The next run takes the ".new" as its coordinate file without a read error.
  ASSERT_EQ(Lance("res.new", "reseau.obs", "suite"), Statut_Calcul::Termine) << Lit("suite.qlm");
  EXPECT_EQ(d->NbPoints(), 7);
  EXPECT_EQ(d->NbMesures(), 52);
}

// ---------------------------------------------------------------------------------------
// Points the adjustment does not determine are named, and their ellipsoids not drawn.

// The ellipsoid lines of each point in the listing, by name.
std::map<std::string, std::vector<std::string>> Ellipsoides(const std::string& listing) {
  std::map<std::string, std::vector<std::string>> r;
  const std::vector<std::string> lignes = Lignes(listing);
  auto it = std::find(lignes.begin(), lignes.end(), "Ellipsoïdes d'erreur (à 1 sigma)");
  if (it == lignes.end()) return r;
  std::string nom;
  for (it += 3; it != lignes.end(); ++it) {
    if (it->empty()) continue;
    if ((*it)[0] != ' ') {
      nom = *it;
      r[nom];
    } else if (!nom.empty()) {
      r[nom].push_back(*it);
    }
  }
  return r;
}

const std::string Tirets = "           - - - - - - - - - - - - - - - -";

TEST_F(Route_Test, Point_Sur_Un_Seul_Gisement_Nomme_Et_Sans_Ellipsoide) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor") + "0 F6 1100 2150 100 0 0\r\n");
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs") + "8 A1 F6 37.4334 0.001 0 0 0\r\n");
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "res", Avec_Inverse()), Statut_Calcul::Termine);
  const std::string listing = Lit("res.qlm");
  // The bearing leaves F6 free along its line, and nothing gives its height: the solver
  // holds one of its plane coordinates and its Z.
  EXPECT_EQ(Occurrences(listing, "Point F6 : inconnue "), 2) << listing;
  EXPECT_NE(listing.find("Point F6 : inconnue Z bloquée par le calcul, non déterminée\r\n"), std::string::npos);
  EXPECT_TRUE(listing.find("Point F6 : inconnue X bloquée par le calcul, non déterminée\r\n") != std::string::npos ||
              listing.find("Point F6 : inconnue Y bloquée par le calcul, non déterminée\r\n") != std::string::npos)
      << listing;
  EXPECT_EQ(listing.find("rattaché à aucun point connu"), std::string::npos);
  // The message window says it too: the run does not read as if it had determined F6.
  ASSERT_EQ(ui.Fenetres_Messages.size(), 1u);
  const std::string debut = "Inconnues bloquées par le calcul à leur valeur de départ, non déterminées : F6 (";
  const std::vector<std::string> messages = Sans_Verdict(ui.Fenetres_Messages[0]);
  EXPECT_TRUE(messages == std::vector<std::string>{debut + "X, Z)"} ||
              messages == std::vector<std::string>{debut + "Y, Z)"})
      << ::testing::PrintToString(ui.Fenetres_Messages[0]);
  const auto ellipsoides = Ellipsoides(listing);
  ASSERT_EQ(ellipsoides.count("F6"), 1u);
  EXPECT_EQ(ellipsoides.at("F6"), std::vector<std::string>{Tirets});
  // The rest of the network is determined: three axes each.
  for (const char* nom : {"C3", "D4", "E5"}) {
    ASSERT_EQ(ellipsoides.count(nom), 1u) << nom;
    EXPECT_EQ(ellipsoides.at(nom).size(), 3u) << nom;
    for (const std::string& l : ellipsoides.at(nom)) EXPECT_NE(l, Tirets) << nom;
  }
}

TEST_F(Route_Test, Paire_De_Points_Libres_Nommee_Et_Sans_Ellipsoide) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor") + "0 G7 1500 2500 110 0 0\r\n0 H8 1600 2550 112 0 0\r\n");
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs") +
                                  "7 G7 H8 0 0.001 0 0 0\r\n1 G7 H8 111.8213 0.003 0 0 0\r\n"
                                  "6 G7 H8 98.8616 0.0015 0 0 0\r\n7 H8 G7 0 0.001 0 0 0\r\n");
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "res", Avec_Inverse()), Statut_Calcul::Termine);
  const std::string listing = Lit("res.qlm");
  for (const char* nom : {"G7", "H8"})
    EXPECT_NE(listing.find(std::string("Point ") + nom +
                           " : rattaché à aucun point connu en planimétrie et en altimétrie\r\n"),
              std::string::npos)
        << listing;
  for (const char* nom : {"A1", "B2", "C3", "D4", "E5"})
    EXPECT_EQ(listing.find(std::string("Point ") + nom + " :"), std::string::npos) << nom;
  const auto ellipsoides = Ellipsoides(listing);
  for (const char* nom : {"G7", "H8"}) {
    ASSERT_EQ(ellipsoides.count(nom), 1u);
    EXPECT_EQ(ellipsoides.at(nom), std::vector<std::string>{Tirets}) << nom;
  }
  EXPECT_EQ(ellipsoides.at("C3").size(), 3u);
}

TEST_F(Route_Test, Reseau_Sans_Point_Connu_Converge_Et_Nomme_Les_Points) {
  std::string points = Exemple("reseau.cor");
  for (const char* nom : {"\n1 A1", "\n1 B2"}) points.replace(points.find(nom), 3, "\n0 ");
  dossier.Ecrit("reseau.cor", points);
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  const Statut_Calcul s = Lance("reseau.cor", "reseau.obs", "res");
  ASSERT_EQ(s, Statut_Calcul::Termine) << Lit("res.qlm");
  EXPECT_TRUE(ui.Boites.empty());
  ASSERT_EQ(ui.Fenetres_Messages.size(), 1u);
  ASSERT_EQ(Sans_Verdict(ui.Fenetres_Messages[0]).size(), 1u);
  EXPECT_EQ(ui.Fenetres_Messages[0][0].rfind(
                "Points rattachés à aucun point connu en planimétrie et en altimétrie : A1, B2, C3, D4, E5 ; ", 0),
            0u);
  const std::string listing = Lit("res.qlm");
  EXPECT_EQ(listing.find("Divergence du calcul"), std::string::npos);
  for (const char* nom : {"A1", "B2", "C3", "D4", "E5"})
    EXPECT_EQ(Occurrences(listing, std::string("Point ") + nom +
                                       " : rattaché à aucun point connu en planimétrie et en altimétrie\r\n"),
              1)
        << nom;
  EXPECT_EQ(Points_New("res.new").size(), 5u);
}

// What the adjustment determines of a point is kept: a point without any height measure
// keeps the axes of its plan position (the covariance of its X and Y), then the dashed
// line; one without any plan measure keeps its height. The same network with height
// differences added to those points (each reaching only its Z, with no redundancy) gives
// the same plan axes beside a vertical one: they are the plan's own. A group that no
// measure reaches in height, or in plan, is said once.

// The example's coordinates as the plane gives them, for approximate measures.
struct Plan_Exemple {
  std::map<std::string, std::array<double, 2>> xy;
  Plan_Exemple() {
    for (const std::string& l : Lignes(Exemple("reseau.cor"))) {
      std::vector<std::string> champs;
      int32_t n;
      Decoupe_Champs(l, champs, n);
      if (n != 7) continue;
      double x, y;
      plateforme::Lit_Reel(champs[2], x);
      plateforme::Lit_Reel(champs[3], y);
      xy[champs[1]] = {x, y};
    }
  }
  // Bearing in grades from a to b.
  double Gisement(const std::array<double, 2>& a, const std::array<double, 2>& b) const {
    double g = std::atan2(b[0] - a[0], b[1] - a[1]) * 200 / M_PI;
    return g < 0 ? g + 400 : g;
  }
};

// The axes of an ellipsoid before its dashed line.
std::vector<std::string> Axes_Avant_Tirets(const std::vector<std::string>& lignes) {
  std::vector<std::string> r;
  for (const std::string& l : lignes) {
    if (l == Tirets) break;
    r.push_back(l);
  }
  return r;
}

TEST_F(Route_Test, Point_Sans_Hauteur_Garde_Ses_Axes_Plani) {
  // P7 by a horizontal direction and a horizontal distance from each of A1, B2, C3, D4,
  // the directions in the round each station opens (approximate values from the plane).
  const Plan_Exemple plan;
  const std::array<double, 2> p7 = {1050, 2150};
  std::string mesures;
  const std::map<std::string, std::pair<std::string, double>> ouvertures = {
      {"A1", {"B2", 396.3980}}, {"B2", {"A1", 213.4033}}, {"C3", {"A1", 117.5268}}, {"D4", {"A1", 114.9823}}};
  for (const auto& [station, ouverture] : ouvertures) {
    const auto& s = plan.xy.at(station);
    const double v0 = plan.Gisement(s, plan.xy.at(ouverture.first)) - ouverture.second;
    double lecture = plan.Gisement(s, p7) - v0;
    if (lecture < 0) lecture += 400;
    mesures += "5 " + station + " P7 " + plateforme::Format_Fixe(lecture, 0, 4) + " 0.0010 0 1.550 1.600\r\n";
    mesures += "2 " + station + " P7 " + plateforme::Format_Fixe(std::hypot(p7[0] - s[0], p7[1] - s[1]), 0, 4) +
               " 0.003 2e-6 1.550 1.600\r\n";
  }
  // The height comes from Q8, tied in height and measured by nothing else, so that it
  // takes nothing from the plan's covariance.
  dossier.Ecrit("plani.cor", Exemple("reseau.cor") + "0 P7 1050 2150 105 0 0\r\n");
  dossier.Ecrit("alti.cor", Exemple("reseau.cor") + "0 P7 1050 2150 105 0 0\r\n3 Q8 1060 2160 100 0 0.001\r\n");
  dossier.Ecrit("plani.obs", Exemple("reseau.obs") + mesures);
  dossier.Ecrit("alti.obs", Exemple("reseau.obs") + mesures + "4 Q8 P7 5 0.002 0 0 0\r\n");
  ASSERT_EQ(Lance("alti.cor", "alti.obs", "alti", Avec_Inverse()), Statut_Calcul::Termine);
  const float sigma = d->Sigma0;
  ASSERT_EQ(Lance("plani.cor", "plani.obs", "plani", Avec_Inverse()), Statut_Calcul::Termine);
  EXPECT_NEAR(d->Sigma0, sigma, 1e-6);
  const std::string listing = Lit("plani.qlm");
  std::vector<std::string> p7_lignes;
  for (const std::string& l : Lignes(listing))
    if (l.rfind("Point ", 0) == 0) p7_lignes.push_back(l);
  EXPECT_EQ(p7_lignes, std::vector<std::string>{"Point P7 : inconnue Z bloquée par le calcul, non déterminée"});
  const auto plani = Ellipsoides(listing), alti = Ellipsoides(Lit("alti.qlm"));
  ASSERT_EQ(plani.count("P7"), 1u);
  ASSERT_EQ(plani.at("P7").size(), 3u) << listing;
  EXPECT_EQ(plani.at("P7")[2], Tirets);
  ASSERT_EQ(alti.at("P7").size(), 3u);
  for (const std::string& axe : Axes_Avant_Tirets(plani.at("P7"))) {
    EXPECT_NE(std::find(alti.at("P7").begin(), alti.at("P7").end(), axe), alti.at("P7").end()) << axe;
    EXPECT_EQ(axe.substr(axe.size() - 12), "         0.0") << axe;  // horizontal
  }
  // The other points do not change.
  for (const char* nom : {"A1", "B2", "C3", "D4", "E5"}) EXPECT_EQ(plani.at(nom), alti.at(nom)) << nom;
}

TEST_F(Route_Test, Reseau_Plani_Dit_Une_Fois_Et_Ses_Axes_Plani_Gardes) {
  // The example's directions only: the three free points are found in plan by
  // intersection from the two tied ones, and nothing reaches their heights.
  std::string directions;
  for (const std::string& l : Lignes(Exemple("reseau.obs")))
    if (l[0] == '*' || l[0] == '5' || l[0] == '7') directions += l + "\r\n";
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("plani.obs", directions);
  dossier.Ecrit("alti.obs", directions + "4 A1 C3 12.207 0.002 0 0 0\r\n4 A1 D4 8.668 0.002 0 0 0\r\n"
                                         "4 A1 E5 -1.875 0.002 0 0 0\r\n");
  ASSERT_EQ(Lance("reseau.cor", "alti.obs", "alti", Avec_Inverse()), Statut_Calcul::Termine);
  ASSERT_EQ(Lance("reseau.cor", "plani.obs", "plani", Avec_Inverse()), Statut_Calcul::Termine);
  const std::string listing = Lit("plani.qlm");
  EXPECT_EQ(Occurrences(listing, "\r\nAucune mesure de hauteur, Z non déterminé : C3, D4, E5\r\n"), 1) << listing;
  EXPECT_EQ(listing.find("\r\nPoint "), std::string::npos) << listing;
  const auto plani = Ellipsoides(listing), alti = Ellipsoides(Lit("alti.qlm"));
  for (const char* nom : {"C3", "D4", "E5"}) {
    ASSERT_EQ(plani.at(nom).size(), 3u) << nom;
    EXPECT_EQ(plani.at(nom)[2], Tirets) << nom;
    for (const std::string& axe : Axes_Avant_Tirets(plani.at(nom)))
      EXPECT_NE(std::find(alti.at(nom).begin(), alti.at(nom).end(), axe), alti.at(nom).end()) << nom << axe;
  }
  // The tied points keep their three axes: their Z is tied.
  for (const char* nom : {"A1", "B2"}) {
    ASSERT_EQ(plani.at(nom).size(), 3u) << nom;
    EXPECT_NE(plani.at(nom)[2], Tirets) << nom;
  }
}

TEST_F(Route_Test, Nivellement_Dit_Une_Fois_Et_Ses_Hauteurs_Gardees) {
  // A levelling line from A1, tied in height only (1 mm), to C3 and D4 (2 mm each leg):
  // no redundancy, so sigma nought is 1 and the heights' standard deviations are
  // sqrt(1 + 4) and sqrt(1 + 4 + 4) mm.
  dossier.Ecrit("niv.cor", "3 A1 1000 2000 100 0 0.001\r\n0 C3 1199.735 2300.004 112 0 0\r\n"
                           "0 D4 899.960 2249.742 108 0 0\r\n");
  dossier.Ecrit("niv.obs", "4 A1 C3 12.207 0.002 0 0 0\r\n4 C3 D4 -3.539 0.002 0 0 0\r\n");
  ASSERT_EQ(Lance("niv.cor", "niv.obs", "niv", Avec_Inverse()), Statut_Calcul::Termine);
  const std::string listing = Lit("niv.qlm");
  EXPECT_EQ(Occurrences(listing, "\r\nAucune mesure de planimétrie, X et Y non déterminés : A1, C3, D4\r\n"), 1)
      << listing;
  EXPECT_EQ(listing.find("\r\nPoint "), std::string::npos) << listing;
  const auto e = Ellipsoides(listing);
  const std::map<std::string, const char*> sigma_mm = {{"A1", "1.000"}, {"C3", "2.236"}, {"D4", "3.000"}};
  for (const auto& [nom, s] : sigma_mm) {
    ASSERT_EQ(e.count(nom), 1u) << nom;
    ASSERT_EQ(e.at(nom).size(), 2u) << nom;
    EXPECT_EQ(e.at(nom)[0].substr(0, 15), plateforme::Format_Colonne(std::stod(s), 15, 3)) << nom;
    EXPECT_EQ(e.at(nom)[0].substr(30), "       100.0") << nom;  // vertical
    EXPECT_EQ(e.at(nom)[1], Tirets) << nom;
  }
}

// A point given in height only is written with its plan as it was read, to the last of
// ten decimals: no measure reaches its plan, and it is not taken through the local system
// and back (2282 km from the origin, as a point at 0, 0 on a national grid is).
TEST_F(Route_Test, Plan_D_Un_Point_Nivele_Seul_Ecrit_Tel_Qu_Il_A_Ete_Lu) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor") + "3 L9 -601000.000 -2202000.000 101.234 0 0.002\r\n");
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs") + "4 A1 L9 1.230 0.002 0 0 0\r\n");
  Demarre();
  d->NbChiffres = 10;
  ASSERT_EQ(Calcule("reseau.cor", "reseau.obs", "res", {}), Statut_Calcul::Termine) << Lit("res.qlm");
  const std::map<std::string, Point_New> p = Points_New("res.new");
  ASSERT_EQ(p.count("L9"), 1u);
  EXPECT_EQ(p.at("L9").X, -601000.0);
  EXPECT_EQ(p.at("L9").Y, -2202000.0);
  EXPECT_NEAR(p.at("L9").Z, 101.233, 0.001);
  EXPECT_NE(Lit("res.new").find(" -601000.0000000000  -2202000.0000000000 "), std::string::npos) << Lit("res.new");
}

// ---------------------------------------------------------------------------------------
// A site coordinate file shared by several observation campaigns: the points that no
// measure of this campaign names neither lower the redundancy nor change anything of the
// others; they are written to the ".new" as they were read and named once.

// `n` points that the example's measures do not name, around its site (so that the origin
// computed to the kilometre stays the same), every fifth one tied.
std::string Points_Du_Site(int n, const char* prefixe) {
  std::string r;
  for (int k = 0; k < n; ++k) {
    const double x = 600 + (k * 7919 % 800) + 0.125, y = 1600 + (k * 104729 % 800) + 0.375, z = 90 + k % 37;
    r += (k % 5 == 0 ? "1 " : "0 ") + std::string(prefixe) + std::to_string(k) + " " + plateforme::Format_Fixe(x, 0, 3) +
         " " + plateforme::Format_Fixe(y, 0, 3) + " " + plateforme::Format_Fixe(z, 0, 3) +
         (k % 5 == 0 ? " 0.0100 0.0200\r\n" : " 0 0\r\n");
  }
  return r;
}

TEST_F(Route_Test, Points_Non_Observes_Ne_Changent_Rien_Aux_Autres) {
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  dossier.Ecrit("seul.cor", Exemple("reseau.cor"));
  ASSERT_EQ(Lance("seul.cor", "reseau.obs", "seul", Avec_Inverse()), Statut_Calcul::Termine);
  const float sigma = d->Sigma0;
  EXPECT_NEAR(sigma, 0.502, 0.001);
  // 3000 more, before, among and after the example's points.
  const std::vector<std::string> lignes = Lignes(Exemple("reseau.cor"));
  std::string site = Points_Du_Site(1000, "U") + lignes[0] + "\r\n" + lignes[1] + "\r\n" + lignes[2] + "\r\n" +
                     lignes[3] + "\r\n" + Points_Du_Site(1000, "V");
  for (size_t k = 4; k < lignes.size(); ++k) site += lignes[k] + "\r\n";
  site += Points_Du_Site(1000, "W");
  dossier.Ecrit("site.cor", site);
  ASSERT_EQ(Lance("site.cor", "reseau.obs", "site", Avec_Inverse()), Statut_Calcul::Termine);
  EXPECT_EQ(d->Sigma0, sigma);
  EXPECT_EQ(d->NbPoints(), 3005);

  // The ".new": the observed points' lines byte for byte, the others as read.
  ASSERT_EQ(Lignes(Lit("site.new")).size(), 3005u);
  EXPECT_EQ(Lignes_Observees(site, Lit("site.new"),
                             [](const std::string& nom) { return nom[0] == 'U' || nom[0] == 'V' || nom[0] == 'W'; }),
            Lignes(Lit("seul.new")));
  // The listing: the same bytes but the count of points and one line per point not
  // observed, under the heading of the points not determined.
  EXPECT_EQ(Listing_Sans_Non_Observes(Lit("site.qlm"), 3005, 3000, "site.cor", "seul.cor"), Lit("seul.qlm"));
}

// A site file shared with another site: its points move nothing of this one's, although the
// mean of all the file's points lies far from this site (170 km east: an origin there puts
// the earth's curvature into every observation). The points are placed before, among and
// after the observed ones.
TEST_F(Route_Test, Points_D_Un_Autre_Site_Ne_Deplacent_Pas_L_Origine) {
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  dossier.Ecrit("seul.cor", Exemple("reseau.cor"));
  ASSERT_EQ(Lance("seul.cor", "reseau.obs", "seul", Avec_Inverse()), Statut_Calcul::Termine);
  const float sigma = d->Sigma0;
  EXPECT_NEAR(sigma, 0.502, 0.001);
  EXPECT_EQ(d->Origine, (std::array<double, 3>{1000, 2000, 0}));
  // Ten points of a second site 300 km east, three 50 km east; two of them tied.
  auto autre_site = [](int debut, int fin) {
    std::string r;
    for (int k = debut; k < fin; ++k) {
      const double x = (k < 10 ? 300000.0 : 50000.0) + 1000 + 37.25 * k, y = 2000 + 91.5 * k;
      r += (k % 6 == 0 ? "1 Q" : "0 Q") + std::to_string(k) + " " + plateforme::Format_Fixe(x, 0, 3) + " " +
           plateforme::Format_Fixe(y, 0, 3) + " 250.000" + (k % 6 == 0 ? " 0.010 0.020\r\n" : " 0 0\r\n");
    }
    return r;
  };
  const std::vector<std::string> lignes = Lignes(Exemple("reseau.cor"));
  std::string site = autre_site(0, 4) + lignes[0] + "\r\n" + lignes[1] + "\r\n" + lignes[2] + "\r\n" + lignes[3] +
                     "\r\n" + autre_site(4, 9);
  for (size_t k = 4; k < lignes.size(); ++k) site += lignes[k] + "\r\n";
  site += autre_site(9, 13);
  dossier.Ecrit("site.cor", site);
  ASSERT_EQ(Lance("site.cor", "reseau.obs", "site", Avec_Inverse()), Statut_Calcul::Termine);
  EXPECT_EQ(d->NbPoints(), 18);
  EXPECT_EQ(d->Origine, (std::array<double, 3>{1000, 2000, 0}));
  EXPECT_EQ(d->Sigma0, sigma);
  ASSERT_EQ(Lignes(Lit("site.new")).size(), 18u);
  EXPECT_EQ(Lignes_Observees(site, Lit("site.new"), [](const std::string& nom) { return nom[0] == 'Q'; }),
            Lignes(Lit("seul.new")));
  EXPECT_EQ(Listing_Sans_Non_Observes(Lit("site.qlm"), 18, 13, "site.cor", "seul.cor"), Lit("seul.qlm"));
}

// ---------------------------------------------------------------------------------------
// Unknowns of an observed point that no active equation reaches (the plan position of a
// point measured only by a height difference; a point whose measures are all inactive)
// are held and left out of the count, wherever the point comes in the file: the
// redundancy, and so sigma nought, are those of the network without them.

struct Cas_Sans_Equation {
  const char* nom;
  const char* mesures;  // appended to the example's measures: F6 and nothing else
  bool premier;         // F6 first in the coordinate file (the first node of the solver)
  std::vector<std::string> lignes;  // what the listing says of F6
  size_t axes;                      // the axes of F6's ellipsoid before the dashed line
};

struct Inconnues_Sans_Equation : Route_Test, ::testing::WithParamInterface<Cas_Sans_Equation> {};

TEST_P(Inconnues_Sans_Equation, Tenues_Et_Hors_Du_Compte) {
  const Cas_Sans_Equation& c = GetParam();
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "seul", Avec_Inverse()), Statut_Calcul::Termine);
  const double sigma = d->Sigma0;
  const std::string f6 = "0 F6 1100 2150 100 0 0\r\n";
  dossier.Ecrit("f6.cor", c.premier ? f6 + Exemple("reseau.cor") : Exemple("reseau.cor") + f6);
  dossier.Ecrit("f6.obs", Exemple("reseau.obs") + c.mesures);
  ASSERT_EQ(Lance("f6.cor", "f6.obs", "f6", Avec_Inverse()), Statut_Calcul::Termine);
  EXPECT_NEAR(d->Sigma0, sigma, 1e-6 * sigma) << Lit("f6.qlm");
  const std::string listing = Lit("f6.qlm");
  EXPECT_NE(listing.find("Nombre d'inconnues               :       22\r\n"), std::string::npos) << listing;
  EXPECT_EQ(Avec_Inf_Nan(), std::vector<std::string>{});
  // Named once for each thing it lacks; its ellipsoid keeps what is determined.
  std::vector<std::string> nommee;
  for (const std::string& l : Lignes(listing))
    if (l.rfind("Point F6 :", 0) == 0) nommee.push_back(l);
  EXPECT_EQ(nommee, c.lignes);
  const auto ellipsoides = Ellipsoides(listing);
  if (c.axes > 0) {
    ASSERT_EQ(ellipsoides.count("F6"), 1u);
    ASSERT_EQ(ellipsoides.at("F6").size(), c.axes + 1);
    EXPECT_EQ(ellipsoides.at("F6").back(), Tirets);
  } else {
    EXPECT_EQ(ellipsoides.count("F6"), 0u);
  }
}

const std::vector<std::string> F6_Sans_Plani = {"Point F6 : inconnue X bloquée par le calcul, non déterminée",
                                                "Point F6 : inconnue Y bloquée par le calcul, non déterminée"};
// An isolated point: its X as well as its Y and Z.
const std::vector<std::string> F6_Isole = {"Point F6 : aucune mesure active ne le vise, X, Y et Z non déterminés"};
const Cas_Sans_Equation Cas_Sans_Equations[] = {
    {"Denivelee_Seule_En_Tete", "4 A1 F6 0.5 0.002 0 0 0\r\n", true, F6_Sans_Plani, 1},
    {"Denivelee_Seule_En_Fin", "4 A1 F6 0.5 0.002 0 0 0\r\n", false, F6_Sans_Plani, 1},
    {"Mesures_Inactives_En_Tete", "-1 A1 F6 180.2 0.002 0 0 0\r\n-5 A1 F6 20 0.001 0 0 0\r\n", true, F6_Isole, 0},
    {"Mesures_Inactives_En_Fin", "-1 A1 F6 180.2 0.002 0 0 0\r\n-5 A1 F6 20 0.001 0 0 0\r\n", false, F6_Isole, 0},
};
INSTANTIATE_TEST_SUITE_P(Route, Inconnues_Sans_Equation, ::testing::ValuesIn(Cas_Sans_Equations),
                         [](const ::testing::TestParamInfo<Cas_Sans_Equation>& i) { return std::string(i.param.nom); });

// ---------------------------------------------------------------------------------------
// Many included files, nested or side by side, are read, listed and copied (their speed is
// measured by the benchmark bench_inclusions).

struct Inclusions : Route_Test, ::testing::WithParamInterface<bool> {};

TEST_P(Inclusions, Trois_Mille_Fichiers_Lus_Et_Copies) {
  const bool imbriques = GetParam();
  const int n = 3000;
  std::string obs = Exemple("reseau.obs");
  if (imbriques) {
    obs += "@inc1\r\n";
  } else {
    for (int i = 1; i <= n; ++i) obs += "@inc" + std::to_string(i) + "\r\n";
  }
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", obs);
  for (int i = 1; i <= n; ++i) {
    std::string t = "1 A1 B2 359.0518 0.003 2e-6 1.550 1.600\r\n";
    if (imbriques && i < n) t += "@inc" + std::to_string(i + 1) + "\r\n";
    dossier.Ecrit("inc" + std::to_string(i) + ".obs", t);
  }
  for (int essai = 0; essai < 2; ++essai) {  // the second finds the copies of the first
    ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "res"), Statut_Calcul::Termine);
    EXPECT_EQ(d->NbMesures(), 48 + n);
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier / "new"), fs::directory_iterator()), n + 1);
    std::string copie = "   1";
    for (const char* champ : {"A1", "B2", "359.0518", "0.003", "2e-6", "1.550", "1.600"})
      copie += plateforme::A_Droite(champ, 12);
    EXPECT_EQ(Lit("new/inc" + std::to_string(n) + ".obs"), copie + "\r\n");
    const std::string listing = Lit("res.qlm");
    EXPECT_EQ(Occurrences(listing, "\r\n= = = INC"), n);
    EXPECT_EQ(Occurrences(listing, "\r\n@INC"), n);
    EXPECT_EQ(Temporaires(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Route, Inclusions, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Imbriques" : "Cote_A_Cote"); });

// ---------------------------------------------------------------------------------------
// Only the outputs that a run writes are checked against its files.

// The coordinate file as the approximate-coordinates program writes it ("approche.new")
// and the output "approche": a run without "Compenser" writes no ".new" and goes on; with
// "Compenser" its ".new" would replace the coordinate file, and the run is refused.
TEST_F(Route_Test, Sans_Compenser_Le_New_Qui_N_Est_Pas_Ecrit_Ne_Refuse_Rien) {
  const std::string approche = Exemple("reseau.cor");
  dossier.Ecrit("approche.new", approche);
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  Options_Calcul residus;
  residus.Compenser = false;
  EXPECT_EQ(Lance("approche.new", "reseau.obs", "approche", residus), Statut_Calcul::Termine);
  EXPECT_EQ(ui.Boites, std::vector<std::string>{});
  EXPECT_NE(Lit("approche.qlm").find("Résidus avant compensation"), std::string::npos);
  EXPECT_TRUE(Existe("new/reseau.obs"));
  EXPECT_EQ(Lit("approche.new"), approche);

  EXPECT_EQ(Lance("approche.new", "reseau.obs", "approche"), Statut_Calcul::Refuse);
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(Occurrences(ui.Boites[0], (dossier / "approche.new").string()), 2) << ui.Boites[0];
  EXPECT_EQ(Lit("approche.new"), approche);
}

// ---------------------------------------------------------------------------------------
// A run stopped before its end (the main window closed during the iterations or while the
// review is open) leaves the previous listing as it was and writes no other output: what
// is on disk never looks like a result it is not. The program ends with a failure.

struct Cas_Arret {
  const char* nom;
  bool compenser;
  bool pendant_revue;  // else at the first pump of the iterations
};

struct Calcul_Arrete : Route_Test, ::testing::WithParamInterface<Cas_Arret> {};

TEST_P(Calcul_Arrete, Laisse_Le_Listing_Precedent_Et_N_Ecrit_Rien_D_Autre) {
  const Cas_Arret& c = GetParam();
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  const std::string ancien = "ancien listing, d'un calcul complet\r\n";
  dossier.Ecrit("res.qlm", ancien);
  dossier.Ecrit("res.new", "ancien res.new\r\n");
  Demarre();
  if (c.pendant_revue)
    ui.Pendant_Revue = [](Donnees& e) { e.Fermeture_Demandee = true; };
  else  // at the first pass of the events during the iterations
    ui.Fermer_Si = [](const Interface_Test& u) { return u.Panneaux[2].rfind("itération ", 0) == 0; };
  Options_Calcul o;
  o.Compenser = c.compenser;
  const Statut_Calcul s = Calcule("reseau.cor", "reseau.obs", "res", o);
  EXPECT_EQ(s, Statut_Calcul::Annule);
  EXPECT_EQ(Code_Sortie(s), 1);
  EXPECT_EQ(Lit("res.qlm"), ancien);
  EXPECT_EQ(Lit("res.new"), "ancien res.new\r\n");
  EXPECT_FALSE(Existe("new"));
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Route, Calcul_Arrete,
                         ::testing::Values(Cas_Arret{"Pendant_Les_Iterations", true, false},
                                           Cas_Arret{"Pendant_La_Revue", true, true},
                                           Cas_Arret{"Pendant_La_Revue_Sans_Compenser", false, true}),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------------------
// A run refused (a name mistyped, an output that would replace an input) leaves the folder
// against which the names are taken as it was: the names typed again are found where they
// were found the first time.

TEST_F(Route_Test, Calcul_Refuse_Ne_Change_Pas_Le_Dossier_Des_Noms) {
  dossier.Ecrit("sub/reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("sub/reseau.obs", Exemple("reseau.obs"));
  EXPECT_EQ(Calcule("sub/reseau.cor", "sub/reseau.ob", "res", {}), Statut_Calcul::Refuse);
  EXPECT_EQ(ui.Boites, std::vector<std::string>{"Le fichier sub/reseau.ob n'existe pas "});
  EXPECT_EQ(d->DossierCourant, dossier.Chemin());
  ui.Boites.clear();
  // An output that would replace the observation file, taken against the run's folder.
  EXPECT_EQ(Calcule("sub/reseau.cor", "sub/reseau.obs", "reseau.obs", {}), Statut_Calcul::Refuse);
  EXPECT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(d->DossierCourant, dossier.Chemin());
  ui.Boites.clear();
  EXPECT_EQ(Calcule("sub/reseau.cor", "sub/reseau.obs", "res", {}), Statut_Calcul::Termine);
  EXPECT_EQ(ui.Boites, std::vector<std::string>{});
  EXPECT_TRUE(Existe("sub/res.qlm"));
  EXPECT_TRUE(Existe("sub/res.new"));
}

}  // namespace

// The verdict of the shipped example against the count made from its tables.
TEST_F(Route_Test, Verdict_De_L_Exemple_Compte_Sur_Ses_Tables) {
  Copie_Exemple_Livre(dossier.Chemin());
  d->NomChantier = "reseau.qlx";
  ASSERT_TRUE(Lit_Config(*d, ui));
  ASSERT_EQ(Calcule(d->NomCoordonnees, d->NomObservations, "res", {}), Statut_Calcul::Termine) << Lit("res.qlm");
  const Donnees& t = *d;
  const Verdict_Attendu a = Comptes_Des_Tables(t);
  const int32_t mesures = a.Mesures, contraintes = a.Contraintes, inconnues = a.Resolues + a.Tenues,
                tenues = a.Tenues;
  // The example has every kind of equation.
  EXPECT_GT(t.NbCliches(), 0);
  EXPECT_GT(t.NbReperes(), 0);
  EXPECT_GT(t.NbTours(), 0);
  const Type_Verdict& v = t.Verdict;
  EXPECT_EQ(v.Equations_Mesures, mesures);
  EXPECT_EQ(v.Equations_Contraintes, contraintes);
  EXPECT_EQ(v.Inconnues_Resolues + v.Inconnues_Tenues, inconnues);
  EXPECT_EQ(v.Inconnues_Tenues, tenues);
  EXPECT_EQ(v.Surabondance, mesures + contraintes - (inconnues - tenues));
  EXPECT_TRUE(v.Converge);
  // Made with noise below the standard deviations its files give (levelling 0.6 mm for
  // 0.8 mm, images 0.4 pixel for 0.5, the known points exact for 1 and 2 cm): sigma nought
  // is about 0.66, below its interval.
  EXPECT_EQ(v.Issue, Issue_Test::Trop_Petit) << v.Sigma0;
  EXPECT_LT(v.Sigma0, v.Sigma0_Min);
  const std::string listing = Lit("res.qlm");
  EXPECT_NE(listing.find("\r\nSurabondance                     : " + plateforme::Format_Entier(v.Surabondance, 8) +
                         "\r\n"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("\r\nTest global du sigma_0 à 5 %     : sigma_0 trop petit : écarts types trop grands\r\n"),
            std::string::npos);
  // Nothing else to report: the message window at the end of the run holds the verdict
  // alone, with the counts above and the solver's sigma nought.
  Verdict_Attendu attendu = a;
  attendu.Iterations = t.NumIteration;
  attendu.Sigma0 = t.Sigma0;
  EXPECT_EQ(ui.Fenetres_Messages, std::vector<std::vector<std::string>>{Lignes_Attendues(attendu)});
  // The README shows these lines as the run writes them.
  const std::string readme = Dossier_Test::Lit_Fichier(fs::path(QUILOM_EXEMPLES).parent_path() / "README.md");
  std::string bloc = "\n```\n";
  for (const std::string& l : Lignes_Verdict(v)) bloc += l + "\n";
  EXPECT_NE(readme.find(bloc + "```\n"), std::string::npos) << bloc;
  EXPECT_NE(listing.find("\r\n\r\n" + std::regex_replace(bloc.substr(5), std::regex("\n"), "\r\n") + "\r\n"),
            std::string::npos);
}
