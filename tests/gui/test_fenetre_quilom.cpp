// The main window of quilom driven as a person would, headless.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "Dialogues_Francais.h"
#include "Fenetres.h"
#include "FenetreInitiale.h"
#include "FicheResidus.h"
#include "Listing.h"
#include "Outils_Fenetres.h"
#include "Pannes_Ecriture.h"
#include "Polices_Test.h"
#include "Parametre.h"
#include "Registre.h"

namespace {

using Fenetre = Fenetre_Test;

QString Natif(const fs::path& p) { return QDir::toNativeSeparators(QString::fromStdString(p.string())); }

const char* const Projet_Exemple = "reseau.qlx";

// The example project as the last one of the registry: the window opens on it.
void Enregistre_Dernier(const fs::path& projet) { plateforme::Ecrit_Registre("Fichier", projet.string()); }

}  // namespace

// The fixed font the message window asks for, or a family this machine may or may not have:
// the font given lines up its columns wherever such a font is installed.
class Police_Fixe_Demandee : public ::testing::TestWithParam<const char*> {};

TEST_P(Police_Fixe_Demandee, Donne_Des_Lettres_De_Meme_Largeur) {
  const QFont police = plateforme::Police_Fixe(GetParam());
  EXPECT_TRUE(Lettres_De_Meme_Largeur(police)) << police.family().toStdString();
  EXPECT_TRUE(Lettres_De_Meme_Largeur(plateforme::Police_Fixe(GetParam(), 8)));
  EXPECT_EQ(plateforme::Police_Fixe(GetParam(), 8).pointSizeF(), 8);
}

INSTANTIATE_TEST_SUITE_P(Familles, Police_Fixe_Demandee,
                         ::testing::Values("Courier New", "Lucida Console", "DejaVu Sans", "Noto Sans",
                                           "Aucune police de ce nom"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           QString nom = QString(i.param).remove(' ');
                           return nom.toStdString();
                         });

TEST_F(Fenetre, Options_Liees) {
  TFInitial f(d);
  f.show();
  Capture(f, "quilom_fenetre_initiale");
  EXPECT_TRUE(f.CBCompense->isChecked());
  EXPECT_TRUE(f.CBInverse->isEnabled());
  EXPECT_FALSE(f.CBSauveInverse->isEnabled());
  f.CBInverse->click();
  EXPECT_TRUE(f.CBSauveInverse->isEnabled());
  f.CBSauveInverse->setChecked(true);
  f.CBCompense->click();  // unchecks "Compenser"
  EXPECT_FALSE(f.CBInverse->isEnabled());
  EXPECT_FALSE(f.CBInverse->isChecked());
  EXPECT_FALSE(f.CBSauveInverse->isEnabled());
  EXPECT_FALSE(f.CBSauveInverse->isChecked());
  f.CBCompense->click();
  EXPECT_TRUE(f.CBInverse->isEnabled());
  EXPECT_FALSE(f.CBInverse->isChecked());
  EXPECT_FALSE(f.CBSauveInverse->isEnabled());
  f.CBInverse->click();
  EXPECT_TRUE(f.CBSauveInverse->isEnabled());
  EXPECT_FALSE(f.CBSauveInverse->isChecked());
  f.CBInverse->click();
  EXPECT_FALSE(f.CBSauveInverse->isEnabled());
}

// The file dialogs of quilom speak French: no English text of the toolkit shows.
TEST_F(Fenetre, Dialogues_De_Fichiers_En_Francais) {
  if (!Traduction_Installee()) GTEST_SKIP() << Sans_Traduction;
  TFInitial f(d);
  f.show();
  QStringList anglais, noms;
  Scenario s;
  for (int k = 0; k < 2; ++k)
    s.Quand<QFileDialog>([&](QFileDialog* dialogue) {
      anglais << Textes_Anglais(dialogue);
      noms << Titre_Colonne_Noms(dialogue);
      dialogue->reject();
    });
  f.LEPointClick();
  f.LELisClick();
  EXPECT_TRUE(Joue(s));
  EXPECT_TRUE(anglais.isEmpty()) << anglais.join(" | ").toStdString();
  EXPECT_EQ(noms, (QStringList{"Nom", "Nom"}));
}

// Every file dialog of quilom reads as those of the two other programs, each label with its
// underlined letter, which leads to its field from the keyboard.
TEST_F(Fenetre, Dialogues_De_Fichiers_Memes_Libelles_Et_Lettres) {
  TFInitial f(d);
  f.show();
  std::vector<Libelles_Fichier> libelles;
  QStringList fautes;
  Scenario s;
  for (int k = 0; k < 3; ++k)
    s.Quand<QFileDialog>([&](QFileDialog* dialogue) {
      Releve_Libelles(dialogue, libelles, fautes);
      dialogue->reject();
    });
  f.LEPointClick();
  f.LELisClick();
  f.OuvrirChantier1Click();
  EXPECT_TRUE(Joue(s));
  EXPECT_EQ(libelles, (std::vector<Libelles_Fichier>{Libelles_Attendus(false), Libelles_Attendus(true),
                                                     Libelles_Attendus(false)}));
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(" | ").toStdString();
}

// The detailed view of a file dialog gives sizes, types and dates in French, the process
// running in the C locale.
TEST_F(Fenetre, Dialogues_De_Fichiers_Dates_Et_Tailles_En_Francais) {
  ASSERT_TRUE(Locale_C()) << QLocale::system().name().toStdString();
  const QString vue_de = dossier.filePath("vue");
  Dossier_Pour_Dialogue(vue_de, "cor");
  TFInitial f(d);
  f.show();
  QMap<QString, QStringList> vue;
  Scenario s;
  s.Quand<QFileDialog>([&](QFileDialog* dialogue) {
    vue = Vue_Detaillee(dialogue, vue_de);
    Capture(*dialogue, "quilom_dialogue_fichier_detaille");
    dialogue->reject();
  });
  f.LEPointClick();
  EXPECT_TRUE(Joue(s));
  Attend_Vue_En_Francais(vue, "cor");
}

// A box that reports an error or a refusal carries the warning icon.
struct Cas_Boite_Erreur {
  const char* nom;
  std::function<void(Fenetre_Test&, TFInitial&)> prepare;
  const char* extrait;  // in the box's text
  bool revue;           // the run goes through the review first
};
void PrintTo(const Cas_Boite_Erreur& c, std::ostream* o) { *o << c.nom; }

class Boite_D_Erreur : public Fenetre_Test, public ::testing::WithParamInterface<Cas_Boite_Erreur> {};

TEST_P(Boite_D_Erreur, Porte_L_Icone_D_Avertissement) {
  const Cas_Boite_Erreur& c = GetParam();
  Exemple_Dernier_Chantier();
  TFInitial f(d);
  f.show();
  c.prepare(*this, f);
  QString texte;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  Scenario s;
  if (c.revue) {
    s.Quand<TFResidu>([](TFResidu* r) { QTest::mouseClick(r->BBCompense, Qt::LeftButton); });
    s.Fenetre_De_Messages();
  }
  s.Message(&texte, &icone);
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_TRUE(texte.contains(QString::fromUtf8(c.extrait))) << texte.toStdString();
  EXPECT_EQ(icone, QMessageBox::Warning) << texte.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Quilom, Boite_D_Erreur,
    ::testing::Values(
        Cas_Boite_Erreur{"Fichier_Absent", [](Fenetre_Test&, TFInitial& f) { f.LEPoint->setText("absent.cor"); },
                         "n'existe pas", false},
        Cas_Boite_Erreur{"Listing_Impossible_A_Creer",
                         [](Fenetre_Test&, TFInitial& f) { f.LELis->setText("dossier_absent/res"); },
                         "est impossible", false},
        Cas_Boite_Erreur{"Resultat_Qui_Ne_S_Ecrit_Pas",
                         [](Fenetre_Test& t, TFInitial&) { fs::create_directories(t.Chemin("reseau.new")); },
                         "reseau.new", true}),
    [](const ::testing::TestParamInfo<Cas_Boite_Erreur>& i) { return std::string(i.param.nom); });

// The texts of the status bar at the window's default size: each shows whole in the width
// its panel is given, judged by the panel's own font. A cut percentage reads as a wrong one.
struct Texte_De_Panneau {
  const char* nom;
  int panneau;
  const char* texte;
};
void PrintTo(const Texte_De_Panneau& t, std::ostream* o) { *o << t.texte; }

class Panneau_Entier : public Fenetre_Test, public ::testing::WithParamInterface<Texte_De_Panneau> {};

TEST_P(Panneau_Entier, A_La_Taille_Par_Defaut) {
  const Texte_De_Panneau& c = GetParam();
  TFInitial f(d);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  const QSize taille = f.size();
  f.Panneau(c.panneau, c.texte);
  QApplication::processEvents();
  QLabel* l = f.SBBarre[c.panneau];
  const QString texte = QString::fromUtf8(c.texte);
  EXPECT_EQ(l->text(), texte);
  EXPECT_LE(l->fontMetrics().horizontalAdvance(texte), l->contentsRect().width())
      << "« " << c.texte << " » in a panel of " << l->contentsRect().width() << " px";
  // Whole inside the window, and the window did not grow for it.
  EXPECT_LE(l->mapTo(&f, QPoint(l->width(), 0)).x(), f.width());
  EXPECT_EQ(f.size(), taille);
}

INSTANTIATE_TEST_SUITE_P(
    Barre, Panneau_Entier,
    ::testing::Values(Texte_De_Panneau{"points", 0, "12345 points"}, Texte_De_Panneau{"observations", 1, "123456 obs"},
                      Texte_De_Panneau{"iteration", 2, "itération 10"}, Texte_De_Panneau{"sigma", 3, "sigma 12.3456"},
                      // The table of points full; a run that does not converge, its iterations
                      // counted on across the series of "Recalculer".
                      Texte_De_Panneau{"points_table_pleine", 0, "100000 points"},
                      Texte_De_Panneau{"observations_table_pleine", 1, "100000 obs"},
                      Texte_De_Panneau{"iteration_100", 2, "itération 100"},
                      Texte_De_Panneau{"iteration_999", 2, "itération 999"},
                      Texte_De_Panneau{"sigma_sans_convergence", 3, "sigma 10614.0000"},
                      Texte_De_Panneau{"sigma_999999", 3, "sigma 999999.9999"},
                      Texte_De_Panneau{"lecture_coordonnees", 4, "lecture des coordonnées"},
                      Texte_De_Panneau{"lecture_observations", 4, "lecture des observations"},
                      Texte_De_Panneau{"residus_avant", 4, "résidus avant compensation"},
                      Texte_De_Panneau{"factorisation", 4, "factorisation 57 %"},
                      Texte_De_Panneau{"mise_a_zero", 4, "mise à zéro 35 %"},
                      Texte_De_Panneau{"revue", 4, "revue des résidus"},
                      Texte_De_Panneau{"inverse_factorisation", 4, "inverse : factorisation 100 %"},
                      Texte_De_Panneau{"inverse_equations", 4, "inverse : équations"},
                      Texte_De_Panneau{"solution", 4, "solution 100 %"},
                      Texte_De_Panneau{"residus", 4, "résidus 100 %"},
                      Texte_De_Panneau{"copies", 4, "copies des observations"},
                      Texte_De_Panneau{"ellipsoides", 4, "ellipsoïdes"}),
    [](const ::testing::TestParamInfo<Texte_De_Panneau>& i) { return std::string(i.param.nom); });

// A text wider than any the panels were sized for (a sigma nought of a run gone wild, a
// count of iterations after hundreds of "Recalculer") widens its panel: it shows whole,
// inside the window.
TEST_F(Fenetre, Panneau_Au_Dela_Des_Textes_Prevus_S_Elargit) {
  TFInitial f(d);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  const std::pair<int, const char*> textes[] = {
      {3, "sigma 123456789012.3456"}, {2, "itération 123456"}, {4, "inverse : factorisation 100 % et plus encore"}};
  for (const auto& [panneau, texte] : textes) {
    f.Panneau(panneau, texte);
    QApplication::processEvents();
    QLabel* l = f.SBBarre[panneau];
    EXPECT_LE(l->fontMetrics().horizontalAdvance(QString::fromUtf8(texte)), l->contentsRect().width())
        << "« " << texte << " » in a panel of " << l->contentsRect().width() << " px";
    EXPECT_LE(l->mapTo(&f, QPoint(l->width(), 0)).x(), f.width()) << texte;
  }
}

// The main window opens whole on the screen's available area.
TEST_F(Fenetre, Tient_Dans_L_Ecran_A_La_Premiere_Ouverture) {
  TFInitial f(d);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  const QRect zone = f.screen()->availableGeometry();
  EXPECT_TRUE(zone.contains(f.frameGeometry()))
      << f.frameGeometry().width() << "x" << f.frameGeometry().height() << " on " << zone.width() << "x" << zone.height();
  for (QWidget* w : std::initializer_list<QWidget*>{f.BBCalcul, f.BitBtn2, f.SBBarre[4]})
    EXPECT_TRUE(zone.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
}

// Where a main window opens in a screen's available area: its design size where it fits,
// else the area less the frame, from the area's corner; never below its minimum.
struct Cas_Ouverture {
  const char* nom;
  QSize taille, minimum;
  QRect zone;
  QSize attendue;
  bool coin;  // placed at the area's corner rather than where the system puts it
};
void PrintTo(const Cas_Ouverture& c, std::ostream* o) { *o << c.nom; }

class Ouverture : public ::testing::TestWithParam<Cas_Ouverture> {};

TEST_P(Ouverture, Dans_La_Zone) {
  const Cas_Ouverture& c = GetParam();
  const QMargins cadre(4, 30, 4, 4);
  const plateforme::Ouverture o = plateforme::Ouverture_Dans_Zone(c.taille, c.minimum, cadre, c.zone);
  EXPECT_EQ(o.Taille, c.attendue);
  EXPECT_EQ(o.Position.has_value(), c.coin);
  if (o.Position) {
    EXPECT_EQ(*o.Position, c.zone.topLeft());
  }
  // Whole in the area, its frame included, unless its minimum is larger.
  if (o.Position && c.minimum.width() <= c.zone.width() - 8 && c.minimum.height() <= c.zone.height() - 34) {
    EXPECT_TRUE(c.zone.contains(QRect(*o.Position, o.Taille.grownBy(cadre))));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fenetres, Ouverture,
    ::testing::Values(
        Cas_Ouverture{"Tient", {494, 341}, {200, 100}, {0, 0, 800, 600}, {494, 341}, false},
        Cas_Ouverture{"Trop_Haute", {804, 631}, {560, 550}, {0, 0, 800, 600}, {792, 566}, true},
        // A task bar on the left and at the top of a second screen.
        Cas_Ouverture{"Zone_Decalee", {804, 631}, {560, 550}, {1060, 40, 800, 560}, {792, 550}, true},
        Cas_Ouverture{"Juste", {792, 566}, {0, 0}, {0, 0, 800, 600}, {792, 566}, true},
        Cas_Ouverture{"Minimum_Plus_Grand_Que_L_Ecran", {804, 631}, {700, 560}, {0, 0, 640, 480}, {700, 560}, true}),
    [](const ::testing::TestParamInfo<Cas_Ouverture>& i) { return std::string(i.param.nom); });

TEST_F(Fenetre, Captions_Menus_Et_Boutons) {
  TFInitial f(d);
  f.show();
  QStringList chantier;
  for (QAction* a : f.F1->actions()) chantier << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(chantier, (QStringList{"Nouveau", "Ouvrir", "Quitter"}));
  EXPECT_EQ(f.Paramtres1->text(), "Paramètres");
  EXPECT_EQ(f.BBCalcul->text(), "calcul");
  EXPECT_FALSE(f.BBCalcul->icon().isNull());
  EXPECT_EQ(f.BitBtn2->text(), "&Fermer");
  EXPECT_FALSE(f.BitBtn2->icon().isNull());
  EXPECT_EQ(f.BGOptions->title(), "Options");
  EXPECT_EQ(f.CBInverse->text(), "Inverser la matrce normale");
  // Every caption is shown whole at the window's design size.
  for (QWidget* w : std::initializer_list<QWidget*>{f.CBCompense, f.CBInverse, f.CBSauveInverse, f.CBSimuler,
                                                     f.BBCalcul, f.BitBtn2})
    EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
  for (QLineEdit* e : {f.LEPoint, f.LEMes, f.LELis}) {
    EXPECT_EQ(e->x(), f.LEPoint->x()) << e->objectName().toStdString();
    EXPECT_EQ(e->width(), f.LEPoint->width()) << e->objectName().toStdString();
  }
  // The button closes the window.
  QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(Fenetre, Fichier_Absent_Laisse_La_Fenetre_Ouverte) {
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("absent.cor");
  QString texte;
  Scenario s;
  s.Message(&texte);
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_EQ(texte, QString("Le fichier absent.cor n'existe pas "));
  EXPECT_TRUE(f.isVisible());
  // Everything is back for another try.
  for (QAction* a : {f.Nouveau1, f.OuvrirChantier1, f.Paramtres1}) EXPECT_TRUE(a->isEnabled());
  EXPECT_TRUE(f.BBCalcul->isEnabled());
  EXPECT_TRUE(f.LEPoint->isEnabled());
}

TEST_F(Fenetre, Un_Calcul_Ecrit_Le_Listing_Le_Chantier_Et_Ferme) {
  TFInitial f(d);
  f.show();
  Projet_Minimal(f);
  Scenario s;
  s.Quand<TFResidu>([](TFResidu* r) {
    EXPECT_EQ(r->Grille->model()->rowCount(), 1);  // the one distance
    QTest::mouseClick(r->BBCompense, Qt::LeftButton);
  });
  // The verdict at the end: the distance and the six ties of A and B for their six
  // coordinates, r = 1.
  QString fin;
  s.Fenetre_De_Messages(&fin);
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_EQ(fin, Texte_Verdict(d));
  EXPECT_TRUE(fin.contains("\nSurabondance                     :        1\n")) << fin.toStdString();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 0);
  EXPECT_TRUE(fs::exists(Chemin("res.qlm")));
  EXPECT_TRUE(fs::exists(Chemin("essai.qlx")));
  EXPECT_EQ(plateforme::Lit_Registre("Fichier").value_or(""), "essai.qlx");
}

TEST_F(Fenetre, Une_Erreur_De_Lecture_Montre_Les_Messages_Et_Ferme_En_Echec) {
  Ecrit("pts.cor", "1 A 1000 2000 100 0.01 0.01\r\n1 A 1000 2000 100 0.01 0.01\r\n1 B 1000 2000\r\n");
  Ecrit("obs.obs", "1 A Z 10.0 0.01 0 0 0\r\n1 A A 10.0 0.01 0 0 0\r\n");
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("pts.cor");
  f.LEMes->setText("obs.obs");
  f.LELis->setText("res");
  QString texte;
  Scenario s;
  s.Quand<TFMemo>([&texte](TFMemo* m) {
    texte = m->Memo->toPlainText();
    EXPECT_EQ(m->windowTitle(), "Quilom");
    EXPECT_TRUE(m->Memo->isReadOnly());
    EXPECT_TRUE(Lettres_De_Meme_Largeur(m->Memo->font())) << m->Memo->font().family().toStdString();
    EXPECT_TRUE(m->BitBtn1->isDefault());
    Capture(*m, "quilom_fenetre_messages");
    QTest::mouseClick(m->BitBtn1, Qt::LeftButton);
  });
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_EQ(texte.toStdString(),
            "Point dupliqué   A\n"
            "Erreur de lecture du fichier pts.cor ligne 3\n"
            "Le point vise Z est inconnu\n"
            "Station et point visé A confondus \n"
            "Les erreurs dans les données ne permettent pas de continuer");
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 1);
}

TEST_F(Fenetre, Le_Dernier_Chantier_Du_Registre_Remplit_Les_Noms) {
  Ecrit("p.qlx", "1\r\n1\r\n3\r\n 4.500000000E+01\r\n 1.250000000E-01\r\nc.cor\r\no.obs\r\nsortie.qlm\r\n");
  Enregistre_Dernier(Chemin("p.qlx"));
  TFInitial f(d);
  f.show();
  Capture(f, "quilom_chantier_ouvert");
  EXPECT_EQ(f.LEPoint->text(), "c.cor");
  EXPECT_EQ(f.LEMes->text(), "o.obs");
  EXPECT_EQ(f.LELis->text(), "sortie");
  EXPECT_EQ(d.NomChantier, Chemin("p.qlx").string());
  ASSERT_NE(f.FMenu, nullptr);
  EXPECT_EQ(f.FMenu->text().toStdString(), Chemin("p.qlx").string());
  EXPECT_TRUE(f.F1->actions()[3]->isSeparator());
}

TEST_F(Fenetre, Ouvrir_Puis_Le_Chantier_Recent_Lit_Le_Dernier_Ouvert) {
  Ecrit("p1.qlx", "1\r\n1\r\n3\r\n 4.500000000E+01\r\n 1.250000000E-01\r\nun.cor\r\nun.obs\r\nun\r\n");
  Ecrit("p2.qlx", "1\r\n3\r\n5\r\n 4.600000000E+01\r\n 1.250000000E-01\r\ndeux.cor\r\ndeux.obs\r\ndeux.txt\r\n");
  Enregistre_Dernier(Chemin("p1.qlx"));
  TFInitial f(d);
  f.show();
  ASSERT_EQ(f.LEPoint->text(), "un.cor");
  Scenario s;
  s.Quand<QFileDialog>([this](QFileDialog* o) {
    EXPECT_EQ(o->objectName(), "ODChantier");
    EXPECT_EQ(o->nameFilters(), QStringList{"Chantier Quilom (*.qlx)"});
    EXPECT_EQ(o->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(o->defaultSuffix(), "qlx");
    Choisit(o, QString::fromStdString(Chemin("p2.qlx").string()));
  });
  f.OuvrirChantier1->trigger();
  EXPECT_TRUE(s.Fini()) << s.Etat();
  EXPECT_EQ(f.LEPoint->text(), "deux.cor");
  EXPECT_EQ(f.LEMes->text(), "deux.obs");
  EXPECT_EQ(f.LELis->text(), "deux");
  EXPECT_EQ(d.UniteAngle, 3);
  EXPECT_EQ(d.NbChiffres, 5);
  EXPECT_EQ(QString::fromStdString(d.NomChantier), Natif(Chemin("p2.qlx")));

  // The recent item keeps its caption but reads the project named now.
  f.LEPoint->setText("autre.cor");
  f.FMenu->trigger();
  EXPECT_EQ(f.LEPoint->text(), "deux.cor");
  EXPECT_EQ(f.FMenu->text().toStdString(), Chemin("p1.qlx").string());

  // Cancelled: nothing changes.
  s.Quand<QFileDialog>([](QFileDialog* o) { o->reject(); });
  f.LEPoint->setText("garde.cor");
  f.OuvrirChantier1->trigger();
  EXPECT_TRUE(s.Fini()) << s.Etat();
  EXPECT_EQ(f.LEPoint->text(), "garde.cor");
  EXPECT_EQ(QString::fromStdString(d.NomChantier), Natif(Chemin("p2.qlx")));
  EXPECT_TRUE(s.Imprevues().isEmpty()) << s.Etat();
}

TEST_F(Fenetre, Nouveau_Passe_Par_Les_Parametres_Puis_Nomme_Le_Chantier) {
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("a.cor");
  f.LEMes->setText("a.obs");
  f.LELis->setText("a");
  // The project open before had its own origin and scale: the new one starts from the
  // origin its runs compute, at scale 1.
  d.OrigineDonnee = true;
  d.Origine = {601000, 2202000, 0};
  d.Echelle = 0.9996;
  Scenario s;
  s.Quand<TFParametre>([](TFParametre* p) {
    for (QLineEdit* e : {p->LEOrigineX, p->LEOrigineY, p->LEOrigineZ}) EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(p->LEEchelle->text(), "  1.00000000");
    p->Unites[2]->click();
    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
  });
  s.Quand<QFileDialog>([this](QFileDialog* sd) {
    EXPECT_EQ(sd->objectName(), "SDChantier");
    EXPECT_EQ(sd->windowTitle(), "Sauvegarder le chantier sous");
    EXPECT_EQ(sd->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(sd->nameFilters(), QStringList{"Chantier Quilom (*.qlx)"});
    // A name typed without extension becomes a project file name, never one with '*'.
    EXPECT_EQ(sd->defaultSuffix(), "qlx");
    Choisit(sd, QString::fromStdString(Chemin("neuf").string()));
  });
  f.Nouveau1->trigger();
  EXPECT_TRUE(Joue(s));
  EXPECT_EQ(d.UniteAngle, 3);
  EXPECT_FALSE(d.OrigineDonnee);
  EXPECT_EQ(d.Origine, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(d.Echelle, 1.0);
  EXPECT_EQ(QString::fromStdString(d.NomChantier), Natif(Chemin("neuf.qlx")));
  EXPECT_TRUE(f.LEPoint->text().isEmpty());
  EXPECT_TRUE(f.LEMes->text().isEmpty());
  EXPECT_TRUE(f.LELis->text().isEmpty());
  // Nothing is written before the next run.
  EXPECT_FALSE(fs::exists(Chemin("neuf.qlx")));

  // The settings cancelled, the name still asked; that dialog cancelled too: no change,
  // the open project keeps its origin and scale.
  f.LEPoint->setText("b.cor");
  d.OrigineDonnee = true;
  d.Origine = {601000, 2202000, 0};
  d.Echelle = 0.9996;
  s.Quand<TFParametre>([](TFParametre* p) { QTest::mouseClick(p->BitBtn2, Qt::LeftButton); });
  s.Quand<QFileDialog>([](QFileDialog* sd) { sd->reject(); });
  f.Nouveau1->trigger();
  EXPECT_TRUE(s.Fini()) << s.Etat();
  EXPECT_EQ(f.LEPoint->text(), "b.cor");
  EXPECT_TRUE(d.OrigineDonnee);
  EXPECT_EQ(d.Origine, (std::array<double, 3>{601000, 2202000, 0}));
  EXPECT_EQ(d.Echelle, 0.9996);
  EXPECT_EQ(QString::fromStdString(d.NomChantier), Natif(Chemin("neuf.qlx")));
  EXPECT_TRUE(s.Imprevues().isEmpty()) << s.Etat();
}

// The project named by "Nouveau" that exists already: it is taken only when the person says
// so ("Non": the open project stays as it was).
TEST_F(Fenetre, Nouveau_Sur_Un_Chantier_Existant_Demande) {
  Ecrit("p.qlx", "ancien\r\n");
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("a.cor");
  d.NomChantier = "autre.qlx";
  Scenario s;
  QString question;
  for (QMessageBox::StandardButton reponse : {QMessageBox::No, QMessageBox::Yes}) {
    s.Quand<TFParametre>([](TFParametre* p) { QTest::mouseClick(p->BitBtn1, Qt::LeftButton); });
    s.Quand<QFileDialog>([this](QFileDialog* sd) { Choisit(sd, QString::fromStdString(Chemin("p.qlx").string())); });
    s.Quand<QMessageBox>([&question, reponse](QMessageBox* b) {
      question = b->text();
      b->button(reponse)->click();
    });
    f.Nouveau1->trigger();
    EXPECT_TRUE(s.Fini()) << s.Etat();
    EXPECT_EQ(question, QString::fromUtf8("Le fichier ") + QString::fromStdString(Chemin("p.qlx").string()) +
                            QString::fromUtf8(" existe déjà : le remplacer ?"));
    if (reponse == QMessageBox::No) {
      EXPECT_EQ(d.NomChantier, "autre.qlx");
      EXPECT_EQ(f.LEPoint->text(), "a.cor");
    }
  }
  EXPECT_EQ(QString::fromStdString(d.NomChantier), Natif(Chemin("p.qlx")));
  EXPECT_TRUE(f.LEPoint->text().isEmpty());
  EXPECT_EQ(Lit("p.qlx"), "ancien\r\n");  // written by the next run only
  EXPECT_TRUE(s.Imprevues().isEmpty()) << s.Etat();
}

struct Cas_Choix {
  const char* nom;
  const char* edit;
  const char* dialogue;
  const char* filtre;
  bool existant;
  const char* fichier;
};

class Choix_Des_Fichiers : public Fenetre_Test, public ::testing::WithParamInterface<Cas_Choix> {};

TEST_P(Choix_Des_Fichiers, Un_Clic_Dans_Le_Nom_Ouvre_Son_Dialogue) {
  const Cas_Choix& c = GetParam();
  Ecrit("donnees/pts.cor", "1 A 0 0 0 0 0\r\n");
  Ecrit("donnees/obs.obs", "\r\n");
  TFInitial f(d);
  f.show();
  auto* edit = f.findChild<QLineEdit*>(c.edit);
  ASSERT_NE(edit, nullptr);
  const fs::path choisi = Chemin(std::string("donnees/") + c.fichier);
  Scenario s;
  s.Quand<QFileDialog>([&](QFileDialog* o) {
    EXPECT_EQ(o->objectName(), c.dialogue);
    EXPECT_EQ(o->nameFilters(), QStringList{c.filtre});
    EXPECT_EQ(o->acceptMode(), c.existant ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    EXPECT_EQ(o->fileMode(), c.existant ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    Choisit(o, QString::fromStdString(choisi.string()));
  });
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_TRUE(s.Fini()) << s.Etat();
  EXPECT_EQ(edit->text(), Natif(choisi));
  // The next dialog starts in the folder of the name shown; cancelled, it changes nothing.
  s.Quand<QFileDialog>([&](QFileDialog* o) {
    EXPECT_EQ(fs::path(o->directory().absolutePath().toStdString()), choisi.parent_path());
    o->reject();
  });
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_TRUE(s.Fini()) << s.Etat();
  EXPECT_EQ(edit->text(), Natif(choisi));
  // A right click, or typing, opens nothing.
  QTest::mouseClick(edit, Qt::RightButton);
  QTest::keyClicks(edit, "x");
  EXPECT_TRUE(s.Imprevues().isEmpty()) << s.Etat();
}

INSTANTIATE_TEST_SUITE_P(
    Fenetre, Choix_Des_Fichiers,
    ::testing::Values(Cas_Choix{"Coordonnees", "LEPoint", "ODPoint", "Coordonnées (*.cor)", true, "pts.cor"},
                      Cas_Choix{"Observations", "LEMes", "ODMes", "Observations (*.obs)", true, "obs.obs"},
                      Cas_Choix{"Sortie", "LELis", "SDLis", "résultats (*.qlm)", false, "res.qlm"}),
    [](const ::testing::TestParamInfo<Cas_Choix>& i) { return std::string(i.param.nom); });

TEST_F(Fenetre, Les_Commandes_Sont_Refusees_Pendant_Un_Calcul) {
  Exemple_Dernier_Chantier();
  TFInitial f(d);
  f.show();
  ASSERT_NE(f.FMenu, nullptr);
  int32_t mesures = -1;
  Scenario s;
  s.Quand<TFResidu>([&](TFResidu* r) {
    mesures = d.NbMesures();
    for (QAction* a : {f.Nouveau1, f.OuvrirChantier1, f.FMenu, f.Paramtres1})
      EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(f.Quitter1->isEnabled());
    EXPECT_TRUE(f.BitBtn2->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{f.LEPoint, f.LEMes, f.LELis, f.BGOptions, f.BBCalcul})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The recent project would have been read into the tables of this run.
    d.NomCoordonnees = "autre.cor";
    for (QAction* a : {f.Nouveau1, f.OuvrirChantier1, f.FMenu, f.Paramtres1}) a->trigger();
    EXPECT_EQ(d.NomCoordonnees, "autre.cor");
    d.NomCoordonnees = "reseau.cor";
    EXPECT_EQ(d.NbMesures(), mesures);
    QTest::mouseClick(r->BBCompense, Qt::LeftButton);
  });
  s.Fenetre_De_Messages();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_GT(mesures, 0);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 0);
  EXPECT_TRUE(fs::exists(Chemin("reseau.new")));
}

// The window closed while the review is open: the run stops, the listing of an earlier run
// stays as it was (a cut one would look like a result), no other output is written and the
// program ends with a failure.
TEST_F(Fenetre, Fermer_Pendant_La_Revue_Arrete_Le_Calcul_Sans_Resultat) {
  Exemple_Dernier_Chantier();
  const std::string ancien = "Résidus après compensation d'un calcul complet\r\n";
  Ecrit("reseau.qlm", ancien);
  TFInitial f(d);
  f.show();
  Scenario s;
  s.Quand<TFResidu>([&f](TFResidu*) { f.close(); });
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 1);
  EXPECT_FALSE(fs::exists(Chemin("reseau.new")));
  EXPECT_FALSE(fs::exists(Chemin("new")));
  EXPECT_EQ(Lit("reseau.qlm"), ancien);
  EXPECT_EQ(plateforme::Lit_Registre("Fichier").value_or(""), Chemin(Projet_Exemple).string());
}

TEST_F(Fenetre, Fermer_Pendant_Les_Parametres_Ne_Prend_Rien) {
  Exemple_Dernier_Chantier();
  TFInitial f(d);
  f.show();
  const float latitude = d.Latitude;
  Scenario s;
  s.Quand<TFParametre>([&f](TFParametre* p) {
    p->LELatitude->selectAll();
    QTest::keyClicks(p->LELatitude, "46");
    f.close();
    EXPECT_FALSE(p->isVisible());
  });
  f.Paramtres1->trigger();
  EXPECT_TRUE(Joue(s));
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(d.Latitude, latitude);
  EXPECT_EQ(plateforme::Lit_Registre("Fichier").value_or(""), Chemin(Projet_Exemple).string());
}

TEST_F(Fenetre, Fermer_Pendant_Un_Choix_De_Fichier) {
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("garde.cor");
  Scenario s;
  s.Quand<QFileDialog>([&f, this](QFileDialog* o) {
    o->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(Chemin("x.cor").string()));
    f.close();
  });
  QTest::mouseClick(f.LEPoint, Qt::LeftButton);
  EXPECT_TRUE(s.Fini()) << s.Etat();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.LEPoint->text(), "garde.cor");
}

TEST_F(Fenetre, Un_Resultat_Qui_Ne_S_Ecrit_Pas_Ferme_En_Echec) {
  Exemple_Dernier_Chantier();
  fs::create_directories(Chemin("reseau.new"));  // a folder in the way of the coordinates
  TFInitial f(d);
  f.show();
  QString message;
  Scenario s;
  s.Quand<TFResidu>([](TFResidu* r) { QTest::mouseClick(r->BBCompense, Qt::LeftButton); });
  s.Fenetre_De_Messages();
  s.Message(&message);
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_TRUE(message.contains("reseau.new")) << message.toStdString();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 1);
  EXPECT_TRUE(fs::is_directory(Chemin("reseau.new")));
}

// The project file that cannot be written when the run starts: the box names it, nothing
// is run and the window stays open; once the disk has room, the same click runs to its end.
TEST_F(Fenetre, Projet_Impossible_A_Ecrire_Garde_La_Fenetre_Ouverte) {
  Exemple_Dernier_Chantier();
  const std::string ancien = Lit(Projet_Exemple);
  TFInitial f(d);
  f.show();
  Pannes_Ecriture pannes(fs::path(dossier.path().toStdString()));
  pannes.Vise({Projet_Exemple, Etape_Sortie::Ecriture, 1, 0});
  {
    QString message;
    Scenario s;
    s.Message(&message);
    QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
    EXPECT_TRUE(Joue(s));
    ASSERT_TRUE(pannes.Declenchee());
    EXPECT_TRUE(message.contains(QString::fromStdString(Chemin(Projet_Exemple).lexically_normal().string())))
        << message.toStdString();
  }
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.BBCalcul->isEnabled());
  EXPECT_EQ(Lit(Projet_Exemple), ancien);
  EXPECT_FALSE(fs::exists(Chemin("reseau.qlm")));
  pannes.Vise({"aucun", Etape_Sortie::Creation, 1, 0});
  Scenario t;
  t.Quand<TFResidu>([](TFResidu* r) { QTest::mouseClick(r->BBCompense, Qt::LeftButton); });
  t.Fenetre_De_Messages();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(t));
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 0);
  EXPECT_TRUE(fs::exists(Chemin("reseau.new")));
}

TEST_F(Fenetre, Fermer_Pendant_La_Fenetre_De_Messages_Arrete_Le_Calcul) {
  // A duplicated point is reported without stopping the run: the message window opens
  // before the adjustment.
  Exemple_Dernier_Chantier();
  Ecrit("reseau.cor", Lit("reseau.cor") + "0 C3 1199.735 2300.004 112.207 0 0\r\n");
  TFInitial f(d);
  f.show();
  Scenario s;
  s.Quand<TFMemo>([&f](TFMemo* m) {
    EXPECT_TRUE(m->Memo->toPlainText().contains("Point dupliqué"));
    f.close();
    EXPECT_FALSE(m->isVisible());
  });
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  EXPECT_TRUE(Joue(s));
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Code_Sortie(), 1);
  EXPECT_FALSE(fs::exists(Chemin("reseau.new")));
  EXPECT_FALSE(fs::exists(Chemin("new")));
  EXPECT_FALSE(fs::exists(Chemin("reseau.qlm")));
}
