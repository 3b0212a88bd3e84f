#include "editor/dialogs/customize_sheet.h"

#include <fmt/format.h>

#include <algorithm>

namespace kavolt::editor {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;
namespace style = forms::style;

enum : int { kToolBarsLabel = 1001, kCategoryLabel = 20513, kButtonsLabel = 20514 };

constexpr forms::ControlTemplate kToolBarsControls[] = {
    {kToolBarsLabel,
     ControlKind::Label,
     "Tool &bars (selected ones are shown):",
     0,
     {7, 7, 200, 8}},
    {kToolBarList,
     ControlKind::ListBox,
     "",
     style::kMultiSelect | style::kVScroll,
     {7, 18, 200, 90}},
};
constexpr forms::DialogTemplate kToolBarsPage{"Toolbars", {214, 115}, {}, kToolBarsControls};

constexpr forms::ControlTemplate kCommandsControls[] = {
    {kCategoryLabel, ControlKind::Label, "&Tool bars:", 0, {7, 7, 80, 8}},
    {kCategoryList, ControlKind::ListBox, "", style::kVScroll, {7, 18, 80, 90}},
    {kButtonsLabel, ControlKind::Label, "&Buttons:", 0, {94, 7, 113, 8}},
    {kButtonList, ControlKind::ListBox, "", style::kVScroll, {94, 18, 113, 78}},
    {kButtonCount, ControlKind::Label, "", 0, {94, 100, 113, 8}},
};
constexpr forms::DialogTemplate kCommandsPage{"Commands", {214, 115}, {}, kCommandsControls};

bool Contains(const std::vector<int>& indexes, int index) {
  return std::find(indexes.begin(), indexes.end(), index) != indexes.end();
}

}  // namespace

const forms::DialogTemplate& ToolBarsPageTemplate() { return kToolBarsPage; }
const forms::DialogTemplate& CommandsPageTemplate() { return kCommandsPage; }

void ToolBarsPresenter::OnInit() {
  std::vector<std::string> captions;
  std::vector<int> shown;
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    captions.push_back(bars_[i].caption);
    if (bars_[i].visible) shown.push_back(static_cast<int>(i));
  }
  form().SetItems(kToolBarList, std::move(captions));
  form().SetSelections(kToolBarList, std::move(shown));
}

void ToolBarsPresenter::OnCommand(int id, forms::Notification notification) {
  if (id != kToolBarList || notification != forms::Notification::SelectionChanged) {
    Presenter::OnCommand(id, notification);
    return;
  }
  const std::vector<int>& selected = form().Selections(kToolBarList);
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const bool visible = Contains(selected, static_cast<int>(i));
    if (visible == bars_[i].visible) continue;
    bars_[i].visible = visible;
    show_(static_cast<int>(i), visible);
  }
}

void CommandsPresenter::OnInit() {
  std::vector<std::string> captions;
  for (const ToolBarEntry& entry : entries_) captions.push_back(entry.caption);
  form().SetItems(kCategoryList, std::move(captions));
  if (!entries_.empty()) form().Select(kCategoryList, 0);
  ShowEntry();
}

void CommandsPresenter::OnCommand(int id, forms::Notification notification) {
  if (id == kCategoryList && notification == forms::Notification::SelectionChanged) {
    ShowEntry();
    return;
  }
  Presenter::OnCommand(id, notification);
}

void CommandsPresenter::ShowEntry() {
  const int index = form().Selection(kCategoryList);
  std::vector<std::string> buttons;
  if (index >= 0 && static_cast<std::size_t>(index) < entries_.size()) {
    for (int command : entries_[static_cast<std::size_t>(index)].commands) {
      buttons.push_back(text_(command));
    }
  }
  form().SetText(kButtonCount, buttons.empty() ? "" : fmt::format("{} buttons", buttons.size()));
  form().SetItems(kButtonList, std::move(buttons));
}

}  // namespace kavolt::editor
