// Entry by hand: the edits and the buffer, validation and its messages, the tree, editing,
// deleting, renaming, and the point list.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "Outils_Carnet.h"

namespace {

// Fixture for hand entry: a field book sorted by French collation and a test interface that
// records boxes and questions. Station(i) reads the i-th station node, and Mesure(s, m) follows
// that node's Enfants to the record it owns, so checks read what the tree holds and not the form.
struct Saisie_Test : ::testing::Test {
  Carnet c{Collation_Francaise()};
  Interface_Carnet_Test ui;
  // MesureCourante is the buffer the form edits write into. It is separate from the records
  // already in the tree, and validation fills it again.
  const TMesure& Tampon() const { return c.MesureCourante; }
  Noeud& Station(size_t i) { return *c.ListeMesures.Stations()[i]; }
  TMesure& Mesure(size_t s, size_t m) { return *Station(s).Enfants[m]->Mesure; }
};

// Blanks are trimmed at both ends and each slash becomes a dot. The shape of the number is not
// checked: "1/2/3" gives "1.2.3", and an all-blank text gives "".
TEST(CorrigeSaisie, Blancs_Et_Barres) {
  EXPECT_EQ(CorrigeSaisie("  12/5 "), "12.5");
  EXPECT_EQ(CorrigeSaisie("   "), "");
  EXPECT_EQ(CorrigeSaisie("1/2/3"), "1.2.3");
}

// A slash in HorCG is read as a decimal point at once (12/5 gives 12.5). The same text in VertCG
// leaves the reading absent until CorrClavier, on leaving the field, rewrites the text as "12.5"
// and reads it.
TEST_F(Saisie_Test, Barre_Dans_HorCG_Compte_Tout_De_Suite_Dans_VertCG_En_Sortant) {
  Champ_Edite(c, Champ::HorCG, "12/5");
  EXPECT_TRUE(Tampon().Hz.Present(CG));
  EXPECT_EQ(Tampon().Hz.Lect[CG].Valeur(), 12.5);
  Champ_Edite(c, Champ::VertCG, "12/5");
  EXPECT_FALSE(Tampon().V.Present(CG));
  CorrClavier(c, Champ::VertCG);
  EXPECT_EQ(c.Form.Texte(Champ::VertCG), "12.5");
  EXPECT_TRUE(Tampon().V.Present(CG));
  EXPECT_EQ(Tampon().V.Lect[CG].Valeur(), 12.5);
}

// "100" makes the reading present; "100x" does not convert, so that reading is dropped again.
// Form.Invalide, indexed by the integer value of Champ, marks the field, and no box is shown while
// typing.
TEST_F(Saisie_Test, Lecture_Qui_Ne_Se_Convertit_Pas_Est_Absente_Sans_Message) {
  Champ_Edite(c, Champ::HorCG, "100");
  Champ_Edite(c, Champ::HorCG, "100x");
  EXPECT_FALSE(Tampon().Hz.Present(CG));
  EXPECT_TRUE(c.Form.Invalide[static_cast<int>(Champ::HorCG)]);
  EXPECT_TRUE(ui.Boites.empty());
}

// A height, precision or prism text that does not convert keeps the previous value, marks
// the edit and refuses the validation, naming the edit; no message while typing.
struct Cas_Invalide {
  // The field under test; its enum value also indexes Form.Invalide.
  Champ champ;
  // The name the refusal box gives after "Erreur de saisie numérique : ".
  const char* nom;
};
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const Cas_Invalide& k, std::ostream* os) { *os << k.nom; }

class Champ_Invalide : public Saisie_Test, public ::testing::WithParamInterface<Cas_Invalide> {};

// A first validation fills the buffer with known heights, precisions and prism constant, and
// CopieMesure keeps them. Typing "1.5a" must leave each of these as it was. Validation is then
// refused while the mark stands, even though the buffer still holds a usable value.
TEST_P(Champ_Invalide, Garde_La_Valeur_Et_Refuse_La_Validation) {
  const Cas_Invalide& k = GetParam();
  Saisie_Essai s{"S1", "P1"};
  s.hz_cg = "100";
  s.v_cg = "100";
  s.d1 = "50";
  ASSERT_TRUE(Valide(c, ui, s));
  TMesure avant;
  CopieMesure(avant, Tampon());
  Tape(c, k.champ, "1.5a");
  EXPECT_TRUE(c.Form.Invalide[static_cast<int>(k.champ)]);
  EXPECT_EQ(c.Form.Texte(k.champ), "1.5a");  // the field keeps what was typed
  // memcmp compares the stored bits of the float HApp, so even a change that compares equal as a
  // number would fail here.
  EXPECT_EQ(0, std::memcmp(&avant.InfoStation.HApp, &Tampon().InfoStation.HApp, sizeof(float)));
  EXPECT_EQ(avant.InfoVisee.HVise, Tampon().InfoVisee.HVise);
  EXPECT_EQ(avant.Hz.PrecInstr, Tampon().Hz.PrecInstr);
  EXPECT_EQ(avant.Hz.PrecPoint, Tampon().Hz.PrecPoint);
  EXPECT_EQ(avant.V.PrecInstr, Tampon().V.PrecInstr);
  EXPECT_EQ(avant.V.PrecPoint, Tampon().V.PrecPoint);
  EXPECT_EQ(avant.Distances.PrecCste, Tampon().Distances.PrecCste);
  EXPECT_EQ(avant.Distances.PrecPpm, Tampon().Distances.PrecPpm);
  EXPECT_EQ(avant.Distances.ConstPrisme, Tampon().Distances.ConstPrisme);
  EXPECT_TRUE(ui.Boites.empty());
  // A new target makes the later accepted validation a second record, which is why the count goes
  // from 1 to 2.
  c.Form.Vise = "P2";
  Tape(c, Champ::HorCG, "200");
  EXPECT_FALSE(MesureValideClick(c, ui));
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], std::string("Erreur de saisie numérique : ") + k.nom);
  EXPECT_EQ(c.ListeMesures.Nombre_Mesures(), 1u);
  // A convertible text clears the mark, and only then does the validation pass.
  Tape(c, k.champ, "2");
  EXPECT_FALSE(c.Form.Invalide[static_cast<int>(k.champ)]);
  EXPECT_TRUE(MesureValideClick(c, ui));
  EXPECT_EQ(c.ListeMesures.Nombre_Mesures(), 2u);
}

// gtest names cannot hold the blanks and accents of the field names, so each case is named
// "Champ_" followed by the enum's integer value.
INSTANTIATE_TEST_SUITE_P(Cas, Champ_Invalide,
                         ::testing::Values(Cas_Invalide{Champ::ha, "H app"}, Cas_Invalide{Champ::hv, "H visé"},
                                           Cas_Invalide{Champ::HPrec1, "Précision horizontale Instr. (mgr)"},
                                           Cas_Invalide{Champ::Hprec2, "Précision horizontale Point (mm)"},
                                           Cas_Invalide{Champ::VPrec1, "Précision verticale Instr. (mgr)"},
                                           Cas_Invalide{Champ::VPrec2, "Précision verticale Point (mm)"},
                                           Cas_Invalide{Champ::CstePrisme, "Cte prisme"},
                                           Cas_Invalide{Champ::DPrec1, "Précision distance Cste (mm)"},
                                           Cas_Invalide{Champ::DPrec2, "Précision distance Prop (ppm)"}),
                         [](const auto& info) {
                           std::string n = std::to_string(static_cast<int>(info.param.champ));
                           return "Champ_" + n;
                         });

// A typo in a reading: the reading is absent while it stands, the validation refuses and
// names the field, which keeps what was typed until it is mended.
class Lecture_Invalide : public Saisie_Test, public ::testing::WithParamInterface<Cas_Invalide> {};

// "323.45.67" has two dots and does not convert. The station, target, heights and precisions are
// filled so that the invalid reading is the only cause of refusal. After the fix, the stored
// reading is checked.
TEST_P(Lecture_Invalide, Refuse_La_Validation_Et_Garde_Le_Texte) {
  const Cas_Invalide& k = GetParam();
  const Saisie_Essai s{"S1", "P1"};
  Tape(c, k.champ, "323.45.67");
  EXPECT_TRUE(c.Form.Invalide[static_cast<int>(k.champ)]);
  c.Form.Station = s.station;
  c.Form.Vise = s.vise;
  // Heights and precisions come from the Saisie_Essai defaults. Without them the validation could
  // stop at "Entrer la précision…" or at the heights before it reaches the invalid field.
  for (auto [champ, texte] : {std::pair{Champ::ha, s.ha}, {Champ::hv, s.hv}, {Champ::HPrec1, s.prec_hz},
                              {Champ::VPrec1, s.prec_v}, {Champ::DPrec1, s.prec_d}})
    Tape(c, champ, texte);
  EXPECT_FALSE(MesureValideClick(c, ui));
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], std::string("Erreur de saisie numérique : ") + k.nom);
  EXPECT_TRUE(c.ListeMesures.Vide());
  EXPECT_EQ(c.Form.Texte(k.champ), "323.45.67");
  Tape(c, k.champ, "323.4567");
  EXPECT_TRUE(MesureValideClick(c, ui)) << ui.Boites.back();
  ASSERT_EQ(c.ListeMesures.Nombre_Mesures(), 1u);
  const TMesure& m = Mesure(0, 0);
  // Finds the stored reading the field feeds. Angles choose face CG or CD. Distances take the
  // field's offset from DMesure1 as the slot, with the three distance fields taken as consecutive:
  // DMesure3 gives slot 2.
  const Etendu* lue = nullptr;
  switch (k.champ) {
    case Champ::HorCG: case Champ::HorCD: lue = &m.Hz.Lect[k.champ == Champ::HorCG ? CG : CD]; break;
    case Champ::VertCG: case Champ::VertCD: lue = &m.V.Lect[k.champ == Champ::VertCG ? CG : CD]; break;
    default: lue = &m.Distances.Lect[static_cast<int>(k.champ) - static_cast<int>(Champ::DMesure1)]; break;
  }
  // Exact equality holds because the text is converted to the same double as the literal 323.4567.
  EXPECT_EQ(lue->Valeur(), 323.4567);
}

INSTANTIATE_TEST_SUITE_P(Cas, Lecture_Invalide,
                         ::testing::Values(Cas_Invalide{Champ::HorCG, "Horizontal C G"},
                                           Cas_Invalide{Champ::HorCD, "Horizontal C D"},
                                           Cas_Invalide{Champ::VertCG, "Vertical C G"},
                                           Cas_Invalide{Champ::VertCD, "Vertical C D"},
                                           Cas_Invalide{Champ::DMesure1, "Distance Mes 1"},
                                           Cas_Invalide{Champ::DMesure2, "Distance 2"},
                                           Cas_Invalide{Champ::DMesure3, "Distance 3"}),
                         [](const auto& info) {
                           // Case names keep only the alphanumeric characters of Nom_Champ:
                           // "Horizontal C G" becomes "HorizontalCG". The cast to unsigned char
                           // keeps isalnum defined for accented bytes.
                           std::string n;
                           for (const char* p = Nom_Champ(info.param.champ); *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                           return n;
                         });

// The checks in their order, each with its message; nothing enters the tree.
struct Cas_Refus {
  const char* nom;
  // A full entry; the cases below change one or two of its fields.
  Saisie_Essai saisie;
  // The one box the refusal must show.
  const char* message;
};

class Refus : public Saisie_Test, public ::testing::WithParamInterface<Cas_Refus> {};

// Each refusal shows exactly one box and changes nothing. Not even the point list gains the
// station or target, so names are added only after every check passes.
TEST_P(Refus, Message_Et_Rien_Ne_Change) {
  const Cas_Refus& k = GetParam();
  EXPECT_FALSE(Valide(c, ui, k.saisie));
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], k.message);
  EXPECT_TRUE(c.ListeMesures.Vide());
  EXPECT_EQ(c.ListePoints.Taille(), 0u);
}

// Takes the entry by value, applies f to the copy and returns it. A case can then be written as
// defaults plus a captureless lambda, which converts to the function pointer.
Saisie_Essai Avec(Saisie_Essai s, void (*f)(Saisie_Essai&)) {
  f(s);
  return s;
}

// The box for "S 1". The comma and asterisk cases spell out the same wording with their own names.
const char* Nom_Blanc = "Le nom de point « S 1 » ne peut contenir ni blanc, ni virgule, ni guillemet, ni astérisque";

// A station of blanks only counts as missing. A precision that is empty or zero ("0.0" included)
// counts as not entered once a reading of that kind is present. A height of one blank, as in
// Hauteurs_Distance, counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Cas, Refus,
    ::testing::Values(
        Cas_Refus{"Sans_Station", Saisie_Essai{"", "P1"}, "Entrer une station et un point visé"},
        Cas_Refus{"Sans_Vise", Saisie_Essai{"S1", ""}, "Entrer une station et un point visé"},
        Cas_Refus{"Station_De_Blancs", Saisie_Essai{"   ", "P1"}, "Entrer une station et un point visé"},
        Cas_Refus{"Station_Avec_Blanc", Saisie_Essai{"S 1", "P1"}, Nom_Blanc},
        Cas_Refus{"Vise_Avec_Virgule", Saisie_Essai{"S1", "P,1"},
                  "Le nom de point « P,1 » ne peut contenir ni blanc, ni virgule, ni guillemet, ni astérisque"},
        Cas_Refus{"Vise_Avec_Asterisque", Saisie_Essai{"S1", "P*"},
                  "Le nom de point « P* » ne peut contenir ni blanc, ni virgule, ni guillemet, ni astérisque"},
        Cas_Refus{"Precision_Horizontale", Avec(Saisie_Essai{"S1", "P1"}, [](Saisie_Essai& s) { s.hz_cg = "1"; s.prec_hz = ""; }),
                  "Entrer la précision de la mesure horizontale"},
        Cas_Refus{"Precision_Horizontale_0", Avec(Saisie_Essai{"S1", "P1"}, [](Saisie_Essai& s) { s.hz_cd = "1"; s.prec_hz = "0.0"; }),
                  "Entrer la précision de la mesure horizontale"},
        Cas_Refus{"Precision_Verticale", Avec(Saisie_Essai{"S1", "P1"}, [](Saisie_Essai& s) { s.v_cg = "100"; s.prec_v = "0"; }),
                  "Entrer la précision de la mesure verticale"},
        Cas_Refus{"Hauteurs_Vertical", Avec(Saisie_Essai{"S1", "P1"}, [](Saisie_Essai& s) { s.v_cd = "300"; s.hv = ""; }),
                  "Entrer les hauteurs station et visé"},
        Cas_Refus{"Precision_Distance", Avec(Saisie_Essai{"S1", "P1"}, [](Saisie_Essai& s) { s.d2 = "10"; s.prec_d = "0"; }),
                  "Entrer la précision de la mesure de distance"},
        Cas_Refus{"Hauteurs_Distance", Avec(Saisie_Essai{"S1", "P1"}, [](Saisie_Essai& s) { s.d3 = "10"; s.ha = " "; }),
                  "Entrer les hauteurs station et visé"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Saisie_Test, Horizontal_Seul_Sans_Hauteurs_Garde_La_Hauteur_Precedente) {
  Saisie_Essai s{"S1", "P1"};
  s.v_cg = "100";
  s.hv = "1.75";
  ASSERT_TRUE(Valide(c, ui, s));
  EXPECT_EQ(c.Form.Texte(Champ::hv), "");  // emptied by the clearing of the form
  Saisie_Essai h{"S1", "P2"};
  h.ha = "";
  h.hv = "";
  h.hz_cg = "50";
  ASSERT_TRUE(Valide(c, ui, h)) << (ui.Boites.empty() ? "" : ui.Boites[0]);
  EXPECT_EQ(Mesure(0, 1).InfoVisee.HVise, 1.75f);
}

// A station and a target with no reading at all are enough for a record.
TEST_F(Saisie_Test, Mesure_Sans_Lecture_Passe) {
  EXPECT_TRUE(Valide(c, ui, Saisie_Essai{"S1", "P1"}));
  EXPECT_EQ(c.ListeMesures.Nombre_Mesures(), 1u);
}

// Station nodes are not merged: coming back to A after B opens a third node. Names longer than 8
// characters show in full in the tree and point list but are cut to 8 in the record. That is why
// "STATION1" is not in the list, which counts 5 names.
TEST_F(Saisie_Test, Stations_A_B_A_Font_Trois_Noeuds_Et_Noms_Longs_Sont_Coupes) {
  for (const char* s : {"A", "B", "A"}) {
    Saisie_Essai e{s, "P"};
    e.hz_cg = "10";
    ASSERT_TRUE(Valide(c, ui, e));
  }
  Saisie_Essai longue{"STATION10", "CIBLE_LONGUE"};
  longue.hz_cg = "10";
  ASSERT_TRUE(Valide(c, ui, longue));
  EXPECT_EQ(Arbre_Texte(c), "A\n  P\nB\n  P\nA\n  P\nSTATION10\n  CIBLE_LONGUE\n");
  EXPECT_EQ(Mesure(3, 0).InfoStation.NomStation.Texte(), "STATION1");
  EXPECT_EQ(Mesure(3, 0).InfoVisee.NomVise.Texte(), "CIBLE_LO");
  EXPECT_TRUE(c.ListePoints.Contient("STATION10"));
  EXPECT_FALSE(c.ListePoints.Contient("STATION1"));
  EXPECT_EQ(c.ListePoints.Taille(), 5u);  // A, B, P, STATION10, CIBLE_LONGUE
  // Only the current station is unfolded.
  EXPECT_FALSE(Station(0).Deplie);
  EXPECT_TRUE(Station(3).Deplie);
  // Any validation marks the field book as changed, so it must be saved again.
  EXPECT_FALSE(c.ImprimeEnregistre);
}

// After validation, the station, station height and precisions stay in the form. The target,
// readings and prism constant are emptied, and the buffer's TypeDist goes back to -1. The stored
// record keeps -17.5 and type 0.
TEST_F(Saisie_Test, Le_Formulaire_Est_Vide_Apres_Validation_Sauf_Ce_Qui_Se_Reporte) {
  Saisie_Essai s{"S1", "P1"};
  s.hz_cg = "100";
  s.d1 = "50";
  s.prisme = "-17.5";
  ASSERT_TRUE(Valide(c, ui, s));
  EXPECT_EQ(c.Form.Station, "S1");
  EXPECT_EQ(c.Form.Vise, "");
  EXPECT_EQ(c.Form.Texte(Champ::ha), "1.5");
  EXPECT_EQ(c.Form.Texte(Champ::HPrec1), "2");
  EXPECT_EQ(c.Form.Texte(Champ::HorCG), "");
  EXPECT_EQ(c.Form.Texte(Champ::CstePrisme), "");
  EXPECT_FALSE(Tampon().Hz.Une_Lecture());
  EXPECT_FALSE(Tampon().Distances.Une_Lecture());
  EXPECT_EQ(Tampon().Distances.ConstPrisme, 0.0f);
  EXPECT_EQ(Tampon().Distances.TypeDist, -1);
  EXPECT_EQ(Tampon().Hz.PrecInstr, 2.0f);
  EXPECT_EQ(Mesure(0, 0).Distances.ConstPrisme, -17.5f);
  EXPECT_EQ(Mesure(0, 0).Distances.TypeDist, 0);
}

// Opening a measurement and validating it unchanged leaves it as it was, bit for bit,
// although the form shows its values rounded.
TEST_F(Saisie_Test, Ouvrir_Et_Valider_Sans_Modifier_Ne_Change_Rien) {
  // Display rounds. 123.456789 shows with 4 decimals right-aligned in 10 characters, and precision
  // 0.75 shows as "0.8". The horizontal mean is (123.456789 + 323.45671 − 200) / 2 = 123.4567495,
  // shown as "123.4567". The distance mean is (56.78912 + 56.78934) / 2 = 56.78923, shown as
  // "56.7892".
  Saisie_Essai s{"S1", "P1"};
  s.hz_cg = "123.456789";
  s.hz_cd = "323.45671";
  s.v_cg = "98.7654321";
  s.d1 = "56.78912";
  s.d2 = "56.78934";
  s.prisme = "-17.55";
  s.prec_hz = "0.75";
  s.ha = "1.55555";
  ASSERT_TRUE(Valide(c, ui, s));
  TMesure avant;
  CopieMesure(avant, Mesure(0, 0));
  Noeud* n = Station(0).Enfants[0].get();
  ListeMesuresClick(c, ui, n);
  EXPECT_EQ(c.Form.Texte(Champ::HorCG), "  123.4568");
  EXPECT_EQ(c.Form.Texte(Champ::HPrec1), "       0.8");
  EXPECT_EQ(c.Form.Texte(Champ::CstePrisme), "     -17.5");
  EXPECT_EQ(c.Form.Resultats.HorMoyenne.Texte, "  123.4567");
  EXPECT_EQ(c.Form.Resultats.DMoyenne.Texte, "   56.7892");
  // Leaving the untouched fields reads nothing again.
  for (int i = 0; i < Nombre_Champs; ++i) CorrClavier(c, static_cast<Champ>(i));
  ASSERT_TRUE(MesureValideClick(c, ui));
  const TMesure& apres = Mesure(0, 0);
  // Raw bytes of whole reading structs are compared, so any changed bit in readings, means or
  // precisions fails.
  EXPECT_EQ(0, std::memcmp(&avant.Hz, &apres.Hz, sizeof(TLectureAngle)));
  EXPECT_EQ(0, std::memcmp(&avant.V, &apres.V, sizeof(TLectureAngle)));
  EXPECT_EQ(0, std::memcmp(&avant.Distances, &apres.Distances, sizeof(TLectureDist)));
  EXPECT_EQ(avant.InfoStation.HApp, apres.InfoStation.HApp);
  EXPECT_EQ(c.ListeMesures.Nombre_Mesures(), 1u);
}

// A field typed after opening is read again. The single face reading becomes 12.5, and the mean is
// worked out again from it.
TEST_F(Saisie_Test, Un_Champ_Edite_Apres_Ouverture_Est_Relu) {
  Saisie_Essai s{"S1", "P1"};
  s.hz_cg = "123.456789";
  ASSERT_TRUE(Valide(c, ui, s));
  ListeMesuresClick(c, ui, Station(0).Enfants[0].get());
  Tape(c, Champ::HorCG, "12/5");
  ASSERT_TRUE(MesureValideClick(c, ui));
  EXPECT_EQ(Mesure(0, 0).Hz.Lect[CG].Valeur(), 12.5);
  EXPECT_EQ(Mesure(0, 0).Hz.Moy.Valeur(), 12.5);
}

// Opening a measurement without distance shows its own distance type, precisions and
// prism constant, so that no hidden value enters the next distance.
TEST_F(Saisie_Test, Ouvrir_Sans_Distance_Montre_Les_Valeurs_De_La_Mesure) {
  // The first record has no distance precision. The second has precision 5 and prism -30, and then
  // the form's type is set to 1. Opening the first must show its own zeros, not values left over
  // from the second.
  Saisie_Essai angle{"S1", "P1"};
  angle.hz_cg = "10";
  angle.prec_d = "";  // no distance precision in this measurement
  angle.ppm = "";
  ASSERT_TRUE(Valide(c, ui, angle));
  Saisie_Essai dist{"S1", "P2"};
  dist.d1 = "50";
  dist.prec_d = "5";
  dist.prisme = "-30";
  ASSERT_TRUE(Valide(c, ui, dist));
  DTypeClick(c, 1);
  ListeMesuresClick(c, ui, Station(0).Enfants[0].get());
  EXPECT_EQ(c.Form.Texte(Champ::DPrec1), "       0.0");
  EXPECT_EQ(c.Form.Texte(Champ::DPrec2), "       0.0");
  EXPECT_EQ(c.Form.Texte(Champ::CstePrisme), "       0.0");
  // A distance typed now needs its precision: the form shows none and none is held.
  Tape(c, Champ::DMesure1, "20");
  // The distance typed now is refused, so the hidden precision 5 was not carried into it.
  EXPECT_FALSE(MesureValideClick(c, ui));
  ASSERT_EQ(ui.Boites.size(), 1u);
  EXPECT_EQ(ui.Boites[0], "Entrer la précision de la mesure de distance");
  // The measurement with a distance shows its own type.
  ListeMesuresClick(c, ui, Station(0).Enfants[1].get());
  // Opening the record that has a distance brings back its type 0, replacing the 1 clicked
  // earlier.
  EXPECT_EQ(c.Form.DType, 0);
  EXPECT_EQ(c.Form.Texte(Champ::CstePrisme), "     -30.0");
}

// Invalidation marks the opened form as changed. Moving to another node then asks first. The
// answer "no" keeps the selection and the form on P1.
TEST_F(Saisie_Test, Changement_En_Cours_Demande_Confirmation) {
  Saisie_Essai s{"S1", "P1"};
  s.hz_cg = "1";
  ASSERT_TRUE(Valide(c, ui, s));
  s.vise = "P2";
  ASSERT_TRUE(Valide(c, ui, s));
  ListeMesuresClick(c, ui, Station(0).Enfants[0].get());
  c.Invalidation();
  ui.Reponses = {false};
  ListeMesuresClick(c, ui, Station(0).Enfants[1].get());
  ASSERT_EQ(ui.Questions.size(), 1u);
  EXPECT_EQ(ui.Questions[0], "Abandonner la modification ? ");
  EXPECT_EQ(c.NoeudSelection, Station(0).Enfants[0].get());
  EXPECT_EQ(c.Form.Vise, "P1");
  ListeMesuresClick(c, ui, Station(0).Enfants[1].get());  // Oui
  EXPECT_EQ(c.Form.Vise, "P2");
}

// Opening a station node loads its name and station height into the form. Validating changes the
// node text, each record's station name and the height of every record under it, P2 included,
// which was never opened. It also marks the book as changed.
TEST_F(Saisie_Test, Station_Ouverte_Renomme_Et_Reporte_La_Hauteur) {
  Saisie_Essai s{"S1", "P1"};
  s.hz_cg = "1";
  ASSERT_TRUE(Valide(c, ui, s));
  s.vise = "P2";
  ASSERT_TRUE(Valide(c, ui, s));
  c.ImprimeEnregistre = true;
  ListeMesuresClick(c, ui, &Station(0));
  EXPECT_EQ(c.Form.Station, "S1");
  EXPECT_EQ(c.Form.Texte(Champ::ha), "    1.5000");
  c.Form.Station = "S9";
  Tape(c, Champ::ha, "1.62");
  ASSERT_TRUE(MesureValideClick(c, ui));
  EXPECT_EQ(Station(0).Texte, "S9");
  EXPECT_EQ(Mesure(0, 0).InfoStation.NomStation.Texte(), "S9");
  EXPECT_EQ(Mesure(0, 1).InfoStation.HApp, 1.62f);
  EXPECT_FALSE(c.ImprimeEnregistre);
}

// The first deletion is answered no and keeps both targets. The next two delete, with one question
// asked per click, three in all. Point names outlive their records. Deleting through the station
// node asks about the whole station.
TEST_F(Saisie_Test, Supprimer_Une_Visee_Puis_La_Station) {
  Saisie_Essai s{"S1", "P1"};
  s.hz_cg = "1";
  ASSERT_TRUE(Valide(c, ui, s));
  s.vise = "P2";
  ASSERT_TRUE(Valide(c, ui, s));
  ui.Reponses = {false};
  Supprimer1Click(c, ui, Station(0).Enfants[0].get());
  EXPECT_EQ(c.ListeMesures.Nombre_Mesures(), 2u);
  Supprimer1Click(c, ui, Station(0).Enfants[0].get());
  Supprimer1Click(c, ui, Station(0).Enfants[0].get());
  EXPECT_TRUE(c.ListeMesures.Vide());  // the empty station node went with its last target
  EXPECT_EQ(ui.Questions[0], "On efface vraiment la visée de S1 sur P1 ?");
  EXPECT_EQ(ui.Questions.size(), 3u);
  EXPECT_EQ(c.ListePoints.Taille(), 3u);  // names stay
  s.station = "S2";
  ASSERT_TRUE(Valide(c, ui, s));
  Supprimer1Click(c, ui, &Station(0));
  EXPECT_EQ(ui.Questions.back(), "On efface vraiment toute la station S2 ?");
  EXPECT_TRUE(c.ListeMesures.Vide());
}

// Deleting the open measurement or the current station: the references go with the nodes,
// the next validation appends a new measurement under a new station node.
TEST_F(Saisie_Test, Supprimer_Le_Noeud_Ouvert_Puis_Valider) {
  // Deleting the opened record clears the selection, the station reference and the modification
  // state, so none of them points into a freed node.
  Saisie_Essai s{"S1", "P1"};
  s.hz_cg = "1";
  ASSERT_TRUE(Valide(c, ui, s));
  ListeMesuresClick(c, ui, Station(0).Enfants[0].get());
  ASSERT_TRUE(c.EnModification);
  Supprimer1Click(c, ui, Station(0).Enfants[0].get());
  EXPECT_TRUE(c.ListeMesures.Vide());
  EXPECT_EQ(c.NoeudSelection, nullptr);
  EXPECT_EQ(c.NoeudStation, nullptr);
  EXPECT_FALSE(c.EnModification);
  // The form still shows the measurement and the station that was last validated.
  ASSERT_TRUE(MesureValideClick(c, ui));
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\n");
  EXPECT_EQ(Mesure(0, 0).Hz.Lect[CG].Valeur(), 1.0);
}

// Deleting the current station clears NoeudStation. The next validation of S2 makes a new node at
// index 1, which becomes the current station.
TEST_F(Saisie_Test, Supprimer_La_Station_Courante_Rend_La_Suivante_Nouvelle) {
  Saisie_Essai s{"S1", "P1"};
  s.hz_cg = "1";
  ASSERT_TRUE(Valide(c, ui, s));
  s.station = "S2";
  ASSERT_TRUE(Valide(c, ui, s));
  Supprimer1Click(c, ui, &Station(1));
  EXPECT_EQ(c.NoeudStation, nullptr);
  ASSERT_TRUE(Valide(c, ui, s));  // S2 again, the last station validated
  EXPECT_EQ(Arbre_Texte(c), "S1\n  P1\nS2\n  P1\n");
  EXPECT_EQ(c.NoeudStation, &Station(1));
}

TEST_F(Saisie_Test, Supprimer_La_Station_D_Une_Mesure_Ouverte) {
  Saisie_Essai s{"S1", "P1"};
  s.hz_cg = "1";
  ASSERT_TRUE(Valide(c, ui, s));
  ListeMesuresClick(c, ui, Station(0).Enfants[0].get());
  // MesureImport is set to the opened record, so it must be cleared too when the station that owns
  // it is deleted.
  c.MesureImport = Station(0).Enfants[0]->Mesure.get();
  Supprimer1Click(c, ui, &Station(0));
  EXPECT_EQ(c.NoeudSelection, nullptr);
  EXPECT_EQ(c.MesureImport, nullptr);
  EXPECT_FALSE(c.EnModification);
}

// Renaming finds the records through the nodes that show the old name, never by the first
// 8 characters, which another point may share.
TEST_F(Saisie_Test, Renommer_Un_Nom_Long_Change_Les_Enregistrements) {
  // The three records are STATION10→STATION12, STATION10→STATION1 and STATION1→STATION10. Cut to 8
  // characters, STATION10 and STATION12 are both stored as "STATION1", the same as the real
  // STATION1. Only records under nodes showing STATION10 change; those of STATION1 keep their
  // text.
  Saisie_Essai s{"STATION10", "STATION12"};
  s.hz_cg = "1";
  ASSERT_TRUE(Valide(c, ui, s));
  s.vise = "STATION1";
  ASSERT_TRUE(Valide(c, ui, s));
  s.station = "STATION1";
  s.vise = "STATION10";
  ASSERT_TRUE(Valide(c, ui, s));
  ASSERT_TRUE(Renomme_Point(c, ui, "STATION10", "S10"));
  EXPECT_EQ(Arbre_Texte(c), "S10\n  STATION12\n  STATION1\nSTATION1\n  S10\n");
  EXPECT_EQ(Mesure(0, 0).InfoStation.NomStation.Texte(), "S10");
  EXPECT_EQ(Mesure(0, 0).InfoVisee.NomVise.Texte(), "STATION1");  // STATION12, cut
  EXPECT_EQ(Mesure(0, 1).InfoVisee.NomVise.Texte(), "STATION1");
  EXPECT_EQ(Mesure(1, 0).InfoStation.NomStation.Texte(), "STATION1");
  EXPECT_EQ(Mesure(1, 0).InfoVisee.NomVise.Texte(), "S10");
  EXPECT_FALSE(c.ListePoints.Contient("STATION10"));
  EXPECT_TRUE(c.ListePoints.Contient("S10"));
}

TEST_F(Saisie_Test, Renommer_Un_Point_Station_Et_Vise) {
  // A is both a station and a target, and renaming it changes both the node text and the record
  // field of each.
  Saisie_Essai s{"A", "B"};
  s.hz_cg = "1";
  ASSERT_TRUE(Valide(c, ui, s));
  s.station = "B";
  s.vise = "A";
  ASSERT_TRUE(Valide(c, ui, s));
  ASSERT_TRUE(Renomme_Point(c, ui, "A", "Z"));
  EXPECT_EQ(Arbre_Texte(c), "Z\n  B\nB\n  Z\n");
  EXPECT_EQ(Mesure(0, 0).InfoStation.NomStation.Texte(), "Z");
  EXPECT_EQ(Mesure(1, 0).InfoVisee.NomVise.Texte(), "Z");
  // The new name stays in the list after the next validation.
  s.vise = "C";
  ASSERT_TRUE(Valide(c, ui, s));
  EXPECT_TRUE(c.ListePoints.Contient("Z"));
  EXPECT_FALSE(c.ListePoints.Contient("A"));
}

// The empty name, the all-blank name and the name with a blank each give one box and are refused.
// The empty name gets the same message as a missing station. Tree and list stay as they were.
TEST_F(Saisie_Test, Renommer_Refuse_Un_Nom_Vide_Ou_Avec_Blanc) {
  Saisie_Essai s{"A", "B"};
  ASSERT_TRUE(Valide(c, ui, s));
  for (const char* nom : {"", "   ", "A 2"}) {
    EXPECT_FALSE(Renomme_Point(c, ui, "A", nom));
  }
  EXPECT_EQ(ui.Boites.size(), 3u);
  EXPECT_EQ(ui.Boites[0], "Entrer une station et un point visé");
  EXPECT_EQ(Arbre_Texte(c), "A\n  B\n");
  EXPECT_TRUE(c.ListePoints.Contient("A"));
}

// The point list in the order of a French collation, case-sensitive, each text once.
TEST_F(Saisie_Test, Liste_Des_Points_Triee_Sans_Doublon) {
  // Thirteen additions with "a" and "B" repeated leave 11 names. Lower case comes before upper
  // case for a letter, e and E before é. Names compare character by character, so "P10" comes
  // before "P2" because '1' < '2'.
  for (const char* n : {"b", "B", "a", "A", "é", "e", "E", "f", "P10", "P2", "Z", "a", "B"}) c.ListePoints.Ajoute(n);
  std::vector<std::string> attendus = {"a", "A", "b", "B", "e", "E", "é", "f", "P10", "P2", "Z"};
  EXPECT_EQ(c.ListePoints.Noms(), attendus);
}

// EffaceTout empties the target-height text but keeps the station height, and the buffer keeps
// HVise 1.7. Readings, reference, prism constant, distance mean and type are reset. The horizontal
// mean (100 + 300.002 − 200) / 2 = 100.001 stays in the buffer, while its display text is emptied.
TEST_F(Saisie_Test, Effacer_Tout_Garde_Station_Hauteur_Et_Precisions) {
  Tape(c, Champ::ha, "1.5");
  Tape(c, Champ::hv, "1.7");
  Tape(c, Champ::HorCG, "100");
  Tape(c, Champ::HorCD, "300.002");
  Tape(c, Champ::DMesure1, "20");
  Tape(c, Champ::CstePrisme, "-30");
  ReferenceClick(c, true);
  EffaceTout(c);
  EXPECT_EQ(c.Form.Texte(Champ::hv), "");
  EXPECT_EQ(c.Form.Texte(Champ::ha), "1.5");
  EXPECT_EQ(Tampon().InfoVisee.HVise, 1.7f);  // an emptied height changes nothing
  EXPECT_FALSE(Tampon().Hz.Une_Lecture());
  EXPECT_EQ(Tampon().Hz.Reference, 0);
  EXPECT_EQ(Tampon().Distances.ConstPrisme, 0.0f);
  EXPECT_EQ(Tampon().Distances.Moy.Valeur(), 0.0);
  EXPECT_NEAR(Tampon().Hz.Moy.Valeur(), 100.001, 1e-12);  // kept
  EXPECT_EQ(c.Form.Resultats.HorMoyenne.Texte, "");
  EXPECT_EQ(Tampon().Distances.TypeDist, -1);
}

// An emptied precision sets the value to 0, unlike an emptied height, which keeps the previous
// value.
TEST_F(Saisie_Test, Une_Precision_Videe_Vaut_Zero) {
  Tape(c, Champ::HPrec1, "2");
  EXPECT_EQ(Tampon().Hz.PrecInstr, 2.0f);
  Tape(c, Champ::HPrec1, "");
  EXPECT_EQ(Tampon().Hz.PrecInstr, 0.0f);
}

// Reprend_Formulaire rebuilds the buffer from the form. Precisions, prism constant and date
// (38425) are taken in, while the reading is dropped and its text emptied. The distance type 1
// clicked before also carries into the next record.
TEST_F(Saisie_Test, Reprend_Le_Formulaire_Apres_Chargement) {
  Tape(c, Champ::DPrec1, "3");
  Tape(c, Champ::DPrec2, "2");
  Tape(c, Champ::CstePrisme, "-17.5");
  Tape(c, Champ::HPrec1, "1.5");
  Tape(c, Champ::HorCG, "12");
  DTypeClick(c, 1);
  c.Form.DateMesure = 38425;
  Reprend_Formulaire(c);
  EXPECT_EQ(Tampon().Distances.PrecCste, 3.0f);
  EXPECT_EQ(Tampon().Distances.PrecPpm, 2.0f);
  EXPECT_EQ(Tampon().Distances.ConstPrisme, -17.5f);
  EXPECT_EQ(Tampon().Hz.PrecInstr, 1.5f);
  EXPECT_FALSE(Tampon().Hz.Une_Lecture());
  EXPECT_EQ(c.Form.Texte(Champ::HorCG), "");
  EXPECT_EQ(Tampon().InfoStation.DateObs, 38425.0);
  // A distance typed now is accepted with the precision the form shows.
  c.Form.Station = "S1";
  c.Form.Vise = "P1";
  Tape(c, Champ::ha, "1");
  Tape(c, Champ::hv, "1");
  Tape(c, Champ::DMesure1, "10");
  EXPECT_TRUE(MesureValideClick(c, ui));
  EXPECT_EQ(Mesure(0, 0).Distances.TypeDist, 1);
}

// Choosing a day from a day count replaces the date part and keeps the time of day, 10:32:45.
TEST_F(Saisie_Test, Date_Choisie_Garde_L_Heure) {
  c.MesureCourante.InfoStation.DateObs = date_carnet::Encode(2005, 3, 14, 10, 32, 45);
  DateMesureChange(c, static_cast<double>(date_carnet::Jours(2006, 1, 2)));
  EXPECT_EQ(Tampon().InfoStation.DateObs, date_carnet::Encode(2006, 1, 2, 10, 32, 45));
}

}  // namespace
