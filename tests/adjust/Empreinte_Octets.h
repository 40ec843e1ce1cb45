// FNV-1a, 64 bits: the hash of the bytes of a file the tests compare with the hash of
// earlier runs.
#pragma once

#include <cstdint>
#include <string>

inline uint64_t Empreinte_Octets(const std::string& octets) {
  uint64_t h = 1469598103934665603ull;
  for (const unsigned char c : octets) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}
