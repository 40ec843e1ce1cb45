// The station/target tree of the field book and the sorted list of point names.
//
// Level 0 holds one node per station set-up (no measurement), level 1 one node per target,
// owning its measurement. Tree order (each station node followed by its measurements) is
// the field-book order in which the file and the export walk the measurements.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Traitement.h"

struct Noeud {
  uint64_t Id = 0;       // unique for the run, never reused
  std::string Texte;     // the name as typed or read (UTF-8)
  Noeud* Parent = nullptr;
  std::unique_ptr<TMesure> Mesure;  // measurement nodes only
  std::vector<std::unique_ptr<Noeud>> Enfants;
  bool Deplie = false;

  bool Est_Station() const { return Parent == nullptr; }
};

// What the window of the tree follows; every change of the tree is told here.
class Observateur_Arbre {
 public:
  virtual ~Observateur_Arbre() = default;
  virtual void Noeud_Ajoute(const Noeud& n) = 0;          // appended as last of its level
  virtual void Noeud_Supprime(const Noeud& n) = 0;        // before it and its children go
  virtual void Texte_Change(const Noeud& n) = 0;
  virtual void Depliage_Change(const Noeud& n, bool tous) = 0;  // tous: its descendants too
};

class Arbre_Mesures {
 public:
  Arbre_Mesures() = default;
  Arbre_Mesures(const Arbre_Mesures&) = delete;
  Arbre_Mesures& operator=(const Arbre_Mesures&) = delete;

  void Observe(Observateur_Arbre* o) { observateur_ = o; }

  Noeud& Ajoute_Station(std::string texte);
  Noeud& Ajoute_Mesure(Noeud& station, std::string texte, std::unique_ptr<TMesure> m);
  // Deletes the node with its children (their measurements with them). `avant` is told
  // of every node that goes, children first.
  void Supprime(Noeud& n, const std::function<void(const Noeud&)>& avant = {});
  void Change_Texte(Noeud& n, std::string texte);
  void Deplie(Noeud& n, bool deplie, bool tous = false);
  void Supprime_Tout(const std::function<void(const Noeud&)>& avant = {});  // from the last node to the first

  const std::vector<std::unique_ptr<Noeud>>& Stations() const { return stations_; }
  bool Vide() const { return stations_.empty(); }
  size_t Nombre_Mesures() const;
  // The node that follows n in tree order, nullptr after the last.
  Noeud* Suivant(const Noeud& n) const;
  // Calls f on every node in tree order.
  template <class F>
  void Parcours(F&& f) const {
    for (const auto& s : stations_) {
      f(*s);
      for (const auto& m : s->Enfants) f(*m);
    }
  }
  // Position of a station node among the top-level nodes.
  size_t Rang_Station(const Noeud& station) const;

 private:
  std::vector<std::unique_ptr<Noeud>> stations_;
  uint64_t prochain_ = 1;
  Observateur_Arbre* observateur_ = nullptr;
};

// Orders two names (UTF-8) as the platform sorts text: negative, 0 or positive. The window
// gives a collator of the system's locale, case-sensitive.
using Comparaison_Noms = std::function<int(const std::string&, const std::string&)>;

// Every station and target name entered, loaded or imported, as typed (not cut): sorted by
// the comparison, each text once (equal texts, case-sensitively, are not added again).
class Liste_Points {
 public:
  explicit Liste_Points(Comparaison_Noms comparaison = {});
  void Ajoute(const std::string& nom);
  void Retire(const std::string& nom);
  bool Contient(const std::string& nom) const;
  const std::vector<std::string>& Noms() const { return noms_; }
  size_t Taille() const { return noms_.size(); }
  // Grows at every change, so that the list box knows when to be rebuilt.
  uint64_t Version() const { return version_; }

 private:
  Comparaison_Noms comparaison_;
  std::vector<std::string> noms_;
  uint64_t version_ = 0;
};
