#include "editor/ui/output_pane.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "platform/messages.h"
#include "platform/ui/menu_builder.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

namespace {

constexpr std::string_view kClearQuestion = "Clear all the text of this window?";
constexpr std::string_view kClearCaption = "Clear";
constexpr std::string_view kClearAnswers[] = {"OK", "Cancel"};
constexpr int kClearConfirmed = 0;

constexpr platform::forms::MenuItem kMenu[] = {
    {"&Copy", kCopyOutput},
    {"Select &All", kSelectAllOutput},
    {"C&lear", kClearOutput},
};

}  // namespace

OutputText::OutputText(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setUndoRedoEnabled(false);
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::TypeWriter);
  setFont(font);
}

// Whole lines that fit: the document's margin above and below the text takes its share, or the
// last line of a full pane would sit just out of sight.
int OutputText::VisibleLineCount() const {
  const int height = fontMetrics().lineSpacing();
  const int room = viewport()->height() - 2 * static_cast<int>(document()->documentMargin());
  return height > 0 ? std::max(room, 0) / height : viewport()->height();
}

void OutputText::Append(std::string_view text) {
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  QTextCharFormat format;
  format.setForeground(colour_);
  end.insertText(ToQString(text), format);
  // Lines from the first in sight to the last, against those that fit.
  QScrollBar* bar = verticalScrollBar();
  const int below = blockCount() - bar->value();
  const int visible = VisibleLineCount();
  if (below > visible) bar->setValue(bar->maximum());  // the last line at the bottom
}

bool OutputText::RunCommand(int id) {
  switch (id) {
    case kCopyOutput:
      copy();
      return true;
    case kSelectAllOutput:
      selectAll();
      return true;
    case kClearOutput:
      if (platform::AskUser(kClearCaption, kClearQuestion, kClearAnswers) == kClearConfirmed) {
        clear();
      }
      return true;
    default:
      return false;
  }
}

void OutputText::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;  // swallowed
  if (event->key() == Qt::Key_Delete) {
    RunCommand(kClearOutput);
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void OutputText::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  const platform::ui::MenuActions actions{
      .command = [this](const platform::forms::MenuItem& item, QWidget& owner) {
        auto* action = new QAction(ToQString(item.text), &owner);
        action->setObjectName(QStringLiteral("output%1").arg(item.id));
        connect(action, &QAction::triggered, this, [this, id = item.id] { RunCommand(id); });
        return action;
      }};
  platform::ui::AddMenuItems(menu, kMenu, actions);
  menu.exec(event->globalPos());
}

OutputEdit::OutputEdit(Jump jump, QWidget* parent) : OutputText(parent), jump_(std::move(jump)) {}

// The line under the click names a place only when it is an existing regular file.
void OutputEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  const QTextCursor cursor = cursorForPosition(event->position().toPoint());
  const std::string line = ToUtf8(cursor.block().text());
  if (const auto target = ParseJumpLine(line); target && jump_) jump_(*target);
}

}  // namespace kavolt::editor::ui
