// Runs the NIST Statistical Reference Datasets of a folder through the built libraries, and prints
// how many digits agree with the certified values.

#include <algorithm>
#include <array>
#include <csignal>
#include <iostream>
#include <string_view>

#include "problem.h"

namespace kavolt::accuracy {
namespace {

constexpr std::string_view kUsage = "usage: kavolt-accuracy FOLDER\n";
constexpr std::string_view kHelp = R"(
Reads the .dat files of the NIST Statistical Reference Datasets in FOLDER and its subfolders, runs
the univariate, linear and nonlinear least-squares problems among them through the built
libraries, and prints how many digits agree with the certified values. Every file that is skipped
or cannot be read is named on standard error.

The exit status is 0 when every mark is reached, 1 when one is missed or nothing can be checked,
and 2 for wrong usage.
)";

constexpr std::array kKinds = {"Univariate", "Linear Least Squares", "Nonlinear Least Squares"};

std::vector<Problem> ReadProblems(const std::filesystem::path& folder) {
  std::vector<Problem> problems;
  std::error_code unreadable;
  std::filesystem::recursive_directory_iterator entry(folder, unreadable), end;
  if (unreadable)
    throw std::runtime_error("cannot read " + folder.string() + ": " + unreadable.message());
  for (; entry != end; entry.increment(unreadable)) {
    if (unreadable) {
      Skip(entry->path(), unreadable.message());
      continue;
    }
    std::error_code unknown;
    const std::filesystem::path& file = entry->path();
    if (entry->is_directory(unknown)) continue;
    if (!entry->is_regular_file(unknown)) {
      Skip(file, "not a regular file");
      continue;
    }
    if (file.extension() != ".dat") {
      Skip(file, "not a .dat file");
      continue;
    }
    try {
      Problem problem(file);
      if (std::ranges::none_of(kKinds, [&](const char* kind) { return problem.Mentions(kind); })) {
        Skip(file, "not a univariate, linear or nonlinear least-squares problem");
        continue;
      }
      problems.push_back(std::move(problem));
    } catch (const std::exception& error) {
      Skip(file, error.what());
    }
  }
  return problems;
}

bool CheckFolder(const std::filesystem::path& folder) {
  std::vector<Problem> problems = ReadProblems(folder);
  if (problems.empty())
    throw std::runtime_error("there are no problems to check in " + folder.string());
  std::ranges::sort(problems, {}, &Problem::name);

  bool passed = true;
  for (const auto check : {CheckUnivariate, CheckLinear, CheckNonlinear}) passed &= check(problems);
  return passed;
}

}  // namespace
}  // namespace kavolt::accuracy

int main(int argc, char** argv) {
  using namespace kavolt::accuracy;
  std::signal(SIGXFSZ, SIG_IGN);  // past a file-size limit a write fails in words instead
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::cout << kUsage << kHelp;
    return 0;
  }
  if (argc != 2 || first.starts_with('-')) {
    if (first.starts_with('-')) std::cerr << "kavolt-accuracy: unknown option " << first << '\n';
    std::cerr << kUsage;
    return 2;
  }
  try {
    return CheckFolder(argv[1]) ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "kavolt-accuracy: " << error.what() << '\n';
    return 1;
  }
}
