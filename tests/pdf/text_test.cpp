#include <cstdlib>
#include <sstream>

#include "pdf_test.h"
#include "platform/gfx/outline_font.h"

namespace kavolt::test {
namespace {

using testing::ContainsRegex;

constexpr int kBaseline = 24;  // an alignment
constexpr std::string_view kCff = "[Fonts]\nEmbed=2\n";
constexpr std::string_view kType3 = "[Fonts]\nEmbed=2\nOutlineMode=1\n";

class PdfText : public PdfTest {
 protected:
  ~PdfText() override { unsetenv("KAVOLT_FONT_PATH"); }

  std::string PageText() { return Tool("pdftotext -raw -nopgbrk out.pdf -"); }

  void Label(const FontChoice& font, std::u16string_view text, int align = kBaseline) {
    NewPicture();
    UseFont(font);
    Add(SetTextAlign, {align});
    AddText(72, 72, text);
  }

  void ExpectInk(const gfx::IntRect& expected, std::string_view settings = {}) {
    Export(settings);
    const gfx::IntRect ink = Render().InkBounds();
    for (const auto side :
         {&gfx::IntRect::left, &gfx::IntRect::top, &gfx::IntRect::right, &gfx::IntRect::bottom}) {
      EXPECT_NEAR(ink.*side, expected.*side, 2) << settings;
    }
  }
};

TEST_F(PdfText, EachFontGetsTheFormThatCanShowIt) {
  const std::string table = "[Fonts]\nFont Substitution=1\n[FontTable]\n";
  struct Case {
    FontChoice font;
    std::u16string text;
    std::string settings;
    std::string listed;
    std::string found;
  };
  const Case cases[] = {
      {{}, u"a (b) \\", "", "LiberationSans +TrueType +WinAnsi +no", "a (b) \\"},
      {{.weight = 700}, u"a b", "[Fonts]\nEmbed=1", "Fxyz[0-9]+ +TrueType +WinAnsi +yes", "a b"},
      {{}, u"a b", std::string(kCff), "Type 1C +Custom +yes", "a b"},
      {{}, u"a b", std::string(kType3), "Type 3 +Custom +yes", "a b"},
      {{}, u"é λ Ж", "", "Type 1C", "é λ Ж"},
      {{.charset = 128}, u"ab", "", "Type 1C", "ab"},
      {{u"Nimbus Roman"}, u"ab", "[Fonts]\nEmbed=1", "Type 1C", "ab"},
      {{u"helvetica", -20, 700, true},
       u"ab",
       std::string(kCff),
       "Helvetica-BoldOblique +Type 1 ",
       "ab"},
      {{u"Helvetica"}, u"é", "", "Type 1C", "é"},
      {{u"Symbol"}, u"a\uF062", "", "Symbol +Type 1 ", "αβ"},
      {{u"Symbol"}, u"λ", "", "Type 1C", "λ"},
      {{}, u"ab", table + "arial=Times,9", "Times-Roman +Type 1 ", "ab"},
      {{}, u"ab", table + "Arial=Courier New,2", "Type 1C", "ab"},
      {{}, u"é€", table + "Arial=Unknown,3", "Helvetica +Type 1 +WinAnsi", "é€"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed + " for " + c.found);
    Label(c.font, c.text);
    Export(c.settings);
    EXPECT_THAT(Tool("pdffonts out.pdf"), ContainsRegex(c.listed));
    EXPECT_EQ(PageText(), c.found + '\n');
    EXPECT_GT(Render().InkCount(), 30);
  }
}

// In this font an H of 40 points is 28.9 wide, with 3.2 blank on each side, and 27.5 high.
TEST_F(PdfText, AllFormsTakeTheSameRoom) {
  Label({.height = -40}, u"H H", kBaseline | 6);
  for (const std::string_view settings :
       {std::string_view(), {"[Fonts]\nEmbed=1"}, kCff, kType3, kRasterPage}) {
    ExpectInk({41, 44, 103, 72}, settings);
  }
}

TEST_F(PdfText, TextIsAlignedTurnedAndStretched) {
  Label({.height = 45}, u"H", 2);  // a cell height; the right end of the top
  ExpectInk({46, 80, 69, 108});
  Label({.height = -40, .underline = true}, u"H", 8);  // the bottom
  ExpectInk({72, 36, 100, 69});
  Label({.height = -40, .escapement = 900}, u"H");
  ExpectInk({44, 46, 72, 69});
  Label({.height = -40, .width = 35}, u"H");  // twice the average
  ExpectInk({78, 44, 123, 72});
  Label({.height = 0}, u"H");
  ExpectInk({73, 64, 80, 72});

  // Where y is upward the text stays readable, and the angle counts the other way.
  NewPicture();
  Add(SetMapMode, {8});
  Add(SetWindowExt, {1, -1});
  UseFont({.height = -40, .escapement = 2700});
  Add(SetTextAlign, {kBaseline});
  AddText(72, -72, u"H");
  ExpectInk({44, 46, 72, 69});
}

TEST_F(PdfText, AdvancesPlaceCharactersAndMoveThePosition) {
  UseFont({.escapement = 900});
  Add(SetTextAlign, {kBaseline | 1});
  Add(MoveTo, {50, 100});
  AddText(0, 0, u"abc", {40, -10, 20});
  UsePen(kRed, 1);
  Add(LineTo, {0, 0});
  Export();
  EXPECT_THAT(Content(), HasSubstr("(a) Tj\n40 0 Td (b) Tj\n-10 0 Td (c) Tj\nET\n"));
  EXPECT_THAT(Content(), HasSubstr("50 50 m\n0 0 l\n"));

  NewPicture();
  UseFont({.height = -10});
  AddText(10, 10, u"Time", {6, 2, 8, 6});
  Export();
  EXPECT_EQ(Tool("pdftotext -nopgbrk out.pdf -"), "Time\n\n");
}

TEST_F(PdfText, BackgroundsAreFilledAndTheRectangleClips) {
  Add(SetBkColor, {kYellow});
  UseFont({.height = -60});
  picture.AddBounded(ExtTextOutA, {1, 0, 0, 0, 0, 4, 76, 6, 0, 0, 40, 70, 0}, "IIII");
  Add(SetBkMode, {2});
  AddText(0, 75, u"  ", {30, 30});
  ExpectFromBothPlayers({{8, 30, kBlack},
                         {16, 30, kYellow},
                         {58, 30, kWhite},
                         {55, 100, kYellow},
                         {65, 100, kWhite}});
}

TEST_F(PdfText, BytesAreInTheCodePageOfTheFont) {
  UseFont({.charset = 204});
  picture.AddBounded(PolyTextOutA, {1, 0, 0, 1, 0, 0, 2, 80, 0, 0, 0, -1, -1, 0}, "\xC4\xE0");
  UseFont({.charset = 128});
  picture.AddBounded(ExtTextOutA, {1, 0, 0, 0, 50, 4, 76, 0, 0, 0, -1, -1, 80},
                     "\x83\xBF\x83\xC0" + Pack({11, 0, 11, 0}));
  Export();
  EXPECT_EQ(PageText(), "Да\nαβ\n");
  EXPECT_THAT(Content(), HasSubstr("(\\1) Tj\n11 0 Td (\\2) Tj\nET"));
}

TEST_F(PdfText, ManyCharactersTakeSeveralFonts) {
  std::u16string text;
  for (char16_t c = u'Ā'; c <= u'ž'; ++c) text += c;
  for (char16_t c = u'Ѐ'; c <= u'џ'; ++c) text += c;
  for (char16_t c = u'!'; c <= u'~'; ++c) text += c;
  UseFont({.height = -4});
  for (int line = 0; line < 8; ++line) AddText(0, 10 * line, text.substr(40 * line, 40));
  for (const std::string_view settings : {kCff, kType3}) {
    Export(settings);
    EXPECT_THAT(Content(), HasSubstr("/Font2"));
    EXPECT_THAT(PageText(), HasSubstr("ђѓєѕіїјљњћќѝўџ!\"#$"));
  }
}

TEST_F(PdfText, MissingStylesAreSynthesised) {
  const auto ink = [&](int weight, bool italic) {
    Label({u"Symbol", -60, weight, italic}, u"I");
    Export();
    return Render();
  };
  const Image plain = ink(400, false);
  EXPECT_GT(ink(700, false).InkCount(), plain.InkCount() * 1.15);
  EXPECT_GT(ink(400, true).InkBounds().right, plain.InkBounds().right + 8);
}

// An italic Symbol is no standard font, so its glyphs come from the installed symbol font. Some
// of its files hold the letters only in a map other than the one selected for symbols.
TEST(SymbolFont, FindsItsLettersInEachInstalledFile) {
  const gfx::FreeType library;
  std::istringstream files(RunCommand("fc-list 'Standard Symbols PS' file").output);
  int count = 0;
  for (std::string line; std::getline(files, line); ++count) {
    const std::string path = line.substr(0, line.rfind(':'));
    for (const bool italic : {false, true}) {
      SCOPED_TRACE(path + (italic ? " italic" : ""));
      bool fellBack = false;
      gfx::CTrueTypeFont font(library, {path, 0}, {false, italic, true}, [&](char32_t) {
        fellBack = true;
        return nullptr;
      });
      for (const char32_t letter : U"cab") {  // chi, alpha, beta
        if (letter != 0) {
          EXPECT_FALSE(font.GetGlyph(letter).contours.empty());
        }
      }
      EXPECT_FALSE(fellBack);
    }
  }
  EXPECT_GT(count, 0);
}

TEST_F(PdfText, SymbolLettersAreDrawnUprightAndItalic) {
  for (const char16_t* letter : {u"c", u"a", u"b"}) {
    gfx::IntRect upright;
    for (const bool italic : {false, true}) {
      SCOPED_TRACE(std::string(italic ? "italic " : "") + static_cast<char>(*letter));
      Label({.face = u"Symbol", .height = -40, .italic = italic, .charset = 2}, letter);
      Export();
      const gfx::IntRect ink = Render().InkBounds();
      if (!italic) upright = ink;
      // The same letter and not one of another font: the slant moves only its sides.
      EXPECT_NEAR(ink.top, upright.top, 2);
      EXPECT_NEAR(ink.bottom, upright.bottom, 2);
    }
  }
}

// A file with one stroke font, whose only character is an L of 4 by 8 in an em of 10.
std::string StrokeFontFile() {
  std::string font(117, '\0');
  const auto set = [&](int offset, const std::string& bytes) {
    font.replace(offset, bytes.size(), bytes);
  };
  set(0, Pack({0x100}, 2));
  set(66, Pack({1, 10, 1, 1, 8}, 2));  // vector, points, resolutions and ascent
  set(88, Pack({10}, 2));
  set(95, "LLL");
  set(105, Pack({130, 0, 125}));
  font += Pack({0, 6, 5, 0}, 2) + Pack({0, 8, 4, 0, -128}, 1) + std::string("Plotter") + '\0';

  std::string file = "MZ" + std::string(58, '\0') + Pack({64}) + "NE" + std::string(34, '\0') +
                     Pack({38, 4, 0x8008, 1, 0, 0, 8, 9, 0, 0, 0, 0, 0}, 2);
  file.resize(128);
  return file + font;
}

TEST_F(PdfText, StrokeFontsComeFromResourceFiles) {
  WriteFile("fonts/plotter.FON", StrokeFontFile());
  setenv("KAVOLT_FONT_PATH", (sandbox.Folder() / "fonts").c_str(), 1);
  Label({u"Plotter", -50}, u"LL");
  ExpectInk({72, 32, 122, 72}, kRasterPage);
  ExpectInk({72, 32, 122, 72}, "[Fonts]\nOutlineMode=1");
  ExpectInk({70, 30, 124, 74});
  EXPECT_THAT(Content(), HasSubstr("BT\n1 Tr 4 w [] 0 d\n"));
  Export("[Fonts]\nTrueType=1");
  EXPECT_THAT(Tool("pdffonts out.pdf"), HasSubstr("TrueType"));
}

}  // namespace
}  // namespace kavolt::test
