// Zav through its main window, offscreen (QT_QPA_PLATFORM=offscreen): what a person waits
// for, from the click to the window idle again, on the grids of tests/approx/Grille_Zav.h.
//
// - BM_Fenetre_Initialisation/n: "Initialisation" of the grid of n × n points.
// - BM_Fenetre_Depart/n: the departure point chosen in the list of an idle window that has
//   just loaded the grid; the account then receives three lines per point (about 30,000 at
//   n = 100).
// - BM_Fenetre_Rapport: the grids of 1,600 and 10,000 points in turn in each iteration, and
//   the ratios time(10,000) / time(1,600) of both.
//
// Each iteration opens a new window. The benchmark's time is the mean of the iterations'
// wall clock; meilleur_s is the fastest, cpu_s the least processor time of the process (the
// ratios are taken between the fastest). The heap
// of the departure: what malloc holds once it is done beyond what it held before it
// (garde_Mo, all of Qt's allocations included; glibc only), and the most that operator new
// held meanwhile (pic_new_Mo, tests/approx/memoire/Compte_Memoire.*), the most of the
// iterations; and the page faults of the process meanwhile (fautes_de_page, Unix only), the
// fewest of the iterations: the memory the account takes that the allocator had given back
// (see main).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__unix__)
#include <sys/resource.h>
#endif

#include "Compte_Memoire.h"
#include "DialogueInitial.h"
#include "Fenetres.h"
#include "Grille_Zav.h"
#include "Zav.h"

namespace {

namespace fs = std::filesystem;

// The grid of n × n points in a scratch folder, removed at the end.
struct Grille {
  explicit Grille(int n) { grille_zav::Ecrit_Grille(Chemin(), n); }
  fs::path Chemin() const { return fs::path(dossier.path().toStdString()); }
  QTemporaryDir dossier;
};

// Lets the window's events through until it has nothing left to do: a round of the event
// loop that finds nothing but the probe's zero timer, twice in a row.
void Jusqu_Au_Repos() {
  int calmes = 0;
  while (calmes < 2) {
    QElapsedTimer tour;
    tour.start();
    bool vu = false;
    QTimer::singleShot(0, [&vu] { vu = true; });
    while (!vu) QApplication::processEvents(QEventLoop::AllEvents);
    QApplication::sendPostedEvents();
    calmes = tour.nsecsElapsed() < 200'000 ? calmes + 1 : 0;
  }
}

struct Mesure_Fenetre {
  double initialisation = 0, initialisation_cpu = 0;
  double depart = 0, depart_cpu = 0;
  size_t garde = 0, pic = 0;  // bytes
  long fautes = 0;
  int lignes = 0;
  bool charge = false;
};

// The bytes malloc holds now (0 where it cannot tell).
size_t Tas() {
#if defined(__GLIBC__)
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#else
  return 0;
#endif
}

// The page faults of the process so far (0 where it cannot tell): the first touch of the
// memory that the account takes.
long Fautes_De_Page() {
#if defined(__unix__)
  struct rusage r {};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_minflt + r.ru_majflt;
#else
  return 0;
#endif
}

double Secondes(std::chrono::steady_clock::duration t) { return std::chrono::duration<double>(t).count(); }
double Secondes_Cpu(std::clock_t a, std::clock_t b) { return static_cast<double>(b - a) / CLOCKS_PER_SEC; }

// A new window on the grid: its names typed, "Initialisation", then P0_0 chosen in the list.
Mesure_Fenetre Une_Fenetre(const Grille& g) {
  Mesure_Fenetre m;
  zav::Donnees d;
  d.DossierCourant = g.Chemin();
  d.NomChantier = "zav.qlx";
  TFInitial f(d);
  f.LEPoint->setText("grille.cor");
  f.LEMes->setText("grille.obs");
  f.LELis->setText("res");
  f.show();
  Jusqu_Au_Repos();

  auto t0 = std::chrono::steady_clock::now();
  std::clock_t c0 = std::clock();
  f.BBCalcul->click();
  Jusqu_Au_Repos();
  m.initialisation = Secondes(std::chrono::steady_clock::now() - t0);
  m.initialisation_cpu = Secondes_Cpu(c0, std::clock());
  const int depart = f.CBDepart->findText(QString::fromStdString(grille_zav::Nom(0, 0)));
  m.charge = f.CBDepart->isEnabled() && depart >= 0;
  if (!m.charge) return m;

  const size_t tas = Tas(), avant = compte_memoire::Octets();
  const long fautes = Fautes_De_Page();
  compte_memoire::Remet_Pic();
  t0 = std::chrono::steady_clock::now();
  c0 = std::clock();
  f.CBDepart->setCurrentIndex(depart);
  emit f.CBDepart->activated(depart);
  Jusqu_Au_Repos();
  m.depart = Secondes(std::chrono::steady_clock::now() - t0);
  m.depart_cpu = Secondes_Cpu(c0, std::clock());
  m.fautes = Fautes_De_Page() - fautes;
  const size_t apres = Tas();
  m.garde = apres > tas ? apres - tas : 0;
  m.pic = compte_memoire::Pic() - avant;
  m.lignes = f.Memo->document()->blockCount();
  f.close();
  return m;
}

// The fastest of the iterations (m), and the first one (premier), whose window met the
// memory its account takes for the first time, as the person's one window does.
struct Meilleure {
  Mesure_Fenetre m, premier;
  bool vu = false;
  Meilleure() {
    m.initialisation = m.initialisation_cpu = m.depart = m.depart_cpu = std::numeric_limits<double>::infinity();
    m.fautes = std::numeric_limits<long>::max();
  }
  void Ajoute(const Mesure_Fenetre& x) {
    if (!vu) premier = x;
    vu = true;
    m.initialisation = std::min(m.initialisation, x.initialisation);
    m.initialisation_cpu = std::min(m.initialisation_cpu, x.initialisation_cpu);
    m.depart = std::min(m.depart, x.depart);
    m.depart_cpu = std::min(m.depart_cpu, x.depart_cpu);
    m.garde = std::max(m.garde, x.garde);
    m.pic = std::max(m.pic, x.pic);
    m.fautes = std::min(m.fautes, x.fautes);
    m.lignes = x.lignes;
  }
};

enum class Etape { Initialisation, Depart };

void Mesure_Etape(benchmark::State& etat, Etape etape) {
  const Grille g(static_cast<int>(etat.range(0)));
  Meilleure b;
  for (auto _ : etat) {
    const Mesure_Fenetre m = Une_Fenetre(g);
    if (!m.charge) {
      etat.SkipWithError("la grille n'a pas été chargée");
      return;
    }
    b.Ajoute(m);
    etat.SetIterationTime(etape == Etape::Depart ? m.depart : m.initialisation);
  }
  etat.counters["meilleur_s"] = etape == Etape::Depart ? b.m.depart : b.m.initialisation;
  etat.counters["premier_s"] = etape == Etape::Depart ? b.premier.depart : b.premier.initialisation;
  etat.counters["cpu_s"] = etape == Etape::Depart ? b.m.depart_cpu : b.m.initialisation_cpu;
  etat.counters["points"] = static_cast<double>(etat.range(0) * etat.range(0));
  if (etape == Etape::Depart) {
    etat.counters["lignes"] = b.m.lignes;
    etat.counters["garde_Mo"] = static_cast<double>(b.m.garde) / 1e6;
    etat.counters["octets_par_ligne"] = static_cast<double>(b.m.garde) / std::max(b.m.lignes, 1);
    etat.counters["pic_new_Mo"] = static_cast<double>(b.m.pic) / 1e6;
    etat.counters["fautes_de_page"] = static_cast<double>(b.m.fautes);
  }
}

void BM_Fenetre_Initialisation(benchmark::State& etat) { Mesure_Etape(etat, Etape::Initialisation); }
BENCHMARK(BM_Fenetre_Initialisation)->Arg(40)->Arg(100)->Iterations(5)->UseManualTime()->Unit(benchmark::kSecond);

void BM_Fenetre_Depart(benchmark::State& etat) { Mesure_Etape(etat, Etape::Depart); }
BENCHMARK(BM_Fenetre_Depart)->Arg(40)->Arg(100)->Iterations(5)->UseManualTime()->Unit(benchmark::kSecond);

void BM_Fenetre_Rapport(benchmark::State& etat) {
  const Grille petite(40), grande(100);
  Meilleure p, q;
  for (auto _ : etat) {
    p.Ajoute(Une_Fenetre(petite));
    q.Ajoute(Une_Fenetre(grande));
  }
  etat.counters["initialisation_1600_s"] = p.m.initialisation;
  etat.counters["initialisation_10000_s"] = q.m.initialisation;
  etat.counters["rapport_initialisation"] = q.m.initialisation / p.m.initialisation;
  etat.counters["depart_1600_s"] = p.m.depart;
  etat.counters["depart_10000_s"] = q.m.depart;
  etat.counters["rapport_depart"] = q.m.depart / p.m.depart;
  etat.counters["rapport_depart_premier"] = q.premier.depart / p.premier.depart;
  etat.counters["rapport_initialisation_premier"] = q.premier.initialisation / p.premier.initialisation;
}
BENCHMARK(BM_Fenetre_Rapport)->Iterations(5)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Each iteration closes its window, which the program never does before it ends: left to
  // itself, glibc would give a large account's memory back to the system as the window
  // closes (a small one stays in its heap), and the next window would take it again page by
  // page. The allocator keeps what it holds, so that the iterations after the first one
  // (premier_s) compare the windows' work alone.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  // Offscreen unless told otherwise, and a settings store of its own: the window writes the
  // registry value when it closes.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir configuration;
  qputenv("XDG_CONFIG_HOME", configuration.path().toUtf8());
  QApplication application(argc, argv);
  plateforme::Prepare_Application(application, QString::fromUtf8(Titre_Zav));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
