// Pictures of the editor's window over its own application object, where a test can set what
// the core would: protected lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "editor/commands.h"
#include "editor/doc/editor_app.h"
#include "editor/ui/main_window.h"
#include "editor/ui/source_view.h"
#include "platform/ui/screenshots.h"
#include "support/sandbox.h"

namespace kavolt::editor::ui {
namespace {

constexpr std::string_view kSample =
    "// Squares a value, with a note in a string\r\n"
    "#include <kavolt.h>\r\n"
    "\r\n"
    "static double Square(double x)\r\n"
    "{\r\n"
    "    const char* note = \"square\";\r\n"
    "    return x * x; /* the product */\r\n"
    "}\r\n"
    "\r\n"
    "int main(void)\r\n"
    "{\r\n"
    "    double y = Square(12.5) + 0x1F;\r\n"
    "    return 0;\r\n"
    "}\r\n";

TEST(EditorScreens, SourceWithBookmarksAProtectedLineAndASelection) {
  test::Sandbox sandbox;
  test::WriteFile("sample.c", kSample);
  EditorApp app;
  const platform::forms::CommandTable commands = EditorCommands();
  MainWindow window(app, commands, sandbox.Folder() / "codeedit.ini",
                    sandbox.Folder() / "kavolt.ini");
  window.resize(760, 420);
  window.show();
  EditorDocument* document = app.OpenDocumentFile(sandbox.Folder() / "sample.c");
  ASSERT_NE(document, nullptr);
  LineProtection protection{.first = 3, .last = 3, .bits = kNotifyViews};
  app.BroadcastRequest(kProtectLines, reinterpret_cast<std::intptr_t>(&protection),
                       sandbox.Folder() / "sample.c");
  SourceView& view = window.FrameOf(*document)->View();
  view.Engine().MoveCaretTo({0, 5});
  view.RunCommand(kToggleUnnamedBookmark);
  view.Engine().MoveCaretTo({0, 10});
  view.RunCommand(kToggleBookmark0 + 1);
  view.Engine().SetSelection({4, 11}, {21, 11});
  view.Engine().MarkLineAndGoTo(9, kGoToLine);
  view.Engine().SetSelection({4, 11}, {21, 11});
  QApplication::processEvents();
  EXPECT_TRUE(document->Buffer().IsProtected(3));
  platform::ui::SaveScreenshot(window, "editor-sample-offscreen");
  window.close();
}

}  // namespace
}  // namespace kavolt::editor::ui

#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

#include "editor/ui/popup_list.h"

namespace kavolt::editor::ui {
namespace {

TEST(PopupList, EnterChoosesAndTheTipShowsTheWholeWord) {
  const std::string wide = "a_word_far_wider_than_the_hundred_pixels_of_the_list";
  PopupList popup(QPoint(100, 100), 16, {"alpha", wide, "gamma"});
  std::string tip;
  QTimer::singleShot(0, [&] {
    popup.List().setCurrentRow(1);
    popup.FollowSelection();
    tip = popup.Tip().isVisible() ? popup.Tip().Text().toStdString() : std::string();
    // Entries stand after their mark and never scroll sideways; the tip shows them whole.
    EXPECT_FALSE(popup.List().horizontalScrollBar()->isVisible());
    platform::ui::SaveScreenshot(popup, "editor-popup-list");
    QTest::keyClick(&popup.List(), Qt::Key_Return);
  });
  EXPECT_EQ(popup.exec(), QDialog::Accepted);
  EXPECT_EQ(popup.Chosen(), wide);
  EXPECT_EQ(tip, wide);
}

TEST(PopupList, AnEmptyListIsAtLeastAHundredPixelsAndShowsNoTip) {
  PopupList popup(QPoint(100, 100), 16, {});
  QTimer::singleShot(0, [&] {
    popup.FollowSelection();
    EXPECT_FALSE(popup.Tip().isVisible());
    EXPECT_GE(popup.width(), 100);
    popup.reject();
  });
  EXPECT_EQ(popup.exec(), QDialog::Rejected);
  EXPECT_TRUE(popup.Chosen().empty());
}

}  // namespace
}  // namespace kavolt::editor::ui

#include "editor/ui/frame_placement.h"

namespace kavolt::editor::ui {
namespace {

TEST(FramePlacement, StoredPlacesAreKeptOnTheScreen) {
  const ScreenArea screen{0, 0, 1280, 800};
  const struct {
    FrameGeometry stored;
    int left, top, width, height;
  } kCases[] = {
      {{true, 100, 50, 700, 500, false}, 100, 50, 700, 500},   // on the screen: as it was
      {{true, 3000, 50, 700, 500, false}, 580, 50, 700, 500},  // on a monitor now gone
      {{true, -900, -600, 700, 500, false}, 0, 0, 700, 500},   // above and left of it
      {{true, 10, 10, 2000, 1500, false}, 0, 0, 1280, 800},    // larger than the screen
  };
  for (const auto& test : kCases) {
    const FrameGeometry kept = KeepOnScreen(test.stored, screen);
    EXPECT_EQ(kept.left, test.left);
    EXPECT_EQ(kept.top, test.top);
    EXPECT_EQ(kept.width, test.width);
    EXPECT_EQ(kept.height, test.height);
  }
}

// With the window manager's frame around it, the window's own area keeps inside the screen by
// the frame's margins: the title bar stays on the screen, and the bottom edge too.
TEST(FramePlacement, TheFrameStaysOnTheScreenWhole) {
  const ScreenArea screen{0, 0, 1024, 600};
  const FrameMargins frame{4, 24, 4, 6};
  const struct {
    FrameGeometry own;
    int left, top, width, height;
  } kCases[] = {
      {{true, 100, 50, 700, 500, false}, 100, 50, 700, 500},  // inside with its frame
      {{true, 100, 60, 900, 640, false}, 100, 24, 900, 570},  // the default on a small screen
      {{true, 0, 0, 700, 500, false}, 4, 24, 700, 500},       // title bar above the screen
  };
  for (const auto& test : kCases) {
    const FrameGeometry kept = KeepFrameOnScreen(test.own, frame, screen);
    EXPECT_EQ(kept.left, test.left);
    EXPECT_EQ(kept.top, test.top);
    EXPECT_EQ(kept.width, test.width);
    EXPECT_EQ(kept.height, test.height);
    EXPECT_LE(kept.top + kept.height + frame.bottom, screen.top + screen.height);
  }
}

// The list of open files keeps a window's right and bottom inside it, as it writes them.
TEST(ChildPlace, ReadsTheInnerRightAndBottomBackAsTheSize) {
  const FrameGeometry place = ParseChildPlace("10,20,309,219");
  EXPECT_TRUE(place.known);
  EXPECT_EQ(place.left, 10);
  EXPECT_EQ(place.top, 20);
  EXPECT_EQ(place.width, 300);
  EXPECT_EQ(place.height, 200);
  EXPECT_FALSE(ParseChildPlace("10,20,5,219").known);
  EXPECT_FALSE(ParseChildPlace("").known);
}

}  // namespace
}  // namespace kavolt::editor::ui
