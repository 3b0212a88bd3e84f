// Executables made by outside tools for the patcher's tests, and the patcher's messages recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "patch/reporter.h"

namespace kavolt::patch::test {

class RecordingReporter : public Reporter {
 public:
  void Error(std::string_view text) override { errors.emplace_back(text); }
  void Warning(std::string_view text) override { warnings.emplace_back(text); }

  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

bool HaveTool(const std::string& name);

#define REQUIRE_TOOL(name) \
  if (!::kavolt::patch::test::HaveTool(name)) GTEST_SKIP() << (name) << " is not installed"

// An icon file of one image, square, with 4 or 8 bits per pixel; pixel (x, y) from the top left
// gets colour index (x + y) % colours, and the mask is all set.
std::string MakeIconFile(int size, int bits);

// Compiles the resource script beside a small program into `exe`; `linkOptions` go to the
// compiler, `-s` strips.
void BuildPe(const std::string& script, const std::filesystem::path& exe,
             const std::string& linkOptions = "-s");

// The resource script of the main fixture: menus, a MENUEX, dialogs with and without a font, a
// DIALOGEX, a string table, icons of 4 and 8 bits, a version block, RCDATA, a manifest, and a
// menu in a second language (3082).
std::string FixtureScript();

std::string Shell(const std::string& command);  // stdout, with stderr joined
std::string Sha256(const std::filesystem::path& file);
std::string Ansi(std::string_view utf8);

}  // namespace kavolt::patch::test
