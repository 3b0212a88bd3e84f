#include "problem.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "coreutil/number_text.h"
#include "coreutil/tokens.h"
#include "platform/text.h"

namespace kavolt::accuracy {
namespace {

constexpr double kCertifiedDigits = 15;

std::vector<double> NumbersIn(std::string_view line) {
  std::vector<double> numbers;
  for (std::string_view word : coreutil::SplitWords(line)) {
    if (const auto number = coreutil::ParseNumber(word)) numbers.push_back(*number);
  }
  return numbers;
}

}  // namespace

void Skip(const std::filesystem::path& file, std::string_view reason) {
  std::cerr << "kavolt-accuracy: skipped " << file.string() << ": " << reason << '\n';
}

Problem::Problem(const std::filesystem::path& path) : file(path), name(path.stem()) {
  const std::string text = test::ReadFile(path);
  // The last line that starts with "Data:" names the columns.
  const std::size_t table = std::min(text.find('\n', text.rfind("\nData:") + 1), text.size());
  for (std::string_view line : platform::Split(std::string_view(text).substr(0, table), '\n')) {
    header.emplace_back(platform::Trim(line));
  }
  for (std::string_view line : platform::Split(std::string_view(text).substr(table), '\n')) {
    const std::vector<double> row = NumbersIn(line);
    columns.resize(std::max(columns.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) columns[i].push_back(row[i]);
  }
  if (columns.empty()) throw std::runtime_error("it holds no data");
}

bool Problem::Mentions(std::string_view phrase) const {
  return std::ranges::any_of(header,
                             [&](const auto& line) { return line.find(phrase) != line.npos; });
}

std::vector<double> Problem::NumbersAfter(std::string_view label) const {
  for (std::string_view line : header) {
    if (!line.starts_with(label)) continue;
    if (auto numbers = NumbersIn(line.substr(label.size())); !numbers.empty()) return numbers;
  }
  return {};
}

double Problem::Certified(std::string_view label) const {
  const std::vector<double> numbers = NumbersAfter(label);
  if (numbers.empty()) throw std::runtime_error("it gives no " + std::string(label));
  return numbers[0];
}

void Problem::Load(test::Session& session) const {
  for (std::size_t i = 1; i < columns.size(); ++i) {
    session.SetColumn("S_X" + std::to_string(i), columns[i]);
  }
  session.SetColumn("S_Y", columns[0]);
}

double AgreeingDigits(double value, double certified) {
  if (IsMissing(value)) return 0;
  const double error = std::fabs(certified == 0 ? value : (value - certified) / certified);
  return std::clamp(-std::log10(error), 0.0, kCertifiedDigits);
}

}  // namespace kavolt::accuracy
