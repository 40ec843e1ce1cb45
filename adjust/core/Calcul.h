// The road of one adjustment run: from the three file names to the closed listing.
#pragma once

#include <string>

#include "Globales.h"
#include "Interface.h"

// What the main window gives a run: its three edits and four check boxes.
struct Demande_Calcul {
  std::string Coordonnees;
  std::string Observations;
  std::string Sortie;
  bool Compenser = true;
  bool Inverser = false;
  bool SauveInverse = false;
  bool Simuler = false;
};

enum class Statut_Calcul {
  Refuse,              // a file is missing or an output would replace a file: nothing was done, the window stays idle
  Termine,             // the run went to its end
  Erreur_Donnees,      // errors in the data stopped the run after the messages were shown
  Erreur_Entree_Sortie,// the project file or the listing could not be written
  Annule,              // the main window was closed before the run's end: the previous listing stays, no output written
  Ecriture_Manquee,    // the run went to its end, but an output could not be written
  Non_Converge,        // the run went to its end and wrote its results, but its last series did not converge
};

// The handler of the button "calcul". The window closes after every status but Refuse and
// an input/output error; nothing here ends the process. A run that leaves the window open
// leaves DossierCourant as it found it.
Statut_Calcul BBCalculClick(Donnees& d, Interface_Quilom& ui, const Demande_Calcul& demande);

// After a run: whether the window stays open for the person to correct the names (a run
// refused before it started), else the code the program ends with (1 when the data
// stopped the run, when it was stopped before its end, when its adjustment did not
// converge, or when a file could not be written, the project file and the listing
// included; 0 otherwise).
bool Fenetre_Reste_Ouverte(Statut_Calcul statut);
int Code_Sortie(Statut_Calcul statut);

// Shows the message window when it holds lines, then forgets them.
void Affiche_Messages(Donnees& d, Interface_Quilom& ui);
