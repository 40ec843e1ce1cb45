// For tests only: a failure forced at one step of a Fichier_Sortie, as a full disk, a lost
// device or a folder that refuses the rename would give it, so that every writer of the
// programs can be seen to keep the old file and to say that it failed. A test installs an
// object that each Fichier_Sortie asks before every step of the file it writes; nothing in
// the programs installs one, and nothing they read can: without one, each step costs the
// test of a null pointer.
#pragma once

#include <filesystem>

namespace plateforme::essais {

enum class Etape_Sortie {
  Creation,   // the temporary file is created
  Ecriture,   // one call of Ecrit or Ecrit_Ligne
  Vidage,     // the buffered bytes go to the file
  Fermeture,  // the temporary file is closed
  Renommage,  // the temporary file replaces the named one
};

class Panne_Sortie {
 public:
  virtual ~Panne_Sortie() = default;
  // True to make `etape` fail for the file that will be named `chemin`, whose bytes are
  // written to `temporaire` (empty before its creation). At Renommage the temporary file is
  // closed and holds all that was written.
  virtual bool Echoue(Etape_Sortie etape, const std::filesystem::path& chemin,
                      const std::filesystem::path& temporaire) = 0;
};

// Installs `panne` for every Fichier_Sortie of the process (nullptr: none). The object
// must outlive its installation.
void Installe_Panne_Sortie(Panne_Sortie* panne);

}  // namespace plateforme::essais
