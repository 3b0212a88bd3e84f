// A drag of text within a view, through the view's own mouse and drop handling. The drop arrives
// as the window system's would, from inside the drag the view runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include "editor/commands.h"
#include "editor/doc/editor_app.h"
#include "editor/ui/main_window.h"
#include "editor/ui/source_view.h"
#include "support/sandbox.h"
#include "support/scripted_messenger.h"

namespace kavolt::editor::ui {
namespace {

constexpr int kMargin = 20;  // the line margin of a Kavolt C view

class DropAt {
 public:
  DropAt(QWidget& target, QPoint point) : target_(target), point_(point) {}
  Qt::DropAction operator()(QDrag& drag, Qt::DropActions actions) const {
    QDragEnterEvent enter(point_, actions, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(&target_, &enter);
    QDragMoveEvent move(point_, actions, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(&target_, &move);
    QDropEvent drop(QPointF(point_), actions, drag.mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(&target_, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }

 private:
  QWidget& target_;
  QPoint point_;
};

TEST(SourceViewDrag, MovesTextWithinTheViewAndUndoesInOneStep) {
  test::Sandbox sandbox;
  test::WriteFile("m.c", "alpha beta\r\nsecond\r\n");
  EditorApp app;
  const platform::forms::CommandTable commands = EditorCommands();
  MainWindow window(app, commands, sandbox.Folder() / "codeedit.ini",
                    sandbox.Folder() / "kavolt.ini");
  window.resize(600, 300);
  window.show();
  EditorDocument* document = app.OpenDocumentFile(sandbox.Folder() / "m.c");
  ASSERT_NE(document, nullptr);
  SourceView& view = window.FrameOf(*document)->View();
  QApplication::processEvents();
  const QFontMetrics metrics(view.font());
  auto at = [&](int column, int line) {
    return QPoint(kMargin + metrics.horizontalAdvance(QString(column, 'x')) + 1,
                  line * metrics.height() + metrics.height() / 2);
  };

  view.Engine().SetSelection({0, 0}, {5, 0});  // "alpha"
  SourceView::SetDragLoop(DropAt(*view.viewport(), at(6, 1)));
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(2, 0));
  QTest::mouseMove(view.viewport(), at(3, 0));
  SourceView::SetDragLoop(nullptr);
  auto lines = [&] {
    return std::string(document->Buffer().GetLine(0)) + "|" +
           std::string(document->Buffer().GetLine(1));
  };
  EXPECT_EQ(lines(), " beta|secondalpha");
  view.RunCommand(kUndo);
  EXPECT_EQ(lines(), "alpha beta|second");
  view.RunCommand(kRedo);
  EXPECT_EQ(lines(), " beta|secondalpha");
  test::ScriptedMessenger discard({1});  // No: the changed text is not saved
  window.close();
}

}  // namespace
}  // namespace kavolt::editor::ui
