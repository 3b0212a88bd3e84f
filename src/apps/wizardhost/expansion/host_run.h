// The host's side of a wizard run: the library and its registered wizard, where the user is among
// the steps, and what Back, Next and Finish do. The host's own first page is step 0.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "abi/app_wizard.h"
#include "apps/wizardhost/expansion/project.h"
#include "platform/library.h"

namespace kavolt::wizardhost {

class HostRun {
 public:
  // Loads the wizard's library and lets it register; throws platform::LibraryError.
  explicit HostRun(const std::filesystem::path& library);
  HostRun(const HostRun&) = delete;
  HostRun& operator=(const HostRun&) = delete;
  ~HostRun();

  const AppWizardPlugin& Wizard() const { return *wizard_; }

  // Called when the wizard sets its number of steps, so that the window offers Next anew.
  void WatchStepCount(std::function<void()> watcher) { stepsChanged_ = std::move(watcher); }

  void Start();
  void End();

  // The dialog id of the step shown, 0 on the host's own page.
  std::int32_t Step() const { return step_; }
  int Position() const { return position_; }
  int StepCount() const { return steps_; }
  bool CanGoBack() const { return running_ && position_ > 0; }
  // Not on the last step.
  bool CanGoNext() const { return running_ && position_ < steps_; }

  // Leave the step shown and move to the next or previous one; the id of the new one. The host
  // then puts up its page and calls ShowCurrent.
  std::int32_t Next();
  std::int32_t Back();
  void ShowCurrent();

  // Leaves the step shown and asks the wizard whether the project can be made; its reason if not.
  std::optional<std::string> Finish();
  // After Finish: the confirmation text, and the project from the templates.
  std::optional<std::string> Confirmation(std::string_view projectName, std::string& text) const;
  std::optional<std::string> Build(std::string_view projectName, Project& project) const;

 private:
  static void Register(void* host, const AppWizardPlugin* wizard);
  static void SetNumberOfSteps(void* host, std::int32_t steps);
  void LeaveShown();

  platform::Library library_;
  const AppWizardPlugin* wizard_ = nullptr;
  AppWizardHost services_;
  bool running_ = false;
  std::int32_t step_ = 0;
  int position_ = 0;
  int steps_ = 1;
  std::function<void()> stepsChanged_;
};

}  // namespace kavolt::wizardhost
