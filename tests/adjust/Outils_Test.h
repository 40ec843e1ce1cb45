// What the tests of the adjustment program share: a scratch folder, files written byte
// for byte, and an interface that records what the core shows the person.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Empreinte_Octets.h"
#include "Globales.h"
#include "Interface.h"
#include "Utilitaires.h"
#include "Verdict.h"

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class Dossier_Test {
 public:
  Dossier_Test() {
    static std::atomic<int> n{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string nom = info ? std::string(info->test_suite_name()) + "_" + info->name() : "essai";
    for (char& c : nom)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    chemin_ = fs::temp_directory_path() / ("quilom_" + nom + "_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000000) + "_" + std::to_string(n++));
    fs::remove_all(chemin_);
    fs::create_directories(chemin_);
  }
  ~Dossier_Test() {
    std::error_code ec;
    fs::remove_all(chemin_, ec);
  }
  const fs::path& Chemin() const { return chemin_; }
  fs::path operator/(const std::string& nom) const { return chemin_ / nom; }

  // Writes `contenu` as it is (no line-end conversion).
  fs::path Ecrit(const std::string& nom, const std::string& contenu) const {
    fs::path p = chemin_ / nom;
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << contenu;
    return p;
  }
  std::string Lit(const std::string& nom) const { return Lit_Fichier(chemin_ / nom); }
  static std::string Lit_Fichier(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

 private:
  fs::path chemin_;
};

#ifdef QUILOM_EXEMPLES
// The shipped example (examples/reseau) copied into the folder `dossier`, each of its files
// under its own name, replacing a file of that name.
inline void Copie_Exemple_Livre(const fs::path& dossier) {
  for (const auto& e : fs::directory_iterator(fs::path(QUILOM_EXEMPLES) / "reseau"))
    if (e.is_regular_file())
      fs::copy_file(e.path(), dossier / e.path().filename(), fs::copy_options::overwrite_existing);
}
#endif

// Records message boxes, the message window, the panels; answers the review with "Accepter"
// (or with the answers queued in Reponses_Revue).
class Interface_Test : public Interface_Quilom {
 public:
  std::vector<std::string> Boites;
  std::vector<std::vector<std::string>> Fenetres_Messages;
  std::string Panneaux[5];
  int Pompes = 0;
  // Asks for a close at the first pass of the events where it holds (the panels show the
  // stage then); never when empty.
  std::function<bool(const Interface_Test&)> Fermer_Si;
  int Revues = 0;
  std::vector<Choix_Revue> Reponses_Revue;
  // Done while the review is open, in the middle of a run (a file changed meanwhile...).
  std::function<void(Donnees&)> Pendant_Revue;

  void Boite_Message(const std::string& texte) override { Boites.push_back(texte); }
  void Montre_Messages(const std::vector<std::string>& lignes) override { Fenetres_Messages.push_back(lignes); }
  void Panneau(int numero, const std::string& texte) override {
    if (numero >= 0 && numero < 5) Panneaux[numero] = texte;
  }
  bool Pompe() override {
    ++Pompes;
    return Fermer_Si && Fermer_Si(*this);
  }
  Choix_Revue Revue_Residus(Donnees& d) override {
    ++Revues;
    if (Pendant_Revue) Pendant_Revue(d);
    if (Reponses_Revue.empty()) return Choix_Revue::Accepter;
    Choix_Revue c = Reponses_Revue.front();
    Reponses_Revue.erase(Reponses_Revue.begin());
    return c;
  }
};

// A point or a measure as the review of residuals sees them, added to the tables by hand:
// the residual that the equations left, the standard deviation they used.
inline int32_t Ajoute_Point(Donnees& d, const std::string& nom) {
  Type_Point p;
  p.Nom = nom;
  return d.Points.Ajoute(p);
}
inline int32_t Ajoute_Mesure_Revue(Donnees& d, int32_t station, int32_t vise, int32_t code, float brut, float sigma,
                                   bool actif) {
  Type_Mesure m;
  m.Station = station;
  m.Vise = vise;
  m.Code = code;
  m.ResiduBrut = brut;
  m.Residu = 999;  // what a residual listing may have left there
  m.Sigma = sigma;
  m.Actif = actif;
  return d.Mesures.Ajoute(m);
}

// The lines of a message window at the end of a run before the verdict of its last series,
// which ends it after an empty line, or fills it alone (checked here: a window without it
// fails the test).
inline std::vector<std::string> Sans_Verdict(const std::vector<std::string>& lignes) {
  const std::string premiere = "Équations des mesures actives    : ";
  const std::string derniere = "Test global du sigma_0 à 5 %     : ";
  if (lignes.empty() || lignes.back().rfind(derniere, 0) != 0) {
    ADD_FAILURE() << "no verdict at the end of the message window";
    return lignes;
  }
  if (lignes[0].rfind(premiere, 0) == 0) return {};
  for (size_t k = 1; k < lignes.size(); ++k)
    if (lignes[k].rfind(premiere, 0) == 0 && lignes[k - 1].empty())
      return std::vector<std::string>(lignes.begin(), lignes.begin() + static_cast<std::ptrdiff_t>(k) - 1);
  ADD_FAILURE() << "no verdict at the end of the message window";
  return lignes;
}

// The fields of a line as the readers of quilom split it.
inline std::vector<std::string> Champs_Lus(const std::string& ligne) {
  std::vector<std::string> c;
  int32_t n = 0;
  Decoupe_Champs(ligne, c, n);
  c.resize(static_cast<size_t>(n));
  return c;
}

// The verdict of a series as a test knows it by itself: the equations and unknowns counted
// by hand, the series' iterations, the sigma nought that the solver gave.
struct Verdict_Attendu {
  int32_t Mesures = 0, Contraintes = 0, Resolues = 0, Tenues = 0;
  int32_t Iterations = 0;
  bool Converge = true;
  double Sigma0 = 0;
};

// The counts of a run's only series, made by hand, with its iterations and the solver's
// sigma nought from the run's tables.
inline Verdict_Attendu Verdict_De_La_Serie(const Donnees& d, int32_t mesures, int32_t contraintes, int32_t resolues,
                                           int32_t tenues = 0) {
  Verdict_Attendu v;
  v.Mesures = mesures;
  v.Contraintes = contraintes;
  v.Resolues = resolues;
  v.Tenues = tenues;
  v.Iterations = d.NumIteration;
  v.Sigma0 = d.Sigma0;
  return v;
}

// Its lines as the message window must show them, written here with the C library's
// formats; the interval of the test is that of `Intervalle_Sigma0`, which the tests of the
// verdict check against printed quantiles of chi-squared.
inline std::vector<std::string> Lignes_Attendues(const Verdict_Attendu& v) {
  auto entier = [](const char* libelle, long long n, const char* suite = "") {
    char t[32];
    std::snprintf(t, sizeof t, "%8lld", n);
    return std::string(libelle) + ": " + t + suite;
  };
  auto reel = [](double x) {
    char t[48];
    std::snprintf(t, sizeof t, "%12.5f", x);
    return std::string(t);
  };
  const int32_t r = v.Mesures + v.Contraintes - v.Resolues;
  std::vector<std::string> l = {
      entier("Équations des mesures actives    ", v.Mesures),
      entier("Équations de contrainte          ", v.Contraintes),
      entier("Inconnues résolues               ", v.Resolues),
      entier("Inconnues tenues                 ", v.Tenues),
      entier("Surabondance                     ", r),
      entier("Itérations de la série           ", v.Iterations, v.Converge ? ", convergée" : ", non convergée")};
  std::string issue = "aucun, sans surabondance";
  if (r > 0) {
    double minimum = 0, maximum = 0;
    Intervalle_Sigma0(r, minimum, maximum);
    l.push_back("Sigma_0 final                    : " + reel(v.Sigma0));
    l.push_back("Intervalle du sigma_0 à 95 %     : " + reel(minimum) + " à " + reel(maximum));
    issue = v.Sigma0 > maximum   ? "sigma_0 trop grand : fautes ou écarts types trop petits"
            : v.Sigma0 < minimum ? "sigma_0 trop petit : écarts types trop grands"
                                 : "accepté";
  }
  l.push_back("Test global du sigma_0 à 5 %     : " + issue);
  return l;
}

// Counts the occurrences of `motif` in `texte`.
inline int Occurrences(const std::string& texte, const std::string& motif) {
  int n = 0;
  for (size_t p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + motif.size())) ++n;
  return n;
}
