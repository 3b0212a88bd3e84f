// What the journeys through the code editor share: the editor opened as a person opens it, and the
// states that a key after a click waits for.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "journeys/support/journey.h"

namespace kavolt::journey {

class EditorJourneyBase : public Journey {
 protected:
  // The editor on `file`, which holds `text`, opened from kavolt's command window as a person
  // types it; `ownSettings` keeps the settings that the journey has put in the user folder.
  Program& OpenInEditor(const std::string& file, std::string_view text, bool ownSettings = false);

  // Saves the file with its key, and waits until it holds `text`.
  void SaveAndExpect(const std::string& file, const std::string& text);

  // Keys may overtake a click, which passes the window manager first: before the next key, a
  // journey waits for what the click did, here where the status bar puts the caret.
  void ExpectCaret(const Program& kavolt, const std::string& place);
  void ExpectButton(const Program& kavolt, const std::string& name, bool enabled);

  // A menu of the editor's window whose title is `window`, where kavolt's window has a menu of
  // the same name.
  void PickEditorMenu(const Program& kavolt, const std::string& window, const std::string& menu,
                      const std::string& item);
  // A file chooser, answered as a person answers it: the whole path typed over the proposed one.
  void AnswerFileDialog(const Program& kavolt, const std::filesystem::path& file);

  // The editor's windows on `file`: each is named after it, with its modified marker, and with
  // its number where the file has several windows.
  std::vector<Accessible> WindowsOn(const Program& kavolt, const std::string& file);

  // What the editor's output pane shows, once it shows `text`.
  std::string ExpectOutput(const Program& kavolt, const std::string& text);

  // The title of the editor's window, which names the workspace and the active file.
  std::string EditorTitle(const Program& kavolt);

  // The same, for an item with the name of a menu of the bar (View > Edit, Build > Build): the
  // item that the open menu adds.
  void PickShadowedItem(const Program& kavolt, const std::string& window, const std::string& menu,
                        const std::string& item);
};

}  // namespace kavolt::journey
