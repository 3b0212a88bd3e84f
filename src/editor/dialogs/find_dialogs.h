// The find and replace dialogs and the tool bar's find box. They keep their texts and two option
// boxes in the settings file and leave the searching to the active view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/find/replace_pass.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"
#include "platform/ini_file.h"
#include "platform/settings_file.h"

namespace kavolt::editor {

class CodeEditView;

enum FindControl : int {
  kWholeWordBox = 8603,
  kMatchCaseBox = 8604,
  kFindTextCombo = 8605,
  kReplaceButton = 8607,
  kReplaceAllButton = 8608,
  kReplaceTextCombo = 8609,
  kFindNextButton = 8610,
  kSearchUpRadio = 8611,
  kSearchDownRadio = 8612,
  kScopeSelectionRadio = 8613,
  kScopeWholeRadio = 8614,
};

inline constexpr std::string_view kFindSection = "FindDialog";
inline constexpr std::string_view kReplaceSection = "ReplaceDialog";
inline constexpr std::string_view kFindBoxSection = "FindBox";

const platform::forms::DialogTemplate& FindDialogTemplate();
const platform::forms::DialogTemplate& ReplaceDialogTemplate();

// Where the dialogs find the active view and the settings file, and how the view gets the focus.
struct FindContext {
  std::function<CodeEditView*()> activeView;
  std::function<platform::IniFile()> loadSettings;
  // Reads, changes and writes the settings while other programs wait to change them.
  std::function<void(const platform::SettingsChange&)> changeSettings;
  std::function<void()> focusView;
  // Whether the replace dialog's window lies over the start or the end of this text of the
  // active view; a hit under it is scrolled to the top of the view.
  std::function<bool(const TextRange&)> coversText;
};

// The option bits of the two boxes as a section keeps them.
std::uint32_t LoadFindOptions(const platform::IniFile& file, std::string_view section);

class FindPresenter : public platform::forms::Presenter {
 public:
  FindPresenter(FindContext context, std::string proposed);
  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

 private:
  std::string FindText() const;
  void SaveSettings();
  void FindNext();

  FindContext context_;
  std::string proposed_;
};

class ReplacePresenter : public platform::forms::Presenter {
 public:
  ReplacePresenter(FindContext context, const ReplaceSetup& setup);
  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

 private:
  void SaveSettings();
  ReplacePass& Pass();
  void UncoverMatch(CodeEditView& view) const;

  FindContext context_;
  ReplaceSetup setup_;
  std::unique_ptr<ReplacePass> pass_;
  std::string passKey_;  // the texts and options that the pass was made for
};

// The tool bar's box: Enter searches the active view from its caret, with the find dialog's
// options, and puts the text on top of the box's history. Answers the new history.
std::vector<std::string> FindFromBox(const FindContext& context, std::string_view text);
std::vector<std::string> LoadFindBoxHistory(const platform::IniFile& file);
// Puts a text on top of the find box's history, as a quick find does; answers the history.
std::vector<std::string> AddToFindBoxHistory(const FindContext& context, std::string_view text);

}  // namespace kavolt::editor
