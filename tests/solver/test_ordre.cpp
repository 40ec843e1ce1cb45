// Node ordering: the lists built from the marks, the bound, the passes and
// their tie-breaks, and the profile they reach.
#include "MoindresCarres.h"
#include "Reseaux_Essai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

// Checks that hold for any prepared store.
static void Verifie_Structure(const MC_Creux& M)
{
  const int32_t n = M.Nb_Inconnues;
  Tab_Int R = M.Lit_Renumerotation();
  ASSERT_EQ(static_cast<int32_t>(R.size()), n + 1);
  EXPECT_EQ(R[static_cast<size_t>(n)], n);
  std::sort(R.begin(), R.end());
  for (int32_t i = 0; i <= n; ++i) {
    ASSERT_EQ(R[static_cast<size_t>(i)], i);
  }
  int64_t T = M.Nb_Colonnes;
  for (int32_t j = 0; j <= n; ++j) {
    EXPECT_LE(M.Lit_Colonne(j).Debut, j);
    EXPECT_GE(M.Lit_Colonne(j).Debut, 0);
    T += j - M.Lit_Colonne(j).Debut + 1;
  }
  EXPECT_EQ(M.Lit_Colonne(n).Debut, 0);
  EXPECT_EQ(M.Taille_Matrice, T);
  Tab_Int O = M.Ordre_Noeuds();
  std::sort(O.begin(), O.end());
  for (int32_t i = 0; i < M.Nombre_Noeuds(); ++i) {
    ASSERT_EQ(O[static_cast<size_t>(i)], i);
  }
}

// The path 1-3-4-2 of the worked example, by the calls it gives.
static void Chemin_1342(MC_Creux& M)
{
  M.Marque_Noeud(3, true);
  M.Connecte_Marques(1, true);
  M.Marque_Noeud(4, true);
  M.Connecte_Marques(3, true);
  M.Marque_Noeud(2, true);
  M.Connecte_Marques(4, true);
  M.Connecte_Marques(2, true);
}

TEST(Ordre, ListesDesVoisinsDuChemin)
{
  MC_Creux M(4);
  Chemin_1342(M);
  const Tab_Voisin& V = M.Lit_Voisins();
  EXPECT_EQ(V[0].Liste, (Tab_Int{0, 2}));
  EXPECT_EQ(V[1].Liste, (Tab_Int{3, 1}));
  EXPECT_EQ(V[2].Liste, (Tab_Int{0, 2, 3}));
  EXPECT_EQ(V[3].Liste, (Tab_Int{2, 1, 3}));
  EXPECT_EQ(V[2].Nombre, 3);
}

TEST(Ordre, MarquesConserveesSansEffacement)
{
  MC_Creux M(3);
  M.Marque_Noeud(3, true);
  M.Connecte_Marques(1, false); // 1 and 3 stay marked
  M.Connecte_Marques(2, true);  // links 2 with 1 and 3, then clears the marks
  M.Connecte_Marques(2, true);
  const Tab_Voisin& V = M.Lit_Voisins();
  EXPECT_EQ(V[0].Liste, (Tab_Int{0, 2, 1}));
  EXPECT_EQ(V[1].Liste, (Tab_Int{0, 1, 2}));
  EXPECT_EQ(V[2].Liste, (Tab_Int{0, 1})); // node 3 never connected itself
}

struct Cas_Ordre {
  const char* Nom;
  int32_t Nb_Noeuds;
  std::vector<int32_t> Tailles;                  // empty: all 1
  std::vector<std::pair<int32_t, int32_t>> Liens; // from 1; empty with Chemin: the worked path
  bool Chemin;
  int32_t Nb_Essais;
  int64_t Borne, Profil_Donne, Profil; // -1: not checked
  Tab_Int Ordre;                       // empty: not checked
  int32_t Passes;                      // -1: not checked
};

static std::vector<Cas_Ordre> Table_Ordre()
{
  std::vector<Cas_Ordre> T;
  // Worked path: after node 2, nodes 3 and 1 tie with score 1 and node 1
  // wins, having no numbered neighbour.
  T.push_back({"chemin_une_passe", 4, {}, {}, true, 0, 7, 8, 7, {0, 2, 1, 3}, 1});
  // More starts than nodes: the first start already reaches the bound.
  T.push_back({"chemin_essais", 4, {}, {}, true, 20, 7, 8, 7, {0, 2, 1, 3}, 1});
  // One start from the breadth-first search: the far end, node 1 (0-based);
  // later node 0 wins its tie over node 2 by having no numbered neighbour.
  T.push_back({"chemin_bout_eloigne", 4, {}, {}, true, 1, 7, 8, 7, {1, 3, 0, 2}, 1});
  T.push_back({"chemin_tailles", 4, {3, 1, 3, 2}, {}, true, 0, 33, 36, 33, {0, 2, 1, 3}, 1});
  // Star with its centre first: the pass from the centre keeps the given
  // order; with every node as a start, the second start (a leaf) numbers the
  // leaves first, the centre winning no tie, and reaches the bound.
  T.push_back({"etoile_centre", 5, {}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, false, 0, 9, 15, 15, {0, 1, 2, 3, 4}, 1});
  T.push_back({"etoile_essais", 5, {}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, false, 20, 9, 15, 9, {1, 2, 3, 4, 0}, 2});
  // Two pieces, 1-3 and 2-4: the pass jumps to the lowest unnumbered node.
  T.push_back({"deux_morceaux", 4, {}, {{1, 3}, {2, 4}}, false, 0, 6, 8, 6, {0, 2, 1, 3}, 1});
  T.push_back({"deux_morceaux_essai", 4, {}, {{1, 3}, {2, 4}}, false, 1, 6, 8, 6, {0, 2, 1, 3}, 1});
  // A given order at the bound is kept without any pass.
  T.push_back({"chaine_en_ordre", 5, {3, 3, 3, 3, 3}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}, false, 20, 66, 66, 66, {0, 1, 2, 3, 4}, 0});
  // A never-linked node lists itself only.
  T.push_back({"noeud_isole", 3, {3, 8, 3}, {{1, 3}}, false, 0, -1, -1, -1, {}, -1});
  return T;
}

TEST(Ordre, TableDesCas)
{
  for (const Cas_Ordre& C : Table_Ordre()) {
    SCOPED_TRACE(C.Nom);
    MC_Creux M(C.Nb_Noeuds);
    for (size_t i = 0; i < C.Tailles.size(); ++i)
      M.Ecrit_Taille_Noeud(static_cast<int32_t>(i) + 1, C.Tailles[i]);
    if (C.Chemin)
      Chemin_1342(M);
    for (const auto& L : C.Liens) {
      M.Marque_Noeud(L.second, true);
      M.Connecte_Marques(L.first, true);
    }
    for (int32_t x = 1; x <= C.Nb_Noeuds && !C.Chemin; ++x)
      M.Connecte_Marques(x, true);
    M.Nb_Essais = C.Nb_Essais;
    M.Prepare();
    Verifie_Structure(M);
    if (C.Borne >= 0) {
      EXPECT_EQ(M.Borne_Profil(), C.Borne);
    }
    if (C.Profil_Donne >= 0) {
      EXPECT_EQ(M.Profil_Ordre_Donne(), C.Profil_Donne);
    }
    if (C.Profil >= 0) {
      EXPECT_EQ(M.Nb_Termes_Profil(), C.Profil);
    }
    if (!C.Ordre.empty()) {
      EXPECT_EQ(M.Ordre_Noeuds(), C.Ordre);
    }
    if (C.Passes >= 0) {
      EXPECT_EQ(M.Nb_Passes(), C.Passes);
    }
    EXPECT_LE(M.Nb_Termes_Profil(), M.Profil_Ordre_Donne());
    EXPECT_GE(M.Nb_Termes_Profil(), M.Borne_Profil());
  }
}

TEST(Ordre, NoeudJamaisRelieCommenceASaPropreColonne)
{
  MC_Creux M(3);
  M.Ecrit_Taille_Noeud(2, 8);
  M.Marque_Noeud(3, true);
  M.Connecte_Marques(1, true);
  M.Connecte_Marques(3, true);
  M.Nb_Essais = 0;
  M.Prepare();
  // Node 2 (0-based 1) was never linked: each of its 8 columns starts at its
  // own first column.
  const Tab_Int& R = M.Lit_Renumerotation();
  const int32_t Premiere = R[1];
  for (int32_t e = 0; e < 8; ++e) {
    EXPECT_EQ(R[static_cast<size_t>(1 + e)], Premiere + e);
    EXPECT_EQ(M.Lit_Colonne(Premiere + e).Debut, Premiere);
    EXPECT_EQ(M.Lit_Colonne(Premiere + e).Noeud, 1);
    EXPECT_EQ(M.Lit_Colonne(Premiere + e).Numero, e);
  }
}

// The grid of 8-neighbour nodes numbered row by row from a corner: the single
// pass from node 0 gives a profile no larger than the row-by-row numbering.
TEST(Ordre, GrilleNePerdPasSurLOrdreParLignes)
{
  for (const int32_t Cote : {3, 4, 6, 9, 13}) {
    SCOPED_TRACE(Cote);
    MC_Creux M(Cote * Cote);
    for (int32_t x = 1; x <= Cote * Cote; ++x)
      M.Ecrit_Taille_Noeud(x, 3);
    for (const auto& L : Liens_Grille(Cote)) {
      M.Marque_Noeud(L.second, true);
      M.Connecte_Marques(L.first, true);
    }
    for (int32_t x = 1; x <= Cote * Cote; ++x)
      M.Connecte_Marques(x, true);
    M.Nb_Essais = 0;
    M.Prepare();
    Verifie_Structure(M);
    EXPECT_EQ(M.Nb_Passes(), M.Profil_Ordre_Donne() > M.Borne_Profil() ? 1 : 0);
    EXPECT_LE(M.Nb_Termes_Profil(), M.Profil_Ordre_Donne());
  }
}

// A chain given in scrambled order is ordered along the chain: its profile
// reaches the bound.
TEST(Ordre, ChaineMelangeeAtteintLaBorne)
{
  const int32_t N = 40;
  std::vector<int32_t> Perm(N);
  std::iota(Perm.begin(), Perm.end(), 1);
  for (int32_t i = 0; i < N; ++i)
    std::swap(Perm[static_cast<size_t>(i)], Perm[static_cast<size_t>((i * 17 + 5) % N)]);
  for (const int32_t Essais : {0, 20}) {
    MC_Creux M(N);
    for (int32_t i = 0; i + 1 < N; ++i) {
      M.Marque_Noeud(Perm[static_cast<size_t>(i + 1)], true);
      M.Connecte_Marques(Perm[static_cast<size_t>(i)], true);
    }
    for (int32_t x = 1; x <= N; ++x)
      M.Connecte_Marques(x, true);
    M.Nb_Essais = Essais;
    M.Prepare();
    Verifie_Structure(M);
    if (Essais > 0) {
      EXPECT_EQ(M.Nb_Termes_Profil(), M.Borne_Profil());
    }
    EXPECT_LT(M.Nb_Termes_Profil(), M.Profil_Ordre_Donne());
  }
}
