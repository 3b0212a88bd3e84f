#include "apps/wizardhost/expansion/host_run.h"

#include <array>

#include "apps/wizardhost/expansion/project_builder.h"

namespace kavolt::wizardhost {

HostRun::HostRun(const std::filesystem::path& library)
    : library_(library), services_{this, Register, SetNumberOfSteps} {
  const auto entry = library_.Find<std::int32_t(const AppWizardHost*)>(kAppWizardEntryName);
  if (entry == nullptr) throw platform::LibraryError(library.string() + " has no wizard entry");
  if (entry(&services_) == 0 || wizard_ == nullptr) {
    throw platform::LibraryError(library.string() + " registered no wizard");
  }
}

HostRun::~HostRun() { End(); }

void HostRun::Register(void* host, const AppWizardPlugin* wizard) {
  static_cast<HostRun*>(host)->wizard_ = wizard;
}

void HostRun::SetNumberOfSteps(void* host, std::int32_t steps) {
  HostRun& run = *static_cast<HostRun*>(host);
  run.steps_ = steps;
  if (run.stepsChanged_) run.stepsChanged_();
}

void HostRun::Start() {
  End();
  step_ = 0;
  position_ = 0;
  wizard_->start(wizard_->wizard);
  running_ = true;
}

void HostRun::End() {
  if (!running_) return;
  running_ = false;
  wizard_->end(wizard_->wizard);
}

void HostRun::ShowCurrent() {
  if (step_ != 0) wizard_->showStep(wizard_->wizard, step_);
}

void HostRun::LeaveShown() {
  if (step_ != 0) wizard_->leaveStep(wizard_->wizard, step_);
}

std::int32_t HostRun::Next() {
  if (!CanGoNext()) return step_;
  LeaveShown();
  step_ = wizard_->nextStep(wizard_->wizard);
  ++position_;
  return step_;
}

std::int32_t HostRun::Back() {
  if (!CanGoBack()) return step_;
  LeaveShown();
  step_ = wizard_->previousStep(wizard_->wizard);
  --position_;
  return step_;
}

std::optional<std::string> HostRun::Finish() {
  LeaveShown();
  std::array<char, 1024> message{};
  if (wizard_->finish(wizard_->wizard, message.data(), message.size()) != 0) {
    return std::string(message.data());
  }
  return std::nullopt;
}

std::optional<std::string> HostRun::Confirmation(std::string_view projectName,
                                                 std::string& text) const {
  Expansion expansion = ConfirmationOf(PluginSource(*wizard_), projectName);
  if (!expansion.IsGood()) return expansion.error;
  text = std::move(expansion.text);
  return std::nullopt;
}

std::optional<std::string> HostRun::Build(std::string_view projectName, Project& project) const {
  return BuildProject(PluginSource(*wizard_), projectName, project);
}

}  // namespace kavolt::wizardhost
