// The windows of the steps: each page's controls on a panel that the host puts in its frame.
#pragma once

#include <map>
#include <memory>

#include "platform/ui/form_binder.h"
#include "wizard/pages/step_pages.h"

namespace kavolt::wizard::ui {

class StepPanels {
 public:
  explicit StepPanels(StepPages& pages);
  StepPanels(const StepPanels&) = delete;
  StepPanels& operator=(const StepPanels&) = delete;
  ~StepPanels();

  // The step's panel, made on its first call as a child of the parent; null for no step.
  QWidget* Panel(StepId id, QWidget* parent);
  void Show(StepId id);
  void Leave(StepId id);

 private:
  class Host;

  StepPages& pages_;
  std::unique_ptr<Host> host_;
  std::map<StepId, platform::ui::FormPanel*> panels_;
};

// The report list that the list steps use, in the binder's table while it lives; it is made
// before any panel.
class ReportListKind {
 public:
  ReportListKind();
  ReportListKind(const ReportListKind&) = delete;
  ReportListKind& operator=(const ReportListKind&) = delete;
  ~ReportListKind();
};

}  // namespace kavolt::wizard::ui
