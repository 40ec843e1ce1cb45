#include "Memoire.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace plateforme {

void Grandes_Pages(void* debut, size_t octets) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t Page = 4096;
  if (octets < Seuil_Grandes_Pages) return;
  // Rounds the start up and the end down to 4096-byte boundaries, so that only whole pages are
  // advised. For debut 0x1001 and 0x500000 bytes, a is 0x2000 and b is 0x501000.
  const uintptr_t a = (reinterpret_cast<uintptr_t>(debut) + Page - 1) & ~(Page - 1);
  const uintptr_t b = (reinterpret_cast<uintptr_t>(debut) + octets) & ~(Page - 1);
  // The result of madvise is ignored, since the request is only advice.
  if (b > a) (void)madvise(reinterpret_cast<void*>(a), b - a, MADV_HUGEPAGE);
#else
  (void)debut;
  (void)octets;
#endif
}

}  // namespace plateforme
