// The host program's own options, read before the window toolkit sees the command line: the
// toolkit takes options of its own (such as "-name" and "-display", in either dash form), and
// would otherwise take "--name" away from the program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kavolt::wizardhost {

struct HostOptions {
  std::optional<std::filesystem::path> wizard;
  std::string name;
  std::string location;
  bool help = false;
  bool version = false;
};

struct ReadOptions {
  HostOptions options;
  // The program's name and every argument that is not the host's, in order, for the toolkit.
  std::vector<char*> rest;
  bool good = true;  // false when an option of the host lacks its value
};

ReadOptions TakeHostOptions(int argc, char** argv);

}  // namespace kavolt::wizardhost
