// The editor's output, command and workspace panes and find in files, through the core.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include "core/editor/editor_host.h"
#include "core/editor/editor_services.h"
#include "coreutil/progress.h"
#include "editor/commands.h"
#include "editor/dialogs/find_in_files_dialog.h"
#include "editor/dialogs/new_file_dialog.h"
#include "editor/frame/frame_layout.h"
#include "platform/forms/presenter.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"
#include "support/editor_idle.h"
#include "support/scripted_messenger.h"
#include "support/session_test.h"

namespace kavolt {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

QMainWindow* EditorWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "CodeEditMainFrame" && widget->isVisible())
      return dynamic_cast<QMainWindow*>(widget);
  }
  return nullptr;
}

std::string PositionText() {
  for (QLabel* label : EditorWindow()->findChildren<QLabel*>()) {
    if (label->text().startsWith("Ln")) return label->text().toStdString();
  }
  return {};
}

std::vector<std::string> Lines(const QPlainTextEdit& edit) {
  std::vector<std::string> lines;
  for (const QString& line : edit.toPlainText().split('\n')) lines.push_back(line.toStdString());
  return lines;
}

// The children of an item, by their texts.
std::vector<std::string> ChildTexts(const QTreeWidgetItem* item) {
  std::vector<std::string> texts;
  for (int i = 0; i < item->childCount(); ++i)
    texts.push_back(item->child(i)->text(0).toStdString());
  return texts;
}

// Types into an editable combo box of a dialog, over what it shows.
void Type(QWidget& dialog, int id, const QString& text) {
  auto* combo = dialog.findChild<QComboBox*>(platform::ui::ControlName(id));
  ASSERT_NE(combo, nullptr) << id;
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), text);
}

class WorkPanesTest : public test::SessionTest {
 protected:
  void TearDown() override {
    if (QMainWindow* window = EditorWindow()) {
      test::ScriptedMessenger discard({1});
      window->close();
    }
    QApplication::processEvents();
  }

  void Open(const fs::path& file) {
    Run("editor.open(" + file.string() + ")");
    ASSERT_NE(EditorWindow(), nullptr);
    EditorWindow()->resize(900, 640);
    QApplication::processEvents();
    test::RunEditorIdle();
  }

  QAction* Action(int id) {
    return EditorWindow()->findChild<QAction*>(QString("command%1").arg(id));
  }
  void Command(int id) { Action(id)->trigger(); }
  template <class T>
  T& Child(const char* name) {
    T* child = EditorWindow()->findChild<T*>(name);
    if (child == nullptr) throw std::runtime_error(std::string("no ") + name);
    return *child;
  }
  void Show(int toggle) {
    if (!Action(toggle)->isChecked()) Command(toggle);
    QApplication::processEvents();
  }

  // Double clicks the first line of the output that starts with the text.
  void DoubleClickLine(QPlainTextEdit& edit, const QString& start) {
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
      if (!block.text().startsWith(start)) continue;
      QTextCursor cursor(block);
      edit.setTextCursor(cursor);
      edit.ensureCursorVisible();
      const QPoint point = edit.cursorRect(cursor).center() + QPoint(2, 0);
      QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, point);
      QApplication::processEvents();
      return;
    }
    ADD_FAILURE() << "no line " << start.toStdString();
  }

  // Runs the command, whose modal file dialog is answered with the file.
  void WithFile(int id, const fs::path& file) {
    QTimer::singleShot(0, [file] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(QString::fromStdString(file.string()));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    Command(id);
    QApplication::processEvents();
  }

  fs::path folder = sandbox.Folder() / "tree";
};

TEST_F(WorkPanesTest, FindInFilesEndsOverALinkLoopListsEachHitOnceAndOpensIt) {
  WriteFile(folder / "a.c", "int needle;\nint other;\n");
  WriteFile(folder / "sub" / "b.c", "x\n  Needle here\n");
  WriteFile(folder / "sub" / "c.txt", "needle, but not a source\n");
  fs::create_directory_symlink(folder, folder / "sub" / "back");  // leads back: a loop
  WriteFile(sandbox.Folder() / "start.c", "int start;\n");
  Open(sandbox.Folder() / "start.c");

  const QString path = QString::fromStdString(folder.string());
  QTimer::singleShot(0, [path] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    Type(*dialog, editor::kFindInFilesText, "needle");
    Type(*dialog, editor::kFindInFilesTypes, "*.c;*.h");
    Type(*dialog, editor::kFindInFilesFolder, path + "/");
    dialog->findChild<QCheckBox*>(platform::ui::ControlName(editor::kFindInFilesSubfolders))
        ->click();
    dialog->findChild<QPushButton*>(platform::ui::ControlName(editor::kFindInFilesFind))->click();
  });
  Command(editor::kFindInFilesCommand);
  QApplication::processEvents();

  auto& output = Child<QPlainTextEdit>("outputEdit");
  const std::string a = (folder / "a.c").string(), b = (folder / "sub" / "b.c").string();
  EXPECT_EQ(Lines(output),
            (std::vector<std::string>{"Searching for 'needle'...", a + "(1): int needle;",
                                      b + "(2):   Needle here", "2 occurrence(s) found.", ""}));
  if (platform::ui::ScreenshotsWanted())
    platform::ui::SaveScreenshot(*EditorWindow(), "editor-output");

  DoubleClickLine(output, QString::fromStdString(b));
  EXPECT_EQ(EditorWindow()->findChildren<QWidget*>("sourceView").size(), 2);
  EXPECT_EQ(PositionText(), "Ln 2, Col 1");

  // A line that names a missing file or a folder opens nothing.
  output.setPlainText(QString::fromStdString((folder / "gone.c").string() + "(3): x\n" +
                                             folder.string() + "(1): y\n"));
  DoubleClickLine(output, QString::fromStdString((folder / "gone.c").string()));
  DoubleClickLine(output, QString::fromStdString(folder.string() + "(1)"));
  EXPECT_EQ(EditorWindow()->findChildren<QWidget*>("sourceView").size(), 2);

  // Esc, pressed once the search has begun, ends the walk at the next folder.
  QMetaObject::Connection started =
      QObject::connect(&output, &QPlainTextEdit::textChanged, [&output] {
        if (!output.toPlainText().startsWith("Searching")) return;
        QCoreApplication::postEvent(&output, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
      });
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(platform::ui::ControlName(editor::kFindInFilesFind))->click();
  });
  Command(editor::kFindInFilesCommand);
  QObject::disconnect(started);
  EXPECT_EQ(Lines(output),
            (std::vector<std::string>{"Searching for 'needle'...", a + "(1): int needle;",
                                      "1 occurrence(s) found.", ""}));

  // The dialog remembers the folder without its trailing slash.
  QTimer::singleShot(0, [path] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QComboBox*>(platform::ui::ControlName(editor::kFindInFilesFolder))
                  ->currentText(),
              path);
    EXPECT_TRUE(
        dialog->findChild<QCheckBox*>(platform::ui::ControlName(editor::kFindInFilesSubfolders))
            ->isChecked());
    Type(*dialog, editor::kFindInFilesText, "absent");
    dialog->findChild<QCheckBox*>(platform::ui::ControlName(editor::kFindInFilesSubfolders))
        ->click();
    dialog->findChild<QPushButton*>(platform::ui::ControlName(editor::kFindInFilesFind))->click();
  });
  Command(editor::kFindInFilesCommand);
  EXPECT_EQ(Lines(output),
            (std::vector<std::string>{"Searching for 'absent'...", "'absent' was not found.", ""}));

  // Delete clears the pane once the user agrees.
  output.setFocus();
  {
    test::ScriptedMessenger cancel;
    QTest::keyClick(&output, Qt::Key_Delete);
    EXPECT_EQ(cancel.asked.size(), 1u);
  }
  EXPECT_FALSE(output.toPlainText().isEmpty());
  test::ScriptedMessenger agree({0});
  QTest::keyClick(&output, Qt::Key_Delete);
  EXPECT_TRUE(output.toPlainText().isEmpty());
}

class WorkspaceTreeTest : public WorkPanesTest {
 protected:
  WorkspaceTreeTest() {
    for (const char* name : {"a.c", "b.c", "h.h"}) WriteFile(folder / name, "int x;\n");
  }

  core::Workspace& Workspace() { return core.EditorSide().GetWorkspace(); }
  QTreeWidget& Tree() {
    Show(editor::kShowWorkspacePane);
    return Child<QTreeWidget>("workspaceTree");
  }
  QTreeWidgetItem* Folder(const char* name) {
    QTreeWidgetItem* root = Tree().topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) {
      if (root->child(i)->text(0) == name) return root->child(i);
    }
    throw std::runtime_error(std::string("no folder ") + name);
  }
  QTreeWidgetItem* File(const char* folderName, const char* name) {
    QTreeWidgetItem* parent = Folder(folderName);
    for (int i = 0; i < parent->childCount(); ++i) {
      if (parent->child(i)->text(0) == name) return parent->child(i);
    }
    return nullptr;
  }

  void AddTo(const char* folderName, const fs::path& file) {
    Tree().clearSelection();
    Tree().setCurrentItem(Folder(folderName));
    WithFile(editor::kAddFilesCommand, file);
  }

  void Drag(QTreeWidgetItem* item, QTreeWidgetItem* target) {
    QWidget* viewport = Tree().viewport();
    const QPoint from = Tree().visualItemRect(item).center();
    const QPoint to = Tree().visualItemRect(target).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(0, 8));
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QApplication::processEvents();
  }
};

TEST_F(WorkspaceTreeTest, AddsRemovesAndDragsFilesAndKeepsThemAcrossARestart) {
  Open(folder / "a.c");
  EXPECT_EQ(ChildTexts(Tree().topLevelItem(0)),
            (std::vector<std::string>{"Source Files", "Header Files"}));
  AddTo("Source Files", folder / "b.c");
  AddTo("Source Files", folder / "a.c");
  Tree().setCurrentItem(Folder("Header Files"));
  QTimer::singleShot(0, [this] {  // the files may open as well, which is remembered
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QCheckBox*>("fileOption")->setChecked(true);
    if (platform::ui::ScreenshotsWanted())
      platform::ui::SaveScreenshot(*dialog, "editor-add-files");
    dialog->selectFile(QString::fromStdString((folder / "h.h").string()));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  Command(editor::kAddFilesCommand);
  EXPECT_EQ(EditorWindow()->findChildren<QWidget*>("sourceView").size(), 2);
  EXPECT_EQ(ChildTexts(Folder("Source Files")), (std::vector<std::string>{"a.c", "b.c"}));
  {
    test::ScriptedMessenger messenger;
    AddTo("Header Files", folder / "a.c");  // listed already
    ASSERT_EQ(messenger.asked.size(), 1u);
    EXPECT_NE(messenger.asked[0].text.find("a.c"), std::string::npos);
  }
  EXPECT_EQ(ChildTexts(Folder("Header Files")), (std::vector<std::string>{"h.h"}));
  if (platform::ui::ScreenshotsWanted())
    platform::ui::SaveScreenshot(*EditorWindow(), "editor-workspace");

  Drag(File("Source Files", "b.c"), Folder("Header Files"));
  EXPECT_EQ(ChildTexts(Folder("Source Files")), (std::vector<std::string>{"a.c"}));
  EXPECT_EQ(ChildTexts(Folder("Header Files")), (std::vector<std::string>{"b.c", "h.h"}));
  Drag(File("Header Files", "h.h"), Folder("Header Files"));       // its own folder
  Drag(File("Header Files", "h.h"), File("Source Files", "a.c"));  // not a folder
  EXPECT_EQ(ChildTexts(Folder("Header Files")), (std::vector<std::string>{"b.c", "h.h"}));
  // A file that is gone is not moved, and stays where it was.
  fs::remove(folder / "h.h");
  Drag(File("Header Files", "h.h"), Folder("Source Files"));
  EXPECT_EQ(ChildTexts(Folder("Header Files")), (std::vector<std::string>{"b.c", "h.h"}));
  EXPECT_EQ(ChildTexts(Folder("Source Files")), (std::vector<std::string>{"a.c"}));

  // A folder shows its files' paths, from the workspace's folder, or their names.
  Tree().clearSelection();
  Tree().setCurrentItem(Folder("Source Files"));
  Command(editor::kPathDisplayCommand);
  EXPECT_EQ(ChildTexts(Folder("Source Files")), (std::vector<std::string>{"../tree/a.c"}));
  EXPECT_TRUE(Action(editor::kPathDisplayCommand)->isChecked());
  Command(editor::kPathDisplayCommand);
  EXPECT_EQ(ChildTexts(Folder("Source Files")), (std::vector<std::string>{"a.c"}));
  EXPECT_FALSE(Action(editor::kPathDisplayCommand)->isChecked());
  // Over two folders that differ, the first one's state decides for both.
  Command(editor::kPathDisplayCommand);
  Tree().clearSelection();
  Folder("Source Files")->setSelected(true);
  Folder("Header Files")->setSelected(true);
  Command(editor::kPathDisplayCommand);
  EXPECT_EQ(ChildTexts(Folder("Source Files")), (std::vector<std::string>{"a.c"}));
  EXPECT_EQ(ChildTexts(Folder("Header Files")), (std::vector<std::string>{"b.c", "h.h"}));
  Command(editor::kPathDisplayCommand);
  EXPECT_EQ(ChildTexts(Folder("Header Files")),
            (std::vector<std::string>{"../tree/b.c", "../tree/h.h"}));
  Command(editor::kPathDisplayCommand);

  // Delete removes the selected file, but nothing while the core is busy.
  Tree().clearSelection();
  File("Header Files", "h.h")->setSelected(true);
  Tree().setFocus();
  core.Editor().SetBusy(true);
  QTest::keyClick(&Tree(), Qt::Key_Delete);
  core.Editor().SetBusy(false);
  EXPECT_EQ(ChildTexts(Folder("Header Files")), (std::vector<std::string>{"b.c", "h.h"}));
  QTest::keyClick(&Tree(), Qt::Key_Delete);
  EXPECT_EQ(ChildTexts(Folder("Header Files")), (std::vector<std::string>{"b.c"}));

  // The selection goes when another window of the editor takes the focus, not for a menu.
  File("Header Files", "b.c")->setSelected(true);
  const auto focusOut = [this](Qt::FocusReason reason) {
    QFocusEvent event(QEvent::FocusOut, reason);
    QApplication::sendEvent(&Tree(), &event);
    return Tree().selectedItems().size();
  };
  EXPECT_EQ(focusOut(Qt::PopupFocusReason), 1);
  EXPECT_EQ(focusOut(Qt::ActiveWindowFocusReason), 1);
  EXPECT_EQ(focusOut(Qt::MouseFocusReason), 0);
  // The menu bar's commands then act on the selection that the focus took away.
  Tree().clearSelection();
  Folder("Header Files")->setSelected(true);
  EXPECT_EQ(focusOut(Qt::TabFocusReason), 0);
  test::RunEditorIdle();
  EXPECT_TRUE(Action(editor::kPathDisplayCommand)->isEnabled());
  Command(editor::kPathDisplayCommand);
  EXPECT_EQ(ChildTexts(Folder("Header Files")), (std::vector<std::string>{"../tree/b.c"}));
  EXPECT_EQ(ChildTexts(Folder("Source Files")), (std::vector<std::string>{"a.c"}));
  Command(editor::kPathDisplayCommand);
  EXPECT_EQ(ChildTexts(Folder("Header Files")), (std::vector<std::string>{"b.c"}));

  // Closing keeps the workspace in its file, which the next start reads.
  const fs::path file = core.EditorSide().WorkspaceFile();
  EditorWindow()->close();
  QApplication::processEvents();
  EXPECT_EQ(ReadFile(file), "kavolt workspace 1\nfolder Source Files\nfile " +
                                (folder / "a.c").string() + "\nfolder Header Files\nfile " +
                                (folder / "b.c").string() + "\n");
  core::EditorServices restarted(core.UserFolder());
  EXPECT_EQ(restarted.WorkspaceFile(), file);
  EXPECT_FALSE(restarted.GetWorkspace().Modified());
  Open(folder / "a.c");
  EXPECT_EQ(ChildTexts(Folder("Header Files")), (std::vector<std::string>{"b.c"}));
}

// Saving rebuilds the tree from the workspace; the folders stay open or closed as they were.
TEST_F(WorkspaceTreeTest, SavingKeepsTheFoldersOpenOrClosed) {
  core.EditorSide().SaveWorkspace(folder / "mine.kws");
  Open(folder / "a.c");
  AddTo("Source Files", folder / "b.c");
  Folder("Source Files")->setExpanded(true);
  Folder("Header Files")->setExpanded(false);
  Command(editor::kSaveWorkspace);  // Save Workspace, under its name
  EXPECT_NE(ReadFile(folder / "mine.kws").find("b.c"), std::string::npos);
  EXPECT_TRUE(Folder("Source Files")->isExpanded());
  EXPECT_FALSE(Folder("Header Files")->isExpanded());
}

TEST_F(WorkspaceTreeTest, AWorkspaceOfMissingFilesLoadsListsAndKeepsThem) {
  const fs::path other = sandbox.Folder() / "other.kws";
  const std::string text = "kavolt workspace 1\nfolder Old\nfile " + (folder / "gone.c").string() +
                           "\nfile " + (folder / "a.c").string() + "\n";
  WriteFile(other, text);
  Open(folder / "a.c");
  WithFile(editor::kOpenWorkspace, other);
  EXPECT_EQ(EditorWindow()->windowTitle().toStdString(), "other - Code Editor");
  EXPECT_EQ(ChildTexts(Folder("Old")), (std::vector<std::string>{"a.c", "gone.c"}));
  {
    test::ScriptedMessenger messenger({1});  // No: the missing file is not made
    Tree().clearSelection();
    QTreeWidgetItem* gone = File("Old", "gone.c");
    QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualItemRect(gone).center());
    ASSERT_EQ(messenger.asked.size(), 1u) << messenger.asked[0].text << messenger.asked[1].text;
    EXPECT_NE(messenger.asked[0].text.find("does not exist"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(folder / "gone.c"));
  // Yes makes it and opens it; where its folder is gone too, it says so and makes nothing.
  const auto openWith = [this](const char* name, int answer) {
    test::ScriptedMessenger messenger({answer});
    Tree().clearSelection();
    QTreeWidgetItem* item = File("Old", name);
    QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualItemRect(item).center());
    return messenger.asked;
  };
  const auto views = [this] { return EditorWindow()->findChildren<QWidget*>("sourceView").size(); };
  const auto before = views();
  EXPECT_EQ(openWith("gone.c", 0).size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(folder / "gone.c"));
  EXPECT_EQ(views(), before + 1);
  fs::remove(folder / "gone.c");
  Workspace().AddFile(Workspace().Root().children.front(), folder / "none" / "n.c");
  core.Editor().Link()->refreshWorkspace(core.Editor().Link()->self);
  const auto asked = openWith("n.c", 0);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[1].text.find("Cannot create"), std::string::npos) << asked[1].text;
  EXPECT_FALSE(fs::exists(folder / "none"));
  Workspace().Remove(*Workspace().Find(folder / "none" / "n.c"));
  // Compiled code that is not there is not offered to be made.
  Workspace().AddFile(Workspace().Root().children.front(), folder / "m.kco");
  core.Editor().Link()->refreshWorkspace(core.Editor().Link()->self);
  const auto told = openWith("m.kco", 0);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].text.find("not been built"), std::string::npos) << told[0].text;
  EXPECT_FALSE(fs::exists(folder / "m.kco"));
  Workspace().Remove(*Workspace().Find(folder / "m.kco"));
  Command(editor::kSaveWorkspace);
  EXPECT_EQ(ReadFile(other), text);

  // The same file by another spelling is the workspace already open: it is not read again.
  Workspace().AddFile(Workspace().Root().children.front(), folder / "b.c");
  {
    test::ScriptedMessenger messenger;
    WithFile(editor::kOpenWorkspace, sandbox.Folder() / "." / "other.kws");
    EXPECT_TRUE(messenger.asked.empty());
  }
  EXPECT_NE(Workspace().Find(folder / "b.c"), nullptr);

  // A file that is not a workspace changes nothing.
  WriteFile(sandbox.Folder() / "bad.kws", "not a workspace\n");
  {
    test::ScriptedMessenger messenger;
    WithFile(editor::kOpenWorkspace, sandbox.Folder() / "bad.kws");
    ASSERT_EQ(messenger.asked.size(), 1u) << messenger.asked[1].text;
  }
  EXPECT_EQ(ChildTexts(Folder("Old")), (std::vector<std::string>{"a.c", "gone.c"}));
}

TEST_F(WorkspaceTreeTest, AnotherWorkspaceOpensTheFilesThatWereOpenWithIt) {
  WriteFile(sandbox.Folder() / "empty.kws", "kavolt workspace 1\nfolder Only\n");
  Open(folder / "a.c");
  WithFile(editor::kSaveWorkspaceAs, sandbox.Folder() / "first.kws");
  EXPECT_TRUE(EditorWindow()->windowTitle().startsWith("first - Code Editor"));
  WithFile(editor::kOpenWorkspace, sandbox.Folder() / "empty.kws");
  EXPECT_TRUE(EditorWindow()->findChildren<QWidget*>("sourceView").isEmpty());
  EXPECT_EQ(ChildTexts(Tree().topLevelItem(0)), (std::vector<std::string>{"Only"}));
  WithFile(editor::kOpenWorkspace, sandbox.Folder() / "first.kws");
  EXPECT_EQ(EditorWindow()->findChildren<QWidget*>("sourceView").size(), 1);
  EXPECT_EQ(ChildTexts(Tree().topLevelItem(0)),
            (std::vector<std::string>{"Source Files", "Header Files"}));
}

TEST_F(WorkspaceTreeTest, TheCoreWritesToTheOutputPaneAndShowsItsWorkspaceAgain) {
  Open(folder / "a.c");
  const abi::EditorLinkTable* link = core.Editor().Link();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->showMessage(link->self, "from the core\n", 0), 1);
  EXPECT_EQ(Child<QPlainTextEdit>("outputEdit").toPlainText().toStdString(), "from the core\n");
  EXPECT_TRUE(Child<QDockWidget>(QString("pane%1").arg(editor::kOutputPane).toUtf8().constData())
                  .isVisible());
  EXPECT_EQ(link->showMessage(link->self, nullptr, 0), 1);  // empties the pane
  EXPECT_TRUE(Child<QPlainTextEdit>("outputEdit").toPlainText().isEmpty());
  EXPECT_EQ(link->showMessage(link->self, nullptr, 1), 0);

  Workspace().AddFile(Workspace().Root().children.back(), folder / "h.h");
  EXPECT_TRUE(ChildTexts(Folder("Header Files")).empty());
  EXPECT_EQ(link->refreshWorkspace(link->self), 1);
  EXPECT_EQ(ChildTexts(Folder("Header Files")), (std::vector<std::string>{"h.h"}));

  // The active file goes to the folder selected, once.
  Tree().setCurrentItem(Folder("Source Files"));
  ASSERT_TRUE(Action(editor::kAddActiveFile)->isEnabled());
  Command(editor::kAddActiveFile);
  EXPECT_EQ(ChildTexts(Folder("Source Files")), (std::vector<std::string>{"a.c"}));
  EXPECT_FALSE(Action(editor::kAddActiveFile)->isEnabled());
}

TEST_F(WorkspaceTreeTest, ANewSourceJoinsTheWorkspaceWhenTheDialogSaysSo) {
  Open(folder / "a.c");
  const auto make = [this](const char* name, bool join) {
    QTimer::singleShot(0, [this, name, join] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      QTest::keyClicks(
          dialog->findChild<QLineEdit*>(platform::ui::ControlName(editor::kFileNameEdit)), name);
      auto* where = dialog->findChild<QLineEdit*>(platform::ui::ControlName(editor::kFolderEdit));
      where->selectAll();
      QTest::keyClicks(where, QString::fromStdString(folder.string()));
      auto* box =
          dialog->findChild<QCheckBox*>(platform::ui::ControlName(editor::kAddToWorkspaceBox));
      ASSERT_TRUE(box->isEnabled());
      if (box->isChecked() != join) box->click();
      dialog->findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kOk))->click();
    });
    Command(editor::kFileNew);
  };
  make("joined", true);
  ASSERT_NE(Workspace().Find(folder / "joined.c"), nullptr);
  EXPECT_EQ(ChildTexts(Folder("Source Files")), (std::vector<std::string>{"joined.c"}));
  make("alone", false);
  EXPECT_TRUE(fs::is_regular_file(folder / "alone.c"));
  EXPECT_EQ(Workspace().Find(folder / "alone.c"), nullptr);
}

// While the core runs a script the editor can ask it to stop, and does not close; the stop it
// asked for goes with the script.
TEST_F(WorkPanesTest, StopAndCloseFollowTheCoresBusyFlag) {
  const fs::path file = sandbox.Folder() / "a.c";
  WriteFile(file, "int a;\n");
  Open(file);
  EXPECT_FALSE(Action(editor::kStopRunningScript)->isEnabled());
  core.Editor().SetBusy(true);
  test::RunEditorIdle();
  ASSERT_TRUE(Action(editor::kStopRunningScript)->isEnabled());
  Command(editor::kStopRunningScript);
  EXPECT_NE(core.Editor().Table().busy[1], 0);
  EXPECT_TRUE(coreutil::IsStopRequested());
  {
    test::ScriptedMessenger told;
    EXPECT_FALSE(EditorWindow()->close());
    ASSERT_EQ(told.asked.size(), 1u);
    EXPECT_THAT(told.asked[0].text, testing::HasSubstr("running a script"));
  }
  core.Editor().SetBusy(false);
  EXPECT_EQ(core.Editor().Table().busy[1], 0);
  EXPECT_FALSE(coreutil::IsStopRequested());
  test::RunEditorIdle();
  EXPECT_FALSE(Action(editor::kStopRunningScript)->isEnabled());
  QApplication::processEvents();
  EXPECT_EQ(EditorWindow(), nullptr);  // the close refused during the run, done after it
}

TEST_F(WorkPanesTest, TheCommandPaneShowsWhatTheCoreprintsForACommand) {
  WriteFile(sandbox.Folder() / "s.kgs", "type one;\n");
  Open(sandbox.Folder() / "s.kgs");
  Show(editor::kShowCommandPane);
  auto& edit = Child<QPlainTextEdit>("commandEdit");
  auto& output = Child<QPlainTextEdit>("commandOutput");
  log.str("");
  edit.setFocus();
  QTest::keyClicks(&edit, "type hello");
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::keyClicks(&edit, "nosuchcommand 1 2");
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(edit.toPlainText().toStdString(), "type hello\nnosuchcommand 1 2\n");
  const std::vector<std::string> lines = Lines(output);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "[1] type hello");
  EXPECT_EQ(lines[1], "hello");
  EXPECT_EQ(lines[2], "[2] nosuchcommand 1 2");
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[lines.size() - 2], "The command did not run to its end.");
  EXPECT_EQ(log.str(), "");  // not in the results log
  if (platform::ui::ScreenshotsWanted())
    platform::ui::SaveScreenshot(*EditorWindow(), "editor-command");
  EXPECT_EQ(Run("type after"), "after\n");  // printing goes back to the log

  // A selection runs only what is selected.
  edit.setPlainText("type first; type second");
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(0);
  cursor.setPosition(10, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_NE(output.toPlainText().toStdString().find("[3] type first\nfirst\n"), std::string::npos);

  // Output past the bottom keeps the last line in sight.
  std::string many;
  for (int i = 0; i < 80; ++i) many += "type line" + std::to_string(i) + ";";
  edit.setPlainText(QString::fromStdString(many));
  QTest::keyClick(&edit, Qt::Key_Return);
  QScrollBar* bar = output.verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());

  // Building says in words that this version does not compile.
  Command(editor::kBuild);
  const std::string said = Child<QPlainTextEdit>("outputEdit").toPlainText().toStdString();
  EXPECT_NE(said.find("not compiled"), std::string::npos) << said;
}

}  // namespace
}  // namespace kavolt
