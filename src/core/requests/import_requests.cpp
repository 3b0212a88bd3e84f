// What a component needs when it moves a file into a worksheet.

#include "abi/script_records.h"
#include "core/project/project.h"
#include "core/requests/request_table.h"

namespace kavolt::core {
namespace {

// A digit would cut every number in which it stands.
abi::Word CheckListSeparator(Core&, std::string_view text) {
  return !text.empty() && platform::IsDigit(text.front()) ? abi::kSeparatorRefused : abi::kDone;
}

bool GetRowSink(Core& core, std::string_view name, abi::Word& sink) {
  const Worksheet* sheet = core.GetProject().FindWorksheet(name);
  if (sheet != nullptr) sink = abi::ToWord(core.GetProject().HandleOf(*sheet));
  return sheet != nullptr;
}

bool AppendRow(Core& core, Context call) {
  Worksheet* sheet = core.GetProject().FindWorksheet(abi::LayerHandle{call.context});
  const auto* row = abi::FromWord<const abi::RowValues*>(call.argument);
  if (sheet == nullptr || row == nullptr || row->count > sheet->ColumnCount()) return false;
  const int end = sheet->RowCount();
  for (int i = 0; i < row->count; ++i) {
    if (!sheet->DataAt(i + 1)->SetNumber(end, row->values[i])) return false;
  }
  return true;
}

}  // namespace

void AddImportRequests(RequestTable& table) {
  using abi::Request;
  table.Add<CheckListSeparator>(Request::CheckListSeparator);
  table.Add<GetRowSink>(Request::GetRowSink);
  table.Add<AppendRow>(Request::AppendRow);
}

}  // namespace kavolt::core
