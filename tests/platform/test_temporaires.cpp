// The files that a writer leaves while it writes: a temporary file says what it is by its
// name, and the one that a process ended by the system left behind is removed the next time
// a program writes in that folder, while those being written, by this process or another,
// stay.
// (The other processes are made with fork: these tests are for the systems that have it.)
#ifndef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Dossier_Plateforme.h"
#include "Fichiers.h"

namespace fs = std::filesystem;
using plateforme::Fichier_Sortie;

namespace {

std::vector<std::string> Noms(const fs::path& dossier) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(dossier)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

// A program that starts writing `nom` in `dossier` and is ended by the system before it
// finishes: a child process killed while its file is open.
void Ecrit_Et_Meurt(const fs::path& dossier, const std::string& nom) {
  const pid_t fils = fork();
  ASSERT_GE(fils, 0);
  if (fils == 0) {
    Fichier_Sortie f;
    if (f.Cree(dossier / nom)) {
      f.Ecrit_Ligne("à moitié écrit");
      raise(SIGKILL);
    }
    _exit(3);
  }
  int statut = 0;
  ASSERT_EQ(waitpid(fils, &statut, 0), fils);
  ASSERT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL) << statut;
}

// The number of a process that has ended.
pid_t Processus_Fini() {
  const pid_t fils = fork();
  if (fils == 0) _exit(0);
  int statut = 0;
  waitpid(fils, &statut, 0);
  return fils;
}

}  // namespace

TEST(Temporaires, Le_Nom_Dit_Ce_Qu_Il_Est) {
  Dossier d;
  Fichier_Sortie f;
  ASSERT_TRUE(f.Cree(d.p / "net.zav"));
  const std::vector<std::string> noms = Noms(d.p);
  ASSERT_EQ(noms.size(), 1u);
  EXPECT_TRUE(std::regex_match(noms[0], std::regex("net\\.zav\\.~ecriture-" + std::to_string(getpid()) + "-[0-9]+\\.tmp")))
      << noms[0];
  ASSERT_TRUE(f.Ferme());
  EXPECT_EQ(Noms(d.p), std::vector<std::string>{"net.zav"});
}

TEST(Temporaires, Celui_D_Un_Programme_Arrete_Est_Retire_Quand_Un_Programme_Ecrit_La) {
  Dossier d;
  Ecrit_Et_Meurt(d.p, "net.zav");
  ASSERT_EQ(Noms(d.p).size(), 1u);
  EXPECT_NE(Noms(d.p)[0], "net.zav");
  // The next program that writes in this folder finds it and removes it.
  ASSERT_TRUE(plateforme::Ecrit_Tout(d.p / "net.qlx", "1\r\n"));
  EXPECT_EQ(Noms(d.p), std::vector<std::string>{"net.qlx"});
}

TEST(Temporaires, Ceux_Qu_On_Ecrit_Encore_Restent) {
  Dossier d;
  // One of this process, being written.
  Fichier_Sortie ici;
  ASSERT_TRUE(ici.Cree(d.p / "ici.txt"));
  ici.Ecrit_Ligne("ici");
  // One of another process that runs and writes it still.
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t fils = fork();
  ASSERT_GE(fils, 0);
  if (fils == 0) {
    close(tube[1]);
    Fichier_Sortie la;
    if (!la.Cree(d.p / "la.txt")) _exit(1);
    la.Ecrit_Ligne("là");
    char c;
    if (read(tube[0], &c, 1) != 1) _exit(2);
    _exit(la.Ferme() ? 0 : 4);
  }
  close(tube[0]);
  // Until the child has created its file.
  for (int k = 0; k < 500 && Noms(d.p).size() < 2; ++k) usleep(10000);
  ASSERT_EQ(Noms(d.p).size(), 2u);
  plateforme::Nettoie_Temporaires(d.p);
  EXPECT_EQ(Noms(d.p).size(), 2u);
  ASSERT_EQ(write(tube[1], "x", 1), 1);
  close(tube[1]);
  int statut = 0;
  ASSERT_EQ(waitpid(fils, &statut, 0), fils);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << statut;
  ASSERT_TRUE(ici.Ferme());
  EXPECT_EQ(Noms(d.p), (std::vector<std::string>{"ici.txt", "la.txt"}));
  EXPECT_EQ(d.Lit("la.txt"), "là\r\n");
  EXPECT_EQ(d.Lit("ici.txt"), "ici\r\n");
}

TEST(Temporaires, Les_Fichiers_De_La_Personne_Jamais_Retires) {
  Dossier d;
  const std::string mort = std::to_string(Processus_Fini());
  // Names near those of the temporary files, but not theirs; a folder; a file of a process
  // that runs (the first process of the system).
  const std::vector<std::string> gardes = {"net.zav.tmp123456-0", "notes.~ecriture-" + mort + "-2.txt",
                                           ".~ecriture-" + mort + "-2.tmp", "a.~ecriture-x-2.tmp",
                                           "b.~ecriture-" + mort + "-.tmp", "c.~ecriture--3.tmp",
                                           "d.~ecriture-1-1.tmp"};
  for (const std::string& nom : gardes) d.Ecrit(nom, "à garder\r\n");
  fs::create_directories(d.p / ("e.~ecriture-" + mort + "-1.tmp"));
  // And one that a process ended without renaming.
  d.Ecrit("f.~ecriture-" + mort + "-7.tmp", "à moitié");
  plateforme::Nettoie_Temporaires(d.p);
  std::vector<std::string> restent = gardes;
  restent.push_back("e.~ecriture-" + mort + "-1.tmp");
  std::sort(restent.begin(), restent.end());
  EXPECT_EQ(Noms(d.p), restent);
  for (const std::string& nom : gardes) EXPECT_EQ(d.Lit(nom), "à garder\r\n") << nom;
}

#endif
