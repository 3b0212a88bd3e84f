#include "objects/db/import_methods.h"

#include <fmt/core.h>

#include "framework/nu/nu_status.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/unicode.h"

namespace kavolt::db {
namespace {

constexpr std::size_t kShortNameLength = 7;

// The first `count` characters of a text in UTF-8, a broken sequence counting as one.
std::string FirstCharacters(std::string_view text, std::size_t count) {
  std::string_view rest = text;
  for (; count > 0 && !rest.empty(); --count) platform::TakeUtf8(rest);
  return std::string(text.substr(0, text.size() - rest.size()));
}

// The name is cut in characters, not bytes; the core then gives each character of it that a
// statement could not read a readable form.
std::string ShortName(std::string_view name) {
  name = name.substr(0, name.find(' '));
  const bool needsLetter = !name.empty() && platform::IsDigit(name.front()) && name.front() != '0';
  return FirstCharacters((needsLetter ? "N" : "") + std::string(name), kShortNameLength);
}

// Short names easily coincide; the later ones then end in a number.
void NameColumn(nu::NuLayer& sheet, int column, const std::string& name) {
  constexpr int kMaxAttempts = 1000;
  std::string candidate = name;
  for (int number = 1; !name.empty() && number < kMaxAttempts; ++number) {
    if (sheet.SetColumnName(column, candidate)) return;
    const std::string suffix = std::to_string(number);
    candidate = FirstCharacters(name, kShortNameLength - suffix.size()) + suffix;
  }
}

// Gives `column` its name, type and label. The columns up to `last` are about to be renamed too, so
// one of them that has the name already gives it up.
bool PrepareColumn(nu::NuLayer& sheet, int column, int last, const ResultColumn& source) {
  while (sheet.ColumnCount() < column) {
    if (!sheet.AddColumn({}, abi::ColumnType::Numeric)) return false;
  }
  const std::string name = ShortName(source.Name());
  for (int later = column + 1; later <= std::min(last, sheet.ColumnCount()); ++later) {
    if (platform::EqualsNoCase(sheet.ColumnName(later).value_or(""), name)) {
      NameColumn(sheet, later, '_' + name);
    }
  }
  NameColumn(sheet, column, name);
  return sheet.SetColumnType(column, source.Type()) && sheet.SetColumnLabel(column, source.Name());
}

}  // namespace

const NuDBdatabase& NuODBCIOMethod::Connection() const {
  if (!db_.connection) throw DriverError("no connection is open");
  return *db_.connection;
}

std::string NuODBCIOMethod::SelectFromTable(std::string_view list) const {
  if (db_.table.IsEmpty()) throw DriverError("DBTABLE is empty");
  return fmt::format("SELECT {} FROM {}", list, Quote(db_.table.Text(), '"'));
}

bool NuODBCIOMethod::Import(const Selection& selection) {
  const std::string statement = db_.statement.Text();
  db_.statement.Reset();
  nu::NuKavoltWks sheet(db_.worksheet.Text());
  if (sheet.HasFailed() || !CheckRanges(selection)) return false;
  Columns columns;
  try {
    if (!Fetch(statement.empty() ? SelectFromTable("*") : statement, selection, sheet, columns)) {
      return false;
    }
  } catch (const DriverError& error) {
    return Fail(DbError::QueryFailed, error.what());
  }
  return Write(sheet, columns);
}

bool NuODBCIOMethod::CheckRanges(const Selection& selection) const {
  if (selection.endsAtLastColumnProperty && db_.lastColumn.Value() == 0) {
    return Fail(DbError::BadRange, "this mode needs DBC2");
  }
  constexpr int kMaxRow = 10'000'000, kMaxColumn = 10'000;
  const int row = db_.worksheetRow.Value(), column = db_.worksheetColumn.Value();
  if (db_.firstColumn.Value() < 0 || row < 0 || row > kMaxRow || column < 0 ||
      column > kMaxColumn) {
    return Fail(DbError::BadRange, "DBC1, R1 or C1 is out of range");
  }
  return true;
}

// The statement runs once, since it may change the database or answer differently another time.
bool NuODBCIOMethod::Fetch(const std::string& statement, const Selection& selection,
                           const nu::NuLayer& sheet, Columns& columns) const {
  NuDBtable result(Connection());
  result.ExecuteQuery(statement);
  const int count = result.NumResultCols();
  if (count == 0) return true;
  const int first = std::max(db_.firstColumn.Value(), 1);
  const int last = selection.endsAtLastColumnProperty ? db_.lastColumn.Value() : count;
  if (first > last || last > count) {
    return Fail(DbError::BadRange, fmt::format("the result has the columns 1 to {}", count));
  }
  for (int number = first; number <= last; ++number) columns.emplace_back(result, number);
  if (!CheckColumns(sheet, columns, selection.mayAddColumns)) return false;

  for (std::int64_t record = 0; record <= selection.lastRecord && result.Fetch(); ++record) {
    if (coreutil::IsStopRequested()) break;
    if (record < selection.firstRecord) continue;
    for (ResultColumn& column : columns) column.KeepValue();
  }
  return true;
}

bool NuODBCIOMethod::CheckColumns(const nu::NuLayer& sheet, const Columns& columns,
                                  bool mayAdd) const {
  int target = FirstWorksheetColumn();
  for (const ResultColumn& column : columns) {
    const auto type = sheet.CheckColumn(target++);
    if (!type && !mayAdd) {
      return Fail(DbError::TooFewColumns, "the worksheet has too few columns; see READ.AUTOADDCOL");
    }
    if (type && !column.Fits(*type) && !db_.autoSetColumns.Value()) {
      return Fail(
          DbError::TypeMismatch,
          fmt::format("{} is of another type than its column; see AUTOSETCOL", column.Name()));
    }
  }
  return true;
}

bool NuODBCIOMethod::Write(nu::NuKavoltWks& sheet, const Columns& columns) const {
  nu::NuStatus progress("Reading Database");
  const int count = static_cast<int>(columns.size());
  const int first = FirstWorksheetColumn();
  for (int i = 0; i < count; ++i) {
    progress.SetPercent(count == 1 ? 100 : i * 100 / (count - 1));
    if (coreutil::IsStopRequested()) {
      platform::ShowMessage("Only Read Part of Databse!");
      break;
    }
    const bool prepared = PrepareColumn(sheet, first + i, first + count - 1, columns[i]);
    nu::NuResultData target(sheet, first + i);
    // The type is set again, since texts that are now overwritten may have stood in its way.
    if (!prepared || !columns[i].WriteTo(target, std::max(db_.worksheetRow.Value(), 1) - 1) ||
        !sheet.SetColumnType(first + i, columns[i].Type())) {
      return Fail(fmt::format("cannot write to column {} of {}", first + i, sheet.Name()));
    }
  }
  return true;
}

NuODBCReadTable::NuODBCReadTable(DbState& state) : NuODBCIOMethod(state) {
  DeclareArguments({&modeArgument_});
  DeclareSubMembers({{&mode_, "MODE"}, {&autoAddColumns_, "AUTOADDCOL"}});
}

bool NuODBCReadTable::Run(double&, nu::NuDLL&) {
  const nu::NuInt& mode = modeArgument_.IsSet() ? modeArgument_ : mode_;
  return Import(
      {.endsAtLastColumnProperty = mode.Value() != 0, .mayAddColumns = autoAddColumns_.Value()});
}

bool NuODBCReadRow::Run(double&, nu::NuDLL&) {
  if (db_.lastRecord.Value() == 0) {
    db_.statement.Reset();  // as after every import, so that the next one reads DBTABLE
    return Fail(DbError::NoLastRecord, "DBR2 is 0");
  }
  return Import({.firstRecord = db_.firstRecord.Value(), .lastRecord = db_.lastRecord.Value()});
}

bool NuODBCReadCol::Run(double&, nu::NuDLL&) {
  if (db_.columnName.IsEmpty() || db_.table.IsEmpty()) {
    db_.statement.Reset();
    return db_.columnName.IsEmpty() ? Fail(DbError::BadRange, "DBCOLNAME is empty")
                                    : Fail(DbError::QueryFailed, "DBTABLE is empty");
  }
  db_.statement.SetText(SelectFromTable(Quote(db_.columnName.Text(), '"')));
  return Import({});
}

NuGetcolInfo::NuGetcolInfo(DbState& state) : NuODBCIOMethod(state) {
  DeclareArguments({&column_});
  DeclareSubMembers({{&name_, "NAME"}, {&type_, "TYPE"}});
}

bool NuGetcolInfo::Run(double&, nu::NuDLL&) {
  name_.Reset();
  type_.SetValue(-1);
  try {
    NuDBtable result(Connection());
    result.ExecuteQuery(SelectFromTable("*"));
    if (column_.Value() < 1 || column_.Value() > result.NumResultCols()) return true;
    const NuDBtable::Column column = result.Describe(column_.Value());
    name_.SetText(column.name);
    return type_.SetValue(static_cast<int>(ClassOf(column.sqlType)));
  } catch (const DriverError& error) {
    return Fail(DbError::QueryFailed, error.what());
  }
}

}  // namespace kavolt::db
