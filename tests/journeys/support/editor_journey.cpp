#include "journeys/support/editor_journey.h"

#include <fstream>

#include "support/sandbox.h"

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

void EditorJourneyBase::SaveAndExpect(const std::string& file, const std::string& text) {
  Step("save " + file);
  You().Key("ctrl+s");
  ExpectState([&] { return test::ReadFile(Folder() / file) == text; },
              file + " to hold \"" + text + "\"");
}

std::string EditorJourneyBase::ExpectOutput(const Program& kavolt, const std::string& text) {
  std::string shown;
  ExpectState(
      [&] {
        const auto pane = kavolt.Find({"frame", "Output"});
        const auto edit = pane ? pane->Find({"text", ""}) : std::nullopt;
        shown = edit ? edit->Text() : std::string();
        return shown.find(text) != std::string::npos;
      },
      "the output pane to show \"" + text + "\"");
  return shown;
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

void EditorJourneyBase::AnswerFileDialog(const Program& kavolt, const std::filesystem::path& file) {
  ExpectKeyboardIn(kavolt, {"dialog", ""});
  You().Key("ctrl+a");
  You().Type(file.string() + "\n");
  ExpectGone(kavolt, {"dialog", ""});
}

std::vector<Accessible> EditorJourneyBase::WindowsOn(const Program& kavolt,
                                                     const std::string& file) {
  std::vector<Accessible> windows;
  const auto application = kavolt.Application();
  if (!application) return windows;
  for (const Accessible& frame : application->FindAll({"frame", ""})) {
    const std::string name = frame.Name();
    if (!name.starts_with(file)) continue;
    const std::string rest = name.substr(file.size());
    if (rest.empty() || rest.starts_with(':') || rest.starts_with('*')) windows.push_back(frame);
  }
  return windows;
}

std::string EditorJourneyBase::EditorTitle(const Program& kavolt) {
  std::string title;
  ExpectState(
      [&] {
        const auto application = kavolt.Application();
        if (!application) return false;
        for (const Accessible& frame : application->FindAll({"frame", ""})) {
          if (frame.Name().find(" - Code Editor") != std::string::npos) title = frame.Name();
        }
        return !title.empty();
      },
      "the editor's window");
  return title;
}

void EditorJourneyBase::PickShadowedItem(const Program& kavolt, const std::string& window,
                                         const std::string& menu, const std::string& item) {
  Step("pick " + item + " in the editor's " + menu + " menu");
  const auto named = [&] {
    const auto application = kavolt.Application();
    return application ? application->FindAll({"menu item", item}) : std::vector<Accessible>{};
  };
  const std::size_t before = named().size();
  ClickOn(kavolt, {"menu item", menu, window});
  std::vector<Accessible> items;
  ExpectState(
      [&] {
        items = named();
        return items.size() > before;
      },
      item + " in the open " + menu + " menu");
  const Box place = PlaceInSight(kavolt, items.back(), item);
  You().Click(place.CentreX(), place.CentreY());
}

}  // namespace kavolt::journey
