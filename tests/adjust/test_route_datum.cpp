// Networks that no known point fully anchors, run as a person runs them (files on disk,
// the button "calcul", the files the run writes): a whole network without a known point,
// a pair of points measured only to each other beside a site, a group levelled only, a
// group measured only in plan. The unknowns that the measures leave free (and the height
// of a group that only the earth's curvature ties to its distances) are held at their
// start values for the whole series: the run converges, names what it holds, holds
// exactly that, and the rest of the network, sigma nought and the redundancy are those of
// the network without the group. Also: a series stopped by the bound of its iterations
// says so, writes its results and ends with status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "Calcul.h"
#include "Chantier.h"
#include "Compense.h"
#include "Fichiers.h"
#include "Modele_Reseau.h"
#include "Nombres.h"
#include "Outils_Test.h"
#include "Revue_Residus.h"
#include "Utilitaires.h"

namespace {

using modele::PI;

// The text of a file cut into lines, whatever ends them.
std::vector<std::string> Lignes_De(const std::string& texte) {
  std::vector<std::string> r(1);
  for (size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] == '\n') {
      r.emplace_back();
    } else if (texte[i] != '\r') {
      r.back() += texte[i];
    }
  }
  if (r.back().empty()) r.pop_back();
  return r;
}

// The points of a coordinate file (the program's ".new" or one of the test's), by name:
// its fields as written, code, name, X, Y, Z and the two standard deviations.
std::map<std::string, std::vector<std::string>> Points_Du_Fichier(const std::string& texte) {
  std::map<std::string, std::vector<std::string>> r;
  for (const std::string& l : Lignes_De(texte)) {
    const std::vector<std::string> c = Champs_Lus(l);
    if (c.size() == 7 && c[0][0] != '*') r[c[1]] = c;
  }
  return r;
}

double Reel(const std::string& champ) {
  double v = 0;
  EXPECT_TRUE(plateforme::Lit_Reel(champ, v)) << champ;
  return v;
}

// The first eight lines of a project: grades, 3 decimals, latitude 45, refraction 0.125.
std::string Projet(const std::string& cor, const std::string& obs, const std::string& sortie) {
  return "1\r\n1\r\n3\r\n 4.500000000E+01\r\n 1.250000000E-01\r\n" + cor + "\r\n" + obs + "\r\n" + sortie + "\r\n";
}

// What a run left: its status, its listing, its ".new", the message windows it showed.
struct Resultat {
  Statut_Calcul Statut = Statut_Calcul::Refuse;
  std::string Listing, Nouveau, Dessin;
  std::vector<std::vector<std::string>> Messages;
  std::vector<std::string> Boites;

  // The lines of the listing that begin with `debut`.
  std::vector<std::string> Lignes_Listing(const std::string& debut) const {
    std::vector<std::string> r;
    for (const std::string& l : Lignes_De(Listing))
      if (l.rfind(debut, 0) == 0) r.push_back(l);
    return r;
  }
  // "Sigma_0 avant itération" lines: the iterations, and the last sigma nought as printed.
  size_t Iterations() const { return Lignes_Listing("Sigma_0 avant itération").size(); }
  std::string Dernier_Sigma0() const {
    const std::vector<std::string> l = Lignes_Listing("Sigma_0 avant itération");
    return l.empty() ? std::string() : l.back().substr(l.back().rfind(':') + 1);
  }
  // The unknowns named as held, as "point coordinate" for the coordinates.
  std::vector<std::string> Tenues() const {
    static const std::regex motif("^Point (\\S+) : inconnue (.+) bloquée par le calcul, non déterminée$");
    std::vector<std::string> r;
    for (const std::string& l : Lignes_De(Listing)) {
      std::smatch m;
      if (std::regex_match(l, m, motif)) r.push_back(m[1].str() + " " + m[2].str());
    }
    return r;
  }
};

struct Route_Datum : ::testing::Test {
  Dossier_Test dossier;

  // Set on the window before a run: what the review answers and does.
  std::function<void(Interface_Test&)> Revue;

  // A new start of the program, the project `projet` (written beforehand) opened, then
  // "calcul" with the names it holds.
  Resultat Lance(const std::string& projet, bool inverse = false) {
    Donnees d;
    Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
    d.DossierCourant = dossier.Chemin();
    d.NomChantier = projet;
    Interface_Test ui;
    if (Revue) Revue(ui);
    EXPECT_TRUE(Lit_Config(d, ui));
    Demande_Calcul q;
    q.Coordonnees = d.NomCoordonnees;
    q.Observations = d.NomObservations;
    q.Sortie = plateforme::Sans_Extension(d.NomSortie);
    q.Compenser = true;
    q.Inverser = inverse;
    const std::string sortie = q.Sortie;
    Resultat r;
    r.Statut = BBCalculClick(d, ui, q);
    r.Listing = dossier.Lit(sortie + ".qlm");
    if (fs::exists(dossier / (sortie + ".new"))) r.Nouveau = dossier.Lit(sortie + ".new");
    if (fs::exists(dossier / (sortie + ".svg"))) r.Dessin = dossier.Lit(sortie + ".svg");
    r.Messages = ui.Fenetres_Messages;
    r.Boites = ui.Boites;
    return r;
  }
  // The project `nom` on these files, then its run.
  Resultat Lance(const std::string& nom, const std::string& cor, const std::string& obs,
                 const std::string& lignes_origine = "", bool inverse = false) {
    dossier.Ecrit(nom + ".cor", cor);
    dossier.Ecrit(nom + ".obs", obs);
    dossier.Ecrit(nom + ".qlx", Projet(nom + ".cor", nom + ".obs", nom) + lignes_origine);
    return Lance(nom + ".qlx", inverse);
  }
};

// Each held unknown of a point keeps, in the ".new", the value it was read with, to the
// last printed digit.
void Tenues_A_Leur_Valeur_De_Depart(const Resultat& r, const std::string& lu) {
  const auto depart = Points_Du_Fichier(lu), fin = Points_Du_Fichier(r.Nouveau);
  for (const std::string& t : r.Tenues()) {
    const std::string nom = t.substr(0, t.find(' ')), inconnue = t.substr(t.find(' ') + 1);
    if (inconnue.size() != 1) continue;  // an orientation or a rotation: not in the file
    const size_t champ = 2 + static_cast<size_t>(inconnue[0] - 'X');
    ASSERT_EQ(depart.count(nom), 1u) << nom;
    ASSERT_EQ(fin.count(nom), 1u) << nom;
    EXPECT_EQ(plateforme::Format_Fixe(Reel(fin.at(nom)[champ]), 0, 3),
              plateforme::Format_Fixe(Reel(depart.at(nom)[champ]), 0, 3))
        << t;
  }
}

// ---------------------------------------------------------------------------------------
// A group beside a network that known points anchor: a pair measured only to each other
// (a distance and a height difference, start values that fit them), in a small local
// network, on a national grid, and beside the shipped example; a group levelled only; a
// group measured only in plan. The run with the group is the run without it, but for the
// group's own lines: the same iterations, the same sigma nought (so the same redundancy:
// the group's measures leave no residual), the same coordinates of the other points.

// The test data's small network: two tied points, three free ones.
std::string Donnee(const std::string& nom) {
  return Dossier_Test::Lit_Fichier(fs::path(QUILOM_TEST_DATA) / "reseau" / nom);
}

// The same network moved onto a national grid by (600000, 2200000).
std::string Sur_Grille(const std::string& cor) {
  std::string r;
  for (const std::string& l : Lignes_De(cor)) {
    std::vector<std::string> c = Champs_Lus(l);
    if (c.size() != 7 || l[0] == '*') {
      r += l + "\r\n";
      continue;
    }
    c[2] = plateforme::Format_Fixe(Reel(c[2]) + 600000, 0, 3);
    c[3] = plateforme::Format_Fixe(Reel(c[3]) + 2200000, 0, 3);
    for (const std::string& f : c) r += f + " ";
    r.back() = '\r';
    r += "\n";
  }
  return r;
}
const std::string Origine_Grille = " 6.0100000000000000E+005 2.2020000000000000E+006 0.0000000000000000E+000\r\n";

enum class Base { Locale, Grille, Exemple_Livre };

struct Cas_Groupe {
  const char* nom;
  Base base;
  const char* points;    // the group's lines of coordinates
  const char* mesures;   // its measures
  std::vector<std::string> groupe;         // its points
  size_t tenues;                           // the unknowns that its measures leave free, named one by one
  std::vector<std::string> lignes_groupe;  // the other lines of "Points non déterminés" that name it, in order
};

// A pair 111.80 m apart in plan (100, 50), 2 m apart in height: the slope distance fits
// its start values on the sphere of the run (at 111 m above it, the sight is 1.9 mm
// longer than in the plane).
const char* const Paire_Locale = "0 G7 1500.000 2500.000 110.000 0 0\r\n0 H8 1600.000 2550.000 112.000 0 0\r\n";
const char* const Paire_Grille =
    "0 G7 601500.000 2202500.000 110.000 0 0\r\n0 H8 601600.000 2202550.000 112.000 0 0\r\n";
const char* const Mesures_Paire = "1 G7 H8 111.8232 0.003 0 0 0\r\n4 G7 H8 2.000 0.002 0 0 0\r\n";
// Free: its translations and its rotation about the vertical (the height of the pair only
// through the sphere's curvature of the distance).
const std::vector<std::string> Lignes_Paire = {
    "Point G7 : rattaché à aucun point connu en planimétrie et en altimétrie",
    "Point H8 : rattaché à aucun point connu en planimétrie et en altimétrie"};

const Cas_Groupe Cas_Groupes[] = {
    {"Paire_Flottante_Locale", Base::Locale, Paire_Locale, Mesures_Paire, {"G7", "H8"}, 4, Lignes_Paire},
    {"Paire_Flottante_Sur_Grille_Nationale", Base::Grille, Paire_Grille, Mesures_Paire, {"G7", "H8"}, 4, Lignes_Paire},
    {"Paire_Flottante_Dans_L_Exemple_Livre",
     Base::Exemple_Livre,
     "0 G7 652900.000 6862700.000 110.000 0 0\r\n0 H8 653000.000 6862750.000 112.000 0 0\r\n",
     Mesures_Paire,
     {"G7", "H8"},
     4,
     Lignes_Paire},
    {"Groupe_Nivele_Seul",
     Base::Locale,
     "0 L1 1500.000 2500.000 110.000 0 0\r\n0 L2 1520.000 2510.000 111.500 0 0\r\n"
     "0 L3 1540.000 2500.000 109.250 0 0\r\n",
     "4 L1 L2 1.500 0.002 0 0 0\r\n4 L2 L3 -2.250 0.002 0 0 0\r\n",
     {"L1", "L2", "L3"},
     1,  // a height: the plan has its group's line
     {"Aucune mesure de planimétrie, X et Y non déterminés : L1, L2, L3",
      "Point L1 : rattaché à aucun point connu en altimétrie", "Point L2 : rattaché à aucun point connu en altimétrie",
      "Point L3 : rattaché à aucun point connu en altimétrie"}},
    {"Groupe_Plani_Seul",
     Base::Locale,
     "0 P1 1500.000 2500.000 110.000 0 0\r\n0 P2 1600.000 2500.000 111.000 0 0\r\n"
     "0 P3 1550.000 2580.000 112.000 0 0\r\n",
     "2 P1 P2 100.0000 0.003 0 0 0\r\n2 P2 P3 94.3398 0.003 0 0 0\r\n2 P3 P1 94.3398 0.003 0 0 0\r\n",
     {"P1", "P2", "P3"},
     3,  // two translations and a rotation: the heights have their group's line
     {"Aucune mesure de hauteur, Z non déterminé : P1, P2, P3", "Point P1 : rattaché à aucun point connu en planimétrie",
      "Point P2 : rattaché à aucun point connu en planimétrie", "Point P3 : rattaché à aucun point connu en planimétrie"}},
};

struct Groupes_Libres : Route_Datum, ::testing::WithParamInterface<Cas_Groupe> {
  // The project "nom" on the base network, with `points` and `mesures` added.
  Resultat Lance_Base(const std::string& nom, const std::string& points, const std::string& mesures) {
    const Cas_Groupe& c = GetParam();
    if (c.base == Base::Exemple_Livre) {
      // The shipped example: its files copied, the group appended to its main files.
      Copie_Exemple_Livre(dossier.Chemin());
      std::string projet = dossier.Lit("reseau.qlx");
      dossier.Ecrit(nom + ".cor", Dossier_Test::Lit_Fichier(fs::path(QUILOM_EXEMPLES) / "reseau" / "reseau.cor") +
                                      points);
      dossier.Ecrit(nom + ".obs", Dossier_Test::Lit_Fichier(fs::path(QUILOM_EXEMPLES) / "reseau" / "reseau.obs") +
                                      mesures);
      std::vector<std::string> l = Lignes_De(projet);
      l[5] = nom + ".cor";
      l[6] = nom + ".obs";
      l[7] = nom;
      std::string texte;
      for (const std::string& x : l) texte += x + "\r\n";
      dossier.Ecrit(nom + ".qlx", texte);
      return Lance(nom + ".qlx", true);
    }
    const std::string cor = c.base == Base::Grille ? Sur_Grille(Donnee("reseau.cor")) : Donnee("reseau.cor");
    return Lance(nom, cor + points, Donnee("reseau.obs") + mesures, c.base == Base::Grille ? Origine_Grille : "",
                 true);
  }
};

TEST_P(Groupes_Libres, Tenu_Nomme_Une_Fois_Sans_Rien_Changer_Au_Reste) {
  const Cas_Groupe& c = GetParam();
  const Resultat sans = Lance_Base("sans", "", "");
  const Resultat avec = Lance_Base("avec", c.points, c.mesures);
  ASSERT_EQ(sans.Statut, Statut_Calcul::Termine) << sans.Listing;
  ASSERT_EQ(avec.Statut, Statut_Calcul::Termine) << avec.Listing;
  EXPECT_TRUE(avec.Boites.empty()) << avec.Boites.front();

  // What the group's lines say, each once; nothing more is said of the other points.
  std::vector<std::string> lignes, tenues;
  for (const std::string& l : Lignes_De(avec.Listing))
    for (const std::string& p : c.groupe)
      if (l.find(" " + p + " :") != std::string::npos || l.find(": " + p + ",") != std::string::npos) {
        (l.find(" bloquée par le calcul") != std::string::npos ? tenues : lignes).push_back(l);
        break;
      }
  EXPECT_EQ(lignes, c.lignes_groupe) << avec.Listing;
  EXPECT_EQ(tenues.size(), c.tenues) << avec.Listing;
  std::sort(tenues.begin(), tenues.end());
  EXPECT_EQ(std::unique(tenues.begin(), tenues.end()), tenues.end());
  EXPECT_EQ(avec.Lignes_Listing("Point ").size() + avec.Lignes_Listing("Aucune mesure").size(),
            sans.Lignes_Listing("Point ").size() + sans.Lignes_Listing("Aucune mesure").size() +
                c.lignes_groupe.size() + c.tenues);
  // The message window names the group once.
  std::string noms;
  for (const std::string& p : c.groupe) noms += (noms.empty() ? "" : ", ") + p;
  int fois = 0;
  for (const auto& fenetre : avec.Messages)
    for (const std::string& l : fenetre)
      if (l.rfind("Points rattachés à aucun point connu", 0) == 0) {
        ++fois;
        EXPECT_NE(l.find(" : " + noms + " ; inconnues tenues à leur valeur de départ : "), std::string::npos) << l;
      }
  EXPECT_EQ(fois, 1);

  // The held unknowns keep their start values; and since these fit the group's measures
  // (which leave it no redundancy), so does every coordinate of the group.
  Tenues_A_Leur_Valeur_De_Depart(avec, c.points);
  const auto depart = Points_Du_Fichier(c.points), fin = Points_Du_Fichier(avec.Nouveau);
  for (const auto& [nom, l] : depart)
    for (size_t k = 2; k <= 4; ++k)
      EXPECT_EQ(plateforme::Format_Fixe(Reel(fin.at(nom)[k]), 0, 3), l[k]) << nom << " " << k;

  // The rest as without the group: iterations, sigma nought, every other point's line.
  EXPECT_EQ(avec.Iterations(), sans.Iterations()) << avec.Listing;
  EXPECT_EQ(avec.Dernier_Sigma0(), sans.Dernier_Sigma0());
  auto autres = Points_Du_Fichier(avec.Nouveau);
  for (const std::string& p : c.groupe) EXPECT_EQ(autres.erase(p), 1u) << p;
  EXPECT_EQ(autres, Points_Du_Fichier(sans.Nouveau));
}

INSTANTIATE_TEST_SUITE_P(Route, Groupes_Libres, ::testing::ValuesIn(Cas_Groupes),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------------------
// A whole network without a known point: the solver holds its three translations and
// its rotation about the vertical, the same unknowns in every iteration. Without noise the
// result is the true network moved as a whole onto the held values; with the test data's
// readings (ordinary noise) it is the same network with those unknowns fixed: the point
// whose X, Y and Z it holds tied where it was read, the rotation held as before (the
// solver meets it before that point's columns): the same iterations, the same sigma
// nought, the same coordinates.

// Five stations, each with a round of directions, slope distances and zenith angles to
// the four others, the readings computed from the true coordinates by the independent
// model of Modele_Reseau.h.
struct Reseau_Exact {
  std::vector<std::string> Noms = {"A1", "B2", "C3", "D4", "E5"};
  std::vector<modele::Lieu> Vrais = {
      {-300, -200, 100}, {350, -150, 104.5}, {280, 320, 112.2}, {-250, 280, 108.7}, {20, -10, 98.1}};
  // The start values' error of scale in plan (0.01: 1 % too large), about the origin.
  double Depart = 0;
  // Each reading off the truth by up to its standard deviation, by a fixed rule.
  bool Bruit = false;

  // The same network `facteur` times larger in plan.
  void Agrandi(double facteur) {
    for (modele::Lieu& v : Vrais) {
      v.x *= facteur;
      v.y *= facteur;
    }
  }
  std::string Coordonnees() const {
    std::string r;
    for (size_t k = 0; k < Noms.size(); ++k) {
      // Start values a few centimetres off the truth.
      double X, Y;
      modele::Vers_Projection(Vrais[k].x * (1 + Depart) + 0.03 * (k % 3) - 0.02,
                              Vrais[k].y * (1 + Depart) - 0.04 * (k % 2) + 0.01, X, Y);
      r += "0 " + Noms[k] + " " + plateforme::Format_Fixe(X, 0, 3) + " " + plateforme::Format_Fixe(Y, 0, 3) + " " +
           plateforme::Format_Fixe(Vrais[k].z + 0.05 - 0.03 * (k % 2), 0, 3) + " 0 0\r\n";
    }
    return r;
  }
  std::string Mesures() const {
    std::string r;
    // Between -1 and 1, from the reading's rank.
    int rang = 0;
    auto ecart = [this, &rang]() { return Bruit ? static_cast<double>((rang++ * 7919) % 11 - 5) / 5 : 0.0; };
    auto grades = [](double a) {
      a = std::fmod(a, 2 * PI);
      if (a < 0) a += 2 * PI;
      return plateforme::Format_Fixe(a * 200 / PI, 0, 9);
    };
    for (size_t s = 0; s < Noms.size(); ++s) {
      const double v0 = 0.4 + 1.1 * static_cast<double>(s);
      bool premiere = true;
      for (size_t t = 0; t < Noms.size(); ++t) {
        if (t == s) continue;
        const std::string ligne = " " + Noms[s] + " " + Noms[t] + " ";
        const double hs = 1.55, ht = 1.6;
        const std::string h = " 1.550 1.600\r\n";
        r += (premiere ? "7" : "5") + ligne +
             grades(modele::Observation(5, modele::R45, 0.125, Vrais[s], hs, Vrais[t], ht, v0) +
                    ecart() * 0.0010 * PI / 200) +
             " 0.0010 0" + h;
        premiere = false;
        const double distance = modele::Observation(1, modele::R45, 0.125, Vrais[s], hs, Vrais[t], ht);
        r += "1" + ligne + plateforme::Format_Fixe(distance + ecart() * (0.003 + 2e-6 * distance), 0, 7) +
             " 0.003 2e-6" + h;
        r += "6" + ligne +
             grades(modele::Observation(6, modele::R45, 0.125, Vrais[s], hs, Vrais[t], ht) +
                    ecart() * 0.0015 * PI / 200) +
             " 0.0015 0" + h;
      }
    }
    return r;
  }
};

// Four unknowns held, each named once: the three translations of the network and its
// rotation about the vertical (the height only through the sphere's curvature of the
// distances and zenith angles).
void Quatre_Tenues(const Resultat& r) {
  std::vector<std::string> t = r.Tenues();
  EXPECT_EQ(t.size(), 4u) << r.Listing;
  std::sort(t.begin(), t.end());
  EXPECT_EQ(std::unique(t.begin(), t.end()), t.end());
}

// The shape of a network: distances in plan and height differences between every two of
// its points, from a ".new".
std::map<std::string, std::array<double, 2>> Forme(const std::string& nouveau) {
  std::map<std::string, std::array<double, 2>> r;
  const auto p = Points_Du_Fichier(nouveau);
  for (const auto& [a, la] : p)
    for (const auto& [b, lb] : p)
      if (a < b)
        r[a + "-" + b] = {std::hypot(Reel(lb[2]) - Reel(la[2]), Reel(lb[3]) - Reel(la[3])), Reel(lb[4]) - Reel(la[4])};
  return r;
}

// The shape of the true network in a ".new": every distance in plan and every height
// difference, to the printed millimetre.
void Forme_Du_Vrai(const Reseau_Exact& vrai, const std::string& nouveau) {
  std::string exact;
  for (size_t k = 0; k < vrai.Noms.size(); ++k) {
    double X, Y;
    modele::Vers_Projection(vrai.Vrais[k].x, vrai.Vrais[k].y, X, Y);
    exact += "0 " + vrai.Noms[k] + " " + plateforme::Format_Fixe(X, 0, 6) + " " + plateforme::Format_Fixe(Y, 0, 6) +
             " " + plateforme::Format_Fixe(vrai.Vrais[k].z, 0, 6) + " 0 0\r\n";
  }
  const auto forme = Forme(nouveau), vraie = Forme(exact);
  ASSERT_EQ(forme.size(), 10u);
  for (const auto& [paire, f] : forme) {
    EXPECT_NEAR(f[0], vraie.at(paire)[0], 0.0011) << paire;
    EXPECT_NEAR(f[1], vraie.at(paire)[1], 0.0011) << paire;
  }
}

TEST_F(Route_Datum, Reseau_Libre_Sans_Bruit_Revient_Au_Vrai_Deplace_D_Un_Bloc) {
  const Reseau_Exact vrai;
  const std::string cor = vrai.Coordonnees();
  const Resultat r = Lance("libre", cor, vrai.Mesures(), "", true);
  ASSERT_EQ(r.Statut, Statut_Calcul::Termine) << r.Listing;
  EXPECT_LT(r.Iterations(), 6u) << r.Listing;
  EXPECT_LT(Reel(r.Dernier_Sigma0()), 0.01) << r.Listing;
  Quatre_Tenues(r);
  Tenues_A_Leur_Valeur_De_Depart(r, cor);
  Forme_Du_Vrai(vrai, r.Nouveau);
  // The message window names the network once.
  ASSERT_EQ(r.Messages.size(), 1u);
  ASSERT_EQ(Sans_Verdict(r.Messages[0]).size(), 1u);
  EXPECT_EQ(r.Messages[0][0].rfind(
                "Points rattachés à aucun point connu en planimétrie et en altimétrie : A1, B2, C3, D4, E5 ; ", 0),
            0u)
      << r.Messages[0][0];
}

// The coordinate file `cor` with point `nom` tied (code 1, 0.01 mm) where it is.
std::string Rattache(const std::string& cor, const std::string& nom) {
  std::string r;
  for (const std::string& l : Lignes_De(cor)) {
    const std::vector<std::string> c = Champs_Lus(l);
    r += (c.size() == 7 && c[1] == nom ? "1 " + c[1] + " " + c[2] + " " + c[3] + " " + c[4] + " 0.00001 0.00001" : l) +
         "\r\n";
  }
  return r;
}

TEST_F(Route_Datum, Reseau_Libre_Bruite_Comme_Avec_Ses_Tenues_Fixees) {
  std::string cor = Donnee("reseau.cor");
  for (const char* nom : {"\n1 A1", "\n1 B2"}) cor.replace(cor.find(nom), 3, "\n0 ");
  const Resultat libre = Lance("libre", cor, Donnee("reseau.obs"), "", true);
  ASSERT_EQ(libre.Statut, Statut_Calcul::Termine) << libre.Listing;
  Quatre_Tenues(libre);
  Tenues_A_Leur_Valeur_De_Depart(libre, cor);
  // The point of the three held coordinates, and the fourth held unknown.
  std::vector<std::string> tenues = libre.Tenues();
  std::string p;
  for (const std::string& t : tenues) {
    const std::string nom = t.substr(0, t.find(' '));
    if (std::count(tenues.begin(), tenues.end(), nom + " X") + std::count(tenues.begin(), tenues.end(), nom + " Y") +
            std::count(tenues.begin(), tenues.end(), nom + " Z") ==
        3)
      p = nom;
  }
  ASSERT_FALSE(p.empty()) << libre.Listing;
  for (const char* c : {" X", " Y", " Z"}) tenues.erase(std::find(tenues.begin(), tenues.end(), p + c));
  const Resultat fixe = Lance("fixe", Rattache(cor, p), Donnee("reseau.obs"), "", true);
  ASSERT_EQ(fixe.Statut, Statut_Calcul::Termine) << fixe.Listing;
  EXPECT_EQ(fixe.Tenues(), tenues) << fixe.Listing;
  EXPECT_LT(libre.Iterations(), 6u) << libre.Listing;
  EXPECT_EQ(libre.Iterations(), fixe.Iterations());
  EXPECT_EQ(libre.Dernier_Sigma0(), fixe.Dernier_Sigma0());
  EXPECT_NEAR(Reel(libre.Dernier_Sigma0()), 1.0, 0.9);
  // The same coordinates, to the rounding of the printed ones.
  const auto a = Points_Du_Fichier(libre.Nouveau), b = Points_Du_Fichier(fixe.Nouveau);
  ASSERT_EQ(a.size(), 5u);
  for (const auto& [nom, l] : a)
    for (size_t k = 2; k <= 4; ++k) EXPECT_NEAR(Reel(l[k]), Reel(b.at(nom)[k]), 0.0011) << nom << " " << k;
  // And the same shape as with another point tied instead.
  const Resultat ailleurs = Lance("ailleurs", Rattache(cor, p == "C3" ? "D4" : "C3"), Donnee("reseau.obs"), "", true);
  ASSERT_EQ(ailleurs.Statut, Statut_Calcul::Termine) << ailleurs.Listing;
  EXPECT_EQ(libre.Dernier_Sigma0(), ailleurs.Dernier_Sigma0());
  const auto f = Forme(libre.Nouveau), g = Forme(ailleurs.Nouveau);
  ASSERT_EQ(f.size(), 10u);
  for (const auto& [paire, x] : f) {
    EXPECT_NEAR(x[0], g.at(paire)[0], 0.0011) << paire;
    EXPECT_NEAR(x[1], g.at(paire)[1], 0.0011) << paire;
  }
}

// A free network some thirty kilometres across. Its height is tied to its distances and
// zenith angles through the sphere alone, and the reduced pivot of that height over its
// own normal term grows as the fourth power of the network's size: this one is sized so
// that the ratio lies just above the threshold of the held pivots at the true
// coordinates, and below it at start values 1 % too small in scale. The first solution
// holds the height, and so does every later one of the series: decided afresh, the
// height would be let go once the points had moved, and the network would rise or sink
// as a block by what the readings' last digits (or their noise) make of a height that
// only the curvature ties.
// The origin of the independent model's sphere, given: computed, it would fall at the
// kilometre nearest the points' mean, off the model's.
const std::string Origine_Modele = " 0.0000000000000000E+000 0.0000000000000000E+000 0.0000000000000000E+000\r\n";

Reseau_Exact Grand_Reseau(bool bruit) {
  Reseau_Exact r;
  r.Agrandi(50 * std::pow(Seuil_Pivot_Relatif / 1e-10, 0.25));
  r.Depart = -0.01;
  r.Bruit = bruit;
  return r;
}

TEST_F(Route_Datum, Grand_Reseau_Libre_Garde_Sa_Hauteur_Tenue_Toute_La_Serie) {
  const Reseau_Exact vrai = Grand_Reseau(false);
  const std::string cor = vrai.Coordonnees();
  const Resultat r = Lance("grand", cor, vrai.Mesures(), Origine_Modele, true);
  ASSERT_EQ(r.Statut, Statut_Calcul::Termine) << r.Listing;
  EXPECT_LT(r.Iterations(), 6u) << r.Listing;
  Quatre_Tenues(r);
  Tenues_A_Leur_Valeur_De_Depart(r, cor);
  Forme_Du_Vrai(vrai, r.Nouveau);
}

TEST_F(Route_Datum, Grand_Reseau_Libre_Bruite_Comme_Avec_Ses_Tenues_Fixees) {
  const Reseau_Exact bruite = Grand_Reseau(true);
  const std::string cor = bruite.Coordonnees();
  const Resultat libre = Lance("libre", cor, bruite.Mesures(), Origine_Modele, true);
  ASSERT_EQ(libre.Statut, Statut_Calcul::Termine) << libre.Listing;
  Quatre_Tenues(libre);
  Tenues_A_Leur_Valeur_De_Depart(libre, cor);
  std::vector<std::string> tenues = libre.Tenues();
  ASSERT_NE(std::find(tenues.begin(), tenues.end(), "E5 Z"), tenues.end()) << libre.Listing;
  for (const char* c : {" X", " Y", " Z"}) tenues.erase(std::find(tenues.begin(), tenues.end(), std::string("E5") + c));
  const Resultat fixe = Lance("fixe", Rattache(cor, "E5"), bruite.Mesures(), Origine_Modele, true);
  ASSERT_EQ(fixe.Statut, Statut_Calcul::Termine) << fixe.Listing;
  EXPECT_EQ(fixe.Tenues(), tenues) << fixe.Listing;
  EXPECT_LT(libre.Iterations(), 6u) << libre.Listing;
  EXPECT_EQ(libre.Iterations(), fixe.Iterations());
  EXPECT_EQ(libre.Dernier_Sigma0(), fixe.Dernier_Sigma0());
  const auto a = Points_Du_Fichier(libre.Nouveau), b = Points_Du_Fichier(fixe.Nouveau);
  ASSERT_EQ(a.size(), 5u);
  for (const auto& [nom, l] : a)
    for (size_t k = 2; k <= 4; ++k) EXPECT_NEAR(Reel(l[k]), Reel(b.at(nom)[k]), 0.0011) << nom << " " << k;
}

// "Recalculer" decides again: in the review of the free network, every measure of the
// point whose X, Y and Z the first series held is excluded, as a click on its rows does.
// That point is then reached by no active measure and the datum falls on another: the
// new series holds it, converges, and gives the network that a run with those measures
// inactive from the start gives.
TEST_F(Route_Datum, Recalculer_Choisit_De_Nouveau_Ce_Qu_Il_Tient) {
  std::string cor = Donnee("reseau.cor");
  for (const char* nom : {"\n1 A1", "\n1 B2"}) cor.replace(cor.find(nom), 3, "\n0 ");
  std::string sans_e5;
  for (const std::string& l : Lignes_De(Donnee("reseau.obs")))
    sans_e5 += (Champs_Lus(l).size() > 2 && Champs_Lus(l)[2] == "E5" ? "-" : "") + l + "\r\n";
  const Resultat direct = Lance("direct", cor, sans_e5, "", true);
  ASSERT_EQ(direct.Statut, Statut_Calcul::Termine) << direct.Listing;

  Revue = [](Interface_Test& ui) {
    ui.Reponses_Revue = {Choix_Revue::Recalculer, Choix_Revue::Accepter};
    ui.Pendant_Revue = [&ui](Donnees& d) {
      if (ui.Revues != 1) return;
      std::vector<TResMesure> lignes = Remplit_Liste(d, true);
      for (TResMesure& l : lignes) {
        if (l.Vise == "E5") {
          EXPECT_TRUE(Bascule_Ligne(d, l));
        }
      }
    };
  };
  const Resultat revu = Lance("revu", cor, Donnee("reseau.obs"), "", true);
  ASSERT_EQ(revu.Statut, Statut_Calcul::Termine) << revu.Listing;
  EXPECT_EQ(revu.Tenues(), direct.Tenues()) << revu.Listing;
  EXPECT_EQ(revu.Tenues().size(), 4u) << revu.Listing;
  EXPECT_EQ(revu.Dernier_Sigma0(), direct.Dernier_Sigma0());
  EXPECT_LT(revu.Iterations(), 10u);
  auto a = Forme(revu.Nouveau), b = Forme(direct.Nouveau);
  for (const auto& [paire, f] : b) {
    if (paire.find("E5") != std::string::npos) continue;
    EXPECT_NEAR(f[0], a.at(paire)[0], 0.0011) << paire;
    EXPECT_NEAR(f[1], a.at(paire)[1], 0.0011) << paire;
  }
}

// ---------------------------------------------------------------------------------------
// An unknown that no equation reaches at its start value only: P starts on the line of the
// two tied points A and B, so that the directions from A and B do not reach its X there
// (they move it only across the line). It is held at the first solution, which moves it
// off the line; from then on the directions reach its X, and the series finds P where the
// readings (exact, from the independent model, for P at (50, 50)) put it, A and B where
// they are tied, and holds nothing.

TEST_F(Route_Datum, Inconnue_Sans_Equation_Au_Depart_Seulement_Determinee_Ensuite) {
  const modele::Lieu A{0, 0, 100}, B{100, 0, 100}, P{50, 50, 105};
  auto grades = [](double a) {
    a = std::fmod(a, 2 * PI);
    if (a < 0) a += 2 * PI;
    return plateforme::Format_Fixe(a * 200 / PI, 0, 9);
  };
  auto direction = [&](const modele::Lieu& s, const modele::Lieu& t, double v0) {
    return grades(modele::Observation(5, modele::R45, 0.125, s, 0, t, 0, v0)) + " 0.0010 0 0 0\r\n";
  };
  const std::string mesures = "7 A B " + direction(A, B, 0.4) + "5 A P " + direction(A, P, 0.4) + "7 B A " +
                              direction(B, A, 1.5) + "5 B P " + direction(B, P, 1.5) + "4 A P 5.000 0.002 0 0 0\r\n";
  const std::string cor = "1 A 0.000 0.000 100.000 0.001 0.001\r\n1 B 100.000 0.000 100.000 0.001 0.001\r\n"
                          "0 P 30.000 0.000 100.000 0 0\r\n";
  const Resultat r = Lance("ligne", cor, mesures);
  ASSERT_EQ(r.Statut, Statut_Calcul::Termine) << r.Listing;
  EXPECT_LT(r.Iterations(), 10u) << r.Listing;
  EXPECT_EQ(r.Tenues(), std::vector<std::string>{}) << r.Listing;
  EXPECT_TRUE(r.Boites.empty());
  // Nothing to report but the verdict at the end: four directions and a height difference,
  // three constraints on each tied point; three unknowns a point and two rounds, none held
  // at the last solution: no redundancy, no test.
  Verdict_Attendu v;
  v.Mesures = 5;
  v.Contraintes = 6;
  v.Resolues = 11;
  v.Iterations = static_cast<int32_t>(r.Iterations());
  EXPECT_EQ(r.Messages, std::vector<std::vector<std::string>>{Lignes_Attendues(v)});
  // Without redundancy the drawing shows no sigma nought (only the 1 that scales the
  // precisions), but the redundancy and that nothing was tested.
  EXPECT_EQ(r.Dessin.find(">Sigma 0 : "), std::string::npos);
  EXPECT_NE(r.Dessin.find(">Surabondance : 0 – Test global : aucun, sans surabondance</text>"), std::string::npos);
  const auto fin = Points_Du_Fichier(r.Nouveau);
  ASSERT_EQ(fin.size(), 3u) << r.Nouveau;
  double X, Y;
  modele::Vers_Projection(P.x, P.y, X, Y);
  const std::map<std::string, std::array<double, 3>> vrais = {
      {"A", {0, 0, 100}}, {"B", {100, 0, 100}}, {"P", {X, Y, P.z}}};
  for (const auto& [nom, v] : vrais)
    for (size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(Reel(fin.at(nom)[2 + k]), v[k], 0.0005) << nom << " " << k;
}

// ---------------------------------------------------------------------------------------
// A series stopped by the bound of its iterations: a point between two tied points 100 m
// apart, with two horizontal distances of 40 m whose circles do not meet. The corrections
// wander without growing: the run writes its results, says in the listing and the message
// window that it did not converge after 10 iterations, and ends with status 1.

TEST_F(Route_Datum, Iterations_Epuisees_Dit_Non_Convergence_Et_Finit_En_Echec) {
  const Resultat r = Lance("borne",
                           "1 A 0.000 0.000 0.000 0.001 0.001\r\n1 B 100.000 0.000 0.000 0.001 0.001\r\n"
                           "0 P 50.000 10.000 0.000 0 0\r\n",
                           "2 A P 40.000 0.002 0 0 0\r\n2 B P 40.000 0.002 0 0 0\r\n4 A P 0.000 0.002 0 0 0\r\n");
  EXPECT_EQ(r.Statut, Statut_Calcul::Non_Converge);
  EXPECT_EQ(Code_Sortie(r.Statut), 1);
  EXPECT_EQ(r.Iterations(), 10u);
  const std::string ligne =
      "Le calcul n'a pas convergé après 10 itérations : les résultats écrits sont ceux de la dernière";
  EXPECT_EQ(Occurrences(r.Listing, "\r\n" + ligne + "\r\n"), 1) << r.Listing;
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(Sans_Verdict(r.Messages[0]), std::vector<std::string>{ligne});
  EXPECT_EQ(r.Messages[0][r.Messages[0].size() - 2], "Itérations de la série           :       10, non convergée");
  // The results are written, so that the person can start again from them.
  EXPECT_EQ(Points_Du_Fichier(r.Nouveau).size(), 3u);
  EXPECT_NE(r.Listing.find("Résidus après compensation"), std::string::npos);
  EXPECT_TRUE(r.Boites.empty());
}

}  // namespace
