// The patcher's forms as Qt dialogs: the main form, which opens the translator's form and the
// options form, and the progress form that the options form shows while it patches.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "patch/forms/patcher_forms.h"
#include "patch/reporter.h"
#include "platform/forms/form.h"

class QWidget;

namespace kavolt::platform::ui {
class FormDialog;
}

namespace kavolt::patch::ui {

// The patcher's messages as boxes without owner: "错误" with the error icon, "警告" with the
// warning icon.
class MessageBoxReporter : public Reporter {
 public:
  void Error(std::string_view text) override;
  void Warning(std::string_view text) override;
};

// The colour of a value that names one as blue, green and red bytes from the high end down.
struct Rgb {
  int red;
  int green;
  int blue;
};
Rgb FromWindowsColour(std::uint32_t value);

class PatcherWindows : public presenters::PatcherShell {
 public:
  PatcherWindows(const presenters::PatcherData& data, Reporter& reporter, std::string homePage);
  ~PatcherWindows() override;

  // Shows the main form until the program ends.
  void Run();

  bool QuitRequested() const { return quit_; }
  // The progress form of the last run, until the next one.
  const platform::forms::Form* ProgressForm() const { return progressForm_.get(); }
  QWidget* ProgressDialog() const;

  // Where the file dialog and the links go; tests put their own in place.
  std::function<std::optional<std::filesystem::path>()> chooseFile;
  std::function<void(const std::string&)> openLink;

  std::optional<std::filesystem::path> ChooseFile() override;
  void ShowAuthor() override;
  void ShowSetup() override;
  void OpenLink(const std::string& address) override;
  PatchProgress& OpenProgress() override;
  void CloseProgress() override;
  void SetBusy(bool busy) override;
  void Quit() override;

 private:
  const presenters::PatcherData& data_;
  Reporter& reporter_;
  platform::forms::Form mainForm_;
  std::unique_ptr<presenters::MainPresenter> mainPresenter_;
  std::unique_ptr<platform::ui::FormDialog> main_;
  platform::ui::FormDialog* setup_ = nullptr;
  std::unique_ptr<platform::forms::Form> progressForm_;
  std::unique_ptr<presenters::ProgressPresenter> progressPresenter_;
  std::unique_ptr<platform::ui::FormDialog> progress_;
  bool busy_ = false;
  bool quit_ = false;
};

// The file dialog of the main form: executables, then libraries, matched in any letter case.
std::optional<std::filesystem::path> ChooseExecutable(QWidget* parent);

}  // namespace kavolt::patch::ui
