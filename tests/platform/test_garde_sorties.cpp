// The guard of the outputs: the files a run reads and the outputs it writes, and for each
// output whether it would replace one of them, whatever the name that reaches the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Dossier_Plateforme.h"
#include "Formate.h"
#include "Garde_Sorties.h"

namespace fs = std::filesystem;
using plateforme::Garde_Sorties;

namespace {

// The kinds of a run of the adjustment program, for the cases.
enum : int { Projet = 1, Listing, New, Inverse, Copie, Repere };

constexpr const char* Modele = "%s remplacerait %s";

// One step of a run: a file read (`sorte` Lecture, or an output's kind for a file that the
// output rewrites in place), or an output asked for.
struct Pas {
  bool sortie;
  int sorte;
  std::string nom;
};
Pas Lu(const std::string& nom, int sorte = Garde_Sorties::Lecture) { return {false, sorte, nom}; }
Pas Ecrit(int sorte, const std::string& nom) { return {true, sorte, nom}; }

struct Cas_Garde {
  const char* nom;
  std::vector<std::string> fichiers;  // existing before the run
  std::vector<Pas> pas;               // every output but the last is accepted
  // The last output is refused naming itself and this file; empty when it is accepted.
  std::string remplace;
  // Made before the run: a symbolic link (to a file or a folder) or a hard link, to a file
  // of the folder.
  enum Genre_Lien { Aucun, Symbolique, Dossier_Symbolique, Physique } lien;
  std::string lien_nom, lien_cible;
};

Cas_Garde Cas(const char* nom, std::vector<std::string> fichiers, std::vector<Pas> pas, std::string remplace,
              Cas_Garde::Genre_Lien lien = Cas_Garde::Aucun, std::string lien_nom = {}, std::string lien_cible = {}) {
  return {nom, std::move(fichiers), std::move(pas), std::move(remplace), lien, std::move(lien_nom),
          std::move(lien_cible)};
}

// The main files, the project and the listing of a run of the adjustment program.
std::vector<Pas> Debut(std::vector<Pas> suite, const std::string& coordonnees = "data.cor") {
  std::vector<Pas> p = {Lu(coordonnees), Lu("data.obs"), Ecrit(Projet, "essai.qlx")};
  p.insert(p.end(), suite.begin(), suite.end());
  return p;
}

const std::vector<std::string> Donnees = {"data.cor", "data.obs"};

class Garde_Test : public ::testing::TestWithParam<Cas_Garde> {};

TEST_P(Garde_Test, Repond_Pour_La_Derniere_Sortie) {
  const Cas_Garde& c = GetParam();
  Dossier dossier;
  for (const std::string& f : c.fichiers) dossier.Ecrit(f, f + "\r\n");
  std::error_code ec;
  switch (c.lien) {
    case Cas_Garde::Aucun:
      break;
    case Cas_Garde::Symbolique:
      fs::create_symlink(dossier.p / c.lien_cible, dossier.p / c.lien_nom, ec);
      break;
    case Cas_Garde::Dossier_Symbolique:
      fs::create_directory_symlink(c.lien_cible, dossier.p / c.lien_nom, ec);
      break;
    case Cas_Garde::Physique:
      fs::create_hard_link(dossier.p / c.lien_cible, dossier.p / c.lien_nom, ec);
      break;
  }
  if (ec) GTEST_SKIP() << "no such link here: " << ec.message();
  Garde_Sorties g;
  std::string reponse;
  for (size_t i = 0; i < c.pas.size(); ++i) {
    const Pas& p = c.pas[i];
    if (!p.sortie) {
      g.Lit(dossier.p / p.nom, p.sorte);
      continue;
    }
    reponse = g.Sortie(dossier.p / p.nom, p.sorte, Modele);
    if (i + 1 < c.pas.size()) {
      ASSERT_EQ(reponse, "") << p.nom;
    }
  }
  ASSERT_TRUE(c.pas.back().sortie);
  const std::string attendu =
      c.remplace.empty() ? ""
                         : plateforme::Formate(Modele, {(dossier.p / c.pas.back().nom).lexically_normal().string(),
                                                        (dossier.p / c.remplace).lexically_normal().string()});
  EXPECT_EQ(reponse, attendu);
  // Whatever kind the file it would replace is known under, the guard tells that it refuses
  // the output (what the run gives its bytes back to).
  EXPECT_EQ(g.Refuserait(dossier.p / c.pas.back().nom, c.pas.back().sorte), !c.remplace.empty());
  // A refused output is not taken as known: asked once more, it is refused again.
  if (!c.remplace.empty()) {
    EXPECT_EQ(g.Sortie(dossier.p / c.pas.back().nom, c.pas.back().sorte, Modele), attendu);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Garde_Test,
    ::testing::Values(
        Cas("Noms_Sans_Conflit", Donnees, Debut({Ecrit(Listing, "res.qlm"), Ecrit(New, "res.new")}), ""),
        Cas("Listing_Sur_Les_Coordonnees_Autre_Casse", Donnees, Debut({Ecrit(Listing, "DATA.COR")}), "data.cor"),
        Cas("Listing_Sur_Les_Observations", Donnees, Debut({Ecrit(Listing, "data.obs")}), "data.obs"),
        Cas("Listing_Sur_Le_Projet", Donnees, Debut({Ecrit(Listing, "essai.qlx")}), "essai.qlx"),
        // The listing and the ".new" would be one file.
        Cas("New_Sur_Le_Listing", Donnees, Debut({Ecrit(Listing, "res.new"), Ecrit(New, "res.new")}), "res.new"),
        // A chained run whose ".new" would be its own coordinate file (absent: one by the
        // case of its letters only): the coordinate file would lose its comments and its
        // tied points their given values.
        Cas("New_Sur_Ses_Coordonnees_Absentes_Autre_Casse", Donnees,
                  Debut({Ecrit(Listing, "SUITE.qlm"), Ecrit(New, "SUITE.new")}, "suite.new"), "suite.new"),
        Cas("Autre_New_Accepte", Donnees,
                  Debut({Ecrit(Listing, "suite2.qlm"), Ecrit(New, "suite2.new")}, "suite.new"), ""),
        // The project would replace an input file; so would the list of unknowns.
        Cas("Projet_Sur_Les_Coordonnees", Donnees, {Lu("suite.new"), Lu("data.obs"), Ecrit(Projet, "suite.new")},
                  "suite.new"),
        Cas("Inverse_Sur_Les_Observations", Donnees,
                  {Lu("data.cor"), Lu("##invers##.mat"), Ecrit(Projet, "essai.qlx"), Ecrit(Listing, "res.qlm"),
                   Ecrit(New, "res.new"), Ecrit(Inverse, "##INVERS##.MAT")},
                  "##invers##.mat"),
        Cas("Sans_Inverse_Rien_Ne_Le_Remplace", Donnees,
                  {Lu("data.cor"), Lu("##invers##.mat"), Ecrit(Projet, "essai.qlx"), Ecrit(Listing, "res.qlm"),
                   Ecrit(New, "res.new")},
                  ""),
        // The same file under another name.
        Cas("Listing_Lien_Symbolique_Des_Observations", Donnees, Debut({Ecrit(Listing, "lien.qlm")}),
                  "data.obs", Cas_Garde::Symbolique, "lien.qlm", "data.obs"),
        Cas("Listing_Lien_Physique_Des_Coordonnees", Donnees, Debut({Ecrit(Listing, "dur.qlm")}), "data.cor",
                  Cas_Garde::Physique, "dur.qlm", "data.cor"),
        // A copy into a folder "new" that is the folder itself would replace its source.
        Cas("Copie_Par_Un_Dossier_Lien_Sur_Sa_Source", {"o.obs"},
                  {Lu("o.obs"), Ecrit(Listing, "l.qlm"), Ecrit(Copie, "new/o.obs")}, "o.obs",
                  Cas_Garde::Dossier_Symbolique, "new", "."),
        Cas("Copie_D_Un_Fichier_Lu_Deux_Fois", {"o.obs"},
                  {Lu("o.obs"), Lu("o.obs"), Ecrit(Copie, "new/o.obs"), Ecrit(Copie, "new/o.obs")}, ""),
        // A frame file is rewritten in place, unless the run read it as something else too
        // (an observation file) or another output is that file.
        Cas("Repere_Recrit_En_Place", {"r1.xyz"}, Debut({Lu("r1.xyz", Repere), Ecrit(Repere, "r1.xyz")}), ""),
        Cas("Deux_Reperes_D_Un_Fichier", {"r1.xyz"},
                  Debut({Lu("r1.xyz", Repere), Lu("R1.XYZ", Repere), Ecrit(Repere, "r1.xyz"), Ecrit(Repere, "R1.xyz")}),
                  ""),
        Cas("Repere_Lu_Aussi_Comme_Une_Observation", {"r1.xyz"},
                  {Lu("R1.XYZ"), Lu("r1.xyz", Repere), Ecrit(Repere, "r1.xyz")}, "R1.XYZ"),
        Cas("Repere_Qui_Est_Le_Listing", {"r1.xyz"},
                  Debut({Ecrit(Listing, "r1.xyz"), Lu("r1.xyz", Repere), Ecrit(Repere, "r1.xyz")}), "r1.xyz"),
        // The project named like a frame file that the run reads to rewrite it.
        Cas("Projet_Sur_Un_Repere", {"data.cor", "data.obs", "scan.xyz"},
                  {Lu("data.cor"), Lu("data.obs"), Lu("scan.xyz", Repere), Ecrit(Projet, "scan.xyz")}, "scan.xyz"),
        // The project written a second time by the same run.
        Cas("Projet_Ecrit_Deux_Fois", Donnees, Debut({Ecrit(Listing, "res.qlm"), Ecrit(Projet, "essai.qlx")}),
                  ""),
        // A file name with a folder of its own, written with '..'.
        Cas("Listing_Par_Un_Detour", Donnees, Debut({Ecrit(Listing, "sous/../data.cor")}), "data.cor")),
    [](const ::testing::TestParamInfo<Cas_Garde>& i) { return std::string(i.param.nom); });

// The listing is asked for before the included files are read: once they are, the guard
// names the first output that would now replace one of them.
TEST(Garde_Sorties, Revoit_Les_Sorties_Apres_Les_Inclusions) {
  Dossier dossier;
  dossier.Ecrit("data.cor", "@inclus\r\n");
  dossier.Ecrit("inclus.cor", "1 A 0 0 0 0 0\r\n");
  Garde_Sorties g;
  g.Lit(dossier.p / "data.cor");
  ASSERT_EQ(g.Sortie(dossier.p / "essai.qlx", Projet, "projet %s sur %s"), "");
  ASSERT_EQ(g.Sortie(dossier.p / "INCLUS.COR", Listing, "listing %s sur %s"), "");
  ASSERT_EQ(g.Sortie(dossier.p / "res.new", New, "new %s sur %s"), "");
  EXPECT_FALSE(g.Revoit().Refuse());
  g.Lit(dossier.p / "inclus.cor");
  const Garde_Sorties::Refus r = g.Revoit();
  EXPECT_EQ(r.Message, "listing " + (dossier.p / "INCLUS.COR").string() + " sur " + (dossier.p / "inclus.cor").string());
  EXPECT_EQ(r.Sortie, Listing);
  EXPECT_TRUE(g.Connu(dossier.p / "Inclus.cor", Garde_Sorties::Lecture));
  EXPECT_FALSE(g.Connu(dossier.p / "essai.qlx", Garde_Sorties::Lecture));
  // A project written before the readers named it as a frame file: refused once they did.
  ASSERT_EQ(g.Sortie(dossier.p / "scan.xyz", Projet, "projet %s sur %s"), "");
  EXPECT_FALSE(g.Refuserait(dossier.p / "scan.xyz", Projet));
  g.Lit(dossier.p / "SCAN.XYZ", Repere);
  EXPECT_TRUE(g.Refuserait(dossier.p / "scan.xyz", Projet));
  EXPECT_FALSE(g.Refuserait(dossier.p / "res.new", New));
  // A new run starts from nothing.
  g.Efface();
  EXPECT_FALSE(g.Revoit().Refuse());
  EXPECT_EQ(g.Sortie(dossier.p / "inclus.cor", Listing, Modele), "");
}

}  // namespace
