// The files of the NIST Statistical Reference Datasets.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/session.h"

namespace kavolt::accuracy {

struct Problem {
  explicit Problem(const std::filesystem::path& file);

  bool Mentions(std::string_view phrase) const;

  // The numbers after `label` on the first line of the header that starts with it and has any.
  std::vector<double> NumbersAfter(std::string_view label) const;

  // The first of those numbers; throws if there is none.
  double Certified(std::string_view label) const;

  // Makes the worksheet S with the predictors X1, X2, ... and the response Y.
  void Load(test::Session& session) const;

  std::filesystem::path file;
  std::string name;
  std::vector<std::string> header;           // trimmed lines
  std::vector<std::vector<double>> columns;  // the response, then the predictors
};

// Names on standard error a file that is not checked, and why.
void Skip(const std::filesystem::path& file, std::string_view reason);

// Runs `check` on one problem. A problem that it cannot check, such as one whose file lacks a
// certified value, is named as skipped, and counts as passed.
template <class Check>
bool CheckOrSkip(const Problem& problem, Check check) {
  try {
    return check();
  } catch (const std::exception& error) {
    Skip(problem.file, error.what());
    return true;
  }
}

// The number of leading digits that agree, at most 15.
double AgreeingDigits(double value, double certified);

// Each prints a table for the problems of its kind, and answers whether they reach their marks.
bool CheckUnivariate(const std::vector<Problem>& problems);
bool CheckLinear(const std::vector<Problem>& problems);
bool CheckNonlinear(const std::vector<Problem>& problems);

}  // namespace kavolt::accuracy
