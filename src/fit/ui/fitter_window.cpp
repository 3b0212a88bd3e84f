#include "fit/ui/fitter_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "abi/fit_records.h"
#include "fit/engine/library/function_files.h"
#include "fit/engine/run/dataset_selection.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/session.h"
#include "fit/engine/state/fit_object.h"
#include "fit/pages/category_name_dialog.h"
#include "fit/pages/fitter_strings.h"
#include "fit/pages/fitter_window_form.h"
#include "fit/pages/init_page.h"
#include "fit/pages/page_table.h"
#include "fit/pages/rename_dialog.h"
#include "fit/pages/save_dialogs.h"
#include "fit/pages/select_function_page.h"
#include "fit/pages/session_page.h"
#include "fit/ui/attention_dialog.h"
#include "fit/ui/formula_display.h"
#include "fit/ui/relation_columns.h"
#include "fit/ui/toolbar_icons.h"
#include "fit/ui/wizard_window.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/ui/application.h"
#include "platform/ui/command_actions.h"
#include "platform/ui/dialog_frame.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/menu_builder.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

using platform::forms::Notification;
using enum WindowCommand;

constexpr int kMargin = 5;  // round the page area in basic mode, and under the status line
constexpr char kResetScript[] = ";zave.init();zave.control();";

bool IsDefinitionPage(PageCommand page) {
  return page == PageCommand::EditFunction || page == PageCommand::NewFunction;
}

}  // namespace

// The window's own controls: the tool-bar buttons and Basic Mode run their commands.
class FitterWindow::Presenter : public platform::forms::Presenter {
 public:
  explicit Presenter(WindowedUi& ui) : ui_(ui) {}
  void OnCommand(int id, Notification notification) override {
    if (notification == Notification::Clicked) ui_.RunCommand(id);
  }

 private:
  WindowedUi& ui_;
};

FitterWindow::FitterWindow(WindowedUi& ui, FitterWindowModel& model, QWidget* parent)
    : QMainWindow(parent),
      ui_(ui),
      model_(model),
      presenter_(std::make_unique<Presenter>(ui)),
      commands_(*this, ui.Commands(), "m", [&ui](int id) { ui.RunCommand(id); }) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setObjectName("fitterWindow");
  platform::ui::AskFrameButtons(*this, FitterWindowTemplate().style);
  panel_ = new platform::ui::FormPanel(FitterWindowTemplate(), form_, *presenter_, *this, this);
  setCentralWidget(panel_);
  panel_->Start();
  // The grey area behind the pages is heard by what it is, as a review of the screen reads it.
  form_.SetName(kPageBackground, "Page background");
  DecorateToolbar();
  BuildMenu();
  platform::ui::RegisterForScreenshot(*this, "fitter-window");
}

// The panel goes before the members that it calls into; as a child it would outlive them.
FitterWindow::~FitterWindow() {
  DestroyPage();
  delete panel_;
}

// The buttons show their pictures and the page's tip; the current page's button stays down.
void FitterWindow::DecorateToolbar() {
  for (const PageInfo& page : Pages()) {
    if (!page.hasButton) continue;
    auto* button = qobject_cast<QPushButton*>(panel_->Control(static_cast<int>(page.command)));
    if (button == nullptr) continue;
    button->setText({});
    // A screen reader reads the page's tip, as a person reads the picture.
    button->setAccessibleName(ToQString(FitterText(static_cast<int>(page.command))));
    button->setIcon(ToolbarIcon(page.bitmap));
    button->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMouseTracking(true);
    button->installEventFilter(this);
  }
}

// The core shows a tool-bar button's tip where the pointer is. Away from the buttons the tip is
// taken back only while no page is shown.
void FitterWindow::RelayToolbarTip(const QWidget* button, QEvent::Type type) {
  const FitObject* fit = ui_.Fit();
  if (fit == nullptr || model_.State().basicMode) return;
  if (button == nullptr) {
    if (pagePanel_ == nullptr) fit->host.Send(abi::Request::RelayToolbarTip);
    return;
  }
  abi::ToolbarTip tip;
  tip.mouse = type == QEvent::MouseButtonPress     ? abi::TipMouse::LeftDown
              : type == QEvent::MouseButtonRelease ? abi::TipMouse::LeftUp
                                                   : abi::TipMouse::Move;
  const QPoint place = QCursor::pos();
  tip.x = place.x();
  tip.y = place.y();
  const std::optional<int> id = platform::ui::ControlIdOf(*button);
  if (!id) return;
  platform::CopyText(FitterText(*id), tip.text);
  fit->host.Send(abi::Request::RelayToolbarTip, button, &tip);
}

void FitterWindow::AnnouncePage() const {
  if (const FitObject* fit = ui_.Fit())
    fit->host.Send(abi::Request::ShowFitterPage, static_cast<QWidget*>(pagePanel_.get()));
}

// F1 asks the core for the help of the current page.
void FitterWindow::ShowPageHelp() const {
  const FitObject* fit = ui_.Fit();
  if (fit == nullptr || pagePanel_ == nullptr) return;
  const int topic = PageIdForCommand(model_.State().current, model_.State().basicMode);
  if (topic != 0) fit->host.Send(abi::Request::ShowHelp, nullptr, topic);
}

// The pointer over a tool-bar button shows its tip as the title; leaving it shows the page's.
bool FitterWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && TabScrollsRows(watched, *static_cast<QKeyEvent*>(event)))
    return true;
  if (watched->parent() != panel_) return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      RelayToolbarTip(qobject_cast<QWidget*>(watched), event->type());
      break;
    case QEvent::Leave:
      RelayToolbarTip(nullptr, event->type());
      break;
    default:
      break;
  }
  if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
    const std::optional<int> id = platform::ui::ControlIdOf(*watched);
    const bool over = event->type() == QEvent::Enter && id && FindPage(*id) != nullptr &&
                      static_cast<PageCommand>(*id) != model_.State().current;
    constexpr qsizetype kTitleTipLimit = 128;
    setWindowTitle(over ? ToQString(FitterText(*id)).left(kTitleTipLimit)
                        : ToQString(model_.Title()));
  }
  return QMainWindow::eventFilter(watched, event);
}

void FitterWindow::MarkCurrentButton(PageCommand command, bool current) {
  if (auto* button = qobject_cast<QPushButton*>(panel_->Control(static_cast<int>(command))))
    button->setChecked(current);
}

void FitterWindow::RefreshButtons() {
  for (const PageInfo& page : Pages())
    MarkCurrentButton(page.command,
                      pagePanel_ != nullptr && page.command == model_.State().current);
}

QRect FitterWindow::AreaRect(int frame) const {
  QWidget* control = panel_->Control(frame);
  return control != nullptr ? control->geometry() : QRect();
}

int FitterWindow::PageFrame() const {
  if (!model_.State().basicMode) return kPageArea;
  return IsDefinitionPage(model_.State().current) ? kBasicDefinitionArea : kBasicPageArea;
}

bool FitterWindow::CreatePage(FitObject& fit, PageCommand command) {
  DestroyPage();
  PageMaking making = MakeFitterPage(command, fit, ui_);
  if (making.page == nullptr || making.dialog == nullptr) return false;
  pageForm_ = std::make_unique<platform::forms::Form>();
  page_ = std::move(making.page);
  pagePanel_ =
      std::make_unique<platform::ui::FormPanel>(*making.dialog, *pageForm_, *page_, *this, panel_);
  pagePanel_->setObjectName(QString("page%1").arg(static_cast<int>(command)));
  // A screen reader names the page by its title, which the window's title bar does not always
  // show: the pointer over a tool-bar button puts the button's tip there.
  if (const PageInfo* info = FindPage(command))
    pagePanel_->setAccessibleName(ToQString(info->title));
  pagePanel_->move(AreaRect(PageFrame()).topLeft());
  pagePanel_->Start();
  if (command == PageCommand::Datasets) ArrangeRelationColumns(*pagePanel_);
  WatchRowTabs();
  setWindowTitle(ToQString(model_.Title(static_cast<int>(command))));
  // A screen reader hears the new page as the window's new name, its title, which the toolkit
  // announces for no change of title.
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  pagePanel_->show();
  pagePanel_->raise();
  AnnouncePage();
  CheckMenuItem(static_cast<int>(command), true);
  MarkCurrentButton(command, true);
  std::string& notice = ui_.Memory().notice;
  ShowStatus(notice.empty() ? FitterText(static_cast<int>(command)) : std::string_view(notice));
  notice.clear();
  return true;
}

// Tab in the last value edit of the rows (Shift+Tab in the first) may scroll them instead.
void FitterWindow::WatchRowTabs() {
  for (int id : {static_cast<int>(kValueEdit), kValueEdit + kVisibleRows - 1})
    if (QWidget* edit = pagePanel_->Control(id)) edit->installEventFilter(this);
}

bool FitterWindow::TabScrollsRows(QObject* watched, const QKeyEvent& key) {
  if (page_ == nullptr || pagePanel_ == nullptr) return false;
  if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return false;
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit == nullptr || edit->parent() != pagePanel_.get()) return false;
  const bool backward = key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier);
  const std::optional<int> id = platform::ui::ControlIdOf(*edit);
  if (!id || !page_->ScrollRowsByTab(*id, backward)) return false;
  edit->selectAll();
  return true;
}

void FitterWindow::DestroyPage() {
  if (pagePanel_ != nullptr) {
    CheckMenuItem(static_cast<int>(model_.State().current), false);
    for (const PageInfo& page : Pages()) MarkCurrentButton(page.command, false);
    pagePanel_->Stop();
  }
  const bool hadPage = pagePanel_ != nullptr;
  pagePanel_.reset();
  page_.reset();
  pageForm_.reset();
  if (hadPage) AnnouncePage();
}

void FitterWindow::BuildMenu() {
  // The menu may be rebuilt from one of its own items. The commands' actions are the window's,
  // and only the pop-ups go; a new menu shows no check but the current page's and the tool bar's.
  // The items of the pop-ups tell what they do in the status line, even where that is nothing;
  // the bar's own item does not.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
    menu->deleteLater();
  menuBar()->clear();
  commands_.ForEach([this](int id, QAction&) { commands_.Check(id, false); });
  const bool full = model_.State().fullMenu;
  const auto tellWhatItemsDo = [this](const platform::forms::MenuItem&, QMenu& popup) {
    connect(&popup, &QMenu::hovered, this,
            [this](const QAction* action) { ShowStatus(ToUtf8(action->statusTip())); });
  };
  platform::ui::AddMenuBarItems(*menuBar(), FitterMenu(full ? kFullMenuName : kShortMenuName),
                                commands_.ForMenus(tellWhatItemsDo));
  CheckMenuItem(static_cast<int>(model_.State().current), true);
  CheckMenuItem(static_cast<int>(Toolbar), model_.State().toolbar);
}

void FitterWindow::CheckMenuItem(int id, bool checked) { commands_.Check(id, checked); }

void FitterWindow::ReloadMenu() {
  if (model_.State().basicMode) return;
  BuildMenu();
  ApplyModeLayout();
  ui_.UpdateCommandStates();
}

void FitterWindow::ApplyToolbarVisibility(bool toggle) {
  const WindowState& state = model_.State();
  QWidget* background = panel_->Control(kPageBackground);
  QWidget* area = panel_->Control(kPageArea);
  const QRect areaRect = area->geometry();
  const ToolbarGeometry geometry =
      PlaceForToolbar(background->height(), areaRect.height(), state.toolbar, toggle);
  background->move(background->x(), geometry.backgroundY);
  for (int id : {kBasicModeButton, kStatusLine}) {
    QWidget* control = panel_->Control(id);
    control->move(control->x(), geometry.statusY);
  }
  area->move(areaRect.x(), geometry.pageAreaY);
  if (pagePanel_ != nullptr) pagePanel_->move(areaRect.x(), geometry.pageAreaY);
  CheckMenuItem(static_cast<int>(Toolbar), state.toolbar);

  const PixelRect toolbarArea{areaRect.x(), areaRect.y(), areaRect.width(), areaRect.height()};
  for (const ButtonPlace& place : LayoutToolbar(toolbarArea, state.fullMenu, state.toolbar)) {
    QWidget* button = panel_->Control(static_cast<int>(place.command));
    button->setGeometry(place.rect.x, place.rect.y, place.rect.width, place.rect.height);
    button->setVisible(place.visible);
  }
  // The client ends a margin below the status line.
  const QWidget* status = panel_->Control(kStatusLine);
  panel_->setFixedSize(background->width(), status->y() + status->height() + kMargin);
  adjustSize();
  setFixedSize(sizeHint());
}

void FitterWindow::ApplyModeLayout() {
  const WindowState& state = model_.State();
  const bool basic = state.basicMode;
  menuBar()->setVisible(!basic);
  panel_->Control(kPageBackground)->setVisible(!basic);
  if (basic) {
    for (const PageInfo& page : Pages()) {
      if (QWidget* button = panel_->Control(static_cast<int>(page.command))) button->hide();
    }
    QWidget* frame = panel_->Control(PageFrame());
    frame->move(kMargin, kMargin);
    if (pagePanel_ != nullptr) pagePanel_->move(kMargin, kMargin);
    panel_->setFixedSize(frame->width() + 2 * kMargin, frame->height() + 2 * kMargin);
    adjustSize();
    setFixedSize(sizeHint());
    return;
  }
  for (int frame : {kBasicDefinitionArea, kBasicPageArea})
    panel_->Control(frame)->move(kMargin, 32);
  ApplyToolbarVisibility(false);
}

void FitterWindow::ApplyCommandStates(const std::vector<CommandState>& states) {
  for (const CommandState& state : states) {
    commands_.Enable(state.id, state.enabled);
    if (FindPage(state.id) != nullptr) form_.Enable(state.id, state.enabled);
  }
}

void FitterWindow::ShowStatus(std::string_view text) { form_.SetText(kStatusLine, text); }

// The pages' question boxes.
std::optional<int> FitterWindow::Ask(std::string_view caption, std::string_view text,
                                     std::span<const std::string_view> answers) {
  const std::optional<int> answer =
      platform::AskUser(caption.empty() ? kFitterCaption : caption, text, answers);
  // The keys come back to the page that asked, not to whichever window the window manager picks
  // once the box has gone.
  if (isVisible()) activateWindow();
  return answer;
}

void FitterWindow::Close(int) {}

void FitterWindow::Focus(int id) {
  QWidget* control = pagePanel_ != nullptr ? pagePanel_->Control(id) : nullptr;
  if (control == nullptr) control = panel_->Control(id);
  if (control != nullptr) control->setFocus();
}

void FitterWindow::Beep() { platform::ui::Beep(); }

// F1 that no control took asks for the help of the page.
void FitterWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_F1) return QMainWindow::keyPressEvent(event);
  ShowPageHelp();
  event->accept();
}

void FitterWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  QTimer::singleShot(0, this, [this] { ui_.RunCommand(static_cast<int>(Exit)); });
}

PixelRect FitterWindow::PlaceToKeep() const {
  const QRect normal = normalGeometry();
  const QPoint frame = geometry().topLeft() - pos();
  return {normal.x() - frame.x(), normal.y() - frame.y(), normal.width(), normal.height()};
}

// The place before minimising is kept, so that the window opens again there.
void FitterWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && isMinimized())
    model_.State().savedRect = PlaceToKeep();
  QMainWindow::changeEvent(event);
}

WindowedUi::WindowedUi(const platform::forms::CommandTable& commands) : commands_(commands) {}

WindowedUi::~WindowedUi() { delete window_.data(); }

std::optional<int> WindowedUi::Ask(const std::string& question,
                                   std::initializer_list<std::string_view> buttons) {
  return AskAttention(QuestionParent(), question, {buttons.begin(), buttons.end()});
}

void WindowedUi::Inform(const std::string& message) { InformAttention(QuestionParent(), message); }

QWidget* WindowedUi::QuestionParent() const {
  if (wizard_ != nullptr)
    if (QWidget* standIn = wizard_->StandIn()) return standIn;
  return window_;
}

bool WindowedUi::OpenFitterPage(FitObject& fit, std::string_view name) {
  fit_ = &fit;
  switch (model_.OpenPage(name)) {
    case Opening::Closed:
      CloseWindow();
      return true;
    case Opening::Raised:
      // The script that raises the window may have changed the fit behind the page.
      if (window_->Page() != nullptr) window_->Page()->Refresh();
      if (window_->isMinimized()) window_->showNormal();
      window_->raise();
      window_->activateWindow();
      return true;
    case Opening::Opened:
      break;
  }
  keysBefore_ = QApplication::focusWidget();
  window_ = new FitterWindow(*this, model_, nullptr);
  model_.FirstOpening();
  window_->ApplyModeLayout();
  UpdateCommandStates();
  const PixelRect saved = model_.State().savedRect;
  if (saved.width > 0 && saved.height > 0) {
    // The window comes back where it was, but never partly off the screen.
    const QScreen* screen = QGuiApplication::screenAt({saved.x, saved.y});
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    const QSize frame = window_->frameGeometry().size();
    const PixelRect kept = KeptOnScreen({saved.x, saved.y, std::max(frame.width(), saved.width),
                                         std::max(frame.height(), saved.height)},
                                        {area.x(), area.y(), area.width(), area.height()});
    window_->move(kept.x, kept.y);
  }
  model_.State().savedRect = {};
  platform::ui::KeepAboveMainWindow(*window_);
  window_->show();
  // A window that a person opens takes the keys, as a dialog does; the window manager gives none
  // to a window kept above the main one.
  window_->activateWindow();
  return true;
}

fit::Page WindowedUi::CurrentPage() const {
  if (window_ == nullptr || !model_.State().pageOpen) return fit::Page::None;
  return static_cast<fit::Page>(model_.State().current);
}

void WindowedUi::ShowParameters(FitObject&) {
  if (window_ != nullptr && window_->Page() != nullptr) window_->Page()->ShowParameters();
}

void WindowedUi::ReadAndApplyParameters(FitObject&) {
  if (window_ != nullptr && window_->Page() != nullptr) window_->Page()->ReadParameters();
}

void WindowedUi::ShowDatasets(FitObject&) {
  if (window_ != nullptr && window_->Page() != nullptr) window_->Page()->Refresh();
}

void WindowedUi::ShowFunctionChange() {
  if (window_ != nullptr && window_->Page() != nullptr &&
      model_.State().current == PageCommand::SelectFunction)
    window_->Page()->Refresh();
}

void WindowedUi::SetPagesReadOnly(CodeKind kind, bool readOnly) {
  if (window_ != nullptr && window_->Page() != nullptr)
    window_->Page()->SetCodeReadOnly(kind, readOnly);
}

void WindowedUi::Close(FitObject&) {
  PromptSaveModified();
  CloseWindow();
}

FitFacts WindowedUi::Facts(bool checked) const {
  FitFacts facts;
  if (fit_ == nullptr) return facts;
  const FitObject& fit = *fit_;
  facts.hasFunctions = !fit.library.Functions().empty();
  if (const FitFuncDef* function = fit.Function()) {
    facts.hasCurrent = true;
    facts.independentCount = function->numIndep;
    facts.duplicates = function->nDup;
  }
  const FitterPage* page = window_ != nullptr ? window_->Page() : nullptr;
  const std::optional<int> chosen = page != nullptr ? page->ChosenReplicas() : std::nullopt;
  facts.replicaCount = chosen.value_or(fit.parameters.Shape().copies);
  facts.categoryLocked = fit.library.fitFlags != 0;
  if (checked) {
    facts.functionUsable = CheckFitFunction(fit) == 0;
    facts.datasetsValid = facts.functionUsable && fit_->data.ValidateFitDatasets(fit.host);
  }
  return facts;
}

PageCommand WindowedUi::SelectDatasets(bool ask, PageCommand target) {
  auto page = static_cast<fit::Page>(target);
  SelectFitDatasets(*fit_, ask ? Questions::Ask : Questions::Skip, page);
  return static_cast<PageCommand>(page);
}

bool WindowedUi::ConfirmLeave(PageCommand) {
  return window_ == nullptr || window_->Page() == nullptr || window_->Page()->ConfirmLeave();
}

bool WindowedUi::EndSession(bool prompt) {
  FitObject& fit = *fit_;
  if (!fit.session.active) return true;
  const FitFuncDef* function = fit.Function();
  if (function == nullptr) {
    Inform(std::string(kNoFunctionInSession));
    return false;
  }
  if (prompt && fit.session.iterTotal > 0) {
    const std::string question =
        FormatMessage(FitterText(kEndSessionQuestion), {function->name.c_str(), nullptr, nullptr});
    if (Ask(question, {kOkText}) != 0) return false;
  }
  EndFitSession(fit, kAllActions);
  return true;
}

bool WindowedUi::ClosePage(PageCommand) {
  return window_ == nullptr || window_->Page() == nullptr || window_->Page()->Close();
}

bool WindowedUi::CreatePage(PageCommand page) {
  return window_ != nullptr && window_->CreatePage(*fit_, page);
}

void WindowedUi::DestroyPage() {
  if (window_ != nullptr) window_->DestroyPage();
}

bool WindowedUi::ReadPageBack(PageCommand) {
  return window_ == nullptr || window_->Page() == nullptr || window_->Page()->ReadBack();
}

bool WindowedUi::SaveFunction(bool saveAs) {
  FitFuncDef* function = fit_->Function();
  if (function == nullptr) return false;
  CNLStdio files(fit_->library);
  const bool saved = saveAs ? files.SaveFunctionAs(*function) : files.SaveFunction(*function);
  if (saved && saveAs) ShowFunctionChange();
  return saved;
}

void WindowedUi::RestoreTableFunction() {
  if (window_ != nullptr && window_->Page() != nullptr) window_->Page()->Abandon();
}

void WindowedUi::Post(int command) {
  if (window_ == nullptr) return;
  QTimer::singleShot(0, window_, [this, command] { RunCommand(command); });
}

void WindowedUi::UpdateCommandStates() {
  if (window_ != nullptr) window_->ApplyCommandStates(model_.CommandStates());
}

void WindowedUi::RunCommand(int id) {
  if (window_ == nullptr || fit_ == nullptr) return;
  const CommandOutcome outcome = model_.RunCommand(id);
  switch (outcome.effect) {
    case CommandEffect::None:
      return;
    case CommandEffect::PageMenuCommand:
      if (window_->Page() != nullptr) window_->Page()->RunMenuCommand(id);
      [[fallthrough]];
    case CommandEffect::CommandStates:
      UpdateCommandStates();
      return;
    case CommandEffect::About:
      ShowAbout();
      return;
    case CommandEffect::ResetFitter:
      fit_->host.Send(abi::Request::RunScript, kResetScript);
      return;
    case CommandEffect::CloseWindow:
      CloseWindow();
      return;
    case CommandEffect::ModeSwitched:
      Post(static_cast<int>(outcome.page));
      window_->ApplyModeLayout();
      window_->ShowStatus(FitterText(kBasicModeHint));
      return;
    case CommandEffect::ToolbarToggled:
      window_->ApplyToolbarVisibility(true);
      return;
    case CommandEffect::MenuChanged:
      window_->ReloadMenu();
      return;
    case CommandEffect::PageBuilt:
      if (model_.State().basicMode) window_->ApplyModeLayout();
      UpdateCommandStates();
      break;
    case CommandEffect::PageKept:
      break;
  }
  if (window_ != nullptr) window_->RefreshButtons();
}

namespace {

int RunDialog(const platform::forms::DialogTemplate& dialog, platform::forms::Presenter& presenter,
              QWidget* parent, std::string_view screenshot) {
  platform::forms::Form form;
  platform::ui::FormDialog window(dialog, form, presenter, parent);
  platform::ui::RegisterForScreenshot(window, screenshot);
  return window.RunModal();
}

}  // namespace

// The functions that were changed are offered for saving before the table is replaced.
void WindowedUi::PromptSaveModified() {
  if (fit_ == nullptr || fit_->library.fitFlags != 0 || !HasUnsavedFunctions(*fit_)) return;
  QWidget* owner = window_;
  UnsavedFunctionsDialog presenter(*fit_, [owner](FitFuncDef& function) {
    FileExistsDialog exists(function);
    return static_cast<ExistingFile>(
        RunDialog(FileExistsTemplate(), exists, owner, "fitter-file-exists"));
  });
  RunDialog(UnsavedFunctionsTemplate(), presenter, owner, "fitter-unsaved-functions");
}

std::optional<std::string> WindowedUi::RunRenameDialog(std::string_view name,
                                                       std::string_view problem) {
  RenameDialog presenter{std::string(name), std::string(problem)};
  platform::forms::Form form;
  platform::ui::FormDialog dialog(RenameTemplate(), form, presenter, window_);
  dialog.setWindowTitle(kRenameTitle);
  platform::ui::RegisterForScreenshot(dialog, "fitter-rename-function");
  if (dialog.RunModal() != platform::forms::kOk) return std::nullopt;
  return presenter.Name();
}

// The dialog comes back until the engine accepts the file chosen, or the user cancels.
std::optional<std::filesystem::path> WindowedUi::ChooseFileToSave(
    const std::filesystem::path& suggestion, const PathCheck& accepts) {
  // The dialog opens in the suggested folder only if it is there; saving would make it anyway.
  std::error_code ignored;
  std::filesystem::create_directories(suggestion.parent_path(), ignored);
  for (;;) {
    const QString chosen = QFileDialog::getSaveFileName(window_, {}, ToQString(suggestion.string()),
                                                        kFunctionFileFilter);
    if (chosen.isEmpty()) return std::nullopt;
    const std::filesystem::path path = ToUtf8(chosen);
    if (!accepts || accepts(path)) return path;
  }
}

std::vector<std::filesystem::path> WindowedUi::ChooseFilesToAdd() {
  std::vector<std::filesystem::path> paths;
  for (const QString& file : QFileDialog::getOpenFileNames(window_, {}, {}, kFunctionFileFilter))
    paths.emplace_back(ToUtf8(file));
  return paths;
}

void WindowedUi::ShowAbout() {
  AboutDialog presenter;
  RunDialog(AboutTemplate(), presenter, window_, "fitter-about");
}

std::optional<std::string> WindowedUi::AskCategoryName(std::string_view initial,
                                                       std::span<const std::string> existing) {
  platform::forms::Form form;
  CategoryNameDialog presenter(std::string(initial), {existing.begin(), existing.end()});
  platform::ui::FormDialog dialog(CategoryNameTemplate(), form, presenter, window_);
  platform::ui::RegisterForScreenshot(dialog, "fitter-category-name");
  if (dialog.RunModal() != platform::forms::kOk) return std::nullopt;
  return presenter.Name();
}

void WindowedUi::ShowFormulaPicture(const std::string& basePath, PageMemory::Preview preview) {
  if (window_ == nullptr || window_->PagePanel() == nullptr || fit_ == nullptr) return;
  if (QWidget* area = window_->PagePanel()->Control(kPreviewArea)) {
    ShowFormulaDisplay(*area, fit_->host, basePath, preview);
  }
}

void WindowedUi::EnableCommand(int id, bool enabled) {
  if (window_ != nullptr && !model_.State().basicMode) window_->ApplyCommandStates({{id, enabled}});
}

void WindowedUi::ShowNoFormula() {
  if (window_ == nullptr || window_->PagePanel() == nullptr) return;
  if (QWidget* area = window_->PagePanel()->Control(kPreviewArea)) ShowEmptyFormulaDisplay(*area);
}

// The parameter dialog shows what the page changed.
void WindowedUi::ParametersChanged() {
  if (wizard_ != nullptr) wizard_->Presenter().OnIterate();
}

void WindowedUi::CloseWindow() {
  // A minimised window kept its place as it went down. A script's closing has closed the page
  // already, but the window is still where it stood.
  if (window_ != nullptr && window_->isVisible() && !window_->isMinimized())
    model_.State().savedRect = window_->PlaceToKeep();
  model_.Close();
  // Closing ends the session, and with it what its page kept for it.
  if (fit_ != nullptr) SessionRecordOf(*fit_) = {};
  if (window_ == nullptr) return;
  const QWidget* active = QApplication::activeWindow();
  const bool fitterHadKeys = active == nullptr || active == window_;
  window_->hide();
  window_->deleteLater();
  window_ = nullptr;
  GiveKeysBack(fitterHadKeys);
}

// The keys go back where they were before the window opened, unless a person has taken them to
// another window since: no window that the fit made on its way out, such as the worksheet of its
// curves, takes what is typed next.
void WindowedUi::GiveKeysBack(bool fitterHadKeys) {
  const QPointer<QWidget> before = std::exchange(keysBefore_, nullptr);
  if (before == nullptr || !before->isVisible()) return;
  if (!fitterHadKeys && QApplication::activeWindow() != before->window()) return;
  before->window()->activateWindow();
  before->setFocus(Qt::OtherFocusReason);
}

}  // namespace kavolt::fit::ui
