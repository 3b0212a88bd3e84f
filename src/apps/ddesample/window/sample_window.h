// The "Kavolt DDE" form's window: its dialog, the step numbers drawn in red, and its timer.
#pragma once

#include <QTimer>
#include <memory>

#include "apps/ddesample/sample_form.h"
#include "platform/forms/form.h"
#include "platform/ui/form_binder.h"

namespace kavolt::ddesample {

class SampleWindow {
 public:
  SampleWindow();
  SampleWindow(const SampleWindow&) = delete;
  SampleWindow& operator=(const SampleWindow&) = delete;

  // Runs the form until its close box closes it.
  int Run();
  // Shows the form and returns, for a test to drive it.
  void Open();

  platform::ui::FormDialog& Dialog() { return *dialog_; }
  platform::forms::Form& Form() { return form_; }
  SampleForm& Steps() { return steps_; }
  bool TimerOn() const { return timer_.isActive(); }

 private:
  platform::forms::Form form_;
  QTimer timer_;
  SampleForm steps_;
  std::unique_ptr<platform::ui::FormDialog> dialog_;
};

// The step numbers' labels, for the form and for tests that build it.
void RegisterStepNumbers();

}  // namespace kavolt::ddesample
