#include "Cp1252.h"

#include <cstdint>

namespace plateforme {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 for the five bytes the code page leaves unused.
constexpr char32_t Zone_80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void Ajoute_Utf8(std::string& r, char32_t c) {
  if (c < 0x80) {
    r += static_cast<char>(c);
  } else if (c < 0x800) {
    r += static_cast<char>(0xC0 | (c >> 6));
    r += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    r += static_cast<char>(0xE0 | (c >> 12));
    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool Est_Utf8(std::string_view t) {
  for (size_t i = 0; i < t.size();) {
    const auto c = static_cast<unsigned char>(t[i]);
    size_t n = 0;
    unsigned char bas = 0x80, haut = 0xBF;  // the range of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      if (c == 0xE0) bas = 0xA0;  // no overlong form
      if (c == 0xED) haut = 0x9F;  // no surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      if (c == 0xF0) bas = 0x90;
      if (c == 0xF4) haut = 0x8F;
    } else {
      return false;
    }
    if (t.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto s = static_cast<unsigned char>(t[i + k]);
      if (s < (k == 1 ? bas : 0x80) || s > (k == 1 ? haut : 0xBF)) return false;
    }
    i += n + 1;
  }
  return true;
}

std::string Cp1252_Vers_Utf8(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  for (unsigned char b : texte) {
    char32_t c = b;
    if (b >= 0x80 && b < 0xA0) c = Zone_80[b - 0x80] ? Zone_80[b - 0x80] : b;
    Ajoute_Utf8(r, c);
  }
  return r;
}

std::string Utf8_Vers_Cp1252(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  for (size_t i = 0; i < texte.size();) {
    unsigned char b = static_cast<unsigned char>(texte[i]);
    char32_t c = 0;
    size_t n = 0;
    if (b < 0x80) {
      c = b, n = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F, n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F, n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07, n = 4;
    }
    bool valide = n > 0 && i + n <= texte.size();
    for (size_t k = 1; valide && k < n; ++k) {
      unsigned char s = static_cast<unsigned char>(texte[i + k]);
      if ((s & 0xC0) != 0x80) valide = false;
      c = (c << 6) | (s & 0x3F);
    }
    if (!valide) {
      r += static_cast<char>(b);  // a stray byte: already in the code page
      ++i;
      continue;
    }
    i += n;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      r += static_cast<char>(c);
      continue;
    }
    char sortie = '?';
    for (int k = 0; k < 32; ++k)
      if (Zone_80[k] == c) sortie = static_cast<char>(0x80 + k);
    // The five bytes the code page leaves unused were read as the control characters of the
    // same numbers: they go back to their bytes.
    if (c >= 0x80 && c < 0xA0 && Zone_80[c - 0x80] == 0) sortie = static_cast<char>(c);
    r += sortie;
  }
  return r;
}

}  // namespace plateforme
