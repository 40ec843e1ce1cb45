// The tables of the programs: records numbered from 1, as they show in files and listings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Memoire.h"

namespace plateforme {

// A 1-based table of records with its checked limit. Positions never change once given:
// records are only appended.
template <class T>
class Tableau {
 public:
  int32_t Nombre() const { return static_cast<int32_t>(v_.size()); }
  bool Vide() const { return v_.empty(); }
  T& operator[](int32_t i) { return v_[static_cast<size_t>(i) - 1]; }
  const T& operator[](int32_t i) const { return v_[static_cast<size_t>(i) - 1]; }
  int32_t Ajoute(const T& r) {
    v_.push_back(r);
    return Nombre();
  }
  // Room for n records in all, the storage of a large table on large pages (Memoire.h).
  void Reserve(size_t n) {
    v_.reserve(n);
    Grandes_Pages_De(v_);
  }
  size_t Capacite() const { return v_.capacity(); }
  void Ajuste() { v_.shrink_to_fit(); }
  void Efface() { v_.clear(); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::vector<T> v_;
};

}  // namespace plateforme
