// What the instrument-file readers share: the loop over the chosen files, the precision
// dialog before each file, the current line with its number and the account of the lines
// that could not be used, the fixed-column field readers, and `RangeMesure`, which turns
// one face observation into a new measurement or completes one of the current station.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Carnet.h"
#include "Fichiers.h"

// A reading of one face, with whether it was read.
struct Lecture_Import {
  double Valeur = 0;
  bool Lu = false;
};

// One face observation as a reader hands it to `RangeMesure`. Names are the file's bytes
// (Windows-1252): `Vise` in full, as read.
struct Observation_Face {
  Face Cote = CG;
  std::string Vise;
  Lecture_Import Hz, V, Distance;
  // For a new measurement only.
  std::string Station;
  double HApp = 0, HVise = 0;
  double Date = 0;
  bool Reference = false;
  double Prisme = 0;  // mm
};

// The kinds of values a reader takes, each checked once converted to gon or metres.
enum class Genre_Valeur { Angle, Distance, Hauteur };

// An angle written in degrees, minutes and seconds, to gon: `degres` the digits of the
// degrees, `reste` two digits of minutes, two of seconds and the fraction of the second
// (missing digits are zeros: "3" is 30 minutes). False when a character is not a digit;
// `hors_59` tells minutes or seconds from 60 on. The digits are read as text, so that no
// rounding of a long number hides its minutes.
bool Sexagesimal_Vers_Gon(std::string_view degres, std::string_view reste, double& gon, bool& hors_59);

// One run of a reader over the files chosen in its dialog.
class Import_Fichiers {
 public:
  Import_Fichiers(Carnet& c, Interface_Carnex& ui);

  // Opens the next file (the working folder follows it); false (and a message) when it
  // cannot be read.
  bool Ouvre(const std::filesystem::path& chemin);
  // The next line into `LigneCourante`; false at the end of the file, or when a line
  // cannot be read (reported: the rest of the file is not read).
  bool Ligne_Suivante();
  // The precision dialog with these presets; false when it was closed without its OK
  // button: the file is then not read.
  bool Dialogue(const Saisie_Import& preset);
  // End of a file: the file is closed, the account of its unused lines is shown (with a
  // line for a file that gave stations or targets but no reading), the current station
  // unfolded; a file that was read makes the field book changed.
  void Fin_Fichier(bool lu);

  // Characters `premiere` (1-based) to `premiere + longueur - 1` of the line, as many as
  // exist, without blanks at both ends.
  std::string Colonnes(int premiere, int longueur) const;
  // A number in those columns. Empty: false, the value unchanged. A text that does not
  // convert: reported, false, the value unchanged.
  bool LitReel(int premiere, int longueur, double& valeur);
  bool LitEntier(int premiere, int longueur, int32_t& valeur);
  // A number from a text of the line (fields, labels): the same rules.
  bool Convertit(std::string_view texte, double& valeur);

  // A value of the line, in gon or metres, is taken only when it is finite and plausible
  // for its kind (an angle within one turn, a distance above 0 and below 100 km, a height
  // within ±1000 m); otherwise the line is reported with why (after `quoi`, "mot 21" for
  // instance) and the result is false.
  bool Plausible(Genre_Valeur genre, double valeur, const std::string& quoi = {});

  // The line goes to the file's account: "Erreur de lecture ligne %d : %s" with the line,
  // and an explanation when one is given.
  void Signale(const std::string& explication = {});
  void Signale_Texte(const std::string& texte);
  // A line or a word that the reader cannot use: counted under `motif` ("lignes …",
  // "mots …"), and the account of the file gives each count once, with the first line.
  void Ignore(const std::string& motif);

  // A station record: the name (file bytes) goes to the point list, a station node is
  // added and becomes current, and the search for the other face starts under it.
  void Station(const std::string& nom);
  // The station being filled is complete: when none of its measurements opens a round
  // with a horizontal direction, the first one this run made with a horizontal direction
  // does (`Reference`), so that its export gives the adjustment a round there. The run
  // calls it at its end; a station record calls it for the station before.
  void Ferme_Station();
  // Stores one face observation; false when it is left out (reported): there is no
  // current station node, a height is not plausible or the prism constant is beyond 32
  // bits. A reading that is not plausible is reported and left out of the observation. The
  // faces pair when the stored target names match in full and the face's slot is free in
  // all three blocks.
  bool RangeMesure(const Observation_Face& o);
  // A name read from the file (bytes, in full): one whose first 8 characters are those of
  // another point is reported, since the records and the export hold both under the same
  // name. `Point` also adds it to the point list.
  void Nom_Lu(const std::string& nom);
  void Point(const std::string& nom);

  Carnet& Donnees() { return c_; }
  const std::filesystem::path& Fichier() const { return fichier_; }

  std::string LigneCourante;
  int32_t NumeroLigne = 0;
  bool Arret = false;  // a reader asks to end the whole run (a file of another kind)
  // Readers of files without a header: a file that gives nothing is told to the person,
  // in case it is of another format.
  bool Signale_Si_Vide = false;

 private:
  Carnet& c_;
  Interface_Carnex& ui_;
  plateforme::Lecteur_Lignes lecteur_;
  std::filesystem::path fichier_;
  std::string nom_fichier_;
  std::vector<std::string> compte_;
  std::unordered_map<std::string, std::string> coupes_;  // a name's first 8 bytes -> the name
  std::set<std::pair<std::string, std::string>> homonymes_;  // pairs already reported
  std::array<bool, 3> precision_nulle_{};  // already reported in this file
  struct Ignorees {
    std::string motif;
    int nombre, premiere;
  };
  std::vector<Ignorees> ignorees_;
  size_t ajouts_ = 0;  // stations and measurements the file gave
  size_t mesures_ = 0, lectures_ = 0;  // the measurements it made and the readings it stored
  Noeud* debut_recherche_ = nullptr;  // the station whose targets are the first candidates
  std::vector<TMesure*> nouvelles_;   // the measurements this run made in the station being filled
};

// A reader of one file, over the framework; the run calls it for each file after opening.
// It returns false when the file was not read (its dialog closed, or a file of another
// kind).
using Lecteur_Fichier = std::function<bool(Import_Fichiers&)>;
// Runs a reader over every file in order, while no reader stops the run.
void Importe(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers,
             const Lecteur_Fichier& lecteur);

// The readers of the five instrument formats.
void ImporteDC(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers);
void ImporteSDR(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers);
void ImporteGSI(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers);
void ImporteGDM(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers);
void ImporteGTS(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers);
