#include "wizard/pages/list_page.h"

#include <fmt/format.h>

#include <array>

#include "platform/text.h"
#include "wizard/dialog_app_wiz.h"

namespace kavolt::wizard {
namespace {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;

constexpr auto ControlsWithHeading(std::string_view heading) {
  return std::array<ControlTemplate, 12>{{
      {-1, ControlKind::Label, heading, 0, {7, 7, 263, 10}},
      {-1, ControlKind::Label, "&Caption", 0, {7, 26, 56, 8}},
      {ListPage::kCaption, ControlKind::Edit, "", style::kAutoHScroll, {66, 24, 146, 12}},
      {-1, ControlKind::Label, "Resource &ID", 0, {7, 42, 56, 8}},
      {ListPage::kIdName, ControlKind::Edit, "", style::kAutoHScroll, {66, 40, 146, 12}},
      {ListPage::kScriptNameLabel, ControlKind::Label, "&Scrivel Name", 0, {7, 58, 56, 8}},
      {ListPage::kScriptName, ControlKind::Edit, "", style::kAutoHScroll, {66, 56, 146, 12}},
      {ListPage::kAdd, ControlKind::Button, "&Add", 0, {220, 23, 50, 14}},
      {ListPage::kList, ControlKind::Custom, "", 0, {7, 76, 205, 93}, kReportListClass},
      {ListPage::kUp, ControlKind::Button, "&Up", 0, {220, 76, 50, 14}},
      {ListPage::kDown, ControlKind::Button, "&Down", 0, {220, 94, 50, 14}},
      {ListPage::kRemove, ControlKind::Button, "&Remove", 0, {220, 112, 50, 14}},
  }};
}

constexpr auto kTabControls =
    ControlsWithHeading("Add the following information for the tabs of your dialog:");
constexpr auto kPageControls =
    ControlsWithHeading("Add the following information for the pages of your Wizard:");
constexpr platform::forms::DialogTemplate kTabDialog{"", {277, 176}, {}, kTabControls};
constexpr platform::forms::DialogTemplate kPageDialog{"", {277, 176}, {}, kPageControls};

int FieldControl(ListField field) {
  switch (field) {
    case ListField::Caption:
      return ListPage::kCaption;
    case ListField::IdName:
      return ListPage::kIdName;
    case ListField::ScriptName:
      return ListPage::kScriptName;
  }
  return ListPage::kCaption;
}

std::string ItemOf(const ListRow& row) {
  return fmt::format("{}\t{}\t{}", row.caption, row.idName, row.scriptName);
}

}  // namespace

const platform::forms::DialogTemplate& ListPage::Template() const {
  return id_ == StepId::PageList ? kPageDialog : kTabDialog;
}

void ListPage::OnInit() {
  rows_ = step_.Initial();
  ShowRows(-1);
}

void ListPage::OnShow() {
  const bool scrivel = wizard_.Values().language == Language::Scrivel;
  form().Show(kScriptNameLabel, scrivel);
  form().Show(kScriptName, scrivel);
}

void ListPage::OnCommand(int id, Notification notification) {
  const bool edit = id == kCaption || id == kIdName || id == kScriptName;
  if (edit && notification == Notification::FocusLost) {
    form().SetText(id, platform::Trim(form().Text(id)));
    return;
  }
  if (id == kList && notification == Notification::SelectionChanged) return RefreshButtons();
  if (notification != Notification::Clicked) return;
  switch (id) {
    case kAdd:
      return Add();
    case kUp:
      return Move(-1);
    case kDown:
      return Move(+1);
    case kRemove:
      return Remove();
    default:
      break;
  }
}

void ListPage::Add() {
  const Language language = wizard_.Values().language;
  const ListRow row = ListStep::Entered(
      {form().Text(kCaption), form().Text(kIdName), form().Text(kScriptName)}, language);
  if (const auto refusal = ListStep::CheckAdd(rows_, row, language)) {
    host().Ask(kListErrorTitle, StringOf(refusal->message), {});
    // With Kavolt C the script name is the caption's, whose field the person sees.
    const bool hidden = refusal->field == ListField::ScriptName && language == Language::KavoltC;
    host().Focus(FieldControl(hidden ? ListField::Caption : refusal->field));
    return;
  }
  rows_.push_back(row);
  for (int id : {kCaption, kIdName, kScriptName}) form().SetText(id, "");
  host().Focus(kCaption);
  ShowRows(form().Selection(kList));
}

void ListPage::Move(int offset) {
  const int selected = form().Selection(kList);
  if (ListStep::Move(rows_, selected, offset)) ShowRows(selected + offset);
}

void ListPage::Remove() {
  const int selected = form().Selection(kList);
  if (selected < 0 || selected >= static_cast<int>(rows_.size())) return;
  rows_.erase(rows_.begin() + selected);
  ShowRows(-1);
}

void ListPage::ShowRows(int selection) {
  std::vector<std::string> items;
  for (const ListRow& row : rows_) items.push_back(ItemOf(row));
  form().SetItems(kList, std::move(items));
  form().Select(kList, selection);
  if (rowsChanged_) rowsChanged_();
  RefreshButtons();
}

void ListPage::RefreshButtons() {
  const int selected = form().Selection(kList);
  const ListButtons buttons = ListStep::ButtonsFor(
      static_cast<int>(rows_.size()), selected < 0 ? std::nullopt : std::optional(selected));
  form().Enable(kUp, buttons.up);
  form().Enable(kDown, buttons.down);
  form().Enable(kRemove, buttons.remove);
}

void ListPage::Dismiss() { step_.Leave(rows_); }

}  // namespace kavolt::wizard
