// WKSBLOCK: lines of numbers into a rectangle of a worksheet.

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "coreutil/number_text.h"
#include "objects/file/host_data.h"
#include "objects/file/methods.h"

namespace kavolt::file {
namespace {

// TokenValue of a token that holds only characters of numbers, and so nothing to trim.
double UntrimmedValue(std::string_view token) {
  const auto value = coreutil::TakeNumber(token);
  return value && token.empty() ? *value : kMissingValue;
}

// The numbers of a block's columns, gathered down the rows and handed to the worksheet a run of
// rows at a time, so that the core is asked once for each run and not for each cell. A column is
// asked whether it takes numbers when its first number comes, as it would be by single writes.
class ColumnRuns {
 public:
  ColumnRuns(Worksheet& sheet, std::int32_t firstColumn)
      : sheet_(sheet), firstColumn_(firstColumn) {}

  // The value of the column `index` places after the first.
  void Add(std::size_t index, std::int32_t row, double value) {
    if (index == runs_.size()) Open(index);
    Run& run = runs_[index];
    if (!run.values.empty() && (row != run.End() || run.values.size() == kRunRows)) Write(index);
    if (run.values.empty()) run.first = row;
    run.values.push_back(value);
  }

  void WriteAll() {
    for (std::size_t index = 0; index < runs_.size(); ++index) Write(index);
  }

 private:
  // Enough rows that the request costs nothing beside them, few enough that the run's room does not
  // count beside the column's.
  static constexpr std::size_t kRunRows = 4096;

  struct Run {
    std::int32_t first = 0;
    std::vector<double> values;

    std::int64_t End() const { return first + static_cast<std::int64_t>(values.size()); }
  };

  int Column(std::size_t index) const {
    return static_cast<int>(firstColumn_ + static_cast<std::int64_t>(index));
  }

  // A column that takes no numbers ends the block where single writes would have ended it: the
  // numbers before this one are written first.
  void Open(std::size_t index) {
    try {
      sheet_.NumberColumn(Column(index));
    } catch (...) {
      WriteAll();
      throw;
    }
    runs_.emplace_back().values.reserve(kRunRows);
  }

  void Write(std::size_t index) {
    Run& run = runs_[index];
    if (run.values.empty()) return;
    sheet_.WriteNumbers(Column(index), run.first, run.values);
    run.values.clear();
  }

  Worksheet& sheet_;
  std::int32_t firstColumn_;
  std::vector<Run> runs_;
};

class BlockReader {
 public:
  enum class Ending { LastRow, EndOfFile, NotNumeric };

  BlockReader(const Call& call, std::string_view sheetName)
      : sheet_(sheetName),
        firstColumn_(call.IntegerOr("colbegin", 0)),
        lastColumn_(call.IntegerOr("colend", 0)) {
    for (unsigned char c : std::string_view("0123456789-.E")) classes_[c] = Class::Number;
    for (unsigned char c : std::string_view(" \t\r")) classes_[c] = Class::Blank;
    classes_[static_cast<unsigned char>(call.fio.listSep.Value())] = Class::Blank;

    // A row that is given as 0 sets no limit.
    const std::int32_t first = call.IntegerOr("rowbegin", 0);
    const std::int32_t last = call.IntegerOr("rowend", 0);
    rows_.first = first > 0 ? first - 1 : first;
    rows_.end = last != 0 ? last : std::numeric_limits<std::int32_t>::max();
    row_ = rows_.first;
  }

  // Whatever ends the block, the numbers before its end are written.
  Ending Read(BufferedFile& file) {
    try {
      const Ending ending = ReadLines(file);
      runs_.WriteAll();
      return ending;
    } catch (...) {
      runs_.WriteAll();
      throw;
    }
  }

  double RowsDone() const { return static_cast<double>(row_) - rows_.first; }

  // A block without a last row is the rest of the file, so its end is where it was to stop.
  bool ReadsToTheEnd() const { return rows_.end == std::numeric_limits<std::int32_t>::max(); }

  // The line that was not numeric, from its first foreign character on.
  const std::string& Rest() const { return rest_; }

 private:
  enum class Class : std::uint8_t { Foreign, Blank, Number };

  Ending ReadLines(BufferedFile& file) {
    for (std::string spill; row_ < rows_.end; ++row_) {
      const auto line = file.NextLine(spill);
      if (!line) return Ending::EndOfFile;
      if (!StoreNumbers(*line)) return Ending::NotNumeric;
    }
    return Ending::LastRow;
  }

  bool Is(char c, Class wanted) const { return classes_[static_cast<unsigned char>(c)] == wanted; }

  // False at a foreign character, and then the line stores nothing, or at a token that is no
  // number, after the tokens before it. One pass finds both: the values wait in `values_` until
  // the line is known to hold no foreign character.
  bool StoreNumbers(std::string_view line) {
    values_.clear();
    const char* at = line.data();
    const char* const end = at + line.size();
    bool isNumeric = true;
    for (std::int64_t column = firstColumn_; isNumeric && column <= lastColumn_; ++column) {
      at = Past(Class::Blank, at, end);
      if (at == end || Is(*at, Class::Foreign)) break;
      const char* const start = at;
      at = Past(Class::Number, at, end);
      if (at != end && Is(*at, Class::Foreign)) break;
      values_.push_back(UntrimmedValue({start, at}));
      isNumeric = !IsMissing(values_.back());
    }
    const char* const foreign =
        std::find_if(at, end, [&](char c) { return Is(c, Class::Foreign); });
    if (foreign != end) {
      rest_.assign(foreign, end);
      return false;
    }
    if (!isNumeric) values_.pop_back();
    for (std::size_t i = 0; i < values_.size(); ++i) runs_.Add(i, row_, values_[i]);
    return isNumeric;
  }

  // The first character from `at` on that is not of the class.
  const char* Past(Class kind, const char* at, const char* end) const {
    while (at != end && Is(*at, kind)) ++at;
    return at;
  }

  Worksheet sheet_;
  std::int32_t firstColumn_;
  std::int32_t lastColumn_;
  ColumnRuns runs_{sheet_, firstColumn_};
  std::array<Class, 256> classes_{};
  abi::RowRange rows_;
  std::int32_t row_ = 0;
  std::string rest_;
  std::vector<double> values_;  // of the line at hand
};

// A file that is open for writing only is read through a second handle.
bool OpenBeside(const BufferedFile& current, BufferedFile& source) {
  const std::int64_t position = OnFault(kCannotTell, [&] { return current.Position(); });
  try {
    source.Open(current.Path(), OpenMode::Read);
  } catch (const FileFault&) {
    return false;
  }
  source.Seek(position);
  return true;
}

}  // namespace

void WksBlock(Call& call) {
  const std::string sheetName = call.Text("wksname$");
  call.result = 0;
  BufferedFile* current = WithOldNumber(kOldStepFailed, [&] { return &call.File(); });
  BufferedFile second;
  const bool isReadable = current->Mode() != OpenMode::Write;
  if (!isReadable && !OpenBeside(*current, second)) {
    return call.fio.errors.Warn(kCannotReopenForBlock);
  }

  BlockReader block(call, sheetName);
  BufferedFile& source = isReadable ? *current : second;
  const auto ending = OnFault(kCannotReadText, [&] { return block.Read(source); });
  if (!isReadable) current->Seek(second.Position());
  call.result = block.RowsDone();

  if (ending == BlockReader::Ending::NotNumeric) {
    TextVariable(kScratchVariable).Set(block.Rest());
    call.fio.errors.Warn(kNotNumeric);
  } else if (ending == BlockReader::Ending::EndOfFile) {
    // Under the new numbering a file that ends before the block's last row fails the method. One
    // that was read to its end as asked has done all that was asked: `error` still tells the
    // script where it stopped, but the log shows no failure.
    if (call.IsNew() && !block.ReadsToTheEnd()) throw EndOfFile(kEndInWorksheetBlock, source);
    call.fio.errors.Warn(kEndInWorksheetBlock);
  }
}

}  // namespace kavolt::file
