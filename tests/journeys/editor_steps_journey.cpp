// The editor's Edit menu as a person reads it: undo and redo name the step they take.
#include "journeys/support/editor_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

using EditorSteps = EditorJourneyBase;

TEST_F(EditorSteps, UndoAndRedoNameTheStepTheyTake) {
  Program& kavolt = OpenInEditor("steps.c", "one\n");
  Step("type a word, then take it back from the Edit menu, which names the typing");
  You().Type("ab");
  ExpectCaret(kavolt, "Ln 1, Col 3");
  PickMenu(kavolt, {"Edit", "Undo Typing"});
  ExpectCaret(kavolt, "Ln 1, Col 1");

  Step("with nothing left to undo, the menu says so; redo names the typing");
  ClickOn(kavolt, {"menu item", "Edit"});
  Expect(kavolt, {"menu item", "Can't Undo"});
  ClickOn(kavolt, {"menu item", "Redo Typing"});
  ExpectCaret(kavolt, "Ln 1, Col 3");

  Step("save what the redo brought back");
  PickEditorMenu(kavolt, "Untitled - Code Editor - [steps.c*]", "File", "Save");
  ExpectState([&] { return test::ReadFile(Folder() / "steps.c") == "abone\n"; },
              "steps.c to hold \"abone\\n\"");
}

// A Scrivel script's braces indent as Kavolt C's do: a level in after "{", back out at "}".
TEST_F(EditorSteps, AScriptsBracesIndentItsBlock) {
  Program& kavolt = OpenInEditor("block.kgs", "x = 1;\n");
  Step("type a block at the end of the script");
  You().Key("ctrl+End");
  ExpectCaret(kavolt, "Ln 2, Col 1");
  You().Type("if (x > 0) {\ny = 2;\n}");
  ExpectCaret(kavolt, "Ln 4, Col 2");
  You().Key("ctrl+s");
  const std::string saved = "x = 1;\nif (x > 0) {\n\ty = 2;\n}";
  ExpectState([&] { return test::ReadFile(Folder() / "block.kgs") == saved; },
              "block.kgs to hold the block, its statement a tab in");
}

}  // namespace
}  // namespace kavolt::journey
