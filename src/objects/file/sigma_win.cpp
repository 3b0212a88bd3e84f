// SIGMAWIN: the worksheets of SigmaPlot for Windows.
//
// At 44 from the worksheet's base lies the index of the last column, and at 48 the records begin.
//   column record                            title record, 56 bytes
//    0  1  type 1                             0  1  type 2
//   20  4  index of the column, from 0       24     the title, ended by a zero byte
//   28  4  size of the cells                 48  2  index of the column
//   32     cells of 16 bytes: an extended number at 0, and at 15 a flag that says whether it counts

#include <algorithm>
#include <optional>

#include "objects/file/host_data.h"
#include "objects/file/import_reader.h"
#include "objects/file/methods.h"

namespace kavolt::file {
namespace {

constexpr std::string_view kSignature = "JSDataWorksheet";
constexpr int kLeadingSignatureOffset = 16;
constexpr int kSignatureOffset = 32;
constexpr int kBaseOffsetAfterSignature = 50;
constexpr int kBaseOffsetOtherwise = 80;
constexpr int kLastColumnOffset = 44;

struct ColumnRecord {
  static constexpr int kType = 1;
  static constexpr int kIndexOffset = 20;
  static constexpr int kSizeOffset = 28;
  static constexpr char kCell[] = "LDOUBLE|5|BYTE";
  static constexpr int kValidFlag = 17;
};

struct TitleRecord {
  static constexpr int kType = 2;
  static constexpr int kTextOffset = 24;
  static constexpr int kIndexOffset = 48;
  static constexpr int kSize = 56;
};

class SigmaWinImport {
 public:
  SigmaWinImport(const Call& call, std::string_view sheetName)
      : reader_(call.File(), call.fio.byteOrder.Checked<ByteOrder>(), call.IsSigned()),
        text_{call.fio.nLineMode.Checked<LineMode>(), '\0', /*newActions=*/true},
        sheet_(sheetName) {}

  void Run() {
    const std::int64_t base = FindBase();
    const std::int64_t lastIndex = IntegerAt(base + kLastColumnOffset, 2);
    if (lastIndex < 0) return;
    const int columns = reader_.ColumnOfIndex(lastIndex);
    sheet_.EnsureColumns(columns);
    reader_.Integer(2);  // not used, but it must be there
    while (NextRecordIs(ColumnRecord::kType)) {
      if (ReadColumn(reader_.Position() - 1) >= columns) break;
    }
    for (int i = 0; i < columns && NextRecordIs(TitleRecord::kType); ++i) {
      ReadTitle(reader_.Position() - 1);
    }
  }

 private:
  // Reads the type of the record that follows, and goes back to its start if it is another, which
  // may be the first title after fewer columns than the worksheet claimed.
  bool NextRecordIs(int type) {
    const std::optional<std::int64_t> found = reader_.ByteOrEnd();
    if (found && *found != type) reader_.Skip(-1);
    return found == type;
  }

  std::int64_t IntegerAt(std::int64_t position, int width) {
    reader_.GoTo(position);
    return reader_.Integer(width);
  }

  // Also leaves the text for the script.
  std::string TextAt(std::int64_t position) {
    constexpr std::uint64_t kLongest = 2559;
    reader_.GoTo(position);
    std::string text;
    const TokenRules rules{
        [](char c, auto&) { return c != '\0'; },
        [](auto& progress) { return progress.tokenEnds > 0 || progress.read == kLongest; },
        [&](auto& token, auto&) { text = token; },
    };
    ReadTokens(reader_.File(), text_, rules);
    TextVariable(kScratchVariable).Set(text);
    return text;
  }

  // The three variants differ in where their signature stands: one whose worksheet begins the
  // file, and two that keep the offset of their worksheet at one of two places.
  std::int64_t FindBase() {
    if (TextAt(kLeadingSignatureOffset) == kSignature) return 0;
    const bool hasSignature = TextAt(kSignatureOffset) == kSignature;
    return IntegerAt(hasSignature ? kBaseOffsetAfterSignature : kBaseOffsetOtherwise, 4);
  }

  // Answers the column's number.
  int ReadColumn(std::int64_t start) {
    const int column = reader_.ColumnOfIndex(IntegerAt(start + ColumnRecord::kIndexOffset, 4));
    nu::NuData& data = sheet_.Column(column);
    const std::int64_t size = IntegerAt(start + ColumnRecord::kSizeOffset, 4);
    if (size < 0) throw reader_.Malformed("the size of a column is negative");
    reader_.SetByteOrder(ByteOrder::Native);  // from the first cells on
    ReadCells(data, size / cell_.RecordSize());
    return column;
  }

  void ReadCells(nu::NuData& data, std::int64_t count) {
    if (count == 0 || reader_.Remaining() <= 0) throw reader_.Truncated();
    int row = 0;
    if (reader_.Remaining() >= cell_.RecordSize()) {
      double number = 0;
      row = reader_.Records(cell_, count, [&](int cell, int field, double value) {
        if (field == 0) number = value;
        if (field == 1)
          Store(data, cell, value == ColumnRecord::kValidFlag ? number : kMissingValue);
      });
    }
    if (row == count) return;

    // The cells that the file lacks are missing, but its claim alone does not make a column grow
    // beyond the file's own length.
    const std::int64_t plausible = std::max<std::int64_t>(reader_.Length(), data.Rows().end);
    for (; row < std::min(count, plausible); ++row) Store(data, row, kMissingValue);
    reader_.GoTo(reader_.Length());
  }

  void ReadTitle(std::int64_t start) {
    const std::string title = TextAt(start + TitleRecord::kTextOffset);
    const std::int64_t index = IntegerAt(start + TitleRecord::kIndexOffset, 2);
    sheet_.SetTitle(static_cast<int>(index) + 1, title);
    reader_.GoTo(std::min(start + TitleRecord::kSize, reader_.Length()));
  }

  ImportReader reader_;
  TextSettings text_;
  Worksheet sheet_;
  const RecordTemplate cell_ = RecordTemplate::Parse(ColumnRecord::kCell);
};

}  // namespace

// This import reports in the new numbering, whatever NEWACTIONS says.
void SigmaWin(Call& call) {
  const std::string sheetName = call.Text("wksname$");
  try {
    SigmaWinImport(call, sheetName).Run();
  } catch (Failure& failure) {
    failure.error = Code(failure.error.newNumber);
    if (failure.systemError) failure.systemError = Code(failure.systemError->newNumber);
    throw;
  }
}

}  // namespace kavolt::file
