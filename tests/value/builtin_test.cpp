// Strings, string arrays, files and variants, through the built library on the real core.

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <sstream>

#include "platform/variant.h"
#include "support/sandbox.h"
#include "support/value_fixture.h"

namespace kavolt::test {
namespace {

using platform::Variant;
using platform::VarType;
using testing::ElementsAre;
using testing::ElementsAreArray;

class Builtin : public ValueTest {
 protected:
  Value Text(std::string_view text) {
    Value value = Create(type::kString);
    EXPECT_TRUE(value->SetText(text));
    return value;
  }

  Value List(const nubo::TextList& texts) {
    Value list = Create(type::kStringArray);
    EXPECT_EQ(list->SetFromTextList(texts), Error::None);
    return list;
  }

  static nubo::TextList TextsOf(const ValueRef& list) {
    nubo::TextList texts;
    for (std::string text; list->GetItemText(text, static_cast<std::int32_t>(texts.size()));)
      texts.push_back(text);
    return texts;
  }

  // What a standard tool prints, with its runs of blanks cut to one space.
  static std::string Tool(const std::string& command) {
    const CommandResult result = RunCommand(command);
    EXPECT_EQ(result.status, 0) << command;
    std::istringstream words(result.output);
    std::string word;
    std::string joined;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    return joined;
  }
};

TEST_F(Builtin, StringMethodsWorkOnTheirText) {
  const struct {
    const char* text;
    const char* method;
    Arguments arguments;
    std::int32_t result;
    const char* after;
  } cases[] = {
      {"abcdef", "Delete", {2, 100}, 2, "ab"},
      {"abcdef", "Delete", {10}, 6, "abcdef"},
      {"abcdef", "Delete", {-3, 2}, 4, "cdef"},
      {"abcabc", "Find", {'c'}, 2, "abcabc"},
      {"abcabc", "Find", {"c", 3}, 5, "abcabc"},
      {"abcabc", "Find", {"x"}, -1, "abcabc"},
      {"abcabc", "Find", {"a", 99}, -1, "abcabc"},
      {"abcabc", "ReverseFind", {'b'}, 4, "abcabc"},
      {"abc", "CompareNoCase", {"ABC"}, 0, "abc"},
      {"banana", "Replace", {'a', 'b'}, 3, "bbnbnb"},
      {"banana", "Replace", {"an", ""}, 2, "ba"},
      {"ab", "Insert", {9, "cd"}, 4, "abcd"},
      {"a-b-c", "Remove", {'-'}, 2, "abc"},
      {"", "CountTokens", {}, 1, ""},
      {"a b  c", "CountTokens", {}, 3, "a b  c"},
      {"a,,b", "CountTokens", {','}, 3, "a,,b"},
      {"", "IsEmpty", {}, 1, ""},
      {"abc", "FindOneOf", {"xc"}, 2, "abc"},
      {"abc", "GetAt", {1}, 'b', "abc"},
  };
  for (const auto& c : cases) {
    const Value text = Text(c.text);
    EXPECT_EQ(text.Call(c.method, c.arguments), c.result) << c.text << ' ' << c.method;
    EXPECT_EQ(text.Read<std::string>(), c.after) << c.text << ' ' << c.method;
  }

  const Value text = Text("abcdef");
  EXPECT_EQ(text.Call<std::string>("Mid", {2}), "cdef");
  EXPECT_EQ(text.Call<std::string>("Mid", {2, 2}), "cd");
  EXPECT_EQ(text.Call<std::string>("Left", {10}), "abcdef");
  EXPECT_EQ(text.Call<std::string>("Right", {2}), "ef");
  EXPECT_EQ(text.Call<std::string>("SpanIncluding", {"cba"}), "abc");
  EXPECT_EQ(text.Call<std::string>("TokenAt", {0}), "abcdef");
  EXPECT_GT(Text("abc").Call("Compare", {"ABC"}), 0);
  EXPECT_EQ(Text("banana").TryCall("Replace", {'a', "b"}), Error::Failed);
  EXPECT_EQ(Text("abc").TryCall("GetLength", {1}), Error::ArgumentCount);
  for (const int outside : {-1, 3, INT32_MAX}) {
    const Value refused = Text("abc");
    EXPECT_EQ(refused.TryCall("GetAt", {outside}), Error::OutOfRange);
    EXPECT_EQ(refused.TryCall("SetAt", {outside, 'x'}), Error::OutOfRange);
    EXPECT_EQ(refused.Read<std::string>(), "abc");
  }

  for (const auto& [start, expected] : {std::pair('_', "_9lives"), std::pair('\1', "lives")}) {
    const Value identifier = Text("9 lives!");
    identifier.TryCall("CleanIdentifier", {start});
    EXPECT_EQ(identifier.Read<std::string>(), expected);
  }
}

TEST_F(Builtin, TokensJoinAndSplitThroughAList) {
  const Value list = List({"a", "b", "c"});
  const Value text = Text("unchanged");
  EXPECT_EQ(text.Call("JoinFrom", {list, 0}), -1);
  EXPECT_EQ(text.Read<std::string>(), "unchanged");
  EXPECT_EQ(text.Call("JoinFrom", {list}), 3);
  EXPECT_EQ(text.Read<std::string>(), "a\tb\tc");
  EXPECT_EQ(text.Call("IndexOfToken", {"c", '\t'}), 2);

  const Value parts = Create(type::kStringArray);
  EXPECT_EQ(Text("x;y").Call("SplitInto", {parts, ';'}), 2);
  EXPECT_THAT(TextsOf(parts), ElementsAre("x", "y"));
}

// The format is taken apart and each conversion is checked against the argument it is given.
TEST_F(Builtin, FormatChecksEveryArgument) {
  const Value x = Text("x");
  const Value text = Text("before");
  EXPECT_EQ(text.TryCall("Format", {"%d-%s", 5, x}), Error::None);
  EXPECT_EQ(text.Read<std::string>(), "5-x");
  EXPECT_EQ(text.TryCall("Format", {"%5.2f|%-4d|%x|%c|%%|%*d", 2.0 / 3, -7, 255U, 'q', 3, 1}),
            Error::None);
  EXPECT_EQ(text.Read<std::string>(), " 0.67|-7  |ff|q|%|  1");

  // The format, then its arguments.
  const Arguments refused[] = {
      {"%d", x}, {"%s", 5},         {"%f", 5},     {"%d %d", 5}, {"%n", 5},
      {"%d"},    {"%99999999d", 5}, {"%*d", x, 5}, {"%", 5},
  };
  text->SetText("kept");
  for (const Arguments& arguments : refused) {
    EXPECT_EQ(text.TryCall("Format", arguments), Error::FormatMismatch) << arguments.size();
    EXPECT_EQ(text.Read<std::string>(), "kept");
  }
}

TEST_F(Builtin, CharactersOfATextAreNumbers) {
  const Value single = Text("abc");
  single[1].Assign('X');
  EXPECT_EQ(single.Read<std::string>(), "aXc");
  single[1].Assign('b');
  single[1].Apply(OpCode::Add, 1);
  EXPECT_EQ(single.Read<std::string>(), "acc");
  EXPECT_EQ(single[1].TryApply(OpCode::Increment), Error::Failed);
  EXPECT_EQ(single[1].TryApply(OpCode::Divide, 0), Error::Failed);
  EXPECT_EQ(single[9].TryApply(OpCode::Assign, 'z'), Error::OutOfRange);
  EXPECT_EQ(single.Read<std::string>(), "acc");

  const Value array = Create(type::kString, {}, 2);
  array[0].Assign("abc");
  array[0][1].Assign('X');
  EXPECT_EQ(array[0].Read<std::string>(), "aXc");
  EXPECT_TRUE(array[0].Holds(OpCode::Less, "b"));
  EXPECT_TRUE(array[0].Holds(OpCode::Equal, "aXc"));
  array[1].Assign("d");
  array[1].Apply(OpCode::Add, array[0]);
  EXPECT_EQ(array[1].Read<std::string>(), "daXc");

  std::int32_t number = 0;
  EXPECT_TRUE(Text("3.9")->GetInt(number));
  EXPECT_EQ(number, 3);
  EXPECT_TRUE(Text("-3.9")->GetInt(number));
  EXPECT_EQ(number, -3);
  EXPECT_TRUE(Text("1e20")->GetInt(number));
  EXPECT_EQ(number, INT32_MAX);
}

TEST_F(Builtin, RawBytesCarryEveryTextEvenAnEmptyOne) {
  const struct {
    nubo::TextList texts;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {{"ab", "c"}, {'a', 'b', 0, 'c', 0, 0}},
      {{"a", "", "b"}, {'a', 0, 0, 'b', 0, 0}},
      {{"", "x"}, {0, 'x', 0, 0}},
      {{}, {0}},
  };
  for (const auto& c : cases) {
    const Value list = List(c.texts);
    Variant raw;
    ASSERT_EQ(list->ExportRaw(raw, {}), Error::None);
    ASSERT_NE(raw.Array(), nullptr);
    EXPECT_THAT(raw.Array()->Elements<std::uint8_t>(), ElementsAreArray(c.bytes));
    const Value copy = List({"old"});
    EXPECT_EQ(copy->ImportRaw(raw, {}), Error::None);
    EXPECT_EQ(TextsOf(copy), c.texts);
  }
  const Value list = List({"kept"});
  EXPECT_EQ(list->ImportRaw(Variant(5), {}), Error::ArrayDimensions);
  EXPECT_EQ(list->ImportRaw(Variant(), 0), Error::Refused);
  EXPECT_THAT(TextsOf(list), ElementsAre("kept"));
}

// Texts of random bytes, many of them equal or the start of another.
nubo::TextList RandomTexts(int count) {
  std::mt19937 random(7);
  nubo::TextList texts;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && random() % 4 == 0) {
      const std::string& earlier = texts[random() % texts.size()];
      texts.push_back(earlier.substr(0, random() % (earlier.size() + 1)));
      continue;
    }
    std::string text(random() % 6, ' ');
    for (char& c : text) c = static_cast<char>(random() % 2 ? 'a' + random() % 3 : random() % 256);
    std::erase(text, '\n');
    std::erase(text, '\0');
    texts.push_back(text);
  }
  return texts;
}

TEST_F(Builtin, AListSortsAsTheCSortToolDoes) {
  const Sandbox sandbox;
  const nubo::TextList texts = RandomTexts(2000);
  std::string lines;
  for (const std::string& text : texts) lines += text + '\n';
  WriteFile("texts", lines);

  for (const auto& [direction, option] : {std::pair(1, ""), std::pair(0, " -r")}) {
    const Value list = List(texts);
    const Value order = Create(type::kLocalSeries | type::kUInt);
    EXPECT_EQ(list.TryCall("Sort", {direction, 0, order}), Error::None);
    const nubo::TextList sorted = TextsOf(list);
    std::string sortedLines;
    for (const std::string& text : sorted) sortedLines += text + '\n';
    EXPECT_EQ(sortedLines, RunCommand(std::string("LC_ALL=C sort") + option + " texts").output);
    const auto indices = Elements<std::uint32_t>(order, static_cast<int>(texts.size()));
    for (std::size_t k = 0; k < sorted.size(); ++k) ASSERT_EQ(texts[indices[k]], sorted[k]) << k;
  }

  const nubo::TextList equal(100000, "same");
  const Value list = List(equal);
  const Value order = Create(type::kLocalSeries | type::kUInt);
  EXPECT_EQ(list.TryCall("Sort", {1, 0, order}), Error::None);
  EXPECT_EQ(TextsOf(list), equal);
  auto indices = Elements<std::uint32_t>(order, 100000);
  std::ranges::sort(indices);
  std::vector<std::uint32_t> all(100000);
  std::iota(all.begin(), all.end(), 0U);
  EXPECT_EQ(indices, all);
}

TEST_F(Builtin, SortingAndReorderingGiveTheirIndices) {
  const Value list = List({"b", "a", "c"});
  const Value order = Create(type::kLocalSeries | type::kUInt);
  list.TryCall("Sort", {1, 0, order});
  EXPECT_THAT(TextsOf(list), ElementsAre("a", "b", "c"));
  EXPECT_THAT(Elements<std::uint32_t>(order, 3), ElementsAre(1, 0, 2));
  list->SetFromTextList({"b", "a", "c"});
  list.TryCall("Sort", {0, 0, order});
  EXPECT_THAT(TextsOf(list), ElementsAre("c", "b", "a"));
  EXPECT_THAT(Elements<std::uint32_t>(order, 3), ElementsAre(2, 0, 1));
  EXPECT_EQ(list.Call("Sort", {1, 0, Create(type::kLocalSeries | type::kInt)}), -1);
  EXPECT_EQ(list.TryCall("Sort", {1}), Error::ArgumentCount);
  // A series that cannot take the indices leaves the list as it was.
  EXPECT_NE(list.TryCall("Sort", {1, 0, Create(type::kBoundSeries | type::kUInt)}), Error::None);
  EXPECT_THAT(TextsOf(list), ElementsAre("c", "b", "a"));
  EXPECT_EQ(list.TryCall("Sort", {1, 0, 0}), Error::None);
  EXPECT_THAT(TextsOf(list), ElementsAre("a", "b", "c"));
  list.TryCall("Sort", {0, 0, 0});
  EXPECT_THAT(TextsOf(list), ElementsAre("c", "b", "a"));

  const auto reorder = [&](std::vector<std::uint32_t> indices) {
    const Value texts = List({"a", "b", "c"});
    const Value series = Create(type::kLocalSeries | type::kUInt);
    for (std::uint32_t index : indices) series.Call("Append", {index});
    const std::int32_t permuted = texts.Call("Reorder", {series});
    return std::pair(permuted, TextsOf(texts));
  };
  EXPECT_EQ(reorder({2, 0, 1}), std::pair(1, nubo::TextList{"c", "a", "b"}));
  // What is no permutation leaves the list as it was.
  for (const auto& refused : {std::vector<std::uint32_t>{0, 0, 1}, {0, 5, 1}, {1, 0}}) {
    EXPECT_EQ(reorder(refused), std::pair(0, nubo::TextList{"a", "b", "c"}));
  }
}

TEST_F(Builtin, ListMethodsRefuseBadIndicesAndKeepTheList) {
  const Value list = List({"x", "y"});
  EXPECT_EQ(list.Call("InsertAt", {5, "z", 1}), 1);
  EXPECT_THAT(TextsOf(list), ElementsAre("x", "y", "", "", "", "z"));
  EXPECT_EQ(list.TryCall("RemoveAt", {5, 2}), Error::OutOfRange);
  EXPECT_EQ(list.TryCall("InsertAt", {0, "z", INT32_MAX}), Error::Failed);
  EXPECT_EQ(list.TryCall("SetAtGrow", {-1, "z"}), Error::IndexArgument);
  EXPECT_EQ(list.TryCall("SetAtGrow", {INT32_MAX, "z"}), Error::Failed);
  EXPECT_EQ(list.TryCall("Append", {Text("one text")}), Error::WrongObject);
  EXPECT_EQ(list->GetCount(), 6);
  EXPECT_EQ(list.Call("GetTypeIndex"), 5);
  EXPECT_EQ(list.Call("FindText", {"X", 0, 0}), 0);
  EXPECT_EQ(list.Call("FindText", {"X", 0, 1}), -1);
  EXPECT_EQ(list.Call("FindText", {"z", -4, 1}), 5);
}

TEST_F(Builtin, AListAssignedFromItselfOrARefusedSourceStays) {
  const Value list = List({"a", "b"});
  list.Assign(list);
  EXPECT_THAT(TextsOf(list), ElementsAre("a", "b"));
  EXPECT_EQ(list.TryCall("Append", {list}), Error::None);
  EXPECT_THAT(TextsOf(list), ElementsAre("a", "b", "a", "b"));

  const Value numbers = Create(type::kVariant);
  numbers.Call("CreateArray", {static_cast<int>(VarType::I4), 2, 0, 0, 0});
  EXPECT_EQ(list.TryApply(OpCode::Assign, numbers), Error::ArrayAccess);
  EXPECT_EQ(list.TryApply(OpCode::Assign, Text("t")), Error::Refused);
  EXPECT_THAT(TextsOf(list), ElementsAre("a", "b", "a", "b"));

  const Value texts = Create(type::kVariant);
  texts.Call("CreateArray", {static_cast<int>(VarType::Bstr), 3, 0, 1, 0});
  list.Assign(texts);
  EXPECT_THAT(TextsOf(list), ElementsAre("", "", ""));
  Variant back;
  ASSERT_EQ(list->GetElementVariant(back, {}), Error::None);
  ASSERT_NE(back.Array(), nullptr);
  EXPECT_EQ(back.Array()->Bounds()[0].lower, 1);
  EXPECT_EQ(back.Array()->Count(), 3U);
}

// The core keeps the lists by name; a name it does not know leaves the list as it was.
TEST_F(Builtin, AListTravelsThroughTheHostByName) {
  const Value list = List({"b", "a"});
  EXPECT_EQ(list.Call("AuxStore", {"kept"}), 1);
  const Value other = List({"x"});
  EXPECT_EQ(other.Call("AuxLoad", {"unknown"}), 0);
  EXPECT_THAT(TextsOf(other), ElementsAre("x"));
  EXPECT_EQ(other.Call("AuxLoad", {"kept"}), 1);
  EXPECT_THAT(TextsOf(other), ElementsAre("b", "a"));
}

TEST_F(Builtin, ATextAndASeriesOfBytesCopyEachOther) {
  const Value bytes = Create(type::kLocalSeries | type::kChar);
  EXPECT_EQ(Text("hello").Call("CopyToSeries", {bytes}), 1);
  EXPECT_EQ(bytes->GetUBound(0), 4);
  EXPECT_EQ(Elements<std::int8_t>(bytes, 5), (std::vector<std::int8_t>{'h', 'e', 'l', 'l', 'o'}));
  bytes[2].Write(std::int8_t{0});
  const Value text = Text("old");
  EXPECT_EQ(text.Call("CopyFromSeries", {bytes}), 1);
  EXPECT_EQ(text.Read<std::string>(), "he");
  // Anything but a series of single bytes is left alone.
  EXPECT_EQ(text.Call("CopyFromSeries", {Create(type::kLocalSeries | type::kDouble)}), 0);
  EXPECT_EQ(text.Call("CopyToSeries", {5}), 0);
  EXPECT_EQ(text.TryCall("CopyToSeries"), Error::ArgumentCount);
  EXPECT_EQ(text.Read<std::string>(), "he");
}

// Variants in an array are copied whole, so that each copy is freed once (the sanitizers see it).
TEST_F(Builtin, VariantElementsAreCopiedWhole) {
  const Value array = Create(type::kVariant);
  ASSERT_EQ(array.Call("CreateArray", {static_cast<int>(VarType::Variant), 2, 2, 0, 0}), 1);
  const Value text = Create(type::kVariant, {Text("long enough to live on the heap")});
  EXPECT_EQ(array.Call("SetArrayElement", {text, 1, 1}), 1);
  EXPECT_EQ(array.Call("SetArrayElement", {text, 2, 0}), 0);
  EXPECT_EQ(array.TryCall("SetArrayElement", {text, -1, 0}), Error::WrongObject);
  {
    const Value out = Create(type::kVariant);
    EXPECT_EQ(array.Call("GetArrayElement", {3, out}), 1);
    EXPECT_EQ(out.Read<std::string>(), "long enough to live on the heap");
    EXPECT_EQ(array.Call("GetArrayElement", {4, out}), 0);
  }
  text->SetText("changed");
  const Value again = Create(type::kVariant);
  array.Call("GetArrayElement", {3, again});
  EXPECT_EQ(again.Read<std::string>(), "long enough to live on the heap");
  EXPECT_EQ(array.Call("GetSize", {2}), 2);
  EXPECT_EQ(array.TryCall("GetSize", {3}), Error::WrongObject);
}

// Equality asks for one type, but an order is an order: 3 <= 3.0 holds, 3 == 3.0 does not.
TEST_F(Builtin, VariantsCompareAndCombine) {
  const Value three = Create(type::kVariant);
  three->SetElementVariant(Variant(3), {});
  const struct {
    OpCode code;
    Variant operand;
    bool holds;
  } cases[] = {
      {OpCode::Equal, Variant(3), true},
      {OpCode::Equal, Variant(3.0), false},
      {OpCode::NotEqual, Variant(3.0), true},
      {OpCode::LessOrEqual, Variant(3.0), true},
      {OpCode::GreaterOrEqual, Variant(3.0), true},
      {OpCode::Less, Variant(3.0), false},
      {OpCode::Greater, Variant(2.5), true},
      {OpCode::Less, Variant(3.5), true},
      {OpCode::Equal, Variant(3U), false},
      {OpCode::GreaterOrEqual, Variant(), true},
  };
  for (const auto& c : cases) {
    const Value operand = Create(type::kVariant);
    operand->SetElementVariant(c.operand, {});
    EXPECT_EQ(three.Holds(c.code, operand), c.holds)
        << static_cast<int>(c.code) << ' ' << c.operand.TypeWord();
  }
  const Value unsigned1 = Create(type::kVariant);
  const Value unsigned2 = Create(type::kVariant);
  unsigned1->SetElementVariant(Variant(7U), {});
  unsigned2->SetElementVariant(Variant(7U), {});
  EXPECT_TRUE(unsigned1.Holds(OpCode::Equal, unsigned2));
  EXPECT_FALSE(unsigned1.Holds(OpCode::NotEqual, unsigned2));

  three.Apply(OpCode::Multiply, 2.5);
  EXPECT_EQ(three.Read<double>(), 7.5);
  three.Apply({OpCode::Add, nubo::OperatorWord::kNegate}, 0.5);
  EXPECT_EQ(three.Read<double>(), 7);
  EXPECT_EQ(three.TryApply(OpCode::Xor, 1), Error::Failed);
  EXPECT_EQ(three.TryApply({OpCode::Add, nubo::OperatorWord::kComplement}, 1),
            Error::VariantArithmetic);
  EXPECT_EQ(three.Read<double>(), 7);
}

class Files : public Builtin {
 protected:
  Value Open(nubo::TypeCode code, const std::string& name, std::int32_t mode) {
    Value file = Create(code);
    EXPECT_EQ(file.Call("Open", {name, mode}), 1) << name;
    return file;
  }

  Sandbox sandbox_;
};

constexpr std::int32_t kCreateReadWrite = 0x1000 | 2;

TEST_F(Files, ElementsAreWrittenInEitherByteOrder) {
  for (const nubo::TypeCode code : {type::kFile, type::kStdioFile}) {
    const Value integers = Create(type::kInt, {}, 3);
    for (const auto& [i, number] : {std::pair(0, 1), std::pair(1, -2), std::pair(2, 0x01020304)})
      integers[i].Write(number);
    const Value reals = Create(type::kDouble, {}, 2);
    reals[0].Write(0.5);
    reals[1].Write(-1.25);
    const Value shorts = Create(type::kShort, {}, 2);
    shorts[0].Write(std::int16_t{0x0102});
    shorts[1].Write(std::int16_t{0x0304});

    for (const auto& [native, order] : {std::pair(0, "big"), std::pair(1, "little")}) {
      const std::string name = fmt::format("numbers{}{}", code, native);
      {
        const Value file = Open(code, name, kCreateReadWrite);
        EXPECT_EQ(file.Call("WriteIntegers", {integers, 4, 3, native}), 3);
        EXPECT_EQ(file.Call("WriteReals", {reals, 8, 2, native}), 2);
        EXPECT_EQ(file.Call("WriteIntegers", {shorts, 2, 2, native}), 2);
        EXPECT_EQ(file.Call("WriteReals", {shorts, 2, 1, native}), 0);
      }
      const std::string od = fmt::format("od -An --endian={} '{}'", order, name);
      EXPECT_EQ(Tool(od + " -N12 -tx4"), "00000001 fffffffe 01020304");
      EXPECT_EQ(Tool(od + " -j12 -N16 -tf8"), "0.5 -1.25");
      EXPECT_EQ(Tool(od + " -j28 -tx2"), "0102 0304");
      // The caller's data is as it was.
      EXPECT_THAT(Elements<int>(integers, 3), ElementsAre(1, -2, 0x01020304));
      EXPECT_THAT(Elements<double>(reals, 2), ElementsAre(0.5, -1.25));

      const Value file = Open(code, name, 0);
      const Value back = Create(type::kInt, {}, 3);
      EXPECT_EQ(file.Call("ReadIntegers", {back, 4, 3, native}), 3);
      EXPECT_THAT(Elements<int>(back, 3), ElementsAre(1, -2, 0x01020304));
      const Value otherOrder = Create(type::kDouble, {}, 2);
      EXPECT_EQ(file.Call("ReadReals", {otherOrder, 8, 2, 1 - native}), 2);
      EXPECT_NE(otherOrder.Read<double>(), 0.5);
    }
  }
  EXPECT_EQ(Tool("od -An -tx1 numbers280 -j28"), "01 02 03 04");
}

TEST_F(Files, AStreamMixesLinesAndElementsInOrder) {
  {
    const Value file = Open(type::kStdioFile, "mixed", kCreateReadWrite);
    EXPECT_EQ(file.Call("WriteLine", {"ab"}), 2);
    const Value bytes = Create(type::kChar, {"xyz"}, 4);
    EXPECT_EQ(file.Call("Write", {bytes, 3}), 3);
    EXPECT_EQ(file.Call("GetPosition"), 6);
    EXPECT_EQ(file.Call("GetLength"), 6);
    EXPECT_EQ(file.Call("Seek", {1, 0}), 1);
    const Value small = Create(type::kChar, {}, 2);
    EXPECT_EQ(file.Call("Read", {small, 2}), 2);
    EXPECT_EQ(small[0].Read<int>(), 'b');
    EXPECT_EQ(file.Call("Seek", {0, 3}), 0);
    EXPECT_EQ(file.Call("GetErrorCause"), 0);
  }
  EXPECT_EQ(ReadFile("mixed"), "ab\nxyz");

  WriteFile("lines", "abc\r\n\nlast");
  const Value file = Open(type::kStdioFile, "lines", 0);
  const Value line = Create(type::kString);
  const auto next = [&] {
    const std::int32_t read = file.Call("ReadLine", {line});
    return std::pair(read, line.Read<std::string>());
  };
  EXPECT_EQ(next(), std::pair(1, std::string("abc")));
  EXPECT_EQ(next(), std::pair(1, std::string()));
  EXPECT_EQ(next(), std::pair(1, std::string("last")));
  EXPECT_EQ(next().first, 0);
}

// Without the create bit a stream that writes appends, one that also reads starts at the beginning;
// with it the file is emptied unless it is to be kept.
TEST_F(Files, AStreamOpensAsItsModeAsks) {
  const struct {
    std::int32_t mode;
    const char* after;
  } cases[] = {
      {1, "abcQ"},
      {2, "Qbc"},
      {0x1000 | 1, "Q"},
      {0x1000 | 2, "Q"},
      {0x1000 | 0x2000 | 2 | 0x8000, "abcQ"},
  };
  const Value q = Create(type::kChar, {"Q"}, 2);
  for (const auto& c : cases) {
    WriteFile("text", "abc");
    {
      const Value file = Open(type::kStdioFile, "text", c.mode);
      EXPECT_EQ(file.Call("Write", {q, 1}), 1) << c.mode;
    }
    EXPECT_EQ(ReadFile("text"), c.after) << c.mode;
  }
  const Value reader = Open(type::kStdioFile, "text", 0);
  EXPECT_EQ(reader.Call("Write", {q, 1}), 0);
  EXPECT_EQ(ReadFile("text"), "abcQ");
}

TEST_F(Files, FilesAreRenamedAndRemovedByName) {
  WriteFile("first", "1");
  WriteFile("second", "2");
  const Value files = Create(type::kFile);
  EXPECT_EQ(files.Call("Rename", {"first", "second"}), 0);
  EXPECT_EQ(ReadFile("second"), "2");
  EXPECT_EQ(files.Call("Rename", {"first", "third"}), 1);
  EXPECT_EQ(ReadFile("third"), "1");
  EXPECT_EQ(files.Call("Rename", {"first", "fourth"}), 0);
  EXPECT_EQ(files.Call("GetErrorCause"), 2);
  EXPECT_EQ(files.Call("Remove", {"third"}), 1);
  EXPECT_EQ(files.Call("Remove", {"third"}), 0);
  EXPECT_FALSE(std::filesystem::exists("third"));
}

TEST_F(Files, FailuresAreDeliveredAndTheirCauseKept) {
  const Value missing = Create(type::kFile);
  EXPECT_EQ(missing.Call("Open", {"absent", 0}), 0);
  EXPECT_EQ(missing.Call("GetErrorCause"), 2);
  EXPECT_EQ(missing.Call("Open", {"absent/file", 0}), 0);
  EXPECT_EQ(missing.Call("GetErrorCause"), 3);
  EXPECT_EQ(missing.Call("Open", {".", 0}), 0);
  EXPECT_EQ(missing.Call("GetErrorCause"), 5);
  EXPECT_EQ(missing.TryCall("Read", {Create(type::kChar, {}, 4), 4}), Error::NotOpen);
  EXPECT_EQ(missing.Call("IsOpen"), 0);
  EXPECT_EQ(missing.Call("GetHandle"), 0);

  const Value stream = Create(type::kStdioFile);
  EXPECT_EQ(stream.Call("Close"), 0);
  EXPECT_EQ(stream.Call("Flush"), 1);

  // A line that cannot be written is not reported as written.
  const Value full = Open(type::kStdioFile, "/dev/full", 1);
  EXPECT_EQ(full.Call("WriteLine", {std::string(100000, 'x')}), 0);
  EXPECT_EQ(full.Call("GetErrorCause"), 13);

  const Value file = Open(type::kFile, "data", kCreateReadWrite);
  const Value four = Create(type::kChar, {}, 4);
  EXPECT_EQ(file.TryCall("Write", {four, 5}), Error::Failed);
  EXPECT_EQ(file.TryCall("WriteIntegers", {four, 4, INT32_MAX, 1}), Error::Failed);
  EXPECT_EQ(file.Call("GetLength"), 0);
}

// The file object and the file values are two layers of one process: a file has one writer.
TEST_F(Files, ASecondWriterIsRefusedAcrossLayers) {
  constexpr std::int32_t kSharingViolation = 11;
  WriteFile("shared.txt", "x");
  Run("file.open(shared.txt, 1)");
  const Value value = Create(type::kFile);
  EXPECT_EQ(value.Call("Open", {std::string("shared.txt"), 1}), 0);
  EXPECT_EQ(value.Call("GetErrorCause"), kSharingViolation);
  EXPECT_EQ(value.Call("Open", {std::string("shared.txt"), 0}), 1);  // reading is no writing
  EXPECT_EQ(value.Call("Close"), 1);
  Run("file.close()");

  const Value writer = Open(type::kStdioFile, "shared.txt", 2);
  EXPECT_THAT(ErrorOf("file.open(shared.txt, 2)"), testing::HasSubstr("already open for writing"));
  Run("file.open(shared.txt, 0); file.close()");
  EXPECT_EQ(writer.Call("Close"), 1);
  Run("file.open(shared.txt, 1); file.close()");
}

}  // namespace
}  // namespace kavolt::test
