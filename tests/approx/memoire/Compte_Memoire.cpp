/*
 * Counts the heap by replacing global operator new and delete. Each block carries a header holding
 * its requested size, which delete subtracts from the running total, while `pic` keeps the largest
 * total seen. A planned failure throws `bad_alloc` on the chosen large allocation.
 */
#include "Compte_Memoire.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each block starts with its size, kept in a header that keeps the alignment of malloc.
constexpr size_t Entete = alignof(std::max_align_t);

std::atomic<size_t> octets{0}, pic{0};
std::atomic<long> avant_echec{0};
std::atomic<size_t> taille_echec{0};
std::atomic<bool> echoue{false};

void* Alloue(size_t n) {
  // Only allocations of at least `taille_echec` count down. With n = 3, the third such allocation
  // throws; later ones do not, because the counter is then 0.
  if (avant_echec.load() > 0 && n >= taille_echec.load() && --avant_echec == 0) {
    echoue = true;
    throw std::bad_alloc();
  }
  void* p = std::malloc(n + Entete);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  const size_t maintenant = octets += n;
  // `compare_exchange_weak` reloads `vu` on failure, and the loop stops once `pic` is at least the
  // new total.
  for (size_t vu = pic.load(); maintenant > vu && !pic.compare_exchange_weak(vu, maintenant);) {
  }
  return static_cast<char*>(p) + Entete;
}

void Libere(void* p) noexcept {
  if (!p) return;
  void* bloc = static_cast<char*>(p) - Entete;
  octets -= *static_cast<size_t*>(bloc);
  std::free(bloc);
}

}  // namespace

void* operator new(size_t n) { return Alloue(n); }
void* operator new[](size_t n) { return Alloue(n); }
void operator delete(void* p) noexcept { Libere(p); }
void operator delete[](void* p) noexcept { Libere(p); }
void operator delete(void* p, size_t) noexcept { Libere(p); }
void operator delete[](void* p, size_t) noexcept { Libere(p); }

namespace compte_memoire {

size_t Octets() { return octets.load(); }
size_t Pic() { return pic.load(); }
// The peak restarts at the bytes held now, so `Pic` minus `Octets` taken here gives growth.
void Remet_Pic() { pic = octets.load(); }

void Echoue_Allocation(long n, size_t taille) {
  echoue = false;
  taille_echec = taille;
  avant_echec = n;
}

bool A_Echoue() { return echoue.load(); }

}  // namespace compte_memoire
