#include "patch/form/form_resource.h"

#include <algorithm>
#include <new>
#include <optional>

#include "patch/ansi_text.h"
#include "patch/form/form_stream.h"
#include "platform/text.h"

namespace kavolt::patch::form {
namespace {

constexpr char kQuote = '\'';
constexpr char kCode = '#';
constexpr char kContinuation = '+';
constexpr std::uint32_t kFirstPrintable = 32;
constexpr std::uint32_t kFirstWideCode = 128;
constexpr std::uint32_t kLastUnit = 0xFFFF;
constexpr int kAuthorPanelHeight = 120;
constexpr std::string_view kCaptionHead = "Caption =";
constexpr std::string_view kSeparatorCaption = "Caption = '-'";
constexpr std::string_view kFontPrefix = "Font.";
constexpr std::string_view kFontName = "Font.Name =";
constexpr std::string_view kFontSize = "Font.Size =";
constexpr std::string_view kClientHeight = "ClientHeight = ";
constexpr std::string_view kPieceIndent = "  ";

constexpr std::string_view kFormUnchanged =
    "转换窗体资源时发生了原因不明的错误，该窗体没有被修改！";
constexpr std::string_view kFormOutOfMemory = "内存可能不足，该窗体没有被修改！";
constexpr std::string_view kAuthorOutOfMemory =
    "内存不足，无法加入作者信息！\n请关闭其它应用程序后重试！";

std::string_view TrimLeft(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

std::string_view Trim(std::string_view line) {
  line = TrimLeft(line);
  const std::size_t end = line.find_last_not_of(" \t\r");
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

bool StartsLiteral(std::string_view text) {
  return !text.empty() && (text.front() == kQuote || text.front() == kCode);
}

// "object", "inherited" or "inline", as a word of its own.
bool IsObjectLine(std::string_view trimmed) {
  for (std::string_view keyword : {"object", "inherited", "inline"}) {
    if (trimmed.starts_with(keyword) &&
        (trimmed.size() == keyword.size() || trimmed[keyword.size()] == ' '))
      return true;
  }
  return false;
}

// The end of the literal that starts at `begin`: quoted runs (a doubled quote inside one) and #
// codes, one after the other. A run that lacks its closing quote ends with the line.
std::size_t LiteralEnd(std::string_view line, std::size_t begin) {
  std::size_t at = begin;
  while (at < line.size() && (line[at] == kQuote || line[at] == kCode)) {
    if (line[at] == kCode) {
      ++at;
      while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
      continue;
    }
    for (++at; at < line.size(); ++at) {
      if (line[at] != kQuote) continue;
      if (at + 1 < line.size() && line[at + 1] == kQuote) {
        ++at;
        continue;
      }
      ++at;
      break;
    }
  }
  return at;
}

// Two pieces of one value, as one literal: a run that ends one piece goes on in the next.
void JoinPiece(std::string& literal, std::string_view piece) {
  if (!literal.empty() && literal.back() == kQuote && !piece.empty() && piece.front() == kQuote) {
    literal.pop_back();
    piece.remove_prefix(1);
  }
  literal += piece;
}

struct Unit {
  std::uint32_t value;
  bool quoted;
};

std::vector<Unit> LiteralUnits(std::string_view literal) {
  std::vector<Unit> units;
  for (std::size_t at = 0; at < literal.size();) {
    if (literal[at] == kCode) {
      const std::size_t start = ++at;
      while (at < literal.size() && literal[at] >= '0' && literal[at] <= '9') ++at;
      const auto code = platform::ParseInteger<std::uint32_t>(literal.substr(start, at - start));
      units.push_back({code && *code <= kLastUnit ? *code : '?', false});
      continue;
    }
    for (++at; at < literal.size(); ++at) {
      if (literal[at] == kQuote) {
        if (at + 1 < literal.size() && literal[at + 1] == kQuote) {
          units.push_back({static_cast<std::uint8_t>(kQuote), true});
          ++at;
          continue;
        }
        ++at;
        break;
      }
      units.push_back({static_cast<std::uint8_t>(literal[at]), true});
    }
  }
  return units;
}

// The text of a literal in the listing's code page. A # code of 128 or above marks a wide text,
// whose codes are UTF-16 units.
std::string DecodeLiteral(std::string_view literal) {
  const std::vector<Unit> units = LiteralUnits(literal);
  const bool wide = std::ranges::any_of(
      units, [](const Unit& unit) { return !unit.quoted && unit.value >= kFirstWideCode; });
  std::string bytes;
  if (!wide) {
    for (const Unit& unit : units) bytes += static_cast<char>(unit.value);
    return bytes;
  }
  std::u16string text;
  for (std::size_t i = 0; i < units.size();) {
    if (!units[i].quoted) {
      text += static_cast<char16_t>(units[i++].value);
      continue;
    }
    std::string run;
    for (; i < units.size() && units[i].quoted; ++i) run += static_cast<char>(units[i].value);
    text += Utf16FromAnsi(run);
  }
  return AnsiFromUtf16(text);
}

// One string value of the form's text and the lines it takes.
struct ValueSpan {
  std::size_t first = 0;
  std::size_t last = 0;
  std::string head;  // the first line up to its literal, or the whole line when the value
                     // starts on the next one
  bool headOnly = false;
  std::string literal;  // the pieces joined
  std::string suffix;   // what follows the literal on its last line: the ")" of a list
  std::string indent;   // of the last line

  std::string Text() const { return DecodeLiteral(literal); }
};

// The string value that line `index` opens: a property whose value is a literal, on this line or
// from the next, or a list element. None for any other line.
std::optional<ValueSpan> ValueAt(const std::vector<std::string>& lines, std::size_t index) {
  std::string_view line = lines[index];
  ValueSpan span{.first = index, .last = index};
  std::size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return std::nullopt;
  if (!StartsLiteral(line.substr(begin))) {
    const std::size_t equals = line.find('=', begin);
    if (equals == std::string_view::npos) return std::nullopt;
    begin = line.find_first_not_of(" \t\r", equals + 1);
    if (begin == std::string_view::npos) {
      if (index + 1 >= lines.size() || !StartsLiteral(TrimLeft(lines[index + 1])))
        return std::nullopt;
      span.head = std::string(line.substr(0, equals + 1));
      span.headOnly = true;
      ++span.last;
      line = lines[span.last];
      begin = line.find_first_not_of(" \t");
    } else if (!StartsLiteral(line.substr(begin))) {
      return std::nullopt;
    }
  }
  if (!span.headOnly) span.head = std::string(line.substr(0, begin));
  for (;;) {
    const std::size_t end = LiteralEnd(line, begin);
    span.indent = std::string(line.substr(0, line.find_first_not_of(" \t")));
    JoinPiece(span.literal, line.substr(begin, end - begin));
    const std::string_view rest = Trim(line.substr(end));
    const bool continues = rest == std::string_view(&kContinuation, 1) &&
                           span.last + 1 < lines.size() &&
                           StartsLiteral(TrimLeft(lines[span.last + 1]));
    if (!continues) {
      span.suffix = std::string(rest);
      return span;
    }
    line = lines[++span.last];
    begin = line.find_first_not_of(" \t");
  }
}

// Where the form's caption stands, and the line from which its values are taken.
struct CaptionPlace {
  enum Kind { Line, BeforeChild, None } kind = None;
  std::size_t line = 0;
  std::size_t valuesFrom = 0;
  std::optional<ValueSpan> span;

  // As packs hold it: the literal between its outer quotes, neither decoded nor escaped.
  std::string Raw() const {
    if (!span) return {};
    std::string wrapped = span->literal;
    if (wrapped.empty() || wrapped.front() != kQuote) wrapped.insert(0, "''");
    if (wrapped.back() != kQuote || wrapped.size() < 2) wrapped += "''";
    return wrapped.substr(1, wrapped.size() - 2);
  }
};

CaptionPlace FindCaption(const std::vector<std::string>& lines) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    if (IsObjectLine(line)) return {CaptionPlace::BeforeChild, i, i, std::nullopt};
    if (line.starts_with(kCaptionHead)) {
      std::optional<ValueSpan> span = ValueAt(lines, i);
      const std::size_t next = span ? span->last + 1 : i + 1;
      return {CaptionPlace::Line, i, next, std::move(span)};
    }
  }
  return {CaptionPlace::None, lines.size(), lines.size(), std::nullopt};
}

// Calls `visit` for every string value from line `from` on that reader and writer count: not a
// font's, not a menu separator's, whatever its text.
template <class Visit>
void ForEachValue(const std::vector<std::string>& lines, std::size_t from, Visit visit) {
  for (std::size_t i = from; i < lines.size();) {
    const std::string_view line = Trim(lines[i]);
    if (line.empty() || line == kSeparatorCaption) {
      ++i;
      continue;
    }
    const std::optional<ValueSpan> span = ValueAt(lines, i);
    if (!span) {
      ++i;
      continue;
    }
    if (!line.starts_with(kFontPrefix)) visit(*span);
    i = span->last + 1;
  }
}

// Replaces a value's lines by one literal; the lines it gives up stay as blanks, so that later
// lines keep their numbers.
void Rewrite(std::vector<std::string>& lines, const ValueSpan& span, const std::string& literal) {
  if (span.first == span.last) {
    lines[span.first] = span.head + literal + span.suffix;
    return;
  }
  lines[span.first] = span.head;
  for (std::size_t i = span.first + 1; i < span.last; ++i) lines[i] = kPieceIndent;
  lines[span.last] = span.indent + literal + span.suffix;
}

// The caption as packs hold it, between two quotes. A byte below 32 cannot stand inside quotes
// and goes outside them as its code.
std::string CaptionLiteral(std::string_view raw) {
  std::string literal(1, kQuote);
  for (const char c : raw) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < kFirstPrintable) {
      literal += "'#" + std::to_string(byte) + "'";
    } else {
      literal += c;
    }
  }
  return literal + kQuote;
}

void ReplaceFonts(std::vector<std::string>& lines, const FormFont& font) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    const bool name = line.starts_with(kFontName);
    if (!name && !line.starts_with(kFontSize)) continue;
    const std::optional<ValueSpan> span = ValueAt(lines, i);
    if (span) {
      for (std::size_t k = span->first + 1; k <= span->last; ++k) lines[k] = kPieceIndent;
    }
    lines[i] = name ? std::string(kFontName) + " " + FormText(font.name)
                    : std::string(kFontSize) + " " + std::to_string(font.size);
  }
}

// Writes the caption and returns the line from which the values are taken.
std::size_t WriteCaption(std::vector<std::string>& lines,
                         const std::vector<std::string>& translated) {
  const CaptionPlace place = FindCaption(lines);
  if (translated.empty() || translated.front() == place.Raw()) return place.valuesFrom;
  const std::string caption =
      std::string(kCaptionHead) + CaptionLiteral(UnescapeText(translated.front()));
  switch (place.kind) {
    case CaptionPlace::Line:
      lines[place.line] = caption;
      for (std::size_t k = place.line + 1; k < place.valuesFrom; ++k) lines[k] = kPieceIndent;
      return place.valuesFrom;
    case CaptionPlace::BeforeChild:
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.line), caption);
      return place.valuesFrom + 1;
    case CaptionPlace::None:
      lines.insert(lines.begin() + 1, caption);
      return lines.size();
  }
  return lines.size();
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\n");
  return text;
}

std::string Stream(const std::vector<std::string>& lines) {
  const std::vector<std::uint8_t> stream = FormTextToStream(JoinLines(lines));
  return {stream.begin(), stream.end()};
}

std::vector<std::string> TextLines(platform::Bytes stream) {
  return SplitLines(FormStreamToText(stream));
}

struct AlignWord {
  std::uint8_t value;
  std::string_view line;
};

constexpr AlignWord kAlignments[] = {
    {0, "Alignment = taLeftJustify"},
    {1, "Alignment = taRightJustify"},
    {2, "Alignment = taCenter"},
};

std::vector<std::string> AuthorPanel(int top, const pe::AuthorControl& author) {
  std::vector<std::string> lines = {
      "object pnlMarrowindAuthorLabel: TPanel",
      "Align = alBottom",
      "Height = " + std::to_string(kAuthorPanelHeight),
      "Top = " + std::to_string(top),
      "BevelInner = bvNone",
      author.border == AuthorControl::kSunkenBorder ? "BevelOuter = bvLowered"
                                                    : "BevelOuter = bvNone",
      author.border == AuthorControl::kSingleBorder ? "BorderStyle = bsSingle"
                                                    : "BorderStyle = bsNone",
      "Caption = ''",
      "object lblMarrowindAuthorLabel: TLabel",
      "Align = alClient",
  };
  for (const AlignWord& align : kAlignments) {
    if (align.value == author.align) lines.emplace_back(align.line);
  }
  // The recorded line is still escaped, as the listing held it.
  lines.push_back("Caption = " + FormText(UnescapeText(author.text)));
  if (author.layout == AuthorControl::kCentredLayout) lines.emplace_back("Layout = tlCenter");
  lines.insert(lines.end(), {"end", "end", "end"});
  return lines;
}

}  // namespace

std::string FormText(std::string_view text) {
  std::string literal(1, kQuote);
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < kFirstPrintable) {
      literal += "'#" + std::to_string(byte) + "'";
    } else {
      if (c == kQuote) literal += kQuote;
      literal += c;
    }
  }
  return literal + kQuote;
}

void ListFormString(const std::vector<std::string>& lines, Listing& listing) {
  const CaptionPlace place = FindCaption(lines);
  listing.push_back(std::string(1, kCaptionMarker) + place.Raw());
  ForEachValue(lines, place.valuesFrom, [&](const ValueSpan& span) {
    const std::string text = span.Text();
    if (!text.empty()) listing.push_back(std::string(1, kTextMarker) + EscapeText(text));
  });
}

void ModifyFormStream(const std::vector<std::string>& translated, std::vector<std::string>& lines,
                      const FormFont& font) {
  ReplaceFonts(lines, font);
  const std::size_t from = WriteCaption(lines, translated);
  std::size_t next = 1;
  std::vector<std::pair<ValueSpan, std::string>> changes;
  ForEachValue(lines, from, [&](const ValueSpan& span) {
    const std::string text = span.Text();
    if (text.empty() || next >= translated.size()) return;
    const std::string& line = translated[next++];
    if (line != EscapeText(text)) changes.emplace_back(span, FormText(UnescapeText(line)));
  });
  for (const auto& [span, literal] : changes) Rewrite(lines, span, literal);
}

void ReadRCData(platform::Bytes resource, Listing& listing) {
  if (!IsFormStream(resource)) return;
  try {
    ListFormString(TextLines(resource), listing);
  } catch (const platform::MalformedData&) {
    // A form that cannot be read is copied as it stands.
  }
}

std::string WriteRCData(platform::Bytes resource, const std::vector<std::string>& translated,
                        const FormFont& font, Reporter& reporter) {
  const std::string unchanged(platform::AsText(resource));
  if (!IsFormStream(resource)) return unchanged;
  try {
    std::vector<std::string> lines = TextLines(resource);
    ModifyFormStream(translated, lines, font);
    return Stream(lines);
  } catch (const platform::MalformedData&) {
    reporter.Error(kFormUnchanged);
  } catch (const std::bad_alloc&) {
    reporter.Error(kFormOutOfMemory);
  }
  return unchanged;
}

std::string AddAuthorIntoForm(const std::string& form, const pe::AuthorControl& author,
                              Reporter& reporter) {
  try {
    std::vector<std::string> lines = TextLines(platform::AsBytes(form));
    int height = 0;
    for (std::string& line : lines) {
      const std::string_view trimmed = TrimLeft(line);
      if (!trimmed.starts_with(kClientHeight)) continue;
      // A height that does not read would put the panel at a guess and write the guess back.
      const auto stated =
          platform::ParseInteger<int>(platform::TrimRight(trimmed.substr(kClientHeight.size())));
      if (!stated) throw platform::MalformedData("a ClientHeight that is no number");
      height = *stated;
      line = std::string(kClientHeight) + std::to_string(height + kAuthorPanelHeight);
      break;
    }
    while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
    if (lines.empty()) throw platform::MalformedData("a form without lines");
    lines.back() = " ";
    const std::vector<std::string> panel = AuthorPanel(height, author);
    lines.insert(lines.end(), panel.begin(), panel.end());
    return Stream(lines);
  } catch (const platform::MalformedData&) {
    reporter.Error(kFormUnchanged);
  } catch (const std::bad_alloc&) {
    reporter.Error(kAuthorOutOfMemory);
  }
  return form;
}

}  // namespace kavolt::patch::form
