#include "support/sandbox.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/files.h"
#include "platform/library.h"

namespace kavolt::test {

namespace fs = std::filesystem;

Sandbox::Sandbox() : previous_(fs::current_path()) {
  std::string name = fs::temp_directory_path() / "kavolt-XXXXXX";
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create " + name);
  folder_ = name;
  fs::current_path(folder_);
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  fs::remove_all(folder_, ignored);
}

void WriteFile(const fs::path& path, std::string_view content) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  if (!(std::ofstream(path, std::ios::binary) << content << std::flush)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

std::string ReadFile(const fs::path& path) {
  auto content = platform::ReadFile(path);
  if (!content) throw std::runtime_error("cannot read " + path.string());
  return std::move(*content);
}

CommandResult RunCommand(const std::string& shellCommand) {
  std::FILE* pipe = popen(shellCommand.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + shellCommand);
  std::string output;
  char block[4096];
  while (const std::size_t count = std::fread(block, 1, sizeof block, pipe)) {
    output.append(block, count);
  }
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

fs::path PluginPath(std::string_view name) {
  return platform::LibraryFolder() / (std::string(name) + ".so");
}

fs::path ProgramPath(std::string_view name) {
  return platform::LibraryFolder().parent_path().parent_path() / "bin" / name;
}

}  // namespace kavolt::test
