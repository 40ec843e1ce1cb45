/*
 * Tests the helpers that read the data files. They cover how a line is split into fields, how an
 * included file is named and opened, the read-error messages sent to the memo and the listing,
 * `Formate`, the binary search over the sorted point-name index, the search over sensor names, and
 * the stack of files being read. Each test builds its own `Donnees`. Tests that check the listing
 * create `FichierListing` first and close it before reading the file back.
 */
#include <gtest/gtest.h>

#include "MessagesQuil.h"
#include "Outils_Test.h"
#include "Utilitaires.h"

namespace {

// `n` starts at -1, so a `Decoupe_Champs` call that leaves the count unset fails the check that
// the count equals the number of fields.
std::vector<std::string> Champs_De(const std::string& ligne) {
  std::vector<std::string> champs;
  int32_t n = -1;
  Decoupe_Champs(ligne, champs, n);
  EXPECT_EQ(n, static_cast<int32_t>(champs.size()));
  return champs;
}

using V = std::vector<std::string>;

}  // namespace

// What the cases show: spaces, tabs and commas all separate fields. Spaces around a comma are
// absorbed, and each comma with nothing before it gives one empty field ("10,,a" gives three
// fields). A '*' ends the line, and a quote groups spaces into a field. A doubled quote inside
// quotes gives one quote, and an unclosed quote runs to the end. A trailing CR and the control
// byte 0x01 act as separators, while bytes above 0x7F stay inside the field.
TEST(Decoupe_Champs, Table_De_Cas) {
  const struct {
    const char* ligne;
    V champs;
  } cas[] = {
      {"1 A 100.0 200.0 300.0 0.01 0.02", {"1", "A", "100.0", "200.0", "300.0", "0.01", "0.02"}},
      {"1,A,100.0,200.0,300.0,0.01,0.02", {"1", "A", "100.0", "200.0", "300.0", "0.01", "0.02"}},
      {"1 A 100.0 * old value", {"1", "A", "100.0"}},
      {"10,,a", {"10", "", "a"}},
      {"a,", {"a", ""}},
      {"", {}},
      {"   \t  ", {}},
      {"* a comment", {}},
      {"\t1\tB\t2.5\t", {"1", "B", "2.5"}},
      {"1 , 2 ,3", {"1", "2", "3"}},
      {"1 ,, 2", {"1", "", "2"}},
      {"\"P 12\" 3", {"P 12", "3"}},
      {"\"a\"\"b\" c", {"a\"b", "c"}},
      {"\"\" x", {"", "x"}},
      {"\"unclosed field", {"unclosed field"}},
      {"\"a*b\" c", {"a"}},  // a '*' cuts the line even between quotes: the quote stays open
      {"1 A\r", {"1", "A"}},
      {",a", {"", "a"}},
      {"a\x01" "b", {"a", "b"}},
      {"\xE9t\xE9 2", {"\xE9t\xE9", "2"}},
  };
  // The quoted line is streamed after the expectation so a failure names its case.
  for (const auto& c : cas) EXPECT_EQ(Champs_De(c.ligne), c.champs) << '"' << c.ligne << '"';
}

// What the cases show: a leading '@' is dropped, ASCII letters are upper-cased, and the includer's
// extension is added only when the name has none. A name with a drive, "..", or a leading "\\" is
// not joined to the includer's folder. Any other name is joined to that folder with a backslash,
// even when the folder is written with '/'.
TEST(Nom_Inclus, Table_De_Cas) {
  const struct {
    const char* nom;
    const char* inclusif;
    const char* resultat;
  } cas[] = {
      {"@sous", "C:\\data\\main.obs", "C:\\data\\SOUS.obs"},
      {"@sub", "C:\\data\\main.obs", "C:\\data\\SUB.obs"},
      {"@..\\autre\\b.cor", "C:\\data\\main.cor", "..\\AUTRE\\B.COR"},
      {"@b.txt", "C:\\data\\main.obs", "C:\\data\\B.TXT"},
      {"@sous", "", "SOUS"},
      {"@d\\sous", "", "D\\SOUS"},
      {"@sous", "main.obs", "SOUS.obs"},
      {"@sous", "rel/dir/main.obs", "rel/dir\\SOUS.obs"},
      {"@E:sous", "C:\\data\\m.obs", "E:SOUS.obs"},
      {"@\\\\srv\\x", "C:\\data\\m.obs", "\\\\SRV\\X.obs"},
      {"@C:\\", "C:\\data\\m.obs", "C:\\.obs"},  // the extension comes first
      {"noat", "a.cor", "NOAT.cor"},
      {"@Ã©t", "a.cor", "Ã©T.cor"},  // bytes outside ASCII keep their case
  };
  for (const auto& c : cas) EXPECT_EQ(Nom_Inclus(c.nom, c.inclusif), c.resultat) << c.nom << " in " << c.inclusif;
}

// The name comes back in capitals, yet `Ouvre_Fichier` opens "Sous/Inclus.obs" under
// `DossierCourant`. The line is read without its CRLF, and a successful open leaves `Memo` empty.
TEST(Nom_Inclus, Un_Nom_En_Capitales_Trouve_Le_Fichier_Ecrit_Autrement) {
  Dossier_Test dossier;
  dossier.Ecrit("Sous/Inclus.obs", "5 A B 1.0 0.001\r\n");
  Donnees d;
  d.DossierCourant = dossier.Chemin();
  std::string nom = Nom_Inclus("@sous\\inclus", "main.obs");
  EXPECT_EQ(nom, "SOUS\\INCLUS.obs");
  plateforme::Lecteur_Lignes f;
  ASSERT_EQ(Ouvre_Fichier(d, nom, f), 0);
  std::string ligne;
  ASSERT_TRUE(f.Lit_Ligne(ligne));
  EXPECT_EQ(ligne, "5 A B 1.0 0.001");
  EXPECT_TRUE(d.Memo.empty());
}

// A missing file returns 1 and puts into `Memo` the path joined to `DossierCourant`. It does not
// set `ErreurDonnees`.
TEST(Ouvre_Fichier, Echec_Ecrit_Le_Nom_Complet) {
  Dossier_Test dossier;
  Donnees d;
  d.DossierCourant = dossier.Chemin();
  plateforme::Lecteur_Lignes f;
  EXPECT_EQ(Ouvre_Fichier(d, "absent.cor", f), 1);
  ASSERT_EQ(d.Memo.size(), 1u);
  EXPECT_EQ(d.Memo[0], "L'ouverture du fichier " + (dossier.Chemin() / "absent.cor").string() + " est impossible ");
  EXPECT_FALSE(d.ErreurDonnees);
}

// The last argument is a 1-based field number into `d.Champs`, so 3 names "x" in "1 A x 2", and 0
// omits the field part. Only the file name after '\' or '/' is kept. Each call sets
// `ErreurDonnees` and writes its text with CRLF; the listing ends with an empty line.
TEST(Erreur_Lecture, Textes_Et_Drapeau) {
  Dossier_Test dossier;
  Donnees d;
  ASSERT_TRUE(d.FichierListing.Cree(dossier / "l.qlm"));
  int32_t n;
  Decoupe_Champs("1 A x 2", d.Champs, n);
  Erreur_Lecture(d, "C:\\data\\inclus.cor", 3, 3);
  EXPECT_TRUE(d.ErreurDonnees);
  d.ErreurDonnees = false;
  Erreur_Lecture(d, "dos/main.obs", 12, 0);
  EXPECT_TRUE(d.ErreurDonnees);
  ASSERT_TRUE(d.FichierListing.Ferme());
  ASSERT_EQ(d.Memo.size(), 2u);
  EXPECT_EQ(d.Memo[0], "Erreur de lecture du fichier inclus.cor ligne 3 champ x : ");
  EXPECT_EQ(d.Memo[1], "Erreur de lecture du fichier main.obs ligne 12");
  EXPECT_EQ(dossier.Lit("l.qlm"),
            "Erreur de lecture du fichier inclus.cor ligne 3 champ x : \r\n"
            "Erreur de lecture du fichier main.obs ligne 12\r\n\r\n");
}

// With `ListingComplet` set, each of these two calls advances `NumLigne` by two, with or without a
// field.
TEST(Erreur_Lecture, Compte_Les_Lignes_Du_Listing_Complet) {
  Dossier_Test dossier;
  Donnees d;
  d.ListingComplet = true;
  ASSERT_TRUE(d.FichierListing.Cree(dossier / "l.qlm"));
  d.Champs = {"a"};
  Erreur_Lecture(d, "f", 1, 1);
  EXPECT_EQ(d.NumLigne, 2);
  Erreur_Lecture(d, "f", 1, 0);
  EXPECT_EQ(d.NumLigne, 4);
}

// Values are inserted as they stand, so the "%d" inside "a%d.cor" is not taken as a second
// placeholder.
TEST(Formate, Un_Pourcent_Dans_Une_Valeur_Reste_Tel_Quel) {
  EXPECT_EQ(Formate(rserreurlecture, {"a%d.cor", "7"}), "Erreur de lecture du fichier a%d.cor ligne 7");
  EXPECT_EQ(Formate("%d points", {Texte_Entier(12)}), "12 points");
}

namespace {

// A point table with names given in reading order, indexed as the readers index it.
void Ajoute_Points(Donnees& d, const std::vector<std::string>& noms) {
  // `Nom_Court` shortens each name ("Z12345678" becomes "Z1234567"). `Cherche_Point` must not find
  // it, and gives the 1-based insertion place. `Ajoute` returns the point's number, which
  // `Insere_Nom` stores at that place, keeping the index sorted.
  for (const auto& nom : noms) {
    Type_Point p;
    p.Nom = Nom_Court(nom);
    int32_t position;
    ASSERT_FALSE(Cherche_Point(d, d.NbPoints(), p.Nom, position)) << nom;
    int32_t numero = d.Points.Ajoute(p);
    Insere_Nom(d, numero - 1, position, numero);
  }
}

}  // namespace

// The index holds point numbers as `Ajoute` returns them, so "BA", the fifth added, is 5. A miss
// gives the insertion place: "b" sorts after all seven (8), "B0" falls between "B" and "B1" (3),
// and an empty range gives 1.
TEST(Cherche_Point, Index_Trie_Et_Noms_Coupes) {
  Donnees d;
  Ajoute_Points(d, {"M", "B", "Z12345678", "a", "BA", "B1", "A"});
  // The index is in byte order of the names: "A" < "B" < "B1" < "BA" < "M" < "Z1234567" < "a".
  std::vector<std::string> ordre;
  for (int32_t i = 0; i < d.NbPoints(); ++i) ordre.push_back(d.Points[d.IndexNoms[i]].Nom);
  EXPECT_EQ(ordre, (V{"A", "B", "B1", "BA", "M", "Z1234567", "a"}));
  int32_t position;
  ASSERT_TRUE(Cherche_Point(d, d.NbPoints(), "Z123456789", position));
  EXPECT_EQ(d.Points[d.IndexNoms[position - 1]].Nom, "Z1234567");
  ASSERT_TRUE(Cherche_Point(d, d.NbPoints(), "BA", position));
  EXPECT_EQ(d.IndexNoms[position - 1], 5);
  EXPECT_FALSE(Cherche_Point(d, d.NbPoints(), "b", position));  // case matters
  EXPECT_EQ(position, 8);
  EXPECT_FALSE(Cherche_Point(d, d.NbPoints(), "B0", position));
  EXPECT_EQ(position, 3);
  EXPECT_FALSE(Cherche_Point(d, 0, "A", position));
  EXPECT_EQ(position, 1);
}

// `Cherche_Capteur` compares `NomsCapteurs[1..n]` exactly, so case counts, and n = 1 never reaches
// the name at 2.
TEST(Cherche_Capteur, Premiere_Position_Egale) {
  Donnees d;
  d.NomsCapteurs[1] = "c:\\cam\\a.cam";
  d.NomsCapteurs[2] = "c:\\cam\\b.cam";
  int32_t position;
  EXPECT_TRUE(Cherche_Capteur(d, 2, "c:\\cam\\b.cam", position));
  EXPECT_EQ(position, 2);
  EXPECT_FALSE(Cherche_Capteur(d, 2, "C:\\CAM\\B.CAM", position));
  EXPECT_FALSE(Cherche_Capteur(d, 1, "c:\\cam\\b.cam", position));
}

// The path through "x/.." names a.obs already on the stack and is refused. Once `Sort_Fichier`
// pops b.obs, b.obs may be entered again.
TEST(Pile_Fichiers, Refuse_Un_Fichier_Deja_En_Lecture) {
  Dossier_Test dossier;
  dossier.Ecrit("a.obs", "");
  dossier.Ecrit("b.obs", "");
  Pile_Fichiers pile;
  EXPECT_TRUE(pile.Entre_Fichier(dossier / "a.obs"));
  EXPECT_TRUE(pile.Entre_Fichier(dossier / "b.obs"));
  EXPECT_FALSE(pile.Entre_Fichier(dossier.Chemin() / "x" / ".." / "a.obs"));
  pile.Sort_Fichier();
  EXPECT_TRUE(pile.Entre_Fichier(dossier / "b.obs"));  // side by side is legal
}
