// Zav's outputs, byte for byte: the ".new", the listing and the account of the window are
// hashed on the example, the test networks, grids, a traverse and networks drawn at random,
// and compared with the hashes this program has given on them since its propagation spread
// the sights' values by sweeping every sight and every sharing pair at each pass. Any change
// in the order of the propagation or of the computation shows here, however small.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Grille_Zav.h"
#include "Projet_Zav.h"
#include "Terrain_Zav.h"

namespace {

using terrain::PI;
using terrain::Terrain;

std::string Remplace(std::string texte, const std::string& de, const std::string& par) {
  if (de.empty()) return texte;
  for (size_t p = texte.find(de); p != std::string::npos; p = texte.find(de, p + par.size()))
    texte.replace(p, de.size(), par);
  return texte;
}

// What one case gives Zav: its files written in the folder, then "Initialisation" with the
// three names (or those of a project), the runs from each departure point, "Terminer".
struct Calcul {
  std::string projet;  // read first when not empty; it names the three files
  std::string coordonnees = "pts.cor", observations = "mes.obs", sortie = "res";
  int32_t unite = 1;
  int32_t chiffres = 3;  // decimals of the ".new"
  std::vector<std::string> departs;
};

// The hashes of the ".new", the listing and the account (colour and text of each line, and
// the message boxes), the folder's own path replaced so that scratch folders compare; and the
// number of points announced as computed.
std::string Empreintes(const fs::path& dossier, const Calcul& c, int& calcules) {
  zav::Donnees d;
  Interface_Zav_Test ui;
  d.DossierCourant = dossier;
  std::string coordonnees = c.coordonnees, observations = c.observations, sortie = c.sortie;
  if (!c.projet.empty()) {
    d.NomChantier = c.projet;
    if (!zav::Lit_Config(d, ui)) return "projet illisible";
    coordonnees = d.NomCoordonnees, observations = d.NomObservations;
    sortie = fs::path(d.NomSortie).replace_extension().string();
  } else {
    d.NomChantier = "zav.qlx";
    d.UniteAngle = c.unite;
    d.NbChiffres = c.chiffres;
  }
  const zav::Statut_Initialisation s = zav::Initialisation(d, ui, {coordonnees, observations, sortie});
  if (s == zav::Statut_Initialisation::Charge) {
    for (const std::string& depart : c.departs) zav::Calcul_Depuis_Depart(d, ui, depart);
    zav::Ecrit_Coordonnees(d, ui);
  }
  zav::Ferme_Listing(d, ui);
  std::string compte;
  calcules = static_cast<int>(ui.Lignes(zav::Vert).size());
  for (const Ligne_Compte& l : ui.Compte) compte += std::to_string(l.couleur) + ' ' + l.texte + '\n';
  for (const std::string& b : ui.Boites) compte += "boite " + b + '\n';
  const std::string chemin = dossier.lexically_normal().string();
  auto lit = [&](const std::string& nom) {
    return Remplace(Dossier_Test::Lit_Fichier(plateforme::Resout_Nom(dossier, nom)), chemin, "<dossier>");
  };
  char t[80];
  std::snprintf(t, sizeof t, "%016" PRIx64 " %016" PRIx64 " %016" PRIx64,
                Empreinte_Octets(lit(zav::Nom_Fichier_New(d.NomSortie))), Empreinte_Octets(lit(d.NomSortie)),
                Empreinte_Octets(Remplace(compte, chemin, "<dossier>")));
  return t;
}

// ---------------------------------------------------------------------------
// Networks drawn at random: a portable generator (the sequence of mt19937_64 is the same
// everywhere, and the draws below are made from it by hand).

struct Alea {
  explicit Alea(uint64_t graine) : g(graine) {}
  std::mt19937_64 g;
  double Reel(double a, double b) { return a + (b - a) * static_cast<double>(g() >> 11) * 0x1.0p-53; }
  int Entier(int n) { return static_cast<int>(g() % static_cast<uint64_t>(n)); }
  bool Tirage(double p) { return Reel(0, 1) < p; }
  // About normal, of standard deviation `sigma` (a sum of four uniform draws); 0, drawing
  // nothing, for 0.
  double Bruit(double sigma) {
    if (sigma == 0) return 0;
    double x = 0;
    for (int k = 0; k < 4; ++k) x += Reel(-1, 1);
    return x * sigma * 0.8660254037844386;
  }
};

// A survey of `n` points from known coordinates: rounds of directions (some read twice,
// some aiming at their own station), horizontal and slope distances, zenith angles, height
// differences, bearings, a tie of plan position, a few blunders, points of the coordinate
// file given in part, in the angle unit `t.unite`; stations in a drawn order. With `bruite`,
// every observation carries the noise of a field instrument (directions 1 mgon, distances
// and height differences 3 mm), so that each way of reaching a point gives it other
// coordinates, written with 6 decimals.
Calcul Reseau_Aleatoire(const fs::path& dossier, uint64_t graine, bool bruite = false) {
  Alea a(graine);
  const double b_angle = bruite ? 0.001 * PI / 200 : 0, b_long = bruite ? 0.003 : 0;
  Terrain t;
  t.unite = 1 + a.Entier(3);
  const int n = 6 + a.Entier(70);
  const int connus = 2 + a.Entier(3);
  std::vector<std::string> noms;
  for (int i = 0; i < n; ++i) {
    noms.push_back("R" + std::to_string(i + 1));
    t.Point(noms.back(), 1000 + a.Reel(0, 1500), 5000 + a.Reel(0, 1500), 100 + a.Reel(-20, 20), i < connus);
  }
  // Two points at one place, tied by a code 9.
  const bool jumeaux = a.Tirage(0.4);
  std::string partiels;
  if (jumeaux) {
    const terrain::Point& p = t.P(noms[static_cast<size_t>(n - 2)]);
    noms.push_back("J");
    t.Point("J", p.x, p.y, p.z + 1.5);
  }
  if (a.Tirage(0.3)) {
    const terrain::Point& p = t.P(noms[static_cast<size_t>(connus)]);
    char b[160];
    std::snprintf(b, sizeof b, "1 %s %.4f %.4f haut 0.002 0.003\r\n", p.nom.c_str(), p.x, p.y);
    partiels += b;
  }
  const double gon = PI / 200;
  auto faute = [&](double ecart) { return a.Tirage(0.04) ? ecart : 0.0; };
  auto zenithale = [&](const std::string& s, const std::string& v, double hs, double ht) {
    const double H = t.Horizontale(s, v);
    const double dz = (t.P(v).z - t.P(s).z) - hs + ht - (H / 1000) * (H / 1000) / 15;
    return std::atan2(H, dz);
  };
  std::vector<int> stations;
  for (int i = 0; i < n; ++i)
    if (i < connus || a.Tirage(0.45)) stations.push_back(i);
  for (size_t k = stations.size(); k > 1; --k) std::swap(stations[k - 1], stations[static_cast<size_t>(a.Entier(static_cast<int>(k)))]);
  for (int i : stations) {
    const std::string& s = noms[static_cast<size_t>(i)];
    const int tours = a.Tirage(0.2) ? 2 : 1;
    for (int tour = 0; tour < tours; ++tour) {
      const double orientation = a.Reel(0, 2 * PI);
      const int cibles = 2 + a.Entier(6);
      for (int c = 0; c < cibles; ++c) {
        std::string v = noms[static_cast<size_t>(a.Entier(static_cast<int>(noms.size())))];
        if (v == s && !a.Tirage(0.1)) v = noms[static_cast<size_t>((i + 1) % n)];
        const double g = v == s ? a.Reel(0, 2 * PI) : t.Gisement(s, v);
        t.Ligne(c == 0 ? 7 : 5, s, v, t.Grades(g - orientation + faute(0.5 * gon) + a.Bruit(b_angle)));
        if (v == s) continue;
        const double hs = 1.4 + 0.01 * a.Entier(30), ht = 1.3 + 0.01 * a.Entier(40);
        const double r = a.Reel(0, 1);
        if (r < 0.35) {
          t.Ligne(2, s, v, t.Horizontale(s, v) + faute(3) + a.Bruit(b_long));
        } else if (r < 0.6) {
          const double z = zenithale(s, v, hs, ht);
          t.Ligne(1, s, v, t.Horizontale(s, v) / std::sin(z) + faute(3) + a.Bruit(b_long), hs, ht);
          t.Ligne(6, s, v, t.Grades(z + faute(0.5 * gon) + a.Bruit(b_angle)), hs, ht);
        } else if (r < 0.7) {
          t.Ligne(6, s, v, t.Grades(zenithale(s, v, hs, ht) + a.Bruit(b_angle)), hs, ht);
        } else if (r < 0.8) {
          const double dz = t.P(v).z - t.P(s).z - hs + ht;
          t.Ligne(3, s, v, std::hypot(t.Horizontale(s, v), dz) + a.Bruit(b_long), hs, ht);
        }
        if (a.Tirage(0.5)) t.Ligne(4, s, v, t.P(v).z - t.P(s).z + faute(3) + a.Bruit(b_long));
        if (a.Tirage(0.1)) t.Ligne(8, s, v, t.Grades(t.Gisement(s, v) + a.Bruit(b_angle)));
      }
    }
  }
  if (jumeaux) t.Meme_Position(noms[static_cast<size_t>(n - 2)], "J");
  std::ofstream(dossier / "pts.cor", std::ios::binary) << t.Coordonnees() + partiels;
  std::ofstream(dossier / "mes.obs", std::ios::binary) << t.Observations();
  Calcul c;
  c.unite = t.unite;
  if (bruite) c.chiffres = 6;
  c.departs = {noms[static_cast<size_t>(a.Entier(connus))], noms[static_cast<size_t>(a.Entier(n))]};
  return c;
}

// A traverse of `n` stations, the first two known, each with a round on its neighbours and
// the distance and height difference to the next: the loading orients one round after the
// other, and the computation from the second station goes down the line.
Calcul Traverse(const fs::path& dossier, int n) {
  Terrain t;
  std::vector<std::string> noms;
  for (int i = 0; i < n; ++i) {
    noms.push_back("T" + std::to_string(i));
    t.Point(noms.back(), 1000 + 150.0 * i, 2000 + 40.0 * std::sin(0.3 * i), 100 + 0.5 * (i % 7), i < 2);
  }
  for (int i = 0; i < n; ++i) {
    std::vector<std::string> cibles;
    if (i > 0) cibles.push_back(noms[static_cast<size_t>(i - 1)]);
    if (i + 1 < n) cibles.push_back(noms[static_cast<size_t>(i + 1)]);
    t.Tour(noms[static_cast<size_t>(i)], cibles, 0.1 * i);
    if (i + 1 < n) {
      t.Distance_Horizontale(noms[static_cast<size_t>(i)], noms[static_cast<size_t>(i + 1)]);
      t.Denivelee(noms[static_cast<size_t>(i)], noms[static_cast<size_t>(i + 1)]);
    }
  }
  std::ofstream(dossier / "pts.cor", std::ios::binary) << t.Coordonnees();
  std::ofstream(dossier / "mes.obs", std::ios::binary) << t.Observations();
  Calcul c;
  c.departs = {"T1"};
  return c;
}

// One station and target repeated: many sights of one pair and of the pair back, one of
// them oriented, and a station aiming at itself.
Calcul Paire_Repetee(const fs::path& dossier, int n) {
  Terrain t;
  t.Point("A", 0, 0, 10, true);
  t.Point("B", 0, 500, 11, true);
  t.Point("P", 400, 300, 13);
  t.Tour("A", {"B", "P"});
  for (int k = 0; k < n; ++k) t.Ligne(5, "A", "P", t.Grades(t.Gisement("A", "P") - 0.37 + 1e-6 * k));
  for (int k = 0; k < n / 2; ++k) t.Ligne(7, "P", "A", t.Grades(1.0 + 1e-6 * k));
  for (int k = 0; k < 5; ++k) t.Ligne(5, "P", "P", 3.0 * k);
  t.Distance_Horizontale("A", "P");
  t.Denivelee("P", "A");
  std::ofstream(dossier / "pts.cor", std::ios::binary) << t.Coordonnees();
  std::ofstream(dossier / "mes.obs", std::ios::binary) << t.Observations();
  Calcul c;
  c.departs = {"A", "P"};
  return c;
}

Calcul Copie(const fs::path& source, const fs::path& dossier, const std::string& projet,
             const std::vector<std::string>& departs) {
  for (const auto& e : fs::directory_iterator(source))
    if (e.is_regular_file()) fs::copy_file(e.path(), dossier / e.path().filename(), fs::copy_options::overwrite_existing);
  Calcul c;
  c.projet = projet;
  c.departs = departs;
  return c;
}

Calcul Grille(const fs::path& dossier, int n) {
  grille_zav::Ecrit_Grille(dossier, n, "pts.cor", "mes.obs");
  Calcul c;
  c.departs = {grille_zav::Nom(0, 0)};
  return c;
}

struct Cas_Empreinte {
  std::string nom;
  std::function<Calcul(const fs::path&)> prepare;
  const char* attendue;  // hashes of the ".new", the listing and the account
};

void PrintTo(const Cas_Empreinte& c, std::ostream* o) { *o << c.nom; }

std::vector<Cas_Empreinte> Table_Empreintes() {
  std::vector<Cas_Empreinte> t = {
      {"exemple", [](const fs::path& d) { return Copie(fs::path(QUILOM_EXEMPLES) / "reseau", d, "approche.qlx", {"S1"}); },
       "da4c500db5409b94 58d747c38b0784f4 82b893247a67a3a4"},
      {"reseau_essai",
       [](const fs::path& d) { return Copie(fs::path(QUILOM_TEST_DATA) / "reseau", d, "approche.qlx", {"A1", "D4"}); },
       "11d4fa676c10d710 61b1b44a3de90a5c b680fce1fc5a9b78"},
      {"grille_12", [](const fs::path& d) { return Grille(d, 12); }, "29744408fdff6b74 329321db5829aa95 9fec49ef02b291a7"},
      {"grille_40", [](const fs::path& d) { return Grille(d, 40); }, "d5eb9c1906ca0d74 7f63e2f3879d4655 3a1e749de29cef71"},
      {"traverse_300", [](const fs::path& d) { return Traverse(d, 300); }, "7691e3510d344ed0 a02f55c725837274 56d923e0e97e917d"},
      {"paire_repetee_400", [](const fs::path& d) { return Paire_Repetee(d, 400); }, "c832e83a8f6e1542 0b1f6c32f38d7a7c 435ddf4ae87a4a59"},
  };
  const char* aleatoires[] = {
      "b51f19e51dad7a1f af5296f1b5516bfd d74c8b109ea82be4",
      "d6b1f527f1da7e97 296c7e8e1ce2731a 0ab0b52cbf4c30e3",
      "2678345984284890 b4fcc83046fc657c d2c9ca9658eb22c4",
      "15e9fe0ed2910f3a 14e4c0421f808309 4ce60e7aff32978e",
      "8ec1bb2e1209436c 5dae070ea51b7a30 bd96b43ca250f6a5",
      "8375e4b29efbb753 1943e13d164693c4 ac48dc5d9af0bc28",
      "4931d6b6c6882f40 8261d7dbc5a1ba79 fd533eb75f955b78",
      "a3f916fd60f8da6a d593dd5504cac54c 16e088168087a5d8",
      "c7e878f28b7630f3 a5e1e47ae732f831 a14ce7418db081ad",
      "16cc0a825f53501c dab0e3569032e502 02dcece5c692892d",
      "c83cac9d83f8edd3 0b207ef12f250de7 314f6937919d9d3e",
      "a5f209905a67a419 49eca333b7d4e561 3c7cf6d461d75665",
      "bb37b2bcc1511eab 52c2a238cddf27cd 5eec067c27daf48f",
      "a7d44acbc77ba2c2 ebe2ae12458bd390 c228493f6b3c17b0",
      "a575bed6e6d3e816 f3deab21af2ff210 5a0123814cac55b6",
      "9e55266dc39030a7 99b739694e13427e aaffc01bd283d012",
      "cf9bb09e284a5ab9 195633b472bc984c 85473a99e08b8e33",
      "c3c22d96d39def5c afc000298dd0c88d 7c80f0d5d1b97712",
      "d85e8533bd6bac51 8f88d3f629b0b8a2 7ff4b8f1f2a18bd9",  // its second departure is no point: a red line
      "d8ca8ebfb368eb8d 1dfd1799a1d91bf7 f4d2b7dd4126da4c",
      "87042b32e4dc8831 5f09d2a79f8985ca c141b28cf16f7f17",
      "64a30a4ffac87dfd 5f11eccfd0481511 6d7a7328a9e31aca",
      "a4b8aef75da8fc50 df566af706fd08ed 0614ef8ba238b8ef",
      "0e7bb5384eda7eac 4a5afc1dcd6d3e0c 3d28195f0c5d140b",
      "701f53e8e802b73f a4231e3707aca013 b5d6f2cff608491f",
      "9ca16b4dc30e1c28 6c430197a04fd853 9ae9acec9021d157",
      "f2081d3bc89d28a7 5e50be35c5d12629 0ab9994eba11193f",
      "0346a6e3cc83f84f bdd621cbe4abdf08 a023c6a0daa1adaa",
      "5406e993996d19c9 a4928ca7f37e0818 77a5a04b3abf29df",
      "60f6f52a5c50bf99 526c4ed8a4f5c07c 7e73c14563344826",
      "c698719ef3eba9c4 5c2096591583e9d5 c25d92606230f005",
      "a71d49e7494216b0 b2427f4fd660a774 fe0921147e63b11d",
  };
  for (uint64_t k = 0; k < std::size(aleatoires); ++k)
    t.push_back({"aleatoire_" + std::to_string(k), [k](const fs::path& d) { return Reseau_Aleatoire(d, 1000 + k); },
                 aleatoires[k]});
  const char* bruites[] = {
      "c1a9febec2dfa519 15f77bd7a47a7c19 e8f254d4570be39c",
      "d0c7c0d3007f2020 f3392f7a4f6fb602 b0c3103b59584622",
      "6ece6b6d26ca35c6 bae074828a008123 bf5ea571b40fd662",
      "552efa620a16773a 574b707f23118c4d 6c33f4db6112c784",
      "699a73b8a0d095c0 0211d6b0b80fd79e b8cca7e412326080",
      "cf7f0d9fc7fa8949 50131bbc58f6f7e0 bf4fb2b56bfacd1e",
      "e67ac352bf6a72b0 ea91834b7541cd5e 7917386ab9da98e4",
      "83f6bdfe5f274fe8 e936b2a5ab2faa2f e9b417627a82d597",
      "3126eff2f12209fd 77ca483a9e1a2181 23b25dd8af8d1a26",  // its departure levels points it cannot place: no box
      "ef4aa6fcc9201e55 8ef7e9363b9ad891 3bfb2d058d8d761f",
      "5c6ccdce4482ccdc d409b1c99e68b2b7 15b5c28d6a28534a",
      "f2657ca20b9359fd 520e40a9fa01b1a0 5493320c46cb7d98",
      "d8ddad1f040e345f bb293c45ec840088 cfc3073f141dc8fa",
      "7a8ca5298d422ff0 60ac189894372ac4 9aa5fcc5eb462df8",
      "fe5d54479722236d 110754797247afbb 90d92f0a8792dde1",
      "cb7c646731e40eb1 b7b052e5b18713ea fcab02608dac87e7",
      "f5e1296fe9352f27 f4ddf685f0504404 3e5c8106d011f0be",
      "5784838fb0306205 0eeeb49630bc7918 7622000a54cf221f",
      "4b556506ec1b7d64 c476dd699b4f1443 5f587bbc8419dde0",
      "36e4db6724d7bfc8 e95566476a2a635f dbb6886040439142",
      "243bfea3203699a6 93b7581eb3f1abe4 b7438ec33fd4fcd3",
      "eca9f48e0bbed73b efa72ea9e1f20de2 e986fb734ec7b30a",
      "0ae1d9f211f2d322 53ab4f7214591b29 34b652fa9738bcf8",
      "167b037e2942eb12 1a710bab9a7573c6 8b898e708bf3aba9",
      "d8046fb6cf18028e 2a30bc19f072d7bf 22f4a1673df06ea2",
      "38d912377226e532 c597e0cf246b1d8e 264c58ebfdf21df8",
      "0cef13349a924155 b9d21defcf3b2d9a f39d1d1635494272",
      "014a60fda6ab8998 55a689658a683fbe a661a7858fbf3b2e",
      "130d99f8a79b9034 6319f414f5df6e34 6366b71eeb571c62",
      "836b7da32f1bec05 3a1c9da8636229c8 3ae6bed507656320",
      "15cb0e0f858217d7 60a6f4619da3565f 0221a2a76bd2952f",
      "e0ff05e1b38a6800 b71edab6b82310f0 573555256ec6615a",
  };
  // Drawn from 5000 on; the three whose departure completes nothing are left out.
  uint64_t graine = 5000;
  for (uint64_t k = 0; k < std::size(bruites); ++k, ++graine) {
    if (graine == 5002 || graine == 5013) ++graine;
    if (graine == 5014) ++graine;
    t.push_back({"bruite_" + std::to_string(k),
                 [graine](const fs::path& d) { return Reseau_Aleatoire(d, graine, true); }, bruites[k]});
  }
  return t;
}

class Empreintes_Zav : public ::testing::TestWithParam<Cas_Empreinte> {};

TEST_P(Empreintes_Zav, Memes_Sorties_Octet_Pour_Octet) {
  const Cas_Empreinte& c = GetParam();
  Dossier_Test dossier;
  const Calcul calcul = c.prepare(dossier.Chemin());
  int calcules = 0;
  EXPECT_EQ(Empreintes(dossier.Chemin(), calcul, calcules), c.attendue);
  EXPECT_GT(calcules, 0);  // every case computes
}

INSTANTIATE_TEST_SUITE_P(Reseaux, Empreintes_Zav, ::testing::ValuesIn(Table_Empreintes()),
                         [](const ::testing::TestParamInfo<Cas_Empreinte>& i) { return i.param.nom; });

}  // namespace
