#include <gmock/gmock.h>

#include <map>

#include "apps/wizardhost/expansion/template_expander.h"

namespace kavolt::wizardhost {
namespace {

using testing::HasSubstr;

MacroLookup LookupIn(const std::map<std::string, std::string, std::less<>>& entries) {
  return [&entries](std::string_view key) -> std::optional<std::string> {
    const auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    return found->second;
  };
}

const std::map<std::string, std::string, std::less<>> kDictionary = {
    {"A", "1"},         {"NAME", "Box"},      {"COUNT", "2"},          {"ITEM", "plain"},
    {"ITEM_0", "zero"}, {"ITEM_1", "one"},    {"TITLE", "Say \"hi\""}, {"ROW_COUNT", "2"},
    {"CELL_1", "b"},    {"BAD_COUNT", "two"},
};

TEST(TemplateExpander, ExpandsTheFormsThatTemplatesUse) {
  const std::pair<const char*, const char*> cases[] = {
      {"$$NAME$$ and $$NAME$$\n", "Box and Box\n"},
      {"$$MISSING$$|\n", "|\n"},
      {"cost: $$ 5, $5$$ $$\n", "cost: $$ 5, $5$$ $$\n"},  // no name, no macro
      {"$$// a comment\nkept\n  $$// indented\n", "kept\n"},
      {"$$IF(A)\nyes\n$$ELSE\nno\n$$ENDIF\n", "yes\n"},
      {"$$IF(!A)\nyes\n$$ELIF(NAME)\nelif\n$$ELSE\nno\n$$ENDIF\n", "elif\n"},
      {"$$IF(NONE || !A)\nyes\n$$ELIF(OTHER)\nelif\n$$ELSE\nno\n$$ENDIF\n", "no\n"},
      {"$$IF(NONE || A)\nyes\n$$ENDIF\n", "yes\n"},
      {"$$IF(NONE)\n$$IF(A)\ninner\n$$ENDIF\n$$ENDIF\nafter", "after"},
      // Inside a loop a key stands for its entry of the current index, where there is one.
      {"$$BEGINLOOP(COUNT)\n$$ITEM$$ of $$NAME$$\n$$ENDLOOP\n", "zero of Box\none of Box\n"},
      {"$$BEGINLOOP(COUNT)\n$$IF(CELL)\n$$CELL$$\n$$ENDIF\n$$ENDLOOP\n", "b\n"},
      {"$$BEGINLOOP(NONE)\nnever\n$$ENDLOOP\n", ""},
      {"$$BEGINLOOP(COUNT)\n$$BEGINLOOP(ROW_COUNT)\nx\n$$ENDLOOP\n$$ENDLOOP\n", "x\nx\nx\nx\n"},
      {"no line end $$NAME$$", "no line end Box"},
      {"crlf\r\n$$IF(A)\r\nyes\r\n$$ENDIF\r\n", "crlf\r\nyes\r\n"},
  };
  for (const auto& [text, expected] : cases) {
    const Expansion expansion = ExpandTemplate(text, LookupIn(kDictionary));
    EXPECT_TRUE(expansion.IsGood()) << text << ": " << expansion.error;
    EXPECT_EQ(expansion.text, expected) << text;
  }
}

TEST(TemplateExpander, EscapesValuesInsideLiteralsForTheFilesSyntax) {
  const MacroLookup lookup = [](std::string_view) {
    return std::optional<std::string>(
        "C:\\temp\\new \"q\"\tend\x01"
        "7\\");
  };
  const char* text = "CAPTION \"$$TITLE$$\" // $$TITLE$$\n";
  const std::pair<LiteralQuoting, const char*> cases[] = {
      {LiteralQuoting::ResourceScript,
       R"(CAPTION "C:\\temp\\new ""q""\tend\0017\\" // C:\temp\new "q")"
       "\tend\x01"
       "7\\\n"},
      {LiteralQuoting::CSource, R"(CAPTION "C:\\temp\\new \"q\"\tend\0017\\" // C:\temp\new "q")"
                                "\tend\x01"
                                "7\\\n"},
      {LiteralQuoting::AsIs,
       "CAPTION \"C:\\temp\\new \"q\"\tend\x01"
       "7\\\" // C:\\temp\\new \"q\"\tend\x01"
       "7\\\n"},
  };
  for (const auto& [quoting, expected] : cases) {
    EXPECT_EQ(ExpandTemplate(text, lookup, quoting).text, expected);
  }
}

TEST(TemplateExpander, ReportsBrokenTemplatesByLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\n$$ENDIF\n", "line 2: $$ENDIF without its $$IF"},
      {"$$IF(A)\n$$ELSE\n$$ELSE\n$$ENDIF\n", "line 3: $$ELIF or $$ELSE without its $$IF"},
      {"$$BEGINLOOP(COUNT)\n$$ENDIF\n", "line 2: $$ENDIF without its $$IF"},
      {"x\n$$IF(A)\n", "line 2: $$IF without its $$ENDIF"},
      {"$$BEGINLOOP(COUNT)\n", "line 1: $$BEGINLOOP without its $$ENDLOOP"},
      {"$$BEGINLOOP()\n$$ENDLOOP\n", "line 1: $$BEGINLOOP needs a key"},
      {"$$IF(A && B)\n$$ENDIF\n", "line 1: 'A && B' is not a condition"},
      {"$$BEGINLOOP(BAD_COUNT)\n$$ENDLOOP\n", "line 1: BAD_COUNT is no count of a loop"},
  };
  for (const auto& [text, expected] : cases) {
    const Expansion expansion = ExpandTemplate(text, LookupIn(kDictionary));
    EXPECT_EQ(expansion.error, expected) << text;
    EXPECT_EQ(expansion.text, "");
  }
}

TEST(TemplateExpander, KeepsWithinItsLimits) {
  const std::map<std::string, std::string, std::less<>> big = {{"N", "10000"}, {"M", "10001"}};
  std::string nested;
  for (int i = 0; i < 3; ++i) nested += "$$BEGINLOOP(N)\n";
  nested += "some text\n";
  for (int i = 0; i < 3; ++i) nested += "$$ENDLOOP\n";
  EXPECT_THAT(ExpandTemplate(nested, LookupIn(big)).error, HasSubstr("too long"));
  EXPECT_THAT(ExpandTemplate("$$BEGINLOOP(M)\n$$ENDLOOP\n", LookupIn(big)).error,
              HasSubstr("no count"));
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "$$IF(A)\n";
  EXPECT_THAT(ExpandTemplate(deep, LookupIn(big)).error, HasSubstr("too deeply nested"));
}

}  // namespace
}  // namespace kavolt::wizardhost
