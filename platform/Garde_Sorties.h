// The one answer of the three programs to "would this output replace a file that the person
// keeps?". A run (or a sitting of the field book) tells the guard every file it opens for
// reading, and asks it for each of its outputs before that output replaces an existing file.
// Files are known by what they are, whatever the name that reaches them: another case of its
// letters, a link, a hard link (Ensemble_Fichiers).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Fichiers.h"

namespace plateforme {

// The question asked before a file named in a dialog replaces an existing one ("%s": its
// full name).
inline constexpr const char* Question_Remplacement = "Le fichier %s existe déjà : le remplacer ?";

class Garde_Sorties {
 public:
  // What a file is to the run: 0 a file read; each program numbers the kinds of its outputs
  // from 1. An output may replace a file only when that file is known under the output's own
  // kind and no other: the same output written again, or a file read under that kind because
  // the output rewrites it in place.
  using Sorte = int;
  static constexpr Sorte Lecture = 0;

  // An output that would now replace a file read.
  struct Refus {
    std::string Message;  // empty when there is none
    Sorte Sortie = Lecture;
    bool Refuse() const { return !Message.empty(); }
  };

  // The files of the last run are forgotten.
  void Efface();

  // A file the run opens for reading. With the kind of an output: a file read that this
  // output rewrites in place.
  void Lit(const fs::path& chemin, Sorte sorte = Lecture);

  // Before the output `chemin` of kind `sorte` (not Lecture) replaces an existing file: empty
  // when it would replace no file known under another kind, and from then on the output is
  // known; otherwise `modele` with, for its "%s" in order, the full name of the output and
  // that of the file it would replace (the name it was read or written under).
  std::string Sortie(const fs::path& chemin, Sorte sorte, std::string_view modele);
  // The same answer, the output not taken as known (for an output that may yet not be
  // written).
  std::string Remplacerait(const fs::path& chemin, Sorte sorte, std::string_view modele) const;

  // Once more files were read: the first output known (in the order they were asked for)
  // that would now replace one of them, with its message.
  Refus Revoit() const;

  // `chemin` is known under the kind `sorte`.
  bool Connu(const fs::path& chemin, Sorte sorte) const;
  // The output `chemin` of kind `sorte` would now be refused: the file is known under
  // another kind, whichever (a file read, a frame file read to be rewritten, another
  // output). An output written before the files it could replace were all known (the
  // project, before the includes are read) gives that file back its bytes then.
  bool Refuserait(const fs::path& chemin, Sorte sorte) const { return Autre(chemin, sorte) != nullptr; }

 private:
  struct Sortie_Connue {
    fs::path chemin;
    Sorte sorte;
    std::string modele;
  };

  // The name of a file known under another kind than `sorte` that `chemin` designates.
  const fs::path* Autre(const fs::path& chemin, Sorte sorte) const;
  Ensemble_Fichiers& Ensemble(Sorte sorte);
  static std::string Message(std::string_view modele, const fs::path& sortie, const fs::path& autre);

  // One set a kind, in the order the kinds were met (a handful).
  std::vector<std::pair<Sorte, Ensemble_Fichiers>> ensembles_;
  std::vector<Sortie_Connue> sorties_;
};

// The bytes of a file as they were before a run wrote it, so that they can be given back
// when the run finds that it read that file (an included file).
class Contenu_Avant {
 public:
  explicit Contenu_Avant(fs::path chemin);
  // The file as it was: its old bytes written back (through Fichier_Sortie), or the file
  // removed when there was none. False when that failed.
  bool Rend() const;

 private:
  fs::path chemin_;
  bool existait_ = false;
  std::string contenu_;
};

}  // namespace plateforme
