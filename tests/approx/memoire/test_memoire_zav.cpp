// Zav's heap: it grows with the sights, never as the square of a pair observed again and
// again; and an allocation that fails anyway ends the program as a full table does, with a
// message box, a failure status and no file left half written.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Compte_Memoire.h"
#include "Terrain_Zav.h"

namespace {

using terrain::Terrain;

// A and B known, a round at A on B, then the direction from A to P read `n` times, and the
// distance and height difference to P: n + 1 sights of one station and target, all of whose
// values the sharing spreads.
Terrain Paire_Repetee(int n) {
  Terrain t;
  t.Point("A", 0, 0, 10, true);
  t.Point("B", 0, 500, 11, true);
  t.Point("P", 400, 300, 13);
  t.Ligne(7, "A", "B", t.Grades(t.Gisement("A", "B")));
  for (int k = 0; k < n; ++k) t.Ligne(5, "A", "P", t.Grades(t.Gisement("A", "P")));
  t.Distance_Horizontale("A", "P");
  t.Denivelee("A", "P");
  return t;
}

// The most the heap held, beyond what it held before, while "Initialisation" loaded the
// network and the run from A computed it.
size_t Pic_Du_Calcul(const Terrain& t) {
  terrain::Chantier_Zav c;
  const size_t avant = compte_memoire::Octets();
  compte_memoire::Remet_Pic();
  EXPECT_TRUE(c.Charge(t));
  zav::Calcul_Depuis_Depart(c.d, c.ui, "A");
  EXPECT_TRUE(c.Termine());
  c.Verifie(t);
  return compte_memoire::Pic() - avant;
}

TEST(Memoire_Zav, Lineaire_Dans_Les_Visees_D_Une_Paire_Repetee) {
  const size_t petit = Pic_Du_Calcul(Paire_Repetee(2000));
  const size_t grand = Pic_Du_Calcul(Paire_Repetee(8000));
  // Four times the sights: about four times the heap (the square would give sixteen), and
  // a few hundred bytes a sight.
  EXPECT_LT(grand, 5 * petit) << petit << " " << grand;
  EXPECT_LT(grand, 8000u * 1000) << grand;
}

// "Initialisation", the run from A and "Terminer" with the n-th allocation failing.
struct Essai_Manque {
  bool echoue = false;   // the allocation failed
  bool termine = false;  // the program went on to "Terminer"
};

Essai_Manque Essaie_Avec_Manque(const Terrain& t, long n) {
  terrain::Chantier_Zav c;
  Essai_Manque r;
  c.d.DossierCourant = c.dossier.Chemin();
  c.d.NomChantier = "zav.qlx";
  c.dossier.Ecrit("pts.cor", t.Coordonnees());
  c.dossier.Ecrit("mes.obs", t.Observations());
  compte_memoire::Echoue_Allocation(n);
  const zav::Statut_Initialisation s = zav::Initialisation(c.d, c.ui, {"pts.cor", "mes.obs", "res"});
  if (s == zav::Statut_Initialisation::Charge) {
    zav::Calcul_Depuis_Depart(c.d, c.ui, "A");
    if (!c.d.Fin_Programme) r.termine = zav::Ecrit_Coordonnees(c.d, c.ui);
  }
  r.echoue = compte_memoire::A_Echoue();
  compte_memoire::Echoue_Allocation(0);
  // The window closes: the tables emptied, the listing written.
  c.d.Vide_Tables();
  EXPECT_TRUE(zav::Ferme_Listing(c.d, c.ui));
  if (r.echoue) {
    EXPECT_FALSE(r.termine) << n;
    EXPECT_EQ(c.ui.Boites.size(), 1u) << n << " " << ::testing::PrintToString(c.ui.Boites);
    EXPECT_EQ(c.d.Code_Sortie(), 1) << n;
  } else {
    EXPECT_TRUE(r.termine) << n << " " << ::testing::PrintToString(c.ui.Boites);
    EXPECT_EQ(c.d.Code_Sortie(), 0);
  }
  // Nothing under a temporary name; a ".new" only when "Terminer" wrote it.
  for (const auto& e : fs::directory_iterator(c.dossier.Chemin())) {
    const std::string nom = e.path().filename().string();
    EXPECT_TRUE(nom == "pts.cor" || nom == "mes.obs" || nom == "zav.qlx" || nom == "res.zav" ||
                (nom == "res.new" && r.termine))
        << n << " " << nom;
  }
  return r;
}

TEST(Memoire_Zav, Allocation_Manquee_Finit_Comme_Une_Table_Pleine) {
  // A round at A on B and 40 points, each with its distance and height difference, and a
  // round at B on A and on Q: the tables, the sights and the log grow by blocks of a
  // kilobyte and more.
  Terrain t;
  t.Point("A", 0, 0, 10, true);
  t.Point("B", 0, 500, 11, true);
  t.Point("Q", -200, 100, 9);
  std::vector<std::string> cibles = {"B"};
  for (int k = 0; k < 40; ++k) {
    char nom[16];
    std::snprintf(nom, sizeof nom, "P%d", k);
    cibles.push_back(nom);
    t.Point(cibles.back(), 100 + 10.0 * k, 300 - 7.0 * k, 12 + 0.1 * k);
  }
  t.Tour("A", cibles);
  for (size_t k = 1; k < cibles.size(); ++k) {
    t.Distance_Horizontale("A", cibles[k]);
    t.Denivelee("A", cibles[k]);
  }
  t.Tour("B", {"A", "Q"});
  t.Distance_Horizontale("B", "Q");
  t.Denivelee("B", "Q");
  // Each such allocation of the whole road in turn, until the road needs no more.
  long manquees = 0;
  while (!HasFailure() && Essaie_Avec_Manque(t, manquees + 1).echoue) ++manquees;
  EXPECT_GT(manquees, 10);
}

}  // namespace
