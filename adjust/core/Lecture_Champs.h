// What the readers of the adjustment program share once a line is cut into fields: the
// conversion of a field with its read error, the lookup of a point by name while the
// name index exists, and the coordinate listing's line of a point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Fichiers.h"
#include "Globales.h"

// Field `champ` (1-based) of the current line as an integer, a 64-bit or a 32-bit real
// (a number beyond the range of a float does not convert either). False when it does not
// convert.
bool Entier_Champ(const Donnees& d, int32_t champ, int32_t& v);
bool Reel_Champ(const Donnees& d, int32_t champ, double& v);
bool Reel32_Champ(const Donnees& d, int32_t champ, float& v);
// The same of a line's own fields.
bool Entier_Champ(const std::vector<std::string>& champs, int32_t champ, int32_t& v);
bool Reel_Champ(const std::vector<std::string>& champs, int32_t champ, double& v);
bool Reel32_Champ(const std::vector<std::string>& champs, int32_t champ, float& v);

// A number field read into `v`; a field error of `fichier` when it does not convert (the
// value is then 0).
void Reel_Ou_Erreur(Donnees& d, const std::string& fichier, int32_t ligne, int32_t champ, double& v);
void Reel32_Ou_Erreur(Donnees& d, const std::string& fichier, int32_t ligne, int32_t champ, float& v);

// The number of the point named `nom` (cut to 8), 0 when unknown or once the index is freed.
int32_t Numero_Point(const Donnees& d, std::string_view nom);

// The line of point `p` (the last one stored) in the coordinate listing, counted for the
// pagination.
void Liste_Point(Donnees& d, const Type_Point& p);

// A text file read line by line into the shared line and fields, with its own line
// counter and one line read ahead, so that a reader knows whether the line it holds is the
// last one. Numbers can also be taken one by one across lines ("bare" numbers).
class Fichier_Texte {
 public:
  // `sorte`: what the file is to the run's guard (a frame file is read to be rewritten).
  Fichier_Texte(Donnees& d, std::string nom, plateforme::Garde_Sorties::Sorte sorte = plateforme::Garde_Sorties::Lecture)
      : d_(d), nom_(std::move(nom)), sorte_(sorte) {}
  // Ouvre_Fichier: false, after its message, when the file cannot be opened.
  bool Ouvre();
  // The next line into Ligne and Champs; false at the end of the file. The fields taken
  // one by one (below) start after it.
  bool Ligne_Suivante();
  // True when no line follows the one just read.
  bool Fin() const { return !a_suivante_; }
  // The next field, on the line that it is reading or on the lines that follow; false at
  // the end.
  bool Champ_Suivant(std::string& champ);
  // The rest of the line is not read.
  void Saute_Reste() { position_ = Consommee; }
  // A bare integer: the next field, then the rest of its line skipped. A field that is no
  // integer, or the end of the file, is a read error of its line.
  bool Entier_Nu(int32_t& v);
  // Closes; a failing read is a read error of the line that was due.
  void Ferme();
  int32_t Numero() const { return numero_; }  // the line just read, from 1
  int32_t Nombre() const { return static_cast<int32_t>(d_.Champs.size()); }
  const std::string& Nom() const { return nom_; }

 private:
  static constexpr size_t Consommee = static_cast<size_t>(-1);
  bool Lit();
  void Lit_Avance();
  Donnees& d_;
  std::string nom_;
  plateforme::Garde_Sorties::Sorte sorte_;
  plateforme::Lecteur_Lignes fichier_;
  std::string suivante_;
  bool a_suivante_ = false;
  int32_t numero_ = 0;
  size_t position_ = Consommee;  // next field of the current line for Champ_Suivant
};
