#include <dlfcn.h>
#include <gmock/gmock.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <set>

#include "abi/script_object.h"
#include "core/core.h"
#include "core/editor/debug_state.h"
#include "core/editor/editor_services.h"
#include "core/project/workspace.h"
#include "core/script/interpreter.h"
#include "core/ui/editor_loop.h"
#include "editor/commands.h"
#include "editor/dialogs/customize_sheet.h"
#include "editor/dialogs/find_dialogs.h"
#include "editor/dialogs/host_code_bar.h"
#include "editor/dialogs/margins_dialog.h"
#include "editor/dialogs/new_file_dialog.h"
#include "editor/dialogs/options_dialog.h"
#include "editor/dialogs/windows_dialog.h"
#include "editor/frame/frame_layout.h"
#include "platform/forms/presenter.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"
#include "support/access_keys.h"
#include "support/scripted_messenger.h"
#include "support/session_test.h"

namespace kavolt {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

QMainWindow* EditorWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "CodeEditMainFrame" && widget->isVisible()) {
      return dynamic_cast<QMainWindow*>(widget);
    }
  }
  return nullptr;
}

// The window names each dock and tool bar after its id.
QDockWidget* Pane(QMainWindow& window, int id) {
  return window.findChild<QDockWidget*>(QString("pane%1").arg(id));
}
QToolBar* Bar(QMainWindow& window, int id) {
  return window.findChild<QToolBar*>(QString("toolBar%1").arg(id));
}

class EditorWindowTest : public test::SessionTest {
 protected:
  void TearDown() override {
    if (QMainWindow* window = EditorWindow()) {
      test::ScriptedMessenger discard({1});  // No: nothing of a failed test is saved
      window->close();
    }
    QApplication::processEvents();
  }

  // Opens the file through the script object, as a script does, and answers its view.
  QAbstractScrollArea& Open(const fs::path& file, bool resize = true) {
    Run("editor.open(" + file.string() + ")");
    QMainWindow* window = EditorWindow();
    if (window == nullptr) throw std::runtime_error("no editor window");
    if (resize) window->resize(800, 600);
    QApplication::processEvents();
    auto views = window->findChildren<QAbstractScrollArea*>("sourceView");
    if (views.isEmpty()) throw std::runtime_error("no source view");
    QAbstractScrollArea& view = *views.back();
    view.setFocus();
    return view;
  }

  void Command(int id) {
    QAction* action = EditorWindow()->findChild<QAction*>(QString("command%1").arg(id));
    ASSERT_NE(action, nullptr) << id;
    action->trigger();
  }
};

TEST_F(EditorWindowTest, TypedTextReachesTheDiskAsTyped) {
  WriteFile("a.c", "  first\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "a.c");
  QTest::keyClick(&view, Qt::Key_End);
  QTest::keyClick(&view, Qt::Key_Return);  // indents like the line above
  QTest::keyClicks(&view, "second");
  QTest::keyClick(&view, Qt::Key_Return);
  QTest::keyClicks(&view, "oops");
  Command(editor::kUndo);  // the typing after a break, with the indent that the break brought
  QTest::keyClicks(&view, "x;");
  Command(editor::kFileSave);
  EXPECT_EQ(ReadFile("a.c"), "  first\r\n  second\r\nx;\r\n");
}

// The window's keys go through the view's one key table; Kavolt C files indent by their rules.
TEST_F(EditorWindowTest, KeysReachTheTablesCommandsAndCodeIndentsAfterABrace) {
  WriteFile("keys.c", "beta\r\nalpha beta\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "keys.c");
  QTest::keyClick(&view, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);  // mark 3
  QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);  // to line 2, nothing broken
  QTest::keyClicks(&view, "X");
  QTest::keyClick(&view, Qt::Key_3, Qt::ControlModifier);   // back to the mark
  QTest::keyClick(&view, Qt::Key_F3, Qt::ControlModifier);  // the word at the caret
  auto* findBox = EditorWindow()->findChild<QComboBox*>("findBox");
  ASSERT_NE(findBox, nullptr);
  EXPECT_EQ(findBox->itemText(0).toStdString(), "beta");  // the quick find joins the history
  QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&view, "if (x) {");
  QTest::keyClick(&view, Qt::Key_Return);
  QTest::keyClicks(&view, "y;");
  Command(editor::kFileSave);
  EXPECT_EQ(ReadFile("keys.c"), "beta\r\nXalpha beta\r\nif (x) {\r\n\ty;");
  QTest::keyClick(&view, Qt::Key_Backspace, Qt::ControlModifier);  // undoes the typing
  Command(editor::kFileSave);
  EXPECT_EQ(ReadFile("keys.c"), "beta\r\nXalpha beta\r\nif (x) {\r\n");
}

// Every item of every menu, the View menu's panes and the Window menu's list included, has a
// letter of its own in its menu.
TEST_F(EditorWindowTest, EveryMenuItemHasAnAccessKeyOfItsOwn) {
  WriteFile("one.c", "x\r\n");
  WriteFile("two.c", "y\r\n");
  Open(sandbox.Folder() / "one.c");
  Open(sandbox.Folder() / "two.c");
  const test::AccessKeyReport keys = test::AccessKeysOf(*EditorWindow()->menuBar());
  EXPECT_THAT(keys.repeated, testing::ElementsAre());
  EXPECT_THAT(keys.missing, testing::ElementsAre());
}

// A screen reader reads the text under the file's name, by lines, with the caret and the
// selection as offsets in it: offsets of characters, not of the file's bytes.
TEST_F(EditorWindowTest, AScreenReaderReadsTheTextTheCaretAndTheSelection) {
  WriteFile("spoken.c",
            "\xC3\xA4"
            "b\r\ncd\r\n");  // ä, two bytes
  QAbstractScrollArea& view = Open(sandbox.Folder() / "spoken.c");
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->text(QAccessible::Name).toStdString(), "spoken.c");
  QAccessibleTextInterface* text = reader->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(0, text->characterCount()).toStdString(),
            "\xC3\xA4"
            "b\ncd\n");
  int start = 0;
  int end = 0;
  EXPECT_EQ(text->textAtOffset(4, QAccessible::LineBoundary, &start, &end).toStdString(), "cd\n");
  EXPECT_EQ(std::pair(start, end), std::pair(3, 6));

  QTest::keyClick(&view, Qt::Key_Down);
  QTest::keyClicks(&view, "x");
  QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(text->text(0, text->characterCount()).toStdString(),
            "\xC3\xA4"
            "b\nxcd\n");
  ASSERT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(4, 6));
  EXPECT_EQ(text->cursorPosition(), 6);
}

// A short text shows both scroll bars, disabled; a long one enables the vertical one.
TEST_F(EditorWindowTest, ScrollBarsShowDisabledWhenAllTheTextFits) {
  WriteFile("short.c", "x\r\n");
  std::string many;
  for (int i = 0; i < 200; ++i) many += "line\r\n";
  WriteFile("long.c", many);
  QAbstractScrollArea& fits = Open(sandbox.Folder() / "short.c");
  for (QScrollBar* bar : {fits.verticalScrollBar(), fits.horizontalScrollBar()}) {
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isEnabled());
  }
  QAbstractScrollArea& scrolls = Open(sandbox.Folder() / "long.c");
  EXPECT_TRUE(scrolls.verticalScrollBar()->isEnabled());
  EXPECT_FALSE(scrolls.horizontalScrollBar()->isEnabled());
}

// The bar's arrows and trough step as the view does: a page keeps the last page's bottom line.
TEST_F(EditorWindowTest, TheScrollBarTurnsAPageLessOneLine) {
  std::string many;
  for (int i = 0; i < 200; ++i) many += "line\r\n";
  WriteFile("pages.c", many);
  QScrollBar& bar = *Open(sandbox.Folder() / "pages.c").verticalScrollBar();
  const int page = bar.pageStep();
  ASSERT_GT(page, 2);
  bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(bar.value(), page - 1);
  bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(bar.value(), page);
  bar.triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(bar.value(), 1);
}

// Show Whitespace is each view's own: its item is ticked for the active view alone.
TEST_F(EditorWindowTest, ShowWhitespaceTicksForTheActiveViewAlone) {
  WriteFile("marked.c", "a b\r\n");
  WriteFile("plain.c", "a b\r\n");
  Open(sandbox.Folder() / "marked.c");
  Command(editor::kShowWhitespaceCommand);
  QAction& item = *EditorWindow()->findChild<QAction*>(
      QString("command%1").arg(editor::kShowWhitespaceCommand));
  EXPECT_TRUE(item.isChecked());
  Open(sandbox.Folder() / "plain.c");
  QApplication::processEvents();
  EXPECT_FALSE(item.isChecked());
  Command(editor::kShowWhitespaceCommand);
  EXPECT_TRUE(item.isChecked());
  Open(sandbox.Folder() / "marked.c");
  QApplication::processEvents();
  EXPECT_TRUE(item.isChecked());
}

// The numbered bookmarks, which only keys set and reach, are cleared from the Edit menu.
TEST_F(EditorWindowTest, TheEditMenuClearsTheNumberedBookmarks) {
  WriteFile("marks.c", "one\r\ntwo\r\nthree\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "marks.c");
  QTest::keyClick(&view, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);  // mark 3
  QTest::keyClick(&view, Qt::Key_Down);
  QTest::keyClick(&view, Qt::Key_Down);
  QTest::keyClick(&view, Qt::Key_3, Qt::ControlModifier);
  QTest::keyClicks(&view, "A");  // back on the first line
  QTest::keyClick(&view, Qt::Key_Down);
  Command(editor::kClearBookmarks);
  QTest::keyClick(&view, Qt::Key_3, Qt::ControlModifier);  // no mark to go to: the caret stays
  QTest::keyClicks(&view, "B");
  Command(editor::kFileSave);
  EXPECT_EQ(ReadFile("marks.c"), "Aone\r\ntBwo\r\nthree\r\n");
}

// The unnamed bookmarks' commands are there while a bookmark is; Find Next once a search is.
TEST_F(EditorWindowTest, BookmarkAndFindNextCommandsFollowTheView) {
  WriteFile("marks.c", "one\r\ntwo\r\n");
  Open(sandbox.Folder() / "marks.c");
  const auto enabled = [](int id) {
    QApplication::processEvents();
    return EditorWindow()->findChild<QAction*>(QString("command%1").arg(id))->isEnabled();
  };
  for (int id : {editor::kNextUnnamedBookmark, editor::kPreviousUnnamedBookmark,
                 editor::kClearUnnamedBookmarks, editor::kRepeatFind})
    EXPECT_FALSE(enabled(id)) << id;
  Command(editor::kToggleUnnamedBookmark);
  for (int id : {editor::kNextUnnamedBookmark, editor::kPreviousUnnamedBookmark,
                 editor::kClearUnnamedBookmarks})
    EXPECT_TRUE(enabled(id)) << id;
  Command(editor::kClearUnnamedBookmarks);
  for (int id : {editor::kNextUnnamedBookmark, editor::kPreviousUnnamedBookmark,
                 editor::kClearUnnamedBookmarks})
    EXPECT_FALSE(enabled(id)) << id;
}

// Each indicator of the status bar follows the active view; the line-end kind is the file's.
TEST_F(EditorWindowTest, TheStatusBarShowsTheLineEndKindAndTheOtherIndicators) {
  WriteFile("unix.txt", "one\ntwo\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "unix.txt");
  const auto indicator = [](int id) {
    auto* label = EditorWindow()->findChild<QLabel*>(QString("c%1").arg(id));
    return label != nullptr ? label->text().toStdString() : std::string("(none)");
  };
  QTest::keyClick(&view, Qt::Key_Down);
  QTest::keyClick(&view, Qt::Key_Insert);
  EXPECT_EQ(indicator(37902), "LF");
  EXPECT_EQ(indicator(59136), "Ln 2, Col 1");
  EXPECT_EQ(indicator(59140), "OVR");
  EXPECT_EQ(indicator(37901), "");
  EXPECT_EQ(indicator(37900), "");
}

// Clearing the output pane asks first, and the question can be declined.
TEST_F(EditorWindowTest, TheOutputPanesClearCanBeCancelled) {
  WriteFile("o.c", "x\r\n");
  Open(sandbox.Folder() / "o.c");
  auto* output = EditorWindow()->findChildren<QPlainTextEdit*>().value(0);
  ASSERT_NE(output, nullptr);
  output->setPlainText("kept");
  {
    test::ScriptedMessenger messenger({1});
    QTest::keyClick(output, Qt::Key_Delete);
    ASSERT_EQ(messenger.asked.size(), 1u);
    EXPECT_THAT(messenger.asked[0].answers, testing::ElementsAre("OK", "Cancel"));
  }
  EXPECT_EQ(output->toPlainText().toStdString(), "kept");
  test::ScriptedMessenger messenger({0});
  QTest::keyClick(output, Qt::Key_Delete);
  EXPECT_EQ(output->toPlainText().toStdString(), "");
}

// Control bytes show alike, each as a visible mark in its cell, never as nothing.
TEST_F(EditorWindowTest, ControlBytesAreDrawnAsVisibleMarks) {
  WriteFile("bytes.txt", std::string("a\0\x01 \x7f", 5) + "\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "bytes.txt");
  QApplication::processEvents();
  const QImage picture = view.viewport()->grab().toImage();
  const int cell = QFontMetrics(view.font()).horizontalAdvance(QLatin1Char('x'));
  const int height = QFontMetrics(view.font()).height();
  constexpr int kMargin = 20;
  const auto inked = [&](int column) {
    int dark = 0;
    for (int x = kMargin + column * cell; x < kMargin + (column + 1) * cell; ++x) {
      for (int y = 0; y < height; ++y) dark += qGray(picture.pixel(x, y)) < 160 ? 1 : 0;
    }
    return dark;
  };
  EXPECT_GT(inked(1), 0);  // NUL
  EXPECT_GT(inked(2), 0);  // 0x01
  EXPECT_EQ(inked(3), 0);  // a space stays blank
  EXPECT_GT(inked(4), 0);  // DEL
}

TEST_F(EditorWindowTest, TextFromOtherProgramsArrivesAsLines) {
  WriteFile("b.c", "end\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "b.c");
  QAction* paste = EditorWindow()->findChild<QAction*>(QString("command%1").arg(editor::kPaste));
  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(paste->isEnabled());  // nothing to paste
  QGuiApplication::clipboard()->setText("one\ntwo\n");
  EXPECT_TRUE(paste->isEnabled());
  Command(editor::kPaste);
  Command(editor::kFileSave);
  EXPECT_EQ(ReadFile("b.c"), "one\r\ntwo\r\nend\r\n");
  static_cast<void>(view);
}

TEST_F(EditorWindowTest, MarginClickSelectsTheLine) {
  WriteFile("c.c", "alpha\r\nbeta\r\ngamma\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "c.c");
  const int lineHeight = QFontMetrics(view.font()).height();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(4, lineHeight + lineHeight / 2));
  QGuiApplication::clipboard()->clear();
  Command(editor::kCopy);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "beta\n");
}

TEST_F(EditorWindowTest, CancelOnCloseKeepsTheWindowAndTheText) {
  WriteFile("d.c", "text\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "d.c");
  QTest::keyClicks(&view, "more ");
  {
    test::ScriptedMessenger messenger({std::nullopt});
    EXPECT_FALSE(EditorWindow()->close());
    ASSERT_EQ(messenger.asked.size(), 1u);
  }
  ASSERT_NE(EditorWindow(), nullptr);
  EXPECT_EQ(ReadFile("d.c"), "text\r\n");
  test::ScriptedMessenger yes({0});
  EXPECT_TRUE(EditorWindow()->close());
  EXPECT_EQ(ReadFile("d.c"), "more text\r\n");
}

TEST_F(EditorWindowTest, PlacementSurvivesARestart) {
  WriteFile("e.c", "x\r\n");
  Open(sandbox.Folder() / "e.c");
  EditorWindow()->setGeometry(40, 50, 700, 480);
  QApplication::processEvents();
  ASSERT_TRUE(EditorWindow()->close());
  QApplication::processEvents();
  Open(sandbox.Folder() / "e.c", false);
  const QRect geometry = EditorWindow()->geometry();
  EXPECT_EQ(geometry.topLeft(), QPoint(40, 50));
  EXPECT_EQ(geometry.size(), QSize(700, 480));
}

// Settings that cannot be read are not saved over, and the window says so where it shows its state.
// Per user, the editor keeps them in the application's own file.
TEST_F(EditorWindowTest, SettingsThatCannotBeReadAreKeptAndTheWindowSaysSo) {
  WriteFile("e.c", "x\r\n");
  QMainWindow* window = &dynamic_cast<QMainWindow&>(*Open(sandbox.Folder() / "e.c").window());
  const fs::path settings = core.UserFolder() / "kavolt.ini";
  fs::remove(settings);
  fs::create_directories(settings / "kept");
  ASSERT_TRUE(window->close());  // which keeps the window's place
  EXPECT_EQ(
      window->findChild<QLabel*>("statusMessage")->text().toStdString(),
      "cannot read " + settings.string() + ": it is not a regular file, so it is not saved over");
  QApplication::processEvents();
  EXPECT_TRUE(fs::is_directory(settings / "kept"));
  fs::remove_all(settings);
}

TEST_F(EditorWindowTest, ShowsASourceFile) {
  WriteFile("sample.c",
            "// A sample of Kavolt C\r\n#include <kavolt.h>\r\n\r\nint Square(int x)\r\n{\r\n"
            "    const char* name = \"square\";\r\n    return x * x; /* the product */\r\n}\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "sample.c");
  QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&view, Qt::Key_F2, Qt::ControlModifier);
  QApplication::processEvents();
  platform::ui::SaveScreenshot(*EditorWindow(), "editor-source");

  QGuiApplication::clipboard()->clear();
  Command(editor::kCopy);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "// A sample of Kavolt C\n#include <kavolt.h>\n");

  const QImage picture = view.viewport()->grab().toImage();
  const int cell = QFontMetrics(view.font()).horizontalAdvance(QLatin1Char('x'));
  const int height = QFontMetrics(view.font()).height();
  constexpr int kMargin = 20;
  // The colour that most of the ink of a run of cells on a line has; the blank page does not count.
  const auto ink = [&](int line, int first, int last) {
    const QRgb blank = picture.pixel(picture.width() - 1, line * height);
    std::map<QRgb, int> counts;
    for (int x = kMargin + first * cell; x < kMargin + (last + 1) * cell; ++x)
      for (int y = line * height; y < (line + 1) * height; ++y)
        if (picture.pixel(x, y) != blank) ++counts[picture.pixel(x, y)];
    const auto most = std::ranges::max_element(counts, {}, [](const auto& c) { return c.second; });
    return most == counts.end() ? blank : most->first;
  };
  const QRgb keyword = ink(6, 4, 9);  // return
  const QRgb plain = ink(6, 11, 11);  // x
  const QRgb comment = ink(6, 18, 34);
  const QRgb text = ink(5, 23, 30);  // "square"
  EXPECT_EQ(std::set<QRgb>({keyword, plain, comment, text}).size(), 4u);

  // The bookmark marks the margin of the caret's line and of no other.
  const auto marked = [&](int line) {
    const QRgb margin = picture.pixel(0, 0);
    for (int x = 0; x < kMargin; ++x)
      for (int y = line * height; y < (line + 1) * height; ++y)
        if (picture.pixel(x, y) != margin) return true;
    return false;
  };
  EXPECT_TRUE(marked(2));
  EXPECT_FALSE(marked(1));
  EXPECT_FALSE(marked(3));
}

// The entry unloads on the release code in its low 16 bits only; a quiet release is dispatched.
TEST(EditorEntry, UnloadsOnTheReleaseCodeOnly) {
  void* library = dlopen(test::PluginPath("codeedit").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto* entry = reinterpret_cast<abi::ScriptObjectEntry*>(dlsym(library, "EditorScriptEntry"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(0, nullptr, "", nullptr, nullptr, 0x11001), abi::Outcome::Handled);
  EXPECT_EQ(entry(0, nullptr, "", nullptr, nullptr, 4097), abi::Outcome::Handled);
  EXPECT_NE(entry(0, nullptr, "", nullptr, nullptr, 0x9001), abi::Outcome::Handled);
  dlclose(library);
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

QWidget* ModalDialog() { return QApplication::activeModalWidget(); }

TEST_F(EditorWindowTest, OptionsDialogRefusesBadTabSizesAndStoresTheOptions) {
  WriteFile("f.c", "\tx\r\n");
  Open(sandbox.Folder() / "f.c");
  test::ScriptedMessenger messenger;
  int refusals = 0;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = ModalDialog();
    ASSERT_NE(dialog, nullptr);
    auto* tabSize = dialog->findChild<QLineEdit*>(platform::ui::ControlName(editor::kTabSizeEdit));
    auto* ok = dialog->findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kOk));
    ASSERT_TRUE(tabSize != nullptr && ok != nullptr);
    for (const char* text : {"0", "21"}) {
      tabSize->selectAll();
      QTest::keyClicks(tabSize, text);
      ok->click();
      if (dialog->isVisible()) ++refusals;
    }
    tabSize->selectAll();
    QTest::keyClicks(tabSize, "8");
    ok->click();
  });
  Command(editor::kEditorOptions);
  EXPECT_EQ(refusals, 2);
  EXPECT_EQ(messenger.asked.size(), 2u);
  bool stored = false;  // per user, in the application's own settings file
  for (const auto& entry : fs::recursive_directory_iterator(sandbox.Folder())) {
    if (entry.path().extension() != ".ini" || entry.path().filename() == "codeedit.ini") continue;
    const std::string text = ReadFile(entry.path());
    stored = stored || (text.find("[EditorOptions]") != std::string::npos &&
                        text.find("TabSize=8") != std::string::npos);
  }
  EXPECT_TRUE(stored);
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, FindBoxAndReplaceDialogWorkOnTheActiveView) {
  WriteFile("g.c", "alpha beta alpha\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "g.c");
  auto* box = EditorWindow()->findChild<QComboBox*>("findBox");
  ASSERT_NE(box, nullptr);
  box->setFocus();
  QTest::keyClicks(box->lineEdit(), "beta");
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  Command(editor::kCopy);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "beta");

  view.setFocus();
  Command(editor::kReplaceCommand);
  QWidget* dialog = EditorWindow()->findChild<QWidget*>("replaceDialog");
  ASSERT_NE(dialog, nullptr);
  auto* find = dialog->findChild<QComboBox*>(platform::ui::ControlName(editor::kFindTextCombo));
  auto* replace =
      dialog->findChild<QComboBox*>(platform::ui::ControlName(editor::kReplaceTextCombo));
  ASSERT_TRUE(find != nullptr && replace != nullptr);
  find->lineEdit()->selectAll();
  QTest::keyClicks(find->lineEdit(), "alpha");
  QTest::keyClicks(replace->lineEdit(), "gamma");
  QApplication::processEvents();
  platform::ui::SaveScreenshot(*dialog, "editor-replace");
  test::ScriptedMessenger messenger;
  dialog->findChild<QPushButton*>(platform::ui::ControlName(editor::kReplaceAllButton))->click();
  Command(editor::kFileSave);
  EXPECT_EQ(ReadFile("g.c"), "gamma beta gamma\r\n");
  dialog->close();
  Command(editor::kFindCommand);
  if (QWidget* findDialog = EditorWindow()->findChild<QWidget*>("findDialog")) {
    QApplication::processEvents();
    platform::ui::SaveScreenshot(*findDialog, "editor-find");
    findDialog->close();
  }
  // The box's history comes back with the editor, its last text ready to search again.
  ASSERT_TRUE(EditorWindow()->close());
  QApplication::processEvents();
  Open(sandbox.Folder() / "g.c", false);
  box = EditorWindow()->findChild<QComboBox*>("findBox");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 1);
  EXPECT_EQ(box->itemText(0).toStdString(), "beta");
  EXPECT_EQ(box->currentText().toStdString(), "beta");
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, AHitUnderTheReplaceDialogComesToTheTopOfTheView) {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += (i == 5 || i == 8 ? "needle\r\n" : "hay\r\n");
  WriteFile("n.c", text);
  QAbstractScrollArea& view = Open(sandbox.Folder() / "n.c");
  Command(editor::kReplaceCommand);
  QWidget* dialog = EditorWindow()->findChild<QWidget*>("replaceDialog");
  ASSERT_NE(dialog, nullptr);
  auto* find = dialog->findChild<QComboBox*>(platform::ui::ControlName(editor::kFindTextCombo));
  ASSERT_NE(find, nullptr);
  find->lineEdit()->selectAll();
  QTest::keyClicks(find->lineEdit(), "needle");
  auto* findNext =
      dialog->findChild<QPushButton*>(platform::ui::ControlName(editor::kFindNextButton));
  ASSERT_NE(findNext, nullptr);
  QScrollBar* rows = view.verticalScrollBar();
  const QPoint viewTop = view.viewport()->mapToGlobal(QPoint(0, 0));

  dialog->move(viewTop + QPoint(view.viewport()->width(), 0));  // beside the text: it stays
  QApplication::processEvents();
  findNext->click();
  EXPECT_EQ(rows->value(), 0);
  dialog->move(viewTop);  // over the next hit: that line comes to the top
  QApplication::processEvents();
  findNext->click();
  EXPECT_EQ(rows->value(), 7);
  dialog->close();
}

// Prints the active view to a PDF file through the print dialog, as the user confirms it; with
// a first page, only the pages from it to the last one.
void PrintToPdf(const fs::path& pdf, const std::function<void(int)>& command, int firstPage = 0,
                int lastPage = 0) {
  QTimer::singleShot(0, [pdf, firstPage, lastPage] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(QString::fromStdString(pdf.string()));
    if (firstPage > 0) {
      dialog->printer()->setPrintRange(QPrinter::PageRange);
      dialog->printer()->setFromTo(firstPage, lastPage);
    }
    dialog->done(QDialog::Accepted);
  });
  command(editor::kPrint);
}

int PdfPages(const fs::path& pdf) {
  const auto result = test::RunCommand("pdfinfo '" + pdf.string() + "'");
  const std::size_t at = result.output.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(result.output.substr(at + 6));
}

std::string PdfText(const fs::path& pdf) {
  return test::RunCommand("pdftotext -layout '" + pdf.string() + "' -").output;
}

TEST_F(EditorWindowTest, PrintsPagesWithFootersInsideTheMargins) {
  std::string text;
  for (int i = 1; i <= 600; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += std::string(400, 'x') + "TAILMARK\r\n";
  WriteFile("long.c", text);
  Open(sandbox.Folder() / "long.c");
  auto command = [this](int id) { Command(id); };
  PrintToPdf(sandbox.Folder() / "wide.pdf", command);
  const int pages = PdfPages(sandbox.Folder() / "wide.pdf");
  ASSERT_GE(pages, 2);
  const std::string printed = PdfText(sandbox.Folder() / "wide.pdf");
  EXPECT_THAT(printed, testing::HasSubstr("Page 1 of " + std::to_string(pages)));
  EXPECT_THAT(printed, testing::HasSubstr("line 600"));
  EXPECT_THAT(printed, testing::Not(testing::HasSubstr("TAILMARK")));

  // A range of pages prints those pages only, numbered as in the whole printout.
  PrintToPdf(sandbox.Folder() / "range.pdf", command, 2, 3);
  EXPECT_EQ(PdfPages(sandbox.Folder() / "range.pdf"), 2);
  const std::string range = PdfText(sandbox.Folder() / "range.pdf");
  const std::string count = " of " + std::to_string(pages);
  EXPECT_THAT(range, testing::HasSubstr("Page 2" + count));
  EXPECT_THAT(range, testing::HasSubstr("Page 3" + count));
  EXPECT_THAT(range, testing::Not(testing::HasSubstr("Page 1" + count)));

  const auto setMargins = [this](const char* millimetres) {
    QTimer::singleShot(0, [millimetres] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      for (const QString& edit : {platform::ui::ControlName(editor::kLeftMarginEdit),
                                  platform::ui::ControlName(editor::kTopMarginEdit),
                                  platform::ui::ControlName(editor::kRightMarginEdit),
                                  platform::ui::ControlName(editor::kBottomMarginEdit)}) {
        auto* field = dialog->findChild<QLineEdit*>(edit);
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClicks(field, millimetres);
      }
      dialog->findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kOk))->click();
    });
    Command(editor::kPageSetup);
  };
  setMargins("40");  // from the default of 10 mm
  PrintToPdf(sandbox.Folder() / "narrow.pdf", command);
  EXPECT_GT(PdfPages(sandbox.Folder() / "narrow.pdf"), pages);

  // Margins wider than the paper leave no room: the user is told, and nothing is printed.
  {
    setMargins("150");
    test::ScriptedMessenger messenger;
    PrintToPdf(sandbox.Folder() / "none.pdf", command);
    ASSERT_EQ(messenger.asked.size(), 1u);
    EXPECT_THAT(messenger.asked[0].text, testing::HasSubstr("no room for the text"));
    EXPECT_FALSE(fs::exists(sandbox.Folder() / "none.pdf"));
  }

  // Printing directly asks nothing: without a default printer it says so.
  if (QPrinterInfo::defaultPrinterName().isEmpty()) {
    auto asked = std::make_shared<bool>(false);
    QTimer::singleShot(0, [asked] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        *asked = true;
        dialog->close();
      }
    });
    test::ScriptedMessenger told;
    Command(editor::kPrintDirect);
    QApplication::processEvents();
    EXPECT_FALSE(*asked);
    ASSERT_EQ(told.asked.size(), 1u);
    EXPECT_THAT(told.asked[0].text, testing::HasSubstr("no default printer"));
  }
}

// The page, not the window, sets how much of a line is printed.
TEST_F(EditorWindowTest, ALineThatFitsThePageIsPrintedWholeFromANarrowWindow) {
  const std::string line = "int printedWhole = " + std::string(60, '7') + ";";
  WriteFile("fits.c", std::string(8, ' ') + line + "\r\n");
  Open(sandbox.Folder() / "fits.c", false).window()->resize(300, 400);
  QApplication::processEvents();
  PrintToPdf(sandbox.Folder() / "fits.pdf", [this](int id) { Command(id); });
  EXPECT_THAT(PdfText(sandbox.Folder() / "fits.pdf"), testing::HasSubstr(line));
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

std::string PositionText() {
  for (QLabel* label : EditorWindow()->findChildren<QLabel*>()) {
    if (label->text().startsWith("Ln")) return label->text().toStdString();
  }
  return {};
}

TEST_F(EditorWindowTest, OpensABareNameAtItsFunction) {
  WriteFile("h.c", "int a;\r\n\r\nstatic int Square(int x)\r\n{\r\n  return x * x;\r\n}\r\n");
  Run("editor.open(h.c, Square, workspace)");
  ASSERT_NE(EditorWindow(), nullptr);
  EXPECT_NE(core.EditorSide().GetWorkspace().Find(sandbox.Folder() / "h.c"), nullptr);
  QApplication::processEvents();
  EXPECT_EQ(PositionText(), "Ln 3, Col 1");
  Run("editor.open(h.c, Missing)");
  QApplication::processEvents();
  EXPECT_EQ(PositionText(), "Ln 1, Col 1");
  EXPECT_EQ(EditorWindow()->findChildren<QAbstractScrollArea*>("sourceView").size(), 1);
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, SplitPanesOfARowScrollTogether) {
  std::string text;
  for (int i = 1; i <= 300; ++i) text += "line " + std::to_string(i) + "\r\n";
  WriteFile("i.c", text);
  Open(sandbox.Folder() / "i.c");
  Command(editor::kWindowSplit);
  QApplication::processEvents();
  const auto panes = EditorWindow()->findChildren<QAbstractScrollArea*>("sourceView");
  ASSERT_EQ(panes.size(), 4);
  QWidget* viewport = panes[0]->viewport();
  QWheelEvent wheel(QPointF(30, 30), viewport->mapToGlobal(QPointF(30, 30)), QPoint(),
                    QPoint(0, -120 * 5), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  const int scrolled = panes[0]->verticalScrollBar()->value();
  EXPECT_GT(scrolled, 0);
  int following = 0;
  for (QAbstractScrollArea* pane : panes) {
    if (pane != panes[0] && pane->verticalScrollBar()->value() == scrolled) ++following;
  }
  EXPECT_EQ(following, 1) << "only the other pane of the same row";
  platform::ui::SaveScreenshot(*EditorWindow(), "editor-split");
  Command(editor::kWindowSplit);
  EXPECT_EQ(EditorWindow()->findChildren<QAbstractScrollArea*>("sourceView").size(), 1);
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, BarsAndPanesSurviveARestartAndDebuggerCommandsWait) {
  WriteFile("j.c", "x\r\n");
  Open(sandbox.Folder() / "j.c");
  QMainWindow* window = EditorWindow();
  constexpr int kPanes[] = {editor::kOutputPane, editor::kWorkspacePane, editor::kVariablesPane,
                            editor::kWatchPane,  editor::kCallStackPane, editor::kCommandPane};
  for (int pane : kPanes) EXPECT_NE(Pane(*window, pane), nullptr) << pane;
  EXPECT_EQ(window->findChildren<QToolBar*>().size(), 4);
  // A first start shows the output and the workspace; the debugger's panes and the command
  // pane wait until they are asked for.
  for (int pane : kPanes) {
    EXPECT_EQ(Pane(*window, pane)->isVisible(),
              pane == editor::kOutputPane || pane == editor::kWorkspacePane)
        << pane;
  }
  Command(editor::kShowEditBar);        // hides the edit bar
  Command(editor::kShowWorkspacePane);  // hides the workspace pane
  Command(editor::kShowCallStackPane);  // shows the call stack
  QAction* step = window->findChild<QAction*>(QString("command%1").arg(editor::kGoCommand));
  ASSERT_NE(step, nullptr);
  EXPECT_FALSE(step->isEnabled());
  ASSERT_TRUE(window->close());
  QApplication::processEvents();

  Open(sandbox.Folder() / "j.c", false);
  window = EditorWindow();
  QApplication::processEvents();
  EXPECT_FALSE(Bar(*window, editor::kEditBar)->isVisible());
  EXPECT_TRUE(Bar(*window, editor::kStandardBar)->isVisible());
  EXPECT_TRUE(Pane(*window, editor::kOutputPane)->isVisible());
  EXPECT_FALSE(Pane(*window, editor::kWorkspacePane)->isVisible());
  EXPECT_TRUE(Pane(*window, editor::kCallStackPane)->isVisible());
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

// A first start shows every button of every bar, and each kind of document its own icon where
// the window's menu bar stands in for a maximised document's caption.
TEST_F(EditorWindowTest, TheFirstLayoutShowsEveryButtonAndEachKindItsIcon) {
  WriteFile("k.c", "x\r\n");
  WriteFile("k.kgs", "type x;\r\n");
  WriteFile("k.txt", "x\r\n");
  Open(sandbox.Folder() / "k.c", false);
  Open(sandbox.Folder() / "k.kgs", false);
  Open(sandbox.Folder() / "k.txt", false);
  QMainWindow* window = EditorWindow();
  window->resize(760, 560);
  QApplication::processEvents();
  for (QToolBar* bar : window->findChildren<QToolBar*>()) {
    auto* more = bar->findChild<QWidget*>("qt_toolbar_ext_button");
    EXPECT_TRUE(more == nullptr || !more->isVisible()) << bar->objectName().toStdString();
  }
  std::vector<QImage> pictures;
  for (QMdiSubWindow* frame : window->findChild<QMdiArea*>()->subWindowList()) {
    ASSERT_FALSE(frame->windowIcon().isNull());
    const QImage picture = frame->windowIcon().pixmap(16).toImage();
    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), picture), 0);
    pictures.push_back(picture);
  }
  EXPECT_EQ(pictures.size(), 3u);
}

TEST_F(EditorWindowTest, NewFileIsMadeAndSavedWhereTheDialogSays) {
  WriteFile("k.c", "x\r\n");
  Open(sandbox.Folder() / "k.c");
  const fs::path folder = sandbox.Folder();
  QTimer::singleShot(0, [folder] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(
        dialog->findChild<QLineEdit*>(platform::ui::ControlName(editor::kFileNameEdit)), "made");
    auto* where = dialog->findChild<QLineEdit*>(platform::ui::ControlName(editor::kFolderEdit));
    where->selectAll();
    QTest::keyClicks(where, QString::fromStdString(folder.string()));
    dialog->findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kOk))->click();
  });
  Command(editor::kFileNew);
  EXPECT_TRUE(fs::is_regular_file(sandbox.Folder() / "made.c"));
  EXPECT_EQ(EditorWindow()->findChildren<QAbstractScrollArea*>("sourceView").size(), 2);
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, TheIdleEntryAsksOnceAboutAFileChangedOutside) {
  WriteFile("l.c", "one\r\n");
  Open(sandbox.Folder() / "l.c");
  const auto before = fs::last_write_time("l.c");
  WriteFile("l.c", "two\r\n");
  fs::last_write_time("l.c", before + std::chrono::seconds(5));
  void* library = dlopen(test::PluginPath("codeedit").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr);
  auto* idle = reinterpret_cast<std::int32_t (*)()>(dlsym(library, "EditorIdle"));
  ASSERT_NE(idle, nullptr);
  test::ScriptedMessenger messenger({0});  // Yes: load it again
  EXPECT_EQ(idle(), 1);
  EXPECT_EQ(idle(), 1);
  EXPECT_EQ(messenger.asked.size(), 1u);
  QGuiApplication::clipboard()->clear();
  Command(editor::kSelectAll);  // select all
  Command(editor::kCopy);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "two\n");
  dlclose(library);
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, InputMethodTextAndCommentsReachTheFile) {
  WriteFile("m.c", "a;\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "m.c");
  QInputMethodEvent composing("ü", {});
  QApplication::sendEvent(&view, &composing);  // still composing: nothing typed yet
  QInputMethodEvent committed;
  committed.setCommitString("größe ");
  QApplication::sendEvent(&view, &committed);
  const QRect caret = view.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_GT(caret.left(), 0);
  EXPECT_GT(caret.height(), 0);
  Command(editor::kCommentCommand);  // comment the caret's line
  Command(editor::kFileSave);
  EXPECT_EQ(ReadFile("m.c"), "//größe a;\r\n");
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, SharedModeKeepsTheSettingsInTheEditorsOwnFile) {
  Run("editor.open(<shared>)");
  ASSERT_NE(EditorWindow(), nullptr);
  WriteFile("n.c", "x\r\n");
  Run("editor.open(" + (sandbox.Folder() / "n.c").string() + ")");
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* tabSize = dialog->findChild<QLineEdit*>(platform::ui::ControlName(editor::kTabSizeEdit));
    tabSize->selectAll();
    QTest::keyClicks(tabSize, "6");
    dialog->findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kOk))->click();
  });
  Command(editor::kEditorOptions);
  bool shared = false;
  for (const auto& entry : fs::recursive_directory_iterator(sandbox.Folder())) {
    if (entry.path().filename() == "codeedit.ini") {
      shared = ReadFile(entry.path()).find("TabSize=6") != std::string::npos;
    }
  }
  EXPECT_TRUE(shared);
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, CustomizeSheetShowsBarsAndClosesWithItsOneButton) {
  WriteFile("k.c", "x\r\n");
  Open(sandbox.Folder() / "k.c");
  QMainWindow* window = EditorWindow();
  bool looked = false;
  QTimer::singleShot(0, [&] {
    QWidget* sheet = QApplication::activeModalWidget();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->objectName(), "customizeSheet");
    const auto buttons = sheet->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    const QRect close = buttons.front()->geometry();
    EXPECT_EQ(sheet->width() - (close.x() + close.width()), 10);
    EXPECT_GT(close.y(), sheet->height() / 2);
    auto* bars = sheet->findChild<QListWidget*>(platform::ui::ControlName(editor::kToolBarList));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 4);
    bars->item(1)->setSelected(false);  // the edit bar
    QApplication::processEvents();
    platform::ui::SaveScreenshot(*sheet, "editor-customize");
    looked = true;
    buttons.front()->click();
  });
  Command(editor::kCustomizeCommand);
  EXPECT_TRUE(looked);
  EXPECT_FALSE(Bar(*window, editor::kEditBar)->isVisible());
  EXPECT_TRUE(Bar(*window, editor::kStandardBar)->isVisible());
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, HostCodeBarsDoneSavesAndClosesTheEditor) {
  WriteFile("h.kch", "int x;\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "h.kch");
  QMainWindow* window = EditorWindow();
  auto* done = window->findChild<QPushButton*>(platform::ui::ControlName(editor::kHostCodeDone));
  auto* apply = window->findChild<QPushButton*>(platform::ui::ControlName(editor::kHostCodeApply));
  ASSERT_TRUE(done != nullptr && apply != nullptr);
  EXPECT_TRUE(done->isVisible());
  EXPECT_TRUE(apply->isEnabled());  // the core applies it
  EXPECT_FALSE(
      window->findChild<QAction*>(QString("command%1").arg(editor::kFileSaveAs))->isEnabled());
  EXPECT_LT(done->mapTo(window, QPoint()).y(), view.mapTo(window, QPoint()).y());
  platform::ui::SaveScreenshot(*window, "editor-host-code");
  QTest::keyClicks(view.viewport(), "y");
  done->click();
  QApplication::processEvents();
  EXPECT_EQ(EditorWindow(), nullptr);
  EXPECT_EQ(ReadFile(sandbox.Folder() / "h.kch"), "yint x;\r\n");
}

// Apply saves the changed code, which hands it to the core, and the core runs it: what it declares
// becomes the scripts' variables. Code that the core cannot run is reported and changes nothing.
TEST_F(EditorWindowTest, HostCodeBarsApplyRunsTheCodeInTheCore) {
  Run("newsheet Data1 A B; Data1_B[1] = 6");
  WriteFile("h.kch", "double k = Data1_B[0];\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "h.kch");
  auto* apply =
      EditorWindow()->findChild<QPushButton*>(platform::ui::ControlName(editor::kHostCodeApply));
  ASSERT_NE(apply, nullptr);
  QTest::keyClick(view.viewport(), Qt::Key_End);
  QTest::keyClicks(view.viewport(), " k *= 7;");
  apply->click();
  EXPECT_EQ(ReadFile(sandbox.Folder() / "h.kch"), "double k = Data1_B[0]; k *= 7;\r\n");
  EXPECT_EQ(Run("type $(k)"), "42\n");
  EXPECT_TRUE(Pane(*EditorWindow(), editor::kOutputPane)->isVisible());
  ASSERT_EQ(core.Debugging().HostCode(0)->size(), 1u);

  log.str("");
  QTest::keyClicks(view.viewport(), " while (1) {}");
  apply->click();
  EXPECT_THAT(log.str(), testing::HasSubstr("host code: "));
  EXPECT_EQ(core.Script().Variables()["k"].Get(), 42);
  test::ScriptedMessenger discard({1});
  EditorWindow()->close();
  EXPECT_EQ(core.Debugging().HostCode(0), nullptr);  // closed: the core lets it go
}

// A Kavolt C file tells the core once it is modified; a script does not.
TEST_F(EditorWindowTest, ModifiedKavoltCFilesAreNoticedByTheCore) {
  WriteFile("a.c", "int x;\r\n");
  WriteFile("b.kgs", "type x;\r\n");
  QAbstractScrollArea& code = Open(sandbox.Folder() / "a.c");
  EXPECT_TRUE(core.Debugging().ModifiedFiles().empty());
  QTest::keyClicks(code.viewport(), "y");
  QAbstractScrollArea& script = Open(sandbox.Folder() / "b.kgs");
  QTest::keyClicks(script.viewport(), "y");
  EXPECT_EQ(core.Debugging().ModifiedFiles(),
            std::set<std::string>{(sandbox.Folder() / "a.c").string()});
  test::ScriptedMessenger discard({1, 1});
  EditorWindow()->close();
}

// Saving a workspace file with compiled code beside it tells the core that the code is out of
// date; a file without such code, or one the workspace does not hold, does not.
TEST_F(EditorWindowTest, SavingABuiltWorkspaceFileTellsTheCore) {
  for (const char* name : {"built.c", "plain.c", "outside.c"}) WriteFile(name, "int x;\r\n");
  WriteFile("built.kco", "");
  WriteFile("outside.kco", "");
  core::Workspace& workspace = core.EditorSide().GetWorkspace();
  core::WorkspaceElement& folder = workspace.AddFolder("Sources");
  for (const char* name : {"built.c", "plain.c"})
    ASSERT_NE(workspace.AddFile(folder, sandbox.Folder() / name), nullptr);
  const auto saveEdited = [this](const char* name) {
    QAbstractScrollArea& view = Open(sandbox.Folder() / name);
    QTest::keyClicks(view.viewport(), "y");
    Command(editor::kFileSave);  // save
  };
  saveEdited("plain.c");
  saveEdited("outside.c");
  EXPECT_EQ(core.Debugging().WorkspaceNotices(), 0);
  saveEdited("built.c");
  EXPECT_EQ(core.Debugging().WorkspaceNotices(), 1);
  EXPECT_EQ(ReadFile("built.c").substr(0, 1), "y");
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

double ShareOf(QMainWindow& window, int pane, int other) {
  const double width = Pane(window, pane)->width();
  const double rest = Pane(window, other)->width();
  return width / (width + rest);
}

TEST_F(EditorWindowTest, APaneShownAgainTakesBackItsShareOfAWiderRow) {
  WriteFile("p.c", "x\r\n");
  Open(sandbox.Folder() / "p.c");
  QMainWindow& window = *EditorWindow();
  Command(editor::kShowWatchPane);  // watch, beside the output at the bottom
  QApplication::processEvents();
  auto* output = Pane(window, editor::kOutputPane);
  auto* watch = Pane(window, editor::kWatchPane);
  window.resizeDocks({output, watch}, {600, 200}, Qt::Horizontal);
  QApplication::processEvents();
  const double share = ShareOf(window, editor::kWatchPane, editor::kOutputPane);
  ASSERT_NEAR(share, 0.25, 0.05);
  Command(editor::kShowWatchPane);
  window.resize(1400, 600);
  QApplication::processEvents();
  Command(editor::kShowWatchPane);
  QApplication::processEvents();
  QApplication::processEvents();
  // The window alone would give back its pixels (a seventh of the wider row); the row gives back
  // its share, less what it takes from the others in proportion.
  const double shown = ShareOf(window, editor::kWatchPane, editor::kOutputPane);
  EXPECT_GT(shown, 0.2);
  EXPECT_LT(shown, share + 0.01);

  // Floated and dragged nearly off the desktop, it comes back to show 40 pixels.
  watch->setFloating(true);
  QApplication::processEvents();
  const QRect desktop = watch->screen()->availableGeometry();
  watch->move(desktop.right() - 9, desktop.top() + 50);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(watch->frameGeometry().x(), desktop.left() + desktop.width() - 40);
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

// The status bar's position of the caret, after the key.
std::string PositionAfter(QAbstractScrollArea& view, Qt::Key key) {
  QTest::keyClick(&view, key);
  for (QLabel* label : EditorWindow()->findChildren<QLabel*>()) {
    if (label->text().startsWith("Ln ")) return label->text().toStdString();
  }
  return {};
}

TEST_F(EditorWindowTest, AReloadAfterAnOutsideChangeKeepsTheUsersOptions) {
  WriteFile("o.c", "\tx\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "o.c");
  EXPECT_EQ(PositionAfter(view, Qt::Key_End), "Ln 1, Col 6");
  QTimer::singleShot(0, [] {
    QWidget* dialog = ModalDialog();
    ASSERT_NE(dialog, nullptr);
    auto* tabSize = dialog->findChild<QLineEdit*>(platform::ui::ControlName(editor::kTabSizeEdit));
    auto* autoIndent =
        dialog->findChild<QAbstractButton*>(platform::ui::ControlName(editor::kAutoIndentBox));
    ASSERT_TRUE(tabSize != nullptr && autoIndent != nullptr);
    tabSize->selectAll();
    QTest::keyClicks(tabSize, "8");
    if (autoIndent->isChecked()) autoIndent->click();
    dialog->findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kOk))->click();
  });
  Command(editor::kEditorOptions);
  ASSERT_EQ(PositionAfter(view, Qt::Key_End), "Ln 1, Col 10");

  const auto before = fs::last_write_time("o.c");
  WriteFile("o.c", "\ty\r\n");
  fs::last_write_time("o.c", before + std::chrono::seconds(5));
  void* library = dlopen(test::PluginPath("codeedit").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr);
  auto* idle = reinterpret_cast<std::int32_t (*)()>(dlsym(library, "EditorIdle"));
  {
    test::ScriptedMessenger messenger({0});  // Yes: load it again
    ASSERT_EQ(idle(), 1);
    ASSERT_EQ(messenger.asked.size(), 1u);
  }
  dlclose(library);
  EXPECT_EQ(PositionAfter(view, Qt::Key_End), "Ln 1, Col 10");
  QTest::keyClick(&view, Qt::Key_Return);  // no indent: automatic indentation stays off
  QTest::keyClicks(&view, "z");
  Command(editor::kFileSave);
  EXPECT_EQ(ReadFile("o.c"), "\ty\r\nz\r\n");
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

// Runs the event loop as the application does, waiting when there is nothing to do.
void RunLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST_F(EditorWindowTest, TheCoresLoopRunsTheIdlePassOnceAfterInput) {
  core::ui::EditorLoop loop(core);
  WriteFile("p.c", "one\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "p.c");
  ASSERT_NE(core.EditorLoop().idle, nullptr);  // the library is loaded
  RunLoopFor(50);
  const int passes = loop.IdlePasses();
  QTest::keyClick(&view, Qt::Key_Right);
  RunLoopFor(50);
  EXPECT_EQ(loop.IdlePasses(), passes + 1);

  test::ScriptedMessenger messenger({0});  // Yes: load it again
  const auto before = fs::last_write_time("p.c");
  WriteFile("p.c", "two\r\n");
  fs::last_write_time("p.c", before + std::chrono::seconds(5));
  RunLoopFor(600);  // without input, the loop runs no pass, and the window's timer none either
  EXPECT_TRUE(messenger.asked.empty());
  EXPECT_EQ(loop.IdlePasses(), passes + 1);
  QTest::keyClick(&view, Qt::Key_Left);
  RunLoopFor(50);
  EXPECT_EQ(messenger.asked.size(), 1u);
  QGuiApplication::clipboard()->clear();
  Command(editor::kSelectAll);  // select all
  Command(editor::kCopy);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "two\n");
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, TheWindowMenuTilesListsAndActivatesTheWindows) {
  for (const char* name : {"q1.c", "q2.c", "q3.c"}) {
    WriteFile(name, "x\r\n");
    Open(sandbox.Folder() / name);
  }
  Command(editor::kTileVertically);  // tile vertically: side by side
  QApplication::processEvents();
  platform::ui::SaveScreenshot(*EditorWindow(), "editor-tiled");
  std::vector<QRect> frames;
  for (QWidget* frame : EditorWindow()->findChildren<QMdiSubWindow*>()) {
    frames.push_back(frame->geometry());
  }
  ASSERT_EQ(frames.size(), 3u);
  std::sort(frames.begin(), frames.end(), [](QRect a, QRect b) { return a.x() < b.x(); });
  EXPECT_EQ(frames[0].x(), 0);
  EXPECT_EQ(frames[1].x(), frames[0].right() + 1);
  EXPECT_EQ(frames[2].x(), frames[1].right() + 1);
  EXPECT_EQ(frames[0].height(), frames[2].height());

  QMenu* menu = nullptr;
  for (QAction* action : EditorWindow()->menuBar()->actions()) {
    if (action->text() == "&Window") menu = action->menu();
  }
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  QStringList listed;
  for (QAction* action : menu->actions()) {
    const int id = action->data().toInt();
    if (id >= editor::kFirstWindowItem && id <= editor::kMoreWindows)
      listed << action->text();  // the list's items
  }
  EXPECT_EQ(listed, QStringList({"&1 q3.c", "&2 q2.c", "&3 q1.c"}));  // the top window first
  Command(editor::kFirstWindowItem + 2);
  QMdiArea* area = EditorWindow()->findChild<QMdiArea*>();
  EXPECT_EQ(area->currentSubWindow()->windowTitle(), "q1.c");

  for (int i = 4; i <= 10; ++i) {  // the tenth window makes the list end in the windows dialog
    const std::string name = "q" + std::to_string(i) + ".c";
    WriteFile(name, "x\r\n");
    Open(sandbox.Folder() / name);
  }
  emit menu->aboutToShow();
  QTimer::singleShot(0, [] {
    QWidget* dialog = ModalDialog();
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QListWidget*>(platform::ui::ControlName(editor::kWindowsList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 10);
    EXPECT_EQ(list->item(0)->text(), "q10.c");
    list->setCurrentRow(9);
    dialog->findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kOk))->click();
  });
  Command(editor::kMoreWindows);
  EXPECT_EQ(area->currentSubWindow()->windowTitle(), "q2.c");
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

// The options file that the options dialog wrote, per user in the application's settings file.
fs::path StoredOptionsFile(const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".ini" &&
        ReadFile(entry.path()).find("[EditorOptions]") != std::string::npos) {
      return entry.path();
    }
  }
  return {};
}

TEST_F(EditorWindowTest, ComingToTheFrontTakesChangedOptionsForNewViewsOnly) {
  WriteFile("r1.c", "\tx\r\n");
  WriteFile("r2.c", "\tx\r\n");
  QAbstractScrollArea& first = Open(sandbox.Folder() / "r1.c");
  QTimer::singleShot(0, [] {
    QWidget* dialog = ModalDialog();
    ASSERT_NE(dialog, nullptr);
    auto* tabSize = dialog->findChild<QLineEdit*>(platform::ui::ControlName(editor::kTabSizeEdit));
    tabSize->selectAll();
    QTest::keyClicks(tabSize, "8");
    dialog->findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kOk))->click();
  });
  Command(editor::kEditorOptions);
  const fs::path options = StoredOptionsFile(sandbox.Folder());
  ASSERT_FALSE(options.empty());
  std::string text = ReadFile(options);
  text.replace(text.find("TabSize=8"), 9, "TabSize=2");  // another window of the editor did this
  WriteFile(options, text);
  QWidget other;  // the user goes to another window and comes back
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EditorWindow()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(EditorWindow()));

  EXPECT_EQ(PositionAfter(first, Qt::Key_End), "Ln 1, Col 10");  // the open view keeps tab 8
  QAbstractScrollArea& second = Open(sandbox.Folder() / "r2.c");
  EXPECT_EQ(PositionAfter(second, Qt::Key_End), "Ln 1, Col 4");  // the new one takes tab 2
}

// A font the user chose is kept in screen pixels; on paper it keeps its point size, so a long
// line is cut at the right margin after about as many characters as at the default size.
TEST_F(EditorWindowTest, AChosenFontPrintsAtItsPointSize) {
  WriteFile("before.c", "x\r\n");
  WriteFile("after.c", std::string(400, 'x') + "TAILMARK\r\n");
  Open(sandbox.Folder() / "before.c");
  QTimer::singleShot(0, [] {
    ModalDialog()
        ->findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kOk))
        ->click();
  });
  Command(editor::kEditorOptions);
  const fs::path options = StoredOptionsFile(sandbox.Folder());
  ASSERT_FALSE(options.empty());
  std::string text = ReadFile(options);
  text.insert(text.find("[EditorOptions]") + 15, "\nFont=Liberation Mono,-13");
  WriteFile(options, text);
  QWidget other;  // the options are read again when the editor comes to the front
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EditorWindow()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(EditorWindow()));
  Open(sandbox.Folder() / "after.c");
  PrintToPdf(sandbox.Folder() / "chosen.pdf", [this](int id) { Command(id); });
  const std::string printed = PdfText(sandbox.Folder() / "chosen.pdf");
  EXPECT_THAT(printed, testing::Not(testing::HasSubstr("TAILMARK")));
  EXPECT_THAT(printed, testing::HasSubstr(std::string(60, 'x')));
  EXPECT_THAT(printed, testing::Not(testing::HasSubstr(std::string(120, 'x'))));
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, TheContextMenuOpensAnIncludedFileOrSaysItIsMissing) {
  WriteFile("s.c", "#include \"s_part.h\"\r\n#include <gone.h>\r\n");
  WriteFile("s_part.h", "int part;\r\n");
  QAbstractScrollArea& view = Open(sandbox.Folder() / "s.c");
  const auto openFromMenu = [&] {
    QTimer::singleShot(0, [] {
      QWidget* popup = QApplication::activePopupWidget();
      ASSERT_NE(popup, nullptr);
      auto* item =
          popup->findChild<QAction*>(QString("command%1").arg(editor::kOpenIncludeCommand));
      ASSERT_NE(item, nullptr);
      platform::ui::SaveScreenshot(*popup, "editor-include-menu");
      popup->close();
      item->trigger();
    });
    emit view.customContextMenuRequested(QPoint(10, 5));
  };
  openFromMenu();
  QMdiArea* area = EditorWindow()->findChild<QMdiArea*>();
  EXPECT_EQ(area->currentSubWindow()->windowTitle(), "s_part.h");

  area->setActiveSubWindow(area->subWindowList().front());
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Down);
  test::ScriptedMessenger messenger;
  openFromMenu();
  ASSERT_EQ(messenger.asked.size(), 1u);
  EXPECT_NE(messenger.asked[0].text.find("gone.h"), std::string::npos);
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST_F(EditorWindowTest, ASecondWindowOnAFileClosesWithoutAskingAndTheFileStays) {
  WriteFile("u.c", "one\r\n");
  QAbstractScrollArea& first = Open(sandbox.Folder() / "u.c");
  QTest::keyClicks(&first, "x");
  Command(editor::kNewWindow);  // new window
  QMdiArea* area = EditorWindow()->findChild<QMdiArea*>();
  ASSERT_EQ(area->subWindowList().size(), 2);
  QMdiSubWindow* second = area->currentSubWindow();
  {
    test::ScriptedMessenger messenger;
    EXPECT_TRUE(second->close());
    EXPECT_TRUE(messenger.asked.empty());
  }
  QApplication::processEvents();
  ASSERT_EQ(area->subWindowList().size(), 1);
  area->setActiveSubWindow(area->subWindowList().front());
  Command(editor::kFileSave);  // the document, with its edit, is still there
  EXPECT_EQ(ReadFile("u.c"), "xone\r\n");
}

}  // namespace
}  // namespace kavolt
