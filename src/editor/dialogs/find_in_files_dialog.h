// The find-in-files dialog: the text, the file types and the folder, each with its history, and
// the options, all kept in the settings file. Its Find button closes it with the search to run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"
#include "platform/ini_file.h"
#include "platform/settings_file.h"

namespace kavolt::editor {

enum FindInFilesControl : int {
  kFindInFilesText = 3015,
  kFindInFilesTypes = 3016,
  kFindInFilesFolder = 3017,
  kFindInFilesMatchCase = 3018,
  kFindInFilesWholeWord = 3019,
  kFindInFilesSubfolders = 3020,
  kFindInFilesBrowse = 3022,
  kFindInFilesFind = 3024,
};

inline constexpr std::string_view kFindInFilesSection = "FindInFiles";

const platform::forms::DialogTemplate& FindInFilesDialogTemplate();

struct FindInFilesContext {
  std::function<platform::IniFile()> loadSettings;
  // Reads, changes and writes the settings while other programs wait to change them.
  std::function<void(const platform::SettingsChange&)> changeSettings;
  // The word at the caret of the active view, and the text of the tool bar's find box.
  std::string selectedWord;
  std::string findBoxText;
  // The core's default folder, used while the folder history is empty.
  std::filesystem::path defaultFolder;
  std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)> chooseFolder;
};

struct FindInFilesRequest {
  std::string text;
  std::string patterns;
  std::filesystem::path folder;
  std::int32_t flags = 0;  // the core's search bits, and kSearchSubfolders
};

class FindInFilesPresenter : public platform::forms::Presenter {
 public:
  explicit FindInFilesPresenter(FindInFilesContext context);
  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

  // What Find asked for; empty after Cancel.
  const std::optional<FindInFilesRequest>& Request() const { return request_; }

 private:
  std::int32_t Flags() const;
  void Browse();
  void Find();
  void SaveSettings(const FindInFilesRequest& request);
  void SaveRequest(platform::IniFile& file, const FindInFilesRequest& request) const;

  FindInFilesContext context_;
  std::optional<FindInFilesRequest> request_;
};

}  // namespace kavolt::editor
