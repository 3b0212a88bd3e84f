// Runs the NIST Statistical Reference Datasets of a folder through the built libraries, and prints
// how many digits agree with the certified values.

#include <algorithm>
#include <iostream>

#include "problem.h"

namespace kavolt::accuracy {
namespace {

bool CheckFolder(const std::filesystem::path& folder) {
  std::vector<Problem> problems;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".dat") problems.emplace_back(entry.path());
  }
  if (problems.empty()) throw std::runtime_error("there are no .dat files in " + folder.string());
  std::ranges::sort(problems, {}, &Problem::name);

  bool passed = true;
  for (const auto check : {CheckUnivariate, CheckLinear, CheckNonlinear}) passed &= check(problems);
  return passed;
}

}  // namespace
}  // namespace kavolt::accuracy

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kavolt-accuracy FOLDER\n";
    return 2;
  }
  try {
    return kavolt::accuracy::CheckFolder(argv[1]) ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "kavolt-accuracy: " << error.what() << '\n';
    return 1;
  }
}
