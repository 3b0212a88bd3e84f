// The editor's view as a person sees it: each token class in the colour that the options give it,
// read off the screen line by line, and the lines that the wheel and the keys scroll into view.
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "journeys/support/editor_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

struct Rgb {
  int red;
  int green;
  int blue;
  // The options store a colour with red in the low byte.
  std::uint32_t Stored() const {
    return static_cast<std::uint32_t>(red | (green << 8) | (blue << 16));
  }
};

enum Tint { kKeyword, kComment, kString, kNumber, kHostKind, kMember, kSection, kUnknown };

// One colour a class, far apart, in the order of the options' colour numbers 0, 1, 2, 3, 5, 6,
// 7 and 8; number 4 colours a class that nothing scans, number 9 the plain text, left black.
constexpr std::array<Rgb, 8> kTints = {{
    {200, 0, 0},    // keywords
    {0, 150, 0},    // comments
    {200, 0, 200},  // strings
    {0, 0, 220},    // numbers
    {0, 160, 160},  // script functions
    {150, 90, 0},   // script members
    {255, 120, 0},  // script sections
    {120, 0, 255},  // names the script does not know
}};
constexpr std::array<int, 8> kColourNumbers = {0, 1, 2, 3, 5, 6, 7, 8};

constexpr Rgb kMarginColour = {212, 208, 200};

// Where a click in the vertical scroll bar is below its thumb, above its down arrow.
constexpr int kBelowTheThumb = 30;

// Lines of a file longer than the view; with its last line end, the view has one line more.
constexpr int kLongFile = 60;

// Whether `pixel` is mostly `tint`: text is smoothed towards the white background, so an edge
// pixel lies between the two, the same share of the way on every channel.
bool OfTint(std::uint32_t pixel, const Rgb& tint) {
  const int channels[3] = {static_cast<int>((pixel >> 16) & 0xFF),
                           static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
  const int wanted[3] = {tint.red, tint.green, tint.blue};
  double low = 1, high = 0;
  for (int c = 0; c < 3; ++c) {
    if (wanted[c] == 255) {
      if (channels[c] < 235) return false;
      continue;
    }
    const double share = (255.0 - channels[c]) / (255.0 - wanted[c]);
    low = std::min(low, share);
    high = std::max(high, share);
  }
  return low > 0.6 && high - low < 0.2;
}

class EditorView : public EditorJourneyBase {
 protected:
  // Settings that give every class its own colour.
  void WriteColours() {
    std::filesystem::create_directories(UserFolder());
    std::ofstream settings(UserFolder() / "kavolt.ini");
    settings << "[Tips]\nStartUp=0\n[EditorOptions]\n";
    for (std::size_t i = 0; i < kTints.size(); ++i) {
      settings << "Color" << kColourNumbers[i] << "=" << kTints[i].Stored() << "\n";
    }
  }

  // Where the text area of a view begins, and how high its lines are.
  struct ViewLines {
    Box frame;
    int left = 0;
    int top = 0;
    int height = 0;
  };

  // The text area of the view in `frame`: its top left is where the margin ends. A window that
  // has just opened may still be placed and laid out, so the area counts once the frame and the
  // margin hold still between two looks.
  ViewLines FindTextArea(const Program& kavolt, const std::string& frame) {
    ViewLines view;
    view.frame = PlaceInSight(kavolt, Expect(kavolt, {"frame", frame}), "the view of " + frame);
    std::optional<std::pair<int, int>> before;
    ExpectState(
        [&] {
          const std::optional<std::pair<int, int>> corner = TextCorner(view.frame);
          const bool still = corner && corner == before;
          before = corner;
          if (still) std::tie(view.left, view.top) = *corner;
          return still;
        },
        "the margin of the view to hold still");
    return view;
  }

  // Where the margin ends at its top, within the upper left quarter of `frame`.
  std::optional<std::pair<int, int>> TextCorner(const Box& frame) {
    for (int y = frame.y; y < frame.y + frame.height / 2; ++y) {
      for (int x = frame.x; x < frame.x + frame.width / 2; ++x) {
        if (!IsMargin(Screen().ColourAt(x, y))) continue;
        int left = x;
        while (IsMargin(Screen().ColourAt(left, y))) ++left;
        return std::pair(left, y);
      }
    }
    return std::nullopt;
  }

  // The text area of the active view in `frame`, whose lines are as high as the selection's black
  // band when the first line is selected; the caret is left on the last line. The band is measured
  // at its end, where it stands for the line's end and no letter crosses it, nor the caret, which
  // sits at the start of the next line.
  ViewLines MeasureLines(const Program& kavolt, const std::string& frame) {
    view_ = FindTextArea(kavolt, frame);
    You().Key("ctrl+Home");
    You().Key("shift+Down");
    // The band counts once it is as high in two looks, not while it is being drawn.
    int before = 0;
    ExpectState(
        [&] {
          int end = view_.left;
          while (Screen().ColourAt(end + 1, view_.top) == 0) ++end;
          view_.height = 0;
          while (Screen().ColourAt(end - 1, view_.top + view_.height) == 0) ++view_.height;
          return std::exchange(before, view_.height) == view_.height && view_.height > 4;
        },
        "the first line selected");
    You().Key("ctrl+End");  // the caret and the selection away from the lines looked at
    ExpectState([&] { return Screen().ColourAt(view_.left + 1, view_.top) != 0; },
                "the selection gone");
    return view_;
  }

  // The dark pixels of the first line of a view.
  int DarkOnFirstLine(const ViewLines& view) {
    int count = 0;
    for (int y = view.top; y < view.top + view.height; ++y) {
      for (int x = view.left; x < view.frame.x + view.frame.width - kShortOfTheBar; ++x) {
        const std::uint32_t pixel = Screen().ColourAt(x, y);
        if (((pixel >> 16) & 0xFF) < 90 && ((pixel >> 8) & 0xFF) < 90 && (pixel & 0xFF) < 90) {
          ++count;
        }
      }
    }
    return count;
  }

  bool IsMargin(std::uint32_t pixel) const {
    return pixel == static_cast<std::uint32_t>(kMarginColour.red << 16 | kMarginColour.green << 8 |
                                               kMarginColour.blue);
  }

  // For line `line` (from 0), the leftmost column of the screen at which each tint shows.
  std::map<Tint, int> TintsOnLine(int line) {
    std::map<Tint, int> found;
    const int right = view_.frame.x + view_.frame.width - kShortOfTheBar;
    for (int y = view_.top + line * view_.height; y < view_.top + (line + 1) * view_.height; ++y) {
      for (int x = view_.left; x < right; ++x) {
        const std::uint32_t pixel = Screen().ColourAt(x, y);
        if (pixel == 0xFFFFFF) continue;
        for (std::size_t t = 0; t < kTints.size(); ++t) {
          if (!OfTint(pixel, kTints[t])) continue;
          const auto tint = static_cast<Tint>(t);
          if (!found.contains(tint) || found[tint] > x) found[tint] = x;
        }
      }
    }
    return found;
  }

  // Whether the line shows exactly `tints`, from left to right.
  bool ShowsInOrder(int line, const std::vector<Tint>& tints) {
    const std::map<Tint, int> found = TintsOnLine(line);
    if (found.size() != tints.size()) return false;
    int before = -1;
    for (Tint tint : tints) {
      const auto at = found.find(tint);
      if (at == found.end() || at->second <= before) return false;
      before = at->second;
    }
    return true;
  }

  void ExpectLine(int line, const std::vector<Tint>& tints, const std::string& what) {
    ExpectState([&] { return ShowsInOrder(line, tints); }, what);
  }

  // Clicks the row at the top of the view, at its first column: at the row's top and bottom in
  // turn, far enough apart that two clicks make no double click.
  void ClickTopRow() {
    lowClick_ = !lowClick_;
    You().Click(view_.left + 1, view_.top + (lowClick_ ? view_.height - kClickInset : kClickInset));
  }

  // Clicks the top row until the caret shows that it is on `line` (from 1): a click that the view
  // has not yet taken is made again.
  void ExpectTopLine(const Program& kavolt, int line) {
    ExpectState(
        [&] {
          ClickTopRow();
          return CaretLine(kavolt) == line;
        },
        "the caret on line " + std::to_string(line) + " at the top");
    ExpectCaret(kavolt, "Ln " + std::to_string(line) + ", Col 1");
  }

  // The caret's line (from 1) as the status bar shows it, 0 while it shows none.
  static int CaretLine(const Program& kavolt) {
    const auto application = kavolt.Application();
    if (!application) return 0;
    for (const Accessible& label : application->FindAll({"label", ""})) {
      const std::string name = label.Name();
      if (name.starts_with("Ln ")) return std::atoi(name.c_str() + 3);
    }
    return 0;
  }

  void Wheel(Button button, int notches) {
    for (int i = 0; i < notches; ++i)
      You().Click(view_.frame.CentreX(), view_.frame.CentreY(), button);
  }

  static constexpr int kClickInset = 3;
  static constexpr int kShortOfTheBar = 40;  // a view's text area ends before its scroll bar
  ViewLines view_;
  bool lowClick_ = false;
};

// Keywords, numbers, comments and strings of Kavolt C take their colours, a block comment colours
// the lines it spans, and undoing its start gives them back their own colours.
TEST_F(EditorView, KavoltCLinesTakeTheColoursOfTheirClasses) {
  WriteColours();
  Program& kavolt = OpenInEditor("colours.c",
                                 "int x = 0x1F; // note\n"
                                 "/* open\n"
                                 "still */ char c = 'q';\n"
                                 "s = \"a\\\"b\";\n",
                                 true);
  MeasureLines(kavolt, "colours.c");
  Step("read the colours of each line");
  ExpectLine(0, {kKeyword, kNumber, kComment}, "a keyword, a number and a comment on line 1");
  ExpectLine(1, {kComment}, "line 2 a comment");
  ExpectLine(2, {kComment, kKeyword, kString}, "the comment's end, a keyword and a character");
  ExpectLine(3, {kString}, "a string with an escaped quote, whole");

  Step("delete the comment's start: the next line has no comment any more");
  You().Key("ctrl+Home");
  You().Key("Down");
  ExpectCaret(kavolt, "Ln 2, Col 1");
  You().Key("Delete");
  You().Key("Delete");
  ExpectLine(1, {}, "line 2 plain");
  ExpectLine(2, {kKeyword, kString}, "line 3 with a keyword and a character, no comment");
}

// A comment opened in lines that were never painted colours the last page, where the end of the
// text brings the view straight down past them.
TEST_F(EditorView, AJumpToTheEndColoursByTheLinesPassedOver) {
  WriteColours();
  std::string text;
  for (int line = 1; line < kLongFile / 2; ++line) text += "int a;\n";
  text += "s = \"*/\"; /* open\n";
  for (int line = kLongFile / 2; line < kLongFile; ++line) text += "int b;\n";
  Program& kavolt = OpenInEditor("jump.c", text, true);
  MeasureLines(kavolt, "jump.c");
  ExpectCaret(kavolt, "Ln " + std::to_string(kLongFile + 1) + ", Col 1");
  ExpectLine(0, {kComment}, "the top line at the end within the comment");
}

// A script's section, commands, functions, members, numbers and new names each take their colour.
TEST_F(EditorView, ScriptWordsTakeTheColoursThatTheCoreGivesThem) {
  WriteColours();
  Program& kavolt = OpenInEditor("colours.kgs",
                                 "[Main]\n"
                                 "type stat.ds.mean sqrt(4) fresh\n",
                                 true);
  MeasureLines(kavolt, "colours.kgs");
  Step("read the colours of each line");
  ExpectLine(0, {kSection}, "the section's label");
  ExpectLine(1, {kKeyword, kMember, kHostKind, kNumber, kUnknown},
             "a command, a member, a function, a number and a new name");
}

// The wheel scrolls three lines a notch, never past the last line at the top of the view; the
// keys that scroll a line leave the caret where it is.
TEST_F(EditorView, TheWheelAndTheKeysScrollTheLinesIntoView) {
  std::string text;
  for (int line = 1; line <= kLongFile; ++line) text += "line " + std::to_string(line) + "\n";
  Program& kavolt = OpenInEditor("long.c", text);
  MeasureLines(kavolt, "long.c");
  You().Key("ctrl+Home");
  ExpectCaret(kavolt, "Ln 1, Col 1");

  Step("one notch down, and up again");
  Wheel(Button::WheelDown, 1);
  ExpectTopLine(kavolt, 4);
  Wheel(Button::WheelUp, 1);
  ExpectTopLine(kavolt, 1);

  Step("more notches than the file has lines: the last line stops at the top");
  Wheel(Button::WheelDown, kLongFile / 3 + 5);
  ExpectTopLine(kavolt, kLongFile + 1);

  Step("scroll a line up by key: the caret stays on its line");
  You().Key("ctrl+Up");
  You().Key("ctrl+Up");
  ExpectCaret(kavolt, "Ln " + std::to_string(kLongFile + 1) + ", Col 1");
  ExpectTopLine(kavolt, kLongFile - 1);
}

// A click in the scroll bar below its thumb turns a page, keeping the page's last line in view as
// the new first one.
TEST_F(EditorView, APageFromTheScrollBarKeepsOneLineOfTheLastPage) {
  std::string text;
  for (int line = 1; line <= kLongFile; ++line) text += "line " + std::to_string(line) + "\n";
  Program& kavolt = OpenInEditor("pages.c", text);
  MeasureLines(kavolt, "pages.c");
  Step("count the lines in view: the end brings the last line to the bottom");
  ExpectCaret(kavolt, "Ln " + std::to_string(kLongFile + 1) + ", Col 1");
  // The caret leaves the last line for the top one.
  int top = 0;
  ExpectState(
      [&] {
        ClickTopRow();
        top = CaretLine(kavolt);
        return top > 0 && top <= kLongFile;
      },
      "the caret on the top line");
  const int shown = kLongFile + 1 - top + 1;
  ASSERT_GT(shown, 2);

  Step("back to the top, and a click below the thumb");
  You().Key("ctrl+Home");
  ExpectCaret(kavolt, "Ln 1, Col 1");
  std::optional<Box> bar;
  for (const Accessible& found : Expect(kavolt, {"frame", "pages.c"}).FindAll({"scroll bar", ""})) {
    const auto place = found.Place();
    if (place && place->height > place->width) bar = place;
  }
  ASSERT_TRUE(bar);
  You().Click(bar->CentreX(), bar->y + bar->height - kBelowTheThumb);
  ExpectTopLine(kavolt, shown);
}

// Show Whitespace marks the spaces of the view it is picked in, and its item is ticked while the
// active view shows them; each view keeps its own.
TEST_F(EditorView, ShowWhitespaceMarksTheActiveViewAndTicksForIt) {
  // Two keywords: the line has no dark pixel but the marks of its spaces.
  const std::string line = "int   while\n\n";
  std::ofstream(Folder() / "first.c") << line;
  Program& kavolt = OpenInEditor("second.c", line);
  Step("open first.c too, and tile the windows");
  RaiseKavolt(kavolt);
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("editor.open(first.c)\n");
  ExpectKeyboardIn(kavolt, {"frame", "first.c"});
  const std::string window = EditorTitle(kavolt);
  PickEditorMenu(kavolt, window, "Window", "Tile Vertically");
  // The views are measured where the windows lie once tiled, not on the way there.
  ExpectState(
      [&] {
        const auto left = Expect(kavolt, {"frame", "first.c"}).Place();
        const auto right = Expect(kavolt, {"frame", "second.c"}).Place();
        return left && right && left->y == right->y && left->height == right->height &&
               (left->x + left->width <= right->x || right->x + right->width <= left->x);
      },
      "the windows side by side");
  const ViewLines first = MeasureLines(kavolt, "first.c");
  ViewLines second = FindTextArea(kavolt, "second.c");
  second.height = first.height;
  const auto marked = [&](const ViewLines& view) { return DarkOnFirstLine(view) > 0; };
  ASSERT_FALSE(marked(first));
  ASSERT_FALSE(marked(second));

  Step("show the whitespace in second.c");
  You().Click(second.left + 1, second.top + second.height * 3 / 2);  // on its empty second line
  ExpectKeyboardIn(kavolt, {"frame", "second.c"});
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Edit", "Show Whitespace");
  ExpectState([&] { return marked(second); }, "the spaces of second.c marked");
  ClickOn(kavolt, {"menu item", "Edit", EditorTitle(kavolt)});
  ExpectState(
      [&] {
        return Expect(kavolt, {"menu item", "Show Whitespace"}).Checked();
      },
      "the item ticked for second.c");
  You().Key("Escape");
  ExpectGone(kavolt, {"menu item", "Show Whitespace"});

  Step("go to first.c: its item is not ticked, and picking it marks first.c");
  You().Click(first.left + 1, first.top + first.height * 3 / 2);  // on its empty second line
  ExpectKeyboardIn(kavolt, {"frame", "first.c"});
  ClickOn(kavolt, {"menu item", "Edit", EditorTitle(kavolt)});
  ExpectState(
      [&] {
        return !Expect(kavolt, {"menu item", "Show Whitespace"}).Checked();
      },
      "the item not ticked for first.c");
  ClickOn(kavolt, {"menu item", "Show Whitespace"});
  ExpectState([&] { return marked(first); }, "the spaces of first.c marked");
  EXPECT_TRUE(marked(second));
}

// A line dragged down to the bottom edge of the view and held there scrolls the view under it,
// and lands below the page it was dragged from.
TEST_F(EditorView, ATextHeldAtTheBottomEdgeScrollsTheViewUnderIt) {
  std::string text = "MOVE\n";
  for (int line = 2; line <= kLongFile; ++line) text += "line " + std::to_string(line) + "\n";
  Program& kavolt = OpenInEditor("drag.c", text);
  MeasureLines(kavolt, "drag.c");
  std::optional<Box> bar;
  for (const Accessible& found : Expect(kavolt, {"frame", "drag.c"}).FindAll({"scroll bar", ""})) {
    const auto place = found.Place();
    if (place && place->height > place->width) bar = place;
  }
  ASSERT_TRUE(bar);  // as high as the text area
  const int x = view_.left + view_.height;
  const int middle = bar->y + bar->height / 2;
  const int rowsAboveMiddle = (middle - view_.top) / view_.height;

  Step("select the first line, and drag it down to the bottom edge of the view");
  You().Key("ctrl+Home");
  You().Key("shift+End");
  ExpectState([&] { return Screen().ColourAt(view_.left + 1, view_.top + 1) == 0; },
              "the first line selected");
  const int selected = DarkOnFirstLine(view_);
  You().MoveTo(view_.left + 2, view_.top + view_.height / 2);
  You().Press();
  You().MoveTo(x, middle);
  You().MoveTo(x, bar->y + bar->height - 2);
  ExpectState([&] { return DarkOnFirstLine(view_) < selected / 2; },
              "the view scrolled: the selected first line gone from its top");

  Step("bring it back to the middle of the view and drop it there");
  You().MoveTo(x, middle);
  You().Release();
  // Without the scroll it would land on the row below those above the middle, line
  // rowsAboveMiddle + 1 counted from 1.
  ExpectState([&] { return CaretLine(kavolt) > rowsAboveMiddle + 1; },
              "the caret below the row where the unscrolled view would have put it");
  You().Key("ctrl+s");
  ExpectState(
      [&] {
        const std::string saved = test::ReadFile(Folder() / "drag.c");
        const std::size_t at = saved.find("MOVE");
        if (saved.starts_with("MOVE") || at == std::string::npos) return false;
        const auto landed = std::count(saved.begin(), saved.begin() + static_cast<long>(at), '\n');
        return landed > rowsAboveMiddle;
      },
      "MOVE saved below the row where the unscrolled view would have put it");
}

}  // namespace
}  // namespace kavolt::journey
