// A scratch folder and outside programs, for tests, benchmarks and fuzz targets.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kavolt::test {

// A new empty folder that is the working directory while the object lives, and is then removed.
class Sandbox {
 public:
  Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;
  ~Sandbox();

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

// Both throw on failure. Writing creates the folders on the way.
void WriteFile(const std::filesystem::path& path, std::string_view content);
std::string ReadFile(const std::filesystem::path& path);

struct CommandResult {
  int status;
  std::string output;  // stdout only
};

CommandResult RunCommand(const std::string& shellCommand);

// A built library by its plain name, and a built program.
std::filesystem::path PluginPath(std::string_view name);
std::filesystem::path ProgramPath(std::string_view name);

}  // namespace kavolt::test
