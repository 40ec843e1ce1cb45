// The chain of the three programs as a surveyor runs it, through their cores and the
// files they read and write: the field book imports the instrument files and exports its
// observations, the approximate-coordinates program computes from a departure point and
// writes its ".new", the adjustment program adjusts. Each stage records what its program
// showed the person and how it ended.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "Terrain.h"

namespace chaine {

namespace fs = std::filesystem;

// ---- Carnex.
struct Resultat_Carnex {
  bool Termine = false;                 // every command returned success
  size_t Stations = 0, Mesures = 0;     // nodes of the tree
  std::vector<std::string> Boites;      // message boxes and questions
  std::vector<std::string> Comptes;     // titles and lines of the import accounts
};

// A new field book: each instrument file read by its reader (its own import run, the
// dialog answered as the instrument's `Dialogue` says), then saved as `imprime`.
Resultat_Carnex Importe_Et_Enregistre(const fs::path& dossier, const std::vector<terrain::Instrument>& instruments,
                                      const std::string& imprime);
// A new field book: `imprime` loaded, then exported as `observations`.
Resultat_Carnex Charge_Et_Exporte(const fs::path& dossier, const std::string& imprime,
                                  const std::string& observations);

// ---- Zav.
struct Point_Resultat {
  std::string Nom;
  double X = 0, Y = 0, Z = 0;
  int Code = 0;  // Zav: its status (0, 1, 9); quilom: the constraint code
};

struct Resultat_Zav {
  bool Projet_Lu = false;
  std::string Statut;                   // of "Initialisation"
  bool New_Ecrit = false, Listing_Ferme = false;
  int Code_Sortie = -1;                 // the program's exit code after "Terminer" and the close
  std::vector<std::string> Noires, Rouges, Vertes, Boites;
  std::vector<Point_Resultat> Points;
  bool Termine() const {
    return Projet_Lu && Statut == "Charge" && New_Ecrit && Listing_Ferme && Boites.empty();
  }
};

// The project read as the main window reads it at start, "Initialisation" with the names
// it shows, the departure point chosen, then "Terminer" (".new" and listing).
Resultat_Zav Calcule_Zav(const fs::path& dossier, const std::string& projet, const std::string& depart);

// ---- quilom.
struct Options_Quilom {
  bool Compenser = true, Inverser = true, SauveInverse = false;
  int Fils = 0;  // threads of the run's stages, 0: their own choice
  bool ListingComplet = false;  // the setting "Listing complet"
};

struct Orientation {
  std::string Station;
  std::array<double, 9> Rotation{};
};

struct Resultat_Quilom {
  bool Projet_Lu = false;
  std::string Statut;                   // of the run ("Termine" ...)
  int Code_Sortie = -1;                 // the program's exit code
  std::vector<std::string> Boites;
  std::vector<std::vector<std::string>> Fenetres_Messages;
  int Revues = 0;
  float Sigma0 = 0;
  int Iterations = 0;
  int Mesures = 0, Tours = 0, Mesures_Photo = 0, Mesures_Repere = 0;
  std::vector<Point_Resultat> Points;   // adjusted, projection
  std::vector<Orientation> Cliches, Reperes;
};

// The project read as the main window reads it at start, then "calcul" with the names it
// shows and the options ticked; the review of the residuals accepted as it stands.
Resultat_Quilom Compense_Quilom(const fs::path& dossier, const std::string& projet, const Options_Quilom& o);

}  // namespace chaine
