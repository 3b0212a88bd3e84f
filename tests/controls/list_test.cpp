#include <gtest/gtest.h>

#include <filesystem>

#include "controls/array_items.h"
#include "controls/color_items.h"
#include "controls/image_items.h"
#include "controls/list_items.h"
#include "controls/localize.h"
#include "fake_windows.h"
#include "recording_canvas.h"
#include "support/sandbox.h"
#include "support/session.h"

namespace kavolt::controls {
namespace {

using test::FakeGrid;
using test::RecordingCanvas;

std::vector<std::string> ItemsOf(const CListProperty& list) {
  std::vector<std::string> items;
  std::string text;
  for (int i = 0; list.GetItem(text, i); ++i) items.push_back(text);
  return items;
}

TEST(ListItems, FillFromSeparatorsOrWords) {
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"a|b|c", {"a", "b", "c"}},
      {"a|b|", {"a", "b"}},
      {"|a||b", {"a", "b"}},
      {"single", {"single"}},
      {"two words", {"two", "words"}},
      {"f(|x|) g", {"f(|x|)", "g"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    CStrListProperty list(1, nullptr);
    list.SetNoTranslate(1);
    EXPECT_EQ(list.InitStrList(c.text), static_cast<int>(c.items.size())) << c.text;
    EXPECT_EQ(ItemsOf(list), c.items) << c.text;
  }
  CStrListProperty none(1, nullptr);
  EXPECT_EQ(none.InitStrList(nullptr), 0);
}

TEST(ListItems, ChoosesByTextAndListsOnce) {
  CStrListProperty colors(1, "Red|Green|Blue");
  EXPECT_TRUE(colors.SetValue("GREEN"));
  EXPECT_EQ(colors.GetIndex(), 1);
  EXPECT_FALSE(colors.SetValue("Purple"));
  EXPECT_EQ(colors.GetIndex(), 1);
  EXPECT_STREQ(colors.GetComboString(), "Red|Green|Blue");
  colors.AddItem("Black");
  EXPECT_STREQ(colors.GetComboString(), "Red|Green|Blue");
  std::string text;
  colors.GetValue(text);
  EXPECT_EQ(text, "1");  // the value text is the index
  EXPECT_TRUE(colors.GetItem(text, -1));
  EXPECT_EQ(text, "Green");

  CStrListProperty single(1, "Red|");
  EXPECT_STREQ(single.GetComboString(), "");
  EXPECT_TRUE(colors.SetIndex(5));
  EXPECT_FALSE(colors.GetItem(text, -1));
  EXPECT_FALSE(colors.SetIndex(-1));
  EXPECT_EQ(colors.GetIndex(), 5);
}

TEST(ListItems, CharacterListCoversCodes33To255) {
  CStrCharacterListProperty list(1, "ignored");
  std::string text;
  EXPECT_EQ(list.GetSize(), 223u);
  list.GetItem(text, 0);
  EXPECT_EQ(text, "! [33]");
  list.GetItem(text, 222);
  EXPECT_EQ(text, "\xC3\xBF [255]");  // y with diaeresis in the system code page
  list.GetItem(text, 128 - 33);
  EXPECT_EQ(text, "\xE2\x82\xAC [128]");  // the euro sign
  EXPECT_TRUE(list.SetValue("A [65]"));
  EXPECT_EQ(list.GetIndex(), 32);
}

// Draws nothing of its own, to test the owner-drawn base.
class Swatches : public COwnerDrawListProperty {
 public:
  explicit Swatches(int failAt = -1) : COwnerDrawListProperty(1), failAt_(failAt) {
    SetNoTranslate(1);
    for (int i = 0; i < 10; ++i) AddItem(("entry " + std::to_string(i)).c_str());
  }
  bool GetItem(std::string& text, int index) const override {
    if (index == failAt_) return false;
    return COwnerDrawListProperty::GetItem(text, index);
  }

 protected:
  void DrawImageInCell(CellCanvas& canvas, const Rect& area, int, std::uint32_t) override {
    canvas.Rectangle(area);
  }

 private:
  int failAt_;
};

TEST(OwnerCombo, PreparesTheEditorForTheCell) {
  FakeGrid grid;
  Swatches item;
  const auto editor = item.CreateCellEditor({0, 0, 120, 20}, grid, 1000, "Serif", 9);
  ASSERT_NE(editor, nullptr);
  const test::FakeCombo& combo = *grid.lastCombo;
  EXPECT_EQ(combo.itemHeights.at(-1), 13);
  EXPECT_EQ(combo.itemHeights.at(0), 16);
  EXPECT_EQ(combo.width, 120);
  EXPECT_EQ(combo.height, 200);
  EXPECT_EQ(combo.strings.size(), 10u);
  EXPECT_EQ(combo.font.height, -12);
  EXPECT_EQ(combo.font.faceName, "Serif");
  EXPECT_TRUE(combo.shown && combo.dropped && combo.focused);

  Swatches failing(3);
  const auto failingEditor = failing.CreateCellEditor({0, 0, 120, 20}, grid, 1000, nullptr, 0);
  ASSERT_NE(failingEditor, nullptr);
  EXPECT_EQ(grid.lastCombo->strings.size(), 3u);
  EXPECT_EQ(grid.lastCombo->font.height, -11);  // the grid's own

  // A face name longer than a font description holds loses whole characters only.
  const std::string longFace = std::string(30, 'F') + "\xC3\xA9t";
  const auto longFaceEditor =
      item.CreateCellEditor({0, 0, 120, 20}, grid, 1000, longFace.c_str(), 0);
  EXPECT_EQ(grid.lastCombo->font.faceName, std::string(30, 'F'));

  grid.canCreate = false;
  EXPECT_EQ(item.CreateCellEditor({0, 0, 120, 20}, grid, 1000, nullptr, 0), nullptr);
}

TEST(OwnerCombo, EachEditEndsOnce) {
  FakeGrid grid;
  Swatches item;
  auto editor = item.CreateCellEditor({0, 0, 120, 20}, grid, 1000, nullptr, 0);
  grid.lastCombo->selection = 4;
  editor->OnSelChange();
  editor->OnKillfocus();  // the focus goes when the grid closes the list
  editor->OnComboCloseup();
  EXPECT_EQ(item.GetIndex(), 4);
  ASSERT_EQ(grid.posted.size(), 1u);
  EXPECT_EQ(grid.posted[0].first, GridMessage::EditEnded);
  EXPECT_EQ(grid.posted[0].second, &item);
}

TEST(OwnerCombo, ClosingWithoutAChoiceCancels) {
  FakeGrid grid;
  Swatches item;
  item.SetIndex(2);
  item.StartEdit(0);
  auto editor = item.CreateCellEditor({0, 0, 120, 20}, grid, 1000, nullptr, 0);
  grid.lastCombo->selection = -1;
  editor->OnComboCloseup();
  EXPECT_EQ(grid.posted.size(), 1u);
  const int sameIndex = 7;
  EXPECT_FALSE(item.AfterEdit(&sameIndex, nullptr));  // cancelled
  EXPECT_EQ(item.GetIndex(), 7);
}

// The list opens on the entry held, so that Down goes to the one after it; an entry that the list
// does not show leaves none marked.
TEST(OwnerCombo, OpensOnTheEntryHeld) {
  const struct {
    int failAt, held, marked;
  } cases[] = {{-1, 0, 0}, {-1, 4, 4}, {-1, 9, 9}, {-1, 12, -1}, {3, 2, 2}, {3, 5, -1}};
  for (const auto& each : cases) {
    FakeGrid grid;
    Swatches item(each.failAt);
    item.SetIndex(each.held);
    const auto editor = item.CreateCellEditor({0, 0, 120, 20}, grid, 1000, nullptr, 0);
    EXPECT_EQ(grid.lastCombo->selection, each.marked) << each.held;
  }
}

TEST(OwnerCombo, TabEndsTheEditThenMovesOn) {
  FakeGrid grid;
  Swatches item;
  auto editor = item.CreateCellEditor({0, 0, 120, 20}, grid, 1000, nullptr, 0);
  grid.lastCombo->selection = 1;
  EXPECT_TRUE(editor->OnKeyDown(COwnerCombo::kTab));
  editor->OnKillfocus();
  ASSERT_EQ(grid.posted.size(), 2u);
  EXPECT_EQ(grid.posted[0].first, GridMessage::EditEnded);
  EXPECT_EQ(grid.posted[1].first, GridMessage::TabPressed);
  EXPECT_FALSE(editor->OnKeyDown('x'));
}

TEST(OwnerCombo, KeepsItsFontAfterAnotherItemDies) {
  FakeGrid grid;
  Swatches item;
  auto editor = item.CreateCellEditor({0, 0, 120, 20}, grid, 1000, "Serif", 12);
  { Swatches other; }
  EXPECT_EQ(editor->Font().faceName, "Serif");
  EXPECT_EQ(editor->Font().height, -16);
  editor->OnDestroy();
  EXPECT_EQ(editor->Item(), nullptr);
  editor->OnKillfocus();  // still reports the end, and changes nothing
  EXPECT_EQ(grid.posted.size(), 1u);
  EXPECT_EQ(grid.posted[0].second, nullptr);
}

TEST(OwnerDrawn, DrawsPictureAndTextInTheCell) {
  Swatches item;
  RecordingCanvas canvas;
  const Rect cell{0, 0, 90, 20};
  EXPECT_EQ(item.DrawCell(canvas, &cell, 2, kCellInGrid | kCellSelected), 1);
  const auto texts = canvas.Of("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "entry 2");
  EXPECT_EQ(texts[0].rect.left, 25 + 4);  // after the image area and the gap
  EXPECT_EQ(texts[0].color, canvas.GetSystemColor(SystemColor::HighlightText));
  EXPECT_EQ(canvas.State().pen, std::nullopt);  // the canvas is as it was
  EXPECT_DOUBLE_EQ(item.GetCellHeightFactor(), 1.35);
  EXPECT_EQ(item.GetAlignment(), kAlignOwnerDrawn);
  int word = 0;
  item.SetFromMouseDown(true);
  item.GetEditType(&word);
  EXPECT_EQ(word, 1);
}

TEST(ImageItems, TextsFollowThePictures) {
  CImageProperty symbols(1, 414, 16, "a|b", 0);
  FakeGrid grid;
  auto editor = symbols.CreateCellEditor({0, 0, 100, 20}, grid, 1000, nullptr, 0);
  EXPECT_EQ(symbols.GetSize(), 17u);
  EXPECT_EQ(ItemsOf(symbols)[1], "b");
  EXPECT_EQ(ItemsOf(symbols)[2], "");
  EXPECT_EQ(symbols.Images().Count(), 17);

  // Drawing while the editor is open keeps the editor's pictures.
  RecordingCanvas canvas;
  const Rect cell{0, 0, 100, 20};
  symbols.DrawCell(canvas, &cell, 3, kCellInList);
  EXPECT_TRUE(symbols.Images().IsLoaded());
  editor->OnDestroy();
  EXPECT_FALSE(symbols.Images().IsLoaded());

  CImageProperty unnamed(1, 660, 32, nullptr, 0);
  EXPECT_EQ(unnamed.GetSize(), 0u);
  CImageProperty missing(1, 9999, 16, "x", 0);
  missing.DrawCell(canvas, &cell, 0, 0);
  EXPECT_EQ(missing.GetSize(), 1u);
}

TEST(ImageItems, FillPatternsRepeatTheirDensities) {
  CFillPatternProperty patterns(1, 13173, 32);
  RecordingCanvas canvas;
  const Rect cell{0, 0, 100, 24};
  patterns.DrawCell(canvas, &cell, 0, 0);
  const std::vector<std::string> items = ItemsOf(patterns);
  ASSERT_EQ(items.size(), 19u);
  EXPECT_EQ(items[0], "None");
  constexpr const char* kDensities[] = {"Dense", "Medium", "Sparse"};
  for (std::size_t i = 1; i < items.size(); ++i) EXPECT_EQ(items[i], kDensities[(i - 1) % 3]);
  EXPECT_DOUBLE_EQ(patterns.GetCellHeightFactor(), 1.6);
  EXPECT_EQ(canvas.Of("frame").size(), 1u);
}

TEST(ImageItems, ColumnOffsetsFollowTheLeadingEntries) {
  CImagePropertyWithColumnOffsets item(1, 414, 16, "0|1|2|3|4|5|6|7|8|9", 0);
  EXPECT_TRUE(item.SetIndex(12));
  EXPECT_EQ(item.GetValue(), 102);
  EXPECT_EQ(item.GetIndex(), 12);
  EXPECT_TRUE(item.SetIndex(3));
  EXPECT_EQ(item.GetValue(), 3);
  std::string text;
  EXPECT_TRUE(item.GetItem(text, 12));
  EXPECT_EQ(text, "Col(offset 2)");
  EXPECT_FALSE(item.SetIndex(-1));
  EXPECT_TRUE(item.SetValue(std::int32_t{124}));
  EXPECT_EQ(item.GetIndex(), 34);
}

TEST(ImageItems, PicturesOnlyForValuesOfTheStrip) {
  CImageProperty item(1, 415, 16, nullptr, 0);
  RecordingCanvas canvas;
  const Rect cell{0, 0, 100, 20};
  for (int value : {-1, 12, 5}) {
    canvas.drawn.clear();
    item.SetIndex(value < 0 ? 0 : value);
    item.DrawCell(canvas, &cell, value, 0);
    const auto images = canvas.Of("image");
    if (value == 5) {
      ASSERT_EQ(images.size(), 1u);
      EXPECT_EQ(images[0].image, 5);
    } else if (value == 12) {
      EXPECT_TRUE(images.empty());
    }
  }
}

// The bytes that a Base64 text stands for, decoded here and not by the library's XML layer.
std::vector<std::uint8_t> DecodeBase64(std::string_view text) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::size_t digit = kDigits.find(c);
    if (digit == kDigits.npos) continue;
    bits = bits << 6 | static_cast<std::uint32_t>(digit);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  return bytes;
}

// The content of the root element of an XML text.
std::string RootContent(const std::string& text) {
  const std::size_t open = text.find('>', text.find("<KavoltStorage"));
  const std::size_t close = text.rfind("</KavoltStorage>");
  if (open == text.npos || close == text.npos || close < open) return {};
  return text.substr(open + 1, close - open - 1);
}

bool IsWellFormed(const std::string& text) {
  const kavolt::test::Sandbox sandbox;
  const std::filesystem::path file = sandbox.Folder() / "array.xml";
  kavolt::test::WriteFile(file, text);
  return kavolt::test::RunCommand("xmllint --noout '" + file.string() + "' 2>&1").status == 0;
}

// The picture sits one gap left of the image area and two pixels above it: (2 - 2, 2 - 2).
TEST(ImageItems, IconsAreDrawnAtSixteenPixels) {
  const Rect cell{0, 0, 100, 40};
  for (const auto& [iconFlag, expected] :
       {std::pair{0, Rect{0, 0, 32, 32}}, {1, Rect{0, 0, 16, 16}}}) {
    CImageProperty connectors(1, 25004, 32, nullptr, iconFlag);
    RecordingCanvas canvas;
    connectors.DrawCell(canvas, &cell, 2, 0);
    const auto images = canvas.Of("image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rect, expected) << iconFlag;
  }
}

TEST(ArrayItems, IntegersTravelAsStorageXml) {
  CIntArrayProperty item(1);
  item.SetValue(std::vector<std::int32_t>{1, 2, 3, -2});
  std::string text;
  ASSERT_TRUE(item.GetValue(text));
  EXPECT_TRUE(IsWellFormed(text)) << text;
  EXPECT_NE(text.find("bin.base64"), std::string::npos);
  EXPECT_EQ(
      DecodeBase64(RootContent(text)),
      (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
  CIntArrayProperty other(2);
  ASSERT_TRUE(other.SetValue(text.c_str()));
  std::vector<std::int32_t> values;
  other.GetValue(values);
  EXPECT_EQ(values, (std::vector<std::int32_t>{1, 2, 3, -2}));

  CIntArrayProperty empty(3);
  empty.GetValue(text);
  EXPECT_TRUE(IsWellFormed(text)) << text;
  EXPECT_TRUE(DecodeBase64(RootContent(text)).empty());
  EXPECT_TRUE(other.SetValue(text.c_str()));
  other.GetValue(values);
  EXPECT_TRUE(values.empty());
}

TEST(ArrayItems, RefusesWhatIsNoArrayOfIntegers) {
  CIntArrayProperty item(1);
  item.SetValue(std::vector<std::int32_t>{7});
  // A typed value of the bytes 1 to 6, in place of the item's own four.
  std::string sixBytes;
  item.GetValue(sixBytes);
  const std::string seven = RootContent(sixBytes);
  sixBytes.replace(sixBytes.find(seven), seven.size(), "AQIDBAUG");
  for (const std::string& text : {sixBytes, std::string("<KavoltStorage"), std::string("not xml"),
                                  std::string("<KavoltStorage/>")}) {
    EXPECT_FALSE(item.SetValue(text.c_str())) << text;
  }
  EXPECT_FALSE(item.SetValue(static_cast<const char*>(nullptr)));
  std::vector<std::int32_t> values;
  item.GetValue(values);
  EXPECT_EQ(values, std::vector<std::int32_t>{7});
}

TEST(ArrayItems, DoublesKeepTheBaseTexts) {
  CDoubleArrayProperty item(1);
  item.SetValue(std::vector<double>{0.5, 2});
  std::vector<double> values;
  item.GetValue(values);
  EXPECT_EQ(values, (std::vector<double>{0.5, 2}));
  std::string text;
  item.GetValue(text);
  EXPECT_EQ(text, "4294967295");
  EXPECT_EQ(item.GetEditType(nullptr), kEditNotInPlace);
}

TEST(ArrayItems, PicturesStopAtTheArea) {
  CImageArrayProperty item(1, 414, 16, nullptr);
  item.SetValue(std::vector<std::int32_t>{0, -1, 2, 40, 4, 5});
  RecordingCanvas canvas;
  const Rect cell{0, 0, 44, 20};  // an area 40 wide
  EXPECT_EQ(item.DrawCell(canvas, &cell, 0, 0), 1);
  const auto images = canvas.Of("image");
  ASSERT_EQ(images.size(), 2u);  // x = 0 and 32; -1 at x = 16 stays empty
  EXPECT_EQ(images[0].image, 0);
  EXPECT_EQ(images[1].image, 2);
  EXPECT_EQ(images[1].rect.left, 2 + 32);
  EXPECT_EQ(canvas.clipDepth, 0);
}

TEST(ArrayItems, CharactersAndColours) {
  kavolt::test::Session session;  // the core's palette
  CCharacterArrayProperty characters(1);
  characters.SetValue(std::vector<std::int32_t>{0, 32});
  RecordingCanvas canvas;
  const Rect cell{0, 0, 104, 20};
  characters.DrawCell(canvas, &cell, 0, 0);
  EXPECT_EQ(canvas.Of("text").at(0).text, "!A");

  CColorArrayProperty colors(1);
  std::vector<std::int32_t> many(200);
  for (int i = 0; i < 200; ++i) many[static_cast<std::size_t>(i)] = i % 24;
  colors.SetValue(many);
  canvas.drawn.clear();
  colors.DrawCell(canvas, &cell, 0, 0);
  const auto fills = canvas.Of("fill");
  // An area 100 wide holds 101 one-pixel strips from its left to its right edge.
  EXPECT_EQ(fills.size(), 101u);
  EXPECT_EQ(fills[1].rect.left, fills[0].rect.left + 1);
  EXPECT_EQ(fills[1].color, 0x0000FFu);  // palette colour 1
  EXPECT_EQ(canvas.Of("line").size(), 4u);

  CColorArrayProperty none(2);
  canvas.drawn.clear();
  none.DrawCell(canvas, &cell, 0, 0);
  EXPECT_TRUE(canvas.Of("fill").empty());
  EXPECT_EQ(canvas.Of("line").size(), 4u);
}

}  // namespace
}  // namespace kavolt::controls

namespace kavolt::controls {
namespace {

TEST(Localize, WithoutATranslatorTextsPassUnchanged) {
  std::string out;
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(kGetLocalized("None", out, nullptr), 0);
    EXPECT_EQ(out, "None");
  }
  EXPECT_EQ(kGetLocalized(nullptr, out, "section"), 0);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace kavolt::controls
