#include "editor/dialogs/new_file_dialog.h"

#include <array>

#include "editor/dialogs/notifications.h"
#include "platform/library.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;
using forms::ControlKind;
namespace style = forms::style;

struct TypeId {
  std::string_view extension;
  std::int32_t id;
};
constexpr TypeId kTypeIds[] = {
    {".c", 57670}, {".h", 57671}, {".cpp", 57672}, {".kgs", 57673}, {".kch", 60725},
};
constexpr std::int32_t kKavoltCTypes[] = {57670, 57671, 60725};
constexpr std::int32_t kHostCodeType = 60725;
constexpr std::int32_t kSourceType = 57670;

// The add-to-workspace box as the user last left it, for as long as the program runs.
bool addToWorkspaceChecked = false;

// Only a source or host code goes into the workspace from here.
bool MayJoinWorkspace(std::int32_t typeId) {
  return typeId == kSourceType || typeId == kHostCodeType;
}

constexpr std::string_view kTemplateFolderName = "templates";
constexpr std::string_view kTemplateBaseName = "new";
constexpr std::string_view kHostTemplateExtension = ".kct";
constexpr std::string_view kKavoltCFolderKey = "KavoltCFolder";
constexpr std::string_view kOtherFolderKey = "OtherFolder";
constexpr std::string_view kFromTemplateKey = "FromTemplate";

enum : int { kTypeLabel = 3020, kNameLabel, kFolderLabel, kExtensionLabel };

constexpr forms::ControlTemplate kControls[] = {
    {kTypeLabel, ControlKind::Label, "&Type:", 0, {7, 7, 60, 8}},
    {kTypeList, ControlKind::ListBox, "", style::kVScroll, {7, 18, 110, 82}},
    {kTypeDescription, ControlKind::Label, "", 0, {7, 104, 200, 8}},
    {kNameLabel, ControlKind::Label, "File &name:", 0, {124, 18, 60, 8}},
    {kFileNameEdit, ControlKind::Edit, "", style::kAutoHScroll, {124, 28, 104, 12}},
    {kExtensionText, ControlKind::Label, "", 0, {231, 30, 24, 8}},
    {kFolderLabel, ControlKind::Label, "&Folder:", 0, {124, 46, 60, 8}},
    {kFolderEdit, ControlKind::Edit, "", style::kAutoHScroll, {124, 56, 104, 12}},
    {kBrowseButton, ControlKind::Button, "...", 0, {231, 55, 20, 14}},
    {kFromTemplateBox,
     ControlKind::CheckBox,
     "Start from the &template file",
     0,
     {124, 74, 130, 10}},
    {kAddToWorkspaceBox, ControlKind::CheckBox, "&Add to the workspace", 0, {124, 88, 130, 10}},
    {forms::kOk, ControlKind::DefaultButton, "OK", 0, {262, 7, 50, 14}},
    {forms::kCancel, ControlKind::Button, "Cancel", 0, {262, 24, 50, 14}},
};

constexpr forms::DialogTemplate kDialog{"New File", {319, 118}, {}, kControls};

bool FileExists(const fs::path& path) {
  std::error_code failure;
  return fs::exists(path, failure);
}

}  // namespace

std::int32_t TypeIdOf(const DocKindInfo& kind) {
  for (const TypeId& type : kTypeIds) {
    if (platform::EqualsNoCase(type.extension, kind.extension)) return type.id;
  }
  return 0;
}

bool IsKavoltCType(std::int32_t typeId) {
  for (std::int32_t id : kKavoltCTypes) {
    if (id == typeId) return true;
  }
  return false;
}

fs::path ShippedTemplateFolder() { return platform::DataFolder() / kTemplateFolderName; }

fs::path TemplateFileOf(const DocKindInfo& kind, const fs::path& templateFolder) {
  const std::string_view extension =
      TypeIdOf(kind) == kHostCodeType ? kHostTemplateExtension : kind.extension;
  return templateFolder / (std::string(kTemplateBaseName) + std::string(extension));
}

const forms::DialogTemplate& NewFileDialogTemplate() { return kDialog; }

const DocKindInfo& NewFilePresenter::ChosenKind() const {
  const int index = form().Selection(kTypeList);
  const auto kinds = DocKinds();
  return index >= 0 && index < static_cast<int>(kinds.size()) ? kinds[index] : kinds[0];
}

void NewFilePresenter::OnInit() {
  std::vector<std::string> names;
  for (const DocKindInfo& kind : DocKinds()) names.emplace_back(kind.typeName);
  form().SetItems(kTypeList, std::move(names));
  const platform::IniFile file = context_.loadSettings();
  auto folder = [&](std::string_view key) {
    const auto value = file.Value(kNewFileSection, key);
    return value && !value->empty() ? fs::path(std::string(*value)) : context_.defaultFolder;
  };
  kavoltCFolder_ = folder(kKavoltCFolderKey);
  otherFolder_ = folder(kOtherFolderKey);
  const auto fromTemplate = file.Value(kNewFileSection, kFromTemplateKey);
  form().SetChecked(kFromTemplateBox, !fromTemplate || platform::Trim(*fromTemplate) != "0");
  form().SetChecked(kAddToWorkspaceBox, addToWorkspaceChecked);
  form().Select(kTypeList, 1);  // Kavolt C source
  ShowType();
}

void NewFilePresenter::ShowType() {
  const DocKindInfo& kind = ChosenKind();
  const std::int32_t type = TypeIdOf(kind);
  form().SetText(kExtensionText, kind.extension);
  form().SetText(kTypeDescription,
                 std::string(kind.typeName) + " (" + std::string(kind.extension) + ")");
  form().Enable(kFromTemplateBox, FileExists(TemplateFileOf(kind, context_.templateFolder)));
  form().Enable(kAddToWorkspaceBox, context_.workspace && MayJoinWorkspace(type));
  form().SetText(kFolderEdit, (IsKavoltCType(type) ? kavoltCFolder_ : otherFolder_).string());
}

void NewFilePresenter::StoreFolder() {
  const fs::path folder(form().Text(kFolderEdit));
  (IsKavoltCType(TypeIdOf(ChosenKind())) ? kavoltCFolder_ : otherFolder_) = folder;
}

void NewFilePresenter::OnCommand(int id, forms::Notification notification) {
  switch (id) {
    case kTypeList:
      if (notification == forms::Notification::SelectionChanged) ShowType();
      return;
    case kFolderEdit:
      if (notification == forms::Notification::FocusLost ||
          notification == forms::Notification::Changed) {
        StoreFolder();
      }
      return;
    case kBrowseButton:
      if (IsPress(notification) && context_.chooseFolder) {
        if (const auto chosen = context_.chooseFolder(fs::path(form().Text(kFolderEdit)))) {
          form().SetText(kFolderEdit, chosen->string());
          StoreFolder();
        }
      }
      return;
    case forms::kOk:
      if (IsPress(notification) && Confirm()) host().Close(forms::kOk);
      return;
    default:
      Presenter::OnCommand(id, notification);
  }
}

bool NewFilePresenter::ReadyFolder(const fs::path& folder) {
  std::error_code failure;
  if (fs::is_directory(folder, failure)) return true;
  constexpr std::array<std::string_view, 1> kCreate = {"Create"};
  if (!host().Ask(kDialog.caption, "The folder " + folder.string() + " does not exist. Create it?",
                  kCreate)) {
    return false;
  }
  fs::create_directories(folder, failure);
  if (fs::is_directory(folder, failure)) return true;
  host().Ask(kDialog.caption, "Cannot create the folder " + folder.string() + ".", {});
  return false;
}

bool NewFilePresenter::Confirm() {
  addToWorkspaceChecked = form().IsChecked(kAddToWorkspaceBox);
  std::string name(platform::Trim(form().Text(kFileNameEdit)));
  if (name.empty()) {
    host().Ask(kDialog.caption, "Please enter a file name.", {});
    host().Focus(kFileNameEdit);
    return false;
  }
  if (name.front() == '.') {
    host().Ask(kDialog.caption, "A file name must not begin with a dot.", {});
    host().Focus(kFileNameEdit);
    return false;
  }
  name = name.substr(0, name.find('.'));
  const fs::path folder(form().Text(kFolderEdit));
  if (!ReadyFolder(folder)) return false;
  const DocKindInfo& kind = ChosenKind();
  const fs::path path = folder / (name + std::string(kind.extension));
  choice_ = {kind.kind, path, std::nullopt,
             addToWorkspaceChecked && context_.workspace && MayJoinWorkspace(TypeIdOf(kind))};
  if (FileExists(path)) {
    if (host().Ask(kDialog.caption, path.string() + " exists already. Open it?",
                   platform::kYesNo) == 0) {
      host().Close(kOpenedExisting);
    }
    return false;
  }
  const fs::path templateFile = TemplateFileOf(kind, context_.templateFolder);
  if (form().IsChecked(kFromTemplateBox) && FileExists(templateFile)) {
    choice_.templateFile = templateFile;
  }
  StoreFolder();
  context_.changeSettings([&](platform::IniFile& file) {
    file.SetValue(kNewFileSection, kKavoltCFolderKey, kavoltCFolder_.string());
    file.SetValue(kNewFileSection, kOtherFolderKey, otherFolder_.string());
    file.SetValue(kNewFileSection, kFromTemplateKey,
                  form().IsChecked(kFromTemplateBox) ? "1" : "0");
  });
  return true;
}

}  // namespace kavolt::editor
