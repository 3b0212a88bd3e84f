// Runs a fuzz target on every file of a folder, for builds without libFuzzer. A case whose name
// starts with "valid-" is one that the target's reader must take, and the folder must hold one, so
// that a target which never reaches its reader fails here rather than passing without a test.

#include <iostream>
#include <set>

#include "fuzz_target.h"
#include "platform/byte_reader.h"
#include "support/sandbox.h"

namespace {

constexpr std::string_view kValidPrefix = "valid-";

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  const std::set<fs::path> cases(fs::directory_iterator(fs::absolute(argv[1])), {});
  int valid = 0;
  int refused = 0;
  for (const fs::path& path : cases) {
    const std::string name = path.filename().string();
    std::cout << name << std::endl;
    const std::string content = kavolt::test::ReadFile(path);
    kavolt::fuzz::TakeAccepted();
    LLVMFuzzerTestOneInput(kavolt::platform::AsBytes(content).data(), content.size());
    const bool accepted = kavolt::fuzz::TakeAccepted();
    if (!accepted) std::cout << "  not taken by the reader" << std::endl;
    if (!name.starts_with(kValidPrefix)) continue;
    ++valid;
    if (!accepted) {
      std::cerr << name << ": the reader did not take this case\n";
      ++refused;
    }
  }
  if (valid == 0) std::cerr << "no case is named " << kValidPrefix << "...\n";
  return valid == 0 || refused > 0 ? 1 : 0;
}
