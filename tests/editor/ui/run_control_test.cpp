// A script run from the core pauses at a breakpoint in the editor, steps and runs on.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/script/script_error.h"
#include "platform/ui/screenshots.h"
#include "support/scripted_messenger.h"
#include "support/session_test.h"

namespace kavolt {
namespace {

namespace fs = std::filesystem;

enum : int {
  kToggleBreakpoint = 60706,
  kGo = 41746,
  kStepInto = 41749,
  kStepOver = 41748,
  kStop = 41751,
  kFileClose = 57602,
};

QMainWindow* EditorWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "CodeEditMainFrame" && widget->isVisible())
      return dynamic_cast<QMainWindow*>(widget);
  }
  return nullptr;
}

class RunControlTest : public test::SessionTest {
 protected:
  RunControlTest() {
    test::WriteFile(script,
                    "type one;\n\ntype two;\nrun.section(, Sub);\ntype four;\n[Sub]\ntype sub;\n");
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
    Command(kToggleBreakpoint);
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
      if (window == nullptr || !Action(kGo)->isEnabled()) {  // not paused yet
        repeat();
        return;
      }
      const int command = steps[(*next)++]();
      Command(command);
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
        EXPECT_FALSE(EditorWindow()->close());  // refused while paused
        Command(kFileClose);                    // so is the paused view's close
        EXPECT_EQ(EditorWindow()->findChildren<QAbstractScrollArea*>("sourceView").size(), 1);
        if (platform::ui::ScreenshotsWanted())
          platform::ui::SaveScreenshot(*EditorWindow(), "editor-paused");
        return kStepOver;
      },
      [&] {
        EXPECT_EQ(Printed(), "one\ntwo\n");
        return kStepInto;  // into the section
      },
      [&] {
        EXPECT_EQ(Printed(), "one\ntwo\n");
        // The pause inside the section, and the section that the script called.
        auto* stack = EditorWindow()->findChild<QListWidget*>("callStackList");
        EXPECT_NE(stack, nullptr);
        if (stack != nullptr && stack->count() == 2) {
          EXPECT_EQ(stack->item(0)->text().toStdString(), script.string() + "(7)");
          EXPECT_EQ(stack->item(1)->text().toStdString(), "Sub - " + script.string() + "(4)");
        } else {
          ADD_FAILURE() << "the call stack lists no two frames";
        }
        if (platform::ui::ScreenshotsWanted())
          platform::ui::SaveScreenshot(*EditorWindow(), "editor-paused-in-section");
        return kGo;
      },
  });
  EXPECT_EQ(error, "");
  EXPECT_EQ(Printed(), "one\ntwo\nsub\nfour\n");
  EXPECT_FALSE(Action(kGo)->isEnabled());
}

TEST_F(RunControlTest, StopEndsTheRunAndABreakpointNeverReachedDoesNothing) {
  QAbstractScrollArea& view = Open();
  BreakAt(view, 2);
  log.str("");
  EXPECT_THAT(RunWith({[] { return kStop; }}), testing::HasSubstr("stopped by the user"));
  EXPECT_EQ(Printed(), "one\n");
  // Off the breakpoint, and one on a section's header, which no statement reaches.
  BreakAt(view, 2);
  BreakAt(view, 5);
  log.str("");
  core.Script().RunFile(script);
  EXPECT_EQ(Printed(), "one\ntwo\nsub\nfour\n");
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
    return kGo;
  }});
  EXPECT_EQ(error, "");
  EXPECT_EQ(pausedAt, (sandbox.Folder() / "steps.kgs").string() + "(7)");
  EXPECT_EQ(Printed(), "a\nb\nsub\n");
}

// While a run waits in the editor, the command pane runs nothing, and the workspace and build
// commands are disabled.
TEST_F(RunControlTest, APausedRunKeepsCommandsAndTheWorkspaceAlone) {
  QAbstractScrollArea& view = Open();
  BreakAt(view, 2);
  log.str("");
  const std::string error = RunWith({[&] {
    for (const int id : {32873, 32874, 41742, 41744}) EXPECT_FALSE(Action(id)->isEnabled()) << id;
    Command(32859);  // the command pane
    auto* edit = EditorWindow()->findChild<QPlainTextEdit*>("commandEdit");
    EXPECT_NE(edit, nullptr);
    if (edit != nullptr) {
      test::ScriptedMessenger messenger;
      edit->setPlainText("type inside");
      edit->moveCursor(QTextCursor::End);
      QTest::keyClick(edit, Qt::Key_Return);
      EXPECT_EQ(messenger.asked.size(), 1u);
    }
    return kGo;
  }});
  EXPECT_EQ(error, "");
  EXPECT_EQ(Printed(), "one\ntwo\nsub\nfour\n");  // nothing of the command
  EXPECT_TRUE(Action(32873)->isEnabled());
}

}  // namespace
}  // namespace kavolt
