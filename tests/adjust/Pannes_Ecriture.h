// Output files made to fail, for the tests of the writers of every program: one step of one
// file fails (its creation, one of its writes, the flush, the close or the rename), and
// every step that each file goes through is recorded. A run without failure gives the list
// of cases (each step of each file in turn); each case is then run again in a folder set
// back to its first state, and what is left in the folder is checked: the file that failed
// holds what it held before that step (its old bytes, or the last version the run had
// completed), every other file is either its old self or a complete version, the inputs
// are untouched and no temporary file stays behind.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Fichiers.h"
#include "Pannes_Sortie.h"

using plateforme::essais::Etape_Sortie;

inline const char* Nom_Etape(Etape_Sortie e) {
  switch (e) {
    case Etape_Sortie::Creation:
      return "creation";
    case Etape_Sortie::Ecriture:
      return "ecriture";
    case Etape_Sortie::Vidage:
      return "vidage";
    case Etape_Sortie::Fermeture:
      return "fermeture";
    case Etape_Sortie::Renommage:
      return "renommage";
  }
  return "?";
}

// The regular files under a folder, by their names relative to it ('/' between folders),
// with their bytes.
using Etat_Dossier = std::map<std::string, std::string>;

inline Etat_Dossier Etat_De(const std::filesystem::path& base) {
  namespace fs = std::filesystem;
  Etat_Dossier etat;
  std::error_code ec;
  for (fs::recursive_directory_iterator i(base, ec), fin; !ec && i != fin; i.increment(ec)) {
    if (!i->is_regular_file(ec)) continue;
    std::string contenu;
    plateforme::Lit_Tout(i->path(), contenu);
    etat[i->path().lexically_relative(base).generic_string()] = std::move(contenu);
  }
  return etat;
}

// Puts a folder back in a given state: what is not in it is removed.
inline void Remet_Dossier(const std::filesystem::path& base, const Etat_Dossier& etat) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(base, ec)) fs::remove_all(e.path(), ec);
  for (const auto& [nom, contenu] : etat) {
    fs::create_directories((base / nom).parent_path(), ec);
    // Not through Fichier_Sortie: a failure installed for the run must not see this.
    std::ofstream f(base / nom, std::ios::binary);
    f << contenu;
    ASSERT_TRUE(f.good()) << nom;
  }
}

class Pannes_Ecriture : public plateforme::essais::Panne_Sortie {
 public:
  // What one file went through, in order, and the bytes of each version that replaced it.
  struct Trace {
    std::vector<Etape_Sortie> Etapes;
    std::vector<std::string> Versions;
  };

  // One failure to force: the `Rang`-th `Etape` of `Fichier` in the run (from 1), after
  // `Versions_Avant` versions of the file were complete.
  struct Cas {
    std::string Fichier;
    Etape_Sortie Etape;
    int Rang;
    int Versions_Avant;
    std::string Nom() const {
      return Fichier + " " + Nom_Etape(Etape) + " " + std::to_string(Rang);
    }
  };

  // Files are named relative to `base`. Installed for the lifetime of the object.
  explicit Pannes_Ecriture(std::filesystem::path base) : base_(std::move(base)) {
    plateforme::essais::Installe_Panne_Sortie(this);
  }
  ~Pannes_Ecriture() override { plateforme::essais::Installe_Panne_Sortie(nullptr); }
  Pannes_Ecriture(const Pannes_Ecriture&) = delete;
  Pannes_Ecriture& operator=(const Pannes_Ecriture&) = delete;

  // The next run fails at `cas`; the traces start again.
  void Vise(const Cas& cas) {
    traces_.clear();
    cible_ = cas;
    vise_ = true;
    vus_ = 0;
    declenchee_ = false;
  }
  bool Declenchee() const { return declenchee_; }
  const std::map<std::string, Trace>& Traces() const { return traces_; }

  // Every step of every file of this run, in turn.
  std::vector<Cas> Tous_Les_Cas() const {
    std::vector<Cas> cas;
    for (const auto& [fichier, trace] : traces_) {
      std::map<Etape_Sortie, int> rangs;
      int versions = 0;
      for (Etape_Sortie e : trace.Etapes) {
        cas.push_back({fichier, e, ++rangs[e], versions});
        if (e == Etape_Sortie::Renommage) ++versions;
      }
    }
    return cas;
  }

  bool Echoue(Etape_Sortie etape, const std::filesystem::path& chemin,
              const std::filesystem::path& temporaire) override {
    const std::string fichier = chemin.lexically_normal().lexically_relative(base_).generic_string();
    Trace& trace = traces_[fichier];
    trace.Etapes.push_back(etape);
    if (vise_ && !declenchee_ && fichier == cible_.Fichier && etape == cible_.Etape && ++vus_ == cible_.Rang) {
      declenchee_ = true;
      return true;
    }
    if (etape == Etape_Sortie::Renommage) {
      std::string contenu;
      plateforme::Lit_Tout(temporaire, contenu);
      trace.Versions.push_back(std::move(contenu));
    }
    return false;
  }

  // What the folder holds after the run of `cas` (whose traces this object holds), against
  // its state before the run (`avant`), its state after the run without failure
  // (`sans_panne`) and the traces of that run (`reference`).
  ::testing::AssertionResult Dossier_Sain(const Etat_Dossier& avant, const Etat_Dossier& sans_panne,
                                          const std::map<std::string, Trace>& reference, const Cas& cas,
                                          const Etat_Dossier& apres) const {
    auto ancien = [&avant](const std::string& f) -> const std::string* {
      auto it = avant.find(f);
      return it == avant.end() ? nullptr : &it->second;
    };
    for (const auto& [fichier, contenu] : apres) {
      if (!avant.count(fichier) && !sans_panne.count(fichier))
        return ::testing::AssertionFailure() << "a file left behind: " << fichier;
      auto trace = reference.find(fichier);
      auto courante = traces_.find(fichier);
      if (trace == reference.end() && courante == traces_.end()) {
        // Not an output: an input, which no run changes.
        if (!ancien(fichier) || *ancien(fichier) != contenu)
          return ::testing::AssertionFailure() << "an input changed: " << fichier;
        continue;
      }
      if (fichier == cas.Fichier) {
        // The file that failed: as it was before that step, and not written again.
        const std::vector<std::string>& versions = courante->second.Versions;
        if (versions.size() != static_cast<size_t>(cas.Versions_Avant))
          return ::testing::AssertionFailure() << fichier << ": " << versions.size() << " versions, "
                                               << cas.Versions_Avant << " expected";
        const std::string* attendu = versions.empty() ? ancien(fichier) : &versions.back();
        if (!attendu || *attendu != contenu)
          return ::testing::AssertionFailure() << fichier << " is not what it was before the failure";
        continue;
      }
      // Another file: its old bytes, or a version that this run completed (it may differ
      // from the run without failure: the listing reports the failure).
      bool complet = ancien(fichier) && *ancien(fichier) == contenu;
      if (courante != traces_.end())
        for (const std::string& v : courante->second.Versions) complet = complet || v == contenu;
      if (!complet) return ::testing::AssertionFailure() << fichier << " is neither its old self nor a complete version";
    }
    for (const auto& [fichier, contenu] : avant)
      if (!apres.count(fichier)) return ::testing::AssertionFailure() << "a file lost: " << fichier;
    if (cas.Versions_Avant > 0 && !apres.count(cas.Fichier))
      return ::testing::AssertionFailure() << "a file lost: " << cas.Fichier;
    return ::testing::AssertionSuccess();
  }

 private:
  std::filesystem::path base_;
  std::map<std::string, Trace> traces_;
  Cas cible_{};
  bool vise_ = false;
  int vus_ = 0;
  bool declenchee_ = false;
};

// Runs the program once without a failure (`essai(nullptr)`), then again from the folder's
// state `avant` for each step of the output `sortie` made to fail in turn (`essai(&cas)`,
// which checks what the program showed). After each failed run the failure must have
// happened and the folder must be sound. Gives the number of failed runs, and the files the
// run without a failure wrote in `ecrits`.
template <class Essai>
int Chaque_Etape_Echoue(const std::filesystem::path& base, const Etat_Dossier& avant, const std::string& sortie,
                        Essai&& essai, std::vector<std::string>* ecrits = nullptr) {
  Pannes_Ecriture pannes(base);
  essai(nullptr);
  if (::testing::Test::HasFatalFailure()) return 0;
  const auto reference = pannes.Traces();
  if (ecrits)
    for (const auto& [fichier, trace] : reference) ecrits->push_back(fichier);
  const Etat_Dossier sans_panne = Etat_De(base);
  int n = 0;
  for (const Pannes_Ecriture::Cas& cas : pannes.Tous_Les_Cas()) {
    if (cas.Fichier != sortie) continue;
    ++n;
    SCOPED_TRACE(cas.Nom());
    Remet_Dossier(base, avant);
    pannes.Vise(cas);
    essai(&cas);
    EXPECT_TRUE(pannes.Declenchee());
    EXPECT_TRUE(pannes.Dossier_Sain(avant, sans_panne, reference, cas, Etat_De(base)));
  }
  std::cout << sortie << " : " << n << " pannes\n";
  return n;
}

// The name of a table's case from an output's file name.
inline std::string Nom_De_Sortie(const ::testing::TestParamInfo<std::string>& i) {
  std::string n = i.param;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}
