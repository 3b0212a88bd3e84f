// The fitter's windows: the main window with its menu, tool bar, status line and one page at a
// time, and the UI that the engine talks to while a QApplication runs.
#pragma once

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "fit/engine/state/fitter_ui.h"
#include "fit/pages/fitter_page.h"
#include "fit/pages/fitter_window_model.h"
#include "platform/forms/command_table.h"
#include "platform/forms/form.h"
#include "platform/forms/presenter.h"
#include "platform/ui/command_actions.h"

class QAction;
class QKeyEvent;

namespace kavolt::platform::ui {
class FormPanel;
}

namespace kavolt::fit::ui {

class WindowedUi;
class WizardDialogWindow;

class FitterWindow : public QMainWindow, public platform::forms::FormHost {
 public:
  FitterWindow(WindowedUi& ui, FitterWindowModel& model, QWidget* parent);
  ~FitterWindow() override;

  WindowedUi& Ui() const { return ui_; }
  bool CreatePage(FitObject& fit, PageCommand command);
  void DestroyPage();
  FitterPage* Page() const { return page_.get(); }
  platform::ui::FormPanel* PagePanel() const { return pagePanel_.get(); }

  // Asks the core for the help of the current page.
  void ShowPageHelp() const;

  // The layout of the mode and the tool bar; `toggle` when the tool bar was just switched.
  void ApplyModeLayout();
  void ApplyToolbarVisibility(bool toggle);
  void ReloadMenu();
  void ApplyCommandStates(const std::vector<CommandState>& states);
  // The button of the current page is down, the others up.
  void RefreshButtons();
  // Where the window stands, or stood before it was minimised: the corner of its frame and the
  // size, as the next opening puts it back.
  PixelRect PlaceToKeep() const;

  // FormHost, for the window and its page.
  void ShowStatus(std::string_view text) override;
  std::optional<int> Ask(std::string_view caption, std::string_view text,
                         std::span<const std::string_view> answers) override;
  void Close(int result) override;
  void Focus(int id) override;
  void Beep() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Presenter;

  QRect AreaRect(int frame) const;
  void DecorateToolbar();
  void RelayToolbarTip(const QWidget* button, QEvent::Type type);
  void AnnouncePage() const;
  void WatchRowTabs();
  bool TabScrollsRows(QObject* watched, const QKeyEvent& key);
  void MarkCurrentButton(PageCommand command, bool current);
  int PageFrame() const;
  void BuildMenu();
  void CheckMenuItem(int id, bool checked);

  WindowedUi& ui_;
  FitterWindowModel& model_;
  platform::forms::Form form_;
  std::unique_ptr<Presenter> presenter_;
  platform::ui::FormPanel* panel_ = nullptr;
  platform::ui::CommandActions commands_;

  std::unique_ptr<platform::forms::Form> pageForm_;
  std::unique_ptr<FitterPage> page_;
  std::unique_ptr<platform::ui::FormPanel> pagePanel_;
};

// The engine's UI with windows. The window is made when a script or the user opens it, and
// dropped when it closes; the model keeps the page, the modes and the size in between.
class WindowedUi : public FitterUi, public PageServices, public PageWindow {
 public:
  // The window's commands are the library's, which outlive every fit.
  explicit WindowedUi(const platform::forms::CommandTable& commands);
  ~WindowedUi() override;

  // FitterUi
  std::optional<int> Ask(const std::string& question,
                         std::initializer_list<std::string_view> buttons) override;
  void Inform(const std::string& message) override;
  bool OpenFitterPage(FitObject& fit, std::string_view name) override;
  fit::Page CurrentPage() const override;
  void ShowParameters(FitObject& fit) override;
  void ReadAndApplyParameters(FitObject& fit) override;
  void ShowDatasets(FitObject& fit) override;
  void Close(FitObject& fit) override;
  bool OpenWizardDialog(FitObject& fit) override;
  void CloseWizardDialog(FitObject& fit) override;
  void WizardOnIterate(FitObject& fit) override;
  void WizardNotify(FitObject& fit, std::string_view text) override;
  void ShowFunctionChange() override;
  void SetPagesReadOnly(CodeKind kind, bool readOnly) override;
  std::optional<std::string> RunRenameDialog(std::string_view name,
                                             std::string_view problem) override;
  std::optional<std::filesystem::path> ChooseFileToSave(const std::filesystem::path& suggestion,
                                                        const PathCheck& accepts) override;
  std::vector<std::filesystem::path> ChooseFilesToAdd() override;

  // PageServices
  FitFacts Facts(bool checked) const override;
  PageCommand SelectDatasets(bool ask, PageCommand target) override;
  bool ConfirmLeave(PageCommand page) override;
  bool EndSession(bool prompt) override;
  bool ClosePage(PageCommand page) override;
  bool CreatePage(PageCommand page) override;
  void DestroyPage() override;
  bool ReadPageBack(PageCommand page) override;
  bool SaveFunction(bool saveAs) override;
  void RestoreTableFunction() override;

  // PageWindow
  void Post(int command) override;
  void UpdateCommandStates() override;
  void EnableCommand(int id, bool enabled) override;
  bool BasicMode() const override { return model_.State().basicMode; }
  bool ModeSwitching() const override { return model_.State().pendingSwitch; }
  PageMemory& Memory() override { return memory_; }
  bool& FormFileSwitch() override { return model_.State().formFileSwitch; }
  bool& SavedFlag() override { return model_.State().saved; }
  void PromptSaveModified() override;
  void CloseWindow() override;
  std::optional<std::string> AskCategoryName(std::string_view initial,
                                             std::span<const std::string> existing) override;
  void ShowFormulaPicture(const std::string& basePath, PageMemory::Preview preview) override;
  void ShowNoFormula() override;
  void ParametersChanged() override;

  // A command of the window's menu, tool bar or buttons, or one that a page posts.
  void RunCommand(int id);
  FitterWindow* Window() const { return window_; }
  FitterWindowModel& Model() { return model_; }
  FitObject* Fit() const { return fit_; }
  const platform::forms::CommandTable& Commands() const { return commands_; }

 private:
  void ShowAbout();
  void GiveKeysBack(bool fitterHadKeys);
  // The window that the questions come over: the fitter's, or what stands in for its page.
  QWidget* QuestionParent() const;

  const platform::forms::CommandTable& commands_;
  FitObject* fit_ = nullptr;
  PageMemory memory_;
  FitterWindowModel model_{*this};
  QPointer<FitterWindow> window_;
  // What had the keys when the window opened.
  QPointer<QWidget> keysBefore_;
  std::unique_ptr<WizardDialogWindow> wizard_;
};

}  // namespace kavolt::fit::ui
