#include "core/script/wks_object.h"

#include <algorithm>

#include "core/core.h"
#include "core/script/script_error.h"
#include "coreutil/tokens.h"
#include "platform/integers.h"

namespace kavolt::core {
namespace {

using abi::Action;
using abi::Outcome;
using platform::EqualsNoCase;
using Selection = Worksheet::Selection;

constexpr std::pair<std::string_view, int Selection::*> kSelectionEnds[] = {
    {"c1", &Selection::firstColumn},
    {"c2", &Selection::lastColumn},
    {"r1", &Selection::firstRow},
    {"r2", &Selection::lastRow},
};

constexpr ColumnRole kRoles[] = {ColumnRole::Y, ColumnRole::YError, ColumnRole::X,
                                 ColumnRole::XError};

Outcome Give(int number, void* value) {
  *static_cast<double*>(value) = number;
  return Outcome::Handled;
}

int IntegerAt(const void* value) {
  return platform::SaturateTo<int>(*static_cast<const double*>(value));
}

Outcome AccessColumn(Worksheet& sheet, Action action, std::string_view member, void* value) {
  const std::size_t dot = member.find('.');
  const auto [keyword, number] = coreutil::SplitIndexedName(member.substr(0, dot));
  if (dot == member.npos || !EqualsNoCase(keyword, "col")) return Outcome::Unknown;
  const Worksheet::Column* column = sheet.ColumnAt(number);
  if (column == nullptr) Fail("{} has no column {}", sheet.Name(), number);

  const std::string_view property = member.substr(dot + 1);
  if (EqualsNoCase(property, "name")) {
    if (action != Action::FetchText) return Outcome::Refused;
    platform::CopyToTextBuffer(column->name, static_cast<char*>(value));
    return Outcome::Handled;
  }
  if (!EqualsNoCase(property, "type")) return Outcome::Unknown;
  if (action == Action::FetchNumber) return Give(static_cast<int>(column->role), value);
  if (action != Action::AssignNumber) return Outcome::Refused;
  const ColumnRole role{IntegerAt(value)};
  if (std::ranges::count(kRoles, role) == 0) Fail("a column's type must be 1, 3, 4 or 7");
  sheet.SetRole(number, role);
  return Outcome::Handled;
}

}  // namespace

Outcome WksObject::Perform(Action action, const std::string& member, const std::string& arguments,
                           void* value) {
  auto* sheet = dynamic_cast<Worksheet*>(core_.GetProject().ActiveWindow());
  if (sheet == nullptr) Fail("wks: the active window is no worksheet");
  Selection& selection = sheet->selection;

  for (const auto& [name, end] : kSelectionEnds) {
    if (!EqualsNoCase(member, name)) continue;
    if (action == Action::FetchNumber) return Give(selection.*end, value);
    if (action != Action::AssignNumber) return Outcome::Refused;
    const bool isColumn = name.starts_with('c');
    selection.*end =
        std::clamp(IntegerAt(value), 0, isColumn ? sheet->ColumnCount() : sheet->RowCount());
    return Outcome::Handled;
  }
  if (EqualsNoCase(member, "sel")) {
    if (action != Action::FetchNumber) return Outcome::Refused;
    return Give(selection.HasColumn(selection.firstColumn) ? abi::kColumnsSelected : 0, value);
  }
  if (EqualsNoCase(member, "iscolsel")) {
    if (action != Action::RunMethod) return Outcome::Refused;
    const Selection selected = selection;  // Evaluating may run scripts.
    return Give(selected.HasColumn(platform::SaturateTo<int>(core_.Script().Evaluate(arguments))),
                value);
  }
  return AccessColumn(*sheet, action, member, value);
}

}  // namespace kavolt::core
