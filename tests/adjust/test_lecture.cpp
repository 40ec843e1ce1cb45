// The coordinate and observation readers: the records each kind of line gives, the exact
// message each bad line gives, includes across folders, limits and odd files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "Calcul.h"
#include "Chantier.h"
#include "Lecture.h"
#include "Sorties.h"
#include "MessagesQuil.h"
#include "Outils_Test.h"

namespace {

// A scratch folder as the current folder of the run, and a listing open in it.
class Lecteur_Test {
 public:
  // Each reader gets its own scratch folder, made before this body runs because `dossier` is
  // declared before `d`. Setting it as the current folder makes every relative file name, and
  // every full path in an opening message, resolve inside it.
  Lecteur_Test() {
    d.DossierCourant = dossier.Chemin();
    d.FichierListing.Cree(dossier / "liste.qlm");
  }
  // Writes `contenu` as `nom` and reads it as the coordinate file.
  void Coordonnees(const std::string& contenu, const std::string& nom = "c.cor") {
    dossier.Ecrit(nom, contenu);
    d.NomCoordonnees = nom;
    Lit_Coordonnees(d);
  }
  // Points S1, A, B, then `contenu` as the observation file.
  void Observations(const std::string& contenu, const std::string& nom = "o.obs") {
    // S1, A, B and LONGNAME become points 1 to 4 in that order. Station and target indices checked
    // below rest on this: S1 is 1, A is 2, B is 3.
    Coordonnees("0 S1 0 0 0 0 0\n0 A 10 0 0 0 0\n0 B 0 10 0 0 0\n0 LONGNAME 5 5 5 0 0\n");
    // Only messages from the observation file should be compared, so any message from the fixed
    // coordinate file is dropped first.
    d.Memo.clear();
    dossier.Ecrit(nom, contenu);
    d.NomObservations = nom;
    Lit_Observations(d);
  }
  std::string Listing() {
    // The listing is closed before it is read back so all text written to it is on disk. Nothing
    // can be written to it afterwards, so this is the last step of a test.
    d.FichierListing.Ferme();
    return dossier.Lit("liste.qlm");
  }
  // Builds the full path as the opening and cycle messages print it. `lexically_normal` turns
  // "x/c.cor" into the platform's separators, so the expected text matches.
  std::string Complet(const std::string& nom) const { return (dossier.Chemin() / nom).lexically_normal().string(); }

  Dossier_Test dossier;
  Donnees d;
};

// Joins messages as "[a][b]" so the boundaries stay visible in a failure. An empty list gives "",
// which differs from a list holding one empty message, "[]".
std::string Texte(const std::vector<std::string>& lignes) {
  std::string t;
  for (const auto& l : lignes) t += "[" + l + "]";
  return t;
}

// ---------------------------------------------------------------------------
// Coordinate file: lines and the messages they give.

struct Cas_Coordonnee {
  // Written without a line end; the loop adds "\r\n" to each case.
  const char* ligne;
  std::vector<std::string> messages;  // exact texts, in order
  bool erreur;                        // the data error flag
  // A line whose fields parse but break a rule is still stored (1), while a line of the wrong
  // shape stores nothing (0).
  int points;                         // points stored
};

TEST(Lecture_Coordonnees, Chaque_Ligne_Donne_Son_Message) {
  // Message for a line of the wrong shape, such as a wrong field count. It names no field.
  const std::string le = "Erreur de lecture du fichier c.cor ligne 1";
  const std::string fatale = "Les erreurs dans les données ne permettent pas de continuer";
  // Message naming the bad field's text, with the trailing " : " kept exactly.
  auto champ = [](const std::string& t) { return "Erreur de lecture du fichier c.cor ligne 1 champ " + t + " : "; };
  // The codes 0 to 3 tie the two standard deviations together. Code 1 needs both non-zero, code 2
  // the planimetric one, code 3 the altimetric one. A zero where one is needed, or any negative
  // value, is reported as that field. Code 10 declares a block of 3 or 4 fields, and any code
  // outside these is a field error.
  const std::vector<Cas_Coordonnee> cas = {
      {"1 A 100.0 200.0 300.0 0.01 0.02", {}, false, 1},
      {"1,A,100.0,200.0,300.0,0.01,0.02", {}, false, 1},
      {"1\tA\t100.0\t200.0\t300.0\t0.01\t0.02\r", {}, false, 1},
      {"0 A 1 2 3 0 0", {}, false, 1},
      {"3 A 1 2 3 0 0.01", {}, false, 1},
      {"2 A 1 2 3 0.01 0", {}, false, 1},
      {"1 A 1 2 3 0.01 0", {champ("0")}, true, 1},
      {"3 A 1 2 3 0.01 0", {champ("0")}, true, 1},
      {"2 A 1 2 3 0 0.01", {champ("0")}, true, 1},
      {"1 A 1 2 3 -0.01 0.01", {champ("-0.01")}, true, 1},
      {"4 A 1 2 3 0 0", {champ("4")}, true, 1},
      {"-1 A 1 2 3 0 0", {champ("-1")}, true, 1},
      {"259 A 1 2 3 0 0", {champ("259")}, true, 1},
      {"1.5 A 1 2 3 0 0", {champ("1.5")}, true, 1},
      {"x A 1 2 3 0 0", {champ("x")}, true, 1},
      {"0 A 1,0 2 3 0 0", {le}, true, 0},  // the comma makes 8 fields
      {"0 A 1x 2 3 0 0", {champ("1x")}, true, 1},
      {"0 A 1 2.5.1 3 0 0", {champ("2.5.1")}, true, 1},
      {"0 A 1 2 1e400 0 0", {champ("1e400")}, true, 1},
      {"0 A 1 2 3 1e39 0", {champ("1e39")}, true, 1},
      {"0 A 1 2 3 abc 0", {champ("abc")}, true, 1},
      {"1 A 1 2 3 abc 0.02", {champ("abc"), champ("abc")}, true, 1},
      {"1 A 1 2 3 0.01 abc", {champ("abc"), champ("abc")}, true, 1},
      {"0 A 1 2 3 0.01 abc", {champ("abc")}, true, 1},
      {"1 A x y z 0.01 0.02", {champ("x"), champ("y"), champ("z")}, true, 1},
      {"1 A 1 2 3 0.01 0.02 commentaire", {le}, true, 0},
      {"1 A 1 2 3 0.01 0.02 * commentaire", {}, false, 1},
      {"1 A", {le}, true, 0},
      {"A", {le}, true, 0},
      {"1 A 1 2 3", {le}, true, 0},
      {"1 A 1 2 3 4", {le}, true, 0},
      {"1 A 100.0 * old value", {le}, true, 0},
      {"11 bloc mesures", {le}, true, 0},
      {"x bloc mesures 0.5", {le}, true, 0},
      {"10 bloc mesures", {}, false, 0},
      {"10 bloc mesures 0.005", {}, false, 0},
      // A block whose images are due after an error: they are not read.
      {"10 bloc mesures abc", {champ("abc"), fatale}, true, 0},
      {"10 bloc mesures 0", {champ("0"), fatale}, true, 0},
      {"10 bloc mesures -0.5", {champ("-0.5"), fatale}, true, 0},
      {"", {}, false, 0},
      {"   \t  ", {}, false, 0},
      {"* 1 A 1 2 3 0 0", {}, false, 0},
      {"0 \"A B\" 1 2 3 0 0", {}, false, 1},
      {"0,,1,2,3,0,0", {}, false, 1},  // an empty name is a name
  };
  // A fresh reader per case, so no point, message or error flag carries over from the previous
  // line.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ligne);
    Lecteur_Test t;
    // The block lines below name "bloc". The file must exist so that a well-formed block line
    // gives no message.
    t.dossier.Ecrit("bloc.apx", "0\r\n0\r\n");  // a block without points or images
    // The "\r\n" end checks that the carriage return is not kept as part of the last field.
    t.Coordonnees(std::string(c.ligne) + "\r\n");
    EXPECT_EQ(Texte(t.d.Memo), Texte(c.messages));
    EXPECT_EQ(t.d.ErreurDonnees, c.erreur);
    EXPECT_EQ(t.d.NbPoints(), c.points);
  }
}

TEST(Lecture_Coordonnees, Champs_D_Un_Point) {
  Lecteur_Test t;
  // Covers in one file: a comment line, comma separators, an exponent, a quoted name with a space,
  // and a 10-character name.
  t.Coordonnees("* points of the network\r\n1 A1 512.120 845.450 125.300 0.010 0.020\r\n"
                "2,B2,600,900,120.5e0,0.5,0\r\n3 \"C 3\" -1 -2 -3 0 1e-3\r\n0 ABCDEFGHIJ 1 2 3 0 0\r\n");
  ASSERT_EQ(t.d.NbPoints(), 4);
  EXPECT_TRUE(t.d.Memo.empty());
  // `Points[1]` holds the first point read; the comment line takes no slot.
  const Type_Point& a = t.d.Points[1];
  EXPECT_EQ(a.Nom, "A1");
  EXPECT_EQ(a.Contrainte, Contrainte_XYZ);
  EXPECT_DOUBLE_EQ(a.X, 512.12);
  EXPECT_DOUBLE_EQ(a.Y, 845.45);
  EXPECT_DOUBLE_EQ(a.Z, 125.3);
  // Standard deviations are stored as float, so they are compared exactly with float literals, not
  // with doubles.
  EXPECT_EQ(a.SigmaPlani, 0.010f);
  EXPECT_EQ(a.SigmaAlti, 0.020f);
  EXPECT_EQ(t.d.Points[2].Contrainte, Contrainte_XY);
  EXPECT_DOUBLE_EQ(t.d.Points[2].Z, 120.5);
  EXPECT_EQ(t.d.Points[3].Nom, "C 3");
  EXPECT_EQ(t.d.Points[3].Contrainte, Contrainte_Z);
  EXPECT_DOUBLE_EQ(t.d.Points[3].X, -1);
  EXPECT_EQ(t.d.Points[3].SigmaAlti, 1e-3f);
  EXPECT_EQ(t.d.Points[4].Nom, "ABCDEFGH");  // cut without a message
  EXPECT_EQ(t.d.Points[4].Contrainte, Contrainte_Libre);
  // The name index lists the points in byte order of their names.
  std::vector<std::string> ordre;
  // `IndexNoms` counts from 0 while `Points` counts from 1. "A1" sorts before "ABCDEFGH" because
  // '1' comes before 'B' in byte order.
  for (int i = 0; i < t.d.NbPoints(); ++i) ordre.push_back(t.d.Points[t.d.IndexNoms[i]].Nom);
  EXPECT_EQ(ordre, (std::vector<std::string>{"A1", "ABCDEFGH", "B2", "C 3"}));
}

TEST(Lecture_Coordonnees, Point_Duplique_Garde_Le_Premier) {
  Lecteur_Test t;
  // Names are cut to 8 characters before the duplicate check. ABCDEFGHJ therefore meets the stored
  // ABCDEFGHI and is dropped, which is why `Points[2].X` stays 1.
  t.Coordonnees("0 A 1 2 3 0 0\n0 A 4 5 6 0 0\n0 ABCDEFGHI 1 1 1 0 0\n0 ABCDEFGHJ 2 2 2 0 0\n0 a 7 8 9 0 0\n");
  // Duplicates only warn: the first coordinates are kept and the error flag stays off.
  EXPECT_EQ(Texte(t.d.Memo), Texte({"Point dupliqué   A", "Point dupliqué   ABCDEFGHJ"}));
  EXPECT_FALSE(t.d.ErreurDonnees);
  ASSERT_EQ(t.d.NbPoints(), 3);  // case matters: "a" is another point
  EXPECT_DOUBLE_EQ(t.d.Points[1].X, 1);
  EXPECT_DOUBLE_EQ(t.d.Points[2].X, 1);
  EXPECT_EQ(t.d.Points[3].Nom, "a");
}

TEST(Lecture_Coordonnees, Lignes_Comptees_Dans_Un_Fichier_Aux_Fins_Melangees) {
  Lecteur_Test t;
  t.Coordonnees("0 A 1 2 3 0 0\r\n0 B 1 2 3 0 0\n\r\nfaux\n0 C 1 2 3 0 0\r\n0 D 1 2 3 0 0");
  EXPECT_EQ(t.d.NbPoints(), 4);  // the last line has no end
  EXPECT_EQ(Texte(t.d.Memo), Texte({"Erreur de lecture du fichier c.cor ligne 4"}));
}

TEST(Lecture_Coordonnees, Commentaire_De_100_Ko_Et_Ligne_De_100_Ko) {
  Lecteur_Test t;
  const std::string long_nom(100000, 'N');
  // A 100 000-byte comment and a 100 000-byte name are both read without a message; the name keeps
  // its first 8 characters.
  t.Coordonnees("*" + std::string(100000, 'x') + "\r\n0 A 1 2 3 0 0\r\n0 " + long_nom + " 1 2 3 0 0\r\n");
  EXPECT_TRUE(t.d.Memo.empty());
  ASSERT_EQ(t.d.NbPoints(), 2);
  EXPECT_EQ(t.d.Points[2].Nom, "NNNNNNNN");
}

TEST(Lecture_Coordonnees, Ligne_De_Plus_De_16_Mio_Est_Une_Erreur) {
  Lecteur_Test t;
  std::string contenu = "0 A 1 2 3 0 0\n";
  // (16 << 20) + 10 is 16 777 226 bytes of one line, just past 16 MiB.
  contenu += std::string((16u << 20) + 10, 'x');
  contenu += "\n0 B 1 2 3 0 0\n";
  t.Coordonnees(contenu, "grand.cor");
  EXPECT_EQ(Texte(t.d.Memo), Texte({"Erreur de lecture du fichier grand.cor ligne 2"}));
  EXPECT_TRUE(t.d.ErreurDonnees);
  // B follows the overlong line but is not stored, and only one message appears, so reading stops
  // at the overlong line.
  EXPECT_EQ(t.d.NbPoints(), 1);
}

TEST(Lecture_Coordonnees, Fichier_Binaire_Ne_Fait_Pas_Tomber) {
  Lecteur_Test t;
  std::string octets;
  // 64 rows of 256 bytes. Since 7 is odd, c*7 + k runs through all 256 byte values in each row, so
  // every byte value, line ends included, appears many times.
  for (int k = 0; k < 64; ++k)
    for (int c = 0; c < 256; ++c) octets += static_cast<char>((c * 7 + k) & 0xFF);
  t.Coordonnees(octets, "binaire.cor");
  EXPECT_TRUE(t.d.ErreurDonnees);
  // Whatever is read, each message must be a line-read error for this file or an opening error;
  // the test only asks that reading ends with the flag set.
  for (const auto& m : t.d.Memo)
    EXPECT_TRUE(m.rfind("Erreur de lecture du fichier binaire.cor ligne ", 0) == 0 || m.rfind("L'ouverture", 0) == 0)
        << m;
}

// A missing main file, or a folder under its name, gives the opening message with the full path
// and sets the error flag. This differs from a missing included file, which leaves the flag off.
TEST(Lecture_Coordonnees, Fichier_Principal_Absent_Ou_Dossier) {
  {
    Lecteur_Test t;
    t.d.NomCoordonnees = "absent.cor";
    Lit_Coordonnees(t.d);
    EXPECT_EQ(Texte(t.d.Memo), Texte({"L'ouverture du fichier " + t.Complet("absent.cor") + " est impossible "}));
    // Without its main file the run would adjust nothing: it stops.
    EXPECT_TRUE(t.d.ErreurDonnees);
  }
  {
    Lecteur_Test t;
    fs::create_directories(t.dossier / "dossier.cor");
    t.d.NomCoordonnees = "dossier.cor";
    Lit_Coordonnees(t.d);
    EXPECT_EQ(Texte(t.d.Memo), Texte({"L'ouverture du fichier " + t.Complet("dossier.cor") + " est impossible "}));
    EXPECT_TRUE(t.d.ErreurDonnees);
  }
  {
    Lecteur_Test t;
    t.Coordonnees("0 A 1 2 3 0 0\n");
    t.d.NomObservations = "absent.obs";
    Lit_Observations(t.d);
    EXPECT_EQ(Texte(t.d.Memo), Texte({"L'ouverture du fichier " + t.Complet("absent.obs") + " est impossible "}));
    EXPECT_TRUE(t.d.ErreurDonnees);
  }
}

TEST(Lecture_Coordonnees, Listing_Des_Points) {
  Lecteur_Test t;
  // The header and the table of initial coordinates are printed only when `ListingComplet` is set.
  t.d.ListingComplet = true;
  // "LONGNAME9" is printed cut to 8 characters. "@inc" is sought as "INC.cor": the name is
  // upper-cased and given the ".cor" extension.
  t.Coordonnees("1 A 100 200 300 0.01 0.02\r\n0 LONGNAME9 -1.5 0 12345.678 0 0\r\n@inc\r\n");
  const std::string l = t.Listing();
  // Code 0 leaves the code column blank, while code 1 prints XYZ. Coordinates use three decimals
  // and standard deviations four.
  const std::string attendu =
      "\r\nCoordonnées initiales\r\n\r\n"
      "           Point         X             Y             Z       ET P     ET A\r\n\r\n"
      "@ c.cor\r\n"
      "  1 XYZ         A       100.000       200.000       300.000   0.0100   0.0200\r\n"
      "  2      LONGNAME        -1.500         0.000     12345.678   0.0000   0.0000\r\n"
      "L'ouverture du fichier " +
      t.Complet("INC.cor") + " est impossible \r\n\r\n";
  EXPECT_EQ(l, attendu);
}

TEST(Lecture_Coordonnees, Listing_Sans_Liste_Des_Points) {
  Lecteur_Test t;
  t.Coordonnees("1 A 100 200 300 0.01 0.02\r\nfaux\r\n");
  // Without the full listing only the file line, the error message and the closing line ends are
  // written.
  EXPECT_EQ(t.Listing(), "@ c.cor\r\nErreur de lecture du fichier c.cor ligne 2\r\n\r\n\r\n");
}

// The adjusted coordinate file (".new") reads back with the codes, names and values of the
// points it was written from; so does the approximate-coordinates program's, whose taken
// points carry code 1 with standard deviations 0.
TEST(Lecture_Coordonnees, Fichier_New_Relu) {
  Lecteur_Test t;
  t.Coordonnees("1 A1 1000.000 2000.000 100.000 0.005 0.005\n2 B2 1350.25 2080.5 104.5 0.01 0\n"
                "3 C3 -1199.7354 2300.004 -112.207 0 0.002\n0 D4 899.96 2249.742 108.668 0 0\n"
                "0 ABCDEFGH 1e6 2e6 3 0 0\n");
  ASSERT_EQ(t.d.NbPoints(), 5);
  ASSERT_TRUE(t.d.Memo.empty());
  std::string nouveau;
  // Each point is written with `Ligne_Coordonnees_New` and then read back as a coordinate file.
  // The values must match within 1e-4 and the standard deviations within 1e-5.
  for (int32_t i = 1; i <= t.d.NbPoints(); ++i) nouveau += Ligne_Coordonnees_New(t.d.Points[i], 4) + "\r\n";
  Lecteur_Test r;
  r.Coordonnees(nouveau, "sortie.new");
  EXPECT_TRUE(r.d.Memo.empty()) << nouveau;
  ASSERT_EQ(r.d.NbPoints(), 5) << nouveau;
  for (int32_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(t.d.Points[i].Nom);
    const Type_Point& a = t.d.Points[i];
    const Type_Point& b = r.d.Points[i];
    EXPECT_EQ(b.Nom, a.Nom);
    EXPECT_EQ(b.Contrainte, a.Contrainte);
    EXPECT_NEAR(b.X, a.X, 1e-4);
    EXPECT_NEAR(b.Y, a.Y, 1e-4);
    EXPECT_NEAR(b.Z, a.Z, 1e-4);
    EXPECT_NEAR(b.SigmaPlani, a.SigmaPlani, 1e-5);
    EXPECT_NEAR(b.SigmaAlti, a.SigmaAlti, 1e-5);
  }
  Lecteur_Test zav;
  zav.Coordonnees("1       A1     1000.000     2000.000      100.000   0.000   0.000\r\n"
                  "0       C3     1199.735     2300.004      112.207   0.000   0.000\r\n",
                  "approche.new");
  // Code 1 with both standard deviations zero is reported once for each of the two zero fields.
  // Both points are still stored.
  EXPECT_EQ(Texte(zav.d.Memo), Texte({"Erreur de lecture du fichier approche.new ligne 1 champ 0.000 : ",
                                      "Erreur de lecture du fichier approche.new ligne 1 champ 0.000 : "}));
  EXPECT_EQ(zav.d.NbPoints(), 2);
}

TEST(Lecture_Coordonnees, Noms_Du_Bloc_Photogrammetrique) {
  std::string apx, mes;
  // The block and measures names are upper-cased, put in the main file's folder and given ".apx".
  Noms_Bloc("bloc1", "mesures1", "C:\\data\\main.cor", apx, mes);
  EXPECT_EQ(apx, "C:\\data\\BLOC1.apx");
  EXPECT_EQ(mes, "C:\\data\\MESURES1.apx");
  // A block name with its own folder and extension sets both for the measures name too: "m"
  // becomes "AUTRE\\M.TXT".
  Noms_Bloc("autre\\b.txt", "m", "main.cor", apx, mes);
  EXPECT_EQ(apx, "AUTRE\\B.TXT");
  EXPECT_EQ(mes, "AUTRE\\M.TXT");
  Lecteur_Test t;
  // Both block files exist, so the two block lines give no opening message.
  t.dossier.Ecrit("bloc1.apx", "0\r\n0\r\n");
  t.dossier.Ecrit("bloc2.apx", "0\r\n0\r\n");
  t.Coordonnees("10 bloc1 mesures1 0.005\n10 bloc2 mesures2\n");
  EXPECT_FLOAT_EQ(t.d.SigmaImageBloc, 0.005f);  // a 3-field line keeps the last value
  EXPECT_TRUE(t.d.Memo.empty());
}

// ---------------------------------------------------------------------------
// Includes.

TEST(Lecture_Coordonnees, Inclusions_Entre_Dossiers_Casse_Et_Separateurs) {
  Lecteur_Test t;
  // On disk in small letters; the include lines write other cases and '\'.
  t.dossier.Ecrit("sous/inc.cor", "0 B 1 2 3 0 0\r\n@Voisin\r\n@autre\\fin\r\n");
  t.dossier.Ecrit("sous/voisin.cor", "0 C 1 2 3 0 0\r\n");
  t.dossier.Ecrit("autre/fin.cor", "0 D 1 2 3 0 0\r\n\r\nfaux ligne\r\n");
  t.Coordonnees("0 A 1 2 3 0 0\r\n@Sous\\Inc\r\n0 E 1 2 3 0 0\r\nfaux\r\n", "main.cor");
  // Includes are read where they stand, depth first: B, C and D come before E.
  ASSERT_EQ(t.d.NbPoints(), 5);
  EXPECT_EQ(t.d.Points[1].Nom, "A");
  EXPECT_EQ(t.d.Points[2].Nom, "B");
  EXPECT_EQ(t.d.Points[3].Nom, "C");
  EXPECT_EQ(t.d.Points[4].Nom, "D");
  EXPECT_EQ(t.d.Points[5].Nom, "E");
  // Each error names the file being read and its own line number.
  EXPECT_EQ(Texte(t.d.Memo), Texte({"Erreur de lecture du fichier FIN.cor ligne 3",
                                    "Erreur de lecture du fichier main.cor ligne 4"}));
  const std::string l = t.Listing();
  EXPECT_NE(l.find("@ main.cor\r\n"), std::string::npos);
  EXPECT_NE(l.find("@ SOUS\\INC.cor\r\n"), std::string::npos);
  EXPECT_NE(l.find("@ SOUS\\VOISIN.cor\r\n"), std::string::npos);
  EXPECT_NE(l.find("@ AUTRE\\FIN.cor\r\n"), std::string::npos);
}

TEST(Lecture_Coordonnees, Inclusion_Absente_Ou_Dossier) {
  Lecteur_Test t;
  fs::create_directories(t.dossier / "rep.cor");
  t.Coordonnees("@absent\n@rep\n0 A 1 2 3 0 0\n");
  // For the missing file the path shows the upper-cased name. For the folder found on disk it
  // shows the name as it is there.
  EXPECT_EQ(Texte(t.d.Memo), Texte({"L'ouverture du fichier " + t.Complet("ABSENT.cor") + " est impossible ",
                                    "L'ouverture du fichier " + t.Complet("rep.cor") + " est impossible "}));
  // Unopenable includes only warn: the flag stays off and A after them is still read.
  EXPECT_FALSE(t.d.ErreurDonnees);
  EXPECT_EQ(t.d.NbPoints(), 1);
}

TEST(Lecture_Coordonnees, Inclusion_Cyclique_Est_Une_Erreur_De_La_Ligne) {
  {
    Lecteur_Test t;
    t.Coordonnees("0 A 1 2 3 0 0\n@c\n0 B 1 2 3 0 0\n");  // the file includes itself
    EXPECT_EQ(Texte(t.d.Memo), Texte({"Inclusion cyclique du fichier " + t.Complet("c.cor"),
                                      "Erreur de lecture du fichier c.cor ligne 2"}));
    EXPECT_TRUE(t.d.ErreurDonnees);
    EXPECT_EQ(t.d.NbPoints(), 2);
  }
  {
    Lecteur_Test t;
    // An included file's own includes are taken in its folder: x\c includes x\b, which
    // includes x\c again.
    t.dossier.Ecrit("x/c.cor", "0 B 1 2 3 0 0\n@b\n");
    t.dossier.Ecrit("x/b.cor", "\n\n@C\n0 C 1 2 3 0 0\n");
    t.Coordonnees("0 A 1 2 3 0 0\n@x\\c\n", "main.cor");
    EXPECT_EQ(Texte(t.d.Memo), Texte({"Inclusion cyclique du fichier " + t.Complet("x/c.cor"),
                                      "Erreur de lecture du fichier B.cor ligne 3"}));
    EXPECT_EQ(t.d.NbPoints(), 3);
  }
}

// ---------------------------------------------------------------------------
// The point limit.

TEST(Lecture_Coordonnees, Table_Pleine_Arrete_Le_Fichier_Et_Leve_L_Erreur) {
  Lecteur_Test t;
  // The table fills on the third point, which is C from the included file.
  t.d.CapacitePoints = 3;
  t.dossier.Ecrit("inc.cor", "0 C 1 2 3 0 0\n0 D 1 2 3 0 0\n0 E 1 2 3 0 0\n");
  t.Coordonnees("0 A 1 2 3 0 0\n0 B 1 2 3 0 0\n@inc\n0 A 5 5 5 0 0\n0 F 1 2 3 0 0\n0 G 1 2 3 0 0\n");
  ASSERT_EQ(t.d.NbPoints(), 3);
  EXPECT_EQ(t.d.Points[3].Nom, "C");
  // The included file stops at D; its includer goes on, reports its duplicate, and stops at F.
  EXPECT_EQ(Texte(t.d.Memo), Texte({rstropdepoints, "Point dupliqué   A", rstropdepoints}));
  EXPECT_TRUE(t.d.ErreurDonnees);
}

TEST(Lecture_Coordonnees, Cent_Mille_Points_Et_Un) {
  Lecteur_Test t;
  std::string contenu;
  // Each generated line is about 30 bytes, so this reserve holds all Max_Points + 1 lines without
  // regrowing.
  contenu.reserve(3200000);
  char ligne[64];
  for (int i = 1; i <= Max_Points + 1; ++i) {
    std::snprintf(ligne, sizeof ligne, "0 P%06d %d.5 %d.25 100 0 0\n", i, i, i);
    contenu += ligne;
  }
  t.dossier.Ecrit("grand.cor", contenu);
  t.d.NomCoordonnees = "grand.cor";
  const auto debut = std::chrono::steady_clock::now();
  Lit_Coordonnees(t.d);
  const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  // Records the reading time as a property in the test's report.
  RecordProperty("secondes", std::to_string(secondes));
  ASSERT_EQ(t.d.NbPoints(), Max_Points);
  EXPECT_EQ(Texte(t.d.Memo), Texte({rstropdepoints}));
  EXPECT_TRUE(t.d.ErreurDonnees);
  // The last point kept comes from line Max_Points, one line before the rejected one.
  EXPECT_EQ(t.d.Points[Max_Points].Nom, "P100000");
  EXPECT_DOUBLE_EQ(t.d.Points[Max_Points].Y, 100000.25);
  EXPECT_LT(secondes, 10.0);  // about 0.1 s in an optimised build
}

// ---------------------------------------------------------------------------
// Observation file.

struct Cas_Observation {
  const char* ligne;
  std::vector<std::string> messages;
  bool erreur;
  // Measures stored.
  int mesures;
};

TEST(Lecture_Observations, Chaque_Ligne_Donne_Son_Message) {
  const std::string le = "Erreur de lecture du fichier o.obs ligne 1";
  auto champ = [](const std::string& t) { return "Erreur de lecture du fichier o.obs ligne 1 champ " + t + " : "; };
  // A measure line needs at least 7 fields, and fields past 8 are ignored. Code 20 lines of 3 to 6
  // fields are skipped without a word. An unknown station or target, or one point used as both,
  // warns and drops the measure but leaves the flag off. A bad field sets the flag yet still
  // stores the measure. The code must be a whole number that fits, so "1.0", "-2147483648" and
  // "99999999999" are all rejected.
  const std::vector<Cas_Observation> cas = {
      {"1 S1 A 100.0 0.002 1e-6 1.5 1.6", {}, false, 1},
      {"1,S1,A,100.0,0.002,1e-6,1.5,1.6", {}, false, 1},
      {"1 S1 A 100.0 0.002 1.5 1.6", {}, false, 1},
      {"1 S1 A 100.0 0.002 0 1.5 1.6 9 9 9", {}, false, 1},
      {"12 S1 A 10.0 0.01 0 0 0", {}, false, 1},
      {"0 S1 A 10.0 0.01 0 0 0", {}, false, 1},
      {"20 S1 A", {}, false, 0},
      {"20 S1 A 1", {}, false, 0},
      {"20 S1 A 1 2 3", {}, false, 0},
      {"x", {le}, true, 0},
      {"1 S1", {le}, true, 0},
      {"1 S1 A 100 0.002", {le}, true, 0},
      {"@", {"L'ouverture du fichier "}, false, 0},  // completed below
      {"1 Z A 100 0.002 0 0 0", {"La station Z est inconnue"}, false, 0},
      {"1 S1 X 100 0.002 0 0 0", {"Le point vise X est inconnu"}, false, 0},
      {"1 S1 S1 100 0.002 0 0 0", {"Station et point visé S1 confondus "}, false, 0},
      {"1 LONGNAMEXY A 100 0.002 0 0 0", {}, false, 1},
      {"1 S1 LONGNAME 100 0.002 0 0 0", {}, false, 1},
      {"x S1 A 100 0.002 0 0 0", {champ("x")}, true, 1},
      {"1.0 S1 A 100 0.002 0 0 0", {champ("1.0")}, true, 1},
      {"-2147483648 S1 A 100 0.002 0 0 0", {champ("-2147483648")}, true, 1},
      {"99999999999 S1 A 100 0.002 0 0 0", {champ("99999999999")}, true, 1},
      {"x Z A 100 0.002 0 0 0", {champ("x"), "La station Z est inconnue"}, true, 0},
      {"1 S1 A v 0.002 0 0 0", {champ("v")}, true, 1},
      {"1 S1 A 1 s 0 0 0", {champ("s")}, true, 1},
      {"1 S1 A 1 0.1 p 0 0", {champ("p")}, true, 1},
      {"1 S1 A 1 0.1 0 h 0", {champ("h")}, true, 1},
      {"1 S1 A 1 0.1 0 0 h", {champ("h")}, true, 1},
      {"1 S1 A 1 0.1 h 0", {champ("h")}, true, 1},
      {"1 S1 A 1 0.1 0 h", {champ("h")}, true, 1},
      {"1 S1 A 1e999 0.1 0 0", {champ("1e999")}, true, 1},
      {"10 S1 photo.txt", {}, false, 0},
      {"10 Q photo.txt", {"La station Q est inconnue"}, true, 0},
      {"11 Q rep.txt", {"La station Q est inconnue"}, true, 0},
      {"11 S1 rep.txt 1", {}, false, 0},
      {"11 S1 rep.txt 0.001 -0.002 0.0005", {}, false, 0},
      {"11 S1 rep.txt 0.001 -0.002 0", {}, false, 0},
      {"11 S1 rep.txt a -0.002 0.0005", {champ("a")}, true, 0},
      {"11 S1 rep.txt 0.001 b 0.0005", {champ("b")}, true, 0},
      {"11 S1 rep.txt 0.001 -0.002 c", {champ("c")}, true, 0},
      {"11 S1 rep.txt 0.001 -0.002 -0.0005", {champ("-0.0005")}, true, 0},
      {"010 S1 photo.txt", {}, false, 0},  // not exactly "10": ignored
      {"* 1 S1 A 100 0.002 0 0 0", {}, false, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ligne);
    Lecteur_Test t;
    t.Observations(std::string(c.ligne) + "\r\n");
    std::vector<std::string> attendus = c.messages;
    // The full path of the empty include name can be built only once this test's folder exists. A
    // lone "@" is sought as ".obs".
    if (std::string(c.ligne) == "@") attendus = {"L'ouverture du fichier " + t.Complet(".obs") + " est impossible "};
    EXPECT_EQ(Texte(t.d.Memo), Texte(attendus));
    EXPECT_EQ(t.d.ErreurDonnees, c.erreur);
    EXPECT_EQ(t.d.NbMesures(), c.mesures);
  }
}

// Each code of a measure line, active or marked inactive by its code or by either part of
// its standard deviation.
TEST(Lecture_Observations, Codes_Et_Marques_Inactives) {
  struct Cas {
    const char* ligne;
    int32_t code;
    bool actif;
    float constant, proportionnel;
  };
  // A negative code, or a negative constant or proportional part, marks the measure inactive. The
  // stored code and the stored parts are the absolute values.
  const Cas cas[] = {
      {"1 S1 A 10 0.002 1e-6 0 0", 1, true, 0.002f, 1e-6f},
      {"2 S1 A 10 0.002 1e-6 0 0", 2, true, 0.002f, 1e-6f},
      {"3 S1 A 10 0.002 1e-6 0 0", 3, true, 0.002f, 1e-6f},
      {"4 S1 A 1.5 0.002 0 0 0", 4, true, 0.002f, 0},
      {"5 S1 A 123.4567 0.0005 0 1.55 1.70", 5, true, 0.0005f, 0},
      {"6 S1 A 99.5 0.001 0.002 1.55 1.70", 6, true, 0.001f, 0.002f},
      {"7 S1 A 0 0.0005 0 0 0", 7, true, 0.0005f, 0},
      {"8 S1 A 50 0.001 0 0 0", 8, true, 0.001f, 0},
      {"9 S1 A 0 0.01 0 0 0", 9, true, 0.01f, 0},
      {"-1 S1 A 10 0.002 1e-6 0 0", 1, false, 0.002f, 1e-6f},
      {"-9 S1 A 0 0.01 0 0 0", 9, false, 0.01f, 0},
      {"+3 S1 A 10 0.002 0 0 0", 3, true, 0.002f, 0},
      {"6 S1 A 99.5 -0.001 0.002 1.55 1.70", 6, false, 0.001f, 0.002f},
      {"6 S1 A 99.5 0.001 -0.002 1.55 1.70", 6, false, 0.001f, 0.002f},
      {"-6 S1 A 99.5 -0.001 -0.002 1.55 1.70", 6, false, 0.001f, 0.002f},
      {"2 S1 A 10 -0 0 0 0", 2, true, 0, 0},  // minus zero is not negative
      {"-0 S1 A 10 0.1 0 0 0", 0, true, 0.1f, 0},
      {"-12 S1 A 10 0.1 0 0 0", 12, false, 0.1f, 0},
      {"10 S1 A 1 0.1 0 0 0", 10, true, 0.1f, 0},  // 7 fields or more: a measure line
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ligne);
    Lecteur_Test t;
    t.Observations(std::string(c.ligne) + "\n");
    // No case gives a message: each line here is valid, inactive ones included.
    EXPECT_TRUE(t.d.Memo.empty());
    ASSERT_EQ(t.d.NbMesures(), 1);
    const Type_Mesure& m = t.d.Mesures[1];
    EXPECT_EQ(m.Code, c.code);
    EXPECT_EQ(m.Actif, c.actif);
    EXPECT_EQ(m.SigmaConstant, c.constant);
    EXPECT_EQ(m.SigmaProportionnel, c.proportionnel);
    // Only code 7 opens a round, whether active or not.
    EXPECT_EQ(t.d.NbTours(), c.code == 7 ? 1 : 0);
  }
}

TEST(Lecture_Observations, Fichiers_Lus_Sans_Etre_Changes) {
  Lecteur_Test t;
  // The last line of each file has no line end. "faux" is a read error that stores nothing, so two
  // measures remain.
  const std::string contenu = "1 S1 A 10 0.002 0 0 0\r\nfaux\n@inc";
  t.dossier.Ecrit("inc.obs", "-1 S1 B 10 0.002 0 0 0");
  t.Observations(contenu);
  EXPECT_EQ(t.d.NbMesures(), 2);
  EXPECT_EQ(t.dossier.Lit("o.obs"), contenu);
  EXPECT_EQ(t.dossier.Lit("inc.obs"), "-1 S1 B 10 0.002 0 0 0");
  std::vector<std::string> noms;
  // Lists the scratch folder after reading to check that no temporary or backup file was left
  // beside the inputs.
  for (const auto& e : fs::directory_iterator(t.dossier.Chemin())) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  // Nothing but the inputs and the listing being written.
  ASSERT_EQ(noms.size(), 4u);
  EXPECT_EQ(noms[0], "c.cor");
  EXPECT_EQ(noms[1], "inc.obs");
  // Only the start of the listing's name is checked.
  EXPECT_EQ(noms[2].rfind("liste.qlm", 0), 0u);
  EXPECT_EQ(noms[3], "o.obs");
}

TEST(Lecture_Observations, Champs_D_Une_Mesure_Et_Marques_Inactives) {
  Lecteur_Test t;
  t.Observations(
      "-5 S1 A 123.4567 0.0005 0 1.55 1.70\r\n"
      "5 S1 A 123.4567 -0.0005 0 1.55 1.70\r\n"
      "1 S1 B 100.25 0.002 -2e-6 1.5 1.6\r\n"
      "2 A B 50 0.003 1.25 1.35\r\n"
      "4,B,\"A\",-1.5,0.001,0,0,0\r\n"
      "12 S1 A 10.0 0.01 0 0 0\r\n");
  EXPECT_TRUE(t.d.Memo.empty());
  ASSERT_EQ(t.d.NbMesures(), 6);
  // Station and target are point indices: S1 is 1 and A is 2, from the fixed coordinate file.
  const Type_Mesure& m1 = t.d.Mesures[1];
  EXPECT_EQ(m1.Code, Mes_Direction);
  EXPECT_FALSE(m1.Actif);
  EXPECT_EQ(m1.Station, 1);
  EXPECT_EQ(m1.Vise, 2);
  // Measures with a code other than 7 belong to no round, which shows as 0.
  EXPECT_EQ(m1.Tour, 0);
  EXPECT_DOUBLE_EQ(m1.Valeur, 123.4567);
  EXPECT_EQ(m1.SigmaConstant, 0.0005f);
  EXPECT_EQ(m1.SigmaProportionnel, 0.0f);
  EXPECT_EQ(m1.HauteurStation, 1.55f);
  EXPECT_EQ(m1.HauteurVise, 1.70f);
  const Type_Mesure& m2 = t.d.Mesures[2];
  EXPECT_EQ(m2.Code, Mes_Direction);
  EXPECT_FALSE(m2.Actif);
  EXPECT_EQ(m2.SigmaConstant, 0.0005f);
  const Type_Mesure& m3 = t.d.Mesures[3];
  EXPECT_FALSE(m3.Actif);
  EXPECT_EQ(m3.SigmaProportionnel, 2e-6f);
  // Target B is point 3.
  EXPECT_EQ(m3.Vise, 3);
  const Type_Mesure& m4 = t.d.Mesures[4];  // 7 fields: heights in fields 6 and 7
  EXPECT_TRUE(m4.Actif);
  EXPECT_EQ(m4.Code, Mes_Distance_Horizontale);
  EXPECT_EQ(m4.SigmaProportionnel, 0.0f);
  EXPECT_EQ(m4.HauteurStation, 1.25f);
  EXPECT_EQ(m4.HauteurVise, 1.35f);
  // Comma separators and a quoted target name give station B (3) and target A (2).
  EXPECT_EQ(t.d.Mesures[5].Station, 3);
  EXPECT_EQ(t.d.Mesures[5].Vise, 2);
  EXPECT_DOUBLE_EQ(t.d.Mesures[5].Valeur, -1.5);
  // Code 12 is stored and active, so codes are not limited to the named ones.
  EXPECT_EQ(t.d.Mesures[6].Code, 12);
  EXPECT_TRUE(t.d.Mesures[6].Actif);
}

TEST(Lecture_Observations, Tours_Alloues_Pour_Chaque_Reference) {
  Lecteur_Test t;
  // Three code-7 lines, one with a negative code and one with a negative part; each allocates its
  // own round.
  t.Observations("7 S1 A 0 0.001 0 0 0\n5 S1 B 100 0.001 0 0 0\n-7 A B 0 0.001 0 0 0\n7 B A 0 -0.001 0 0 0\n");
  EXPECT_EQ(t.d.NbMesures(), 4);
  EXPECT_EQ(t.d.NbTours(), 3);
  // `Tours` holds one entry more than `NbTours`: 3 rounds, size 4.
  EXPECT_EQ(t.d.Tours.size(), 4u);
  Lecteur_Test sans;
  sans.Observations("1 S1 A 100 0.002 0 0 0\n");
  EXPECT_EQ(sans.d.NbTours(), 0);
}

TEST(Lecture_Observations, Declarations_De_Cliches_Et_De_Reperes) {
  Lecteur_Test t;
  // Picture lines (10) and frame lines (11) take a station and a file name; neither makes a
  // measure.
  t.Observations(
      "10 S1 mes\\photo.txt\n"
      "10 A p2 x y z\n"
      "11 S1 rep1 0.001 -0.002 0.0005\n"
      "11 A rep2\n"
      "11 B rep3.txt 1\n"
      "11 B rep4 2\n");
  EXPECT_TRUE(t.d.Memo.empty());
  ASSERT_EQ(t.d.NbCliches(), 2);
  EXPECT_EQ(t.d.Cliches[1].Station, 1);
  // File names are upper-cased and keep their '\\' folder.
  EXPECT_EQ(t.d.Cliches[1].FichierMesures, "MES\\PHOTO.TXT");
  EXPECT_FALSE(t.d.Cliches[1].DepuisApx);
  EXPECT_EQ(t.d.Cliches[1].Capteur, 0);
  // Fields after a picture's file name are ignored.
  EXPECT_EQ(t.d.Cliches[2].FichierMesures, "P2");
  ASSERT_EQ(t.d.NbReperes(), 4);
  EXPECT_EQ(t.d.Reperes[1].Fichier, "REP1");
  EXPECT_FLOAT_EQ(t.d.Reperes[1].InclinaisonX, 0.001f);
  EXPECT_FLOAT_EQ(t.d.Reperes[1].InclinaisonY, -0.002f);
  EXPECT_FLOAT_EQ(t.d.Reperes[1].SigmaInclinaison, 0.0005f);
  EXPECT_FALSE(t.d.Reperes[1].AxeVertical);
  // Declared after one with tilts, a 3-field frame has none.
  EXPECT_EQ(t.d.Reperes[2].SigmaInclinaison, 0.0f);
  EXPECT_EQ(t.d.Reperes[2].InclinaisonX, 0.0f);
  EXPECT_EQ(t.d.Reperes[2].Station, 2);
  // A 4-field frame line with 1 sets `AxeVertical`; with 2 it stays off.
  EXPECT_TRUE(t.d.Reperes[3].AxeVertical);
  EXPECT_EQ(t.d.Reperes[3].Fichier, "REP3.TXT");
  EXPECT_FALSE(t.d.Reperes[4].AxeVertical);
  EXPECT_EQ(t.d.NbMesures(), 0);
}

TEST(Lecture_Observations, Inclusions_Lignes_Et_Fichier_Inclus_Deux_Fois) {
  Lecteur_Test t;
  t.dossier.Ecrit("jour1/Tour.obs", "1 S1 A 10 0.01 0 0 0\n\n5 S1\n");
  // The same file included under two spellings is read twice. Each reading adds its measure and
  // repeats its line-3 error, and neither counts as a cycle, since the first reading has ended.
  t.Observations("@JOUR1\\TOUR\n@jour1/tour.OBS\n1 S1 B 10 0.01 0 0 0\nfaux\n", "main.obs");
  EXPECT_EQ(t.d.NbMesures(), 3);
  EXPECT_EQ(Texte(t.d.Memo), Texte({"Erreur de lecture du fichier TOUR.obs ligne 3",
                                    "Erreur de lecture du fichier TOUR.OBS ligne 3",
                                    "Erreur de lecture du fichier main.obs ligne 4"}));
  const std::string l = t.Listing();
  // Observation files are listed as "@name" with no space, unlike coordinate files ("@ name").
  EXPECT_NE(l.find("@main.obs\r\n"), std::string::npos);
  EXPECT_NE(l.find("@JOUR1\\TOUR.obs\r\n"), std::string::npos);
  EXPECT_NE(l.find("@JOUR1\\TOUR.OBS\r\n"), std::string::npos);
}

TEST(Lecture_Observations, Inclusion_Cyclique) {
  Lecteur_Test t;
  t.dossier.Ecrit("b.obs", "1 S1 A 10 0.01 0 0 0\n@o\n");
  t.Observations("@b\n1 S1 B 10 0.01 0 0 0\n");
  EXPECT_EQ(Texte(t.d.Memo), Texte({"Inclusion cyclique du fichier " + t.Complet("o.obs"),
                                    "Erreur de lecture du fichier B.obs ligne 2"}));
  EXPECT_TRUE(t.d.ErreurDonnees);
  // The measure in b.obs before the cycle and B after the include are both kept.
  EXPECT_EQ(t.d.NbMesures(), 2);
}

TEST(Lecture_Observations, Table_Pleine_Arrete_Chaque_Fichier) {
  Lecteur_Test t;
  t.d.CapaciteMesures = 2;
  t.dossier.Ecrit("inc.obs", "1 S1 B 10 0.01 0 0 0\n1 A B 10 0.01 0 0 0\n");
  // Each file stops at its first measure beyond the table. The included file stops on its second
  // line and the main file on its next measure, so its last line is never read.
  t.Observations("1 S1 A 10 0.01 0 0 0\n@inc\n1 A S1 10 0.01 0 0 0\n1 B S1 10 0.01 0 0 0\n");
  EXPECT_EQ(t.d.NbMesures(), 2);
  EXPECT_EQ(Texte(t.d.Memo), Texte({rstropdemesures, rstropdemesures}));
  EXPECT_TRUE(t.d.ErreurDonnees);
}

TEST(Lecture_Observations, Tables_De_Cliches_Et_De_Reperes_Pleines) {
  Lecteur_Test t;
  t.d.CapaciteCliches = 1;
  t.d.CapaciteReperes = 1;
  // "10 A b" overflows the picture table, and reading stops there. Only one message follows, and
  // the measure line after it is never read.
  t.Observations("10 S1 a\n11 S1 r\n10 A b\n1 S1 A 10 0.01 0 0 0\n");
  EXPECT_EQ(t.d.NbCliches(), 1);
  EXPECT_EQ(t.d.NbReperes(), 1);
  EXPECT_EQ(t.d.NbMesures(), 0);
  EXPECT_EQ(Texte(t.d.Memo), Texte({rstropdecliches}));
  EXPECT_TRUE(t.d.ErreurDonnees);
}

TEST(Lecture_Observations, Sans_Fichier_D_Observations) {
  Lecteur_Test t;
  t.Coordonnees("0 A 1 2 3 0 0\n");
  // An empty observation name means no file to read, which is not an error.
  t.d.NomObservations.clear();
  Lit_Observations(t.d);
  EXPECT_EQ(t.d.NbMesures(), 0);
  EXPECT_EQ(t.d.NbTours(), 0);
  EXPECT_EQ(t.d.NbReperes(), 0);
  EXPECT_EQ(t.d.NbCliches(), 0);
  EXPECT_TRUE(t.d.Memo.empty());
}

TEST(Lecture_Observations, Cent_Mille_Mesures) {
  Lecteur_Test t;
  t.Coordonnees("0 A 0 0 0 0 0\n0 B 1 1 1 0 0\n");
  std::string contenu;
  // Odd lines are code-1 measures and even lines code-7 ones. Of the Max_Mesures lines kept, the
  // even ones open rounds, Max_Mesures / 2 of them.
  for (int i = 1; i <= Max_Mesures + 1; ++i) contenu += i % 2 ? "1 A B 1.4142 0.002 1e-6 1.5 1.6\n" : "7 B A 0 0.0005 0 0 0\n";
  t.dossier.Ecrit("grand.obs", contenu);
  t.d.NomObservations = "grand.obs";
  const auto debut = std::chrono::steady_clock::now();
  Lit_Observations(t.d);
  const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  EXPECT_EQ(t.d.NbMesures(), Max_Mesures);
  EXPECT_EQ(t.d.NbTours(), Max_Mesures / 2);
  EXPECT_EQ(Texte(t.d.Memo), Texte({rstropdemesures}));
  EXPECT_LT(secondes, 10.0);
}

// ---------------------------------------------------------------------------
// The readers in the road of one run, headless.

class Calcul_Lecture_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lookup given to `Initialise_Globales` returns nullptr for every key.
    Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
    d.DossierCourant = dossier.Chemin();
    d.NomChantier = "essai.qlx";
  }
  // Runs one headless computation on "pts.cor" and the given observation name. Its listing goes to
  // "res.qlm" in the scratch folder.
  Statut_Calcul Lance(const std::string& obs) {
    Demande_Calcul q;
    q.Coordonnees = "pts.cor";
    q.Observations = obs;
    q.Sortie = "res";
    return BBCalculClick(d, ui, q);
  }
  Dossier_Test dossier;
  Donnees d;
  Interface_Test ui;
};

TEST_F(Calcul_Lecture_Test, Erreur_De_Lecture_Arrete_Le_Calcul_Une_Fois) {
  dossier.Ecrit("pts.cor", "0 A 1 2 3 0 0\r\nfaux\r\n0 B 4 5 6 0 0\r\n");
  // The second measure names an unknown point and the third has too few fields.
  dossier.Ecrit("mes.obs", "1 A B 10 0.01 0 0 0\r\n1 A X 10 0.01 0 0 0\r\n1 B A 10 0.01\r\n");
  EXPECT_EQ(Lance("mes.obs"), Statut_Calcul::Erreur_Donnees);
  // Every reading message, coordinates and observations together, goes in one window with the
  // fatal text last.
  ASSERT_EQ(ui.Fenetres_Messages.size(), 1u);
  const std::vector<std::string>& m = ui.Fenetres_Messages[0];
  EXPECT_EQ(Texte(m), Texte({"Erreur de lecture du fichier pts.cor ligne 2", "Le point vise X est inconnu",
                             "Erreur de lecture du fichier mes.obs ligne 3",
                             "Les erreurs dans les données ne permettent pas de continuer"}));
  EXPECT_EQ(ui.Panneaux[0], "2 points");
  EXPECT_EQ(ui.Panneaux[1], "1 obs");
  const std::string l = dossier.Lit("res.qlm");
  EXPECT_EQ(Occurrences(l, rserreurfatale), 1);
  // The fatal text and its "\r\n" must be the last bytes of the listing.
  EXPECT_EQ(l.rfind(std::string(rserreurfatale) + "\r\n"), l.size() - std::string(rserreurfatale).size() - 2)
      << "the fatal text ends the listing";
  // No dialog box is opened besides the message window.
  EXPECT_TRUE(ui.Boites.empty());
}

TEST_F(Calcul_Lecture_Test, Table_De_Points_Pleine_Arrete_Le_Calcul) {
  d.CapacitePoints = 1;
  dossier.Ecrit("pts.cor", "0 A 1 2 3 0 0\n0 B 4 5 6 0 0\n");
  // An empty observation name reads no file, so the panel shows "0 obs".
  EXPECT_EQ(Lance(""), Statut_Calcul::Erreur_Donnees);
  ASSERT_EQ(ui.Fenetres_Messages.size(), 1u);
  EXPECT_EQ(Texte(ui.Fenetres_Messages[0]), Texte({rstropdepoints, rserreurfatale}));
  EXPECT_EQ(ui.Panneaux[0], "1 points");
  EXPECT_EQ(ui.Panneaux[1], "0 obs");
}

// A reading without message opens no window: the only one of the run is that of its end,
// with the verdict alone. By hand: three equations of measures (a slope distance, a height
// difference, a direction), three constraints a point; three unknowns a point and the
// round's orientation; r = 2.
TEST_F(Calcul_Lecture_Test, Sans_Message_Pas_De_Fenetre_Avant_Le_Verdict) {
  dossier.Ecrit("pts.cor", "1 A 1 2 3 0.01 0.01\r\n1 B 4 5 6 0.01 0.01\r\n");
  // Codes 1, 4 and 7: the slope distance, the height difference and the direction counted in the
  // verdict. The direction opens one round.
  dossier.Ecrit("mes.obs", "1 A B 10 0.01 0 0 0\r\n4 A B 3 0.01 0 0 0\r\n7 A B 0 0.001 0 0 0\r\n");
  EXPECT_EQ(Lance("mes.obs"), Statut_Calcul::Termine);
  EXPECT_EQ(ui.Fenetres_Messages,
            std::vector<std::vector<std::string>>{Lignes_Attendues(Verdict_De_La_Serie(d, 3, 6, 7))});
  EXPECT_TRUE(ui.Boites.empty());
  EXPECT_EQ(ui.Panneaux[0], "2 points");
  EXPECT_EQ(ui.Panneaux[1], "3 obs");
  EXPECT_EQ(d.NbTours(), 1);
  const std::string l = dossier.Lit("res.qlm");
  // Each file read is named in the listing, in its own form for coordinates and for observations.
  EXPECT_NE(l.find("@ pts.cor\r\n"), std::string::npos);
  EXPECT_NE(l.find("@mes.obs\r\n"), std::string::npos);
  EXPECT_EQ(Occurrences(l, rserreurfatale), 0);
}

TEST_F(Calcul_Lecture_Test, Message_Sans_Erreur_Montre_La_Fenetre_Et_Continue) {
  // The second A is a duplicate: it warns, keeps the first coordinates and lets the run go on.
  dossier.Ecrit("pts.cor", "1 A 1 2 3 0.01 0.01\n0 A 4 5 6 0 0\n1 B 4 5 6 0.01 0.01\n");
  dossier.Ecrit("mes.obs", "1 A B 5.2 0.01 0 0 0\r\n");
  EXPECT_EQ(Lance("mes.obs"), Statut_Calcul::Termine);
  // The reading's window, then that of the end with the verdict alone: one equation of a
  // measure, three constraints and three unknowns a point; r = 1.
  ASSERT_EQ(ui.Fenetres_Messages.size(), 2u);
  EXPECT_EQ(Texte(ui.Fenetres_Messages[0]), Texte({"Point dupliqué   A"}));
  EXPECT_EQ(ui.Fenetres_Messages[1], Lignes_Attendues(Verdict_De_La_Serie(d, 1, 6, 6)));
  EXPECT_EQ(ui.Panneaux[1], "1 obs");
}

}  // namespace
