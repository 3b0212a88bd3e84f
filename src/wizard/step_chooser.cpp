#include "wizard/step_chooser.h"

#include <iterator>

namespace kavolt::wizard {
namespace {

constexpr StepId kSlots[] = {StepId::None,       StepId::ProjectType, StepId::Language,
                             StepId::DialogInfo, StepId::TabList,     StepId::PageList};
constexpr int kDialogInfoIndex = 3;
constexpr int kTabListIndex = 4;
constexpr int kPageListIndex = 5;
constexpr int kLastIndex = static_cast<int>(std::size(kSlots)) - 1;

}  // namespace

int StepCountOf(ProjectType type) {
  switch (type) {
    case ProjectType::Empty:
      return 1;
    case ProjectType::Simple:
      return 3;
    case ProjectType::Tabbed:
    case ProjectType::Wizard:
      return 4;
  }
  return 1;
}

StepId DialogChooser::Current() const { return kSlots[index_]; }

// A host offers no Next on the last step; should one ask anyway, the index stays in its slots.
StepId DialogChooser::Next(ProjectType type) {
  if (index_ != kDialogInfoIndex) {
    if (index_ < kLastIndex) ++index_;
  } else if (type == ProjectType::Tabbed) {
    index_ = kTabListIndex;
  } else if (type == ProjectType::Wizard) {
    index_ = kPageListIndex;
  }
  return Current();
}

StepId DialogChooser::Previous() {
  if (index_ == kTabListIndex || index_ == kPageListIndex) {
    index_ = kDialogInfoIndex;
  } else if (index_ > 0) {
    --index_;
  }
  return Current();
}

}  // namespace kavolt::wizard
