/*
 * Tests the photogrammetric readers on files written into a scratch folder: block files listing
 * points, images, rotations and sensor lines; sensor files; measure files split into one section
 * per image; image files declared in the observation file; and reference files. The fixture writes
 * the coordinate file and, optionally, the observation file. It then runs Lit_Coordonnees,
 * Lit_Observations, Lit_Mesures_Photo and Lit_Reperes in that order, since the later readers work
 * on the points and images the earlier ones stored. Each test checks the 1-based tables of
 * Donnees, the messages gathered in Memo, the ErreurDonnees flag and, where it matters, the
 * listing text. Parameterized suites feed truncated or malformed block and sensor files and check
 * the exact messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lecture.h"
#include "Lecture_Photo.h"
#include "Lecture_Reperes.h"
#include "MessagesQuil.h"
#include "Outils_Test.h"
#include "Utilitaires.h"

namespace {

// A scratch folder as the current folder of the run, a listing open in it, and the
// readers run in their order over the files written by the test.
struct Photo_Test : ::testing::Test {
  Dossier_Test dossier;
  Donnees d;
  void SetUp() override {
    // Relative names in the test files resolve against this folder, so Complet can rebuild the
    // full names the readers store and report.
    d.DossierCourant = dossier.Chemin();
    ASSERT_TRUE(d.FichierListing.Cree(dossier / "liste.qlm"));
  }
  // Tests that never read the listing back still release it here.
  void TearDown() override { d.FichierListing.Abandonne(); }
  // The coordinate file is always written as c.cor. The observation reader runs only when text is
  // given. The photo measure and reference readers always run last.
  void Lit(const std::string& cor, const std::string& obs = "") {
    dossier.Ecrit("c.cor", cor);
    d.NomCoordonnees = "c.cor";
    Lit_Coordonnees(d);
    if (!obs.empty()) {
      dossier.Ecrit("o.obs", obs);
      d.NomObservations = "o.obs";
      Lit_Observations(d);
    }
    Lit_Mesures_Photo(d);
    Lit_Reperes(d);
  }
  std::string Listing() {
    // The listing is closed before it is read so that all its text is on disk. EXPECT rather than
    // ASSERT still returns whatever was written.
    EXPECT_TRUE(d.FichierListing.Ferme());
    return dossier.Lit("liste.qlm");
  }
  // Builds the absolute, normalized name a reader stores, e.g. "sous/cam.cam" gives the scratch
  // path followed by /sous/cam.cam.
  std::string Complet(const std::string& nom) const { return (dossier.Chemin() / nom).lexically_normal().string(); }
  std::string Messages() const {
    std::string t;
    // Brackets around each entry make a comparison check the message boundaries and their order as
    // well as the text.
    for (const auto& l : d.Memo) t += "[" + l + "]";
    return t;
  }
  // Points is indexed from 1 to NbPoints. Returning 0 for an unknown name lets callers guard with
  // ASSERT_GT.
  int32_t Numero(const std::string& nom) const {
    for (int32_t i = 1; i <= d.NbPoints(); ++i)
      if (d.Points[i].Nom == nom) return i;
    return 0;
  }
};

// Three points with X in the third field: A at index 1 with X 100, then B and C.
const std::string Points = "1 A 100 200 30 0.01 0.01\r\n1 B 150 210 31 0.01 0.01\r\n0 C 120 260 29 0 0\r\n";
// The sensor file used by most tests, traced by the checks below. The first line gives the
// principal point X, Y and the focal 50.5. The second gives R2 0.5 and R4 0.0001, then two more
// values. A count of 2 is followed by two pairs. The last line, "1000 2000", gives the frame {0,
// 0, 1000, 2000}.
const std::string Camera = "0.01 -0.02 50.5\r\n0.5 0.0001 0 0\r\n2\r\n1 2\r\n3 4\r\n1000 2000\r\n";
// The identity rotation as three lines of three numbers.
const std::string Rotation = "1 0 0\r\n0 1 0\r\n0 0 1\r\n";

}  // namespace

TEST_F(Photo_Test, Bloc_Points_Images_Capteurs_Et_Rotations) {
  dossier.Ecrit("cam.cam", Camera);
  // Unlike cam.cam, this sensor file has six values on its first line and a four-value frame. The
  // tests below expect it to be the one calibrated sensor.
  dossier.Ecrit("cam6.cam", "0.01 -0.02 50.5 0.1 0.2 1\r\n0 0 0\r\n0\r\n0 0 640 480\r\n");
  dossier.Ecrit("bloc.apx",
                "3\r\n"
                "A 1 1 1\r\n"           // known: keeps its coordinate-file values
                "\r\n"
                "P1 10 20 5\r\n"
                "P2 11 21 6\r\n"
                "5\r\n"
                "S1 100 200 300 IMG1\r\n" + Rotation +
                "S2 101 201 301 IMG2 \"vue aval\"\r\n"
                "0 1 0 -1 0 0 0 0 1 9 9\r\n"  // one line, the numbers past the ninth ignored
                "S3 102 202 302 IMG3 lib3 7\r\n" + Rotation +
                "S4 103 203 303 IMG4 lib4 cam6.cam 12\r\n"
                "1 0\r\n0 abc 0 0\r\n0 1 0\r\n"  // 'abc' counts as 0
                "S1 100 200 300 IMG5 lib5 3 extra more\r\n" + Rotation +  // 9 fields: as 7
                "5\r\n"
                "IMG1 x cam.cam\r\n"
                "IMG3 x CAM.CAM\r\n"
                "\r\n"
                "IMG2 x cam.cam\r\n"
                "court\r\n"
                "IMG5 x cam.cam\r\n"
                "AUTRE x cam6.cam\r\n");
  dossier.Ecrit("mes.apx", "");
  // The line naming the block and measure files without extensions; they are reported as BLOC.apx
  // and MES.apx. The trailing 0.004 becomes each image's SigmaImage.
  Lit(Points + "10 bloc mes 0.004\r\n");
  EXPECT_FALSE(d.ErreurDonnees) << Messages();
  // Three points come from the coordinate file, P1 and P2 are new (A already exists), and S1 to S4
  // are stations. The fifth image repeats station S1 and adds no point.
  ASSERT_EQ(d.NbPoints(), 3 + 2 + 4);
  EXPECT_EQ(d.Points[1].X, 100);  // A
  const int32_t p1 = Numero("P1");
  ASSERT_GT(p1, 0);
  EXPECT_EQ(d.Points[p1].X, 10);
  // Points first created by a block are free.
  EXPECT_EQ(d.Points[p1].Contrainte, Contrainte_Libre);
  EXPECT_EQ(d.Points[Numero("S4")].Z, 303);
  ASSERT_EQ(d.NbCliches(), 5);
  const Type_Cliche& c1 = d.Cliches[1];
  EXPECT_TRUE(c1.DepuisApx);
  EXPECT_EQ(c1.Nom, "IMG1");
  EXPECT_EQ(c1.Libelle, "");
  // An image line without an integer gets 1.
  EXPECT_EQ(c1.Entier, 1);
  EXPECT_FLOAT_EQ(c1.SigmaImage, 0.004f);
  EXPECT_EQ(c1.FichierMesures, "MES.apx");
  EXPECT_EQ(c1.Rotation, (std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(d.Cliches[2].Libelle, "vue aval");
  EXPECT_EQ(d.Cliches[2].Rotation, (std::array<double, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(d.Cliches[3].Entier, 7);
  EXPECT_EQ(d.Cliches[4].Entier, 12);
  // The rotation is read as nine numbers regardless of line breaks, and an unreadable token
  // becomes 0. Here "1 0 / 0 abc 0 0 / 0 1 0" gives 1,0,0,0,0,0,0,1,0.
  EXPECT_EQ(d.Cliches[4].Rotation, (std::array<double, 9>{1, 0, 0, 0, 0, 0, 0, 1, 0}));
  // Fields past the seventh are ignored, so "lib5 3 extra more" keeps the label and the integer 3.
  EXPECT_EQ(d.Cliches[5].Entier, 3);
  EXPECT_EQ(d.Cliches[5].Libelle, "lib5");
  // The sensors: cam6 from the image line of IMG4; cam once, shared by IMG1, IMG3 and IMG5;
  // the sensor line naming no image of the block assigns nothing.
  ASSERT_EQ(d.NbCapteurs(), 2);
  // Only cam6 is calibrated; cam.cam, named three times with two spellings, is stored once.
  EXPECT_EQ(d.NbCapteursCalibres, 1);
  EXPECT_EQ(d.Capteurs[d.Cliches[4].Capteur].Fichier, Complet("cam6.cam"));
  EXPECT_TRUE(d.Capteurs[d.Cliches[4].Capteur].Calibre);
  EXPECT_EQ(d.Capteurs[d.Cliches[4].Capteur].Cadre, (std::array<int32_t, 4>{0, 0, 640, 480}));
  const int32_t cam = d.Cliches[1].Capteur;
  EXPECT_EQ(d.Capteurs[cam].Fichier, Complet("cam.cam"));
  // NomsCapteurs is indexed by the same sensor number and holds the same full name.
  EXPECT_EQ(d.NomsCapteurs[static_cast<size_t>(cam)], Complet("cam.cam"));
  EXPECT_EQ(d.Cliches[3].Capteur, cam);
  EXPECT_EQ(d.Cliches[2].Capteur, cam);
  EXPECT_EQ(d.Cliches[5].Capteur, cam);
  const Type_Capteur& c = d.Capteurs[cam];
  EXPECT_FLOAT_EQ(c.PointPrincipalX, 0.01f);
  EXPECT_FLOAT_EQ(c.PointPrincipalY, -0.02f);
  EXPECT_FLOAT_EQ(c.Focale, 50.5f);
  EXPECT_FLOAT_EQ(c.R2, 0.5f);
  EXPECT_FLOAT_EQ(c.R4, 0.0001f);
  // A two-value frame gets the origin 0 0 in front.
  EXPECT_EQ(c.Cadre, (std::array<int32_t, 4>{0, 0, 1000, 2000}));
  EXPECT_FALSE(c.Calibre);
  const std::string l = Listing();
  // In the listing, the block's point count is followed directly by the line naming its measure
  // file.
  EXPECT_NE(l.find("@ BLOC.apx Nombre de points                 :        3\r\n@ MES.apx\r\n"), std::string::npos) << l;
  EXPECT_NE(l.find("@ BLOC.apx        d'images                  :        5\r\n"), std::string::npos) << l;
}

TEST_F(Photo_Test, Image_Sans_Capteur_Signalee) {
  // The only sensor line names an image that is not in the block and a missing file. The file is
  // still opened, so three messages follow in order: the open failure, the undefined sensor, and
  // image IMG1 at station S1 left without a sensor.
  dossier.Ecrit("bloc.apx", "0\r\n1\r\nS1 0 0 300 IMG1\r\n" + Rotation + "1\r\nAUTRE x absent.cam\r\n");
  dossier.Ecrit("mes.apx", "");
  Lit(Points + "10 bloc mes\r\n");
  EXPECT_TRUE(d.ErreurDonnees);
  EXPECT_EQ(Messages(), "[" + Formate(rsouvertureimpossible, {Complet("ABSENT.CAM")}) + "][" +
                            Formate(rscapteurnondefini, {Complet("ABSENT.CAM")}) + "][" +
                            Formate(rsclichesanscapteur, {"IMG1", "S1"}) + "]");
}

struct Cas_Apx {
  const char* Nom;
  std::string Contenu;
  std::vector<std::string> Messages;  // after the file name's part "BLOC.apx"
  // The number of images NbCliches holds after the failure.
  int Images;
};

class Apx_Mal_Forme : public ::testing::TestWithParam<Cas_Apx> {};

// Truncated or malformed block files: the messages of the reader, the flag, no crash.
TEST_P(Apx_Mal_Forme, Message_Et_Drapeau) {
  Dossier_Test dossier;
  Donnees d;
  d.DossierCourant = dossier.Chemin();
  ASSERT_TRUE(d.FichierListing.Cree(dossier / "liste.qlm"));
  dossier.Ecrit("cam.cam", Camera);
  dossier.Ecrit("bloc.apx", GetParam().Contenu);
  // The coordinate file holds only the block line, so the block is read within Lit_Coordonnees and
  // Memo is checked right after it.
  dossier.Ecrit("c.cor", "10 bloc mes\r\n");
  d.NomCoordonnees = "c.cor";
  Lit_Coordonnees(d);
  std::vector<std::string> attendus;
  for (const std::string& m : GetParam().Messages)
    attendus.push_back(m.rfind("Les", 0) == 0 ? m : "Erreur de lecture du fichier BLOC.apx " + m);
  EXPECT_EQ(d.Memo, attendus);
  EXPECT_TRUE(d.ErreurDonnees);
  EXPECT_EQ(d.NbCliches(), GetParam().Images);
  d.FichierListing.Abandonne();
}

// Expected after the read error in the two cases with a malformed point line.
const std::string Fatale = "Les erreurs dans les données ne permettent pas de continuer";

INSTANTIATE_TEST_SUITE_P(
    Lecture_Photo, Apx_Mal_Forme,
    ::testing::Values(
        Cas_Apx{"Vide", "", {"ligne 1"}, 0},
        Cas_Apx{"Compte_Non_Entier", "deux\r\n", {"ligne 1"}, 0},
        Cas_Apx{"Point_En_Derniere_Ligne", "1\r\nP 1 2 3\r\n", {"ligne 2"}, 0},
        Cas_Apx{"Point_Sans_Fin_De_Ligne", "1\r\nP 1 2 3", {"ligne 2"}, 0},
        Cas_Apx{"Ligne_De_Point_Mal_Formee", "1\r\nP 1 2\r\nP 1 2 3\r\n0\r\n", {"ligne 2", Fatale}, 0},
        Cas_Apx{"Coordonnee_Fausse", "1\r\nP 1 x 3\r\n0\r\n", {"ligne 2 champ x : ", Fatale}, 0},
        Cas_Apx{"Fin_Avant_Les_Points", "2\r\nP 1 2 3\r\n\r\n", {"ligne 3"}, 0},
        Cas_Apx{"Image_En_Derniere_Ligne", "0\r\n1\r\nS 1 2 3 I cam.cam 1 x\r\n", {"ligne 3"}, 0},
        Cas_Apx{"Rotation_Tronquee", "0\r\n1\r\nS 1 2 3 I lib cam.cam 1\r\n1 0 0\r\n0 1\r\n", {"ligne 6"}, 0},
        Cas_Apx{"Entier_Faux", "0\r\n1\r\nS 1 2 3 I lib x\r\n" + Rotation + "0\r\n", {"ligne 3 champ x : "}, 1},
        Cas_Apx{"Lignes_De_Capteurs_Absentes", "0\r\n1\r\nS 1 2 3 I\r\n" + Rotation, {"ligne 7"}, 1},
        Cas_Apx{"Lignes_De_Capteurs_Tronquees", "0\r\n1\r\nS 1 2 3 I\r\n" + Rotation + "2\r\nI x cam.cam\r\n",
                {"ligne 9"}, 1}),
    [](const ::testing::TestParamInfo<Cas_Apx>& i) { return std::string(i.param.Nom); });

struct Cas_Capteur {
  const char* Nom;
  std::string Contenu;
  std::string Message;  // the read error after the file name, empty when none
};

class Capteur_Mal_Forme : public ::testing::TestWithParam<Cas_Capteur> {};

TEST_P(Capteur_Mal_Forme, Capteur_Non_Defini) {
  Dossier_Test dossier;
  Donnees d;
  d.DossierCourant = dossier.Chemin();
  ASSERT_TRUE(d.FichierListing.Cree(dossier / "liste.qlm"));
  dossier.Ecrit("cam.cam", GetParam().Contenu);
  // Here the read error names the sensor file as written, "cam.cam", while the undefined-sensor
  // message names the requester "M.TXT". Capteur_De returns -1 when the sensor cannot be defined.
  const std::string nom = Nom_Capteur(d, "cam.cam");
  EXPECT_EQ(Capteur_De(d, nom, "M.TXT"), -1);
  EXPECT_TRUE(d.ErreurDonnees);
  ASSERT_EQ(d.Memo.size(), 2u);
  EXPECT_EQ(d.Memo[0], "Erreur de lecture du fichier cam.cam " + GetParam().Message);
  EXPECT_EQ(d.Memo[1], Formate(rscapteurnondefini, {"M.TXT"}));
  d.FichierListing.Abandonne();
}

INSTANTIATE_TEST_SUITE_P(
    Lecture_Photo, Capteur_Mal_Forme,
    ::testing::Values(Cas_Capteur{"Vide", "", "ligne 1"}, Cas_Capteur{"Seulement_Le_Point_Principal", "0 0 50\r\n", "ligne 2"},
                      Cas_Capteur{"Focale_Nulle", "0 0 0\r\n0 0 0\r\n0\r\n1 2\r\n", "ligne 1 champ 0 : "},
                      Cas_Capteur{"Distorsion_Fausse", "0 0 50\r\n0 x 0\r\n0\r\n1 2\r\n", "ligne 2 champ x : "},
                      Cas_Capteur{"Centre_Faux", "0 0 50 y 0\r\n0 0 0\r\n0\r\n1 2\r\n", "ligne 1 champ y : "},
                      Cas_Capteur{"Compte_Faux", "0 0 50\r\n0 0 0\r\ndeux\r\n1 2\r\n", "ligne 3"},
                      Cas_Capteur{"Compte_Negatif", "0 0 50\r\n0 0 0\r\n-1\r\n1 2\r\n", "ligne 3"},
                      Cas_Capteur{"Paires_Tronquees", "0 0 50\r\n0 0 0\r\n3\r\n1 2\r\n", "ligne 5"},
                      Cas_Capteur{"Paire_Fausse", "0 0 50\r\n0 0 0\r\n1\r\n1 z\r\n1 2\r\n", "ligne 4"},
                      Cas_Capteur{"Cadre_Absent", "0 0 50\r\n0 0 0\r\n0\r\n", "ligne 4"},
                      Cas_Capteur{"Cadre_De_Trois", "0 0 50\r\n0 0 0\r\n0\r\n1 2 3\r\n", "ligne 4"},
                      Cas_Capteur{"Cadre_Faux", "0 0 50\r\n0 0 0\r\n0\r\n1 2.5\r\n", "ligne 4 champ 2.5 : "}),
    [](const ::testing::TestParamInfo<Cas_Capteur>& i) { return std::string(i.param.Nom); });

TEST_F(Photo_Test, Capteurs_Au_Dela_De_La_Table) {
  // With room for one sensor, a.cam gets index 1. b.cam then reports a full table followed by an
  // undefined sensor, and the table keeps one entry.
  d.CapaciteCapteurs = 1;
  dossier.Ecrit("a.cam", Camera);
  dossier.Ecrit("b.cam", Camera);
  EXPECT_EQ(Capteur_De(d, Nom_Capteur(d, "a.cam"), "A"), 1);
  EXPECT_FALSE(d.ErreurDonnees);
  EXPECT_EQ(Capteur_De(d, Nom_Capteur(d, "b.cam"), "B"), -1);
  EXPECT_TRUE(d.ErreurDonnees);
  EXPECT_EQ(Messages(), "[" + std::string(rstropdecapteurs) + "][" + Formate(rscapteurnondefini, {"B"}) + "]");
  EXPECT_EQ(d.NbCapteurs(), 1);
}

TEST_F(Photo_Test, Mesures_D_Un_Bloc_Une_Section_Par_Image) {
  dossier.Ecrit("cam.cam", Camera);
  dossier.Ecrit("bloc.apx", "0\r\n3\r\nS1 0 0 300 I1 l cam.cam 1\r\n" + Rotation + "S2 0 0 300 I2 l cam.cam 1\r\n" +
                                Rotation + "S3 0 0 300 I3 l cam.cam 1\r\n" + Rotation);
  // Sections of S3, S1 and S2 in another order, point names that are no integers, an
  // inactive measure, an unknown point, the station itself, and a section nobody reads.
  dossier.Ecrit("mes.apx",
                "S3\r\n"
                "A 1.5 2.5\r\n"
                "-1\r\n"
                "\r\n"
                "S9 entete\r\n"
                "B 7 7\r\n"
                "-1\r\n"
                "S1\r\n"
                "A 10.25 -20.5 ignore\r\n"
                "-B 105.3 -44.7\r\n"
                "x\r\n"
                "C 3\r\n"
                "INCONNU 1 2\r\n"
                "S1 1 2\r\n"
                "-1\r\n"
                "S2\r\n"
                "C 4 5\r\n");  // the file ends: the section ends with it
  Lit(Points + "10 bloc mes\r\n");
  EXPECT_FALSE(d.ErreurDonnees) << Messages();
  // The unknown point and the station aiming at itself give messages only and leave the flag
  // clear. The short lines "x" and "C 3" are dropped without any message.
  EXPECT_EQ(Messages(), "[" + Formate(rsviseinconnue, {"INCONNU"}) + "][" + Formate(rsstationviseconfondus, {"S1"}) + "]");
  ASSERT_EQ(d.NbMesuresPhoto(), 4);
  const Type_Cliche &c1 = d.Cliches[1], &c2 = d.Cliches[2], &c3 = d.Cliches[3];
  // Measures are numbered in image order, not file order: S1 takes 1 and 2, S2 takes 3, and S3,
  // whose section comes first in the file, takes 4.
  EXPECT_EQ(c1.PremiereMesure, 1);
  EXPECT_EQ(c1.DerniereMesure, 2);
  EXPECT_EQ(c2.PremiereMesure, 3);
  EXPECT_EQ(c2.DerniereMesure, 3);
  EXPECT_EQ(c3.PremiereMesure, 4);
  EXPECT_EQ(c3.DerniereMesure, 4);
  // The second measure comes from "-B": the leading minus clears Actif and the coordinates are
  // still stored.
  const Type_Mesure_Photo& m = d.MesuresPhoto[2];
  EXPECT_EQ(m.Point, Numero("B"));
  EXPECT_EQ(m.Station, c1.Station);
  EXPECT_FALSE(m.Actif);
  EXPECT_FLOAT_EQ(m.X, 105.3f);
  EXPECT_FLOAT_EQ(m.Y, -44.7f);
  EXPECT_TRUE(d.MesuresPhoto[1].Actif);
  EXPECT_FLOAT_EQ(d.MesuresPhoto[1].X, 10.25f);
  EXPECT_EQ(d.MesuresPhoto[4].Point, Numero("A"));
}

TEST_F(Photo_Test, Erreur_D_Une_Image_Arrete_Ses_Mesures_Seulement) {
  dossier.Ecrit("cam.cam", Camera);
  dossier.Ecrit("bloc.apx", "0\r\n2\r\nS1 0 0 300 I1 l cam.cam 1\r\n" + Rotation + "S2 0 0 300 I2 l cam.cam 1\r\n" +
                                Rotation);
  dossier.Ecrit("mes.apx", "S1\r\nA 1 2\r\nB x 2\r\nC 1 2\r\n-1\r\nS2\r\nA 1 2\r\nB 3 4\r\n-1\r\n");
  Lit(Points + "10 bloc mes\r\n");
  EXPECT_TRUE(d.ErreurDonnees);
  EXPECT_EQ(Messages(), "[Erreur de lecture du fichier MES.apx ligne 3 champ x : ]");
  EXPECT_EQ(d.Cliches[1].DerniereMesure - d.Cliches[1].PremiereMesure + 1, 2);  // C not read
  EXPECT_EQ(d.Cliches[2].DerniereMesure - d.Cliches[2].PremiereMesure + 1, 2);
}

TEST_F(Photo_Test, Image_Declaree_Avec_Son_Fichier) {
  dossier.Ecrit("sous/cam.cam", Camera);
  // Blank lines before the sensor name are skipped and surrounding spaces are trimmed. "X" is
  // unknown, "short 1" is dropped silently, and the fourth field of "B 5 6 7" is ignored, so A, B
  // and C are stored.
  dossier.Ecrit("img1.txt", "\r\n  sous/cam.cam  \r\n0.003\r\nA 1 2\r\nX 3 4\r\nshort 1\r\nB 5 6 7\r\nC -1 -2\r\n");
  dossier.Ecrit("img2.txt", "SOUS\\CAM.CAM\r\n0\r\nA 1 2\r\n");
  dossier.Ecrit("img3.txt", "absent.cam\r\n0.1\r\nA 1 2\r\n");
  Lit(Points + "0 S 100 100 500 0 0\r\n", "10 S img1.txt\r\n10 S img2.txt\r\n10 S img3.txt\r\n");
  EXPECT_EQ(Messages(), "[" + Formate(rsviseinconnue, {"X"}) + "][Erreur de lecture du fichier IMG2.TXT ligne 2 champ 0 : ][" +
                            Formate(rsouvertureimpossible, {Complet("ABSENT.CAM")}) + "][" +
                            Formate(rscapteurnondefini, {"IMG3.TXT"}) + "][" +
                            Formate(rsclichesanscapteur, {"IMG3.TXT", "S"}) + "]");
  EXPECT_TRUE(d.ErreurDonnees);
  const Type_Cliche& c = d.Cliches[1];
  EXPECT_FALSE(c.DepuisApx);
  EXPECT_FLOAT_EQ(c.SigmaImage, 0.003f);
  ASSERT_EQ(c.Capteur, 1);
  EXPECT_EQ(d.Capteurs[1].Fichier, Complet("sous/cam.cam"));
  EXPECT_EQ(d.Cliches[2].Capteur, 1);  // the same file, another spelling
  ASSERT_EQ(c.DerniereMesure - c.PremiereMesure + 1, 3);
  EXPECT_EQ(d.MesuresPhoto[c.DerniereMesure].Point, Numero("C"));
  EXPECT_FLOAT_EQ(d.MesuresPhoto[c.DerniereMesure].Y, -2.0f);
  EXPECT_TRUE(d.MesuresPhoto[c.DerniereMesure].Actif);  // no '-' rule in this form
}

TEST_F(Photo_Test, Image_Declaree_Sans_Ecart_Type) {
  // The file ends after its sensor line, blank lines aside: the image has no standard
  // deviation, which is reported as the end of the file.
  dossier.Ecrit("cam.cam", Camera);
  dossier.Ecrit("img1.txt", "cam.cam \v\r\n\r\n  \r\n");
  Lit(Points + "0 S 100 100 500 0 0\r\n", "10 S img1.txt\r\n");
  EXPECT_EQ(Messages(), "[" + Formate(rserreurlecture, {"IMG1.TXT", "4"}) + "]");
  EXPECT_TRUE(d.ErreurDonnees);
  EXPECT_EQ(d.Cliches[1].Capteur, 1);
  EXPECT_EQ(d.NbMesuresPhoto(), 0);
}

TEST_F(Photo_Test, Table_Des_Mesures_Photo_Pleine) {
  // Room for three measures: img1 stores two and img2 one. The full table is reported once, and
  // img3's range ends at 3.
  d.CapaciteMesuresPhoto = 3;
  dossier.Ecrit("cam.cam", Camera);
  dossier.Ecrit("img1.txt", "cam.cam\r\n0.01\r\nA 1 2\r\nB 1 2\r\n");
  dossier.Ecrit("img2.txt", "cam.cam\r\n0.01\r\nA 1 2\r\nB 1 2\r\n");
  dossier.Ecrit("img3.txt", "cam.cam\r\n0.01\r\nA 1 2\r\n");
  Lit(Points + "0 S 100 100 500 0 0\r\n", "10 S img1.txt\r\n10 S img2.txt\r\n10 S img3.txt\r\n");
  EXPECT_TRUE(d.ErreurDonnees);
  EXPECT_EQ(Messages(), "[" + std::string(rstropdemesures) + "]");
  EXPECT_EQ(d.NbMesuresPhoto(), 3);
  EXPECT_EQ(d.Cliches[3].DerniereMesure, 3);
}

TEST_F(Photo_Test, Reperes_Lignes_Hauteurs_Et_Sigmas) {
  d.ListingComplet = true;
  // Lines starting with "*" are skipped, and so is the header "Point X Y Z". Four numbers after
  // the name give X Y Z and a sigma; a fifth makes the first of the two a height. A negative sigma
  // marks the measure inactive and keeps its size; a sigma of 0 also makes it inactive.
  dossier.Ecrit("r1.xyz",
                "* relevé du scanner, station S\r\n"
                "Point X Y Z\r\n"
                "A 1.0 2.0 3.0 0.005\r\n"
                "B 1.0 2.0 3.0 -0.005\r\n"
                "C 4 5 6 1.5 0.002\r\n"
                "C 4 5 6 0.003 x y\r\n"
                "A 1 2 3 0\r\n"
                "INCONNU 1 2 3 0.1\r\n"
                "S 1 2 3 0.1\r\n"
                "*  Station    :              S\r\n"
                "*    1.000    2.000    3.000\r\n");
  dossier.Ecrit("r2.xyz", "A 1 2 3 0.01\r\nB 1 x 3 0.01\r\nC 1 2 3 0.01\r\n");
  dossier.Ecrit("r3.xyz", "A 1 2 3 0.01\r\n");
  // After the file name, one value sets AxeVertical on r2, and the third of three values on r3
  // becomes SigmaInclinaison.
  Lit(Points + "0 S 0 0 0 0 0\r\n", "11 S r1.xyz\r\n11 S r2.xyz 1\r\n11 S r3.xyz 0.001 -0.002 0.0005\r\n");
  EXPECT_TRUE(d.ErreurDonnees);
  EXPECT_EQ(Messages(), "[" + Formate(rsviseinconnue, {"INCONNU"}) + "][" + Formate(rsstationviseconfondus, {"S"}) +
                            "][Erreur de lecture du fichier R2.XYZ ligne 2 champ x : ]");
  const Type_Repere& r1 = d.Reperes[1];
  ASSERT_EQ(r1.DerniereMesure - r1.PremiereMesure + 1, 5);
  const Type_Mesure_Repere* m = &d.MesuresRepere[r1.PremiereMesure];
  EXPECT_TRUE(m[0].Actif);
  EXPECT_FLOAT_EQ(m[0].Sigma, 0.005f);
  EXPECT_FALSE(m[1].Actif);
  EXPECT_FLOAT_EQ(m[1].Sigma, 0.005f);
  EXPECT_FLOAT_EQ(m[2].Hauteur, 1.5f);
  EXPECT_FLOAT_EQ(m[2].Sigma, 0.002f);
  EXPECT_EQ(m[2].Z, 6);
  EXPECT_FLOAT_EQ(m[3].Hauteur, 0);
  EXPECT_FLOAT_EQ(m[3].Sigma, 0.003f);
  EXPECT_FALSE(m[4].Actif);
  EXPECT_EQ(m[4].Sigma, 0);
  EXPECT_EQ(m[0].Station, r1.Station);
  // After its error the second file is not read further; the third is read.
  EXPECT_EQ(d.Reperes[2].DerniereMesure - d.Reperes[2].PremiereMesure + 1, 2);
  EXPECT_TRUE(d.Reperes[2].AxeVertical);
  EXPECT_EQ(d.Reperes[3].DerniereMesure - d.Reperes[3].PremiereMesure + 1, 1);
  EXPECT_FLOAT_EQ(d.Reperes[3].SigmaInclinaison, 0.0005f);
  const std::string l = Listing();
  // With ListingComplet, each file gets a "Repere" line with its full name and then a "Points"
  // line with the number of measures kept.
  EXPECT_NE(l.find("Repere : " + Complet("r1.xyz") + "\r\n"), std::string::npos) << l;
  EXPECT_NE(l.find("Points : 5\r\nRepere : " + Complet("r2.xyz") + "\r\n"), std::string::npos) << l;
  EXPECT_NE(l.find("Repere : " + Complet("r3.xyz") + "\r\nPoints : 1\r\n"), std::string::npos) << l;
}

TEST_F(Photo_Test, Table_Des_Mesures_De_Reperes_Pleine_Et_Fichier_Absent) {
  // Room for two measures: r1's third line overflows. The missing file gets an empty range,
  // Derniere = Premiere - 1, and r3 adds nothing, all with a single full-table message.
  d.CapaciteMesuresRepere = 2;
  dossier.Ecrit("r1.xyz", "A 1 2 3 0.01\r\nB 1 2 3 0.01\r\nC 1 2 3 0.01\r\n");
  dossier.Ecrit("r3.xyz", "A 1 2 3 0.01\r\n");
  Lit(Points + "0 S 0 0 0 0 0\r\n", "11 S r1.xyz\r\n11 S absent.xyz\r\n11 S r3.xyz\r\n");
  EXPECT_TRUE(d.ErreurDonnees);
  EXPECT_EQ(Messages(), "[" + std::string(rstropdemesures) + "][" + Formate(rsouvertureimpossible, {Complet("ABSENT.XYZ")}) + "]");
  EXPECT_EQ(d.NbMesuresRepere(), 2);
  EXPECT_EQ(d.Reperes[2].DerniereMesure, d.Reperes[2].PremiereMesure - 1);
}
