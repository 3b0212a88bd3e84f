// A new project as the host makes it: the files that its templates became, and its
// configurations with the tool settings that the wizard adds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavolt::wizardhost {

// Where the Makefile of a project looks for the platform's resource headers, unless told.
inline constexpr std::string_view kPlatformHeaders = "/usr/share/mingw-w64/include";

// A line of the template list: how a template joins the project and where it goes.
struct TemplateEntry {
  std::string templateName;
  std::string destination;
  bool addToProject = true;
  bool excludeFromBuild = false;
  bool binary = false;
};

struct ProjectFile {
  std::string path;  // relative to the project's folder, with "/"
  std::string content;
  bool addToProject = true;
  bool excludeFromBuild = false;
};

struct Configuration {
  std::string name;
  std::vector<std::pair<std::string, std::string>> toolSettings;  // (tool, setting)
};

struct Project {
  std::string name;
  std::vector<ProjectFile> files;
  std::vector<Configuration> configurations{{"Debug", {}}, {"Release", {}}};
};

// A project's name becomes file names and symbols: the letters A to Z in either case, digits,
// "_" and "-", not first; and short enough that every file named after it fits a file name.
// What is wrong with a name, in words that state the rule; nothing for a good name.
std::optional<std::string> ProjectNameProblem(std::string_view name);

// Reads an expanded template list. None if a line is not a template's; the error says which.
std::optional<std::vector<TemplateEntry>> ReadTemplateList(std::string_view text,
                                                           std::string& error);

// The Makefile that builds the project's resource scripts into a library of resources only, in
// each configuration. The resource header of the platform's class library is looked for in
// the folder given.
std::string MakefileOf(const Project& project, const std::filesystem::path& classHeaderFolder);

// Writes the project into a folder that does not exist yet, whole or not at all. A project that
// defines a symbol of the resource headers is refused. The message of what failed.
std::optional<std::string> WriteProject(const Project& project, const std::filesystem::path& folder,
                                        const std::filesystem::path& classHeaderFolder);

}  // namespace kavolt::wizardhost
