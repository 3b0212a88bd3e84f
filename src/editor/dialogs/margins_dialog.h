// The page set-up dialog: the four page margins, shown and typed in millimetres and kept in
// hundredths of a millimetre.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/view/pagination.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::editor {

enum MarginControl : int {
  kLeftMarginEdit = 1155,
  kTopMarginEdit = 1156,
  kRightMarginEdit = 1157,
  kBottomMarginEdit = 1158,
};

const platform::forms::DialogTemplate& MarginsDialogTemplate();

// "10", "7.5" or "12.25" millimetres, in hundredths; none for anything else or a negative size.
std::optional<std::int32_t> ParseMillimetres(std::string_view text);
std::string FormatMillimetres(std::int32_t hundredths);

class MarginsPresenter : public platform::forms::Presenter {
 public:
  explicit MarginsPresenter(const PageMargins& margins) : margins_(margins) {}
  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  const PageMargins& Result() const { return margins_; }

 private:
  PageMargins margins_;
};

}  // namespace kavolt::editor
