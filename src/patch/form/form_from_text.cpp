// From the text form of a form back to its stream.

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "patch/form/form_stream.h"
#include "patch/form/form_values.h"
#include "platform/code_page.h"
#include "platform/text.h"
#include "platform/unicode.h"

namespace kavolt::patch {
namespace {

using platform::MalformedData;
using namespace form;

constexpr std::size_t kShortStringLimit = 255;

// The bytes of the stream being written, little-endian.
class StreamWriter {
 public:
  template <class T>
  void Put(T value) {
    static_assert(std::endian::native == std::endian::little);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof(T));
  }
  void Put(FormValue tag) { Put(static_cast<std::uint8_t>(tag)); }
  void PutBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
  }
  void End() { Put(std::uint8_t{0}); }

  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// One character of the literal: a byte between quotes, or a # code.
struct LiteralUnit {
  std::uint32_t value;
  bool quoted;
};

class FormParser {
 public:
  FormParser(std::string_view text, int codePage) : text_(text), codePage_(codePage) {}

  std::vector<std::uint8_t> Parse() {
    out_.PutBytes(kFormSignature.data(), kFormSignature.size());
    ParseObject(0);
    SkipBlanks();
    if (position_ != text_.size()) Fail("text follows the form's last end");
    return out_.Take();
  }

 private:
  [[noreturn]] void Fail(std::string_view what) const {
    throw MalformedData("form text, line " + std::to_string(line_) + ": " + std::string(what));
  }

  void SkipBlanks() {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (c == '\n') ++line_;
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
      ++position_;
    }
  }
  char Next() {
    SkipBlanks();
    return position_ < text_.size() ? text_[position_] : '\0';
  }
  bool Accept(char symbol) {
    if (Next() != symbol) return false;
    ++position_;
    return true;
  }
  void Expect(char symbol) {
    if (!Accept(symbol)) Fail(std::string("'") + symbol + "' expected");
  }

  // A dotted name, or empty where none stands.
  std::string_view PeekName() {
    SkipBlanks();
    std::size_t end = position_;
    while (end < text_.size() && (IsNameChar(text_[end]) || text_[end] == '.')) ++end;
    const std::string_view name = text_.substr(position_, end - position_);
    return IsDottedName(name) ? name : std::string_view();
  }
  std::string Name() {
    const std::string_view name = PeekName();
    if (name.empty()) Fail("a name expected");
    if (name.size() > kShortStringLimit) Fail("a name is longer than 255 characters");
    position_ += name.size();
    return std::string(name);
  }
  static bool Is(std::string_view word, std::string_view keyword) {
    return SameWord(word, keyword);
  }
  static std::optional<std::uint8_t> ObjectFlags(std::string_view word) {
    for (std::uint8_t flags : {std::uint8_t{0}, std::uint8_t{kInherited}, std::uint8_t{kInline}})
      if (Is(word, ObjectKeyword(flags))) return flags;
    return std::nullopt;
  }

  void PutShortString(std::string_view text) {
    out_.Put(static_cast<std::uint8_t>(text.size()));
    out_.PutBytes(text.data(), text.size());
  }
  void PutInteger(std::int64_t value) {
    if (value >= INT8_MIN && value <= INT8_MAX) {
      out_.Put(FormValue::Int8);
      out_.Put(static_cast<std::int8_t>(value));
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
      out_.Put(FormValue::Int16);
      out_.Put(static_cast<std::int16_t>(value));
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
      out_.Put(FormValue::Int32);
      out_.Put(static_cast<std::int32_t>(value));
    } else {
      out_.Put(FormValue::Int64);
      out_.Put(value);
    }
  }
  std::int64_t BracketedInteger() {
    const std::string number = NumberToken();
    const auto value = platform::ParseInteger<std::int64_t>(number);
    if (!value) Fail("a whole number expected");
    Expect(']');
    return *value;
  }

  void ParseObject(int depth) {
    if (depth > kMaxDepth) Fail("objects nest too deeply");
    const std::optional<std::uint8_t> flags = ObjectFlags(Name());
    if (!flags) Fail("'object' expected");
    std::string className = Name();
    std::string objectName;
    if (Accept(':')) objectName = std::exchange(className, Name());
    std::optional<std::int64_t> position;
    if (Accept('[')) position = BracketedInteger();
    if (*flags != 0 || position) {
      out_.Put(static_cast<std::uint8_t>(kPrefixMark | *flags | (position ? kChildPosition : 0)));
      if (position) PutInteger(*position);
    }
    PutShortString(className);
    PutShortString(objectName);
    ParseProperties(depth + 1);
    while (ObjectFlags(PeekName())) ParseObject(depth + 1);
    if (!Is(Name(), "end")) Fail("'end' expected");
    out_.End();
  }

  // Properties up to the first object or end, which they leave for the caller.
  void ParseProperties(int depth) {
    for (std::string_view word = PeekName();
         !word.empty() && !Is(word, "end") && !ObjectFlags(word); word = PeekName()) {
      PutShortString(Name());
      Expect('=');
      ParseValue(depth);
    }
    if (PeekName().empty()) Fail("a property, an object or 'end' expected");
    out_.End();
  }

  void ParseValue(int depth) {
    if (depth > kMaxDepth) Fail("values nest too deeply");
    const char next = Next();
    if (next == '\'' || next == '#') return ParseText();
    if (next == '-' || next == '+' || (next >= '0' && next <= '9')) return ParseNumber();
    if (Accept('(')) return ParseList(depth);
    if (Accept('[')) return ParseSet();
    if (Accept('{')) return ParseBinary();
    if (Accept('<')) return ParseCollection(depth);
    const std::string word = Name();
    if (Is(word, "True")) return out_.Put(FormValue::True);
    if (Is(word, "False")) return out_.Put(FormValue::False);
    if (Is(word, "nil")) return out_.Put(FormValue::Nil);
    if (Is(word, "Null")) return out_.Put(FormValue::Null);
    out_.Put(FormValue::Ident);
    PutShortString(word);
  }

  void ParseList(int depth) {
    out_.Put(FormValue::List);
    while (!Accept(')')) {
      if (Next() == '\0') Fail("')' expected");
      ParseValue(depth + 1);
    }
    out_.End();
  }

  void ParseSet() {
    out_.Put(FormValue::Set);
    if (!Accept(']')) {
      do PutShortString(Name());
      while (Accept(','));
      Expect(']');
    }
    out_.End();
  }

  void ParseBinary() {
    std::vector<std::uint8_t> data;
    int high = -1;
    while (!Accept('}')) {
      const char c = Next();
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                               : -1;
      if (digit < 0) Fail("a hexadecimal digit or '}' expected");
      ++position_;
      if (high < 0) {
        high = digit;
      } else {
        data.push_back(static_cast<std::uint8_t>(high << 4 | digit));
        high = -1;
      }
    }
    if (high >= 0) Fail("binary data end in half a byte");
    out_.Put(FormValue::Binary);
    out_.Put(static_cast<std::int32_t>(data.size()));
    out_.PutBytes(data.data(), data.size());
  }

  void ParseCollection(int depth) {
    out_.Put(FormValue::Collection);
    while (!Accept('>')) {
      if (!Is(Name(), "item")) Fail("'item' expected");
      if (Accept('[')) PutInteger(BracketedInteger());
      out_.Put(FormValue::List);
      ParseProperties(depth + 1);
      if (!Is(Name(), "end")) Fail("'end' expected");
    }
    out_.End();
  }

  // A number's text: a sign, then digits, letters, points and signs of an exponent.
  std::string NumberToken() {
    SkipBlanks();
    const std::size_t start = position_;
    if (position_ < text_.size() && (text_[position_] == '-' || text_[position_] == '+'))
      ++position_;
    while (position_ < text_.size()) {
      const char c = text_[position_];
      const bool exponentSign =
          (c == '-' || c == '+') && (text_[position_ - 1] == 'e' || text_[position_ - 1] == 'E');
      if (!IsNameChar(c) && c != '.' && !exponentSign) break;
      ++position_;
    }
    std::string number(text_.substr(start, position_ - start));
    if (number.starts_with('+')) number.erase(0, 1);  // from_chars takes no plus sign
    if (number.empty()) Fail("a number expected");
    return number;
  }

  template <class T>
  T FromText(std::string_view number) {
    T value{};
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
      Fail("'" + std::string(number) + "' is not a number");
    return value;
  }

  // The library's reader answers "out of range" for a subnormal long double, which the C
  // library's own reader gives exactly, in the C locale so that the point is always '.'.
  long double ExtendedFromText(std::string_view number) {
    long double value = 0;
    const char* last = number.data() + number.size();
    const auto [end, error] = std::from_chars(number.data(), last, value);
    if (error == std::errc() && end == last) return value;
    if (error == std::errc::result_out_of_range && end == last) {
      static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
      const std::string text(number);
      char* stop = nullptr;
      value = strtold_l(text.c_str(), &stop, cLocale);
      if (stop == text.c_str() + text.size() && std::fpclassify(value) == FP_SUBNORMAL)
        return value;
    }
    Fail("'" + std::string(number) + "' is not a number");
  }

  void ParseNumber() {
    std::string number = NumberToken();
    const char suffix = static_cast<char>(std::tolower(number.back()));
    const bool fraction = number.find_first_of(".eEin") != std::string::npos;
    if (suffix == 's' || suffix == 'd' || suffix == 'c') number.pop_back();
    if (suffix == 's') {
      out_.Put(FormValue::Single);
      out_.Put(FromText<float>(number));
    } else if (suffix == 'd') {
      out_.Put(FormValue::Date);
      out_.Put(FromText<double>(number));
    } else if (suffix == 'c') {
      out_.Put(FormValue::Currency);
      out_.Put(CurrencyCount(number));
    } else if (fraction) {
      const long double value = ExtendedFromText(number);
      out_.Put(FormValue::Extended);
      out_.PutBytes(&value, kExtendedSize);
    } else {
      PutInteger(FromText<std::int64_t>(number));
    }
  }

  // Ten-thousandths, counted exactly from the decimal text.
  std::int64_t CurrencyCount(std::string_view number) {
    const bool negative = number.starts_with('-');
    if (negative) number.remove_prefix(1);
    const std::size_t point = number.find('.');
    std::string digits(number.substr(0, point));
    std::string decimals =
        point == std::string_view::npos ? "" : std::string(number.substr(point + 1));
    if (decimals.size() > kCurrencyDecimals) Fail("a currency value has more than four decimals");
    decimals.append(kCurrencyDecimals - decimals.size(), '0');
    const auto count = FromText<std::uint64_t>(digits + decimals);
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (count > limit) Fail("a currency value is too large");
    return negative ? static_cast<std::int64_t>(0 - count) : static_cast<std::int64_t>(count);
  }

  // Quoted runs and # codes, joined across lines by '+'.
  std::vector<LiteralUnit> Literal() {
    std::vector<LiteralUnit> units;
    do {
      if (Next() != '\'' && Next() != '#') Fail("a text expected");
      while (position_ < text_.size() && (text_[position_] == '\'' || text_[position_] == '#')) {
        if (text_[position_] == '#') {
          ++position_;
          const std::size_t start = position_;
          while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9')
            ++position_;
          const auto code = FromText<std::uint32_t>(text_.substr(start, position_ - start));
          if (code > 0xFFFF) Fail("a character code above 65535");
          units.push_back({code, false});
          continue;
        }
        for (++position_;; ++position_) {
          if (position_ >= text_.size() || text_[position_] == '\n') Fail("a text lacks its quote");
          if (text_[position_] == '\'') {
            if (position_ + 1 < text_.size() && text_[position_ + 1] == '\'') {
              units.push_back({'\'', true});
              ++position_;
              continue;
            }
            ++position_;
            break;
          }
          units.push_back({static_cast<unsigned char>(text_[position_]), true});
        }
      }
    } while (Accept('+'));
    return units;
  }

  void ParseText() {
    const std::vector<LiteralUnit> units = Literal();
    const bool wide = std::any_of(units.begin(), units.end(), [](LiteralUnit unit) {
      return !unit.quoted && unit.value >= 128;
    });
    if (!wide) {
      std::string bytes;
      for (LiteralUnit unit : units) bytes += static_cast<char>(unit.value);
      if (bytes.size() <= kShortStringLimit) {
        out_.Put(FormValue::String);
        PutShortString(bytes);
      } else {
        out_.Put(FormValue::LString);
        out_.Put(static_cast<std::int32_t>(bytes.size()));
        out_.PutBytes(bytes.data(), bytes.size());
      }
      return;
    }
    const std::u16string wideText = WideUnits(units);
    out_.Put(FormValue::WString);
    out_.Put(static_cast<std::int32_t>(wideText.size()));
    for (char16_t unit : wideText) out_.Put(static_cast<std::uint16_t>(unit));
  }

  // The quoted bytes of a wide text are characters of the code page; # codes are UTF-16 units.
  std::u16string WideUnits(const std::vector<LiteralUnit>& units) const {
    std::u16string wide;
    for (std::size_t i = 0; i < units.size();) {
      if (!units[i].quoted) {
        wide += static_cast<char16_t>(units[i++].value);
        continue;
      }
      std::string bytes;
      for (; i < units.size() && units[i].quoted; ++i) bytes += static_cast<char>(units[i].value);
      for (std::string_view rest = bytes; !rest.empty();) {
        platform::AppendUtf16(wide, platform::TakeCharacter(rest, codePage_));
      }
    }
    return wide;
  }

  std::string_view text_;
  int codePage_;
  std::size_t position_ = 0;
  int line_ = 1;
  StreamWriter out_;
};

}  // namespace

std::vector<std::uint8_t> FormTextToStream(std::string_view text, int codePage) {
  return FormParser(text, codePage).Parse();
}

}  // namespace kavolt::patch
