// The observation files as the reader read them, kept for the listing of the residuals and
// the copies in "new": each file's bytes, its lines, and what each line was to the reader,
// so that the listing pairs every line with its measure without reading and cutting the
// files a second time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct Ligne_Observations_Lue {
  uint32_t Debut = 0, Longueur = 0;  // the line in Octets, without its end
  // What the line was: Copiee (copied as it is), Listee (a line without fields: copied and
  // listed as it is), an include of file f of the list (Inclusion(f), copied as it is), or
  // the line of measure k > 0.
  int32_t Role = 0;
  // A measure's fields 2 to n as its copy writes them: in Queues[line / Lignes_Queues].
  uint32_t Queue = 0, Longueur_Queue = 0;
  static constexpr int32_t Copiee = 0;
  static constexpr int32_t Listee = -1;
  static constexpr int32_t Inclusion(int32_t f) { return -2 - f; }
  static constexpr int32_t Fichier_Inclus(int32_t role) { return -2 - role; }
};

struct Fichier_Observations_Lu {
  std::filesystem::path Chemin;  // the file opened
  std::string Montre;            // its name as the listing shows it
  bool Ouvert = false;           // false: the reader passed over it (it could not be opened)
  bool Brut = false;             // Octets are the file's bytes (it was read whole at once)
  std::string Octets;
  std::vector<Ligne_Observations_Lue> Lignes;
  // The tails of the measures, by pieces of Lignes_Queues lines.
  static constexpr size_t Lignes_Queues = 512;
  std::vector<std::string> Queues;
  std::string_view Queue(size_t ligne) const {
    const Ligne_Observations_Lue& l = Lignes[ligne];
    return std::string_view(Queues[ligne / Lignes_Queues]).substr(l.Queue, l.Longueur_Queue);
  }
};

// The files of one reading of the observations, the main one first, each include where it
// was met. `Complete`: every file was read to its end and every measure line went to the
// table, `Mesures` measures in all.
struct Observations_Lues {
  std::vector<Fichier_Observations_Lu> Fichiers;
  bool Complete = false;
  int32_t Mesures = 0;
  void Efface() {
    Fichiers.clear();
    Complete = false;
    Mesures = 0;
  }
};
