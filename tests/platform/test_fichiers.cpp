#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "Cp1252.h"
#include "Dossier_Plateforme.h"
#include "Fichiers.h"
#include "Pannes_Sortie.h"

namespace fs = std::filesystem;
using namespace plateforme;

TEST(Fichiers, Noms_Resolus_Sans_Casse_Et_Avec_Barres_Inverses) {
  Dossier d;
  d.Ecrit("Data/Main.obs", "x");
  EXPECT_EQ(Resout_Nom(d.p, "DATA\\MAIN.OBS"), d.p / "Data" / "Main.obs");
  EXPECT_EQ(Resout_Nom(d.p, "data/main.obs"), d.p / "Data" / "Main.obs");
  EXPECT_EQ(Resout_Nom(d.p / "Data", "..\\DATA\\main.OBS"), d.p / "Data" / "Main.obs");
  EXPECT_TRUE(Fichier_Existe(d.p, "data\\MAIN.obs"));
  EXPECT_FALSE(Fichier_Existe(d.p, "data"));
  EXPECT_TRUE(Dossier_Existe(d.p, "DATA"));
  // A missing file keeps its name as written, in the folder found.
  EXPECT_EQ(Resout_Nom(d.p, "data\\Neuf.qlm"), d.p / "Data" / "Neuf.qlm");
  // An exact name wins over another spelling.
  d.Ecrit("Data/main.obs", "y");
  EXPECT_EQ(Resout_Nom(d.p, "Data/main.obs"), d.p / "Data" / "main.obs");
}

TEST(Fichiers, Parties_De_Nom) {
  EXPECT_EQ(Partie_Dossier("C:\\data\\main.obs"), "C:\\data");
  EXPECT_EQ(Partie_Fichier("C:\\data\\main.obs"), "main.obs");
  EXPECT_EQ(Partie_Fichier("a/b/c.cor"), "c.cor");
  EXPECT_EQ(Extension("res"), "");
  EXPECT_EQ(Extension("res.txt"), ".txt");
  EXPECT_EQ(Extension("dos.v2\\res"), "");
  EXPECT_EQ(Sans_Extension("dos/res.qlm"), "dos/res");
}

TEST(Fichiers, Lignes_CRLF_LF_Et_Derniere_Sans_Fin) {
  Dossier d;
  std::string longue(100000, 'a');
  d.Ecrit("t.txt", "un\r\ndeux\n\r\n" + longue + "\r\nfin");
  Lecteur_Lignes l;
  ASSERT_TRUE(l.Ouvre(d.p / "t.txt"));
  std::string ligne;
  std::vector<std::string> lues;
  while (l.Lit_Ligne(ligne)) lues.push_back(ligne);
  EXPECT_FALSE(l.Erreur());
  ASSERT_EQ(lues.size(), 5u);
  EXPECT_EQ(lues[0], "un");
  EXPECT_EQ(lues[1], "deux");
  EXPECT_EQ(lues[2], "");
  EXPECT_EQ(lues[3], longue);
  EXPECT_EQ(lues[4], "fin");
}

// A lone CR ends a line as CR LF and LF do, also where it is the last byte of the first
// block read (the reader fills 65536 bytes at a time).
TEST(Fichiers, Lignes_Finies_Par_Un_CR_Seul) {
  Dossier d;
  const std::string debut = "a\rb\r\nc\n\rd\r\r\n";
  const std::string bloc(65536 - debut.size() - 1, 'x');
  auto lignes = [&](const std::string& nom, const std::string& contenu) {
    d.Ecrit(nom, contenu);
    Lecteur_Lignes l;
    EXPECT_TRUE(l.Ouvre(d.p / nom));
    std::string ligne;
    std::vector<std::string> lues;
    while (l.Lit_Ligne(ligne)) lues.push_back(ligne);
    EXPECT_FALSE(l.Erreur());
    return lues;
  };
  EXPECT_EQ(lignes("crlf.txt", debut + bloc + "\r\ny\r"),
            (std::vector<std::string>{"a", "b", "c", "", "d", "", bloc, "y"}));
  EXPECT_EQ(lignes("cr.txt", debut + bloc + "\rz"), (std::vector<std::string>{"a", "b", "c", "", "d", "", bloc, "z"}));
  EXPECT_EQ(lignes("fin.txt", bloc + "x\r"), (std::vector<std::string>{bloc + "x"}));
}

TEST(Fichiers, Octets_Lus_Tels_Quels) {
  Dossier d;
  d.Ecrit("b.txt", std::string("\xE9t\xE9\0x\x01", 6));
  Lecteur_Lignes l;
  ASSERT_TRUE(l.Ouvre(d.p / "b.txt"));
  std::string ligne;
  ASSERT_TRUE(l.Lit_Ligne(ligne));
  EXPECT_EQ(ligne, std::string("\xE9t\xE9\0x\x01", 6));
}

TEST(Fichiers, Une_Ligne_Sans_Fin_Est_Une_Erreur) {
  Dossier d;
  d.Ecrit("g.txt", std::string(Lecteur_Lignes::Longueur_Maximale + 10, 'x'));
  Lecteur_Lignes l;
  ASSERT_TRUE(l.Ouvre(d.p / "g.txt"));
  std::string ligne;
  EXPECT_FALSE(l.Lit_Ligne(ligne));
  EXPECT_TRUE(l.Erreur());
  EXPECT_TRUE(l.Trop_Longue());
}

TEST(Fichiers, Un_Dossier_Ou_Un_Fichier_Absent_Ne_S_Ouvre_Pas) {
  Dossier d;
  Lecteur_Lignes l;
  EXPECT_FALSE(l.Ouvre(d.p));
  EXPECT_FALSE(l.Ouvre(d.p / "absent"));
}

TEST(Fichiers, Sortie_Remplace_L_Ancien_Seulement_Une_Fois_Complete) {
  Dossier d;
  d.Ecrit("r.qlm", "ancien");
  {
    Fichier_Sortie f;
    ASSERT_TRUE(f.Cree(d.p / "r.qlm"));
    f.Ecrit_Ligne("nouveau");
    EXPECT_EQ(d.Lit("r.qlm"), "ancien");  // not yet replaced
    // dropped without Ferme: the old file stays, no temporary is left
  }
  EXPECT_EQ(d.Lit("r.qlm"), "ancien");
  EXPECT_EQ(std::distance(fs::directory_iterator(d.p), fs::directory_iterator()), 1);
  Fichier_Sortie f;
  ASSERT_TRUE(f.Cree(d.p / "r.qlm"));
  f.Ecrit_Ligne("ligne 1");
  f.Ecrit_Ligne("");
  ASSERT_TRUE(f.Ferme());
  EXPECT_EQ(d.Lit("r.qlm"), "ligne 1\r\n\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(d.p), fs::directory_iterator()), 1);
}

namespace {

using essais::Etape_Sortie;

// Notes the steps it is asked about, and fails the `rang`-th of `etape`.
struct Panne_Notee : essais::Panne_Sortie {
  Etape_Sortie etape = Etape_Sortie::Creation;
  int rang = 0;  // 0: nothing fails
  std::vector<Etape_Sortie> vues;
  std::vector<bool> temporaire_existe;
  Panne_Notee() { essais::Installe_Panne_Sortie(this); }
  ~Panne_Notee() override { essais::Installe_Panne_Sortie(nullptr); }
  bool Echoue(Etape_Sortie e, const fs::path&, const fs::path& temporaire) override {
    vues.push_back(e);
    temporaire_existe.push_back(!temporaire.empty() && fs::exists(temporaire));
    int n = 0;
    for (Etape_Sortie v : vues) n += v == etape;
    return rang > 0 && e == etape && n == rang;
  }
};

struct Cas_Panne_Sortie {
  const char* nom;
  Etape_Sortie etape;
  int rang;
};

class Panne_De_Sortie : public ::testing::TestWithParam<Cas_Panne_Sortie> {};

}  // namespace

TEST(Fichiers, Sortie_Sans_Panne_Passe_Par_Chaque_Etape) {
  Dossier d;
  Panne_Notee p;
  Fichier_Sortie f;
  ASSERT_TRUE(f.Cree(d.p / "r.qlm"));
  f.Ecrit("a");
  f.Ecrit("");  // nothing written, no step
  f.Ecrit_Ligne("b");
  f.Ecrit_Ligne("");
  ASSERT_TRUE(f.Ferme());
  using E = Etape_Sortie;
  EXPECT_EQ(p.vues, (std::vector<E>{E::Creation, E::Ecriture, E::Ecriture, E::Ecriture, E::Vidage, E::Fermeture,
                                    E::Renommage}));
  // The temporary file is there from the first write to the rename.
  EXPECT_EQ(p.temporaire_existe, (std::vector<bool>{false, true, true, true, true, true, true}));
  EXPECT_EQ(d.Lit("r.qlm"), "ab\r\n\r\n");
}

// Whatever step fails, the old file stays byte for byte, no temporary file is left, and
// the failure is told: by Cree for the creation, by Ferme for the others.
TEST_P(Panne_De_Sortie, L_Ancien_Fichier_Reste_Et_Rien_Ne_Traine) {
  const Cas_Panne_Sortie cas = GetParam();
  Dossier d;
  d.Ecrit("r.qlm", "ancien\r\n");
  Panne_Notee p;
  p.etape = cas.etape;
  p.rang = cas.rang;
  {
    Fichier_Sortie f;
    const bool cree = f.Cree(d.p / "r.qlm");
    EXPECT_EQ(cree, cas.etape != Etape_Sortie::Creation);
    for (int k = 0; k < 4; ++k) f.Ecrit_Ligne("ligne " + std::to_string(k) + " assez longue pour être coupée");
    // A file that was not created is not open: closing it does nothing.
    EXPECT_EQ(f.Ferme(), !cree);
    EXPECT_TRUE(f.Ferme());
  }
  EXPECT_EQ(d.Lit("r.qlm"), "ancien\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(d.p), fs::directory_iterator()), 1);
  // A file that did not exist is not created.
  fs::remove(d.p / "r.qlm");
  p.vues.clear();
  Fichier_Sortie g;
  const bool cree = g.Cree(d.p / "r.qlm");
  for (int k = 0; k < 4; ++k) g.Ecrit_Ligne("x");
  EXPECT_EQ(g.Ferme(), !cree);
  EXPECT_TRUE(fs::is_empty(d.p));
}

INSTANTIATE_TEST_SUITE_P(Etapes, Panne_De_Sortie,
                         ::testing::Values(Cas_Panne_Sortie{"Creation", Etape_Sortie::Creation, 1},
                                           Cas_Panne_Sortie{"Premiere_Ecriture", Etape_Sortie::Ecriture, 1},
                                           Cas_Panne_Sortie{"Troisieme_Ecriture", Etape_Sortie::Ecriture, 3},
                                           Cas_Panne_Sortie{"Derniere_Ecriture", Etape_Sortie::Ecriture, 4},
                                           Cas_Panne_Sortie{"Vidage", Etape_Sortie::Vidage, 1},
                                           Cas_Panne_Sortie{"Fermeture", Etape_Sortie::Fermeture, 1},
                                           Cas_Panne_Sortie{"Renommage", Etape_Sortie::Renommage, 1}),
                         [](const ::testing::TestParamInfo<Cas_Panne_Sortie>& i) { return i.param.nom; });

TEST(Fichiers, Sortie_Impossible_Dans_Un_Dossier_Absent) {
  Dossier d;
  Fichier_Sortie f;
  EXPECT_FALSE(f.Cree(d.p / "absent" / "r.qlm"));
  EXPECT_FALSE(f.Cree(d.p));  // a folder is no file
  EXPECT_TRUE(f.Ferme());
}

TEST(Cp1252, Aller_Retour) {
  const std::string cp = "Degr\xE9s \x80 \x9C\x8C \xB0";
  const std::string utf8 = "Degrés € œŒ °";
  EXPECT_EQ(Cp1252_Vers_Utf8(cp), utf8);
  EXPECT_EQ(Utf8_Vers_Cp1252(utf8), cp);
  EXPECT_EQ(Utf8_Vers_Cp1252("漢"), "?");
  EXPECT_EQ(Utf8_Vers_Cp1252("\xE9t\xE9"), "\xE9t\xE9");  // already in the code page
}

TEST(Cp1252, Utf8_Bien_Forme_Ou_Non) {
  EXPECT_TRUE(Est_Utf8(""));
  EXPECT_TRUE(Est_Utf8("Degrés € œŒ ° 漢 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(Est_Utf8("Degr\xE9s"));         // Windows-1252
  EXPECT_FALSE(Est_Utf8("\xC3"));              // cut short
  EXPECT_FALSE(Est_Utf8("\xC0\xA9"));          // overlong
  EXPECT_FALSE(Est_Utf8("\xE0\x80\xA9"));      // overlong
  EXPECT_FALSE(Est_Utf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(Est_Utf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  // Every Windows-1252 text, once converted, is UTF-8.
  for (int b = 1; b < 256; ++b) EXPECT_TRUE(Est_Utf8(Cp1252_Vers_Utf8(std::string(1, static_cast<char>(b))))) << b;
}

TEST(Cp1252, Chaque_Octet_Revient) {
  // The five bytes the code page leaves unused included.
  for (int b = 1; b < 256; ++b) {
    const std::string octet(1, static_cast<char>(b));
    EXPECT_EQ(Utf8_Vers_Cp1252(Cp1252_Vers_Utf8(octet)), octet) << b;
  }
}

namespace {

std::vector<std::string> Toutes_Les_Lignes(Lecteur_Lignes& l, const fs::path& chemin) {
  std::vector<std::string> lues;
  EXPECT_TRUE(l.Ouvre(chemin));
  std::string ligne;
  while (l.Lit_Ligne(ligne)) lues.push_back(ligne);
  EXPECT_FALSE(l.Erreur());
  return lues;
}

}  // namespace

// The UTF-8 byte-order mark that an editor on Windows writes at the start of a text file
// belongs to no line.
TEST(Fichiers, Marque_Utf8_Retiree_Au_Debut_Du_Fichier_Seulement) {
  auto Lignes_De = [](const fs::path& chemin, size_t d_un_coup) {
    Lecteur_Lignes l(d_un_coup);
    return Toutes_Les_Lignes(l, chemin);
  };
  Dossier d;
  const std::string marque = "\xEF\xBB\xBF";
  d.Ecrit("marque.txt", marque + "7 A B 0\r\n" + marque + "5 A C 1\r\n");
  d.Ecrit("seule.txt", marque);
  d.Ecrit("coupee.txt", "\xEF\xBB");
  d.Ecrit("sans.txt", "7 A B 0\r\n");
  for (size_t d_un_coup : {Lecteur_Lignes::Taille_Lue_D_Un_Coup, size_t{0}}) {
    SCOPED_TRACE(d_un_coup);
    // Only the first one: a mark inside a file is bytes of its line.
    EXPECT_EQ(Lignes_De(d.p / "marque.txt", d_un_coup), (std::vector<std::string>{"7 A B 0", marque + "5 A C 1"}));
    EXPECT_TRUE(Lignes_De(d.p / "seule.txt", d_un_coup).empty());
    EXPECT_EQ(Lignes_De(d.p / "coupee.txt", d_un_coup), std::vector<std::string>{"\xEF\xBB"});
    EXPECT_EQ(Lignes_De(d.p / "sans.txt", d_un_coup), std::vector<std::string>{"7 A B 0"});
  }
  // A reader opened again on another file looks for the mark again.
  Lecteur_Lignes l;
  std::string ligne;
  ASSERT_TRUE(l.Ouvre(d.p / "sans.txt"));
  ASSERT_TRUE(l.Lit_Ligne(ligne));
  ASSERT_TRUE(l.Ouvre(d.p / "marque.txt"));
  ASSERT_TRUE(l.Lit_Ligne(ligne));
  EXPECT_EQ(ligne, "7 A B 0");
}

TEST(Fichiers, Un_CR_Seul_Termine_Une_Ligne) {
  Dossier d;
  d.Ecrit("cr.txt", "un\rdeux\r\rtrois\r\r\nquatre\r\n\rcinq\r");
  for (size_t d_un_coup : {Lecteur_Lignes::Taille_Lue_D_Un_Coup, size_t{0}}) {
    Lecteur_Lignes l(d_un_coup);
    const std::vector<std::string> lues = Toutes_Les_Lignes(l, d.p / "cr.txt");
    // CR CR LF ends two lines; a last line ended by a lone CR is one line.
    EXPECT_EQ(lues, (std::vector<std::string>{"un", "deux", "", "trois", "", "quatre", "", "cinq"})) << d_un_coup;
  }
}

// The reader takes the file by reads of 64 KiB once a file is too large to be read whole:
// a CR LF whose CR ends one read and whose LF begins the next is one line end, and so is a
// CR alone at the end of a read.
TEST(Fichiers, CR_LF_A_Cheval_Sur_Deux_Lectures) {
  Dossier d;
  const size_t bloc = 65536;
  const std::string premiere(bloc - 1, 'a');  // its CR is the last byte of the first read
  const std::string seconde(bloc - 2, 'b');   // "\n" + these + "\r" fill the second read
  std::string contenu = premiere;
  contenu += "\r\n";
  contenu += seconde;
  contenu += "\rc\r\nfin";
  d.Ecrit("cheval.txt", contenu);
  for (size_t d_un_coup : {size_t{0}, Lecteur_Lignes::Taille_Lue_D_Un_Coup}) {
    Lecteur_Lignes l(d_un_coup);
    const std::vector<std::string> lues = Toutes_Les_Lignes(l, d.p / "cheval.txt");
    ASSERT_EQ(lues.size(), 4u) << d_un_coup;
    EXPECT_EQ(lues[0], premiere);
    EXPECT_EQ(lues[1], seconde);
    EXPECT_EQ(lues[2], "c");
    EXPECT_EQ(lues[3], "fin");
  }
}

// A file read whole gives its lines as places in its bytes: the lines that Lit_Ligne gives,
// whatever ends them; a file read by pieces gives none that way. Its bytes are those of the
// file, and Meme_Contenu tells them from any other bytes.
TEST(Fichiers, Lignes_Par_Leur_Place_Dans_Les_Octets) {
  Dossier d;
  std::string longue(70000, 'z');
  longue.append("\r\nfin\r\n");
  // Line ends of every kind on both sides of the 4 KiB windows in which line ends are looked for.
  std::string melange;
  for (int k = 0; k < 3000; ++k) {
    melange.append(static_cast<size_t>(k % 13), 'm');
    melange.append(k % 3 == 0 ? "\r" : k % 3 == 1 ? "\n" : "\r\n");
  }
  const std::string contenus[] = {"", "un", "un\r\ndeux\n\r\ntrois", "a\rb\r\rc\r\r\nd\n\re\r",
                                  std::string("\xE9\0x\r\n\n", 6), melange, longue};
  int i = 0;
  for (const std::string& contenu : contenus) {
    std::string nom = "p";
    nom.append(std::to_string(i++)).append(".txt");
    d.Ecrit(nom, contenu);
    Lecteur_Lignes a;
    const std::vector<std::string> attendues = Toutes_Les_Lignes(a, d.p / nom);
    // The rule by hand: CR LF, LF or a lone CR ends a line; the last one may have no end.
    std::vector<std::string> regle;
    std::string courante;
    for (size_t k = 0; k < contenu.size(); ++k) {
      if (contenu[k] == '\r' || contenu[k] == '\n') {
        regle.push_back(courante);
        courante.clear();
        if (contenu[k] == '\r' && k + 1 < contenu.size() && contenu[k + 1] == '\n') ++k;
      } else {
        courante += contenu[k];
      }
    }
    if (!courante.empty()) regle.push_back(courante);
    EXPECT_EQ(attendues, regle) << nom;
    Lecteur_Lignes l;
    ASSERT_TRUE(l.Ouvre(d.p / nom));
    ASSERT_TRUE(l.Entier());
    std::vector<std::string> lues;
    for (size_t debut, longueur; l.Lit_Ligne(debut, longueur);) lues.push_back(l.Contenu().substr(debut, longueur));
    EXPECT_FALSE(l.Erreur());
    EXPECT_EQ(lues, attendues) << nom;
    const std::string octets = l.Rend_Contenu();
    EXPECT_EQ(octets, contenu) << nom;
    EXPECT_FALSE(l.Ouvert());
    EXPECT_TRUE(Meme_Contenu(d.p / nom, contenu)) << nom;
    std::string plus = contenu;
    plus.push_back('x');
    EXPECT_FALSE(Meme_Contenu(d.p / nom, plus)) << nom;
    if (!contenu.empty()) {
      std::string autre = contenu;
      autre.back() = static_cast<char>(autre.back() ^ 1);
      EXPECT_FALSE(Meme_Contenu(d.p / nom, autre)) << nom;
    }
  }
  EXPECT_FALSE(Meme_Contenu(d.p / "absent.txt", ""));
  EXPECT_FALSE(Meme_Contenu(d.p, ""));
  // Read by pieces: no places.
  Lecteur_Lignes l(0);
  ASSERT_TRUE(l.Ouvre(d.p / "p6.txt"));
  EXPECT_FALSE(l.Entier());
  size_t debut, longueur;
  EXPECT_FALSE(l.Lit_Ligne(debut, longueur));
  std::string ligne;
  EXPECT_TRUE(l.Lit_Ligne(ligne));
  EXPECT_EQ(ligne, std::string(70000, 'z'));
}

TEST(Fichiers, Un_Petit_Fichier_Ne_Garde_Pas_De_Descripteur) {
  Dossier d;
  const int n = 3000;
  std::vector<std::string> noms;
  for (int i = 0; i < n; ++i) {
    std::string nom = "f";
    nom += std::to_string(i);
    nom += ".txt";
    noms.push_back(nom);
    d.Ecrit(noms.back(), "ligne\r\n");
  }
  // More readers open at once than a process may usually hold files.
  std::vector<std::unique_ptr<Lecteur_Lignes>> lecteurs;
  for (int i = 0; i < n; ++i) {
    lecteurs.push_back(std::make_unique<Lecteur_Lignes>());
    ASSERT_TRUE(lecteurs.back()->Ouvre(d.p / noms[static_cast<size_t>(i)])) << i;
  }
  std::string ligne;
  for (auto& l : lecteurs) {
    ASSERT_TRUE(l->Lit_Ligne(ligne));
    EXPECT_EQ(ligne, "ligne");
    EXPECT_FALSE(l->Lit_Ligne(ligne));
  }
}

TEST(Fichiers, Cle_Et_Ensemble_De_Fichiers) {
  Dossier d;
  d.Ecrit("Data/Main.obs", "x");
  d.Ecrit("autre.obs", "y");
  // A second hard link of one file: no name tells that it is the same file.
  std::error_code ec;
  fs::create_hard_link(d.p / "Data" / "Main.obs", d.p / "dur.obs", ec);
  const bool dur = !ec;
  EXPECT_EQ(Cle_Fichier(d.p / "Data" / "Main.obs"), Cle_Fichier(d.p / "data" / "MAIN.OBS"));
  EXPECT_EQ(Cle_Fichier(d.p / "Data" / ".." / "Data" / "Main.obs"), Cle_Fichier(d.p / "Data" / "Main.obs"));
  EXPECT_NE(Cle_Fichier(d.p / "autre.obs"), Cle_Fichier(d.p / "Data" / "Main.obs"));
  Ensemble_Fichiers e;
  EXPECT_TRUE(e.Ajoute(d.p / "Data" / "Main.obs"));
  EXPECT_FALSE(e.Ajoute(d.p / "DATA" / "main.obs"));
  EXPECT_TRUE(e.Contient(d.p / "data" / "main.OBS"));
  EXPECT_FALSE(e.Contient(d.p / "autre.obs"));
  ASSERT_NE(e.Cherche(d.p / "data/main.obs"), nullptr);
  EXPECT_EQ(*e.Cherche(d.p / "data/main.obs"), d.p / "Data" / "Main.obs");
  fs::create_symlink(d.p / "autre.obs", d.p / "lien.obs", ec);
  if (!ec) {
    EXPECT_TRUE(e.Ajoute(d.p / "lien.obs"));
    EXPECT_TRUE(e.Contient(d.p / "autre.obs"));
    EXPECT_FALSE(e.Ajoute(d.p / "autre.obs"));
  }
  if (dur) {
    EXPECT_TRUE(e.Contient(d.p / "dur.obs"));
  }
  e.Retire(d.p / "data" / "main.obs");
  EXPECT_FALSE(e.Contient(d.p / "Data" / "Main.obs"));
  if (dur) {
    EXPECT_FALSE(e.Contient(d.p / "dur.obs"));
  }
}

TEST(Fichiers, Noms_Resolus_Par_Le_Cache) {
  Dossier d;
  d.Ecrit("Data/Main.obs", "x");
  Cache_Noms cache;
  EXPECT_EQ(Resout_Nom(d.p, "DATA\\MAIN.OBS", &cache), d.p / "Data" / "Main.obs");
  EXPECT_EQ(Resout_Nom(d.p, "data/main.obs", &cache), d.p / "Data" / "Main.obs");
  EXPECT_EQ(Resout_Nom(d.p, "data\\Neuf.qlm", &cache), d.p / "Data" / "Neuf.qlm");
}

TEST(Fichiers, Ancien_Fichier_En_Lecture_Seule_Jamais_Remplace) {
  Dossier d;
  d.Ecrit("r.qlm", "ancien");
  fs::permissions(d.p / "r.qlm", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Fichier_Sortie f;
  EXPECT_FALSE(f.Cree(d.p / "r.qlm"));
  EXPECT_TRUE(f.Lecture_Seule());
  // Made read-only while the new one was written.
  d.Ecrit("s.qlm", "ancien");
  ASSERT_TRUE(f.Cree(d.p / "s.qlm"));
  EXPECT_FALSE(f.Lecture_Seule());
  f.Ecrit_Ligne("nouveau");
  fs::permissions(d.p / "s.qlm", fs::perms::owner_read);
  EXPECT_FALSE(f.Ferme());
  EXPECT_TRUE(f.Lecture_Seule());
  EXPECT_EQ(d.Lit("r.qlm"), "ancien");
  EXPECT_EQ(d.Lit("s.qlm"), "ancien");
  EXPECT_EQ(std::distance(fs::directory_iterator(d.p), fs::directory_iterator()), 2);
  fs::permissions(d.p / "r.qlm", fs::perms::owner_all);
  fs::permissions(d.p / "s.qlm", fs::perms::owner_all);
}

TEST(Fichiers, Meme_Fichier_Sans_Casse_Ou_Par_Un_Lien) {
  Dossier d;
  d.Ecrit("Data/Main.obs", "x");
  d.Ecrit("autre.obs", "y");
  EXPECT_TRUE(Meme_Fichier(d.p / "Data" / "Main.obs", d.p / "data" / "x" / ".." / "MAIN.OBS"));
  EXPECT_TRUE(Meme_Fichier(d.p, "data\\main.obs", "DATA/Main.obs"));
  EXPECT_TRUE(Meme_Fichier(d.p, "neuf.zav", "NEUF.ZAV"));  // not yet there: by name
  EXPECT_FALSE(Meme_Fichier(d.p, "data\\main.obs", "autre.obs"));
  EXPECT_FALSE(Meme_Fichier(d.p, "", ""));
  EXPECT_FALSE(Meme_Fichier(d.p, "", "autre.obs"));
#ifndef _WIN32
  fs::create_symlink(d.p / "autre.obs", d.p / "lien.obs");
  EXPECT_TRUE(Meme_Fichier(d.p, "lien.obs", "autre.obs"));
#endif
}

TEST(Fichiers, Pile_Refuse_Un_Fichier_Deja_En_Lecture) {
  Dossier d;
  d.Ecrit("a.obs", "");
  d.Ecrit("b.obs", "");
  Pile_Fichiers pile;
  EXPECT_TRUE(pile.Vide());
  EXPECT_TRUE(pile.Entre_Fichier(d.p / "a.obs"));
  EXPECT_TRUE(pile.Entre_Fichier(d.p / "b.obs"));
  EXPECT_FALSE(pile.Entre_Fichier(d.p / "x" / ".." / "a.obs"));
  pile.Sort_Fichier();
  EXPECT_TRUE(pile.Entre_Fichier(d.p / "b.obs"));  // side by side is legal
  pile.Sort_Fichier();
  pile.Sort_Fichier();
  EXPECT_TRUE(pile.Vide());
}
