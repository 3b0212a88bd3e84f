#include "apps/wizardhost/expansion/project.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <system_error>

#include "apps/wizardhost/expansion/header_symbols.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::wizardhost {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFlagCharacters = "=-!?:#*";
constexpr std::string_view kLinker = "link.exe";
constexpr std::string_view kNoEntryPoint = "/NOENTRY";
constexpr std::string_view kClassLibrary = "mfc";
constexpr std::string_view kWithoutClassLibrary = "0";
constexpr std::string_view kResourceScriptExtension = ".rc";

bool IsTemplateName(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return platform::IsLetter(c) || platform::IsDigit(c) || c == '_' || c == '.';
  });
}

// A path inside the project's folder: relative, and with no part that leaves it.
bool StaysInside(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  return std::ranges::none_of(platform::Split(path, '/'), [](std::string_view part) {
    return part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos;
  });
}

void TakeFlags(std::string_view& name, TemplateEntry& entry) {
  while (!name.empty() && kFlagCharacters.find(name.front()) != std::string_view::npos) {
    switch (name.front()) {
      case '=':
        entry.binary = true;
        break;
      case '-':
        entry.addToProject = false;
        break;
      case '!':
      case '#':
        entry.excludeFromBuild = true;
        break;
      default:
        break;  // help files, resources and the host's own templates are files alike here
    }
    name.remove_prefix(1);
  }
}

bool IsResourceScript(const ProjectFile& file) {
  return file.path.ends_with(kResourceScriptExtension) && !file.excludeFromBuild;
}

// What the wizard's tool settings make of a configuration's build.
struct BuildSettings {
  std::vector<std::string> linkFlags{"--dll"};
  bool usesClassLibrary = true;
  std::vector<std::string> unknown;
};

BuildSettings SettingsOf(const Configuration& configuration) {
  BuildSettings settings;
  for (const auto& [tool, setting] : configuration.toolSettings) {
    if (tool == kLinker && setting == kNoEntryPoint) {
      // An entry point at address 0 is none: the loader calls nothing for such a library.
      settings.linkFlags.push_back("--entry=0");
    } else if (tool == kClassLibrary) {
      settings.usesClassLibrary = setting != kWithoutClassLibrary;
    } else {
      settings.unknown.push_back(fmt::format("{} {}", tool, setting));
    }
  }
  return settings;
}

std::string FileList(const Project& project, auto keep) {
  std::string list;
  for (const ProjectFile& file : project.files) {
    if (keep(file)) list += (list.empty() ? "" : " ") + file.path;
  }
  return list;
}

std::string ConfigurationBlock(const Configuration& configuration) {
  const BuildSettings settings = SettingsOf(configuration);
  const bool debug = configuration.name == "Debug";
  std::string block = fmt::format("# {}\n", configuration.name);
  for (const std::string& unknown : settings.unknown) {
    block += fmt::format("# a setting that has no meaning here: {}\n", unknown);
  }
  block += fmt::format("{}_RCFLAGS = {}\n", configuration.name, debug ? "-D_DEBUG" : "-DNDEBUG");
  block += fmt::format("{}_LDFLAGS = {}\n", configuration.name, fmt::join(settings.linkFlags, " "));
  block += fmt::format("{}_LDLIBS ={}\n\n", configuration.name,
                       settings.usesClassLibrary ? " $(CLASS_LIBRARY)" : "");
  return block;
}

std::string NamesOf(const Project& project) {
  std::string names;
  for (const Configuration& configuration : project.configurations) {
    names += (names.empty() ? "" : " ") + configuration.name;
  }
  return names;
}

// Renames only when nothing has taken the name meanwhile.
bool RenameIfFree(const fs::path& from, const fs::path& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// A file's name has at most this many bytes.
constexpr std::size_t kLongestFileName = 255;

// The project's files are written into a hidden folder beside it, named after the project, as far
// as the name fits beside the rest, and the process, which takes the project's name once whole. A
// draft whose process has ended, killed in the middle, is removed when the next one is made.
class Draft {
 public:
  explicit Draft(const fs::path& folder)
      : prefix_(PrefixFor(folder.filename().string())),
        path_(folder.parent_path() / fmt::format("{}{}", prefix_, ::getpid())) {
    RemoveOrphans();
  }
  Draft(const Draft&) = delete;
  Draft& operator=(const Draft&) = delete;
  ~Draft() {
    std::error_code ignored;
    if (!kept_) fs::remove_all(path_, ignored);
  }

  const fs::path& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  void RemoveOrphans() const {
    std::error_code unreadable;
    const fs::path parent = path_.parent_path();
    for (fs::directory_iterator entry(parent.empty() ? "." : parent, unreadable), end;
         !unreadable && entry != end; entry.increment(unreadable)) {
      const std::string name = entry->path().filename();
      if (!name.starts_with(prefix_)) continue;
      const auto owner =
          platform::ParseInteger<pid_t>(std::string_view(name).substr(prefix_.size()));
      if (owner && *owner > 0 && ::kill(*owner, 0) != 0 && errno == ESRCH) {
        std::error_code ignored;
        fs::remove_all(entry->path(), ignored);
      }
    }
  }

  // ".NAME.draft-", with NAME cut where the name with the longest process number would pass the
  // bytes of a file's name. Project names are ASCII, so no character is cut in two.
  static std::string PrefixFor(std::string_view name) {
    constexpr std::string_view kLead = ".";
    constexpr std::string_view kTail = ".draft-";
    constexpr std::size_t kProcessDigits = std::numeric_limits<pid_t>::digits10 + 1;
    constexpr std::size_t kRoom = kLongestFileName - kLead.size() - kTail.size() - kProcessDigits;
    return fmt::format("{}{}{}", kLead, name.substr(0, kRoom), kTail);
  }

  std::string prefix_;
  fs::path path_;
  bool kept_ = false;
};

}  // namespace

std::optional<std::string> ProjectNameProblem(std::string_view name) {
  // The longest file of a project, the object that its build makes of the resource script, is
  // the name and ".res.o"; a file's name has at most 255 bytes.
  constexpr std::string_view kLongestSuffix = ".res.o";
  constexpr std::size_t kLongestName = kLongestFileName - kLongestSuffix.size();
  const bool written =
      !name.empty() && name.front() != '-' && std::ranges::all_of(name, [](char c) {
        return platform::IsLetter(c) || platform::IsDigit(c) || c == '_' || c == '-';
      });
  if (!written) {
    return fmt::format(
        "\"{}\" cannot name a project: use only the letters A to Z and a to z, the digits 0 to "
        "9, \"_\" and \"-\", and do not start with \"-\".",
        name);
  }
  if (name.size() > kLongestName) {
    return fmt::format(
        "A project's name has at most {} characters, this one {}: the project's files are named "
        "after it, the longest as NAME{}, and a file's name has at most {}.",
        kLongestName, name.size(), kLongestSuffix, kLongestFileName);
  }
  return std::nullopt;
}

std::optional<std::vector<TemplateEntry>> ReadTemplateList(std::string_view text,
                                                           std::string& error) {
  std::vector<TemplateEntry> entries;
  int lineNumber = 0;
  for (std::string_view line : platform::Split(text, '\n')) {
    ++lineNumber;
    if (platform::Trim(line).empty()) continue;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::vector<std::string_view> fields = platform::Split(line, '\t');
    TemplateEntry entry;
    std::string_view name = platform::Trim(fields[0]);
    TakeFlags(name, entry);
    std::string_view destination = fields.size() == 2 ? platform::Trim(fields[1]) : "";
    if (destination.starts_with('/')) destination.remove_prefix(1);  // a new folder
    if (fields.size() != 2 || !IsTemplateName(name) || !StaysInside(destination)) {
      error = fmt::format("line {} of the template list is no template and destination: {}",
                          lineNumber, line);
      return std::nullopt;
    }
    entry.templateName = name;
    entry.destination = destination;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string MakefileOf(const Project& project, const fs::path& classHeaderFolder) {
  std::string text = fmt::format(
      "# The project {0}, a library that holds resources only.\n"
      "#   make                 builds the Release configuration into Release/{0}.dll\n"
      "#   make CONFIG=Debug    builds the Debug configuration into Debug/{0}.dll\n\n"
      "WINDRES = i686-w64-mingw32-windres\n"
      "LD = i686-w64-mingw32-ld\n"
      "CLASS_HEADERS ?= {1}\n"
      "PLATFORM_HEADERS ?= {2}\n"
      "CONFIG ?= Release\n\n"
      "SOURCES = {3}\n"
      "NOT_BUILT = {4}\n"
      "RESOURCE_SCRIPTS = {5}\n\n",
      project.name, classHeaderFolder.string(), kPlatformHeaders,
      FileList(project, [](const ProjectFile& f) { return f.addToProject; }),
      FileList(project, [](const ProjectFile& f) { return f.excludeFromBuild; }),
      FileList(project, IsResourceScript));
  for (const Configuration& configuration : project.configurations) {
    text += ConfigurationBlock(configuration);
  }
  text += fmt::format(
      "ifeq ($(filter $(CONFIG),{1}),)\n"
      "$(error CONFIG is one of: {1})\n"
      "endif\n\n"
      "TARGET = $(CONFIG)/{0}.dll\n"
      "OBJECTS = $(RESOURCE_SCRIPTS:%.rc=$(CONFIG)/%.res.o)\n\n"
      "all: $(TARGET)\n\n"
      "$(TARGET): $(OBJECTS)\n"
      "\t$(LD) $($(CONFIG)_LDFLAGS) -o $@ $(OBJECTS) $($(CONFIG)_LDLIBS)\n\n"
      "$(CONFIG)/%.res.o: %.rc $(filter %.h,$(SOURCES)) | $(CONFIG)\n"
      "\t$(WINDRES) -D_WIN32 $($(CONFIG)_RCFLAGS) -I . -I \"$(CLASS_HEADERS)\" "
      "-I \"$(PLATFORM_HEADERS)\" -i $< -o $@\n\n"
      "$(CONFIG):\n"
      "\tmkdir -p $@\n\n"
      "clean:\n"
      "\trm -rf {1}\n\n"
      ".PHONY: all clean\n",
      project.name, NamesOf(project));
  return text;
}

std::optional<std::string> WriteProject(const Project& project, const fs::path& folder,
                                        const fs::path& classHeaderFolder) {
  if (auto clash = SymbolClash(project, ClassHeaderSymbols(classHeaderFolder))) return clash;
  std::error_code error;
  if (fs::exists(fs::symlink_status(folder, error))) {
    return fmt::format("The folder {} exists already.", folder.string());
  }
  const fs::path target = fs::absolute(folder, error);
  Draft draft(target);
  if (!fs::create_directory(draft.Path(), error)) {
    return fmt::format("The folder {} cannot be written: {}.", target.parent_path().string(),
                       error ? error.message() : "it is in use");
  }
  const auto fail = [&](const fs::path& path) {
    return fmt::format("{} cannot be written: {}.", path.string(), platform::LastSystemError());
  };
  for (const ProjectFile& file : project.files) {
    const fs::path path = draft.Path() / file.path;
    fs::create_directories(path.parent_path(), error);
    if (!platform::ReplaceFile(path, file.content)) return fail(target / file.path);
  }
  if (!platform::ReplaceFile(draft.Path() / "Makefile", MakefileOf(project, classHeaderFolder))) {
    return fail(target / "Makefile");
  }
  if (!RenameIfFree(draft.Path(), target)) {
    if (errno == EEXIST || errno == ENOTEMPTY) {
      return fmt::format("The folder {} exists already.", target.string());
    }
    return fmt::format("The folder {} cannot be written: {}.", target.string(),
                       platform::LastSystemError());
  }
  draft.Keep();
  return std::nullopt;
}

}  // namespace kavolt::wizardhost
