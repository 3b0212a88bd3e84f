// The dialog that asks for the name of a new or renamed category, and refuses the reserved word,
// the names that the category list already holds and those that the settings file cannot hold.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::fit {

inline constexpr int kCategoryNameTemplateId = 23407;
inline constexpr int kCategoryNameEdit = 225;
inline constexpr char kReservedCategoryName[] = "Category";
inline constexpr char kInvalidCategoryName[] = "This is not a valid category name.";
inline constexpr char kCategoryNameUnfit[] =
    "A category name cannot hold [, ], =, ; or a line break, nor begin or end with a blank.";
inline constexpr char kCategoryNameTaken[] =
    "A category with this name already exists. Please specify a new name.";

const platform::forms::DialogTemplate& CategoryNameTemplate();

class CategoryNameDialog : public platform::forms::Presenter {
 public:
  CategoryNameDialog(std::string initial, std::vector<std::string> existing)
      : name_(std::move(initial)), existing_(std::move(existing)) {}

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

  // The name accepted; an empty one is accepted too, and the caller decides.
  const std::string& Name() const { return name_; }

 private:
  bool Refuse(const char* message);

  std::string name_;
  std::vector<std::string> existing_;
};

}  // namespace kavolt::fit
