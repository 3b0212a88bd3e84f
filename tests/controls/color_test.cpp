#include <fmt/format.h>
#include <gtest/gtest.h>

#include "controls/color_items.h"
#include "controls/color_menu.h"
#include "controls/column_offset.h"
#include "controls/dialogs.h"
#include "controls/palette_editor.h"
#include "coreutil/palette.h"
#include "fake_windows.h"
#include "recording_canvas.h"
#include "support/session.h"

namespace kavolt::controls {
namespace {

using test::RecordingCanvas;

// A palette of any size, colour i being RGB i and named "C<i>".
class NumberedPalette : public coreutil::PaletteSource {
 public:
  explicit NumberedPalette(int size) : size_(size) {}
  std::int32_t Size() const override { return size_; }
  std::optional<coreutil::Rgb> Color(std::int32_t index) const override {
    if (index < 0 || index >= size_) return std::nullopt;
    return static_cast<coreutil::Rgb>(index);
  }
  std::optional<std::string> Name(std::int32_t index) const override {
    if (index < 0 || index >= size_) return std::nullopt;
    return fmt::format("C{}", index);
  }

 private:
  int size_;
};

// Installs a palette for as long as it lives.
class PaletteScope {
 public:
  explicit PaletteScope(int size) : palette_(size), previous_(coreutil::SetPalette(&palette_)) {}
  ~PaletteScope() { coreutil::SetPalette(previous_); }

 private:
  NumberedPalette palette_;
  coreutil::PaletteSource* previous_;
};

// Records the dialogs that items open and answers them as told.
class ScriptedDialogs : public Dialogs {
 public:
  std::optional<ColorRef> color;
  int colorDialogs = 0;
  std::function<bool(CKPaletteEditor&)> paletteAnswer;

  std::optional<ColorRef> ChooseColor(ParentWindow*, ColorRef) override {
    ++colorDialogs;
    return color;
  }
  bool RunRangeEditor(ParentWindow*, KRangeEditor&) override { return false; }
  bool RunPaletteEditor(CKPaletteEditor& editor) override {
    editor.OnInitDialog();
    return paletteAnswer ? paletteAnswer(editor) : false;
  }
  bool TrackColorMenu(ParentWindow*, CColorMenuController&, Point) override { return true; }
};

class Colors : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetDialogs(&dialogs_); }
  void TearDown() override {
    SetDialogs(previous_);
    SetInterfaceLanguage(Language::English);
  }

  kavolt::test::Session session_;  // the core and its 24 named colours
  ScriptedDialogs dialogs_;
  Dialogs* previous_ = nullptr;
};

TEST_F(Colors, PaletteListNamesTheCoreColours) {
  CColorProperty item(1);
  std::string text;
  EXPECT_EQ(item.GetSize(), 24u);
  EXPECT_TRUE(item.GetItem(text, 1));
  EXPECT_EQ(text, "Red");
  EXPECT_FALSE(item.GetItem(text, 24));
  EXPECT_TRUE(item.IsType(1234));
  EXPECT_EQ(item.GetViewFlt(), kViewColorLists);
}

TEST_F(Colors, AdvancedEntriesSurroundThePalette) {
  CAdvancedColorProperty item(1, 1 | 2 | 8);
  std::string text;
  EXPECT_EQ(item.GetSize(), 27u);
  const struct {
    std::int32_t value;
    int entry;
    std::int32_t readBack;
  } cases[] = {{-9, 0, -9}, {-4, 1, -4}, {3, 5, 3}, {0x1123456, 26, 0x1123456}, {100, 0, -9}};
  for (const auto& c : cases) {
    EXPECT_TRUE(item.SetValue(c.value));
    EXPECT_EQ(item.GetIndex(), c.entry) << c.value;
    EXPECT_EQ(item.GetValue(), c.readBack) << c.value;
  }
  item.SetValue(0x1123456);
  const Rect cell{0, 0, 90, 20};
  RecordingCanvas canvas;
  item.DrawCell(canvas, &cell, -1, kCellInGrid);
  EXPECT_EQ(canvas.Of("rect").at(0).color, 0x123456u);
  item.GetItem(text, 26);
  EXPECT_EQ(text, "Custom");
  item.GetItem(text, 0);
  EXPECT_EQ(text, "Auto");
  item.GetItem(text, 2);
  EXPECT_EQ(text, "Black");

  // The custom colour stays across other choices.
  item.SetValue(2);
  item.SetIndex(26);
  EXPECT_EQ(item.GetValue(), 0x1123456);
}

TEST_F(Colors, WithoutOptionsEveryOtherValueIsTheFirstEntry) {
  CAdvancedColorProperty item(1, 0);
  for (std::int32_t value : {-9, 0x1123456, -4, 0x20000100}) {
    item.SetIndex(4);
    EXPECT_TRUE(item.SetValue(value));
    EXPECT_EQ(item.GetIndex(), 0);
  }
  std::string text;
  item.GetColorName(text, 0);
  EXPECT_EQ(text, "Black");
  // The custom colour is black until something sets it.
  CAdvancedColorProperty custom(2, 8);
  custom.SetIndex(24);
  EXPECT_EQ(custom.GetValue(), 0x1000000);
}

TEST_F(Colors, CustomSwatchOpensTheColourDialog) {
  CAdvancedColorProperty item(1, 8);
  Rect area;
  const Rect cell{0, 0, 90, 20};
  item.SetValue(5);
  EXPECT_FALSE(item.GetActionRect(area, &cell, kEventClick, nullptr));
  EXPECT_FALSE(item.DoModal(nullptr));
  item.SetValue(0x1000010);
  int word = 0;
  EXPECT_FALSE(item.GetActionRect(area, &cell, kEventOther, &word));
  EXPECT_TRUE(item.GetActionRect(area, &cell, kEventClick, &word));
  EXPECT_EQ(word, 1);
  EXPECT_EQ(area, (Rect{5, 5, 25, 15}));
  dialogs_.color = 0x10;
  EXPECT_FALSE(item.DoModal(nullptr));  // the same colour
  dialogs_.color = 0xABCDEF;
  EXPECT_TRUE(item.DoModal(nullptr));
  EXPECT_EQ(item.GetValue(), 0x1ABCDEF);
  dialogs_.color.reset();
  EXPECT_FALSE(item.DoModal(nullptr));
}

TEST_F(Colors, MenuCommandsGiveTheirValues) {
  const struct {
    std::uint32_t command;
    std::int32_t value;
    const char* text;
  } cases[] = {
      {kCmdNone, -4, "None"},
      {kCmdAutomatic, -9, "Automatic"},
      {kCmdFirstPalette + 2, 2, "Green"},
      {kCmdFirstIncrement + 2, 0x20000200, "Increment"},
      {kCmdFirstDirectRgb + 6, 0x80006A, "RGB: Col(offset 6)"},
      {kCmdFirstIndexing + 3, 103, "Index: Col(offset 3)"},
      {kCmdFirstMapping + 3, 0x400067, "Map: Col(offset 3)"},
      {kCmdCustom, 0x1000000, "Custom"},
  };
  for (const auto& c : cases) {
    CColorCtrlProperty item(1, 0xFF);
    int word = 0;
    EXPECT_EQ(item.OnSpecialCommand(c.command, &word), 1);
    EXPECT_EQ(word, 1);
    EXPECT_EQ(item.GetValue(), c.value) << c.command;
    std::string text;
    item.Menu()->GetCurrentText(text);
    EXPECT_EQ(text, c.text) << c.command;
  }
}

// The text of a command names its colour until the value changes, whoever changes it.
TEST_F(Colors, TextFollowsAValueSetAfterACommand) {
  CColorCtrlProperty item(1, 0xFF);
  item.OnSpecialCommand(kCmdAutomatic, nullptr);
  std::string text;
  item.Menu()->GetCurrentText(text);
  EXPECT_EQ(text, "Automatic");
  item.SetValue(2);
  item.Menu()->GetCurrentText(text);
  EXPECT_EQ(text, "Green");
  item.SetValue(2);
  item.Menu()->GetCurrentText(text);
  EXPECT_EQ(text, "Green");
}

TEST_F(Colors, CustomCommandRunsTheColourDialogAfterTheText) {
  CColorCtrlProperty item(1, 0xFF);
  dialogs_.color = 0x00FF00;
  item.OnSpecialCommand(kCmdAutomatic, nullptr);
  EXPECT_EQ(dialogs_.colorDialogs, 0);
  item.OnSpecialCommand(kCmdCustom, nullptr);
  EXPECT_EQ(dialogs_.colorDialogs, 1);
  EXPECT_EQ(item.GetValue(), 0x100FF00);
}

TEST_F(Colors, StartingColourFollowsTheCommand) {
  constexpr std::uint32_t kThirdStart = kCmdFirstIncrement + 2;
  CColorMenuController menu;
  menu.EnsureMenuLoaded(0xFF);
  menu.OnMenuCommand(kThirdStart);
  EXPECT_EQ(menu.GetColorValue(), 0x20000200);
  const CKKColorMenu::Entry* increment = nullptr;
  for (const auto& entry : menu.MainMenu()->entries) {
    if (entry.command == kCmdIncrement) increment = &entry;
  }
  ASSERT_NE(increment, nullptr);
  EXPECT_EQ(increment->popup->currentItem, kThirdStart);
  EXPECT_EQ(increment->data->value, 0x20000200);

  // Only the highlighted and the current starting colour show their text.
  RecordingCanvas canvas;
  for (const auto& entry : increment->popup->entries) {
    increment->popup->DrawItem(canvas, {0, 0, 120, 18}, entry, entry.command == kCmdFirstIncrement,
                               false, false);
  }
  EXPECT_EQ(canvas.Of("text").size(), 2u);
}

TEST_F(Colors, OptionsLeaveOutItemsAndTheirValues) {
  CColorCtrlProperty item(1, 0x03);
  item.SetValue(0x1000000);
  std::string text;
  // Drawing shows palette colour 0, but keeps the stored value.
  RecordingCanvas canvas;
  const Rect cell{0, 0, 120, 20};
  item.DrawCell(canvas, &cell, -1, kCellInGrid);
  EXPECT_EQ(canvas.Of("text").at(0).text, "Black");
  EXPECT_EQ(item.GetValue(), 0x1000000);
  // A command settles it.
  item.Menu()->UpdateCurrentText();
  EXPECT_EQ(item.GetValue(), 0);
  item.Menu()->GetCurrentText(text);
  EXPECT_EQ(text, "Black");

  CColorMenuController menu;
  menu.EnsureMenuLoaded(0x03);
  std::vector<std::uint32_t> commands;
  for (const auto& entry : menu.MainMenu()->entries) commands.push_back(entry.command);
  EXPECT_EQ(commands, (std::vector<std::uint32_t>{kCmdNone, kCmdAutomatic}));
}

TEST_F(Colors, ColumnValuesShowNoSample) {
  CColorCtrlProperty item(1, 0xFF);
  item.SetValue(100 + 3);
  std::string text;
  EXPECT_EQ(item.Menu()->GetCurrentText(text), 0);
  EXPECT_EQ(text, "Index:Col(offset 3)");
  item.SetValue(0x400000 + 103);
  item.Menu()->GetCurrentText(text);
  EXPECT_EQ(text, "Map:Col(offset 3)");
  RecordingCanvas canvas;
  const Rect cell{0, 0, 120, 20};
  item.DrawCell(canvas, &cell, -1, kCellInGrid);
  EXPECT_TRUE(canvas.Of("rect").empty());
  EXPECT_EQ(canvas.Of("text").at(0).rect.left, 5);  // at the image area's left
}

TEST_F(Colors, GermanMenu) {
  SetInterfaceLanguage(Language::German);
  CColorMenuController menu;
  menu.EnsureMenuLoaded(0xFF);
  std::vector<std::string> texts;
  for (const auto& entry : menu.MainMenu()->entries) {
    if (entry.data) texts.push_back(entry.data->text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Keine", "Auto", "Individuell", "Benutzerdefiniert",
                                             "Fortlaufend", "Index", "RGB Direkt", "Farbpalette"}));
  SetInterfaceLanguage(Language::Japanese);
  EXPECT_EQ(ColorMenuText(kCmdCustom, Language::Japanese), "Custom");
}

TEST_F(Colors, ActionRectAndEditing) {
  CColorCtrlProperty item(1, 0xFF);
  Rect area;
  const Rect cell{3, 4, 50, 20};
  int word = 9;
  EXPECT_TRUE(item.GetActionRect(area, &cell, kEventClick, &word));
  EXPECT_EQ(area, cell);
  EXPECT_EQ(word, 0);
  EXPECT_FALSE(item.GetActionRect(area, &cell, kEventOther, &word));
  test::FakeGrid grid;
  Point point{10, 10};
  EXPECT_TRUE(item.DoEditing(&grid, &point));
  EXPECT_EQ(item.Menu()->MainMenu(), nullptr);  // released after the popup
  EXPECT_DOUBLE_EQ(item.GetCellHeightFactor(), 1.35);
}

// Scripts read a colour as the unsigned form of its signed value and write that text back; the
// negative values none and automatic must come back as themselves.
TEST_F(Colors, ColourValuesSurviveTheirScriptText) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {kColorNone, "4294967292"}, {kColorAuto, "4294967287"}, {3, "3"},
      {0x1123456, "17970262"},    {0x20000300, "536871680"},  {0x80006A, "8388714"},
  };
  for (const auto& c : cases) {
    CColorCtrlProperty written(1, 0xFF);
    ASSERT_TRUE(written.SetValue(c.value));
    std::string text;
    ASSERT_TRUE(written.GetKCValue(text));
    EXPECT_EQ(text, c.text);
    CColorCtrlProperty read(2, 0xFF);
    ASSERT_TRUE(read.SetKCValue(text.c_str()));
    EXPECT_EQ(read.GetValue(), c.value) << c.text;
  }
}

TEST(ColorMenu, PalettesOfAnySize) {
  for (int size : {0, 10000}) {
    PaletteScope palette(size);
    CColorMenuController menu;
    menu.EnsureMenuLoaded(0xFF);
    for (const auto& entry : menu.MainMenu()->entries) {
      if (entry.popup == nullptr) continue;
      EXPECT_LE(entry.popup->entries.size(), 36u);
      for (const auto& item : entry.popup->entries) {
        EXPECT_TRUE(item.command >= kCmdFirstIndexing && item.command <= kCmdLast);
        // No command of one sub-menu falls into the next one's range.
        if (entry.command == kCmdIndividual) {
          EXPECT_LT(item.command, kCmdFirstIncrement);
        }
      }
    }
    menu.SetColorValue(5000);
    std::string text;
    menu.GetCurrentText(text);
    EXPECT_EQ(text, size == 0 ? "  ???" : "C5000");
    CAdvancedColorProperty item(1, 1 | 2 | 8);
    EXPECT_EQ(item.GetSize(), static_cast<unsigned>(size + 3));
    RecordingCanvas canvas;
    const Rect cell{0, 0, 120, 20};
    item.DrawCell(canvas, &cell, -1, 0);
  }
}

TEST(ColorSample, PaintsEachKindOfValue) {
  PaletteScope palette(24);
  RecordingCanvas canvas;
  const Rect rect{0, 0, 15, 9};
  DrawColorSample(canvas, 7, 0, rect, nullptr);
  DrawColorSample(canvas, 0x1ABCDEF, 0, rect, nullptr);
  DrawColorSample(canvas, -9, 0x1000011, rect, nullptr);
  DrawColorSample(canvas, 100, 0, rect, nullptr);
  const auto rects = canvas.Of("rect");
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[0].color, 7u);
  EXPECT_EQ(rects[1].color, 0xABCDEFu);
  EXPECT_EQ(rects[2].color, 0x11u);
  EXPECT_EQ(rects[3].color, 0xFFFFFFu);
  canvas.drawn.clear();
  DrawColorSample(canvas, -4, 0, rect, nullptr);
  EXPECT_TRUE(canvas.Of("rect").empty());
  EXPECT_EQ(canvas.Of("line").size(), 4u);
  canvas.drawn.clear();
  DrawColorSample(canvas, 0x20000300, 0, rect, nullptr);  // strips of 4 from colour 3
  const auto strips = canvas.Of("fill");
  ASSERT_EQ(strips.size(), 4u);
  EXPECT_EQ(strips[0].color, 3u);
  EXPECT_EQ(strips[3].rect, (Rect{12, 0, 16, 10}));
}

TEST(ColumnOffsets, ParseInAnyCase) {
  int offset = -1;
  EXPECT_EQ(ParseColumnOffset(offset, "  col(OFFSET 12) "), 1);
  EXPECT_EQ(offset, 12);
  EXPECT_EQ(ParseColumnOffset(offset, "Col(offset 3"), 0);
  EXPECT_EQ(ParseColumnOffset(offset, nullptr), 0);
  EXPECT_EQ(offset, 12);
}

TEST(PaletteEditor, RampsThroughTheKeys) {
  const struct {
    int count, first, middle, last, interpolation;
    std::vector<int> ramp;
  } cases[] = {
      {5, 0, 100, 200, CKPaletteEditor::kLinear, {0, 50, 100, 150, 200}},
      {3, 0, 255, 0, CKPaletteEditor::kLinear, {0, 255, 0}},
      {0, 0, 255, 0, CKPaletteEditor::kLinear, {}},
      {1, 9, 255, 0, CKPaletteEditor::kLinear, {9}},
      // sin(-pi/2) + 1 = 0 at the start, 1 at the middle of each half.
      {5, 0, 100, 200, CKPaletteEditor::kSinusoidal, {0, 50, 100, 150, 200}},
      // Halfway is 127.5, which rounds down; 37.34 and 217.65 round to the nearest.
      {9, 0, 255, 0, CKPaletteEditor::kSinusoidal, {0, 37, 127, 218, 255, 218, 127, 37, 0}},
      {3, 0, 255, 255, CKPaletteEditor::kSinusoidal, {0, 255, 255}},
      {5, 0, 255, 0, CKPaletteEditor::kSinusoidal, {0, 127, 255, 127, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CKPaletteEditor::Ramp(c.count, c.first, c.middle, c.last, c.interpolation), c.ramp)
        << c.count << " " << c.interpolation;
  }
}

TEST(PaletteEditor, CancelKeepsTheMarkedOldColours) {
  CKPaletteEditor editor;
  std::vector<std::int32_t> colors = {0x000000, 0x1000080, 0x0000FF};
  EXPECT_EQ(editor.DoDialog(colors, 0), 0);  // no windows: cancelled
  EXPECT_EQ(colors, (std::vector<std::int32_t>{0x1000000, 0x1000080, 0x10000FF}));
  EXPECT_EQ(editor.KeyValue(0, 1), 0x80);
  EXPECT_FALSE(editor.IsCountEnabled());
}

TEST(PaletteEditor, SlidersCountsAndChannels) {
  ScriptedDialogs dialogs;
  Dialogs* previous = SetDialogs(&dialogs);
  CKPaletteEditor editor;
  std::vector<std::int32_t> colors = {0, 0, 0};
  dialogs.paletteAnswer = [](CKPaletteEditor& e) {
    e.OnSliderMoved(CKPaletteEditor::kFirstSlider, 255 - 10);
    EXPECT_EQ(e.Label(0), "10");
    e.OnChangeInterpolation(CKPaletteEditor::kSinusoidal);
    e.OnSliderMoved(CKPaletteEditor::kFirstSlider, 255 - 20);  // the last follows
    EXPECT_EQ(e.SliderPosition(2), 235);
    e.OnChangeInterpolation(CKPaletteEditor::kLinear);
    e.OnChangeActiveColor(2);
    e.OnSliderMoved(CKPaletteEditor::kMiddleSlider, 0);
    e.OnChangeNumberOfColors("5");
    e.OnChangeNumberOfColors("999");   // beyond 256: the count stays 5
    e.OnChangeNumberOfColors("five");  // no number: the same
    return true;
  };
  EXPECT_EQ(editor.DoDialog(colors, 1), 1);
  ASSERT_EQ(colors.size(), 5u);
  // Red 20, 10, 0, 10, 20 along the ramp; blue 0, 127, 255, 127, 0.
  EXPECT_EQ(colors[0], 0x1000000 | 20);
  EXPECT_EQ(colors[2], 0x1000000 | 255 << 16);
  EXPECT_EQ(colors[1], 0x1000000 | 127 << 16 | 10);

  std::vector<PaletteEntry> palette(300, PaletteEntry{1, 2, 3, 4});
  dialogs.paletteAnswer = [](CKPaletteEditor& e) {
    e.OnChangeNumberOfColors("300");  // the input's own size is allowed
    e.OnChangeNumberOfColors("2");
    return true;
  };
  EXPECT_EQ(editor.DoDialog(&palette, 1), 1);
  ASSERT_EQ(palette.size(), 2u);
  EXPECT_EQ(palette[1].red, 1);
  EXPECT_EQ(palette[1].flags, 0);
  EXPECT_EQ(editor.DoDialog(static_cast<std::vector<PaletteEntry>*>(nullptr), 1), 0);
  SetDialogs(previous);
}

TEST(PaletteEditor, RainbowPaintsOneStripAColour) {
  PaletteScope palette(0);
  CKRainbowControl rainbow;
  rainbow.SetKCOLORArray({0x1000001, 0x1000002});
  RecordingCanvas canvas;
  rainbow.OnPaint(canvas, {0, 0, 10, 5});
  const auto strips = canvas.Of("fill");
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0].color, 1u);
  EXPECT_EQ(strips[1].color, 2u);
  CKRainbowControl empty;
  canvas.drawn.clear();
  empty.OnPaint(canvas, {0, 0, 10, 5});
  EXPECT_TRUE(canvas.Of("fill").empty());
}

}  // namespace
}  // namespace kavolt::controls
