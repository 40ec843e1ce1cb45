// Windows-1252, the code page of the texts that the approximate-coordinates and field-book
// programs read and write.
#pragma once

#include <string>
#include <string_view>

namespace plateforme {

// Whether `texte` is well-formed UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF).
bool Est_Utf8(std::string_view texte);
std::string Cp1252_Vers_Utf8(std::string_view texte);
// Characters outside the code page become '?'; invalid UTF-8 bytes are taken as Windows-1252.
// The five bytes the code page leaves unused (0x81, 0x8D, 0x8F, 0x90, 0x9D) come and go as the
// control characters of the same numbers, so that every byte comes back as it was.
std::string Utf8_Vers_Cp1252(std::string_view texte);

}  // namespace plateforme
