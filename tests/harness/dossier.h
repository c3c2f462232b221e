// A unit test's own working directory under TMPDIR, holding the relative
// data directory and its projet/, removed after the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "harness/terminal.h"
#include "settings/settings.h"

namespace harness {

struct DossierDeTest : ::testing::Test {
  std::filesystem::path old_cwd = std::filesystem::current_path();
  std::filesystem::path dir;
  void SetUp() override {
    dir = temporary_directory("quilbex-unit");
    std::filesystem::current_path(dir);
    std::filesystem::create_directories(std::string(quilbex::DATA_DIR) + "projet");
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd);
    std::filesystem::remove_all(dir);
  }
  static void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  static std::string get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace harness
