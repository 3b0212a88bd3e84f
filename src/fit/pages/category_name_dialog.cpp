#include "fit/pages/category_name_dialog.h"

#include <algorithm>

#include "fit/engine/library/function_library.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::DialogTemplate;
using platform::forms::kCancel;
using platform::forms::kOk;

constexpr ControlTemplate kControls[] = {
    {-1, ControlKind::Label, "Name: ", 0, {7, 12, 28, 9}},
    {kCategoryNameEdit,
     ControlKind::Edit,
     "",
     platform::forms::style::kAutoHScroll,
     {37, 10, 124, 13}},
    {kOk, ControlKind::DefaultButton, "OK", 0, {37, 38, 50, 14}},
    {kCancel, ControlKind::Button, "Cancel", 0, {111, 38, 50, 14}},
};

constexpr DialogTemplate kTemplate{"Category Name:", {168, 61}, {}, kControls};

}  // namespace

const DialogTemplate& CategoryNameTemplate() { return kTemplate; }

void CategoryNameDialog::OnInit() {
  form().SetText(kCategoryNameEdit, name_);
  host().Focus(kCategoryNameEdit);
}

bool CategoryNameDialog::Refuse(const char* message) {
  host().Ask({}, message, {});
  host().Focus(kCategoryNameEdit);
  return false;
}

void CategoryNameDialog::OnCommand(int id, platform::forms::Notification notification) {
  if (id != kOk || notification != platform::forms::Notification::Clicked) {
    Presenter::OnCommand(id, notification);
    return;
  }
  const std::string& typed = form().Text(kCategoryNameEdit);
  if (platform::EqualsNoCase(typed, kReservedCategoryName)) {
    Refuse(kInvalidCategoryName);
    return;
  }
  if (!typed.empty() && !CategoryNameFits(typed)) {
    Refuse(kCategoryNameUnfit);
    return;
  }
  // The list finds its entries without regard to case.
  if (std::ranges::any_of(existing_, [&](const std::string& name) {
        return platform::EqualsNoCase(name, typed);
      })) {
    Refuse(kCategoryNameTaken);
    return;
  }
  name_ = typed;
  host().Close(kOk);
}

}  // namespace kavolt::fit
