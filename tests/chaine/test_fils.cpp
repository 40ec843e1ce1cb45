// The results of a run do not depend on the threads of the solver: the example survey and
// a grid survey, adjusted with precisions and ellipsoids on 1, 2, 3 and 8 threads and with
// the solver's own choice, write the same listing, ".new", copies of the observation files,
// block file, frame files and saved inverse, byte for byte. They are also the bytes the
// solver wrote before its work was shared between threads: the hashes below were taken
// from that solver, on these same inputs.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Chaine.h"
#include "Exemple.h"
#include "Grille.h"
#include "Noyaux.h"
#include "Outils_Test.h"
#include "Sorties_Test.h"

namespace {

namespace fs = std::filesystem;

using sorties_test::Empreinte;
using sorties_test::Fichiers;
using sorties_test::Noms;
using sorties_test::Sorties;

struct Cas_Fils {
  std::string Nom;
  // Writes the inputs of the survey into the folder and names its project.
  std::string (*Prepare)(const fs::path& dossier);
  chaine::Options_Quilom Options;
  size_t Sorties;        // files the run writes
  const char* Attendue;  // hash of the outputs but the drawing, from the solver before it had threads
};

std::string Prepare_Exemple(const fs::path& dossier) {
  Copie_Exemple_Livre(dossier);
  return exemple::Projet_Quilom;
}

// 300 points: 900 unknowns, about twenty blocks of columns for the threads to share.
std::string Prepare_Grille(const fs::path& dossier) {
  const terrain::Reseau r = grille::Reseau(10, 2);
  grille::Ecrit_Entrees(dossier, r, terrain::Bruits{});
  if (!chaine::Importe_Et_Enregistre(dossier, r.Instruments, grille::Imprime).Termine) return "";
  if (!chaine::Charge_Et_Exporte(dossier, grille::Imprime, grille::Export).Termine) return "";
  if (!chaine::Calcule_Zav(dossier, grille::Projet_Zav, grille::Depart).Termine()) return "";
  return grille::Projet_Quilom;
}

void PrintTo(const Cas_Fils& c, std::ostream* o) { *o << c.Nom; }

class Fils : public ::testing::TestWithParam<Cas_Fils> {};

TEST_P(Fils, Memes_Sorties_Quel_Que_Soit_Le_Nombre_De_Fils) {
  const Cas_Fils& c = GetParam();
  Dossier_Test dossier;
  const std::string projet = c.Prepare(dossier.Chemin());
  ASSERT_FALSE(projet.empty());
  const std::map<std::string, std::string> entrees = Fichiers(dossier.Chemin());

  std::map<std::string, std::string> premieres;
  for (const int fils : {1, 2, 3, 8, 0}) {
    SCOPED_TRACE("threads " + std::to_string(fils));
    // Each run from the same inputs: the earlier run's outputs are removed, its inputs
    // put back (the project is rewritten by every run).
    for (const auto& e : fs::directory_iterator(dossier.Chemin())) fs::remove_all(e.path());
    for (const auto& [nom, octets] : entrees) dossier.Ecrit(nom, octets);
    chaine::Options_Quilom o = c.Options;
    o.Fils = fils;
    const chaine::Resultat_Quilom q = chaine::Compense_Quilom(dossier.Chemin(), projet, o);
    ASSERT_EQ(q.Statut, "Termine") << ::testing::PrintToString(q.Boites);
    EXPECT_EQ(q.Code_Sortie, 0);
    const std::map<std::string, std::string> sorties = Sorties(entrees, Fichiers(dossier.Chemin()));
    EXPECT_EQ(sorties.size(), c.Sorties) << ::testing::PrintToString(Noms(sorties));
    if (premieres.empty()) {
      premieres = sorties;
      // The hashes were taken with the vector kernels; the portable ones round otherwise.
      // The drawing came after them: the files that were there before keep their hash.
      if (Noyaux_Avx2()) {
        std::map<std::string, std::string> avant_dessin = sorties;
        for (auto it = avant_dessin.begin(); it != avant_dessin.end();)
          it = it->first.ends_with(".svg") ? avant_dessin.erase(it) : std::next(it);
        EXPECT_EQ(Empreinte(avant_dessin), c.Attendue);
      }
      continue;
    }
    ASSERT_EQ(sorties.size(), premieres.size());
    for (const auto& [nom, octets] : sorties) {
      const auto p = premieres.find(nom);
      ASSERT_NE(p, premieres.end()) << nom;
      EXPECT_TRUE(octets == p->second) << nom << " differs from the one-thread run";
    }
  }
}

const Cas_Fils Table_Fils[] = {
    // The listing, the ".new", the copies of the four observation files, the block file,
    // the scanner's frame file and the drawing.
    {"exemple", Prepare_Exemple, {true, true, false, 0}, 9, "b97e999e4779525d"},
    // The listing, the ".new", the copy of the field book's export, the saved inverse and
    // the drawing.
    {"grille", Prepare_Grille, {true, true, true, 0}, 5, "232df1f8b688c3c3"},
};

INSTANTIATE_TEST_SUITE_P(Chantiers, Fils, ::testing::ValuesIn(Table_Fils),
                         [](const ::testing::TestParamInfo<Cas_Fils>& i) { return i.param.Nom; });

}  // namespace
