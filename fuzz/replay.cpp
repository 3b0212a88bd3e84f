// Runs a fuzz target on every file of a folder, for builds without libFuzzer.

#include <iostream>
#include <set>

#include "fuzz_target.h"
#include "platform/byte_reader.h"
#include "support/sandbox.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  const std::set<fs::path> cases(fs::directory_iterator(fs::absolute(argv[1])), {});
  for (const fs::path& path : cases) {
    std::cout << path.filename().string() << std::endl;
    const std::string content = kavolt::test::ReadFile(path);
    LLVMFuzzerTestOneInput(kavolt::platform::AsBytes(content).data(), content.size());
  }
  return cases.empty() ? 1 : 0;
}
