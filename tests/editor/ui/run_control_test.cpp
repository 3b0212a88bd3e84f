// A script run from the core pauses at a breakpoint in the editor, steps and runs on.
#include "abi/run_control.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <functional>

#include "core/core.h"
#include "core/editor/editor_host.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "editor/commands.h"
#include "platform/ui/screenshots.h"
#include "support/editor_idle.h"
#include "support/scripted_messenger.h"
#include "support/session_test.h"

namespace kavolt {
namespace {

namespace fs = std::filesystem;

QMainWindow* EditorWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "CodeEditMainFrame" && widget->isVisible())
      return dynamic_cast<QMainWindow*>(widget);
  }
  return nullptr;
}

// The rows at the top of a value tree: name and value.
std::vector<std::pair<std::string, std::string>> TopRows(const char* tree) {
  std::vector<std::pair<std::string, std::string>> rows;
  auto* widget = EditorWindow()->findChild<QTreeWidget*>(tree);
  if (widget == nullptr) return rows;
  for (int i = 0; i < widget->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = widget->topLevelItem(i);
    rows.emplace_back(item->text(0).toStdString(), item->text(1).toStdString());
  }
  return rows;
}

// Types an expression into the watch pane's empty row, as a double click and the keys do.
void AddWatch(const QString& expression) {
  auto* watch = EditorWindow()->findChild<QTreeWidget*>("watchTree");
  ASSERT_NE(watch, nullptr);
  QTreeWidgetItem* input = watch->topLevelItem(watch->topLevelItemCount() - 1);
  ASSERT_TRUE(input->text(0).isEmpty());
  QApplication::processEvents();  // laid out
  const QPoint at = watch->visualItemRect(input).center();
  QTest::mouseClick(watch->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(watch->viewport(), Qt::LeftButton, {}, at);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor != nullptr && watch->isAncestorOf(editor));
  QTest::keyClicks(editor, expression);
  const int rows = watch->topLevelItemCount();
  QTest::keyClick(editor, Qt::Key_Return);
  // The pane evaluates the new entry, and adds an empty row, once its editor has closed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch->topLevelItemCount() > rows; }));
}

// The tip that hovering at the caret of the view shows.
std::string TipAtCaret(QAbstractScrollArea& view) {
  QToolTip::hideText();
  static_cast<void>(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000));
  const QRect caret = view.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const QPoint at(caret.left() + 2, caret.center().y());
  QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
  QApplication::sendEvent(view.viewport(), &help);
  return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
}

class RunControlTest : public test::SessionTest {
 protected:
  RunControlTest() {
    test::WriteFile(
        script, "type one;\n\ntype two;\nrun.section(, Sub, x);\ntype four;\n[Sub]\ntype sub;\n");
  }
  void TearDown() override {
    if (QMainWindow* window = EditorWindow()) {
      test::ScriptedMessenger discard({1});
      window->close();
    }
    QApplication::processEvents();
  }

  QAbstractScrollArea& Open() {
    Run("editor.open(" + script.string() + ")");
    EditorWindow()->resize(800, 500);
    QApplication::processEvents();
    QAbstractScrollArea& view =
        *EditorWindow()->findChildren<QAbstractScrollArea*>("sourceView").back();
    view.setFocus();
    return view;
  }

  // Puts a breakpoint on the line (from 0) of the open script.
  void BreakAt(QAbstractScrollArea& view, int line) {
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < line; ++i) QTest::keyClick(&view, Qt::Key_Down);
    Command(editor::kToggleBreakpointCommand);
  }

  QAction* Action(int id) {
    return EditorWindow()->findChild<QAction*>(QString("command%1").arg(id));
  }
  void Command(int id) { Action(id)->trigger(); }

  // Runs the script; at each pause the next step looks at the window and answers a command. The
  // answer is the message of the error that ended the run, if one did.
  std::string RunWith(std::vector<std::function<int()>> steps) {
    auto next = std::make_shared<std::size_t>(0);
    auto poll = std::make_shared<std::function<void()>>();
    // The timers hold the poll weakly, so that it ends with this run.
    const std::weak_ptr<std::function<void()>> again = poll;
    const auto repeat = [again] {
      if (const auto strong = again.lock())
        QTimer::singleShot(5, [again] {
          if (const auto p = again.lock()) (*p)();
        });
    };
    *poll = [this, steps, next, repeat] {
      QMainWindow* window = EditorWindow();
      if (*next >= steps.size()) return;
      if (window == nullptr || !Action(editor::kGoCommand)->isEnabled()) {  // not paused yet
        repeat();
        return;
      }
      const int command = steps[(*next)++]();
      if (command != 0) Command(command);
      repeat();
    };
    QTimer::singleShot(0, *poll);
    std::string error;
    try {
      core.Script().RunFile(script);
    } catch (const core::ScriptError& failure) {
      error = failure.what();
    }
    EXPECT_EQ(*next, steps.size()) << "paused fewer times than expected";
    return error;
  }

  // Runs the script; each pause gets the command that `paused` answers for it, by its number
  // from 0. The answer is the number of pauses.
  int RunCountingPauses(const std::function<int(int)>& paused) {
    int pauses = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (EditorWindow() != nullptr && Action(editor::kGoCommand)->isEnabled())
        Command(paused(pauses++));
    });
    poll.start();
    try {
      core.Script().RunFile(script);
    } catch (const core::ScriptError& failure) {
      ADD_FAILURE() << failure.what();
    }
    return pauses;
  }

  std::string OutputPane() {
    const auto* pane = EditorWindow()->findChild<QPlainTextEdit*>("outputEdit");
    return pane != nullptr ? pane->toPlainText().toStdString() : std::string();
  }

  std::string Printed() { return log.str(); }

  fs::path script = sandbox.Folder() / "steps.kgs";
};

TEST_F(RunControlTest, PausesAtABreakpointStepsAndRunsOn) {
  QAbstractScrollArea& view = Open();
  BreakAt(view, 1);  // blank: takes no breakpoint
  BreakAt(view, 2);
  log.str("");
  const std::string error = RunWith({
      [&] {
        EXPECT_EQ(Printed(), "one\n");
        // The core is busy running the script: the link refuses to close the editor, and its
        // idle pass goes on until the core's stop byte is set.
        const abi::EditorLinkTable* link = core.Editor().Link();
        EXPECT_NE(link, nullptr);
        if (link != nullptr) {
          test::ScriptedMessenger told;
          EXPECT_EQ(link->closeEditor(link->self), 0);
          EXPECT_EQ(told.asked.size(), 1u);
          EXPECT_EQ(link->idleWhileRunning(link->self, 1, 0), 1);
          core.Editor().SetStop(true);
          EXPECT_EQ(link->idleWhileRunning(link->self, 0, 0), 0);
          core.Editor().SetStop(false);
          // Nor does the core close the paused file.
          EXPECT_EQ(link->closeFile(link->self, script.string().c_str()), 0);
          EXPECT_EQ(link->saveAndCloseFile(link->self, script.string().c_str()), 0);
        }
        {
          test::ScriptedMessenger told;
          EXPECT_FALSE(EditorWindow()->close());  // refused while paused, and says why
          EXPECT_EQ(told.asked.size(), 1u);
        }
        {
          test::ScriptedMessenger told;
          Command(editor::kFileClose);  // so is the paused view's close, and Close All's, in words
          EXPECT_EQ(told.asked.size(), 1u);
        }
        EXPECT_EQ(EditorWindow()->findChildren<QAbstractScrollArea*>("sourceView").size(), 1);
        Command(editor::kCloseAllWindows);
        QApplication::processEvents();
        EXPECT_EQ(EditorWindow()->findChildren<QAbstractScrollArea*>("sourceView").size(), 1);
        if (platform::ui::ScreenshotsWanted())
          platform::ui::SaveScreenshot(*EditorWindow(), "editor-paused");
        return editor::kStepOverCommand;
      },
      [&] {
        EXPECT_EQ(Printed(), "one\ntwo\n");
        return editor::kStepIntoCommand;  // into the section
      },
      [&] {
        EXPECT_EQ(Printed(), "one\ntwo\n");
        // The pause inside the section, and the section that the script called.
        auto* stack = EditorWindow()->findChild<QListWidget*>("callStackList");
        EXPECT_NE(stack, nullptr);
        if (stack != nullptr && stack->count() == 2) {
          EXPECT_EQ(stack->item(0)->text().toStdString(), "Sub - " + script.string() + "(7)");
          EXPECT_EQ(stack->item(1)->text().toStdString(), script.string() + "(4)");
        } else {
          ADD_FAILURE() << "the call stack lists no two frames";
        }
        // The section's frame has its argument; a double click on its caller shows the caller's.
        using Row = std::pair<std::string, std::string>;
        EXPECT_THAT(TopRows("variablesTree"), testing::Contains(Row{"%1", "x"}));
        if (stack != nullptr && stack->count() == 2) {
          QApplication::processEvents();
          const QRect caller = stack->visualItemRect(stack->item(1));
          QTest::mouseClick(stack->viewport(), Qt::LeftButton, {}, caller.center());
          QTest::mouseDClick(stack->viewport(), Qt::LeftButton, {}, caller.center());
          EXPECT_THAT(TopRows("variablesTree"), testing::Not(testing::Contains(Row{"%1", "x"})));
        }
        if (platform::ui::ScreenshotsWanted())
          platform::ui::SaveScreenshot(*EditorWindow(), "editor-paused-in-section");
        return editor::kGoCommand;
      },
  });
  EXPECT_EQ(error, "");
  EXPECT_EQ(Printed(), "one\ntwo\nsub\nfour\n");
  EXPECT_FALSE(Action(editor::kGoCommand)->isEnabled());
  const abi::EditorLinkTable* link = core.Editor().Link();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->idleWhileRunning(link->self, 0, 0), 1);
  EXPECT_EQ(link->closeEditor(link->self), 1);  // nothing runs now, and nothing is modified
  EXPECT_EQ(EditorWindow(), nullptr);
}

TEST_F(RunControlTest, StopEndsTheRunAndABreakpointNeverReachedDoesNothing) {
  QAbstractScrollArea& view = Open();
  BreakAt(view, 2);
  log.str("");
  EXPECT_THAT(RunWith({[] { return editor::kStopCommand; }}),
              testing::HasSubstr("stopped by the user"));
  EXPECT_EQ(Printed(), "one\n");
  // Off the breakpoint, and one on a section's header, which no statement reaches.
  BreakAt(view, 2);
  BreakAt(view, 5);
  log.str("");
  core.Script().RunFile(script);
  EXPECT_EQ(Printed(), "one\ntwo\nsub\nfour\n");
}

// Stop the Running Script ends a paused run at once; an Exit refused during the run is carried
// out when the run has ended, as the refusal says.
TEST_F(RunControlTest, StopTheRunningScriptEndsAPausedRunAndAnExitWaitsForTheEnd) {
  QAbstractScrollArea& view = Open();
  BreakAt(view, 2);
  log.str("");
  std::size_t told = 0;
  const std::string error = RunWith({[&] {
    test::ScriptedMessenger messenger;
    Command(editor::kAppExit);
    told = messenger.asked.size();
    EXPECT_NE(EditorWindow(), nullptr);
    EXPECT_TRUE(Action(editor::kStopRunningScript)->isEnabled());
    return editor::kStopRunningScript;
  }});
  EXPECT_THAT(error, testing::HasSubstr("stopped by the user"));
  EXPECT_EQ(told, 1u);
  EXPECT_EQ(Printed(), "one\n");
  test::RunEditorIdle();
  QApplication::processEvents();
  EXPECT_EQ(EditorWindow(), nullptr);
}

// The editor's window going while a run waits in it lets the run go on to its end.
TEST_F(RunControlTest, AWindowThatGoesWhilePausedLetsTheRunGoOn) {
  QAbstractScrollArea& view = Open();
  BreakAt(view, 2);
  log.str("");
  const std::string error = RunWith({[] {
    delete EditorWindow();
    return 0;
  }});
  EXPECT_EQ(error, "");
  EXPECT_EQ(Printed(), "one\ntwo\nsub\nfour\n");
  EXPECT_EQ(EditorWindow(), nullptr);
}

// A file whose view holds edits that are not saved runs as it is on disk: the output pane says so
// before the run, and no breakpoint of the edited text pauses it. A view edited during a pause no
// longer shows the text that runs, and the step does not pause in it.
TEST_F(RunControlTest, AViewThatHoldsAnotherTextThanTheOneThatRunsShowsNoneOfItsLines) {
  QAbstractScrollArea& view = Open();
  BreakAt(view, 2);
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClicks(&view, "type zero;");
  QTest::keyClick(&view, Qt::Key_Return);  // the breakpoint moves down with its line
  log.str("");
  EXPECT_EQ(RunCountingPauses([](int) { return editor::kGoCommand; }), 0);
  EXPECT_EQ(Printed(), "one\ntwo\nsub\nfour\n");
  EXPECT_THAT(OutputPane(), testing::HasSubstr(script.string() + ": the copy on disk runs"));

  Command(editor::kFileSave);
  log.str("");
  const int pauses = RunCountingPauses([&](int) {
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&view, "x");
    return editor::kStepOverCommand;
  });
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(Printed(), "zero\none\ntwo\nsub\nfour\n");
  EXPECT_THAT(OutputPane(), testing::HasSubstr(script.string() + ": edited during the run"));
}

// Esc typed while a file that is not open runs asks for a break: the next statement in an open
// file pauses, breakpoint or not.
TEST_F(RunControlTest, EscDuringARunPausesInTheNextOpenFile) {
  Open();
  const fs::path caller = sandbox.Folder() / "caller.kgs";
  test::WriteFile(caller, "type a;\ntype b;\nrun.section(" + script.string() + ", Sub);\n");
  QApplication::postEvent(EditorWindow(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
  log.str("");
  std::string pausedAt;
  script = caller;
  const std::string error = RunWith({[&] {
    pausedAt =
        EditorWindow()->findChild<QListWidget*>("callStackList")->item(0)->text().toStdString();
    return editor::kGoCommand;
  }});
  EXPECT_EQ(error, "");
  EXPECT_EQ(pausedAt, "Sub - " + (sandbox.Folder() / "steps.kgs").string() + "(7)");
  EXPECT_EQ(Printed(), "a\nb\nsub\n");
}

// Break during a long loop without breakpoints pauses it in the loop, however seldom the run
// looks at the window's input.
TEST_F(RunControlTest, BreakPausesALongLoop) {
  test::WriteFile(script, "for (i = 1; i <= 100000000; i += 1) { m = i }\n");
  Open();
  log.str("");
  QTimer::singleShot(50, [this] { Command(editor::kBreakCommand); });
  EXPECT_THAT(RunWith({[] { return editor::kStopCommand; }}),
              testing::HasSubstr("stopped by the user"));
  EXPECT_LT(Number("m"), 100000000);
}

// While a run waits in the editor, the command pane, Run Selection and Run as Script run
// nothing, and the workspace and build commands are disabled.
TEST_F(RunControlTest, APausedRunKeepsCommandsAndTheWorkspaceAlone) {
  const fs::path text = sandbox.Folder() / "notes.txt";
  test::WriteFile(text, "type from the text\n");
  Run("editor.open(" + text.string() + ")");
  QAbstractScrollArea& view = Open();
  BreakAt(view, 2);
  log.str("");
  const std::string error = RunWith({[&] {
    for (const int id : {41756, 32841}) {
      auto* area = EditorWindow()->findChild<QMdiArea*>();
      for (QMdiSubWindow* frame : area->subWindowList()) {
        const bool wanted = frame->windowTitle().startsWith(id == 32841 ? "notes" : "steps");
        if (wanted) area->setActiveSubWindow(frame);
      }
      QAbstractScrollArea* active =
          area->activeSubWindow()->findChild<QAbstractScrollArea*>("sourceView");
      active->setFocus();
      QTest::keyClick(active, Qt::Key_Home, Qt::ControlModifier);
      QTest::keyClick(active, Qt::Key_Down, Qt::ShiftModifier);
      test::ScriptedMessenger told;
      Command(id);
      EXPECT_EQ(told.asked.size(), 1u) << id;
    }
    for (const int id : {32873, 32874, 41742, 41744}) EXPECT_FALSE(Action(id)->isEnabled()) << id;
    Command(editor::kShowCommandPane);  // the command pane
    auto* edit = EditorWindow()->findChild<QPlainTextEdit*>("commandEdit");
    EXPECT_NE(edit, nullptr);
    if (edit != nullptr) {
      test::ScriptedMessenger messenger;
      edit->setPlainText("type inside");
      edit->moveCursor(QTextCursor::End);
      QTest::keyClick(edit, Qt::Key_Return);
      EXPECT_EQ(messenger.asked.size(), 1u);
    }
    return editor::kGoCommand;
  }});
  EXPECT_EQ(error, "");
  EXPECT_EQ(Printed(), "one\ntwo\nsub\nfour\n");  // nothing of the command
  test::RunEditorIdle();
  EXPECT_TRUE(Action(editor::kNewWorkspace)->isEnabled());
}

TEST_F(RunControlTest, APausedRunShowsItsFrameVariablesWatchesAndTips) {
  test::WriteFile(script,
                  "%A = hello world\nnewsheet Data1 A B\nData1_B[1] = 1\nData1_B[2] = 4\n"
                  "Data1_B[3] = 9\nn = 3\ntype $(n)\nn = 4\ntype done\n");
  QAbstractScrollArea& view = Open();
  BreakAt(view, 6);
  EXPECT_EQ(TipAtCaret(view), "");  // no tips while nothing is paused
  log.str("");
  const std::string error = RunWith({
      [&] {
        auto* stack = EditorWindow()->findChild<QListWidget*>("callStackList");
        EXPECT_EQ(stack->count(), 1);
        if (stack->count() == 1) {
          EXPECT_EQ(stack->item(0)->text().toStdString(), script.string() + "(7)");
        }
        const auto variables = TopRows("variablesTree");
        EXPECT_THAT(variables,
                    testing::Contains(std::pair<std::string, std::string>("%A", "hello world")));
        EXPECT_THAT(variables, testing::Contains(std::pair<std::string, std::string>("n", "3")));
        EXPECT_THAT(variables,
                    testing::Contains(std::pair<std::string, std::string>("Data1_B", "1, 4, 9")));
        // A dataset opens into its rows.
        auto* tree = EditorWindow()->findChild<QTreeWidget*>("variablesTree");
        const auto rows = tree->findItems("Data1_B", Qt::MatchExactly);
        EXPECT_EQ(rows.size(), 1);
        if (rows.size() == 1 && rows[0]->childCount() == 3) {
          EXPECT_EQ(rows[0]->child(2)->text(0).toStdString(), "[3]");
          EXPECT_EQ(rows[0]->child(2)->text(1).toStdString(), "9");
        } else {
          ADD_FAILURE() << "the dataset shows no three rows";
        }
        AddWatch("%A");
        AddWatch("Data1_B");
        AddWatch("n*2");
        AddWatch("1 +");  // does not evaluate
        using Row = std::pair<std::string, std::string>;
        EXPECT_EQ(TopRows("watchTree"), (std::vector<Row>{{"%A", "hello world"},
                                                          {"Data1_B", "1, 4, 9"},
                                                          {"n*2", "6"},
                                                          {"1 +", "cannot evaluate 1 +"},
                                                          {"", ""}}));
        // However narrow the pane, a value is shown whole.
        auto* watchTree = EditorWindow()->findChild<QTreeWidget*>("watchTree");
        watchTree->resize(120, watchTree->height());
        QApplication::processEvents();
        const int valueWidth = watchTree->header()->sectionSize(1);
        EXPECT_GE(valueWidth, watchTree->fontMetrics().horizontalAdvance("cannot evaluate 1 +"));
        // Delete takes an entry but not the input row; Ctrl+V adds the clipboard's text, and
        // nothing when it holds none.
        auto* watch = EditorWindow()->findChild<QTreeWidget*>("watchTree");
        watch->setFocus();
        watch->setCurrentItem(watch->topLevelItem(4));
        QTest::keyClick(watch, Qt::Key_Delete);
        watch->setCurrentItem(watch->topLevelItem(3));
        QTest::keyClick(watch, Qt::Key_Delete);
        QApplication::clipboard()->clear();
        QTest::keyClick(watch, Qt::Key_V, Qt::ControlModifier);
        QApplication::clipboard()->setText("n");
        QTest::keyClick(watch, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(TopRows("watchTree"), (std::vector<Row>{{"%A", "hello world"},
                                                          {"Data1_B", "1, 4, 9"},
                                                          {"n*2", "6"},
                                                          {"n", "3"},
                                                          {"", ""}}));
        // The caret stands at the paused line; over the n of "type $(n)".
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Home);
        for (int i = 0; i < 7; ++i) QTest::keyClick(&view, Qt::Key_Right);
        EXPECT_EQ(TipAtCaret(view), "n = 3");
        if (platform::ui::ScreenshotsWanted())
          platform::ui::SaveScreenshot(*EditorWindow(), "editor-paused-with-values");
        return editor::kStepOverCommand;
      },
      [&] {
        EXPECT_EQ(Printed(), "3\n");  // one statement on
        using Row = std::pair<std::string, std::string>;
        EXPECT_THAT(TopRows("watchTree"), testing::Contains(Row{"n*2", "6"}));
        return editor::kStepOverCommand;
      },
      [&] {
        using Row = std::pair<std::string, std::string>;
        EXPECT_THAT(TopRows("watchTree"), testing::Contains(Row{"n*2", "8"}));
        EXPECT_THAT(TopRows("variablesTree"), testing::Contains(Row{"n", "4"}));
        return editor::kGoCommand;
      },
  });
  EXPECT_EQ(error, "");
  EXPECT_EQ(Printed(), "3\ndone\n");
  EXPECT_EQ(EditorWindow()->findChild<QListWidget*>("callStackList")->count(), 0);
  // The values went with the run; the watch keeps its expressions.
  using Row = std::pair<std::string, std::string>;
  EXPECT_TRUE(TopRows("variablesTree").empty());
  EXPECT_EQ(TopRows("watchTree"),
            (std::vector<Row>{{"%A", ""}, {"Data1_B", ""}, {"n*2", ""}, {"n", ""}, {"", ""}}));
  EXPECT_EQ(TipAtCaret(view), "");
}

// The selected lines, the section at the caret and a text file run from the editor, in the core.
TEST_F(RunControlTest, RunsTheSelectionTheSectionAtTheCaretAndATextFile) {
  QAbstractScrollArea& view = Open();
  EXPECT_FALSE(Action(editor::kRunSelection)->isEnabled());  // nothing selected
  // Lines 3 and 4, the selection ending at the start of line 5.
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_Down);
  QTest::keyClick(&view, Qt::Key_Down);
  QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_TRUE(Action(editor::kRunSelection)->isEnabled());
  log.str("");
  Command(editor::kRunSelection);
  EXPECT_EQ(Printed(), "two\n");
  EXPECT_EQ(test::ReadFile(sandbox.Folder() / "user" / "codeedit_selection.kgs"),
            "type two;\r\nrun.section(, Sub, x);\r\n");

  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  {
    test::ScriptedMessenger answers({0});
    Command(editor::kRunSection);  // not on a section's header
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_THAT(answers.asked[0].text, testing::HasSubstr("[Name]"));
  }
  for (int i = 0; i < 5; ++i) QTest::keyClick(&view, Qt::Key_Down);
  log.str("");
  Command(editor::kRunSection);
  EXPECT_EQ(Printed(), "sub\n");

  BreakAt(view, 0);
  // An idle pass updates the commands.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Action(editor::kRemoveAllBreakpoints)->isEnabled(); }));
  Command(editor::kRemoveAllBreakpoints);
  log.str("");
  core.Script().RunFile(script);  // no breakpoint is left to pause at
  EXPECT_EQ(Printed(), "one\ntwo\nsub\nfour\n");

  // With the debugger switched off a breakpoint does not pause.
  EXPECT_TRUE(Action(editor::kSwitchDebugger)->isChecked());
  Command(editor::kSwitchDebugger);
  BreakAt(view, 0);
  log.str("");
  core.Script().RunFile(script);
  EXPECT_EQ(Printed(), "one\ntwo\nsub\nfour\n");
  Command(editor::kSwitchDebugger);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Action(editor::kSwitchDebugger)->isChecked(); }));

  const fs::path text = sandbox.Folder() / "notes.txt";
  test::WriteFile(text, "type a\ntype b\n");
  Run("editor.open(" + text.string() + ")");
  QApplication::processEvents();
  log.str("");
  Command(editor::kRunAsScript);
  EXPECT_EQ(Printed(), "a\nb\n");
}

}  // namespace
}  // namespace kavolt
