#include "objects/stat/nu_wks.h"

#include <algorithm>

#include "objects/stat/stat_error.h"
#include "platform/text.h"

namespace kavolt::stat {

using nu::Host;

bool NuTest::Run(double& result, nu::NuDLL&) {
  result = nu::NuProperty::kMarkerValue;
  return true;
}

NuName::NuName() {
  std::vector<nu::NuProperty*> arguments = {&unique_, &base_};
  for (nu::NuString& column : columns_) arguments.push_back(&column);
  DeclareArguments(std::move(arguments));
  DeclareSubMembers({{&worksheet_, "WORKSHEET"}, {&data_, "DATA"}});
}

bool NuName::ParseArguments(std::string_view text, nu::NuDLL& owner) {
  if (!NuMethod::ParseArguments(text, owner)) return false;
  if (!base_.IsSet()) LogError(StatError::NoBaseName, "the second argument, a name, is missing");
  return base_.IsSet();
}

bool NuName::Run(double& result, nu::NuDLL&) {
  const std::string stem = Stem();
  if (unique_.IsSet() && unique_.Value() == 0) {
    Propose(stem);
  } else {
    int number = 0;
    do Propose(stem + std::to_string(++number));
    while (IsTaken());
  }
  result = 0;
  return true;
}

// Short enough for two digits, the underscore and the longest column to fit in a dataset's name.
std::string NuName::Stem() const {
  constexpr std::size_t kRoom = abi::kMaxDatasetName - 3;
  const auto pieces = platform::Split(base_.Text(), '_');
  const std::string joined = std::string(pieces[0]).append(pieces.size() > 1 ? pieces[1] : "");
  std::size_t longest = 0;
  for (const nu::NuString& column : columns_) {
    if (column.IsSet()) longest = std::max(longest, column.Text().size());
  }
  return joined.substr(0, kRoom - std::min(longest, kRoom - 1));
}

void NuName::Propose(const std::string& worksheet) {
  worksheet_.SetText(worksheet);
  data_.Reset();
  for (const nu::NuString& column : columns_) {
    if (column.IsSet()) data_.names.push_back(worksheet + '_' + column.Text());
  }
}

bool NuName::IsTaken() const {
  return Host().Send(abi::Request::WindowExists, worksheet_.Text().c_str()) != 0 ||
         std::ranges::any_of(data_.names,
                             [](const auto& name) { return Host().FindDataset(name); });
}

NuWks::NuWks() {
  DeclareMembers({{&worksheet, "WORKSHEET"},
                  {&matrix_, "MATRIX"},
                  {&x_, "X"},
                  {&data, "DATA"},
                  {&apparent, "APPARENT"}},
                 {{&test_, "TEST"}, {&name_, "NAME"}});
}

void NuWks::SetDefaults() {
  NuDLL::SetDefaults();
  apparent.SetFlag(true);
}

double NuWks::ToApparent(double x) const { return Convert(abi::Request::ToAxisScale, x); }

double NuWks::FromApparent(double x) const { return Convert(abi::Request::FromAxisScale, x); }

double NuWks::Convert(abi::Request request, double x) const {
  if (apparent.Value()) Host().Send(request, &x, &x);
  return x;
}

bool NuWks::FillLinear(nu::NuData& target, double first, double last) const {
  const abi::RowRange rows = target.Rows();
  const Real from = FromCell(ToApparent(first));
  const Real to = FromCell(ToApparent(last));
  const int steps = std::max(rows.Count() - 1, 1);
  for (int i = 0; i < rows.Count(); ++i) {
    const Real x = (from * (steps - i) + to * i) / steps;
    if (!target.SetValueFlagged(rows.first + i, ToCell(x))) return false;
  }
  return true;
}

}  // namespace kavolt::stat
