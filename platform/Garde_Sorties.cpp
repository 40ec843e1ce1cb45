/*
 * Keeps one Ensemble_Fichiers for each kind, plus the list of outputs accepted by Sortie, so that
 * Revoit can check them again once more files have been read. Contenu_Avant keeps a file's bytes
 * so that they can be put back.
 */
#include "Garde_Sorties.h"

#include <system_error>
#include <utility>

#include "Formate.h"

namespace plateforme {

void Garde_Sorties::Efface() {
  ensembles_.clear();
  sorties_.clear();
}

Ensemble_Fichiers& Garde_Sorties::Ensemble(Sorte sorte) {
  for (auto& [s, e] : ensembles_)
    if (s == sorte) return e;
  // A kind's set is made the first time that kind is met, which fixes the order in which Autre
  // searches the sets.
  return ensembles_.emplace_back(sorte, Ensemble_Fichiers{}).second;
}

void Garde_Sorties::Lit(const fs::path& chemin, Sorte sorte) { Ensemble(sorte).Ajoute(chemin); }

// Searches every set except the one of `sorte`, in the order the kinds were met, and gives the
// name from the first set that holds the file.
const fs::path* Garde_Sorties::Autre(const fs::path& chemin, Sorte sorte) const {
  for (const auto& [s, e] : ensembles_)
    if (s != sorte)
      if (const fs::path* connu = e.Cherche(chemin)) return connu;
  return nullptr;
}

std::string Garde_Sorties::Message(std::string_view modele, const fs::path& sortie, const fs::path& autre) {
  return Formate(modele, {sortie.lexically_normal().string(), autre.lexically_normal().string()});
}

std::string Garde_Sorties::Sortie(const fs::path& chemin, Sorte sorte, std::string_view modele) {
  if (const fs::path* autre = Autre(chemin, sorte)) return Message(modele, chemin, *autre);
  // Ajoute is false for an output already known, so asking twice for one output records it in
  // sorties_ only once.
  if (Ensemble(sorte).Ajoute(chemin)) sorties_.push_back({chemin, sorte, std::string(modele)});
  return {};
}

std::string Garde_Sorties::Remplacerait(const fs::path& chemin, Sorte sorte, std::string_view modele) const {
  const fs::path* autre = Autre(chemin, sorte);
  return autre ? Message(modele, chemin, *autre) : std::string();
}

Garde_Sorties::Refus Garde_Sorties::Revoit() const {
  for (const Sortie_Connue& s : sorties_)
    if (const fs::path* autre = Autre(s.chemin, s.sorte)) return {Message(s.modele, s.chemin, *autre), s.sorte};
  return {};
}

bool Garde_Sorties::Connu(const fs::path& chemin, Sorte sorte) const {
  for (const auto& [s, e] : ensembles_)
    if (s == sorte) return e.Contient(chemin);
  return false;
}

Contenu_Avant::Contenu_Avant(fs::path chemin) : chemin_(std::move(chemin)) {
  // existait_ is simply whether Lit_Tout succeeded; when it fails, Rend removes the file instead
  // of writing it back.
  existait_ = Lit_Tout(chemin_, contenu_);
}

bool Contenu_Avant::Rend() const {
  if (existait_) return Ecrit_Tout(chemin_, contenu_);
  std::error_code ec;
  // fs::remove reports no error when the file is already gone, so Rend also succeeds when the run
  // never wrote it.
  fs::remove(chemin_, ec);
  return !ec;
}

}  // namespace plateforme
