// Files as the programs see them: names follow Windows rules (case-insensitive, '\' or
// '/' as folder separator), input is read as 8-bit bytes line by line, text output ends
// its lines with CR LF and replaces the old file only once it is complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plateforme {

namespace fs = std::filesystem;

// A name written with '\' or '/' (and possibly a drive "X:"), taken against `base` when
// relative, and each component looked up case-insensitively (ASCII letters) where the
// exact name does not exist. Components that do not exist are kept as written.
fs::path Resout_Nom(const fs::path& base, std::string_view nom);

// The full name of `nom` against `base`, lexically normalised, as a text for messages.
std::string Nom_Complet(const fs::path& base, std::string_view nom);

// The same file as Windows sees it: the same name but for the case of its letters, or the
// same existing file under two names (links seen through).
bool Meme_Fichier(const fs::path& a, const fs::path& b);
// Two names typed against `base` that designate one file; an empty name designates none.
bool Meme_Fichier(const fs::path& base, std::string_view a, std::string_view b);

bool Fichier_Existe(const fs::path& base, std::string_view nom);  // a regular file
bool Dossier_Existe(const fs::path& base, std::string_view nom);

// Parts of a name written in either convention: the folder (up to and without its last
// separator), the file part, and the extension (with its '.', empty when none).
std::string Partie_Dossier(std::string_view nom);
std::string Partie_Fichier(std::string_view nom);
std::string Extension(std::string_view nom);
std::string Sans_Extension(std::string_view nom);

// Reads a text file line by line as bytes. A line ends at CR LF, LF or a lone CR (files
// made on Windows, Unix or old Macintosh systems); the last line may have no end. A line over `Longueur_Maximale` bytes is an
// error (a device or a pipe would otherwise give one endless line).
class Lecteur_Lignes {
 public:
  static constexpr size_t Longueur_Maximale = 16u << 20;

  Lecteur_Lignes() = default;
  ~Lecteur_Lignes();
  Lecteur_Lignes(const Lecteur_Lignes&) = delete;
  Lecteur_Lignes& operator=(const Lecteur_Lignes&) = delete;

  bool Ouvre(const fs::path& chemin);  // false when it is not a readable regular file
  bool Ouvert() const { return fichier_ != nullptr; }
  // Next line into `ligne`; false at the end of the file or on an error (see Erreur()).
  bool Lit_Ligne(std::string& ligne);
  bool Erreur() const { return erreur_; }
  bool Trop_Longue() const { return trop_longue_; }
  void Ferme();

 private:
  bool Remplit();

  std::FILE* fichier_ = nullptr;
  std::string tampon_;
  size_t position_ = 0;
  bool fin_ = false;
  bool erreur_ = false;
  bool trop_longue_ = false;
};

// A text file being written. Lines are ended by CR LF. The data go to a temporary file
// in the same folder, which replaces the named file only when Ferme() succeeds; a file
// that is dropped (destroyed without Ferme) leaves the old file untouched.
class Fichier_Sortie {
 public:
  Fichier_Sortie() = default;
  ~Fichier_Sortie();
  Fichier_Sortie(const Fichier_Sortie&) = delete;
  Fichier_Sortie& operator=(const Fichier_Sortie&) = delete;

  // Creates the temporary file; false when the folder cannot be written.
  bool Cree(const fs::path& chemin);
  bool Ouvert() const { return fichier_ != nullptr; }
  void Ecrit(std::string_view texte);        // bytes as they are
  void Ecrit_Ligne(std::string_view texte);  // texte + CR LF
  // Flushes, closes and renames over the named file. False (and the old file kept) on any
  // write failure. Closing a file that is not open does nothing and succeeds.
  bool Ferme();
  void Abandonne();  // drops the temporary file
  const fs::path& Chemin() const { return chemin_; }

 private:
  std::FILE* fichier_ = nullptr;
  fs::path chemin_, temporaire_;
  bool erreur_ = false;
};

// Guard against include cycles: the files being read, by resolved path. Entre_Fichier is
// false when `chemin` is already being read (the include would never end); the same file
// read twice one after the other is legal.
class Pile_Fichiers {
 public:
  bool Entre_Fichier(const fs::path& chemin);
  void Sort_Fichier();
  bool Vide() const { return pile_.empty(); }

 private:
  std::vector<fs::path> pile_;
};

// Whole-file helpers for small files.
bool Lit_Tout(const fs::path& chemin, std::string& contenu);
bool Ecrit_Tout(const fs::path& chemin, std::string_view contenu);  // through Fichier_Sortie

}  // namespace plateforme
