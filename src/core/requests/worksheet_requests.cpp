// The columns of a worksheet.

#include "core/requests/request_table.h"

namespace kavolt::core {
namespace {

using platform::ViewOf;

int GetColumnCount(Core&, const Worksheet& sheet) { return sheet.ColumnCount(); }

bool GetColumnName(Core&, const Worksheet& sheet, const abi::ColumnNameQuery& query) {
  const Worksheet::Column* column = sheet.ColumnAt(query.column);
  return column != nullptr && platform::CopyToTextBuffer(column->name, query.buffer);
}

const char* LendColumnName(Core&, const Worksheet& sheet, int number) {
  const Worksheet::Column* column = sheet.ColumnAt(number);
  return column != nullptr ? column->name.c_str() : nullptr;
}

const char* LendColumnLabel(Core&, const Worksheet& sheet, int number) {
  const Dataset* data = sheet.DataAt(number);
  return data != nullptr ? data->label.c_str() : nullptr;
}

bool AddColumn(Core&, Worksheet& sheet, const abi::NewColumn& column) {
  Dataset* data = sheet.AddColumn(ReadableColumnName(ViewOf(column.name)), column.index);
  if (data == nullptr) return false;
  data->label = ViewOf(column.label);
  data->SetType(column.type);
  return true;
}

bool SetColumnLabel(Core&, Worksheet& sheet, const abi::ColumnText& label) {
  Dataset* data = sheet.DataAt(label.column);
  if (data != nullptr) data->label = ViewOf(label.text);
  return data != nullptr;
}

bool SetColumnName(Core&, Worksheet& sheet, const abi::ColumnText& name) {
  return sheet.RenameColumn(name.column, ReadableColumnName(ViewOf(name.text)));
}

bool SetColumnType(Core&, Worksheet& sheet, const abi::ColumnTypeSetting& setting) {
  if (setting.column < 1 || setting.count > sheet.ColumnCount() - setting.column + 1) return false;
  for (int i = 0; i < setting.count; ++i) sheet.DataAt(setting.column + i)->SetType(setting.type);
  return true;
}

bool GetColumnType(Core&, const Worksheet& sheet, abi::ColumnTypeQuery& query) {
  const Dataset* data = sheet.DataAt(query.column);
  if (data != nullptr) query.type = data->Type();
  return data != nullptr;
}

}  // namespace

void AddWorksheetRequests(RequestTable& table) {
  using abi::Request;
  table.Add<GetColumnCount>(Request::GetColumnCount);
  table.Add<GetColumnName>(Request::GetColumnName);
  table.Add<LendColumnName>(Request::LendColumnName);
  table.Add<LendColumnLabel>(Request::LendColumnLabel);
  table.Add<AddColumn>(Request::AddColumn);
  table.Add<SetColumnLabel>(Request::SetColumnLabel);
  table.Add<SetColumnLabel>(Request::SetColumnTitle);
  table.Add<SetColumnName>(Request::SetColumnName);
  table.Add<SetColumnType>(Request::SetColumnType);
  table.Add<GetColumnType>(Request::GetColumnType);
}

}  // namespace kavolt::core
