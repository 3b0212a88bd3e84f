#include "editor/dialogs/margins_dialog.h"

#include <array>

#include "editor/dialogs/notifications.h"
#include "platform/text.h"

namespace kavolt::editor {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;

constexpr int kHundredths = 100;
constexpr std::int32_t kLargestMargin = 100000;  // a metre: beyond any paper

enum : int { kMarginsGroup = 1160, kLeftLabel, kTopLabel, kRightLabel, kBottomLabel };

constexpr forms::ControlTemplate kControls[] = {
    {kMarginsGroup, ControlKind::GroupBox, "Margins (millimetres)", 0, {7, 7, 150, 52}},
    {kLeftLabel, ControlKind::Label, "&Left:", 0, {14, 22, 26, 8}},
    {kLeftMarginEdit, ControlKind::Edit, "", 0, {42, 20, 36, 12}},
    {kRightLabel, ControlKind::Label, "&Right:", 0, {84, 22, 26, 8}},
    {kRightMarginEdit, ControlKind::Edit, "", 0, {112, 20, 36, 12}},
    {kTopLabel, ControlKind::Label, "&Top:", 0, {14, 40, 26, 8}},
    {kTopMarginEdit, ControlKind::Edit, "", 0, {42, 38, 36, 12}},
    {kBottomLabel, ControlKind::Label, "&Bottom:", 0, {84, 40, 28, 8}},
    {kBottomMarginEdit, ControlKind::Edit, "", 0, {112, 38, 36, 12}},
    {forms::kOk, ControlKind::DefaultButton, "OK", 0, {164, 7, 50, 14}},
    {forms::kCancel, ControlKind::Button, "Cancel", 0, {164, 24, 50, 14}},
};

constexpr forms::DialogTemplate kDialog{"Page Setup", {221, 66}, {}, kControls};

struct Side {
  int control;
  std::int32_t PageMargins::*value;
};
constexpr std::array<Side, 4> kSides = {{
    {kLeftMarginEdit, &PageMargins::left},
    {kTopMarginEdit, &PageMargins::top},
    {kRightMarginEdit, &PageMargins::right},
    {kBottomMarginEdit, &PageMargins::bottom},
}};

}  // namespace

const forms::DialogTemplate& MarginsDialogTemplate() { return kDialog; }

std::optional<std::int32_t> ParseMillimetres(std::string_view text) {
  text = platform::Trim(text);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (whole.empty() || fraction.size() > 2) return std::nullopt;
  if (!fraction.empty() && fraction.front() == '-') return std::nullopt;  // "7.-5" is no margin
  const auto millimetres = platform::ParseInteger<std::int32_t>(whole);
  if (!millimetres || *millimetres < 0) return std::nullopt;
  std::int32_t hundredths = 0;
  if (!fraction.empty()) {
    const auto digits = platform::ParseInteger<std::int32_t>(fraction);
    if (!digits) return std::nullopt;
    hundredths = fraction.size() == 1 ? *digits * 10 : *digits;
  }
  if (*millimetres > kLargestMargin / kHundredths) return std::nullopt;
  return *millimetres * kHundredths + hundredths;
}

std::string FormatMillimetres(std::int32_t hundredths) {
  std::string text = std::to_string(hundredths / kHundredths);
  const std::int32_t rest = hundredths % kHundredths;
  if (rest == 0) return text;
  text += '.';
  text += static_cast<char>('0' + rest / 10);
  if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  return text;
}

void MarginsPresenter::OnInit() {
  for (const Side& side : kSides)
    form().SetText(side.control, FormatMillimetres(margins_.*side.value));
}

void MarginsPresenter::OnCommand(int id, forms::Notification notification) {
  if (id != forms::kOk || !IsPress(notification)) {
    Presenter::OnCommand(id, notification);
    return;
  }
  PageMargins chosen = margins_;
  for (const Side& side : kSides) {
    const std::optional<std::int32_t> value = ParseMillimetres(form().Text(side.control));
    if (!value) {
      host().Ask(kDialog.caption, "Please enter a margin in millimetres, such as 10 or 7.5.", {});
      host().Focus(side.control);
      return;
    }
    chosen.*side.value = *value;
  }
  margins_ = chosen;
  host().Close(forms::kOk);
}

}  // namespace kavolt::editor
