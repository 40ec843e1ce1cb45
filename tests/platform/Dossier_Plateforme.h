// A scratch folder of the platform tests, removed with the object.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

struct Dossier {
  std::filesystem::path p;
  Dossier() {
    // Named after the test and the moment, so that two builds testing at once never share it.
    p = std::filesystem::temp_directory_path() /
        ("quilom_plateforme_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
  }
  ~Dossier() { std::filesystem::remove_all(p); }
  Dossier(const Dossier&) = delete;
  Dossier& operator=(const Dossier&) = delete;
  void Ecrit(const std::string& nom, const std::string& contenu) {
    std::filesystem::create_directories((p / nom).parent_path());
    std::ofstream(p / nom, std::ios::binary) << contenu;
  }
  std::string Lit(const std::string& nom) {
    std::ifstream f(p / nom, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
};
