#include "project_fixture.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/library.h"

namespace kavolt::test {

namespace fs = std::filesystem;

std::optional<std::string> DirectSource::Lookup(std::string_view key) const {
  const std::string* value = wizard.Dictionary().Find(key);
  return value ? std::optional(*value) : std::nullopt;
}

std::optional<std::string> DirectSource::LoadTemplate(std::string_view name) const {
  return platform::ReadFile(platform::LibraryFolder() / "dlgwizard" / name);
}

void DirectSource::Choose(wizard::ProjectType type, wizard::Language language, bool classes) {
  wizard.Steps()->projectType.Leave(type, wizard.Values());
  wizard.Steps()->language.Leave({language, classes}, wizard.Values());
}

fs::path HostIncludeFolder() { return platform::DataFolder() / "wizardhost" / "include"; }

CommandResult Make(const fs::path& folder, const std::string& arguments) {
  return RunCommand("make -s -C '" + folder.string() + "' " + arguments + " 2>&1");
}

std::string ResourcesOf(const fs::path& library) {
  const CommandResult result =
      RunCommand("i686-w64-mingw32-windres -i '" + library.string() + "' -O rc 2>&1");
  return result.status == 0 ? result.output : "windres failed: " + result.output;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

}  // namespace kavolt::test
