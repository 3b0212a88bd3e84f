#include "editor/ui/command_pane.h"

#include <QKeyEvent>
#include <QTextBlock>

#include "abi/requests.h"
#include "editor/doc/core_services.h"
#include "framework/nu/host.h"
#include "platform/messages.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

namespace {

constexpr std::string_view kPausedMessage =
    "A script is paused in the editor: go on or stop it before running a command.";
constexpr std::string_view kFailedLine = "The command did not run to its end.";
constexpr char kPromptFormat[] = "[%1]";
constexpr char kSeparator[] = " ";
const QColor kEchoColour(255, 0, 0);

void PrintThroughCore(const std::string& line) {
  nu::Host().Ask(abi::Request::PrintLine, line.c_str());
}

void Receive(abi::Word context, const char* text) {
  if (text != nullptr) abi::FromWord<OutputText*>(context)->Append(text);
}

// While it lives, what the core prints goes to the output window.
class Redirection {
 public:
  explicit Redirection(OutputText& output) {
    services_ = CoreServices();
    if (services_ == nullptr) return;
    const abi::OutputTarget target{Receive, abi::ToWord(&output)};
    services_->redirectOutput(services_->self, &target, &previous_);
  }
  ~Redirection() {
    if (services_ != nullptr) services_->redirectOutput(services_->self, &previous_, nullptr);
  }
  Redirection(const Redirection&) = delete;
  Redirection& operator=(const Redirection&) = delete;

 private:
  const abi::EditorServicesTable* services_ = nullptr;
  abi::OutputTarget previous_;
};

}  // namespace

CommandEdit::CommandEdit(OutputText& output, std::function<bool()> paused,
                         std::function<void(bool)> busy, QWidget* parent)
    : QPlainTextEdit(parent), output_(output), paused_(std::move(paused)), busy_(std::move(busy)) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::TypeWriter);
  setFont(font);
}

void CommandEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  RunCurrent();
}

void CommandEdit::RunCurrent() {
  const std::string text = TextToRun();
  EndWithLineEnd();
  if (text.empty()) return;
  if (paused_ && paused_()) {
    platform::ShowMessage(kPausedMessage);
    return;
  }
  Execute(text);
}

std::string CommandEdit::TextToRun() const {
  const QTextCursor cursor = textCursor();
  QString text = cursor.hasSelection() ? cursor.selectedText() : cursor.block().text();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return ToUtf8(text.trimmed());
}

// The whole text ends in exactly one line end, with the caret after it.
void CommandEdit::EndWithLineEnd() {
  QString text = toPlainText();
  while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
  setPlainText(text + QLatin1Char('\n'));
  moveCursor(QTextCursor::End);
  ensureCursorVisible();
}

void CommandEdit::Execute(const std::string& text) {
  ++executed_;
  QString echo = ToQString(kPromptFormat).arg(executed_) + ToQString(kSeparator) + ToQString(text);
  if (!output_.document()->lastBlock().text().isEmpty()) echo.prepend(QLatin1Char('\n'));
  if (busy_) busy_(true);
  {
    const Redirection redirection(output_);
    output_.SetColour(kEchoColour);
    PrintThroughCore(ToUtf8(echo));
    output_.SetColour(Qt::black);
    if (!nu::Host().Ask(abi::Request::RunScript, text.c_str()))
      PrintThroughCore(std::string(kFailedLine));
  }
  if (busy_) busy_(false);
}

CommandPane::CommandPane(std::function<bool()> paused, std::function<void(bool)> busy,
                         QWidget* parent)
    : QSplitter(Qt::Vertical, parent) {
  setObjectName(QStringLiteral("commandPane"));
  output_ = new OutputText;
  output_->setObjectName(QStringLiteral("commandOutput"));
  output_->setAccessibleName(QStringLiteral("Command output"));
  edit_ = new CommandEdit(*output_, std::move(paused), std::move(busy));
  edit_->setObjectName(QStringLiteral("commandEdit"));
  edit_->setAccessibleName(QStringLiteral("Command"));
  addWidget(edit_);
  addWidget(output_);
  setSizes({1, 1});
}

}  // namespace kavolt::editor::ui
