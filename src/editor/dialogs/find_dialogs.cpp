#include "editor/dialogs/find_dialogs.h"

#include <fmt/format.h>

#include "editor/dialogs/find_history.h"
#include "editor/dialogs/notifications.h"
#include "editor/edit/code_edit_view.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace kavolt::editor {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;
using forms::Notification;
namespace style = forms::style;

constexpr std::string_view kFindPattern = "Find%d";
constexpr std::string_view kReplacePattern = "Replace%d";
constexpr std::string_view kMatchCaseKey = "MatchCase";
constexpr std::string_view kWholeWordKey = "WholeWord";

enum : int { kFindLabel = 8620, kReplaceLabel, kDirectionGroup, kScopeGroup };

constexpr forms::ControlTemplate kFindControls[] = {
    {kFindLabel, ControlKind::Label, "Fi&nd what:", 0, {7, 9, 44, 8}},
    {kFindTextCombo, ControlKind::ComboBox, "", style::kAutoHScroll, {52, 7, 136, 60}},
    {kWholeWordBox, ControlKind::CheckBox, "Match &whole word only", 0, {7, 28, 100, 10}},
    {kMatchCaseBox, ControlKind::CheckBox, "Match &case", 0, {7, 42, 100, 10}},
    {kDirectionGroup, ControlKind::GroupBox, "Direction", 0, {112, 24, 76, 32}},
    {kSearchUpRadio, ControlKind::RadioButton, "&Up", style::kGroup, {118, 38, 30, 10}},
    {kSearchDownRadio, ControlKind::RadioButton, "&Down", 0, {150, 38, 34, 10}},
    {forms::kOk, ControlKind::DefaultButton, "&Find Next", 0, {195, 7, 50, 14}},
    {forms::kCancel, ControlKind::Button, "Cancel", 0, {195, 24, 50, 14}},
};
constexpr forms::DialogTemplate kFindDialog{"Find", {252, 62}, {}, kFindControls};

constexpr forms::ControlTemplate kReplaceControls[] = {
    {kFindLabel, ControlKind::Label, "Fi&nd what:", 0, {7, 9, 48, 8}},
    {kFindTextCombo, ControlKind::ComboBox, "", style::kAutoHScroll, {58, 7, 130, 60}},
    {kReplaceLabel, ControlKind::Label, "Re&place with:", 0, {7, 27, 50, 8}},
    {kReplaceTextCombo, ControlKind::ComboBox, "", style::kAutoHScroll, {58, 25, 130, 60}},
    {kWholeWordBox, ControlKind::CheckBox, "Match &whole word only", 0, {7, 46, 100, 10}},
    {kMatchCaseBox, ControlKind::CheckBox, "Match &case", 0, {7, 60, 100, 10}},
    {kScopeGroup, ControlKind::GroupBox, "Replace in", 0, {112, 42, 76, 38}},
    {kScopeSelectionRadio,
     ControlKind::RadioButton,
     "&Selection",
     style::kGroup,
     {118, 54, 64, 10}},
    {kScopeWholeRadio, ControlKind::RadioButton, "Wh&ole text", 0, {118, 66, 64, 10}},
    {kFindNextButton, ControlKind::DefaultButton, "&Find Next", 0, {195, 7, 54, 14}},
    {kReplaceButton, ControlKind::Button, "&Replace", 0, {195, 24, 54, 14}},
    {kReplaceAllButton, ControlKind::Button, "Replace &All", 0, {195, 41, 54, 14}},
    {forms::kCancel, ControlKind::Button, "Cancel", 0, {195, 58, 54, 14}},
};
constexpr forms::DialogTemplate kReplaceDialog{"Replace", {256, 86}, {}, kReplaceControls};

bool IntegerOn(const platform::IniFile& file, std::string_view section, std::string_view key) {
  const auto value = file.Value(section, key);
  return value && platform::Trim(*value) != "0" && !platform::Trim(*value).empty();
}

// The text of an editable combo box: what is typed, else the item picked.
std::string ComboText(const forms::Form& form, int id) {
  if (!form.Text(id).empty()) return form.Text(id);
  return std::string(form.SelectedItem(id));
}

std::uint32_t BoxOptions(const forms::Form& form) {
  return (form.IsChecked(kMatchCaseBox) ? kMatchCase : 0u) |
         (form.IsChecked(kWholeWordBox) ? kWholeWord : 0u);
}

void SaveOptions(platform::IniFile& file, std::string_view section, std::uint32_t options) {
  file.SetValue(section, kMatchCaseKey, (options & kMatchCase) != 0 ? "1" : "0");
  file.SetValue(section, kWholeWordKey, (options & kWholeWord) != 0 ? "1" : "0");
}

void ShowOptions(forms::Form& form, std::uint32_t options) {
  form.SetChecked(kMatchCaseBox, (options & kMatchCase) != 0);
  form.SetChecked(kWholeWordBox, (options & kWholeWord) != 0);
}

// Loads a history into a combo box, and its first entry when the box has no text yet.
void ShowHistory(forms::Form& form, int id, std::vector<std::string> history,
                 std::string_view proposed) {
  const std::string first = history.empty() ? std::string() : history.front();
  form.SetItems(id, std::move(history));
  form.SetText(id, proposed.empty() ? first : std::string(proposed));
}

// Searches from the caret, wrapping, and selects what it finds. The dialog's text is UTF-8; the
// search is in the bytes of the view's text, which may be of the system's code page.
bool SearchAndSelect(const FindContext& context, CodeEditView& view, std::string_view text,
                     std::uint32_t options) {
  const std::optional<std::string> bytes = view.FromOutsideText(text);
  if (!bytes) {
    platform::ShowMessage(fmt::format("The text's code page has no character for \"{}\".", text));
    return false;
  }
  // Find Next then goes on with what the person searched for, not the text the dialog proposed.
  view.Find().Remember(*bytes, options);
  // Upwards from the caret, which stands at the end of the last hit, would find that hit again.
  const TextPos from = (options & kSearchUp) != 0 ? view.Find().UpwardStart() : view.GetCaret();
  const std::optional<TextPos> hit = view.Find().Search(*bytes, from, options, true);
  if (!hit) {
    platform::ShowMessage(fmt::format("Cannot find the text \"{}\".", text));
    return false;
  }
  view.Find().SelectFound(*hit, static_cast<std::int32_t>(bytes->size()));
  if (context.focusView) context.focusView();
  return true;
}

}  // namespace

const forms::DialogTemplate& FindDialogTemplate() { return kFindDialog; }
const forms::DialogTemplate& ReplaceDialogTemplate() { return kReplaceDialog; }

std::uint32_t LoadFindOptions(const platform::IniFile& file, std::string_view section) {
  return (IntegerOn(file, section, kMatchCaseKey) ? kMatchCase : 0u) |
         (IntegerOn(file, section, kWholeWordKey) ? kWholeWord : 0u);
}

FindPresenter::FindPresenter(FindContext context, std::string proposed)
    : context_(std::move(context)), proposed_(std::move(proposed)) {}

void FindPresenter::OnInit() {
  const platform::IniFile file = context_.loadSettings();
  ShowHistory(form(), kFindTextCombo, LoadTextHistory(file, kFindSection, kFindPattern), proposed_);
  ShowOptions(form(), LoadFindOptions(file, kFindSection));
  form().SetChecked(kSearchDownRadio, true);
  form().Enable(forms::kOk, !FindText().empty());
}

std::string FindPresenter::FindText() const { return ComboText(form(), kFindTextCombo); }

void FindPresenter::OnCommand(int id, Notification notification) {
  if (id == kFindTextCombo) {
    if (IsEdit(notification)) form().Enable(forms::kOk, !FindText().empty());
    return;
  }
  if (!IsPress(notification)) return;
  if (id == forms::kOk) FindNext();
  if (id == forms::kCancel) {
    SaveSettings();
    host().Close(forms::kCancel);
  }
}

void FindPresenter::SaveSettings() {
  std::vector<std::string> history;
  context_.changeSettings([&](platform::IniFile& file) {
    history = SaveTextHistory(file, kFindSection, kFindPattern, FindText());
    SaveOptions(file, kFindSection, BoxOptions(form()));
  });
  const std::string text = FindText();
  form().SetItems(kFindTextCombo, history);
  form().SetText(kFindTextCombo, text);
}

void FindPresenter::FindNext() {
  CodeEditView* view = context_.activeView ? context_.activeView() : nullptr;
  if (view == nullptr) return;
  const std::string text = FindText();
  if (text.empty()) return;
  SaveSettings();
  const std::uint32_t options =
      BoxOptions(form()) | (form().IsChecked(kSearchUpRadio) ? kSearchUp : 0u);
  SearchAndSelect(context_, *view, text, options);
}

ReplacePresenter::ReplacePresenter(FindContext context, const ReplaceSetup& setup)
    : context_(std::move(context)), setup_(setup) {}

void ReplacePresenter::OnInit() {
  const platform::IniFile file = context_.loadSettings();
  ShowHistory(form(), kFindTextCombo, LoadTextHistory(file, kReplaceSection, kFindPattern),
              setup_.text);
  ShowHistory(form(), kReplaceTextCombo, LoadTextHistory(file, kReplaceSection, kReplacePattern),
              {});
  ShowOptions(form(), LoadFindOptions(file, kReplaceSection));
  form().SetChecked(setup_.selectionMode ? kScopeSelectionRadio : kScopeWholeRadio, true);
  form().Enable(kScopeSelectionRadio, setup_.selectionMode);
  form().Enable(kScopeWholeRadio, setup_.selectionMode);
  form().Enable(kFindNextButton, !ComboText(form(), kFindTextCombo).empty());
}

void ReplacePresenter::SaveSettings() {
  const std::string find = ComboText(form(), kFindTextCombo);
  const std::string replace = form().Text(kReplaceTextCombo);
  context_.changeSettings([&](platform::IniFile& file) {
    SaveTextHistory(file, kReplaceSection, kFindPattern, find);
    SaveTextHistory(file, kReplaceSection, kReplacePattern, replace);
    SaveOptions(file, kReplaceSection, BoxOptions(form()));
  });
}

// A pass lasts while its texts, options and scope stay; any change starts a new one.
ReplacePass& ReplacePresenter::Pass() {
  const std::string find = ComboText(form(), kFindTextCombo);
  const std::string replace = form().Text(kReplaceTextCombo);
  const bool inSelection = setup_.selectionMode && form().IsChecked(kScopeSelectionRadio);
  const std::string key =
      find + '\0' + replace + '\0' + std::to_string(BoxOptions(form())) + (inSelection ? "S" : "W");
  if (!pass_ || key != passKey_) {
    pass_ = std::make_unique<ReplacePass>(find, replace, BoxOptions(form()));
    if (inSelection) pass_->SetSelection(setup_.selection);
    passKey_ = key;
  }
  return *pass_;
}

// A hit that the dialog hides comes to the top of the view.
void ReplacePresenter::UncoverMatch(CodeEditView& view) const {
  if (!pass_ || !pass_->HasMatch() || !view.HasSelection() || !context_.coversText) return;
  const TextRange hit = view.GetSelection();
  if (context_.coversText(hit)) view.ScrollToLine(hit.start.line);
}

void ReplacePresenter::OnCommand(int id, Notification notification) {
  if (id == kFindTextCombo) {
    if (IsEdit(notification)) {
      form().Enable(kFindNextButton, !ComboText(form(), kFindTextCombo).empty());
    }
    return;
  }
  if (!IsPress(notification)) return;
  if (id == forms::kCancel) {
    SaveSettings();
    host().Close(forms::kCancel);
    return;
  }
  if (id != kFindNextButton && id != kReplaceButton && id != kReplaceAllButton) return;
  CodeEditView* view = context_.activeView ? context_.activeView() : nullptr;
  if (view == nullptr || ComboText(form(), kFindTextCombo).empty()) return;
  SaveSettings();
  ReplacePass& pass = Pass();
  if (id == kFindNextButton) pass.FindNext(*view);
  if (id == kReplaceButton) pass.Replace(*view);
  if (id == kReplaceAllButton) pass.ReplaceAll(*view);
  UncoverMatch(*view);
  if (pass_ && pass_->Selection().end != setup_.selection.end) {
    setup_.selection = pass_->Selection();
  }
}

std::vector<std::string> LoadFindBoxHistory(const platform::IniFile& file) {
  return LoadTextHistory(file, kFindBoxSection, kFindPattern);
}

std::vector<std::string> AddToFindBoxHistory(const FindContext& context, std::string_view text) {
  std::vector<std::string> history;
  context.changeSettings([&](platform::IniFile& file) {
    history = SaveTextHistory(file, kFindBoxSection, kFindPattern, text);
  });
  return history;
}

std::vector<std::string> FindFromBox(const FindContext& context, std::string_view text) {
  const std::string trimmed(platform::Trim(text));
  std::vector<std::string> history = AddToFindBoxHistory(context, trimmed);
  const std::uint32_t options = LoadFindOptions(context.loadSettings(), kFindSection);
  CodeEditView* view = context.activeView ? context.activeView() : nullptr;
  if (view != nullptr && !trimmed.empty()) SearchAndSelect(context, *view, trimmed, options);
  return history;
}

}  // namespace kavolt::editor
