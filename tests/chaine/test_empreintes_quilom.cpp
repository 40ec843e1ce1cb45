// Every byte a whole run of quilom writes, held by its hash: the shipped example, the grid
// survey of the benchmarks (with the inverse, the ellipsoids, the full listing and the
// saved list of unknowns) and the same grid under a block of images with levelled frames,
// each on 1, 2 and 8 threads. Every file the run writes (listing, ".new", ".apx.new", the
// rewritten frame files, the copies in "new/", "##INVERS##.MAT") has its own hash, taken
// from the run as it was before its stages were shared between threads: a change of speed
// never changes a byte. The drawing ".svg", which came later, has its own too. The networks are held by known points and every point is
// observed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Chaine.h"
#include "Exemple.h"
#include "Grille_Quilom.h"
#include "Noyaux.h"
#include "Outils_Test.h"
#include "Sorties_Test.h"

namespace {

namespace fs = std::filesystem;

struct Fichier_Attendu {
  const char* Nom;
  const char* Empreinte;  // FNV-1a 64 of its bytes, the scratch folder's name replaced
};

struct Cas_Empreintes {
  std::string Nom;
  // Writes the inputs of the survey into the folder and names its project.
  std::string (*Prepare)(const fs::path& dossier);
  chaine::Options_Quilom Options;
  std::vector<Fichier_Attendu> Attendus;
};

void PrintTo(const Cas_Empreintes& c, std::ostream* o) { *o << c.Nom; }

std::string Prepare_Exemple(const fs::path& dossier) {
  for (const auto& e : fs::directory_iterator(fs::path(QUILOM_EXEMPLES) / "reseau"))
    fs::copy_file(e.path(), dossier / e.path().filename(), fs::copy_options::overwrite_existing);
  return exemple::Projet_Quilom;
}

// The project of the benchmark's survey: grades, 3 decimals, its origin given near the
// grid's first corner.
std::string Ecrit_Projet_Grille(const fs::path& dossier) {
  std::ofstream(dossier / "grille.qlx", std::ios::binary)
      << ("1\r\n1\r\n3\r\n 4.500000000E+01\r\n 1.250000000E-01\r\nbench.cor\r\nbench.obs\r\nbench\r\n"
          " 6.0000000000000000E+005 2.0000000000000000E+005 0.0000000000000000E+000\r\n"
          " 1.0000000000000000E+000\r\n");
  return "grille.qlx";
}

// 400 points: 1200 unknowns and the rounds, a few dozen blocks of columns.
constexpr int Points_Grille = 400;

std::string Prepare_Grille(const fs::path& dossier) {
  grille_quilom::Ecrit_Reseau(dossier, Points_Grille);
  return Ecrit_Projet_Grille(dossier);
}

std::string Prepare_Photo(const fs::path& dossier) {
  grille_quilom::Ecrit_Reseau(dossier, Points_Grille);
  grille_quilom::Ecrit_Images_Et_Reperes(dossier, Points_Grille);
  return Ecrit_Projet_Grille(dossier);
}

std::string Table(const std::map<std::string, std::string>& sorties) {
  std::ostringstream t;
  for (const auto& [nom, octets] : sorties)
    t << "         {\"" << nom << "\", \"" << sorties_test::Hex(Empreinte_Octets(octets)) << "\"},\n";
  return t.str();
}

class Empreintes_Quilom : public ::testing::TestWithParam<Cas_Empreintes> {};

TEST_P(Empreintes_Quilom, Memes_Octets_Sur_1_2_Et_8_Fils) {
  const Cas_Empreintes& c = GetParam();
  // The hashes were taken with the vector kernels; the portable ones round otherwise.
  const bool noyaux_vectoriels = Noyaux_Avx2() != nullptr;
  for (const int fils : {1, 2, 8}) {
    SCOPED_TRACE("threads " + std::to_string(fils));
    Dossier_Test dossier;
    const std::string projet = c.Prepare(dossier.Chemin());
    const std::map<std::string, std::string> entrees = sorties_test::Fichiers(dossier.Chemin());
    chaine::Options_Quilom o = c.Options;
    o.Fils = fils;
    const chaine::Resultat_Quilom q = chaine::Compense_Quilom(dossier.Chemin(), projet, o);
    ASSERT_EQ(q.Statut, "Termine") << ::testing::PrintToString(q.Boites);
    EXPECT_EQ(q.Code_Sortie, 0);
    const std::map<std::string, std::string> sorties =
        sorties_test::Sorties(entrees, sorties_test::Fichiers(dossier.Chemin()));
    std::map<std::string, std::string> attendus;
    for (const Fichier_Attendu& f : c.Attendus) attendus[f.Nom] = f.Empreinte;
    ASSERT_EQ(sorties_test::Noms(sorties), sorties_test::Noms(attendus)) << Table(sorties);
    if (!noyaux_vectoriels) continue;
    for (const auto& [nom, octets] : sorties)
      EXPECT_EQ(sorties_test::Hex(Empreinte_Octets(octets)), attendus[nom]) << nom << "\n" << Table(sorties);
  }
}

const Cas_Empreintes Table_Empreintes[] = {
    {"exemple",
     Prepare_Exemple,
     {true, true, true, 0, false},
     {
      {"##INVERS##.MAT", "e2e8320e3f6164ed"},
      {"new/mesures.obs", "4f28b842a8c3ab92"},
      {"new/nivellement.obs", "2f2c000e8c509ab5"},
      {"new/reseau.obs", "0aa4755ff1df2e61"},
      {"new/terrain.obs", "fa0bef8037e2e0bf"},
      {"reseau.apx.new", "4d7d31f97581a33a"},
      {"reseau.new", "cbf9b6d1aca80a00"},
      {"reseau.qlm", "0d12cef778e16230"},
      {"reseau.svg", "986507295f783c2d"},
      {"scan.xyz", "d96f664e48404add"},
     }},
    {"grille",
     Prepare_Grille,
     {true, true, true, 0, true},
     {
      {"##INVERS##.MAT", "c815f1d6b923df72"},
      {"bench.new", "b119497035f08aeb"},
      {"bench.qlm", "66e8e25f83fa7689"},
      {"bench.svg", "7e5468faee54e25b"},
      {"new/bench.obs", "5b52108b7763bd62"},
     }},
    {"photo",
     Prepare_Photo,
     {true, true, false, 0, false},
     {
      {"bench.apx.new", "3b3b7e6f81aab45c"},
      {"bench.new", "6e037d9fe98efd28"},
      {"bench.qlm", "68b167d65a35d053"},
      {"bench.svg", "be8921a196192433"},
      {"new/bench.obs", "5ea1442e39dff8cf"},
      {"t1.xyz", "867b2ee4fe53b973"},
      {"t10.xyz", "581c03b04611d129"},
      {"t11.xyz", "d370dc1c8ffe0ed7"},
      {"t12.xyz", "f9878c83b437f15a"},
      {"t13.xyz", "5205e1b0392ee309"},
      {"t14.xyz", "16ddc47bf208122a"},
      {"t15.xyz", "1256f2d09c19b139"},
      {"t16.xyz", "be4efb26dae76d0b"},
      {"t17.xyz", "a420030dbc151036"},
      {"t18.xyz", "f52746bcca5584ac"},
      {"t19.xyz", "e56bedbec4bf30b7"},
      {"t2.xyz", "a0746ecda78fb8c6"},
      {"t20.xyz", "6fefecb620aa0970"},
      {"t21.xyz", "e0adc5b314c2df79"},
      {"t22.xyz", "af100d67769df8f6"},
      {"t23.xyz", "7ae40a1910061e50"},
      {"t24.xyz", "64544251cba59c43"},
      {"t25.xyz", "9e73195d47322199"},
      {"t3.xyz", "b006848a4e96a808"},
      {"t4.xyz", "244caa5bbe68f268"},
      {"t5.xyz", "a10e469761c6618f"},
      {"t6.xyz", "76b78e08eece7627"},
      {"t7.xyz", "742bcfe138b5b944"},
      {"t8.xyz", "92ab58ebfa49d133"},
      {"t9.xyz", "9f19069bb7fc42fa"},
     }},
};

INSTANTIATE_TEST_SUITE_P(Sorties, Empreintes_Quilom, ::testing::ValuesIn(Table_Empreintes),
                         [](const ::testing::TestParamInfo<Cas_Empreintes>& i) { return i.param.Nom; });

}  // namespace
