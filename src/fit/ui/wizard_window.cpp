#include "fit/ui/wizard_window.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <iostream>
#include <vector>

#include "fit/engine/library/library_folders.h"
#include "fit/ui/escape_stop.h"
#include "fit/ui/fitter_window.h"
#include "platform/ui/application.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/list_control.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

// The smallest window that a saved place may give, in pixels.
constexpr int kMinWindowWidth = 112;
constexpr int kMinWindowHeight = 27;

platform::forms::ScreenMetrics ScreenOf(const QWidget& widget) {
  const QScreen* screen =
      widget.screen() != nullptr ? widget.screen() : QApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect();
  return {.width = area.width(),
          .height = area.height(),
          .minWindowWidth = kMinWindowWidth,
          .minWindowHeight = kMinWindowHeight,
          .captionHeight = widget.style()->pixelMetric(QStyle::PM_TitleBarHeight)};
}

ShowState StateOf(const QWidget& widget) {
  if (widget.isMinimized()) return ShowState::Minimized;
  if (widget.isMaximized()) return ShowState::Maximized;
  return ShowState::Normal;
}

// F1 in a dialog, or in a control of it that does not take the key, asks the core for its help.
class HelpKey : public QObject {
 public:
  HelpKey(const FitObject& fit, int topic, QObject* parent)
      : QObject(parent), fit_(fit), topic_(topic) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
      return QObject::eventFilter(watched, event);
    fit_.host.Send(abi::Request::ShowHelp, nullptr, topic_);
    return true;
  }

 private:
  const FitObject& fit_;
  int topic_;
};

// In the constraints text Enter ends the dialog as its default button does, and Ctrl+Enter starts
// a new line, as the dialog says.
class ConstraintsTextKeys : public QObject {
 public:
  ConstraintsTextKeys(QPlainTextEdit& text, QPushButton& ok) : QObject(&text), ok_(ok) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
      return QObject::eventFilter(watched, event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
      static_cast<QPlainTextEdit*>(watched)->insertPlainText("\n");
    } else if (modifiers == Qt::NoModifier) {
      ok_.click();
    } else {
      return QObject::eventFilter(watched, event);
    }
    return true;
  }

 private:
  QPushButton& ok_;
};

}  // namespace

WizardDialogWindow::WizardDialogWindow(FitObject& fit, std::function<void()> close,
                                       std::function<void()> changed)
    : fit_(fit),
      close_(std::move(close)),
      changed_(std::move(changed)),
      presenter_(std::make_unique<WizardParamDialog>(&fit, *this)) {
  dialog_ = new platform::ui::FormDialog(WizardTemplate(), form_, *presenter_, nullptr);
  dialog_->setObjectName("wizardParamDialog");
  dialog_->setMinimumSize(0, 0);
  dialog_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  dialog_->setSizeGripEnabled(true);
  platform::ui::KeepAboveMainWindow(*dialog_);
  dialog_->installEventFilter(this);
  dialog_->installEventFilter(new HelpKey(fit_, kWizardHelpTopic, dialog_));
  platform::ui::RegisterForScreenshot(*dialog_, "fitter-wizard-parameters");

  list_ = static_cast<platform::ui::ListControl*>(dialog_->Panel().Control(kWizardList));
  const platform::IniFile ini = fit_.library.ReadSettings();
  list_->Model().LoadColumnWidths(ini.Value(kWinPosSection, kColWidthsKey).value_or(""));
  list_->OnCellChanged(
      [this](int row, int column, std::string_view) { presenter_->OnCellChanged(row, column); });
  presenter_->SetList(list_->Model());
}

// The dialog goes first: its controls call into the presenter while they close.
WizardDialogWindow::~WizardDialogWindow() { delete dialog_; }

void WizardDialogWindow::Open() {
  RestorePlacement();
  dialog_->Open();
  FitListToDialog();
}

void WizardDialogWindow::Activate() {
  if (dialog_->isMinimized()) dialog_->showNormal();
  dialog_->raise();
  dialog_->activateWindow();
}

void WizardDialogWindow::Hide() { dialog_->hide(); }

// A refresh may come while the list handles the mouse, so the view follows once that is over.
// The first time, the columns take the widths they were made with.
void WizardDialogWindow::ShowList() {
  if (!listShown_) {
    list_->Refresh();
    listShown_ = true;
    return;
  }
  QTimer::singleShot(0, list_, [list = list_] {
    for (int c = 0; c < list->Model().ColumnCount(); ++c)
      list->Model().Column(c)->width = list->columnWidth(c);
    list->Refresh();
  });
}

void WizardDialogWindow::RunConstraintsDialog() {
  GeneralConstraintsDialog presenter(fit_);
  platform::forms::Form form;
  platform::ui::FormDialog dialog(GeneralConstraintsTemplate(), form, presenter, dialog_);
  dialog.setObjectName("generalConstraintsDialog");
  dialog.installEventFilter(new HelpKey(fit_, kGeneralConstraintsHelpTopic, &dialog));
  auto* text = qobject_cast<QPlainTextEdit*>(dialog.Panel().Control(kGeneralConstraintsText));
  auto* ok = qobject_cast<QPushButton*>(dialog.Panel().Control(platform::forms::kOk));
  if (text != nullptr && ok != nullptr)
    text->installEventFilter(new ConstraintsTextKeys(*text, *ok));
  platform::ui::RegisterForScreenshot(dialog, "fitter-general-constraints");
  dialog.RunModal();
}

// The columns are placed by the widths of their characters, not spread over the page.
void WizardDialogWindow::PrintList() { list_->Print(kWizardPrintX, kWizardPrintY, true, false); }

void WizardDialogWindow::SavePlacement() {
  const QRect place = dialog_->geometry();
  const platform::forms::WindowRect rect{place.left(), place.top(), place.left() + place.width(),
                                         place.top() + place.height()};
  const ShowState state = StateOf(*dialog_);
  SaveInPassing(
      [&](platform::IniFile& ini) { fit::SavePlacement(ini, kParamDlgKey, rect, state, false); });
}

void WizardDialogWindow::RestorePlacement() {
  const platform::IniFile ini = fit_.library.ReadSettings();
  if (const auto rect = fit::RestorePlacement(ini, kParamDlgKey, ScreenOf(*dialog_)))
    dialog_->setGeometry(rect->left, rect->top, rect->Width(), rect->Height());
}

void WizardDialogWindow::SaveColumnWidths() {
  std::vector<int> widths;
  for (int c = 0; c < list_->Model().ColumnCount(); ++c) widths.push_back(list_->columnWidth(c));
  list_->Model().KeepWidths(widths);
  const std::string text = list_->Model().SavedWidthsText();
  SaveInPassing([&](platform::IniFile& ini) { ini.SetValue(kWinPosSection, kColWidthsKey, text); });
}

// No statement is running to fail when the dialog closes, so a failure is said here.
void WizardDialogWindow::SaveInPassing(const FunctionLibrary::Change& change) const {
  if (const auto failure = fit_.library.SettingsChangeFailure(change)) {
    std::cerr << *failure << '\n';
  }
}

void WizardDialogWindow::CloseDialog() { close_(); }

void WizardDialogWindow::WatchRun(bool running) { WatchForEscape(running); }

QWidget* WizardDialogWindow::StandIn() const { return standingIn_ ? dialog_ : nullptr; }

// The list keeps its place from the left and top and fills the rest, with the left margin kept
// on the right and at the bottom.
void WizardDialogWindow::FitListToDialog() {
  const QPoint offset = list_->pos();
  dialog_->Panel().resize(dialog_->size());
  list_->resize(std::max(0, dialog_->width() - 2 * offset.x()),
                std::max(0, dialog_->height() - offset.x() - offset.y()));
}

bool WizardDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dialog_ && event->type() == QEvent::Resize) FitListToDialog();
  return QObject::eventFilter(watched, event);
}

// The dialog ends here: the script hears of it first, and the window goes once the event that
// closed it is over.
void WindowedUi::CloseWizardDialog(FitObject& fit) {
  if (wizard_ == nullptr) return;
  WizardDialogWindow* closing = wizard_.release();
  closing->SaveColumnWidths();
  closing->Hide();
  fit.host.RunScript(kWizardOnDestroy);
  closing->deleteLater();
}

bool WindowedUi::OpenWizardDialog(FitObject& fit) {
  fit_ = &fit;
  if (wizard_ != nullptr) {
    wizard_->Activate();
    return true;
  }
  // The fitter's page shows what the dialog changed, as the dialog shows what the page changed.
  wizard_ = std::make_unique<WizardDialogWindow>(
      fit, [this, &fit] { CloseWizardDialog(fit); }, [this] { ShowParameters(*fit_); });
  wizard_->Open();
  return true;
}

void WindowedUi::WizardOnIterate(FitObject&) {
  if (wizard_ != nullptr) wizard_->Presenter().OnIterate();
}

void WindowedUi::WizardNotify(FitObject&, std::string_view text) {
  if (wizard_ != nullptr) wizard_->Presenter().Notify(text);
}

}  // namespace kavolt::fit::ui
