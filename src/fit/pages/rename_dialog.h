// The dialog that asks for another name when a function's name or file is taken.
#pragma once

#include <string>

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::fit {

enum RenameControl : int { kRenameEdit = 1036, kRenameMessage = 1037 };
inline constexpr char kRenameTitle[] = "Rename Function File";
inline constexpr char kFunctionFileFilter[] = "Function Definition Files (*.fdf)";

const platform::forms::DialogTemplate& RenameTemplate();

class RenameDialog : public platform::forms::Presenter {
 public:
  RenameDialog(std::string name, std::string message)
      : name_(std::move(name)), message_(std::move(message)) {}

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::string message_;
};

}  // namespace kavolt::fit
