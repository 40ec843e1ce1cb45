// The only way the core of the approximate-coordinates program reaches the person: the main
// window implements it, tests replace it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zav {

class Interface_Zav {
 public:
  virtual ~Interface_Zav() = default;

  // Appends `texte` (UTF-8) as one line of the account, in colour 0 black, 1 red, 2 green.
  virtual void Affiche(const std::string& texte, int32_t couleur) = 0;
  // A message box with an OK button, which reports an error or a refusal (the window shows
  // it with the warning icon); returns when the person has closed it.
  virtual void Boite_Message(const std::string& texte) = 0;
  // A question with the buttons "Oui" and "Non"; true for "Oui".
  virtual bool Question(const std::string& texte) = 0;
  // The list of departure points: emptied at each loading, then one name per point line
  // of the coordinate file. Texts are in UTF-8 (names read from files are turned from their
  // Windows-1252 bytes).
  virtual void Vide_Departs() = 0;
  virtual void Ajoute_Depart(const std::string& nom) = 0;
  // Lets the window's pending events through: the computation from a departure point calls
  // it at most every Intervalle_Pompe, so that the window repaints and hears the person
  // well within half a second. True when the person asked to stop ("Terminer", or the
  // window's close): the computation then returns at once. A stand-in without a window
  // lets nothing through.
  virtual bool Pompe() { return false; }
};

// The least time between two passes of the window's events during a computation.
inline constexpr std::chrono::milliseconds Intervalle_Pompe{50};

}  // namespace zav
