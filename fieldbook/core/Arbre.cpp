/*
 * Keeps the two-level tree of station and measurement nodes, and the sorted list of point names.
 * Every change to the tree is reported to the observer when one is set. A deletion reports before
 * any node is freed, so the observer and the `avant` callback still see valid nodes and texts.
 * Node ids come from one counter that only grows. `Suivant` walks the same order as `Parcours`.
 * The name list bumps its version only when an insertion or removal really happens.
 */
#include "Arbre.h"

#include <algorithm>

Noeud& Arbre_Mesures::Ajoute_Station(std::string texte) {
  auto n = std::make_unique<Noeud>();
  // Stations and measurements draw from the same counter, which starts at 1, so no two nodes of a
  // run share an id.
  n->Id = prochain_++;
  n->Texte = std::move(texte);
  stations_.push_back(std::move(n));
  // The node lives on the heap behind its unique_ptr, so this reference stays valid when the
  // vector later reallocates.
  Noeud& r = *stations_.back();
  if (observateur_) observateur_->Noeud_Ajoute(r);
  return r;
}

Noeud& Arbre_Mesures::Ajoute_Mesure(Noeud& station, std::string texte, std::unique_ptr<TMesure> m) {
  auto n = std::make_unique<Noeud>();
  n->Id = prochain_++;
  n->Texte = std::move(texte);
  n->Parent = &station;
  // A null measurement becomes a default one, so every node built here owns a TMesure; the export
  // dereferences it without a check.
  n->Mesure = m ? std::move(m) : std::make_unique<TMesure>();
  station.Enfants.push_back(std::move(n));
  Noeud& r = *station.Enfants.back();
  if (observateur_) observateur_->Noeud_Ajoute(r);
  return r;
}

void Arbre_Mesures::Supprime(Noeud& n, const std::function<void(const Noeud&)>& avant) {
  // The observer is told first, while the node and its children still exist.
  if (observateur_) observateur_->Noeud_Supprime(n);
  for (const auto& e : n.Enfants)
    if (avant) avant(*e);
  if (avant) avant(n);
  // Erasing the owning pointer frees n, its children and their measurements, so n must not be used
  // afterwards.
  auto& freres = n.Parent ? n.Parent->Enfants : stations_;
  auto it = std::find_if(freres.begin(), freres.end(), [&](const auto& p) { return p.get() == &n; });
  if (it != freres.end()) freres.erase(it);
}

void Arbre_Mesures::Change_Texte(Noeud& n, std::string texte) {
  // Setting the same text again returns early, and the observer hears nothing.
  if (n.Texte == texte) return;
  n.Texte = std::move(texte);
  if (observateur_) observateur_->Texte_Change(n);
}

void Arbre_Mesures::Deplie(Noeud& n, bool deplie, bool tous) {
  n.Deplie = deplie;
  if (tous)
    for (auto& e : n.Enfants) e->Deplie = deplie;
  if (observateur_) observateur_->Depliage_Change(n, tous);
}

void Arbre_Mesures::Supprime_Tout(const std::function<void(const Noeud&)>& avant) {
  while (!stations_.empty()) {
    Noeud& s = *stations_.back();
    while (!s.Enfants.empty()) Supprime(*s.Enfants.back(), avant);
    Supprime(s, avant);
  }
}

size_t Arbre_Mesures::Nombre_Mesures() const {
  size_t n = 0;
  for (const auto& s : stations_) n += s->Enfants.size();
  return n;
}

size_t Arbre_Mesures::Rang_Station(const Noeud& station) const {
  for (size_t i = 0; i < stations_.size(); ++i)
    if (stations_[i].get() == &station) return i;
  // When the node is not found, this returns size(), so the `i + 1 < size` tests in `Suivant`
  // yield nullptr.
  return stations_.size();
}

Noeud* Arbre_Mesures::Suivant(const Noeud& n) const {
  if (n.Est_Station()) {
    if (!n.Enfants.empty()) return n.Enfants.front().get();
    size_t i = Rang_Station(n);
    return i + 1 < stations_.size() ? stations_[i + 1].get() : nullptr;
  }
  // A node with a parent is a measurement. For example, with stations A (m1, m2) and B,
  // `Suivant(m2)` is B, and `Suivant(B)` with no children is nullptr.
  const auto& freres = n.Parent->Enfants;
  for (size_t i = 0; i < freres.size(); ++i)
    if (freres[i].get() == &n) {
      if (i + 1 < freres.size()) return freres[i + 1].get();
      size_t s = Rang_Station(*n.Parent);
      return s + 1 < stations_.size() ? stations_[s + 1].get() : nullptr;
    }
  return nullptr;
}

Liste_Points::Liste_Points(Comparaison_Noms comparaison) : comparaison_(std::move(comparaison)) {
  // Without a comparison, names are ordered byte by byte.
  if (!comparaison_) comparaison_ = [](const std::string& a, const std::string& b) { return a.compare(b); };
}

void Liste_Points::Ajoute(const std::string& nom) {
  auto inferieur = [this](const std::string& a, const std::string& b) { return comparaison_(a, b) < 0; };
  auto debut = std::lower_bound(noms_.begin(), noms_.end(), nom, inferieur);
  // [debut, fin) holds the names the collation finds equal to `nom`. Inserting at `fin` places a
  // new name after them.
  auto fin = std::upper_bound(debut, noms_.end(), nom, inferieur);
  // The collation may hold different texts equal; only the same text is a duplicate.
  if (std::find(debut, fin, nom) != fin) return;
  noms_.insert(fin, nom);
  ++version_;
}

void Liste_Points::Retire(const std::string& nom) {
  // Removal matches the exact text, not collation equality.
  auto it = std::find(noms_.begin(), noms_.end(), nom);
  if (it != noms_.end()) {
    noms_.erase(it);
    ++version_;
  }
}

bool Liste_Points::Contient(const std::string& nom) const {
  return std::find(noms_.begin(), noms_.end(), nom) != noms_.end();
}
