// From a streamed form to its text form.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "patch/form/form_stream.h"
#include "patch/form/form_values.h"
#include "platform/unicode.h"

namespace kavolt::patch {
namespace {

using platform::ByteReader;
using platform::MalformedData;
using namespace form;

// A text longer than this is cut into pieces on lines of their own.
constexpr std::size_t kPieceWidth = 64;
constexpr std::size_t kBinaryBytesPerLine = 32;
constexpr int kIndentPerLevel = 2;

// The pieces of a text's literal, each a whole run of quoted characters and # codes. A narrow
// text is cut only between characters of the double-byte code page, never inside one.
std::vector<std::string> LiteralPieces(const std::vector<std::uint32_t>& units, bool wide) {
  std::vector<std::string> pieces;
  std::string current;
  bool inQuotes = false;
  bool pendingTrail = false;
  auto closeQuotes = [&] {
    if (inQuotes) current += '\'';
    inQuotes = false;
  };
  for (std::uint32_t unit : units) {
    const bool quoted = wide ? unit >= 32 && unit < 128 : unit >= 32;
    if (quoted) {
      if (!inQuotes) current += '\'';
      inQuotes = true;
      if (unit == '\'') current += '\'';
      current += static_cast<char>(unit);
    } else {
      closeQuotes();
      current += '#';
      current += std::to_string(unit);
    }
    pendingTrail = !wide && !pendingTrail && unit >= 0x81;
    if (current.size() >= kPieceWidth && !pendingTrail) {
      closeQuotes();
      pieces.push_back(std::move(current));
      current.clear();
    }
  }
  closeQuotes();
  if (!current.empty()) pieces.push_back(std::move(current));
  if (pieces.empty()) pieces.emplace_back("''");
  return pieces;
}

// Shortest text that reads back as the same number, always marked as a fraction.
template <class Float>
std::string FloatText(Float value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, end);
  if (std::isnan(value)) {
    text = "+nan";  // signed, so that it does not read as a name; the sign of a NaN means nothing
  } else if (std::isinf(value)) {
    if (text[0] != '-') text.insert(0, 1, '+');
  } else if (text.find_first_of(".e") == std::string::npos) {
    text += ".0";
  }
  return text;
}

std::string CurrencyText(std::int64_t count) {
  const bool negative = count < 0;
  // Unsigned, so that the most negative count has a magnitude too.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
  std::string fraction = std::to_string(magnitude % kCurrencyScale);
  fraction.insert(0, kCurrencyDecimals - fraction.size(), '0');
  return (negative ? "-" : "") + std::to_string(magnitude / kCurrencyScale) + "." + fraction + "c";
}

class FormReader {
 public:
  explicit FormReader(platform::Bytes stream) : in_(stream) {}

  std::string Read() {
    in_.Skip(kFormSignature.size());
    ReadObject(0);
    std::string text;
    for (const std::string& line : lines_) text.append(line).append("\n");
    return text;
  }

 private:
  void Line(int depth, std::string text) {
    lines_.push_back(std::string(static_cast<std::size_t>(depth * kIndentPerLevel), ' ') +
                     std::move(text));
  }
  void AppendToLast(std::string_view text) { lines_.back() += text; }

  static void CheckDepth(int depth) {
    if (depth > kMaxDepth) throw MalformedData("a form nests its objects or values too deeply");
  }

  FormValue Tag() { return static_cast<FormValue>(in_.Read<std::uint8_t>()); }
  std::uint8_t Peek() {
    const std::uint8_t next = in_.Read<std::uint8_t>();
    in_.Seek(in_.Position() - 1);
    return next;
  }
  // Each list of objects, properties or values ends at a byte of 0.
  bool AtEnd() {
    if (Peek() != 0) return false;
    in_.Skip(1);
    return true;
  }

  std::string ShortString() {
    const auto length = in_.Read<std::uint8_t>();
    return std::string(platform::AsText(in_.Take(length)));
  }
  std::string Name(bool mayBeEmpty = false) {
    std::string name = ShortString();
    if (!(mayBeEmpty && name.empty()) && !IsDottedName(name))
      throw MalformedData("a form holds a name that is not an identifier");
    return name;
  }

  // An identifier value that the text would read as a constant cannot be written as text.
  std::string Identifier() {
    std::string name = Name();
    if (IsConstantWord(name))
      throw MalformedData("a form holds an identifier named like a constant");
    return name;
  }

  std::int32_t Length() {
    const auto length = in_.Read<std::int32_t>();
    if (length < 0) throw MalformedData("a form holds a negative length");
    return length;
  }

  std::int64_t Integer(FormValue tag) {
    switch (tag) {
      case FormValue::Int8:
        return in_.Read<std::int8_t>();
      case FormValue::Int16:
        return in_.Read<std::int16_t>();
      case FormValue::Int32:
        return in_.Read<std::int32_t>();
      case FormValue::Int64:
        return in_.Read<std::int64_t>();
      default:
        throw MalformedData("a form holds no integer where one belongs");
    }
  }

  void ReadObject(int depth) {
    CheckDepth(depth);
    std::uint8_t flags = 0;
    std::string position;
    if ((Peek() & 0xF0) == kPrefixMark) {
      flags = in_.Read<std::uint8_t>() & 0x0F;
      if (flags & kChildPosition) position = " [" + std::to_string(Integer(Tag())) + "]";
    }
    const std::string className = Name();
    const std::string objectName = Name(true);
    Line(depth, std::string(ObjectKeyword(flags)) + " " +
                    (objectName.empty() ? "" : objectName + ": ") + className + position);
    ReadProperties(depth + 1);
    while (!AtEnd()) ReadObject(depth + 1);
    Line(depth, "end");
  }

  void ReadProperties(int depth) {
    while (!AtEnd()) {
      std::string name = Name();
      if (IsStructureWord(name))
        throw MalformedData("a form holds a property named like a keyword");
      ReadValue(depth, name + " = ");
    }
  }

  // Writes a value, its first line starting with `head` at `depth`.
  void ReadValue(int depth, const std::string& head) {
    CheckDepth(depth);
    const FormValue tag = Tag();
    switch (tag) {
      case FormValue::List:
        return ReadList(depth, head);
      case FormValue::Int8:
      case FormValue::Int16:
      case FormValue::Int32:
      case FormValue::Int64:
        return Line(depth, head + std::to_string(Integer(tag)));
      case FormValue::Extended:
        return Line(depth, head + FloatText(Extended()));
      case FormValue::Single:
        return Line(depth, head + FloatText(in_.Read<float>()) + "s");
      case FormValue::Date:
        return Line(depth, head + FloatText(in_.Read<double>()) + "d");
      case FormValue::Currency:
        return Line(depth, head + CurrencyText(in_.Read<std::int64_t>()));
      case FormValue::String:
        return Text(depth, head, Narrow(in_.Read<std::uint8_t>()), false);
      case FormValue::LString:
        return Text(depth, head, Narrow(Length()), false);
      case FormValue::WString:
        return Text(depth, head, Wide(Length()), true);
      case FormValue::Utf8String:
        return Text(depth, head, Utf8(Length()), true);
      case FormValue::Ident:
        return Line(depth, head + Identifier());
      case FormValue::False:
        return Line(depth, head + "False");
      case FormValue::True:
        return Line(depth, head + "True");
      case FormValue::Nil:
        return Line(depth, head + "nil");
      case FormValue::Null:
        return Line(depth, head + "Null");
      case FormValue::Set:
        return ReadSet(depth, head);
      case FormValue::Binary:
        return ReadBinary(depth, head);
      case FormValue::Collection:
        return ReadCollection(depth, head);
    }
    throw MalformedData("a form holds a value of an unknown type");
  }

  long double Extended() {
    long double value = 0;
    const platform::Bytes raw = in_.Take(kExtendedSize);
    std::memcpy(&value, raw.data(), kExtendedSize);
    return value;
  }

  std::vector<std::uint32_t> Narrow(std::size_t length) {
    const platform::Bytes bytes = in_.Take(length);
    return {bytes.begin(), bytes.end()};
  }
  std::vector<std::uint32_t> Wide(std::size_t count) {
    std::vector<std::uint32_t> units;
    ByteReader wide(in_.Take(count, 2));
    while (wide.Remaining() > 0) units.push_back(wide.Read<std::uint16_t>());
    return units;
  }
  // As UTF-16 units, which is how the text form shows a wide text.
  std::vector<std::uint32_t> Utf8(std::size_t length) {
    const auto characters = platform::DecodeUtf8Strictly(platform::AsText(in_.Take(length)));
    if (!characters) throw MalformedData("a form holds a text that is not UTF-8");
    std::u16string wide;
    for (const char32_t character : *characters) platform::AppendUtf16(wide, character);
    return {wide.begin(), wide.end()};
  }

  void Text(int depth, const std::string& head, const std::vector<std::uint32_t>& units,
            bool wide) {
    const std::vector<std::string> pieces = LiteralPieces(units, wide);
    if (pieces.size() == 1) return Line(depth, head + pieces.front());
    int pieceDepth = depth;
    if (!head.empty()) {
      Line(depth, head.substr(0, head.find_last_not_of(' ') + 1));
      ++pieceDepth;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
      Line(pieceDepth, pieces[i] + (i + 1 < pieces.size() ? " +" : ""));
  }

  void ReadList(int depth, const std::string& head) {
    if (AtEnd()) return Line(depth, head + "()");
    Line(depth, head + "(");
    do {
      ReadValue(depth + 1, "");
    } while (!AtEnd());
    AppendToLast(")");
  }

  void ReadSet(int depth, const std::string& head) {
    std::string text = head + "[";
    for (bool first = true;; first = false) {
      std::string element = ShortString();
      if (element.empty()) break;
      if (!IsDottedName(element)) throw MalformedData("a form's set holds a name that is not one");
      text += (first ? "" : ", ") + element;
    }
    Line(depth, text + "]");
  }

  void ReadBinary(int depth, const std::string& head) {
    const platform::Bytes data = in_.Take(static_cast<std::size_t>(Length()));
    if (data.empty()) return Line(depth, head + "{}");
    Line(depth, head + "{");
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t start = 0; start < data.size(); start += kBinaryBytesPerLine) {
      std::string hex;
      for (std::uint8_t byte :
           data.subspan(start, std::min(kBinaryBytesPerLine, data.size() - start)))
        hex += {kHex[byte >> 4], kHex[byte & 0x0F]};
      Line(depth + 1, hex);
    }
    AppendToLast("}");
  }

  // Items, each with an optional order number and its properties, until a byte of 0.
  void ReadCollection(int depth, const std::string& head) {
    if (AtEnd()) return Line(depth, head + "<>");
    Line(depth, head + "<");
    do {
      std::string item = "item";
      const FormValue tag = Tag();
      if (tag != FormValue::List) {
        item += " [" + std::to_string(Integer(tag)) + "]";
        if (Tag() != FormValue::List) throw MalformedData("a form's collection item is broken");
      }
      Line(depth + 1, item);
      ReadProperties(depth + 2);
      Line(depth + 1, "end");
    } while (!AtEnd());
    AppendToLast(">");
  }

  ByteReader in_;
  std::vector<std::string> lines_;
};

}  // namespace

bool IsFormStream(platform::Bytes data) {
  return platform::AsText(data).starts_with(kFormSignature);
}

std::string FormStreamToText(platform::Bytes stream) {
  if (!IsFormStream(stream)) throw MalformedData("the data are not a streamed form");
  return FormReader(stream).Read();
}

}  // namespace kavolt::patch
