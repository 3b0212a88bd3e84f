// The bar above a host code window: Done saves every changed file and closes the editor, Apply
// hands the code to its host.
#pragma once

#include <functional>

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::editor {

inline constexpr int kHostCodeBarId = 103;

enum HostCodeBarControl : int {
  kHostCodeDone = 3032,
  kHostCodeApply = 3033,
};

const platform::forms::DialogTemplate& HostCodeBarTemplate();

class HostCodeBarPresenter : public platform::forms::Presenter {
 public:
  // Without `apply` there is no core to apply the code: the button is disabled.
  explicit HostCodeBarPresenter(std::function<void()> done, std::function<void()> apply = {})
      : done_(std::move(done)), apply_(std::move(apply)) {}
  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

 private:
  std::function<void()> done_;
  std::function<void()> apply_;
};

}  // namespace kavolt::editor
