// What the tests of the approximate-coordinates program share: the scratch folder of the
// adjustment's tests and an interface that records the account, the message boxes and the
// list of departure points.
#pragma once

#include <string>
#include <vector>

#include "Global.h"
#include "Interface_Zav.h"
#include "Outils_Test.h"

struct Ligne_Compte {
  std::string texte;
  int32_t couleur;
  bool operator==(const Ligne_Compte&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Ligne_Compte& l) {
  return o << "{" << l.couleur << ", \"" << l.texte << "\"}";
}

class Interface_Zav_Test : public zav::Interface_Zav {
 public:
  std::vector<Ligne_Compte> Compte;
  std::vector<std::string> Boites;
  std::vector<std::string> Departs;
  int Vidages = 0;

  void Affiche(const std::string& texte, int32_t couleur) override { Compte.push_back({texte, couleur}); }
  void Boite_Message(const std::string& texte) override { Boites.push_back(texte); }
  // A question is noted with the message boxes and takes the next answer (none: "Non").
  std::vector<bool> Reponses;
  bool Question(const std::string& texte) override {
    Boites.push_back(texte);
    if (Reponses.empty()) return false;
    const bool r = Reponses.front();
    Reponses.erase(Reponses.begin());
    return r;
  }
  void Vide_Departs() override {
    Departs.clear();
    ++Vidages;
  }
  void Ajoute_Depart(const std::string& nom) override { Departs.push_back(nom); }

  // The lines of one colour.
  std::vector<std::string> Lignes(int32_t couleur) const {
    std::vector<std::string> r;
    for (const auto& l : Compte)
      if (l.couleur == couleur) r.push_back(l.texte);
    return r;
  }
};
