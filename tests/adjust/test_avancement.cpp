// The stages a run shows on the status bar: every one of them is in the list that the
// window sizes its panel from, with a share done of at most " 100 %".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "Avancement.h"
#include "Calcul.h"
#include "Chantier.h"
#include "Outils_Test.h"

namespace {

// Every text the stage panel received.
class Interface_Etapes : public Interface_Test {
 public:
  std::set<std::string> Textes;
  void Panneau(int numero, const std::string& texte) override {
    Interface_Test::Panneau(numero, texte);
    if (numero == Panneau_Etape) Textes.insert(texte);
  }
};

// The stage of `texte`, without its share done (" 57 %"); false when the share is not a
// whole number from 0 to 100.
bool Etape_De(const std::string& texte, std::string& etape) {
  etape = texte;
  if (texte.size() < 2 || texte.compare(texte.size() - 2, 2, " %") != 0) return true;
  const size_t blanc = texte.rfind(' ', texte.size() - 3);
  if (blanc == std::string::npos) return false;
  const std::string part = texte.substr(blanc + 1, texte.size() - 3 - blanc);
  if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
      }))
    return false;
  etape = texte.substr(0, blanc);
  return std::stoi(part) <= 100;
}

struct Cas_Etapes {
  const char* nom;
  bool compenser, inverser;
  int recalculs;  // "Recalculer" answered at the review this many times first
};

void PrintTo(const Cas_Etapes& c, std::ostream* o) { *o << c.nom; }

class Etapes_Montrees : public ::testing::TestWithParam<Cas_Etapes> {};

TEST_P(Etapes_Montrees, Toutes_Dans_La_Liste_Du_Panneau) {
  const Cas_Etapes& c = GetParam();
  Dossier_Test dossier;
  Copie_Exemple_Livre(dossier.Chemin());
  Donnees d;
  Interface_Etapes ui;
  d.DossierCourant = dossier.Chemin();
  Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
  d.NomChantier = "reseau.qlx";
  ASSERT_TRUE(Lit_Config(d, ui));
  ui.Reponses_Revue.assign(static_cast<size_t>(c.recalculs), Choix_Revue::Recalculer);
  Demande_Calcul q;
  q.Coordonnees = d.NomCoordonnees;
  q.Observations = d.NomObservations;
  q.Sortie = "res";
  q.Compenser = c.compenser;
  q.Inverser = c.inverser;
  ASSERT_EQ(BBCalculClick(d, ui, q), Statut_Calcul::Termine) << ::testing::PrintToString(ui.Boites);
  const std::set<std::string> liste(std::begin(Etapes_Du_Calcul), std::end(Etapes_Du_Calcul));
  std::set<std::string> vues;
  for (const std::string& t : ui.Textes) {
    std::string etape;
    EXPECT_TRUE(Etape_De(t, etape)) << t;
    EXPECT_EQ(liste.count(etape), 1u) << "« " << t << " » is not in the list of the stages";
    vues.insert(etape);
  }
  // The run went through its stages.
  for (const char* etape : {"lecture des coordonnées", "préparation", "équations", "revue des résidus"})
    EXPECT_EQ(vues.count(etape), 1u) << etape << " " << ::testing::PrintToString(ui.Textes);
  if (c.inverser) {
    EXPECT_EQ(vues.count("ellipsoïdes"), 1u) << ::testing::PrintToString(ui.Textes);
  }
}

INSTANTIATE_TEST_SUITE_P(Exemple, Etapes_Montrees,
                         ::testing::Values(Cas_Etapes{"Compensation_Et_Inverse", true, true, 0},
                                           Cas_Etapes{"Compensation_Recalculee", true, false, 2},
                                           Cas_Etapes{"Residus_Avant_Compensation", false, false, 0}),
                         [](const ::testing::TestParamInfo<Cas_Etapes>& i) { return std::string(i.param.nom); });

}  // namespace
