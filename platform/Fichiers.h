// Files as the programs see them: names follow Windows rules (case-insensitive, '\' or
// '/' as folder separator), input is read as 8-bit bytes line by line, text output ends
// its lines with CR LF and replaces the old file only once it is complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace plateforme {

namespace fs = std::filesystem;

// The entries of folders, listed once each, for the many lookups of names written in
// another case while a set of input files is read. Entries created after a folder was
// listed are not seen: keep one only for the time of one reading.
class Cache_Noms {
 public:
  // The entry of `dossier` whose name is `nom` but for the case of ASCII letters (the
  // first such entry of the listing); empty when there is none.
  std::string Cherche(const fs::path& dossier, std::string_view nom);

 private:
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> dossiers_;
};

// A name written with '\' or '/' (and possibly a drive "X:"), taken against `base` when
// relative, and each component looked up case-insensitively (ASCII letters) where the
// exact name does not exist. Components that do not exist are kept as written. With a
// cache, each folder is listed once for all the lookups made through it.
fs::path Resout_Nom(const fs::path& base, std::string_view nom, Cache_Noms* cache = nullptr);

// What names one file for Windows: the full name through links, lexically normal, its
// ASCII letters in lower case. Two names of one file that differ only by the case of
// their letters, or that reach it through symbolic links, give the same key.
std::string Cle_Fichier(const fs::path& chemin);

// A set of files known by what they are rather than by how they were named: by their
// key, and, for a file with several hard links, by asking the file system. Looking a
// file up costs one key and no walk through the set.
class Ensemble_Fichiers {
 public:
  // Adds `chemin`; false (nothing added) when the file is already in the set.
  bool Ajoute(const fs::path& chemin);
  // Removes the file added last under the key of `chemin`, if any.
  void Retire(const fs::path& chemin);
  // The path under which the file of `chemin` was added; nullptr when it is not in the set.
  const fs::path* Cherche(const fs::path& chemin) const;
  bool Contient(const fs::path& chemin) const { return Cherche(chemin) != nullptr; }
  bool Vide() const { return cles_.empty(); }
  size_t Taille() const { return cles_.size(); }
  void Efface();

 private:
  std::string Cle(const fs::path& chemin) const;
  const fs::path* Cherche_Cle(const std::string& cle, const fs::path& chemin) const;

  std::unordered_map<std::string, fs::path> cles_;
  // Files with more than one hard link: no key tells that two such names are one file.
  std::vector<std::pair<std::string, fs::path>> liens_;
  // The keys of the folders met, by their full names.
  mutable std::unordered_map<std::string, std::string> dossiers_;
};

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
// The coordinate output file that both programs write for an output name: its extension
// replaced by ".new" (added when it has none).
std::string Nom_Fichier_New(std::string_view nom_sortie);

// Reads a text file line by line as bytes. A line ends at CR LF, at LF or at a lone CR
// (CR CR LF ends two lines); the last line may have no end. The UTF-8 byte-order mark
// (EF BB BF) that some editors write at the start of a file is dropped. A line over
// `Longueur_Maximale` bytes is an error (a device or a pipe would otherwise give one
// endless line). A file of up to `Taille_Lue_D_Un_Coup` bytes is read whole when it is
// opened and closed at once, so that a deep chain of included files holds no file open.
class Lecteur_Lignes {
 public:
  static constexpr size_t Longueur_Maximale = 16u << 20;
  static constexpr size_t Taille_Lue_D_Un_Coup = 64u << 20;
  static constexpr std::string_view Marque_Utf8 = "\xEF\xBB\xBF";

  // `d_un_coup`: the size up to which a file is read whole when it is opened (tests make it
  // small to reach the joins between reads).
  explicit Lecteur_Lignes(size_t d_un_coup = Taille_Lue_D_Un_Coup) : d_un_coup_(d_un_coup) {}
  ~Lecteur_Lignes();
  Lecteur_Lignes(const Lecteur_Lignes&) = delete;
  Lecteur_Lignes& operator=(const Lecteur_Lignes&) = delete;

  bool Ouvre(const fs::path& chemin);  // false when it is not a readable regular file
  bool Ouvert() const { return ouvert_; }
  // Next line into `ligne`; false at the end of the file or on an error (see Erreur()).
  bool Lit_Ligne(std::string& ligne);
  bool Erreur() const { return erreur_; }
  bool Trop_Longue() const { return trop_longue_; }
  void Ferme();

  // The whole file was read when it was opened (it is no longer than the size read at
  // once): its lines can then be taken as places in Contenu(), its bytes as they are.
  bool Entier() const { return ouvert_ && fin_ && !fichier_ && !erreur_; }
  // The next line as `longueur` bytes of Contenu() from `debut`, by the rules of Lit_Ligne.
  // Only for a file read whole (Entier()).
  bool Lit_Ligne(size_t& debut, size_t& longueur);
  const std::string& Contenu() const { return tampon_; }
  // The bytes of a file read whole, given away; the reader is closed.
  std::string Rend_Contenu();

 private:
  bool Remplit();
  // The next line as a place in tampon_ (valid until the next read).
  bool Ligne_Suivante(size_t& debut, size_t& longueur);

  size_t d_un_coup_;
  std::FILE* fichier_ = nullptr;
  std::string tampon_;
  size_t position_ = 0;
  bool ouvert_ = false;
  size_t attendus_ = 0;  // bytes the file still holds, by its size at opening
  bool fin_ = false;
  bool erreur_ = false;
  bool trop_longue_ = false;
  bool debut_ = true;  // no line read yet: a byte-order mark may stand first
};

// A text file being written. Lines are ended by CR LF. The data go to a temporary file
// in the same folder, "<name>.~ecriture-<process>-<number>.tmp", which replaces the named
// file only when Ferme() succeeds; a file that is dropped (destroyed without Ferme) leaves
// the old file untouched. One that a process ended by the system leaves behind is removed
// the next time a program writes in that folder (Nettoie_Temporaires). An old file
// that its user may not write (read-only) is never replaced: Windows would refuse the
// rename, and so does this class, when the file is created and again before the rename.
class Fichier_Sortie {
 public:
  Fichier_Sortie() = default;
  ~Fichier_Sortie();
  Fichier_Sortie(const Fichier_Sortie&) = delete;
  Fichier_Sortie& operator=(const Fichier_Sortie&) = delete;

  // Creates the temporary file; false when the folder cannot be written or the old file
  // is read-only.
  bool Cree(const fs::path& chemin);
  bool Ouvert() const { return fichier_ != nullptr; }
  void Ecrit(std::string_view texte);        // bytes as they are
  void Ecrit_Ligne(std::string_view texte);  // texte + CR LF
  // Flushes, closes and renames over the named file. False (and the old file kept) on any
  // write failure. Closing a file that is not open does nothing and succeeds.
  bool Ferme();
  void Abandonne();  // drops the temporary file
  const fs::path& Chemin() const { return chemin_; }
  // The last Cree or Ferme failed because the old file is read-only.
  bool Lecture_Seule() const { return lecture_seule_; }

 private:
  void Ecrit_Octets(std::string_view texte, bool fin_de_ligne);

  std::FILE* fichier_ = nullptr;
  fs::path chemin_, temporaire_;
  bool erreur_ = false;
  bool lecture_seule_ = false;
};

// Removes from `dossier` the temporary files of Fichier_Sortie that no one writes any more:
// those of a process that ended before renaming them (stopped by the system, a power cut).
// Fichier_Sortie does it the first time a process writes in a folder; a temporary file of a
// process that runs, or one still being written, is left alone.
void Nettoie_Temporaires(const fs::path& dossier);

// An existing file without its owner's write permission (on Windows, the read-only
// attribute).
bool Est_Lecture_Seule(const fs::path& chemin);

// Guard against include cycles: the files being read, known by what they are (whatever
// the case or the links of their names). Entre_Fichier is false when `chemin` is already
// being read (the include would never end); the same file read twice one after the other
// is legal. Entering and leaving cost no walk through the files being read.
class Pile_Fichiers {
 public:
  bool Entre_Fichier(const fs::path& chemin);
  void Sort_Fichier();
  bool Vide() const { return pile_.empty(); }

 private:
  std::vector<fs::path> pile_;
  Ensemble_Fichiers ouverts_;
};

// Whole-file helpers for small files.
bool Lit_Tout(const fs::path& chemin, std::string& contenu);
// True when the regular file `chemin` holds exactly `octets` (read by pieces, compared as
// they come).
bool Meme_Contenu(const fs::path& chemin, std::string_view octets);
bool Ecrit_Tout(const fs::path& chemin, std::string_view contenu);  // through Fichier_Sortie

}  // namespace plateforme
