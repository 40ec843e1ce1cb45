// Runs of the adjustment program in what the system and the editors do to a person's
// files: a run ended by the system while it writes its listing, files saved by an editor
// that puts a byte-order mark at their start.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Arret_Systeme.h"
#include "Calcul.h"
#include "Chantier.h"
#include "Outils_Test.h"

namespace {

std::string Exemple(const std::string& nom) {
  return Dossier_Test::Lit_Fichier(fs::path(QUILOM_TEST_DATA) / "reseau" / nom);
}

struct Route_Systeme : ::testing::Test {
  Dossier_Test dossier;
  Interface_Test ui;

  // A new start of the program, then "calcul" with the three names typed.
  Statut_Calcul Lance(const std::string& cor, const std::string& obs, const std::string& sortie) {
    auto d = std::make_unique<Donnees>();
    Initialise_Globales(*d, [](const char*) -> const char* { return nullptr; });
    d->DossierCourant = dossier.Chemin();
    d->NomChantier = "chantier.qlx";
    ui = Interface_Test();
    Demande_Calcul q;
    q.Coordonnees = cor;
    q.Observations = obs;
    q.Sortie = sortie;
    return BBCalculClick(*d, ui, q);
  }
  std::vector<std::string> Noms() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(dossier.Chemin())) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }
};

TEST_F(Route_Systeme, Marque_Utf8_Au_Debut_Des_Fichiers) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "sans"), Statut_Calcul::Termine);
  const std::string marque = "\xEF\xBB\xBF";
  dossier.Ecrit("marque.cor", marque + Exemple("reseau.cor"));
  dossier.Ecrit("marque.obs", marque + Exemple("reseau.obs"));
  ASSERT_EQ(Lance("marque.cor", "marque.obs", "avec"), Statut_Calcul::Termine) << ::testing::PrintToString(ui.Boites);
  EXPECT_EQ(dossier.Lit("avec.new"), dossier.Lit("sans.new"));
  EXPECT_EQ(dossier.Lit("avec.qlm").find("Erreur de lecture"), std::string::npos);
}

#ifndef _WIN32

TEST_F(Route_Systeme, Listing_D_Un_Calcul_Arrete_Retire_Au_Calcul_Suivant) {
  dossier.Ecrit("reseau.cor", Exemple("reseau.cor"));
  dossier.Ecrit("reseau.obs", Exemple("reseau.obs"));
  ASSERT_TRUE(Arrete_Pendant([this] {
    Arret_A_L_Ecriture arret("res.qlm");
    Lance("reseau.cor", "reseau.obs", "res");
  }));
  // The inputs, the project and the listing begun.
  ASSERT_EQ(Noms().size(), 4u) << ::testing::PrintToString(Noms());
  ASSERT_EQ(Lance("reseau.cor", "reseau.obs", "res"), Statut_Calcul::Termine);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"chantier.qlx", "new", "res.new", "res.qlm", "res.svg", "reseau.cor", "reseau.obs"}));
}

#endif

}  // namespace
