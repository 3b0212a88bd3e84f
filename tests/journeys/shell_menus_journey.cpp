// The items of the application's menus that no other journey presses, each pressed as a person
// presses it, with what it did read from what the program makes or shows.
#include <cairo.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "journeys/support/clipboard.h"
#include "journeys/support/colours.h"
#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class ShellMenus : public Journey {
 protected:
  Program& StartWith(std::string_view statements) {
    Program& kavolt = StartKavolt();
    Step("type statements");
    Type(kavolt, statements);
    return kavolt;
  }

  void Type(const Program& kavolt, std::string_view statements) {
    FocusOn(kavolt, {"text", "Statement"});
    You().Type(statements);
  }

  // Waits until the command window's log has a line that holds `text`.
  void ExpectLogged(const Program& kavolt, const std::string& text) {
    const Accessible log = Expect(kavolt, {"text", "Results"});
    ExpectState([&] { return log.Text().find(text) != std::string::npos; },
                "the log to say \"" + text + "\"");
  }

  std::string Clipboard(std::string_view form) {
    return ReadClipboard(Screen().X(), form).value_or("(nothing)");
  }
};

TEST_F(ShellMenus, TheWorksheetsColumnStatisticsAndEditItemsDoWhatTheySay) {
  Program& kavolt = StartWith(
      "newsheet S A B C; S_A[1] = 1; S_A[2] = 2; S_A[3] = 3; S_B[1] = 2; S_B[2] = 4; "
      "S_B[3] = 7; S_C[1] = 9\n");
  Step("choose column B");
  const Accessible header = Expect(kavolt, {"table column header", "B(Y)"});
  const Box column = PlaceInSight(kavolt, header, "the heading of B");
  ClickOn(kavolt, {"table column header", "B(Y)"});

  // Of 2, 4 and 7: the mean 13/3, the sample deviation sqrt(19/3); against x = 1, 2, 3 the line
  // has the slope 5/2 and meets the axis at -2/3.
  PickMenu(kavolt, {"Statistics", "Descriptive Statistics"});
  ExpectLogged(kavolt,
               "S_B: N = 3, mean = 4.333333333333333, SD = 2.516611478423583, min = 2, "
               "max = 7");
  PickMenu(kavolt, {"Analysis", "Fit Linear"});
  ExpectLogged(kavolt, "S_B: A = -0.6666666666666");
  ExpectLogged(kavolt, "B = 2.5 +-");

  Step("copy the column");
  PickMenu(kavolt, {"Edit", "Copy"});
  ExpectState([&] { return Clipboard("UTF8_STRING").starts_with("2\n4\n7\n"); },
              "the column's values on the clipboard");

  Step("give column B each role in turn");
  const std::pair<const char*, const char*> roles[] = {
      {"Set as Y Error", "3"}, {"Set as X", "4"}, {"Set as Y", "1"}};
  for (const auto& [item, type] : roles) {
    You().Click(column.CentreX(), column.CentreY());  // its heading changes with its role
    PickMenu(kavolt, {"Column", item});
    EXPECT_EQ(Evaluate(kavolt, "wks.col2.type"), type) << item;
  }

  Step("select everything and clear it");
  FocusOn(kavolt, {"table", "S"});
  PickMenu(kavolt, {"Edit", "Select All"});
  PickMenu(kavolt, {"Edit", "Clear"});
  EXPECT_EQ(Evaluate(kavolt, "S_A[1]"), "--");
  EXPECT_EQ(Evaluate(kavolt, "S_B[3]"), "--");
  EXPECT_EQ(Evaluate(kavolt, "S_C[1]"), "--");
}

TEST_F(ShellMenus, TheNotesEditItemsDoWhatTheySay) {
  Program& kavolt = StartKavolt();
  Step("write a note");
  ClickOn(kavolt, {"push button", "Notes"});
  const Query note{"text", "Notes1"};
  FocusOn(kavolt, note);
  You().Type("one");
  const Accessible text = Expect(kavolt, note);
  const auto shows = [&](const std::string& wanted) {
    ExpectState([&] { return text.Text() == wanted; }, "the note to read \"" + wanted + "\"");
  };
  shows("one");

  const auto clipped = [&](const std::string& wanted) {
    ExpectState([&] { return Clipboard("UTF8_STRING") == wanted; },
                "\"" + wanted + "\" on the clipboard");
  };

  Step("copy it");
  PickMenu(kavolt, {"Edit", "Select All"});
  PickMenu(kavolt, {"Edit", "Copy"});
  clipped("one");
  shows("one");

  Step("add to it, cut it all and take the cut back");
  FocusOn(kavolt, note);
  You().Key("ctrl+End");
  You().Type(" two");
  shows("one two");
  PickMenu(kavolt, {"Edit", "Select All"});
  PickMenu(kavolt, {"Edit", "Cut"});
  shows("");
  clipped("one two");
  PickMenu(kavolt, {"Edit", "Undo"});
  shows("one two");

  Step("paste at the end");
  FocusOn(kavolt, note);
  You().Key("ctrl+End");
  PickMenu(kavolt, {"Edit", "Paste"});
  shows("one twoone two");
}

// Whether two windows overlap on the screen.
bool Overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(ShellMenus, TheWindowMenuLaysOutBringsToFrontAndClosesAll) {
  Program& kavolt = StartKavolt();
  Step("make one window of each kind from File > New");
  for (const char* kind : {"Worksheet", "Graph", "Matrix", "Notes"}) {
    PickMenu(kavolt, {"File", "New", kind});
  }
  const char* const names[] = {"Data1", "Graph1", "Matrix1", "Notes1"};
  std::vector<Accessible> windows;
  for (const char* name : names) windows.push_back(Expect(kavolt, {"frame", name}));
  EXPECT_EQ(Evaluate(kavolt, "exist(Data1) * 100 + exist(Graph1) * 10 + exist(Matrix1)"), "235");
  const auto places = [&] {
    std::vector<Box> boxes;
    for (const Accessible& window : windows) boxes.push_back(window.Place().value_or(Box{}));
    return boxes;
  };

  Step("tile them");
  PickMenu(kavolt, {"Window", "Tile"});
  ExpectState(
      [&] {
        const std::vector<Box> boxes = places();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
          for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (Overlap(boxes[i], boxes[j])) return false;
          }
        }
        return true;
      },
      "the four windows side by side");

  Step("cascade them");
  PickMenu(kavolt, {"Window", "Cascade"});
  ExpectState(
      [&] {
        const std::vector<Box> boxes = places();
        for (std::size_t i = 1; i < boxes.size(); ++i) {
          if (!Overlap(boxes[i - 1], boxes[i]) || boxes[i].x <= boxes[i - 1].x ||
              boxes[i].y <= boxes[i - 1].y) {
            return false;
          }
        }
        return true;
      },
      "each window below and right of the one before, over it");

  Step("bring the worksheet to the front from the list of windows");
  PickMenu(kavolt, {"Window", "1 Data1"});
  ExpectState([&] { return Evaluate(kavolt, "exist(%H)") == "2"; }, "the worksheet in front");

  Step("close them all");
  PickMenu(kavolt, {"Window", "Close All"});
  ExpectKeyboardIn(kavolt, {"alert", ""});  // one question for all
  ClickOn(kavolt, {"push button", "Yes"});
  for (const char* name : names) ExpectGone(kavolt, {"frame", name});
  EXPECT_EQ(Evaluate(kavolt, "exist(Data1) + exist(Graph1) + exist(Matrix1)"), "0");
}

TEST_F(ShellMenus, TheViewAndToolsItemsShowHideAndOpen) {
  Program& kavolt = StartKavolt();
  Step("hide and show the status bar");
  PickMenu(kavolt, {"View", "Status Bar"});
  ExpectGone(kavolt, {"status bar", ""});
  PickMenu(kavolt, {"View", "Status Bar"});
  Expect(kavolt, {"status bar", ""});

  Step("hide and show the command window");
  PickMenu(kavolt, {"Tools", "Command Window"});
  ExpectGone(kavolt, {"text", "Statement"});
  PickMenu(kavolt, {"Tools", "Command Window"});
  Expect(kavolt, {"text", "Statement"});

  Step("run a script picked with Run Script...");
  test::WriteFile(Folder() / "eight.kgs", "picked = 8\n");
  PickMenu(kavolt, {"Tools", "Run Script..."});
  ExpectKeyboardIn(kavolt, {"dialog", "Run Script"});
  Picture(kavolt, {"dialog", "Run Script"}, "run-script");
  You().Type((Folder() / "eight.kgs").string() + "\n");
  ExpectGone(kavolt, {"dialog", "Run Script"});
  EXPECT_EQ(Evaluate(kavolt, "picked"), "8");

  Step("open the code editor");
  PickMenu(kavolt, {"Tools", "Code Editor..."});
  ExpectKeyboardIn(kavolt, {"frame", "Untitled - Code Editor"});
}

TEST_F(ShellMenus, TheGraphAndMatrixItemsDoWhatTheySay) {
  Program& kavolt = StartWith(
      "newsheet L X Y; for (i=1; i<=3; i+=1) { L_X[i] = i; L_Y[i] = i }; wks.c1 = 2; wks.c2 = 2; "
      "worksheet -p; L_X[4] = 4; L_Y[4] = 100\n");
  Accessible picture = Expect(kavolt, {"", "Graph1 picture"});
  const auto labels = [&](const std::string& pdf) {
    const std::filesystem::path file = Folder() / pdf;
    Type(kavolt, "export pdf Graph1 " + pdf + "\n");
    ExpectState([&] { return std::filesystem::exists(file); }, pdf + " to be written");
    return test::RunCommand("pdftotext '" + file.string() + "' -").output;
  };
  Step("see the axes end before the new point");
  EXPECT_EQ(labels("before.pdf").find("100"), std::string::npos);
  Step("rescale the axes to show it");
  ClickOn(kavolt, {"", "Graph1 picture"});
  PickMenu(kavolt, {"Graph", "Rescale to Show All"});
  EXPECT_NE(labels("after.pdf").find("100"), std::string::npos);

  Step("copy the graph's picture");
  ClickOn(kavolt, {"", "Graph1 picture"});
  PickMenu(kavolt, {"Edit", "Copy"});
  const std::optional<Box> place = picture.Place();
  ASSERT_TRUE(place);
  std::string png;
  ExpectState([&] { return (png = Clipboard("image/png")).starts_with("\x89PNG"); },
              "a picture on the clipboard");
  test::WriteFile(Folder() / "copied.png", png);
  cairo_surface_t* copied = cairo_image_surface_create_from_png((Folder() / "copied.png").c_str());
  EXPECT_EQ(cairo_image_surface_get_width(copied), place->width);
  EXPECT_EQ(cairo_image_surface_get_height(copied), place->height);
  cairo_surface_destroy(copied);

  Step("size a matrix");
  ClickOn(kavolt, {"push button", "Matrix"});
  Expect(kavolt, {"table", "Matrix1"});
  PickMenu(kavolt, {"Matrix", "Set Dimensions..."});
  ExpectKeyboardIn(kavolt, {"dialog", "Matrix Dimensions"});
  TypeInto(kavolt, {"text", "Rows"}, "3");
  TypeInto(kavolt, {"text", "Columns"}, "4");
  ClickOn(kavolt, {"push button", "OK", "Matrix Dimensions"});
  ExpectGone(kavolt, {"dialog", "Matrix Dimensions"});
  EXPECT_EQ(Evaluate(kavolt, "size(Matrix1)"), "12");
}

}  // namespace
}  // namespace kavolt::journey
