// MATHEMATICA: a list such as {1, 2.5, 3*^-2}, or a list of such lists, one to a column.

#include "objects/file/host_data.h"
#include "objects/file/import_reader.h"
#include "objects/file/methods.h"

namespace kavolt::file {
namespace {

// A longer element goes on in the next row.
constexpr std::size_t kLongestElement = 121;

// False if the list ends with this element.
bool ReadElement(BufferedFile& file, std::string& element) {
  constexpr std::string_view kPassedOver = "\r\n {^";
  element.clear();
  while (element.size() < kLongestElement) {
    const char c = file.Get().value_or('}');
    if (c == '}' || c == ',') return c == ',';
    if (kPassedOver.find(c) == std::string_view::npos) element += c == '*' ? 'E' : c;
  }
  return true;
}

void ReadList(BufferedFile& file, Worksheet& sheet, int column) {
  std::string element;
  bool goesOn = true;
  for (int row = 0; goesOn; ++row) {
    goesOn = OnFault(kCannotReadList, [&] { return ReadElement(file, element); });
    sheet.WriteText(column, row, element);
  }
}

int CountOpeningBraces(ImportReader& reader) {
  constexpr int kTooMany = 3;
  int count = 0;
  while (count < kTooMany && reader.Integer(1) == '{') ++count;
  if (count == 0 || count == kTooMany) {
    throw reader.Malformed("it is neither a list nor a list of lists");
  }
  reader.Skip(-1);
  return count;
}

}  // namespace

void Mathematica(Call& call) {
  const std::string sheetName = call.Text("wksname$");
  ImportReader reader(call.File());
  const bool isNested = CountOpeningBraces(reader) > 1;
  Worksheet sheet(sheetName, kNoWorksheet);
  for (int column = sheet.ColumnCount(); column >= 1; --column) {
    sheet.Layer().SetColumnType(column, abi::ColumnType::Mixed);
  }
  ReadList(reader.File(), sheet, 1);
  for (int column = 2; isNested && reader.ByteOrEnd().value_or('}') != '}'; ++column) {
    sheet.EnsureColumns(column);
    ReadList(reader.File(), sheet, column);
  }
}

}  // namespace kavolt::file
