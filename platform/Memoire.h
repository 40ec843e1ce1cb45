// Large buffers filled at once (a file read whole, a table of measures, a copy being made)
// ask the system to back them with large pages where it offers them on request: on some
// systems, first touching fresh memory page by page costs more than the work done in it.
// Only advice: nothing else changes, and where the system has no such request nothing is
// asked.
#pragma once

#include <cstddef>

namespace plateforme {

// Buffers below this size are left as they are.
inline constexpr size_t Seuil_Grandes_Pages = size_t{4} << 20;

// The whole pages of [debut, debut + octets), when they are at least Seuil_Grandes_Pages.
void Grandes_Pages(void* debut, size_t octets);

// The storage of a container just reserved (a string, a vector), up to its capacity.
template <class Conteneur>
void Grandes_Pages_De(Conteneur& c) {
  Grandes_Pages(static_cast<void*>(c.data()), c.capacity() * sizeof(*c.data()));
}

}  // namespace plateforme
