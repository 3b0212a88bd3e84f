// The windows dialog of the Window menu: every open window by its title, the chosen one to be
// activated.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::editor {

enum WindowsDialogControl : int { kWindowsList = 3035 };

const platform::forms::DialogTemplate& WindowsDialogTemplate();

// Ends with the command of the chosen window (the first window's item plus its index), or with
// Cancel.
class WindowsPresenter : public platform::forms::Presenter {
 public:
  explicit WindowsPresenter(std::vector<std::string> titles) : titles_(std::move(titles)) {}
  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

 private:
  void Choose();

  std::vector<std::string> titles_;
};

}  // namespace kavolt::editor
