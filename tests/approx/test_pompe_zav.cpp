// The computation from a departure point lets the window's events through between the
// points, never more often than Intervalle_Pompe, and stops at once when the person asks:
// nothing more in the account, the points completed so far kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Calcul_Depart.h"
#include "Grille_Zav.h"
#include "Initialisation.h"
#include "Outils_Zav.h"

namespace {

using Horloge = std::chrono::steady_clock;

// A window that takes 0.1 ms to show each line (the grid of 1,600 points then takes about
// half a second), notes when its events pass and asks to stop at the pass `arret` (0: never).
struct Interface_Lente : Interface_Zav_Test {
  size_t arret = 0;
  std::vector<Horloge::time_point> pompes;
  size_t lignes_a_l_arret = 0;
  void Affiche(const std::string& texte, int32_t couleur) override {
    Interface_Zav_Test::Affiche(texte, couleur);
    const auto fin = Horloge::now() + std::chrono::microseconds(100);
    while (Horloge::now() < fin) {
    }
  }
  bool Pompe() override {
    pompes.push_back(Horloge::now());
    if (pompes.size() != arret) return false;
    lignes_a_l_arret = Compte.size();
    return true;
  }
};

struct Grille_Chargee {
  Dossier_Test dossier;
  zav::Donnees d;
  explicit Grille_Chargee(Interface_Zav_Test& ui) {
    grille_zav::Ecrit_Grille(dossier.Chemin(), 40);
    d.DossierCourant = dossier.Chemin();
    d.NomChantier = "zav.qlx";
    EXPECT_EQ(zav::Initialisation(d, ui, {"grille.cor", "grille.obs", "res"}), zav::Statut_Initialisation::Charge);
    ui.Compte.clear();
  }
  int Calcules() const {
    return static_cast<int>(std::count_if(d.Points.begin(), d.Points.end(), [](const zav::Type_Point_Approche& p) {
      return p.Statut == zav::Statut_Calcule;
    }));
  }
};

TEST(Pompe_Zav, Au_Plus_Une_Fois_Par_Intervalle_Et_Meme_Compte) {
  Interface_Zav_Test sans_fenetre;
  Grille_Chargee a(sans_fenetre);
  zav::Calcul_Depuis_Depart(a.d, sans_fenetre, grille_zav::Nom(0, 0));

  Interface_Lente ui;
  Grille_Chargee b(ui);
  zav::Calcul_Depuis_Depart(b.d, ui, grille_zav::Nom(0, 0));
  ASSERT_GE(ui.pompes.size(), 3u);
  for (size_t k = 1; k < ui.pompes.size(); ++k) EXPECT_GE(ui.pompes[k] - ui.pompes[k - 1], zav::Intervalle_Pompe);
  // Letting the events through changes nothing in the computation.
  EXPECT_EQ(ui.Compte, sans_fenetre.Compte);
  EXPECT_TRUE(ui.Boites.empty());
  EXPECT_EQ(b.Calcules(), 1600 - 2);
}

TEST(Pompe_Zav, Arret_Demande_Rien_Ensuite) {
  Interface_Lente ui;
  ui.arret = 2;
  Grille_Chargee g(ui);
  zav::Calcul_Depuis_Depart(g.d, ui, grille_zav::Nom(0, 0));
  ASSERT_EQ(ui.pompes.size(), 2u);
  EXPECT_EQ(ui.Compte.size(), ui.lignes_a_l_arret);
  EXPECT_TRUE(ui.Boites.empty());
  // No list of the points left in red, and every point announced is complete.
  EXPECT_TRUE(ui.Lignes(zav::Rouge).empty());
  const int verts = static_cast<int>(ui.Lignes(zav::Vert).size());
  EXPECT_GT(verts, 0);
  EXPECT_LT(verts, 1600 - 2);
  EXPECT_EQ(g.Calcules(), verts);
}

}  // namespace
