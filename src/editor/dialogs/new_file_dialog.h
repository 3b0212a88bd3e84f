// The new-file dialog: the kind of file, its name and folder, and whether it starts from the
// kind's template file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/doc/doc_kinds.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"
#include "platform/ini_file.h"
#include "platform/settings_file.h"

namespace kavolt::editor {

enum NewFileControl : int {
  kTypeList = 100,
  kAddToWorkspaceBox = 3002,
  kFileNameEdit = 3005,
  kFolderEdit = 3006,
  kBrowseButton = 3007,
  kTypeDescription = 3009,
  kExtensionText = 3010,
  kFromTemplateBox = 3011,
};

// The dialog's results beyond OK: an existing file of that name was opened instead.
inline constexpr int kOpenedExisting = 2;

inline constexpr std::string_view kNewFileSection = "NewFile";

// The type of a kind: 57670 to 57673 and 60725 for the kinds with those extensions, else 0. The
// Kavolt C types keep their own folder.
std::int32_t TypeIdOf(const DocKindInfo& kind);
bool IsKavoltCType(std::int32_t typeId);

// The folder of the templates that ship with the editor, and the file in it that a new file of the
// kind may start from.
std::filesystem::path ShippedTemplateFolder();
std::filesystem::path TemplateFileOf(const DocKindInfo& kind,
                                     const std::filesystem::path& templateFolder);

const platform::forms::DialogTemplate& NewFileDialogTemplate();

struct NewFileChoice {
  DocKind kind = DocKind::Code;
  std::filesystem::path path;
  std::optional<std::filesystem::path> templateFile;  // when it starts from one
  bool addToWorkspace = false;
};

struct NewFileContext {
  std::filesystem::path templateFolder;
  std::filesystem::path defaultFolder;
  // Whether there is a workspace that a new source can be added to.
  bool workspace = false;
  std::function<platform::IniFile()> loadSettings;
  // Reads, changes and writes the settings while other programs wait to change them.
  std::function<void(const platform::SettingsChange&)> changeSettings;
  // Answers the folder chosen, none on cancel.
  std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)> chooseFolder;
};

class NewFilePresenter : public platform::forms::Presenter {
 public:
  explicit NewFilePresenter(NewFileContext context) : context_(std::move(context)) {}
  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  const NewFileChoice& Choice() const { return choice_; }

 private:
  const DocKindInfo& ChosenKind() const;
  void ShowType();
  void StoreFolder();
  bool Confirm();
  bool ReadyFolder(const std::filesystem::path& folder);

  NewFileContext context_;
  NewFileChoice choice_;
  std::filesystem::path kavoltCFolder_;
  std::filesystem::path otherFolder_;
};

}  // namespace kavolt::editor
