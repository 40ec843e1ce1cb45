// For the tests of the three programs: a program that the system ends in the middle of its
// work (a child process killed), so that what it leaves in a person's folder can be seen.
#pragma once

#ifndef _WIN32

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "Pannes_Sortie.h"

// The system ends this process at once, as a power cut or a kill would.
[[noreturn]] inline void Arrete_Par_Le_Systeme() {
  raise(SIGKILL);
  _exit(3);
}

// Installed in the process, ends it at the `rang`-th line written into the file named `nom`.
struct Arret_A_L_Ecriture : plateforme::essais::Panne_Sortie {
  Arret_A_L_Ecriture(std::string fichier, int a_la_ligne = 1) : nom(std::move(fichier)), rang(a_la_ligne) {
    plateforme::essais::Installe_Panne_Sortie(this);
  }
  ~Arret_A_L_Ecriture() override { plateforme::essais::Installe_Panne_Sortie(nullptr); }
  bool Echoue(plateforme::essais::Etape_Sortie etape, const std::filesystem::path& chemin,
              const std::filesystem::path&) override {
    if (etape == plateforme::essais::Etape_Sortie::Ecriture && chemin.filename() == nom && ++lignes == rang)
      Arrete_Par_Le_Systeme();
    return false;
  }
  std::string nom;
  int rang;
  int lignes = 0;
};

// Runs `travail` in a child process, which the system is to end before `travail` returns;
// success when it was ended so.
template <class Travail>
::testing::AssertionResult Arrete_Pendant(Travail travail) {
  const pid_t fils = fork();
  if (fils < 0) return ::testing::AssertionFailure() << "no child process";
  if (fils == 0) {
    travail();
    _exit(3);  // it ended by itself
  }
  int statut = 0;
  if (waitpid(fils, &statut, 0) != fils) return ::testing::AssertionFailure() << "the child was lost";
  if (!WIFSIGNALED(statut) || WTERMSIG(statut) != SIGKILL)
    return ::testing::AssertionFailure() << "the child was not ended by the system: status " << statut;
  return ::testing::AssertionSuccess();
}

#endif
