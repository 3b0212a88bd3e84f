#include "patch/listing.h"

#include <gtest/gtest.h>

#include "patch/ansi_text.h"
#include "patch_fixtures.h"

namespace kavolt::patch {
namespace {

// The patcher's own UTF-8 texts meet the listing's code page and the resources' UTF-16; a broken
// sequence becomes one "?" (or U+FFFD) and the character after it stays.
TEST(AnsiText, ABrokenUtf8SequenceTakesNothingAfterIt) {
  const struct {
    std::string_view utf8;
    std::string_view ansi;
    std::u16string_view wide;
  } cases[] = {
      {"\xC3"
       "A",
       "?A",
       u"\xFFFD"
       "A"},
      {"\xE4\xB8"
       "B",
       "?B",
       u"\xFFFD"
       "B"},
      {"\xC0\xAF", "??", u"\xFFFD\xFFFD"},
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xD6\xD0?", u"\x4E2D\xD83D\xDE00"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(AnsiFromUtf8(each.utf8), each.ansi) << each.utf8;
    EXPECT_EQ(Utf16FromUtf8(each.utf8), each.wide) << each.utf8;
  }
}

TEST(ListingEscapes, EscapeByCharacterAndKeepUnknownEscapes) {
  EXPECT_EQ(EscapeText("a b\\c"), "a\\sb\\\\c");
  EXPECT_EQ(EscapeText("\t\n\r"), "\\t\\n\\r");
  EXPECT_EQ(UnescapeText("a\\sb\\\\c\\t"), "a b\\c\t");
  EXPECT_EQ(UnescapeText("x\\q"), "x\\q");
  EXPECT_EQ(UnescapeText("end\\"), "end\\");
  // A double-byte character whose second byte is a backslash passes unchanged both ways.
  const std::string character = "\x95\x5C";
  EXPECT_EQ(EscapeText(character + " "), character + "\\s");
  EXPECT_EQ(UnescapeText(character + "s"), character + "s");
  // Plain bytes on either side of escapes and double-byte characters are all kept; a lead byte
  // that nothing can follow is a character of its own.
  EXPECT_EQ(EscapeText("ab" + character + "\\c d\t\x95 "),
            "ab" + character + "\\\\c\\sd\\t\x95\\s");
  EXPECT_EQ(EscapeText("end\x95"), "end\x95");
}

// ASCII passes as it is, up to its last character; anything else goes through the code page, and
// a character that it lacks, such as one beyond the basic plane, is one "?".
TEST(AnsiText, Utf16KeepsAsciiAndConvertsTheRest) {
  EXPECT_EQ(AnsiFromUtf16(u"\tA\x4E2D\x7F\xD83D\xDE00z"), "\tA\xD6\xD0\x7F?z");
  EXPECT_EQ(AnsiFromUtf16(u""), "");
}

TEST(SectionWriter, RemovesAnEmptySection) {
  Listing listing{"before"};
  SectionWriter empty(listing, SectionHead("MENU", 1));
  EXPECT_FALSE(empty.Close());
  SectionWriter full(listing, SectionHead("STRING", 7));
  listing.push_back("#x");
  EXPECT_TRUE(full.Close());
  EXPECT_EQ(listing, (Listing{"before", "STRING,7", "{", "#x", "}"}));
}

TEST(TranslationList, SearchesFromTheModuleSectionThenFromTheTop) {
  const TranslationList pack({"#a", ":one.exe", "#a", "#b", ":two.dll", "#a", "#c"},
                             {"#a0", ":one.exe", "#a1", "#b1", ":two.dll", "#a2", "#c2"});
  const Listing listing{"MENU,1", "{", "#a", "#b", "#c", "#d", "}"};
  EXPECT_EQ(pack.Translate(listing, "two.dll"),
            (Listing{"MENU,1", "{", "#a2", "#b1", "#c2", "#d", "}"}));
  EXPECT_EQ(pack.Translate(listing, "one.exe")[2], "#a1");
  EXPECT_EQ(pack.Translate(listing, "absent.exe")[2], "#a0");
}

TEST(TranslationList, TranslatesOnlyTextsAndOnlyWithTheirMarker) {
  patch::test::RecordingReporter reporter;
  const TranslationList pack = TranslationList::Parse(
      "}@#x\r\nMENU,1@MENU,2\n#Open@Oeffnen\n#Open@#Auf\n#Save@S@#Sichern@S\n~Title@~Titel\n"
      "broken\n:mod.exe\n",
      reporter);
  EXPECT_EQ(reporter.errors.size(), 1u);  // "broken" only
  const Listing listing{"MENU,1", "{", "#Open", "#Save@S", "}", "DIALOG,2", "{", "~Title", "}"};
  EXPECT_EQ(pack.Translate(listing, "mod.exe"),
            (Listing{"MENU,1", "{", "#Auf", "#Sichern@S", "}", "DIALOG,2", "{", "~Titel", "}"}));
}

TEST(ExtractSingleResource, TakesTheSectionOfItsOccurrence) {
  const Listing listing{"DIALOG,5", "{",        "#one", "~first",  ".Font,8",
                        "}",        "DIALOG,5", "{",    "~second", "#two"};
  EXPECT_EQ(ExtractSingleResource(listing, "DIALOG,5", 0),
            (std::vector<std::string>{"first", "one"}));
  EXPECT_EQ(ExtractSingleResource(listing, "DIALOG,5", 1),
            (std::vector<std::string>{"second", "two"}));
  EXPECT_FALSE(ExtractSingleResource(listing, "DIALOG,5", 2));
  EXPECT_FALSE(ExtractSingleResource(listing, "MENU,5"));
  const SectionIndex index(listing);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(index.Extract("DIALOG,5", k), ExtractSingleResource(listing, "DIALOG,5", k));
  }
  EXPECT_FALSE(index.Extract("MENU,5", 0));
}

}  // namespace
}  // namespace kavolt::patch
