// Replays the inputs of folders through a fuzz target, without libFuzzer: every compiler
// can build it, and the sanitizer build runs it as a test.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille);

int main(int argc, char** argv) {
  int entrees = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<std::filesystem::path> fichiers;
    for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i]))
      if (e.is_regular_file()) fichiers.push_back(e.path());
    std::sort(fichiers.begin(), fichiers.end());
    for (const auto& f : fichiers) {
      std::ifstream flux(f, std::ios::binary);
      std::string contenu((std::istreambuf_iterator<char>(flux)), {});
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(contenu.data()), contenu.size());
      ++entrees;
    }
  }
  std::printf("%d entrées rejouées\n", entrees);
  return entrees > 0 ? 0 : 1;
}
