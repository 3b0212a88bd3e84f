// The window of the wizard's parameter dialog: modeless, resizable, with the parameter list filling
// its lower part, and its place and column widths kept in zave.ini.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "fit/pages/wizard_dialog.h"
#include "platform/forms/form.h"

namespace kavolt::platform::ui {
class FormDialog;
class ListControl;
}  // namespace kavolt::platform::ui

namespace kavolt::fit::ui {

class WizardDialogWindow : public QObject, public WizardWindow {
 public:
  // `close` is run when the user ends the dialog, `changed` when it changed the parameters.
  WizardDialogWindow(FitObject& fit, std::function<void()> close, std::function<void()> changed);
  ~WizardDialogWindow() override;

  void Open();
  void Activate();
  void Hide();
  // Keeps the widths that the list shows in zave.ini.
  void SaveColumnWidths();

  WizardParamDialog& Presenter() { return *presenter_; }
  platform::ui::FormDialog& Dialog() { return *dialog_; }

  // WizardWindow
  void ShowList() override;
  void RunConstraintsDialog() override;
  void PrintList() override;
  void SavePlacement() override;
  void CloseDialog() override;
  void WatchRun(bool running) override;
  void StandInForPage(bool standing) override { standingIn_ = standing; }
  void ParametersChanged() override {
    if (changed_) changed_();
  }
  // The dialog, while it stands in for the fitter's page.
  QWidget* StandIn() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RestorePlacement();
  void SaveInPassing(const FunctionLibrary::Change& change) const;
  void FitListToDialog();

  FitObject& fit_;
  std::function<void()> close_;
  std::function<void()> changed_;
  platform::forms::Form form_;
  std::unique_ptr<WizardParamDialog> presenter_;
  platform::ui::FormDialog* dialog_ = nullptr;
  platform::ui::ListControl* list_ = nullptr;
  bool listShown_ = false;
  bool standingIn_ = false;
};

}  // namespace kavolt::fit::ui
