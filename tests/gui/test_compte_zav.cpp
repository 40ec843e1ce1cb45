// The account of Zav's window as the person sees it: the text of each line and its colour,
// read back from the window's own document after "Initialisation" and after the departure,
// on the example survey and on a grid of 10,000 points. The window must show exactly the
// lines the computation sent, in their order and colours, and the same bytes as it has
// shown since before the account was filled in blocks; the list of departure points too.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QTimer>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Calcul_Depart.h"
#include "DialogueInitial.h"
#include "Grille_Zav.h"
#include "Initialisation.h"
#include "Empreinte_Octets.h"
#include "Interface_Zav.h"
#include "Projet_Zav.h"
#include "Registre.h"

namespace fs = std::filesystem;

namespace {

struct Ligne_Compte {
  std::string texte;
  int32_t couleur;
};

// The core's account, line by line; nothing else is expected of the person.
struct Compte_Enregistre : zav::Interface_Zav {
  std::vector<Ligne_Compte> Compte;
  std::vector<std::string> Boites;
  void Affiche(const std::string& texte, int32_t couleur) override { Compte.push_back({texte, couleur}); }
  void Boite_Message(const std::string& texte) override { Boites.push_back(texte); }
  bool Question(const std::string& texte) override {
    Boites.push_back(texte);
    return false;
  }
  void Vide_Departs() override {}
  void Ajoute_Depart(const std::string&) override {}
};

// One line of the account as the window shows it: its text and the colour of its letters
// ("" for an empty line, which shows none; "mêlée" when its letters are not all of one colour).
struct Ligne_Vue {
  std::string texte, couleur;
  bool operator==(const Ligne_Vue&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Ligne_Vue& l) { return o << l.couleur << " \"" << l.texte << "\""; }

std::string Nom_Couleur(const QColor& c) {
  char b[8];
  std::snprintf(b, sizeof b, "%02x%02x%02x", c.red(), c.green(), c.blue());
  return b;
}

std::vector<Ligne_Vue> Lignes_Vues(const QTextDocument& document) {
  std::vector<Ligne_Vue> r;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
    Ligne_Vue l{b.text().toStdString(), ""};
    for (auto f = b.begin(); !f.atEnd(); ++f) {
      const std::string c = Nom_Couleur(f.fragment().charFormat().foreground().color());
      if (l.couleur.empty())
        l.couleur = c;
      else if (l.couleur != c)
        l.couleur = "mêlée";
    }
    r.push_back(l);
  }
  // An empty document is one empty block: no line.
  if (r.size() == 1 && r[0].texte.empty()) r.clear();
  return r;
}

// The lines of the core's account as the window must show them.
std::vector<Ligne_Vue> Lignes_Attendues(const std::vector<Ligne_Compte>& compte) {
  static const char* const couleurs[3] = {"000000", "ff0000", "008000"};
  std::vector<Ligne_Vue> r;
  for (const Ligne_Compte& l : compte) r.push_back({l.texte, l.texte.empty() ? "" : couleurs[l.couleur]});
  return r;
}

std::string Empreinte(const std::vector<Ligne_Vue>& lignes) {
  std::string octets;
  for (const Ligne_Vue& l : lignes) octets += l.couleur + ' ' + l.texte + '\n';
  char b[24];
  std::snprintf(b, sizeof b, "%016" PRIx64, Empreinte_Octets(octets));
  return b;
}

std::string Empreinte_Departs(const QComboBox& liste) {
  std::string octets;
  for (int i = 0; i < liste.count(); ++i) octets += liste.itemText(i).toStdString() + '\n';
  char b[24];
  std::snprintf(b, sizeof b, "%016" PRIx64, Empreinte_Octets(octets));
  return b;
}

// A survey for the window: its files written in a folder, the project that names them.
struct Cas_Compte {
  const char* nom;
  // Writes the survey's files and its project "zav.qlx" into the folder.
  void (*prepare)(const fs::path& dossier);
  const char* depart;
  // What the window shows: the number of lines and their hash after "Initialisation", the
  // same after the departure, and the hash of the list of departure points.
  size_t lignes_initialisation;
  const char* empreinte_initialisation;
  size_t lignes_depart;
  const char* empreinte_depart;
  int departs;
  const char* empreinte_departs;
};

void PrintTo(const Cas_Compte& c, std::ostream* o) { *o << c.nom; }

void Ecrit_Projet(const fs::path& dossier, const std::string& cor, const std::string& obs, const std::string& sortie) {
  zav::Donnees d;
  d.DossierCourant = dossier;
  d.NomChantier = "zav.qlx";
  d.NomCoordonnees = cor, d.NomObservations = obs, d.NomSortie = sortie;
  ASSERT_TRUE(zav::Ecrit_Config(d));
}

void Exemple(const fs::path& dossier) {
  for (const auto& e : fs::directory_iterator(QUILOM_CHANTIER_EXEMPLE))
    fs::copy_file(e.path(), dossier / e.path().filename(), fs::copy_options::overwrite_existing);
  fs::copy_file(dossier / "approche.qlx", dossier / "zav.qlx");
}

void Grille_100(const fs::path& dossier) {
  grille_zav::Ecrit_Grille(dossier, 100);
  Ecrit_Projet(dossier, "grille.cor", "grille.obs", "res");
}

class Compte_Fenetre_Zav : public ::testing::TestWithParam<Cas_Compte> {
 protected:
  QTemporaryDir dossier;
  QStringList modales;
  QObject garde;

  fs::path Dossier() const { return fs::path(dossier.path().toStdString()); }
  void SetUp() override {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tessor", "Quilom").clear();
    GetParam().prepare(Dossier());
    // Any modal window is unexpected here: noted and closed, so that the test fails instead
    // of waiting for a person.
    auto* minuterie = new QTimer(&garde);
    QObject::connect(minuterie, &QTimer::timeout, [this] {
      if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        auto* boite = qobject_cast<QMessageBox*>(w);
        modales << (boite ? boite->text() : "dialogue " + w->windowTitle());
        w->reject();
      }
    });
    minuterie->start(50);
  }
  // The core's own account of the same road, from a copy of the same files: the lines of
  // "Initialisation", then those of the departure.
  std::pair<std::vector<Ligne_Compte>, std::vector<Ligne_Compte>> Compte_Du_Noyau() {
    QTemporaryDir copie;
    const fs::path ailleurs(copie.path().toStdString());
    for (const auto& e : fs::directory_iterator(Dossier())) fs::copy_file(e.path(), ailleurs / e.path().filename());
    zav::Donnees d;
    Compte_Enregistre ui;
    d.DossierCourant = ailleurs;
    d.NomChantier = "zav.qlx";
    EXPECT_TRUE(zav::Lit_Config(d, ui));
    const auto s = zav::Initialisation(
        d, ui, {d.NomCoordonnees, d.NomObservations, fs::path(d.NomSortie).replace_extension().string()});
    EXPECT_EQ(s, zav::Statut_Initialisation::Charge);
    const std::vector<Ligne_Compte> initialisation = ui.Compte;
    zav::Calcul_Depuis_Depart(d, ui, GetParam().depart);
    zav::Ferme_Listing(d, ui);
    EXPECT_TRUE(ui.Boites.empty()) << ui.Boites.front();
    return {initialisation, ui.Compte};
  }
};

TEST_P(Compte_Fenetre_Zav, Memes_Lignes_Memes_Couleurs_Apres_Initialisation_Et_Depart) {
  const Cas_Compte& c = GetParam();
  const auto [noyau_initialisation, noyau_depart] = Compte_Du_Noyau();
  plateforme::Ecrit_Registre("Fichier", (Dossier() / "zav.qlx").string());
  zav::Donnees d;
  d.DossierCourant = Dossier();
  TFInitial f(d);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  ASSERT_TRUE(f.CBDepart->isEnabled()) << modales.join("\n").toStdString();
  const std::vector<Ligne_Vue> initialisation = Lignes_Vues(*f.Memo->document());
  EXPECT_EQ(initialisation, Lignes_Attendues(noyau_initialisation));
  EXPECT_EQ(initialisation.size(), c.lignes_initialisation);
  EXPECT_EQ(Empreinte(initialisation), c.empreinte_initialisation);
  EXPECT_EQ(f.CBDepart->count(), c.departs);
  EXPECT_EQ(Empreinte_Departs(*f.CBDepart), c.empreinte_departs);
  EXPECT_EQ(f.CBDepart->currentIndex(), -1);

  const int depart = f.CBDepart->findText(c.depart);
  ASSERT_GE(depart, 0);
  f.CBDepart->setCurrentIndex(depart);
  emit f.CBDepart->activated(depart);
  const std::vector<Ligne_Vue> compte = Lignes_Vues(*f.Memo->document());
  const std::vector<Ligne_Vue> attendu = Lignes_Attendues(noyau_depart);
  ASSERT_EQ(compte.size(), attendu.size());
  for (size_t k = 0; k < compte.size(); ++k) ASSERT_EQ(compte[k], attendu[k]) << "ligne " << k + 1;
  EXPECT_EQ(compte.size(), c.lignes_depart);
  EXPECT_EQ(Empreinte(compte), c.empreinte_depart);
  EXPECT_TRUE(modales.isEmpty()) << modales.join("\n").toStdString();
  f.close();
}

INSTANTIATE_TEST_SUITE_P(
    Reseaux, Compte_Fenetre_Zav,
    ::testing::Values(Cas_Compte{"Exemple", Exemple, "S1", 8, "43d0461228745d9d", 65, "17adaf7e2fb94b9e", 4,
                                 "03422f7afeb7e6b8"},
                      Cas_Compte{"Grille_10000", Grille_100, "P0_0", 8, "d735112e229a6def", 30002, "eaa427393f335f95",
                                 2, "ba664e98c647c429"}),
    [](const ::testing::TestParamInfo<Cas_Compte>& i) { return std::string(i.param.nom); });

// ---------------------------------------------------------------------------
// A long computation through the window: the account shows as it goes, the window answers
// all along, and "Terminer" or the close stops the computation at once.

// The longest the window may stay without an answer, in ms. Under the sanitizers every step
// between two passes of the events takes several times longer than in the released program,
// whose bound this is.
#ifdef QUILOM_SANITIZE
constexpr qint64 Reponse_Max = 2500;
#else
constexpr qint64 Reponse_Max = 500;
#endif

// A window whose account takes its time: each line costs the computation 0.2 ms more, so
// that the run from the corner of the grid of 1,600 points (4,800 lines) lasts about a
// second on any machine and lets the events through many times.
class TFInitial_Lent : public TFInitial {
 public:
  using TFInitial::TFInitial;
  void Affiche(const std::string& texte, int32_t couleur) override {
    TFInitial::Affiche(texte, couleur);
    const auto fin = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    while (std::chrono::steady_clock::now() < fin) {
    }
  }
};

enum class Interruption { Aucune, Terminer, Fermer };

struct Cas_Long {
  const char* nom;
  Interruption interruption;
};

void PrintTo(const Cas_Long& c, std::ostream* o) { *o << c.nom; }

class Calcul_Long_Zav : public ::testing::TestWithParam<Cas_Long> {
 protected:
  QTemporaryDir dossier;
  fs::path Dossier() const { return fs::path(dossier.path().toStdString()); }
  void SetUp() override { QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tessor", "Quilom").clear(); }
};

TEST_P(Calcul_Long_Zav, Le_Compte_Se_Montre_La_Fenetre_Repond_Et_S_Arrete_Quand_On_Le_Demande) {
  const Cas_Long& cas = GetParam();
  grille_zav::Ecrit_Grille(Dossier(), 40);
  zav::Donnees d;
  d.DossierCourant = Dossier();
  d.NomChantier = "zav.qlx";
  TFInitial_Lent f(d);
  f.LEPoint->setText("grille.cor");
  f.LEMes->setText("grille.obs");
  f.LELis->setText("res");
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  ASSERT_TRUE(f.CBDepart->isEnabled());
  const int avant = f.Memo->document()->blockCount();

  // The window's answers: a timer of 10 ms runs whenever the events pass; at each, what the
  // person sees.
  QElapsedTimer horloge;
  horloge.start();
  qint64 derniere = 0, plus_long_silence = 0, demande_a = -1;
  int reponses = 0, lignes_vues_pendant = 0;
  bool fin_visible = true, controles_bloques = true, terminer_actif = true;
  QTimer minuterie;
  minuterie.setInterval(10);
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    const qint64 t = horloge.elapsed();
    plus_long_silence = std::max(plus_long_silence, t - derniere);
    derniere = t;
    ++reponses;
    // The account so far is in the box, its last line in view.
    const int lignes = f.Memo->document()->blockCount();
    if (lignes > avant) lignes_vues_pendant = std::max(lignes_vues_pendant, lignes);
    QTextCursor fin(f.Memo->document());
    fin.movePosition(QTextCursor::End);
    fin_visible = fin_visible && f.Memo->viewport()->rect().intersects(f.Memo->cursorRect(fin));
    // Nothing that would start another computation or open a dialog can be used meanwhile;
    // "Terminer" can.
    controles_bloques = controles_bloques && !f.BBCalcul->isEnabled() && !f.CBDepart->isEnabled() &&
                        !f.LEPoint->isEnabled() && !f.findChild<QAction*>("Paramtres1")->isEnabled() &&
                        !f.findChild<QAction*>("OuvrirChantier1")->isEnabled();
    terminer_actif = terminer_actif && f.BBFini->isEnabled() && f.findChild<QAction*>("Quitter1")->isEnabled();
    if (demande_a >= 0 || reponses < 3) return;
    if (cas.interruption == Interruption::Terminer) {
      demande_a = t;
      QTest::mouseClick(f.BBFini, Qt::LeftButton);
    } else if (cas.interruption == Interruption::Fermer) {
      demande_a = t;
      f.close();
    }
  });
  minuterie.start();
  // The person chose the departure in the list: the focus is there.
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.CBDepart->setFocus();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  const int depart = f.CBDepart->findText("P0_0");
  f.CBDepart->setCurrentIndex(depart);
  const qint64 debut = derniere = horloge.elapsed();
  emit f.CBDepart->activated(depart);
  const qint64 fin = horloge.elapsed();
  minuterie.stop();
  plus_long_silence = std::max(plus_long_silence, fin - derniere);

  const int lignes = f.Memo->document()->blockCount();
  SCOPED_TRACE("run of " + std::to_string(fin - debut) + " ms, " + std::to_string(reponses) + " answers, " +
               std::to_string(lignes - avant) + " lines");
  EXPECT_LT(plus_long_silence, Reponse_Max);
  ASSERT_GE(reponses, 3);
  EXPECT_GT(lignes_vues_pendant, avant);
  EXPECT_TRUE(fin_visible);
  EXPECT_TRUE(controles_bloques);
  EXPECT_TRUE(terminer_actif);
  int verts = 0, rouges = 0;
  for (const Ligne_Vue& l : Lignes_Vues(*f.Memo->document())) {
    verts += l.couleur == "008000";
    rouges += l.couleur == "ff0000";
  }
  std::ifstream nouveau(Dossier() / "res.new", std::ios::binary);
  const std::string new_lu((std::istreambuf_iterator<char>(nouveau)), {});

  if (cas.interruption == Interruption::Aucune) {
    // To its end: every point but the two known ones, the window open and ready again.
    EXPECT_EQ(lignes - avant, 3 * (1600 - 2));
    EXPECT_EQ(verts, 1600 - 2);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.BBCalcul->isEnabled());
    EXPECT_TRUE(f.CBDepart->isEnabled());
    EXPECT_TRUE(f.LEPoint->isEnabled());
    EXPECT_TRUE(f.findChild<QAction*>("Paramtres1")->isEnabled());
    // ... and the focus back where it was, for the next name.
    EXPECT_EQ(QApplication::focusWidget(), focus);
    EXPECT_FALSE(fs::exists(Dossier() / "res.new"));
    f.close();
    return;
  }
  // Stopped at once: the window closed soon after the request, the points computed so far
  // kept, none listed as left, and without its list of points left in red.
  ASSERT_GE(demande_a, 0);
  EXPECT_LT(fin - demande_a, Reponse_Max);
  EXPECT_FALSE(f.isVisible());
  EXPECT_GT(verts, 0);
  EXPECT_LT(verts, 1600 - 2);
  EXPECT_EQ(rouges, 0);
  if (cas.interruption == Interruption::Fermer) {
    // The close box writes no coordinate file.
    EXPECT_FALSE(fs::exists(Dossier() / "res.new"));
    return;
  }
  // "Terminer" wrote the ".new": the two known points and every point announced as computed
  // (with those whose plan only was found, which a full run completes).
  int calcules = 0, connus = 0;
  for (size_t p = new_lu.find("\r\n"), debut_ligne = 0; p != std::string::npos;
       debut_ligne = p + 2, p = new_lu.find("\r\n", debut_ligne)) {
    const std::string ligne = new_lu.substr(debut_ligne, p - debut_ligne);
    calcules += ligne.rfind(" 0 ", 0) == 0;
    connus += ligne.rfind(" 1 ", 0) == 0;
  }
  EXPECT_EQ(connus, 2) << new_lu.substr(0, 400);
  EXPECT_GE(calcules, verts) << new_lu.substr(0, 400);
  EXPECT_LT(calcules, 1600 - 2) << new_lu.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(Grille_1600, Calcul_Long_Zav,
                         ::testing::Values(Cas_Long{"Jusqu_Au_Bout", Interruption::Aucune},
                                           Cas_Long{"Terminer", Interruption::Terminer},
                                           Cas_Long{"Fermer", Interruption::Fermer}),
                         [](const ::testing::TestParamInfo<Cas_Long>& i) { return std::string(i.param.nom); });

}  // namespace
