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
      {"grille_12", [](const fs::path& d) { return Grille(d, 12); }, "29744408fdff6b74 c03542886099d5f1 9fec49ef02b291a7"},
      {"grille_40", [](const fs::path& d) { return Grille(d, 40); }, "d5eb9c1906ca0d74 08624f27a8e16625 3a1e749de29cef71"},
      {"traverse_300", [](const fs::path& d) { return Traverse(d, 300); }, "7691e3510d344ed0 c768e48103e47ce2 56d923e0e97e917d"},
      {"paire_repetee_400", [](const fs::path& d) { return Paire_Repetee(d, 400); }, "c832e83a8f6e1542 b8ecddb7768b5586 435ddf4ae87a4a59"},
  };
  const char* aleatoires[] = {
      "b51f19e51dad7a1f 6ce702aa218f3c9a d74c8b109ea82be4",
      "d6b1f527f1da7e97 e88a8d1d4282d97c 0ab0b52cbf4c30e3",
      "2678345984284890 585a802266af1e2a d2c9ca9658eb22c4",
      "15e9fe0ed2910f3a 7abc31d8a9f74db4 4ce60e7aff32978e",
      "8ec1bb2e1209436c 5244909893443113 bd96b43ca250f6a5",
      "8375e4b29efbb753 76161102efd5791f ac48dc5d9af0bc28",
      "4931d6b6c6882f40 dd786615ff0c5355 fd533eb75f955b78",
      "a3f916fd60f8da6a 0efb44edeffc3af6 16e088168087a5d8",
      "c7e878f28b7630f3 08e53ab22d52bc48 a14ce7418db081ad",
      "16cc0a825f53501c 783c2382fa768883 02dcece5c692892d",
      "c83cac9d83f8edd3 e79644e4863afe56 314f6937919d9d3e",
      "a5f209905a67a419 152c494408a28777 3c7cf6d461d75665",
      "bb37b2bcc1511eab 185108fe2b7c4e9b 5eec067c27daf48f",
      "a7d44acbc77ba2c2 bd0c6d241e3a9997 c228493f6b3c17b0",
      "a575bed6e6d3e816 d6902b1246105f01 5a0123814cac55b6",
      "9e55266dc39030a7 f47520cdb0ffa2a9 aaffc01bd283d012",
      "cf9bb09e284a5ab9 96914107bca4b6cb 85473a99e08b8e33",
      "c3c22d96d39def5c d0ada52840e269dc 7c80f0d5d1b97712",
      "d85e8533bd6bac51 76e63dfd11c818a6 7ff4b8f1f2a18bd9",  // its second departure is no point: a red line
      "d8ca8ebfb368eb8d d5cb3093325d372a f4d2b7dd4126da4c",
      "87042b32e4dc8831 e99ca0d310b8e526 c141b28cf16f7f17",
      "64a30a4ffac87dfd e6ca8edc08bc0b98 6d7a7328a9e31aca",
      "a4b8aef75da8fc50 4535510c00dee034 0614ef8ba238b8ef",
      "0e7bb5384eda7eac 30b090d4650a0384 3d28195f0c5d140b",
      "701f53e8e802b73f 239787004d40899a b5d6f2cff608491f",
      "9ca16b4dc30e1c28 8d50bf1802fe0b72 9ae9acec9021d157",
      "f2081d3bc89d28a7 6f55f93906e1e821 0ab9994eba11193f",
      "0346a6e3cc83f84f a228d922b28ac452 a023c6a0daa1adaa",
      "5406e993996d19c9 672b1b100ba42360 77a5a04b3abf29df",
      "60f6f52a5c50bf99 7fdbc939083afccb 7e73c14563344826",
      "c698719ef3eba9c4 99efccd53ff613ca c25d92606230f005",
      "a71d49e7494216b0 4f14a7bc27374359 fe0921147e63b11d",
  };
  for (uint64_t k = 0; k < std::size(aleatoires); ++k)
    t.push_back({"aleatoire_" + std::to_string(k), [k](const fs::path& d) { return Reseau_Aleatoire(d, 1000 + k); },
                 aleatoires[k]});
  const char* bruites[] = {
      "c1a9febec2dfa519 38d5f612b2e75c1f e8f254d4570be39c",
      "d0c7c0d3007f2020 646f4a2167c4ae74 b0c3103b59584622",
      "6ece6b6d26ca35c6 74100f3af979ab39 bf5ea571b40fd662",
      "552efa620a16773a dd1008c3cf5ea5f5 6c33f4db6112c784",
      "699a73b8a0d095c0 f407e765053652bf b8cca7e412326080",
      "cf7f0d9fc7fa8949 e45fc6cb11a11555 bf4fb2b56bfacd1e",
      "e67ac352bf6a72b0 309b8e6b338ec438 7917386ab9da98e4",
      "83f6bdfe5f274fe8 6a1c58742c3108b6 e9b417627a82d597",
      "3126eff2f12209fd 2e6de7e20dfee9d8 08c119b0a9e1f704",
      "ef4aa6fcc9201e55 d6308171a284ad78 3bfb2d058d8d761f",
      "5c6ccdce4482ccdc 39d6c94981ed813d 15b5c28d6a28534a",
      "f2657ca20b9359fd 3e51a4e05bab22c8 5493320c46cb7d98",
      "d8ddad1f040e345f fb0887c4e346a70f cfc3073f141dc8fa",
      "7a8ca5298d422ff0 47567f7a80f8c5af 9aa5fcc5eb462df8",
      "fe5d54479722236d f6a3785fb63fbc94 90d92f0a8792dde1",
      "cb7c646731e40eb1 e325271bee9eb3c3 fcab02608dac87e7",
      "f5e1296fe9352f27 b0a4ec0755128154 3e5c8106d011f0be",
      "5784838fb0306205 42acd69274215640 7622000a54cf221f",
      "4b556506ec1b7d64 c3073300db81a196 5f587bbc8419dde0",
      "36e4db6724d7bfc8 6d8cd9cd5feb9e55 dbb6886040439142",
      "243bfea3203699a6 85f8707105bdaefd b7438ec33fd4fcd3",
      "eca9f48e0bbed73b a30524de01800226 e986fb734ec7b30a",
      "0ae1d9f211f2d322 04698e2e5fdd2ecf 34b652fa9738bcf8",
      "167b037e2942eb12 4fe556549cf2bb07 8b898e708bf3aba9",
      "d8046fb6cf18028e e0f5ca2454f20f1c 22f4a1673df06ea2",
      "38d912377226e532 b81d23e24cbf9956 264c58ebfdf21df8",
      "0cef13349a924155 e4c7c68f2e51bb6a f39d1d1635494272",
      "014a60fda6ab8998 cbdc005e47a96562 a661a7858fbf3b2e",
      "130d99f8a79b9034 f9145c6adf352b70 6366b71eeb571c62",
      "836b7da32f1bec05 3cb7bc55f4cdac39 3ae6bed507656320",
      "15cb0e0f858217d7 23104610416cb3a3 0221a2a76bd2952f",
      "e0ff05e1b38a6800 82195f99d62c5121 573555256ec6615a",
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
