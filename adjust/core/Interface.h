// The only way the core of the adjustment program reaches the person: the main window
// implements it, tests replace it.
#pragma once

#include <string>
#include <vector>

struct Donnees;

// What the review of residuals asks for after a series of iterations.
enum class Choix_Revue { Accepter, Recalculer };

class Interface_Quilom {
 public:
  virtual ~Interface_Quilom() = default;

  // A message box with an OK button, which reports an error or a refusal (the window shows
  // it with the warning icon); returns when the person has closed it.
  virtual void Boite_Message(const std::string& texte) = 0;
  // The message window of a run, shown modally with its lines.
  virtual void Montre_Messages(const std::vector<std::string>& lignes) = 0;
  // Panel `numero` of the status bar, repainted at once: 0 to 3 the counts of points and
  // observations, the iteration and sigma nought; 4 the stage of the run and how far it is.
  virtual void Panneau(int numero, const std::string& texte) = 0;
  // Lets pending events through (the run calls it between the steps of its long stages).
  // True when a close of the main window was asked.
  virtual bool Pompe() = 0;
  // The review of the residuals: the person may exclude or restore measures.
  virtual Choix_Revue Revue_Residus(Donnees& d) = 0;
};
