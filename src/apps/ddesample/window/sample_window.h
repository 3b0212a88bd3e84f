// The "Kavolt DDE" form's window: its controls where the form places them, and its timer.
#pragma once

#include <QTimer>
#include <QWidget>
#include <map>

#include "apps/ddesample/sample_form.h"

namespace kavolt::ddesample {

class SampleWindow : public QWidget {
 public:
  explicit SampleWindow(QWidget* parent = nullptr);

  platform::forms::Form& Form() { return form_; }
  SampleForm& Steps() { return steps_; }
  QWidget* Control(Control id) const { return controls_.at(id); }
  bool TimerOn() const { return timer_.isActive(); }

 private:
  void Build();
  void Show(int id, platform::forms::Field field);

  platform::forms::Form form_;
  QTimer timer_;
  SampleForm steps_;
  std::map<int, QWidget*> controls_;
};

}  // namespace kavolt::ddesample
