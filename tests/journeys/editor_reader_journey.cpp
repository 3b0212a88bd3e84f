// The editor as a screen reader reads it: the source window's text under the file's name, the
// caret where the keys put it, and what is typed, all from the accessibility bus, with the events
// that tell of each change.
#include <algorithm>

#include "journeys/support/editor_journey.h"

namespace kavolt::journey {
namespace {

using EditorReader = EditorJourneyBase;

TEST_F(EditorReader, TheSourceWindowGivesItsTextAndCaretUnderTheFilesNameAndTellsOfChanges) {
  Announcements caretMoves("object:text-caret-moved");
  Announcements insertions("object:text-changed:insert");
  Program& kavolt = OpenInEditor("reader.c", "int first;\nsecond();\n");
  const pid_t pid = kavolt.Itself().Id();
  const Query source{"text", "reader.c"};
  const auto readsAs = [&](const std::string& text, int caret) {
    return [&, text, caret] {
      const auto view = kavolt.Find(source);
      if (!view || view->Text() != text) return false;
      const std::optional<Caret> place = view->CaretPlace();
      return place && place->offset == caret;
    };
  };
  // Either of `what`: keys typed in one go may be told as one insertion or as one a key.
  const auto heard = [&](Announcements& announcements, std::vector<std::string> what) {
    return [&, what] {
      const std::vector<std::string> told = announcements.Heard(pid);
      return std::ranges::any_of(
          what, [&](const std::string& one) { return std::ranges::count(told, one) > 0; });
    };
  };
  Step("read the file with the caret at its start");
  Expect(kavolt, source);
  ExpectState(readsAs("int first;\nsecond();\n", 0), "the whole text, the caret at 0");

  Step("move the caret to the end of the second line, and hear it move");
  You().Key("Down");
  You().Key("End");
  ExpectCaret(kavolt, "Ln 2, Col 10");
  ExpectState(readsAs("int first;\nsecond();\n", 20), "the caret at 20");
  ExpectState(heard(caretMoves, {"20"}), "the caret's move to 20 announced");

  Step("type there, hear it, and read the new text");
  You().Type(" x");
  ExpectState(readsAs("int first;\nsecond(); x\n", 22), "the typed text, the caret after it");
  ExpectState(heard(insertions, {"20: x", "21:x"}), "the typed x announced where it went in");
  ExpectState(heard(caretMoves, {"22"}), "the caret's move to 22 announced");
}

}  // namespace
}  // namespace kavolt::journey
