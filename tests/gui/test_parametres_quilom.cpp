// The settings dialog: what it shows of the settings, what it takes back, and what it
// refuses.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <cstring>

#include "FenetreInitiale.h"
#include "Nombres.h"
#include "Outils_Fenetres.h"
#include "Parametre.h"

namespace {

// The settings whose every bit must come back from a dialog closed with OK untouched.
struct Reglages {
  // The fields copy the members of Donnees that the dialog edits. Latitude and CoefRefraction are
  // held as float and Echelle as double, so the comparison below works at those widths.
  int32_t UniteAngle;
  int32_t NbChiffres;
  float Latitude, CoefRefraction;
  double Echelle;
  bool OrigineDonnee;
  std::array<double, 3> Origine;
  bool ListingComplet;

  // The brace list fills the fields in declaration order, so it must stay in the same order as the
  // fields above. Otherwise a value lands in the wrong field whenever two neighbouring fields
  // share a type.
  static Reglages De(const Donnees& d) {
    return {d.UniteAngle, d.NbChiffres,    d.Latitude, d.CoefRefraction,
            d.Echelle,    d.OrigineDonnee, d.Origine,  d.ListingComplet};
  }
  // Floating fields are compared byte by byte with memcmp, not with ==. A dialog that reparsed its
  // own rounded display would fail here: 45.301234f, shown as "45.3012", would come back as a
  // different float. The same holds for -0.0 against 0.0.
  bool operator==(const Reglages& r) const {
    return UniteAngle == r.UniteAngle && NbChiffres == r.NbChiffres &&
           std::memcmp(&Latitude, &r.Latitude, sizeof Latitude) == 0 &&
           std::memcmp(&CoefRefraction, &r.CoefRefraction, sizeof CoefRefraction) == 0 &&
           std::memcmp(&Echelle, &r.Echelle, sizeof Echelle) == 0 && OrigineDonnee == r.OrigineDonnee &&
           std::memcmp(Origine.data(), r.Origine.data(), sizeof(double) * 3) == 0 && ListingComplet == r.ListingComplet;
  }
};

// Googletest finds this PrintTo by argument-dependent lookup and uses it to print a Reglages when
// an EXPECT_EQ on two of them fails. Each floating value goes through plateforme::Format_Fixe so
// both sides can be compared digit by digit.
void PrintTo(const Reglages& r, std::ostream* o) {
  *o << r.UniteAngle << " " << r.NbChiffres << " " << plateforme::Format_Fixe(r.Latitude, 0, 9) << " "
     << plateforme::Format_Fixe(r.CoefRefraction, 0, 9) << " " << plateforme::Format_Fixe(r.Echelle, 0, 12) << " "
     << r.OrigineDonnee << " " << plateforme::Format_Fixe(r.Origine[0], 0, 9) << " "
     << plateforme::Format_Fixe(r.Origine[1], 0, 9) << " " << plateforme::Format_Fixe(r.Origine[2], 0, 9) << " "
     << r.ListingComplet;
}

// Replaces the text of an edit as a person would: select all, type.
void Tape(QLineEdit* e, const QString& texte) {
  // Focus comes first so that the key events reach this edit as they would under a user's hands.
  // selectAll then makes the typed text replace the old one rather than add to it.
  e->setFocus();
  e->selectAll();
  // keyClicks with an empty string would type nothing and leave the old text selected. Delete
  // removes it, giving a really empty edit.
  if (texte.isEmpty())
    QTest::keyClick(e, Qt::Key_Delete);
  else
    QTest::keyClicks(e, texte);
}

// One display case holds the values written into d before the dialog opens and the exact text each
// edit must show for them.
struct Cas_Affichage {
  const char* nom;
  int32_t unite, chiffres;
  float latitude, refraction;
  double echelle;
  bool origine_donnee;
  std::array<double, 3> origine;
  // What the edits show.
  const char* latitude_vue;
  const char* refraction_vue;
  const char* echelle_vue;
  // These are empty strings when origine_donnee is false: an origin that is not given shows as
  // empty edits, whatever d.Origine holds.
  const char* origine_vue[3];
};

// Fenetre_Test supplies the d these tests fill and the helpers they call. WithParamInterface adds
// GetParam for the cases listed below.
class Parametres_Affiches : public Fenetre_Test, public ::testing::WithParamInterface<Cas_Affichage> {};

TEST_P(Parametres_Affiches, Montres_En_12_4_Et_12_8_Et_Rendus_Intacts_Par_OK) {
  const Cas_Affichage& c = GetParam();
  d.UniteAngle = c.unite;
  d.NbChiffres = c.chiffres;
  d.Latitude = c.latitude;
  d.CoefRefraction = c.refraction;
  d.Echelle = c.echelle;
  d.OrigineDonnee = c.origine_donnee;
  d.Origine = c.origine;
  d.ListingComplet = true;
  // The window is built only after d is filled. The checks after the dialog closes read d itself.
  TFInitial f(d);
  f.show();
  // This is a snapshot of every setting before the dialog opens, kept for the bit-for-bit
  // comparison at the end.
  Reglages avant = Reglages::De(d);
  Scenario s;
  // The handler is queued before the action that opens the dialog, and it runs while the dialog is
  // on screen.
  s.Quand<TFParametre>([&](TFParametre* p) {
    EXPECT_EQ(p->windowTitle(), "Paramètres");
    // UniteAngle counts from 1 and Unites from 0, so unit 3 must tick Unites[2].
    EXPECT_TRUE(p->Unites[c.unite - 1]->isChecked());
    EXPECT_EQ(p->SEChiffres->value(), c.chiffres);
    EXPECT_EQ(p->LELatitude->text(), c.latitude_vue);
    EXPECT_EQ(p->LECoefRefrac->text(), c.refraction_vue);
    EXPECT_EQ(p->LEEchelle->text(), c.echelle_vue);
    EXPECT_EQ(p->LEOrigineX->text(), c.origine_vue[0]);
    EXPECT_EQ(p->LEOrigineY->text(), c.origine_vue[1]);
    EXPECT_EQ(p->LEOrigineZ->text(), c.origine_vue[2]);
    EXPECT_FALSE(p->CBListingComplet->isChecked());
    // Each case gets its own screenshot name, built from nom.
    Capture(*p, (std::string("quilom_parametres_") + c.nom).c_str());
    // BitBtn1 is the OK button, and nothing has been typed before it is pressed.
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
  });
  // Triggering the menu action opens the settings dialog, which the queued handler then drives.
  f.Paramtres1->trigger();
  EXPECT_TRUE(Joue(s));
  // Nothing was typed: every value comes back to the bit, "Listing complet" excepted,
  // which the dialog always shows unchecked.
  avant.ListingComplet = false;
  EXPECT_EQ(Reglages::De(d), avant);
}

INSTANTIATE_TEST_SUITE_P(
    Parametres, Parametres_Affiches,
    ::testing::Values(
        Cas_Affichage{"Au_Depart", 1, 3, 45.0f, 0.125f, 1.0, false, {0, 0, 0}, "     45.0000", "      0.1250", "  1.00000000",
                      {"", "", ""}},
        // A DD.MMSS latitude with more than four decimals is shown rounded, not lost.
        Cas_Affichage{"Latitude_Sexagesimale_Fine", 2, 5, 45.301234f, 0.13f, 0.99960012345, true,
                      {600000.123456, -200000.5, 300.25}, "     45.3012", "      0.1300", "  0.99960012",
                      {" 600000.1235", "-200000.5000", "    300.2500"}},
        Cas_Affichage{"Degres_Decimaux", 3, 0, -12.5f, -0.2f, 1.0000004, true, {0, 0, 0}, "    -12.5000", "     -0.2000",
                      "  1.00000040", {"      0.0000", "      0.0000", "      0.0000"}},
        Cas_Affichage{"Grands_Nombres", 1, 10, 89.59599f, 0.125f, 1.1, true, {12345678.98765, 1e8, -0.00005},
                      "     89.5960", "      0.1250", "  1.10000000", {"12345678.9876", "100000000.0000", "     -0.0001"}}),
    [](const ::testing::TestParamInfo<Cas_Affichage>& i) { return std::string(i.param.nom); });

TEST_F(Fenetre_Test, Les_Valeurs_Tapees_Sont_Prises) {
  d.OrigineDonnee = true;
  d.Origine = {1.25, 2.5, 3.75};
  TFInitial f(d);
  f.show();
  Scenario s;
  s.Quand<TFParametre>([](TFParametre* p) {
    // Unites[1] is the second choice, which OK turns into UniteAngle 2.
    p->Unites[1]->click();
    p->SEChiffres->setValue(7);
    // The spaces around the number are accepted, and the value is stored as the float nearest to
    // 46.102030.
    Tape(p->LELatitude, "  46.102030 ");
    Tape(p->LECoefRefrac, "0.13");
    Tape(p->LEEchelle, "0.9996");
    Tape(p->LEOrigineY, "2200000.125");
    p->CBListingComplet->click();
    Capture(*p, "quilom_parametres");
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
  });
  f.Paramtres1->trigger();
  EXPECT_TRUE(s.Fini()) << s.Etat();
  EXPECT_EQ(d.UniteAngle, 2);
  EXPECT_EQ(d.NbChiffres, 7);
  EXPECT_EQ(d.Latitude, 46.102030f);
  EXPECT_EQ(d.CoefRefraction, 0.13f);
  EXPECT_EQ(d.Echelle, 0.9996);
  // Only the edit typed in: the others keep their values whole.
  EXPECT_EQ(d.Origine, (std::array<double, 3>{1.25, 2200000.125, 3.75}));
  EXPECT_TRUE(d.OrigineDonnee);
  EXPECT_TRUE(d.ListingComplet);

  // Opened again and closed with OK, "Listing complet" unticked: it is off again.
  s.Quand<TFParametre>([](TFParametre* p) { QTest::mouseClick(p->BitBtn1, Qt::LeftButton); });
  f.Paramtres1->trigger();
  EXPECT_TRUE(s.Fini()) << s.Etat();
  EXPECT_FALSE(d.ListingComplet);

  // Cancel, Esc: nothing.
  const Reglages avant = Reglages::De(d);
  // The first of two handlers changes three settings, then presses BitBtn2, the Cancel button.
  s.Quand<TFParametre>([](TFParametre* p) {
    p->Unites[0]->click();
    Tape(p->LELatitude, "10");
    p->CBListingComplet->click();
    QTest::mouseClick(p->BitBtn2, Qt::LeftButton);
  });
  // The second handler changes the scale, then presses Escape on the dialog itself.
  s.Quand<TFParametre>([](TFParametre* p) {
    Tape(p->LEEchelle, "1.01");
    QTest::keyClick(p, Qt::Key_Escape);
  });
  // There are two openings, one for each of the two handlers queued above.
  f.Paramtres1->trigger();
  f.Paramtres1->trigger();
  EXPECT_TRUE(Joue(s));
  EXPECT_EQ(Reglages::De(d), avant);
}

TEST_F(Fenetre_Test, L_Origine_N_Est_Donnee_Que_Si_On_La_Tape) {
  TFInitial f(d);
  f.show();
  Scenario s;
  // Empty edits: the origin each run computes.
  s.Quand<TFParametre>([](TFParametre* p) {
    // When no origin is given, all three edits are empty.
    for (QLineEdit* e : {p->LEOrigineX, p->LEOrigineY, p->LEOrigineZ}) EXPECT_TRUE(e->text().isEmpty());
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
  });
  f.Paramtres1->trigger();
  EXPECT_TRUE(s.Fini()) << s.Etat();
  EXPECT_FALSE(d.OrigineDonnee);
  // Typed and cancelled: still none.
  s.Quand<TFParametre>([](TFParametre* p) {
    // An X typed and then cancelled must leave OrigineDonnee false.
    Tape(p->LEOrigineX, "600000");
    QTest::mouseClick(p->BitBtn2, Qt::LeftButton);
  });
  f.Paramtres1->trigger();
  EXPECT_TRUE(s.Fini()) << s.Etat();
  EXPECT_FALSE(d.OrigineDonnee);
  // X alone is refused, the dialog waiting on Y; the three typed and confirmed: the origin
  // is what the three edits show.
  d.Origine = {7, 8, 9};
  QString message;
  s.Quand<TFParametre>([](TFParametre* p) {
    // With X alone filled, OK is refused: the dialog stays open and puts the focus on Y, the first
    // empty edit.
    Tape(p->LEOrigineX, "600000");
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->focusWidget(), p->LEOrigineY);
    Tape(p->LEOrigineY, "2200000");
    Tape(p->LEOrigineZ, "0");
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
  });
  // A message box is expected while the scenario runs, and its text is kept in message.
  s.Message(&message);
  f.Paramtres1->trigger();
  EXPECT_TRUE(Joue(s));
  EXPECT_TRUE(message.contains("videz les trois champs")) << message.toStdString();
  EXPECT_TRUE(d.OrigineDonnee);
  EXPECT_EQ(d.Origine, (std::array<double, 3>{600000, 2200000, 0}));
  // The way back: the three edits emptied give the computed origin again.
  s.Quand<TFParametre>([](TFParametre* p) {
    // The given origin shows as " 600000.0000": 12 characters with 4 decimals, like the other
    // edits.
    EXPECT_EQ(p->LEOrigineX->text(), " 600000.0000");
    for (QLineEdit* e : {p->LEOrigineX, p->LEOrigineY, p->LEOrigineZ}) Tape(e, "");
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
  });
  f.Paramtres1->trigger();
  EXPECT_TRUE(s.Fini()) << s.Etat();
  EXPECT_FALSE(d.OrigineDonnee);
  EXPECT_EQ(d.Origine, (std::array<double, 3>{0, 0, 0}));
  EXPECT_TRUE(s.Imprevues().isEmpty()) << s.Etat();
}

// A scale factor other than 1 is kept by the project only after a given origin: the
// dialog never leaves one with the computed origin.
struct Cas_Echelle {
  const char* nom;
  bool origine_donnee;
  double echelle;
  const char* echelle_tapee;  // nullptr: the edit left alone
  // When true, all three origin edits are emptied before OK.
  bool vide_l_origine;
  const char* focus;  // the edit the refusal waits on; nullptr: accepted
};

class Echelle_Et_Origine : public Fenetre_Test, public ::testing::WithParamInterface<Cas_Echelle> {};

TEST_P(Echelle_Et_Origine, Une_Echelle_Demande_Une_Origine_Donnee) {
  const Cas_Echelle& c = GetParam();
  d.OrigineDonnee = c.origine_donnee;
  // A given origin gets a plausible triple; an origin that is not given gets zeros.
  d.Origine = c.origine_donnee ? std::array<double, 3>{600000, 2200000, 0} : std::array<double, 3>{0, 0, 0};
  d.Echelle = c.echelle;
  TFInitial f(d);
  f.show();
  const Reglages avant = Reglages::De(d);
  QString message;
  Scenario s;
  s.Quand<TFParametre>([&](TFParametre* p) {
    if (c.echelle_tapee) Tape(p->LEEchelle, c.echelle_tapee);
    if (c.vide_l_origine)
      for (QLineEdit* e : {p->LEOrigineX, p->LEOrigineY, p->LEOrigineZ}) Tape(e, "");
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
    // In an accepted case OK has already closed the dialog, so there is nothing left to check
    // inside it.
    if (!c.focus) return;
    EXPECT_TRUE(p->isVisible());
    // findChild looks the edit up by its objectName, so each focus string in the cases must match
    // an edit's object name.
    EXPECT_EQ(p->focusWidget(), p->findChild<QLineEdit*>(c.focus));
    QTest::mouseClick(p->BitBtn2, Qt::LeftButton);
  });
  // A message box is expected only when the case is refused.
  if (c.focus) s.Message(&message);
  f.Paramtres1->trigger();
  EXPECT_TRUE(Joue(s));
  if (c.focus) {
    EXPECT_TRUE(message.contains("demande une origine donnée")) << message.toStdString();
    EXPECT_EQ(Reglages::De(d), avant);
  } else {
    // The only accepted case types "1" as the scale and empties the origin, so d ends with the
    // scale at 1.0 and no origin given.
    EXPECT_FALSE(d.OrigineDonnee);
    EXPECT_EQ(d.Echelle, 1.0);
  }
}

// 0.9996 typed without an origin is refused on the scale edit. Emptying the origin under a scale
// of 0.9996 is refused on X. Doing both is refused on the scale edit. Setting the scale back to
// "1" while emptying the origin is accepted.
INSTANTIATE_TEST_SUITE_P(
    Parametres, Echelle_Et_Origine,
    ::testing::Values(Cas_Echelle{"Echelle_Tapee_Sans_Origine", false, 1.0, "0.9996", false, "LEEchelle"},
                      Cas_Echelle{"Origine_Videe_Sous_Une_Echelle", true, 0.9996, nullptr, true, "LEOrigineX"},
                      Cas_Echelle{"Origine_Videe_Et_Echelle_Tapee", true, 1.0, "1.0004", true, "LEEchelle"},
                      Cas_Echelle{"Origine_Videe_Et_Echelle_Remise_A_1", true, 0.9996, "1", true, nullptr}),
    [](const ::testing::TestParamInfo<Cas_Echelle>& i) { return std::string(i.param.nom); });

// An origin read from a project that no run can use is not accepted untouched either.
TEST_F(Fenetre_Test, Origine_Absurde_Du_Projet_Refusee_Par_OK) {
  d.OrigineDonnee = true;
  // The Z value of 1e154 is the one OK must refuse, even though it comes from the settings and
  // nobody typed it.
  d.Origine = {601000, 2202000, 1e154};
  TFInitial f(d);
  f.show();
  QString message;
  Scenario s;
  s.Quand<TFParametre>([](TFParametre* p) {
    // OK with nothing typed is refused, and the dialog waits on LEOrigineZ.
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->focusWidget(), p->LEOrigineZ);
    Tape(p->LEOrigineZ, "0");
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
  });
  s.Message(&message);
  f.Paramtres1->trigger();
  EXPECT_TRUE(Joue(s));
  EXPECT_TRUE(message.contains("« Origine de la projection Z »")) << message.toStdString();
  // After the retyped Z is accepted, X and Y keep the values they had before.
  EXPECT_EQ(d.Origine, (std::array<double, 3>{601000, 2202000, 0}));
}

TEST_F(Fenetre_Test, Une_Origine_Tapee_Est_Ecrite_Dans_Le_Chantier_Par_Le_Calcul) {
  TFInitial f(d);
  f.show();
  Projet_Minimal(f);
  Scenario s;
  s.Quand<TFParametre>([](TFParametre* p) {
    // Negative and fractional values check the signs and decimals as they reach the files.
    Tape(p->LEOrigineX, "-10");
    Tape(p->LEOrigineY, "5");
    Tape(p->LEOrigineZ, "-2.5");
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
  });
  f.Paramtres1->trigger();
  // A QDialog found under "revue" during the run is closed with reject.
  s.Quand<QDialog>([](QDialog* r) { r->reject(); }, "revue");
  QString fin;
  s.Fenetre_De_Messages(&fin);
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_EQ(fin, Texte_Verdict(d));
  const std::string projet = Lit("essai.qlx");
  // The origin is written in the project file as three numbers in E+ notation, each with 16
  // decimals and a leading space, on a line ended by CRLF.
  EXPECT_NE(projet.find("\r\n -1.0000000000000000E+001 5.0000000000000000E+000 -2.5000000000000000E+000\r\n"),
            std::string::npos)
      << projet;
  EXPECT_NE(Lit("res.qlm").find("Origine  X                       :       -10.000"), std::string::npos) << Lit("res.qlm");
}

struct Cas_Refus {
  const char* nom;
  // This is the objectName of the edit the wrong text goes into.
  const char* edit;
  const char* texte;
  const char* champ;  // as the message names it
};

class Valeur_Refusee : public Fenetre_Test, public ::testing::WithParamInterface<Cas_Refus> {};

TEST_P(Valeur_Refusee, Message_Champ_Nomme_Dialogue_Ouvert_Et_Rien_De_Pris) {
  const Cas_Refus& c = GetParam();
  // With an origin given, emptying Y alone leaves the origin incomplete. The message then names
  // "Origine de la projection" without an axis.
  d.OrigineDonnee = true;
  TFInitial f(d);
  f.show();
  const Reglages avant = Reglages::De(d);
  QString message;
  Scenario s;
  s.Quand<TFParametre>([&](TFParametre* p) {
    auto* edit = p->findChild<QLineEdit*>(c.edit);
    // ASSERT_NE inside the lambda returns only from the lambda, not from the test.
    ASSERT_NE(edit, nullptr);
    // Valid changes before and after the wrong one: none of them may be taken.
    p->Unites[2]->click();
    Tape(p->LECoefRefrac, "0.2");
    Tape(p->LEOrigineZ, "12");
    p->CBListingComplet->click();
    Tape(edit, c.texte);
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
    // The message has come and gone; the dialog waits on the wrong edit.
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->focusWidget(), edit);
    EXPECT_EQ(Reglages::De(d), avant);
    // The same with Enter.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(p->isVisible());
    QTest::mouseClick(p->BitBtn2, Qt::LeftButton);
  });
  // Two messages are expected, one for the click and one for Enter, and only the text of the first
  // is kept.
  s.Message(&message);
  s.Message();
  f.Paramtres1->trigger();
  EXPECT_TRUE(Joue(s));
  EXPECT_TRUE(message.contains(QString("« %1 »").arg(c.champ))) << message.toStdString();
  // The message repeats the refused text, trimmed. In the empty case the trimmed text is empty, so
  // this check always passes there.
  EXPECT_TRUE(message.contains(QString(c.texte).trimmed())) << message.toStdString();
  EXPECT_EQ(Reglages::De(d), avant);
}

INSTANTIATE_TEST_SUITE_P(
    Parametres, Valeur_Refusee,
    ::testing::Values(Cas_Refus{"Latitude_Texte", "LELatitude", "abc", "Latitude moyenne"},
                      Cas_Refus{"Latitude_Virgule", "LELatitude", "45,5", "Latitude moyenne"},
                      Cas_Refus{"Latitude_Vide", "LELatitude", "", "Latitude moyenne"},
                      Cas_Refus{"Latitude_Infinie", "LELatitude", "inf", "Latitude moyenne"},
                      Cas_Refus{"Latitude_NaN", "LELatitude", "nan", "Latitude moyenne"},
                      Cas_Refus{"Latitude_Hors_Flottants", "LELatitude", "1e39", "Latitude moyenne"},
                      Cas_Refus{"Latitude_Au_Dela_Du_Pole", "LELatitude", "90.0001", "Latitude moyenne"},
                      Cas_Refus{"Refraction_Hors_Flottants", "LECoefRefrac", "-3.5e38", "Coefficient de réfraction"},
                      Cas_Refus{"Refraction_Texte", "LECoefRefrac", "0.12a", "Coefficient de réfraction"},
                      Cas_Refus{"Echelle_Nulle", "LEEchelle", "0", "Facteur d'échelle"},
                      Cas_Refus{"Echelle_Negative", "LEEchelle", "-1", "Facteur d'échelle"},
                      Cas_Refus{"Echelle_Debordante", "LEEchelle", "1e400", "Facteur d'échelle"},
                      Cas_Refus{"Echelle_Sans_Projection", "LEEchelle", "1.2", "Facteur d'échelle"},
                      Cas_Refus{"Echelle_Trop_Petite", "LEEchelle", "0.8999", "Facteur d'échelle"},
                      Cas_Refus{"Origine_X_Texte", "LEOrigineX", "x", "Origine de la projection X"},
                      Cas_Refus{"Origine_Y_Infinie", "LEOrigineY", "-inf", "Origine de la projection Y"},
                      Cas_Refus{"Origine_Y_Incomplete", "LEOrigineY", "", "Origine de la projection"},
                      Cas_Refus{"Origine_X_1e20", "LEOrigineX", "1e20", "Origine de la projection X"},
                      Cas_Refus{"Origine_Y_Un_Milliard", "LEOrigineY", "1e9", "Origine de la projection Y"},
                      Cas_Refus{"Origine_Z_1e154", "LEOrigineZ", "1e154", "Origine de la projection Z"}),
    [](const ::testing::TestParamInfo<Cas_Refus>& i) { return std::string(i.param.nom); });

}  // namespace
