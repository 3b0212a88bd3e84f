// The text readers: each is a set of rules for ReadTokens.

#include <algorithm>

#include "objects/file/host_data.h"
#include "objects/file/methods.h"

namespace kavolt::file {
namespace {

// A negative count reads to the end of the file.
bool Reaches(std::uint64_t seen, std::int32_t wanted) {
  return wanted >= 0 && seen >= static_cast<std::uint64_t>(wanted);
}

auto AfterTokens(std::int32_t count) {
  return [count](const TextProgress& progress) { return Reaches(progress.tokenEnds, count); };
}

auto AfterLines(std::int32_t count) {
  return [count](const TextProgress& progress) { return Reaches(progress.lineEnds, count); };
}

auto NumberCharacters(const TextSettings& settings) {
  return [settings](char c, const TextProgress&) { return settings.IsNumberCharacter(c); };
}

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

bool IsPartOfLineEnd(char c, LineMode mode) { return LineEnd(mode).find(c) != std::string::npos; }

// Fills the first row after a worksheet's longest column from the left, adding columns as needed.
class NextRow {
 public:
  explicit NextRow(std::string_view sheetName) : sheet_(sheetName), row_(sheet_.RowCount()) {}

  void AddNumber(const std::string& token) {
    sheet_.EnsureColumns(++column_);
    sheet_.WriteNumber(column_, row_, TokenValue(token));
  }

  // As a text, unless the column is plainly numeric.
  void AddToken(const std::string& token) {
    sheet_.EnsureColumns(column_ + 1);
    if (sheet_.Layer().CheckColumn(column_ + 1) == abi::ColumnType::Numeric)
      return AddNumber(token);
    sheet_.WriteText(++column_, row_, token);
  }

 private:
  Worksheet sheet_;
  int row_;
  int column_ = 0;
};

void ReadIntoRow(Call& call, const TextSettings& settings, TokenRules rules) {
  NextRow row(call.Text("wksname$"));
  rules.storeToken = [&](const std::string& token, const TextProgress&) { row.AddToken(token); };
  call.result = static_cast<double>(ReadTokens(call.File(), settings, rules).tokenEnds);
}

// Stores all that one read accepts in the variable that the argument strVarLetter names.
class VariableRead {
 public:
  explicit VariableRead(Call& call)
      : settings(call.GetTextSettings()),
        call_(call),
        variable_(call.LatestText("strVarLetter$")) {}

  void Run(TokenRules rules) const {
    rules.splitsTokens = false;
    rules.storeToken = [&](const std::string& text, const TextProgress&) { variable_.Set(text); };
    call_.result = static_cast<double>(ReadTokens(call_.File(), settings, rules).accepted);
  }

  const TextSettings settings;

 private:
  Call& call_;
  TextVariable variable_;
};

// The rules of ASCII, which its sub-properties choose.
class AsciiRead {
 public:
  AsciiRead(const Call& call, const TextSettings& settings)
      : ascii_(call.fio.ascii), settings_(settings), collects_(call.Has("strVarLetter$")) {
    if (ascii_.nTokens.Value() < 0 || ascii_.nLines.Value() < 0) {
      throw Failure(kNegativeLimit, "NTOKENS and NLINES must not be negative");
    }
    if (call.Has("wksname$")) row_.emplace(call.Text("wksname$"));
  }

  const std::string& Collected() const { return collected_; }

  bool AcceptChar(char c) {
    const bool passes = collects_ ? PassesFilter(c) : c != '\0';
    if (collects_ && passes) collected_ += c;
    return row_ ? settings_.IsNumberCharacter(c) : passes;
  }

  // A line limit overrules the stop string.
  bool IsDone(const TextProgress& progress) const {
    using enum AsciiSettings::Stop;
    if (ascii_.Stops(kAtCharacter) && Holds(ascii_.stopChar, progress.last)) return true;
    if (ascii_.Stops(kAfterTokens) && Reaches(progress.tokenEnds, ascii_.nTokens.Value())) {
      return true;
    }
    if (!ascii_.Stops(kAfterLines)) return ascii_.Stops(kAtString) && metStopString_;
    return Reaches(progress.lineEnds, std::max(ascii_.nLines.Value(), 1));
  }

  void StoreToken(const std::string& token, const TextProgress& progress) {
    metStopString_ |= WithoutTerminator(token, progress.last) == ascii_.stopString.Text();
    if (row_ && !token.empty()) row_->AddNumber(token);
  }

 private:
  static bool Holds(const nu::NuString& characters, char c) {
    return characters.Text().find(c) != std::string::npos;
  }

  bool PassesFilter(char c) const {
    return ascii_.readMode.Value() == 0 ? !Holds(ascii_.exclude, c) : Holds(ascii_.include, c);
  }

  // The filter may have let through all of the terminator, a part of it or none.
  std::string_view WithoutTerminator(std::string_view token, char last) const {
    if (token.ends_with(last) && last == settings_.separator) token.remove_suffix(1);
    const std::string_view lineEnd = LineEnd(settings_.lineMode);
    if (last != lineEnd.back()) return token;
    for (auto c = lineEnd.rbegin(); c != lineEnd.rend(); ++c) {
      token.remove_suffix(token.ends_with(*c));
    }
    return token;
  }

  const AsciiSettings& ascii_;
  TextSettings settings_;
  bool collects_;
  std::optional<NextRow> row_;
  std::string collected_;
  bool metStopString_ = false;
};

}  // namespace

void LineRow(Call& call) {
  const TextSettings settings = call.GetTextSettings();
  ReadIntoRow(call, settings, {NumberCharacters(settings), AfterLines(1)});
}

void ReadRow(Call& call) {
  const TextSettings settings = call.GetTextSettings();
  const auto accept = [&](char c, auto&) { return !IsBreak(c) && c != settings.separator; };
  ReadIntoRow(call, settings, {accept, AfterTokens(call.LatestInteger("nToken"))});
}

// CR LF is kept between the lines, but not after the last. The other line ends are never kept.
void TRead(Call& call) {
  const VariableRead read(call);
  const LineMode mode = read.settings.lineMode;
  const std::int32_t lines = call.Count("nLine");
  const auto accept = [&](char c, const TextProgress& progress) {
    const bool keepsLineEnd = mode == LineMode::CrLf && !Reaches(progress.lineEnds + 1, lines);
    return keepsLineEnd || !IsPartOfLineEnd(c, mode);
  };
  read.Run({accept, AfterLines(lines)});
}

void LRead(Call& call) {
  const VariableRead read(call);
  const LineMode mode = read.settings.lineMode;
  const auto accept = [&](char c, auto&) {
    return !IsPartOfLineEnd(c, mode) && (c != '\0' || mode == LineMode::Cr);
  };
  read.Run({accept, AfterLines(1)});
}

void ReadToken(Call& call) {
  const VariableRead read(call);
  const auto accept = [&](char c, auto&) { return read.settings.newActions || !IsBreak(c); };
  read.Run({accept, AfterTokens(call.Count("nToken"))});
}

// Every token end moves on a row, so an empty token leaves its row as it is.
void ReadArray(Call& call) {
  const TextSettings settings = call.GetTextSettings();
  const std::string name = call.Text("dataset$");
  const abi::RowRange rows = call.Rows();
  nu::NuData dataset = BindDataset(name);
  const auto store = [&](const std::string& token, const TextProgress& progress) {
    Store(dataset, rows.first + static_cast<int>(progress.tokenEnds - 1), TokenValue(token));
  };
  const TokenRules rules{NumberCharacters(settings), AfterTokens(rows.Count()), store};
  call.result = static_cast<double>(ReadTokens(call.File(), settings, rules).tokenEnds);
}

void Ascii(Call& call) {
  const TextSettings settings = call.GetTextSettings();
  AsciiRead read(call, settings);
  const TokenRules rules{
      [&](char c, auto&) { return read.AcceptChar(c); },
      [&](auto& progress) { return read.IsDone(progress); },
      [&](auto& token, auto& progress) { read.StoreToken(token, progress); },
  };
  const TextProgress progress = ReadTokens(call.File(), settings, rules);
  if (call.Has("strVarLetter$")) {
    TextVariable(call.Text("strVarLetter$"), kCoreRefused).Set(read.Collected());
  }
  call.result = static_cast<double>(progress.accepted);
}

}  // namespace kavolt::file
