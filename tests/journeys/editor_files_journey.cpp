// The editor's File and Window menus and the buttons of its Standard bar, each pressed as a person
// presses it, and judged by the files that the editor then writes.
#include <fstream>

#include "journeys/support/editor_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class EditorFiles : public EditorJourneyBase {
 protected:
  // A menu of the editor's window, whatever file its title names at the moment.
  void PickMenuOfEditor(const Program& kavolt, const std::string& menu, const std::string& item) {
    PickEditorMenu(kavolt, EditorTitle(kavolt), menu, item);
  }

  void ExpectFile(const std::string& file, const std::string& text) {
    ExpectState(
        [&] {
          return std::filesystem::exists(Folder() / file) &&
                 test::ReadFile(Folder() / file) == text;
        },
        file + " to hold \"" + text + "\"");
  }
};

TEST_F(EditorFiles, OpenSaveAsSaveAllAndCloseWriteAndDropTheFilesTheyName) {
  std::ofstream(Folder() / "second.c") << "two\n";
  Program& kavolt = OpenInEditor("first.c", "one\n");

  Step("open the second file from the File menu");
  PickMenuOfEditor(kavolt, "File", "Open...");
  AnswerFileDialog(kavolt, Folder() / "second.c");
  ExpectKeyboardIn(kavolt, {"frame", "second.c"});

  Step("type in it, which marks the title at once, and save it under another name");
  You().Type("2");
  Expect(kavolt, {"frame", "Untitled - Code Editor - [second.c*]"});
  PickMenuOfEditor(kavolt, "File", "Save As...");
  AnswerFileDialog(kavolt, Folder() / "copy.c");
  ExpectFile("copy.c", "2two\n");
  EXPECT_EQ(test::ReadFile(Folder() / "second.c"), "two\n");

  Step("go to the first file through the window list, and change both");
  ExpectKeyboardIn(kavolt, {"frame", "copy.c"});
  You().Type("3");
  ClickOn(kavolt, {"menu item", "Window", EditorTitle(kavolt)});
  ClickOn(kavolt, {"menu item", "2 first.c"});
  ExpectKeyboardIn(kavolt, {"frame", "first.c"});
  You().Type("1");
  Expect(kavolt, {"frame", "Untitled - Code Editor - [first.c*]"});
  PickMenuOfEditor(kavolt, "File", "Save All");
  ExpectFile("first.c", "1one\n");
  ExpectFile("copy.c", "23two\n");

  Step("close the first file's window");
  PickMenuOfEditor(kavolt, "File", "Close");
  ExpectGone(kavolt, {"frame", "first.c"});
  Expect(kavolt, {"frame", "copy.c"});
}

// The Standard bar's buttons, and the File menu's new file: what they do shows in the saved text.
TEST_F(EditorFiles, TheStandardBarsButtonsMakeOpenEditAndSaveFiles) {
  std::ofstream(Folder() / "other.c") << "other\n";
  Program& kavolt = OpenInEditor("bar.c", "alpha\n");

  Step("make a new source file from the File menu");
  PickMenuOfEditor(kavolt, "File", "New");
  Expect(kavolt, {"dialog", "New File"});
  TypeInto(kavolt, {"text", "File name"}, "fresh");
  FocusOn(kavolt, {"text", "Folder"});
  You().Key("ctrl+a");
  You().Type(Folder().string());
  ClickOn(kavolt, {"push button", "OK", "New File"});
  ExpectGone(kavolt, {"dialog", "New File"});
  ExpectKeyboardIn(kavolt, {"frame", "fresh.c"});

  Step("type in it and save it with the Save button");
  You().Type("made");
  ClickOn(kavolt, {"push button", "Save"});
  ExpectState([&] { return test::ReadFile(Folder() / "fresh.c").starts_with("made"); },
              "fresh.c to start with what was typed");

  Step("the New button asks for a new file too");
  ClickOn(kavolt, {"push button", "New"});
  Expect(kavolt, {"dialog", "New File"});
  ClickOn(kavolt, {"push button", "Cancel", "New File"});
  ExpectGone(kavolt, {"dialog", "New File"});

  Step("open another file with the Open button");
  ClickOn(kavolt, {"push button", "Open"});
  AnswerFileDialog(kavolt, Folder() / "other.c");
  ExpectKeyboardIn(kavolt, {"frame", "other.c"});

  Step("copy the line and paste it below, with the buttons");
  You().Key("shift+Down");
  ExpectButton(kavolt, "Copy", true);
  ClickOn(kavolt, {"push button", "Copy"});
  ExpectButton(kavolt, "Paste", true);
  You().Key("ctrl+End");
  ExpectCaret(kavolt, "Ln 2, Col 1");
  ClickOn(kavolt, {"push button", "Paste"});
  ExpectCaret(kavolt, "Ln 3, Col 1");

  Step("undo the paste, redo it, and cut the first line");
  ClickOn(kavolt, {"push button", "Undo"});
  ExpectCaret(kavolt, "Ln 2, Col 1");
  ExpectButton(kavolt, "Redo", true);
  ClickOn(kavolt, {"push button", "Redo"});
  ExpectCaret(kavolt, "Ln 3, Col 1");
  You().Key("ctrl+Home");
  You().Key("shift+Down");
  ExpectButton(kavolt, "Cut", true);
  ClickOn(kavolt, {"push button", "Cut"});
  ExpectCaret(kavolt, "Ln 1, Col 1");
  ClickOn(kavolt, {"push button", "Save"});
  ExpectFile("other.c", "other\n");
  ExpectButton(kavolt, "Cut", false);
}

// Page Setup's margins hold in what is printed; the preview and the default printer are offered.
TEST_F(EditorFiles, PageSetupMarginsHoldOnThePrintedPage) {
  Program& kavolt = OpenInEditor("page.c", "int margined;\n");
  Step("set a wide left margin in Page Setup");
  PickMenuOfEditor(kavolt, "File", "Page Setup...");
  Expect(kavolt, {"dialog", "Page Setup"});
  FocusOn(kavolt, {"text", "Left"});
  You().Key("ctrl+a");
  You().Type("80");
  ClickOn(kavolt, {"push button", "OK", "Page Setup"});
  ExpectGone(kavolt, {"dialog", "Page Setup"});
  ExpectState(
      [&] {
        return test::ReadFile(UserFolder() / "kavolt.ini").find("MarginLeft=8000\n") !=
               std::string::npos;
      },
      "the settings to keep the left margin in hundredths of a millimetre");

  Step("print to a PDF file with the Print button");
  ClickOn(kavolt, {"push button", "Print"});
  Expect(kavolt, {"dialog", "Print"});
  const std::filesystem::path pdf = Folder() / "page.pdf";
  TypeInto(kavolt, {"text", "Output file:"}, pdf.string());
  ClickOn(kavolt, {"push button", "Print", "Print"});
  ExpectGone(kavolt, {"dialog", "Print"});
  Step("the text starts 80 mm from the page's left edge");
  std::string words;
  ExpectState(
      [&] {
        words = test::RunCommand("pdftotext -bbox '" + pdf.string() + "' -").output;
        return words.find(">margined;<") != std::string::npos;
      },
      "the PDF to hold the text");
  const std::size_t left = words.find("xMin=\"", words.find("<word"));
  ASSERT_NE(left, std::string::npos) << words;
  constexpr double kPointsPerMillimetre = 72 / 25.4;
  EXPECT_NEAR(std::stod(words.substr(left + 6)), 80 * kPointsPerMillimetre, 2) << words;

  Step("the preview shows the page in a window of its own");
  PickMenuOfEditor(kavolt, "File", "Print Preview");
  ExpectKeyboardIn(kavolt, {"dialog", ""});
  You().Key("Escape");
  ExpectGone(kavolt, {"dialog", ""});

  Step("with no default printer, printing directly says so");
  PickMenuOfEditor(kavolt, "File", "Print Directly");
  Expect(kavolt, {"label", "There is no default printer to print on."});
  You().Key("Return");
  ExpectGone(kavolt, {"label", "There is no default printer to print on."});
}

}  // namespace
}  // namespace kavolt::journey
