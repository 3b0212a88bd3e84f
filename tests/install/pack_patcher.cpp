// pack-patcher PROGRAM PATCHER: writes a copy of the patcher PROGRAM with the tests' sample pack
// behind it, as the tool that makes patchers would, and makes the copy executable.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "pack_writer.h"

namespace {

constexpr int kWrongUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 3) {
    std::cerr << "usage: pack-patcher PROGRAM PATCHER\n";
    return kWrongUsage;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.eof() && in.fail()) {
    std::cerr << "pack-patcher: cannot read " << argv[1] << "\n";
    return 1;
  }
  bytes += kavolt::patch::test::PackBytes(kavolt::patch::test::SamplePack());
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "pack-patcher: cannot write " << argv[2] << "\n";
    return 1;
  }
  fs::permissions(argv[2], fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  return 0;
}
