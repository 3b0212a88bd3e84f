// Executables made by outside tools for the patcher's tests, and the patcher's messages recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

namespace kavolt::patch::test {

// A resource of a 16-bit resource file.
struct Resource16 {
  std::uint16_t type;  // with the 0x8000 bit, as an NE file stores it
  std::uint16_t id;
  std::string data;
};

// Compiles a resource script for 16-bit Windows. This compiler puts a 4-byte entry in front of
// each dialog, which is dropped.
std::vector<Resource16> CompileResources16(const std::string& script);
void WriteResourceFile16(const std::filesystem::path& path,
                         const std::vector<Resource16>& resources);

// A 16-bit module built around a resource file; its segments lie in front of the resources, with
// shift 0.
std::string BuildWineModule(const std::filesystem::path& resources);

// An NE file written after the format's description: segments and the non-resident name table
// behind the resources, a fast-load area over the segments, a gap of one unit between the first
// two resources.
struct NeLayout {
  int resourceShift = 4;
  int segmentShift = 9;
  int segments = 2;
};
std::string GenerateNe(const std::vector<Resource16>& resources, const NeLayout& layout);

}  // namespace kavolt::patch::test
