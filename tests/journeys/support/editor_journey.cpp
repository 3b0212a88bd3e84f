#include "journeys/support/editor_journey.h"

#include <fstream>

namespace kavolt::journey {

Program& EditorJourneyBase::OpenInEditor(const std::string& file, std::string_view text,
                                         bool ownSettings) {
  std::ofstream(Folder() / file) << text;
  Program& kavolt = StartKavolt({}, ownSettings);
  Step("open the editor on " + file);
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("editor.open(" + file + ")\n");
  ExpectKeyboardIn(kavolt, {"frame", file});
  return kavolt;
}

void EditorJourneyBase::ExpectCaret(const Program& kavolt, const std::string& place) {
  Expect(kavolt, {"label", place});
}

void EditorJourneyBase::ExpectButton(const Program& kavolt, const std::string& name, bool enabled) {
  ExpectState(
      [&] {
        const auto button = kavolt.Find({"push button", name});
        return button && button->Enabled() == enabled;
      },
      name + (enabled ? " to be enabled" : " to be disabled"));
}

void EditorJourneyBase::PickEditorMenu(const Program& kavolt, const std::string& window,
                                       const std::string& menu, const std::string& item) {
  Step("pick " + item + " in the editor's " + menu + " menu");
  ClickOn(kavolt, {"menu item", menu, window});
  ClickOn(kavolt, {"menu item", item});
}

}  // namespace kavolt::journey
