// FuncTest evaluates a function over a column of the core, and puts its derivatives beside forward
// differences. It is called as a script object is.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "abi/missing.h"
#include "abi/script_object.h"
#include "coreutil/host_link.h"
#include "fit/functions/function_table.h"
#include "platform/text.h"

namespace kavolt::fitfuncs {
namespace {

using abi::Action;
using abi::DatasetHandle;
using coreutil::HostLink;
using platform::EqualsNoCase;

constexpr double kDifferenceStep = 1e-8;

struct Columns {
  DatasetHandle x = nullptr;
  DatasetHandle y = nullptr;
  abi::RowRange rows;
  // data1_c to data1_v: the n derivatives, the value again, and the n differences.
  std::array<DatasetHandle, 20> results{};
};

Columns columns;

bool IsArgumentCharacter(char c) {
  return platform::IsLetter(c) || platform::IsDigit(c) || c == '-' || c == '.' || c == '_';
}

// Blanks and commas separate; any other character ends the list and spoils the token that it is in.
std::vector<std::string_view> ArgumentTokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  while (!text.empty()) {
    const std::size_t length = std::ranges::find_if_not(text, IsArgumentCharacter) - text.begin();
    const std::size_t next = std::min(text.find_first_not_of(" ,", length), text.size());
    if (next == length && length < text.size()) break;
    if (length > 0) tokens.push_back(text.substr(0, length));
    text.remove_prefix(next);
  }
  return tokens;
}

// Evaluates one function at one x. Whatever the function leaves unwritten is missing.
class Probe {
 public:
  Probe(const FitFuncEntry& entry, std::vector<double> parameters, abi::HostCallback callback)
      : entry_(entry), p_(std::move(parameters)), callback_(callback) {}

  // The value, then the results in the order of their columns.
  std::vector<double> Row(double x) {
    std::vector<double> row(p_.size(), kMissingValue);
    row[0] = Call(abi::kFitDerivatives, x, row.data());
    std::vector<double> unused(p_.size());
    const double y = row.emplace_back(Call(abi::kFitValue, x, unused.data()));
    for (std::size_t k = 1; k < p_.size(); ++k) {
      const double kept = std::exchange(p_[k], p_[k] + kDifferenceStep);
      const double moved = Call(abi::kFitValue, x, unused.data());
      p_[k] = kept;
      row.push_back(IsMissing(y) || IsMissing(moved) ? kMissingValue
                                                     : (moved - y) / kDifferenceStep);
    }
    return row;
  }

 private:
  double Call(std::int32_t flags, double x, double* dydp) const {
    const double variables[] = {0, x, 0};
    double y[] = {0, kMissingValue, 0};  // the last is for the single peak
    entry_.func(flags, callback_, entry_.ParameterCount(), 0, 0, p_.data(), nullptr, variables, y,
                dydp);
    return y[1];
  }

  const FitFuncEntry& entry_;
  std::vector<double> p_;
  abi::HostCallback callback_;
};

bool TestFunction(const HostLink& host, const FitFuncEntry& entry, std::string_view arguments) {
  std::vector<double> parameters(1);
  for (std::string_view token : ArgumentTokens(arguments)) {
    const auto value = host.Evaluate(token);
    if (!value) return false;
    parameters.push_back(*value);
  }
  parameters.resize(entry.ParameterCount() + 1);

  std::vector<DatasetHandle> targets{columns.y};
  targets.insert(targets.end(), columns.results.begin(), columns.results.end());
  targets.resize(2 * parameters.size());
  Probe probe(entry, std::move(parameters), host.Callback());
  for (int row = columns.rows.first; row < columns.rows.end; ++row) {
    const auto x = host.ReadNumber(columns.x, row);
    if (!x) continue;
    const std::vector<double> values = probe.Row(*x);
    for (std::size_t i = 0; i < targets.size(); ++i) host.WriteNumber(targets[i], row, values[i]);
  }
  for (DatasetHandle target : targets) host.Ask(abi::Request::SetRows, target, &columns.rows);
  return true;
}

bool SetColumn(const HostLink& host, std::string_view member, std::string_view dataset) {
  if (EqualsNoCase(member, "y")) return (columns.y = host.FindDataset(dataset)) != nullptr;
  if (!EqualsNoCase(member, "x")) return false;
  abi::Binding binding;
  columns.x = host.FindDataset(dataset, &binding);
  columns.rows = {binding.first, binding.end};
  return columns.x != nullptr;
}

void FindResultColumns(const HostLink& host) {
  std::string name = "data1_c";
  for (DatasetHandle& column : columns.results) {
    column = host.FindDataset(name);
    ++name.back();
  }
}

bool Perform(const HostLink& host, Action action, std::string_view name, std::string_view text,
             const void* data) {
  if (action == Action::AssignText) {
    return SetColumn(host, name, platform::ViewOf(static_cast<const char*>(data)));
  }
  if (action == Action::FetchNumber && EqualsNoCase(name, "list")) {
    for (const FitFuncEntry& entry : FitFuncTable())
      host.RunScript("type " + std::string(entry.name));
    return true;
  }
  if (EqualsNoCase(name, "deriv")) {
    FindResultColumns(host);
    return true;
  }
  const FitFuncEntry* entry = FindFunction(name);
  return entry != nullptr && TestFunction(host, *entry, text);
}

}  // namespace

KAVOLT_EXPORT abi::Outcome FuncTest(abi::Word, const char* method, const char* text, void* data,
                                    abi::HostCallback callback, std::int32_t actionCode) try {
  const auto action = static_cast<Action>(actionCode & abi::kActionMask);
  const bool isMethod = action == Action::RunMethod;
  const bool isServed = isMethod || (action >= Action::AssignNumber && action <= Action::FetchText);
  return isServed &&
                 Perform(HostLink(0, callback), action, platform::ViewOf(isMethod ? method : text),
                         platform::ViewOf(text), data)
             ? abi::Outcome::Handled
             : abi::Outcome::Unknown;
} catch (const std::exception&) {
  return abi::Outcome::Unknown;
}

}  // namespace kavolt::fitfuncs
