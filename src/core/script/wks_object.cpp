#include "core/script/wks_object.h"

#include <algorithm>
#include <limits>

#include "core/core.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "coreutil/number_text.h"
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

// A number that a column keeps as a whole number: one that no whole number of the column can hold
// is refused, rather than kept as the nearest that fits, which the script never asked for.
int ColumnNumberAt(const void* value, std::string_view member) {
  using Limits = std::numeric_limits<int>;
  const double number = *static_cast<const double*>(value);
  if (!(number >= Limits::min() && number <= Limits::max())) {
    Fail("a column's {} must lie between {} and {}, not {}", member, Limits::min(), Limits::max(),
         coreutil::FormatNumber(number));
  }
  return IntegerAt(value);
}

// The formats of a column as scripts number them.
constexpr std::pair<int, abi::ColumnType> kFormats[] = {
    {1, abi::ColumnType::Numeric}, {2, abi::ColumnType::Text},  {3, abi::ColumnType::Time},
    {4, abi::ColumnType::Date},    {7, abi::ColumnType::Mixed},
};

Outcome AccessFormat(Dataset& data, Action action, void* value) {
  if (action == Action::FetchNumber) {
    for (const auto& [number, type] : kFormats) {
      if (type == data.Type()) return Give(number, value);
    }
    return Give(1, value);
  }
  if (action != Action::AssignNumber) return Outcome::Refused;
  const int wanted = IntegerAt(value);
  for (const auto& [number, type] : kFormats) {
    if (number != wanted) continue;
    data.SetType(type);
    return Outcome::Handled;
  }
  Fail("a column's format must be 1, 2, 3, 4 or 7");
}

// The end row ends the dataset there; rows written later do not move it.
Outcome AccessEndRow(Worksheet::Column& column, Action action, void* value) {
  if (action == Action::FetchNumber) {
    return Give(column.endRow != Worksheet::kNoEndRow ? column.endRow : column.data->Rows().end,
                value);
  }
  if (action != Action::AssignNumber) return Outcome::Refused;
  const int endRow = ColumnNumberAt(value, "end row");
  if (endRow < 0) Fail("a column's end row must be 0 or more");
  const abi::RowRange rows = column.data->Rows();
  if (rows.end > endRow) column.data->Resize({std::min(rows.first, endRow), endRow});
  column.endRow = endRow;
  return Outcome::Handled;
}

Outcome AccessLabel(Worksheet::Column& column, Action action, void* value) {
  if (action == Action::FetchText) {
    platform::CopyToTextBuffer(column.data->label, static_cast<char*>(value));
    return Outcome::Handled;
  }
  if (action != Action::AssignText) return Outcome::Refused;
  column.data->label = static_cast<const char*>(value);
  return Outcome::Handled;
}

constexpr std::pair<std::string_view, int Worksheet::Column::*> kColumnNumbers[] = {
    {"subformat", &Worksheet::Column::subFormat},
    {"width", &Worksheet::Column::width},
};

Outcome AccessColumnProperty(Worksheet::Column& column, std::string_view property, Action action,
                             void* value) {
  if (EqualsNoCase(property, "format")) return AccessFormat(*column.data, action, value);
  if (EqualsNoCase(property, "endrow")) return AccessEndRow(column, action, value);
  if (EqualsNoCase(property, "label")) return AccessLabel(column, action, value);
  for (const auto& [name, field] : kColumnNumbers) {
    if (!EqualsNoCase(property, name)) continue;
    if (action == Action::FetchNumber) return Give(column.*field, value);
    if (action != Action::AssignNumber) return Outcome::Refused;
    column.*field = ColumnNumberAt(value, name);
    return Outcome::Handled;
  }
  return Outcome::Unknown;
}

// Setting ncols adds columns until the worksheet has so many; it never removes one. A count that
// cannot be reached adds none.
Outcome AccessColumnCount(Core& core, Worksheet& sheet, Action action, void* value) {
  if (action == Action::FetchNumber) return Give(sheet.ColumnCount(), value);
  if (action != Action::AssignNumber) return Outcome::Refused;
  if (sheet.GrowTo(IntegerAt(value))) return Outcome::Handled;
  Fail(
      "{} keeps its {} columns: {} would not fit, since a project holds at most {} columns and "
      "datasets, and has room for {} more",
      sheet.Name(), sheet.ColumnCount(), coreutil::FormatNumber(*static_cast<const double*>(value)),
      DatasetTable::kMaxNames, core.Datasets().Room());
}

Outcome AccessColumn(Worksheet& sheet, Action action, std::string_view member, void* value) {
  const std::size_t dot = member.find('.');
  const auto [keyword, number] = coreutil::SplitIndexedName(member.substr(0, dot));
  if (dot == member.npos || !EqualsNoCase(keyword, "col")) return Outcome::Unknown;
  Worksheet::Column* column = sheet.ColumnAt(number);
  if (column == nullptr) Fail("{} has no column {}", sheet.Name(), number);

  const std::string_view property = member.substr(dot + 1);
  if (const Outcome outcome = AccessColumnProperty(*column, property, action, value);
      outcome != Outcome::Unknown) {
    return outcome;
  }
  if (EqualsNoCase(property, "name")) {
    if (action == Action::AssignText) {
      Fail(
          "a column keeps the name it was made with, since its dataset {} is named after it: name "
          "the columns when the worksheet is made, as in newsheet {} A B {}",
          column->data->Name(), sheet.Name(), static_cast<const char*>(value));
    }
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
  if (EqualsNoCase(member, "ncols")) return AccessColumnCount(core_, *sheet, action, value);
  if (EqualsNoCase(member, "labels")) {
    if (action != Action::RunMethod) return Outcome::Refused;
    sheet->showLabels = true;
    return Give(0, value);
  }
  return AccessColumn(*sheet, action, member, value);
}

}  // namespace kavolt::core
