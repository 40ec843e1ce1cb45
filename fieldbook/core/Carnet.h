// The data of one run of the field book, and the only way its core reaches the person.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Arbre.h"
#include "Dialogues.h"
#include "Garde_Sorties.h"
#include "Traitement.h"

inline constexpr const char* Titre_Carnex = "Saisie d'observations topographiques";

// The edits of the entry form that write into the entry buffer.
enum class Champ : int {
  ha, hv, HorCG, HorCD, HPrec1, Hprec2, VertCG, VertCD, VPrec1, VPrec2,
  DMesure1, DMesure2, DMesure3, CstePrisme, DPrec1, DPrec2, Nombre
};
inline constexpr int Nombre_Champs = static_cast<int>(Champ::Nombre);

// What the entry form shows; the window copies it into its controls after each command
// of the core and hands back what the person types.
struct Formulaire {
  std::string Station, Vise;
  std::array<std::string, Nombre_Champs> Textes{};
  // Typed into by the person since the measurement was opened or the form cleared.
  std::array<bool, Nombre_Champs> Edite{};
  // Holds a number that does not convert: the buffer kept its previous value.
  std::array<bool, Nombre_Champs> Invalide{};
  Etiquettes_Resultat Resultats;
  bool Reference = false;
  int32_t DType = 0;        // 0 "Pente", 1 "Horizontale", -1 none selected
  double DateMesure = 0;    // the date picker's day

  std::string& Texte(Champ c) { return Textes[static_cast<int>(c)]; }
  const std::string& Texte(Champ c) const { return Textes[static_cast<int>(c)]; }
};

enum class Reponse { Oui, Non, Annuler };

// What a file of a sitting is to its guard: a field book loaded or saved, an observation
// file exported. Neither is ever written over the other.
enum Sorte_Fichier : plateforme::Garde_Sorties::Sorte { Fichier_Imprime = 1, Fichier_Export };
inline constexpr const char* rsexportsurimprime =
    "Le fichier d'observations %s remplacerait l'imprimé %s, chargé ou enregistré pendant cette séance : "
    "choisissez un autre nom";
inline constexpr const char* rsimprimesurexport =
    "L'imprimé %s remplacerait le fichier d'observations %s, exporté pendant cette séance : choisissez un autre nom";

class Interface_Carnex {
 public:
  virtual ~Interface_Carnex() = default;
  // A message box with an OK button under the program's title, which reports an error or a
  // refusal (the window shows it with the warning icon).
  virtual void Boite_Message(const std::string& texte) = 0;
  // A question with the buttons Oui and Non under the title "Confirmation".
  virtual bool Confirmation(const std::string& texte) = 0;
  // The same under the title "Avertissement".
  virtual bool Avertissement(const std::string& texte) = 0;
  // One box that lists the lines of a file that could not be used.
  virtual void Compte_Rendu(const std::string& texte, const std::vector<std::string>& lignes) = 0;
  // The import-precision dialog, preset as `saisie` says. True when it was left by its OK
  // button with valid numbers, which are then in `precisions`; false when it was closed.
  virtual bool Dialogue_Import(Saisie_Import& saisie, Precisions_Import& precisions) = 0;
};

// Everything of one run: the tree, the point list, the entry buffer and the form, the
// tolerances and import precisions, and the state of the entry.
struct Carnet {
  explicit Carnet(Comparaison_Noms comparaison = {}) : ListePoints(std::move(comparaison)) {}
  Carnet(const Carnet&) = delete;
  Carnet& operator=(const Carnet&) = delete;

  Arbre_Mesures ListeMesures;
  Liste_Points ListePoints;
  TMesure MesureCourante;                    // the entry buffer
  TMesure* MesureImport = &MesureCourante;   // the record an importer is filling
  Formulaire Form;

  Tolerances Tol;
  Precisions_Import Precisions;

  Noeud* NoeudStation = nullptr;    // under which new measurements go
  Noeud* NoeudSelection = nullptr;  // the node last opened from the tree
  bool EnModification = false;
  bool MesureValidee = true;
  bool ImprimeEnregistre = true;    // nothing typed, imported or changed since the last save

  std::string Repertoire;           // the working folder, without a trailing separator
  // The field books loaded or saved and the observation files exported in this sitting.
  plateforme::Garde_Sorties Garde;

  // Whether the current station node is that of `station` (its name as typed or read).
  bool Est_Station_Courante(const std::string& station) const {
    return NoeudStation && NoeudStation->Texte == station;
  }
  // The station node under which a new measurement of `station` goes: the current one
  // when its text is that name, else a new station node of that text at the end of the
  // tree, which becomes current. A measurement is never filed under the node of another
  // station, so that a station edit or a renaming reaches every record of its station
  // through the nodes.
  Noeud& Station_De(const std::string& station);
  // Deletes a node (and its children), clearing every reference to what goes.
  void Supprime_Noeud(Noeud& n);
  // Deletes every node, from the last to the first.
  void Vide_Arbre();
  // The person clicked into a reading: a change is pending in the open measurement.
  void Invalidation() { MesureValidee = false; }
  // Before `chemin` is written as a file of kind `sorte`: false when the guard refuses it
  // (a box names both files) or when the person keeps the existing file it would replace.
  bool Accepte_Sortie(Interface_Carnex& ui, const std::filesystem::path& chemin, Sorte_Fichier sorte);

 private:
  // Clears every reference to a node that is being deleted.
  void Oublie(const Noeud& parti);
};
