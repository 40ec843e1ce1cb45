// Pages of the listing: where the footers fall, their exact bytes, and what a complete
// listing of the coordinates looks like with a short page length.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Chantier.h"
#include "Lecture.h"
#include "Nombres.h"
#include "Pagination.h"
#include "Outils_Test.h"

namespace {

// A listing with a page length of `qlmlpp` lines (through the environment at start-up).
class Listing_Test {
 public:
  explicit Listing_Test(const char* qlmlpp, const char* titre = nullptr) {
    std::map<std::string, const char*> env{{"QLMLPP", qlmlpp}, {"QLMTIT", titre}};
    Initialise_Globales(d, [&env](const char* nom) -> const char* {
      auto it = env.find(nom);
      return it == env.end() ? nullptr : it->second;
    });
    d.DossierCourant = dossier.Chemin();
    d.ListingComplet = true;
    d.FichierListing.Cree(dossier / "liste.qlm");
  }
  std::string Contenu() {
    d.FichierListing.Ferme();
    return dossier.Lit("liste.qlm");
  }
  // The listing cut at its CR LF line ends.
  std::vector<std::string> Lignes() {
    std::string t = Contenu();
    std::vector<std::string> r;
    size_t debut = 0;
    for (size_t p; (p = t.find("\r\n", debut)) != std::string::npos; debut = p + 2) r.push_back(t.substr(debut, p - debut));
    EXPECT_EQ(debut, t.size()) << "the listing ends with CR LF";
    return r;
  }
  Dossier_Test dossier;
  Donnees d;
};

std::string Pied(int page) {
  return std::string(Banniere_Page) + std::string(32, ' ') + "Page : " + plateforme::Format_Entier(page, 4) + "\r\f";
}

// "L1", "L2"... (appended rather than concatenated: GCC 12 warns wrongly on "L" + string)
std::string Ligne_L(int i) {
  std::string t = std::to_string(i);
  t.insert(t.begin(), 'L');
  return t;
}

TEST(Pagination, Pages_De_20_Lignes_Avec_QLMLPP_20) {
  Listing_Test t("20");
  EXPECT_EQ(t.d.LignesParPage, 18);
  for (int i = 1; i <= 40; ++i) {
    Saut_Page(t.d, 1);
    t.d.FichierListing.Ecrit_Ligne(Ligne_L(i));
  }
  std::vector<std::string> attendu;
  const std::string titre(80, '=');
  for (int i = 1; i <= 40; ++i) {
    attendu.push_back(Ligne_L(i));
    if (i == 16 || i == 32) {
      attendu.insert(attendu.end(), {"", "", titre, Pied(i / 16)});
    }
  }
  std::vector<std::string> lignes = t.Lignes();
  EXPECT_EQ(lignes, attendu);
  // Every closed page holds exactly 20 lines, its title and footer included.
  ASSERT_GE(lignes.size(), 40u);
  EXPECT_EQ(lignes[19], Pied(1));
  EXPECT_EQ(lignes[39], Pied(2));
  EXPECT_EQ(t.d.NumPage, 3);
}

TEST(Pagination, Pied_De_La_Page_7_Octet_Par_Octet) {
  Listing_Test t("20", "Essai");
  t.d.NumPage = 7;
  t.d.NumLigne = 19;  // the page is full: no filling line
  Saut_Page(t.d, 1);
  const std::string c = t.Contenu();
  const std::string titre = std::string(38, '=') + "Essai" + std::string(38, '=');
  EXPECT_EQ(c, titre + "\r\n" + "Quilom  -  compensation de reseaux" + std::string(32, ' ') + "Page :    7\r\f\r\n");
  ASSERT_GE(c.size(), 4u);
  EXPECT_EQ(c.substr(c.size() - 4), std::string("\x0D\x0C\x0D\x0A"));
  EXPECT_EQ(t.d.NumLigne, 2);
  EXPECT_EQ(t.d.NumPage, 8);
}

TEST(Pagination, Sans_Listing_Complet_Rien_N_Est_Ajoute) {
  Listing_Test t("20");
  t.d.ListingComplet = false;
  for (int i = 1; i <= 100; ++i) {
    Saut_Page(t.d, 1);
    t.d.FichierListing.Ecrit_Ligne("x");
  }
  EXPECT_EQ(Occurrences(t.Contenu(), "\r\n"), 100);
  EXPECT_EQ(t.d.NumLigne, 1);
  EXPECT_EQ(t.d.NumPage, 1);
}

TEST(Pagination, Bloc_Trop_Grand_Sur_Une_Page_Vide) {
  Listing_Test t("20");
  Saut_Page(t.d, 17);  // LignesParPage - 1 on an empty page
  std::vector<std::string> lignes = t.Lignes();
  ASSERT_EQ(lignes.size(), 20u);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(lignes[i], "");
  EXPECT_EQ(lignes[19], Pied(1));
  EXPECT_EQ(t.d.NumLigne, 18);
}

TEST(Pagination, Page_Deja_Debordee_Sans_Lignes_De_Remplissage) {
  Listing_Test t("20");
  t.d.NumLigne = 30;
  Saut_Page(t.d, 2);
  std::vector<std::string> lignes = t.Lignes();
  ASSERT_EQ(lignes.size(), 2u);  // the title and the footer only
  EXPECT_EQ(lignes[1], Pied(1));
  EXPECT_EQ(t.d.NumLigne, 3);
}

TEST(Pagination, Longueur_De_Page_Enorme_Ne_Deborde_Pas) {
  Listing_Test t("2147483647");
  EXPECT_EQ(t.d.LignesParPage, 2147483645);
  t.d.NumLigne = 2147483600;
  Saut_Page(t.d, 100);
  EXPECT_EQ(t.d.NumLigne, 101);
  EXPECT_EQ(t.d.NumPage, 2);
}

TEST(Pagination, Listing_Des_Coordonnees_Avec_QLMLPP) {
  Listing_Test t("20");
  std::string cor;
  for (int i = 1; i <= 30; ++i) {
    cor += "0 P";
    cor += std::to_string(i);
    cor += " 1 2 3 0 0\r\n";
  }
  t.dossier.Ecrit("c.cor", cor);
  t.d.NomCoordonnees = "c.cor";
  Lit_Coordonnees(t.d);
  std::vector<std::string> lignes = t.Lignes();
  // The heading counts 5 lines; each point line counts one ("@ c.cor" is not counted).
  std::vector<size_t> pieds;
  for (size_t i = 0; i < lignes.size(); ++i)
    if (lignes[i].find("Page : ") != std::string::npos) pieds.push_back(i);
  ASSERT_EQ(pieds.size(), 2u);
  auto point_avant = [&lignes](size_t pied) {
    size_t k = pied - 4;  // before the two filling lines and the title
    EXPECT_EQ(lignes[k + 1], "");
    EXPECT_EQ(lignes[k + 2], "");
    EXPECT_EQ(lignes[k + 3], std::string(80, '='));
    return lignes[k];
  };
  EXPECT_EQ(point_avant(pieds[0]).substr(0, 3), " 11");
  EXPECT_EQ(point_avant(pieds[1]).substr(0, 3), " 27");
  EXPECT_EQ(lignes[pieds[0] + 1].substr(0, 3), " 12");
  EXPECT_EQ(lignes[pieds[1] + 1].substr(0, 3), " 28");
  EXPECT_EQ(pieds[1] - pieds[0], 20u);
  EXPECT_EQ(lignes[pieds[0]], Pied(1));
  EXPECT_EQ(lignes[pieds[1]], Pied(2));
}

TEST(Pagination, Erreur_De_Lecture_Compte_Une_Ou_Deux_Lignes) {
  Listing_Test t("64");
  t.dossier.Ecrit("c.cor", "faux\r\n0 A x 2 3 0 0\r\n");
  t.d.NomCoordonnees = "c.cor";
  Lit_Coordonnees(t.d);
  // 5 for the heading, 2 for the line error, 1 for the field error, 1 for the point.
  EXPECT_EQ(t.d.NumLigne, 1 + 5 + 2 + 1 + 1);
}

}  // namespace
