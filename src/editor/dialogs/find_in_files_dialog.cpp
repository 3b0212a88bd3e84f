#include "editor/dialogs/find_in_files_dialog.h"

#include <algorithm>

#include "abi/run_control.h"
#include "editor/dialogs/notifications.h"
#include "editor/find/find_in_files.h"
#include "editor/frame/persistence.h"
#include "platform/files.h"
#include "platform/settings_file.h"
#include "platform/text.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;
using forms::ControlKind;
namespace style = forms::style;

constexpr std::string_view kTextPattern = "Text%d";
constexpr std::string_view kTypesPattern = "Types%d";
constexpr std::string_view kFolderPattern = "Folder%d";
constexpr std::string_view kTypesIndexKey = "TypesIndex";
constexpr std::string_view kFolderIndexKey = "FolderIndex";
constexpr std::string_view kDefaultTypes = "*.c;*.h;*.kgs";
constexpr int kHistoryLength = 10;

enum : int { kTextLabel = 3025, kTypesLabel, kFolderLabel };

constexpr forms::ControlTemplate kControls[] = {
    {kTextLabel, ControlKind::Label, "Fi&nd what:", 0, {7, 9, 44, 8}},
    {kFindInFilesText, ControlKind::ComboBox, "", style::kAutoHScroll, {56, 7, 160, 60}},
    {kTypesLabel, ControlKind::Label, "In files of &type:", 0, {7, 27, 48, 8}},
    {kFindInFilesTypes, ControlKind::ComboBox, "", style::kAutoHScroll, {56, 25, 160, 60}},
    {kFolderLabel, ControlKind::Label, "In f&older:", 0, {7, 45, 44, 8}},
    {kFindInFilesFolder, ControlKind::ComboBox, "", style::kAutoHScroll, {56, 43, 144, 60}},
    {kFindInFilesBrowse, ControlKind::Button, "...", 0, {202, 43, 14, 13}},
    {kFindInFilesWholeWord, ControlKind::CheckBox, "Match &whole word only", 0, {7, 64, 100, 10}},
    {kFindInFilesMatchCase, ControlKind::CheckBox, "Match &case", 0, {7, 78, 100, 10}},
    {kFindInFilesSubfolders, ControlKind::CheckBox, "Look in &subfolders", 0, {112, 64, 100, 10}},
    {kFindInFilesFind, ControlKind::DefaultButton, "&Find", 0, {224, 7, 50, 14}},
    {forms::kCancel, ControlKind::Button, "Cancel", 0, {224, 24, 50, 14}},
};
constexpr forms::DialogTemplate kDialog{"Find in Files", {282, 96}, {}, kControls};

// The option boxes, the search bit each stands for and the value that keeps it.
constexpr struct {
  int control;
  std::int32_t bit;
  std::string_view key;
} kOptions[] = {
    {kFindInFilesMatchCase, abi::kSearchMatchCase, "MatchCase"},
    {kFindInFilesWholeWord, abi::kSearchWholeWord, "WholeWord"},
    {kFindInFilesSubfolders, kSearchSubfolders, "Subfolders"},
};

int IntegerOf(const platform::IniFile& file, std::string_view key) {
  // A value that is missing or does not read counts as 0: the first entry, or an option off.
  const auto text = file.Value(kFindInFilesSection, key);
  if (!text) return 0;
  return platform::SettingInteger(*text).value_or(0);
}

std::string ComboText(const forms::Form& form, int id) {
  if (!form.Text(id).empty()) return form.Text(id);
  return std::string(form.SelectedItem(id));
}

// The entry at a remembered index, or the first one.
std::string EntryAt(const std::vector<std::string>& entries, int index) {
  if (entries.empty()) return {};
  const std::size_t at = index < 1 ? 0 : static_cast<std::size_t>(index);
  return at < entries.size() ? entries[at] : entries.front();
}

std::string WithoutTrailingSlash(std::string folder) {
  if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

int IndexOf(const std::vector<std::string>& entries, std::string_view text) {
  const auto found = std::find(entries.begin(), entries.end(), text);
  return found == entries.end() ? 0 : static_cast<int>(found - entries.begin());
}

}  // namespace

const forms::DialogTemplate& FindInFilesDialogTemplate() { return kDialog; }

FindInFilesPresenter::FindInFilesPresenter(FindInFilesContext context)
    : context_(std::move(context)) {}

void FindInFilesPresenter::OnInit() {
  const platform::IniFile file = context_.loadSettings();
  const std::vector<std::string> texts = LoadHistory(file, kFindInFilesSection, kTextPattern);
  std::vector<std::string> types = LoadHistory(file, kFindInFilesSection, kTypesPattern);
  if (types.empty()) types.emplace_back(kDefaultTypes);
  std::vector<std::string> folders = LoadHistory(file, kFindInFilesSection, kFolderPattern);
  std::string folder = EntryAt(folders, IntegerOf(file, kFolderIndexKey));
  if (folders.empty()) {
    folder = WithoutTrailingSlash(context_.defaultFolder.string());
    folders.push_back(folder);
  }
  const std::string type = EntryAt(types, IntegerOf(file, kTypesIndexKey));
  form().SetItems(kFindInFilesTypes, types);
  form().SetText(kFindInFilesTypes, type);
  form().SetItems(kFindInFilesFolder, folders);
  form().SetText(kFindInFilesFolder, folder);
  for (const auto& option : kOptions)
    form().SetChecked(option.control, IntegerOf(file, option.key) != 0);

  std::string text(platform::Trim(context_.selectedWord));
  if (text.empty()) text = platform::Trim(context_.findBoxText);
  if (text.empty() && !texts.empty()) text = texts.front();
  form().SetItems(kFindInFilesText, texts);
  form().SetText(kFindInFilesText, text);
}

void FindInFilesPresenter::OnCommand(int id, forms::Notification notification) {
  if (!IsPress(notification)) return;
  switch (id) {
    case kFindInFilesBrowse:
      Browse();
      return;
    case kFindInFilesFind:
    case forms::kOk:
      Find();
      return;
    default:
      Presenter::OnCommand(id, notification);
  }
}

std::int32_t FindInFilesPresenter::Flags() const {
  std::int32_t flags = 0;
  for (const auto& option : kOptions) {
    if (form().IsChecked(option.control)) flags |= option.bit;
  }
  return flags;
}

void FindInFilesPresenter::Browse() {
  if (!context_.chooseFolder) return;
  const fs::path start = platform::PathFromText(ComboText(form(), kFindInFilesFolder));
  if (const auto chosen = context_.chooseFolder(start))
    form().SetText(kFindInFilesFolder, WithoutTrailingSlash(chosen->string()));
}

void FindInFilesPresenter::Find() {
  FindInFilesRequest request;
  request.text = std::string(platform::Trim(ComboText(form(), kFindInFilesText)));
  if (request.text.empty()) return;  // nothing to look for: the dialog stays
  request.patterns = ComboText(form(), kFindInFilesTypes);
  const std::string folder = WithoutTrailingSlash(ComboText(form(), kFindInFilesFolder));
  request.folder = platform::PathFromText(folder);
  request.flags = Flags();
  SaveSettings(request);
  request_ = std::move(request);
  host().Close(forms::kOk);
}

void FindInFilesPresenter::SaveSettings(const FindInFilesRequest& request) {
  context_.changeSettings([&](platform::IniFile& file) { SaveRequest(file, request); });
}

void FindInFilesPresenter::SaveRequest(platform::IniFile& file,
                                       const FindInFilesRequest& request) const {
  std::vector<std::string> texts = LoadHistory(file, kFindInFilesSection, kTextPattern);
  PutOnTop(texts, request.text);
  SaveHistory(file, kFindInFilesSection, kTextPattern, texts, kHistoryLength);
  std::vector<std::string> types = form().Items(kFindInFilesTypes);
  if (std::find(types.begin(), types.end(), request.patterns) == types.end())
    types.insert(types.begin(), request.patterns);
  SaveHistory(file, kFindInFilesSection, kTypesPattern, types, kHistoryLength);
  std::vector<std::string> folders = LoadHistory(file, kFindInFilesSection, kFolderPattern);
  const std::string folder = request.folder.string();
  PutOnTop(folders, folder);
  SaveHistory(file, kFindInFilesSection, kFolderPattern, folders, kHistoryLength);
  file.SetValue(kFindInFilesSection, kTypesIndexKey,
                std::to_string(IndexOf(types, request.patterns)));
  file.SetValue(kFindInFilesSection, kFolderIndexKey, "0");
  for (const auto& option : kOptions)
    file.SetValue(kFindInFilesSection, option.key, (request.flags & option.bit) != 0 ? "1" : "0");
}

}  // namespace kavolt::editor
