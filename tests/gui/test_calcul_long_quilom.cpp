// A run that takes seconds, driven through the window: the status bar shows each stage and
// how far it is while the run goes on, the window answers all along, and "Fermer" stops
// the run at once. The network is a grid of ten thousand stations observed as a surveyor
// would (rounds on the neighbours, slope distances, zenith angles, height differences),
// about the size at which a surveyor used to watch a frozen window; the solver runs on one
// thread, so that the run does the same work on every machine. The bounds are those the
// person is promised (half a second), far above what the window needs here (the events
// pass every 50 ms); how fast the run itself is belongs to bench/.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "Avancement.h"
#include "FicheResidus.h"
#include "Modele_Reseau.h"
#include "Nombres.h"
#include "Outils_Fenetres.h"

namespace {

// The longest the window may stay without an answer, in ms. Under the sanitizers every
// step between two passes of the events takes several times longer than in the released
// program, whose bound this is.
#ifdef QUILOM_SANITIZE
constexpr qint64 Reponse_Max = 2500;
#else
constexpr qint64 Reponse_Max = 500;
#endif

// The grid's side: 100 x 100 stations 100 m apart.
constexpr int Cote = 100;

std::string Nom(int i, int j) { return "P" + std::to_string(i * Cote + j + 1); }

// True positions (local plan coordinates and heights), a little off the grid.
modele::Lieu Lieu(int i, int j) {
  return {j * 100.0 + 3 * std::sin(0.7 * i + 0.3 * j), i * 100.0 + 3 * std::cos(0.4 * i - 0.9 * j),
          200 + 20 * std::sin(0.05 * i) * std::cos(0.07 * j)};
}

// The coordinate file (the four corners known, the others a few centimetres off) and the
// observation file, from the truth with the noise of the standard deviations.
void Ecrit_Reseau(const fs::path& dossier, double refraction) {
  std::mt19937 tirage(7);
  std::normal_distribution<double> bruit(0.0, 1.0);
  auto F = [](double v, int decimales) { return plateforme::Format_Fixe(v, 0, decimales); };
  std::ostringstream cor, obs;
  for (int i = 0; i < Cote; ++i)
    for (int j = 0; j < Cote; ++j) {
      const bool coin = (i == 0 || i == Cote - 1) && (j == 0 || j == Cote - 1);
      const modele::Lieu p = Lieu(i, j);
      const double e = coin ? 0.0 : 0.05;
      double X, Y;
      modele::Vers_Projection(p.x + e * bruit(tirage), p.y + e * bruit(tirage), X, Y);
      cor << (coin ? "1 " : "0 ") << Nom(i, j) << ' ' << F(X, 4) << ' ' << F(Y, 4) << ' '
          << F(p.z + e * bruit(tirage), 4) << (coin ? " 0.001 0.001" : " 0 0") << "\r\n";
    }
  const double hs = 1.5, ht = 1.6, gon = 200 / modele::PI;
  auto ligne = [&](int code, int i, int j, int k, int l, double v0, double sigma, bool angle) {
    double v = modele::Observation(code, modele::R45, refraction, Lieu(i, j), hs, Lieu(k, l), ht, v0);
    if (angle) {
      v = std::fmod(v, 2 * modele::PI);
      if (v < 0) v += 2 * modele::PI;
      v *= gon;
    }
    obs << code << ' ' << Nom(i, j) << ' ' << Nom(k, l) << ' ' << F(v + sigma * bruit(tirage), 5) << ' '
        << F(sigma, 4) << " 0 " << F(hs, 2) << ' ' << F(ht, 2) << "\r\n";
  };
  const int di[4] = {0, 1, 0, -1}, dj[4] = {1, 0, -1, 0};
  for (int i = 0; i < Cote; ++i)
    for (int j = 0; j < Cote; ++j) {
      const double v0 = std::fmod(0.37 * (i + 2 * j), 2 * modele::PI);
      bool premiere = true;
      for (int s = 0; s < 4; ++s) {
        const int k = i + di[s], l = j + dj[s];
        if (k < 0 || l < 0 || k >= Cote || l >= Cote) continue;
        ligne(premiere ? 7 : 5, i, j, k, l, v0, 0.0005, true);
        premiere = false;
        if (s < 2) {
          ligne(1, i, j, k, l, 0, 0.002, false);
          ligne(6, i, j, k, l, 0, 0.001, true);
        }
        if (s == 0) ligne(4, i, j, k, l, 0, 0.002, false);
      }
    }
  std::ofstream(dossier / "grille.cor", std::ios::binary) << cor.str();
  std::ofstream(dossier / "grille.obs", std::ios::binary) << obs.str();
}

// What the status bar showed, and when: each text of a panel as it was painted.
class Temoin_Barre : public QObject {
 public:
  struct Texte {
    qint64 Ms;
    int Panneau;
    QString Texte;
  };
  Temoin_Barre(TFInitial& f, const QElapsedTimer& horloge) : horloge_(horloge) {
    for (int i = 0; i < 5; ++i) f.SBBarre[i]->installEventFilter(this);
    f_ = &f;
  }
  std::vector<Texte> Textes;
  QStringList Coupes;  // the texts painted cut

  bool eventFilter(QObject* objet, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      for (int i = 0; i < 5; ++i)
        if (objet == f_->SBBarre[i]) {
          QLabel* l = f_->SBBarre[i];
          const QString t = l->text();
          auto dernier = std::find_if(Textes.rbegin(), Textes.rend(), [i](const Texte& x) { return x.Panneau == i; });
          if (dernier == Textes.rend() || dernier->Texte != t) Textes.push_back({horloge_.elapsed(), i, t});
          // Painted whole: the text in the width its panel has, by the panel's font.
          if (l->fontMetrics().horizontalAdvance(t) > l->contentsRect().width())
            Coupes << QString("%1 (%2 px in %3)").arg(t).arg(l->fontMetrics().horizontalAdvance(t)).arg(
                          l->contentsRect().width());
        }
    return false;
  }
  // The stage texts (panel 4), in order.
  std::vector<Texte> Etapes() const {
    std::vector<Texte> v;
    for (const Texte& t : Textes)
      if (t.Panneau == Panneau_Etape) v.push_back(t);
    return v;
  }

 private:
  const QElapsedTimer& horloge_;
  TFInitial* f_ = nullptr;
};

// A stage's name without its share done: "inverse 45 %" is "inverse".
QString Nom_Etape(const QString& texte) {
  static const QRegularExpression pour_cent(" [0-9]+ %$");
  return QString(texte).remove(pour_cent);
}
bool Avec_Pour_Cent(const QString& texte) { return texte != Nom_Etape(texte); }

enum class Quand_Fermer { Jamais, Factorisation, Inverse };

struct Cas_Long {
  const char* Nom;
  Quand_Fermer Fermer;
};

class Calcul_Long : public Fenetre_Test, public ::testing::WithParamInterface<Cas_Long> {};

TEST_P(Calcul_Long, La_Fenetre_Repond_Montre_L_Etape_Et_Fermer_Arrete) {
  const Cas_Long& cas = GetParam();
  Ecrit_Reseau(dossier.path().toStdString(), d.CoefRefraction);
  d.NomChantier = "grille.qlx";
  d.OrigineDonnee = true;
  d.NbFils = 1;
  TFInitial f(d);
  f.show();
  f.LEPoint->setText("grille.cor");
  f.LEMes->setText("grille.obs");
  f.LELis->setText("grille");
  f.CBInverse->click();

  QElapsedTimer horloge;
  horloge.start();
  Temoin_Barre barre(f, horloge);
  // The window's answers: a timer of 20 ms runs whenever the events pass.
  qint64 derniere_reponse = -1, plus_long_silence = 0;
  QString etape_vue, silence_avant, silence_apres;
  qint64 fermer_a = -1;
  bool capture = cas.Fermer != Quand_Fermer::Jamais;
  QTimer reponses;
  reponses.setInterval(20);
  QObject::connect(&reponses, &QTimer::timeout, [&] {
    const qint64 t = horloge.elapsed();
    if (derniere_reponse >= 0 && t - derniere_reponse > plus_long_silence) {
      plus_long_silence = t - derniere_reponse;
      silence_avant = etape_vue;
      silence_apres = f.SBBarre[Panneau_Etape]->text();
    }
    derniere_reponse = t;
    etape_vue = f.SBBarre[Panneau_Etape]->text();
    if (fermer_a >= 0) return;
    const QString etape = f.SBBarre[Panneau_Etape]->text();
    if (!capture && etape.startsWith("inverse ") && Avec_Pour_Cent(etape)) {
      capture = true;
      Capture(f, "quilom_calcul_long");
    }
    const bool pendant = (cas.Fermer == Quand_Fermer::Factorisation && etape.startsWith("factorisation ")) ||
                         (cas.Fermer == Quand_Fermer::Inverse && etape.startsWith("inverse ") &&
                          Avec_Pour_Cent(etape) && Nom_Etape(etape) == "inverse");
    if (pendant) {
      fermer_a = t;
      QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    }
  });
  Scenario s;
  if (cas.Fermer != Quand_Fermer::Factorisation)
    s.Quand<TFResidu>([](TFResidu* r) { QTest::mouseClick(r->BBCompense, Qt::LeftButton); }, "Accepter");
  // A run gone to its end shows its verdict in the message window before it writes its
  // results; the timer of the answers runs in that window's events as in the main
  // window's, so the time it stays open waiting for its "OK" is no silence of the run.
  QString verdict_vu;
  qint64 messages_a = -1;
  if (cas.Fermer == Quand_Fermer::Jamais)
    s.Quand<TFMemo>([&](TFMemo* m) {
      messages_a = horloge.elapsed();
      verdict_vu = m->Memo->toPlainText();
      QTest::mouseClick(m->BitBtn1, Qt::LeftButton);
    }, "fenêtre de messages");
  reponses.start();
  const qint64 debut = horloge.elapsed();
  QTest::mouseClick(f.BBCalcul, Qt::LeftButton);
  const qint64 fin = horloge.elapsed();
  reponses.stop();
  // Silent up to the end of the run too.
  if (derniere_reponse >= 0 && fin - derniere_reponse > plus_long_silence) {
    plus_long_silence = fin - derniere_reponse;
    silence_avant = etape_vue;
    silence_apres = "fin du calcul";
  }
  EXPECT_TRUE(Joue(s));
  EXPECT_FALSE(f.isVisible());
  // A stopped run ends the program with 1, a run gone to its end with 0.
  EXPECT_EQ(f.Code_Sortie(), cas.Fermer == Quand_Fermer::Jamais ? 0 : 1);

  // The window answered all along.
  EXPECT_LT(plus_long_silence, Reponse_Max) << "run of " << fin - debut << " ms, silent from « "
                                    << silence_avant.toStdString() << " » to « " << silence_apres.toStdString()
                                    << " »";
  // Every text of the status bar showed whole at the window's default size.
  EXPECT_TRUE(barre.Coupes.isEmpty()) << barre.Coupes.join(" | ").toStdString();
  const std::vector<Temoin_Barre::Texte> etapes = barre.Etapes();
  std::ostringstream vu;
  for (const auto& e : etapes) vu << e.Ms - debut << " ms " << e.Texte.toStdString() << "\n";
  SCOPED_TRACE(vu.str());

  if (cas.Fermer != Quand_Fermer::Jamais) {
    // "Fermer" ended the run at once, before any result was written.
    ASSERT_GE(fermer_a, 0) << "the stage never showed";
    EXPECT_LT(fin - fermer_a, Reponse_Max);
    EXPECT_FALSE(fs::exists(Chemin("grille.new")));
    EXPECT_TRUE(d.Fermeture_Demandee);
    return;
  }

  // The verdict of the series in the message window, after the inverse and before the
  // results; the answers were measured on after it, to the end of the run.
  EXPECT_EQ(verdict_vu, Texte_Verdict(d));
  ASSERT_GE(messages_a, 0);
  EXPECT_GT(derniere_reponse, messages_a);
  EXPECT_TRUE(std::any_of(etapes.begin(), etapes.end(), [&](const Temoin_Barre::Texte& e) {
    return e.Ms > messages_a && Nom_Etape(e.Texte) == "ellipsoïdes";
  }));
  // Every stage showed while the run was in it, in the order of the run.
  EXPECT_TRUE(fs::exists(Chemin("grille.new")));
  std::vector<QString> noms;
  for (const auto& e : etapes)
    if (noms.empty() || noms.back() != Nom_Etape(e.Texte)) noms.push_back(Nom_Etape(e.Texte));
  const std::vector<QString> attendus = {"lecture des coordonnées", "lecture des observations", "préparation",
                                         "structure", "équations", "factorisation", "solution", "revue des résidus",
                                         "inverse : équations", "inverse : factorisation", "inverse", "précisions",
                                         "résidus", "copies des observations", "coordonnées", "ellipsoïdes"};
  size_t k = 0;
  for (const QString& n : noms)
    if (k < attendus.size() && n == attendus[k]) ++k;
  EXPECT_EQ(k, attendus.size()) << "missing: " << (k < attendus.size() ? attendus[k].toStdString() : "");
  // The iterations and their sigma nought went by.
  int iterations = 0, sigmas = 0;
  for (const auto& t : barre.Textes) {
    iterations += t.Panneau == 2 && t.Texte.startsWith("itération ");
    sigmas += t.Panneau == 3 && t.Texte.startsWith("sigma ");
  }
  EXPECT_GE(iterations, 2);
  EXPECT_GE(sigmas, 2);
  // In the long stages (the solutions and the inverse), the share done moved on while the
  // person watched: in each one that lasted longer than a few passes of the events, a
  // percentage showed, and the text changed again well within half a second.
  int longues = 0;
  for (size_t a = 0; a < etapes.size();) {
    size_t b = a + 1;
    while (b < etapes.size() && Nom_Etape(etapes[b].Texte) == Nom_Etape(etapes[a].Texte)) ++b;
    const qint64 fin_etape = b < etapes.size() ? etapes[b].Ms : fin;
    const QString nom = Nom_Etape(etapes[a].Texte);
    const bool solveur = nom == "factorisation" || nom == "inverse : factorisation" || nom == "inverse";
    if (solveur && fin_etape - etapes[a].Ms > 4 * Avancement::Intervalle.count()) {
      ++longues;
      EXPECT_GT(b - a, 1u) << nom.toStdString() << " at " << etapes[a].Ms - debut << " ms";
      for (size_t c = a + 1; c < b; ++c) EXPECT_LT(etapes[c].Ms - etapes[c - 1].Ms, Reponse_Max) << nom.toStdString();
      EXPECT_LT(fin_etape - etapes[b - 1].Ms, Reponse_Max) << nom.toStdString();
    }
    a = b;
  }
  EXPECT_GT(longues, 0) << "no stage of the solver lasted: the network is too small for this test";
  EXPECT_TRUE(capture);
}

INSTANTIATE_TEST_SUITE_P(Grille, Calcul_Long,
                         ::testing::Values(Cas_Long{"jusqu_au_bout", Quand_Fermer::Jamais},
                                           Cas_Long{"fermer_pendant_une_factorisation", Quand_Fermer::Factorisation},
                                           Cas_Long{"fermer_pendant_l_inverse", Quand_Fermer::Inverse}),
                         [](const ::testing::TestParamInfo<Cas_Long>& i) { return std::string(i.param.Nom); });

}  // namespace
