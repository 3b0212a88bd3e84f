#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "editor/doc/editor_app.h"
#include "support/sandbox.h"
#include "support/scripted_messenger.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Sandbox;
using test::ScriptedMessenger;
using test::WriteFile;
using testing::HasSubstr;

int FailRename(const char*, const char*) { return -1; }

// Another program touches the file: a later time than any this test could have read.
void ChangeOutside(const fs::path& path, std::string_view text) {
  const auto before = fs::last_write_time(path);
  WriteFile(path, text);
  fs::last_write_time(path, before + std::chrono::seconds(5));
}

void Type(EditorDocument& document, std::string_view text) {
  document.Buffer().InsertTextWithUndo(nullptr, {0, 0}, text, nullptr, Action::Typing);
}

TEST(EditorDocument, FailedSaveRemovesOnlyTheFileItCreated) {
  Sandbox sandbox;
  WriteFile("chosen.c", "the user's file\r\n");
  for (const char* name : {"chosen.c", "fresh.c"}) {
    EditorDocument document(DocKind::Code, nullptr);
    document.NewDocument();
    Type(document, "int x;");
    document.Buffer().SetRenameForTesting(FailRename);
    ScriptedMessenger messenger;
    EXPECT_FALSE(document.DoSave(fs::path(name), true)) << name;
    ASSERT_EQ(messenger.asked.size(), 1u);
    EXPECT_THAT(messenger.asked[0].text, HasSubstr(name));
  }
  EXPECT_EQ(ReadFile("chosen.c"), "the user's file\r\n");
  EXPECT_FALSE(fs::exists("fresh.c"));
}

// Closing a modified document can be declined: the question offers Cancel beside Yes and No.
TEST(EditorDocument, TheQuestionBeforeClosingCanBeCancelled) {
  Sandbox sandbox;
  WriteFile("a.c", "one\r\n");
  EditorDocument document(DocKind::Code, nullptr);
  ASSERT_TRUE(document.OpenDocument("a.c"));
  Type(document, "x");
  struct Case {
    std::optional<int> answer;
    bool closes;
    const char* file;
  };
  for (const Case& c : {Case{2, false, "one\r\n"}, Case{std::nullopt, false, "one\r\n"},
                        Case{1, true, "one\r\n"}, Case{0, true, "xone\r\n"}}) {
    ScriptedMessenger messenger({c.answer});
    EXPECT_EQ(document.SaveModified(), c.closes);
    ASSERT_EQ(messenger.asked.size(), 1u);
    EXPECT_THAT(messenger.asked[0].answers, testing::ElementsAre("Yes", "No", "Cancel"));
    EXPECT_EQ(ReadFile("a.c"), c.file);
  }
}

TEST(EditorDocument, OutsideChangeAsksOnceAndReloads) {
  Sandbox sandbox;
  WriteFile("a.c", "one\r\n");
  EditorDocument document(DocKind::Code, nullptr);
  ASSERT_TRUE(document.OpenDocument("a.c"));

  ChangeOutside("a.c", "two\r\n");
  {
    ScriptedMessenger messenger({1});  // No
    document.CheckOutsideChange();
    document.CheckOutsideChange();
    EXPECT_EQ(messenger.asked.size(), 1u);
    EXPECT_EQ(document.Buffer().GetLine(0), "one");
  }
  ASSERT_TRUE(document.SaveDocument("a.c"));  // a save clears the asked flag
  ChangeOutside("a.c", "three\r\n");
  ScriptedMessenger messenger({0});  // Yes
  document.CheckOutsideChange();
  EXPECT_EQ(document.Buffer().GetLine(0), "three");
  EXPECT_FALSE(document.IsModified());
  document.CheckOutsideChange();
  EXPECT_EQ(messenger.asked.size(), 1u);
}

// With unsaved edits the question says that they would be replaced, and its default keeps them;
// a reload is one step that Undo takes back, to the edits, which then count as unsaved again.
TEST(EditorDocument, AnOutsideChangeOverUnsavedEditsKeepsThemOrLetsUndoBringThemBack) {
  Sandbox sandbox;
  WriteFile("a.c", "one\r\nline\r\n");
  EditorDocument document(DocKind::Code, nullptr);
  ASSERT_TRUE(document.OpenDocument("a.c"));
  Type(document, "edited ");
  ChangeOutside("a.c", "two\n");
  {
    ScriptedMessenger messenger({std::nullopt});  // Escape
    document.CheckOutsideChange();
    ASSERT_EQ(messenger.asked.size(), 1u);
    EXPECT_THAT(messenger.asked[0].text, HasSubstr("your edits to it here are not saved"));
    EXPECT_THAT(messenger.asked[0].answers, testing::ElementsAre("Keep My Edits", "Load Again"));
    EXPECT_EQ(document.Buffer().GetLine(0), "edited one");
    EXPECT_TRUE(document.IsModified());
  }
  ASSERT_TRUE(document.SaveDocument("a.c"));
  Type(document, "more ");
  ChangeOutside("a.c", "three\n");
  ScriptedMessenger messenger({1});
  document.CheckOutsideChange();
  EXPECT_EQ(document.Buffer().GetLineCount(), 2);
  EXPECT_EQ(document.Buffer().GetLine(0), "three");
  EXPECT_FALSE(document.IsModified());
  ASSERT_TRUE(document.Buffer().Undo(nullptr));
  EXPECT_EQ(document.Buffer().GetText({0, 0}, document.Buffer().EndOfText()),
            "more edited one\r\nline\r\n");
  EXPECT_TRUE(document.IsModified());
  // The file's line ends are those that it has now.
  ASSERT_TRUE(document.Buffer().Redo(nullptr));
  ASSERT_TRUE(document.SaveDocument("a.c"));
  EXPECT_EQ(ReadFile("a.c"), "three\n");
}

// A question shown during an idle pass lets further idle passes run.
class ReentrantMessenger : public ScriptedMessenger {
 public:
  explicit ReentrantMessenger(EditorDocument& document) : document_(document) {}
  std::optional<int> AskCaptioned(std::string_view caption, std::string_view text,
                                  std::span<const std::string_view> answers) override {
    if (asked.empty()) document_.CheckOutsideChange();
    ScriptedMessenger::AskCaptioned(caption, text, answers);
    return 1;
  }

 private:
  EditorDocument& document_;
};

TEST(EditorDocument, IdlePassDuringTheQuestionDoesNotAskAgain) {
  Sandbox sandbox;
  WriteFile("a.c", "one\r\n");
  EditorDocument document(DocKind::Code, nullptr);
  ASSERT_TRUE(document.OpenDocument("a.c"));
  ChangeOutside("a.c", "two\r\n");
  ReentrantMessenger messenger(document);
  document.CheckOutsideChange();
  EXPECT_EQ(messenger.asked.size(), 1u);
}

TEST(EditorDocument, FailedReloadKeepsTheText) {
  Sandbox sandbox;
  WriteFile("a.c", "kept\r\nlines\r\n");
  EditorDocument document(DocKind::Code, nullptr);
  ASSERT_TRUE(document.OpenDocument("a.c"));
  fs::remove("a.c");
  fs::create_directory("a.c");  // replaced by something that cannot be loaded
  fs::last_write_time("a.c", fs::file_time_type::clock::now() + std::chrono::hours(1));
  ScriptedMessenger messenger({0});
  document.CheckOutsideChange();
  ASSERT_EQ(messenger.asked.size(), 2u);
  EXPECT_THAT(messenger.asked[1].text, HasSubstr("folder"));
  EXPECT_EQ(document.Buffer().GetLineCount(), 3);
  EXPECT_EQ(document.Buffer().GetLine(1), "lines");
}

TEST(EditorDocument, VanishedFileIsReportedOnceAndTheTextStays) {
  Sandbox sandbox;
  WriteFile("a.c", "text\r\n");
  EditorDocument document(DocKind::Code, nullptr);
  ASSERT_TRUE(document.OpenDocument("a.c"));
  fs::remove("a.c");
  ScriptedMessenger messenger;
  document.CheckOutsideChange();
  document.CheckOutsideChange();
  ASSERT_EQ(messenger.asked.size(), 1u);
  EXPECT_THAT(messenger.asked[0].text, HasSubstr("no longer exists"));
  EXPECT_EQ(document.Buffer().GetLine(0), "text");
}

// A text kept beside a file that another program changed takes a name that no file has, and is
// shown to no more people than the file it stands beside: a private file's text stays private.
TEST(EditorDocument, AnUnattendedSaveBesideAChangedFileTakesAFreeNameAndKeepsItPrivate) {
  Sandbox sandbox;
  WriteFile("a.c", "one\r\n");
  fs::permissions("a.c", fs::perms::owner_read | fs::perms::owner_write);
  WriteFile("a.edited.c", "someone's\r\n");
  EditorDocument document(DocKind::Code, nullptr);
  ASSERT_TRUE(document.OpenDocument("a.c"));
  Type(document, "mine ");
  ChangeOutside("a.c", "theirs\r\n");
  const EditorDocument::UnattendedSave saved = document.SaveUnattended(fs::current_path());
  EXPECT_EQ(saved.failure, "");
  EXPECT_EQ(saved.spared, fs::path("a.c"));
  EXPECT_EQ(saved.written, fs::path("a.edited-2.c"));
  EXPECT_EQ(ReadFile("a.c"), "theirs\r\n");
  EXPECT_EQ(ReadFile("a.edited.c"), "someone's\r\n");
  EXPECT_EQ(ReadFile("a.edited-2.c"), "mine one\r\n");
  EXPECT_EQ(
      fs::status("a.edited-2.c").permissions() & (fs::perms::group_all | fs::perms::others_all),
      fs::perms::none);
}

TEST(EditorDocument, ModifiedMarkerIsStateNotTitleText) {
  Sandbox sandbox;
  WriteFile("x*", "a\r\n");
  EditorDocument document(DocKind::Text, nullptr);
  ASSERT_TRUE(document.OpenDocument("x*"));
  EXPECT_EQ(document.DisplayTitle(), "x*");
  Type(document, "b");
  EXPECT_EQ(document.DisplayTitle(), "x**");
  document.Buffer().Undo(nullptr);
  EXPECT_EQ(document.DisplayTitle(), "x*");
  Type(document, "c");
  ASSERT_TRUE(document.SaveDocument("x*"));
  EXPECT_EQ(document.DisplayTitle(), "x*");
}

TEST(EditorDocument, HostCodePartsAreTheRunsOfUnprotectedLines) {
  EditorDocument document(DocKind::HostCode, nullptr);
  document.NewDocument();
  Type(document, "1\r2\r3\r4\r5\r6\r7\r8\r9\r10");
  document.ProtectLines({.first = 2, .last = 4, .bits = 0});
  EXPECT_THAT(document.UnprotectedParts(),
              testing::ElementsAre("1\r\n2", "6\r\n7\r\n8\r\n9\r\n10"));
  document.ProtectLines(
      {.first = 2, .last = 4, .bits = kUnprotectRange | kOppositeBefore | kOppositeAfter});
  EXPECT_THAT(document.UnprotectedParts(), testing::ElementsAre("3\r\n4\r\n5"));
}

TEST(EditorApp, PathsNameOneFileOnlyWhenTheyAreTheSameFile) {
  Sandbox sandbox;
  WriteFile("Main.c", "a\r\n");
  WriteFile("main.c", "b\r\n");
  fs::create_directory("sub");
  EditorApp app;
  EditorDocument* upper = app.OpenDocumentFile("Main.c");
  EditorDocument* lower = app.OpenDocumentFile("main.c");
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_NE(upper, lower);
  EXPECT_EQ(app.OpenDocumentFile("sub/../Main.c"), upper);
  EXPECT_EQ(app.FindDocument(sandbox.Folder() / "main.c"), lower);
}

TEST(EditorApp, RefusesWhatIsNoFileWithAReason) {
  Sandbox sandbox;
  fs::create_directory("folder.c");
  ASSERT_EQ(mkfifo("pipe.c", 0600), 0);
  EditorApp app;
  ScriptedMessenger messenger;
  EXPECT_EQ(app.OpenDocumentFile("folder.c"), nullptr);
  EXPECT_EQ(app.OpenDocumentFile("pipe.c"), nullptr);
  EXPECT_EQ(app.OpenDocumentFile("/dev/null"), nullptr);
  EXPECT_EQ(app.OpenDocumentFile("missing.c"), nullptr);
  ASSERT_EQ(messenger.asked.size(), 4u);
  EXPECT_THAT(messenger.asked[0].text, HasSubstr("folder"));
  EXPECT_THAT(messenger.asked[1].text, HasSubstr("not a regular file"));
  EXPECT_TRUE(app.Documents().empty());
}

TEST(EditorApp, SaveAllWithoutAskingReportsAFailedSave) {
  Sandbox sandbox;
  WriteFile("a.c", "a\r\n");
  WriteFile("b.c", "b\r\n");
  EditorApp app;
  EditorDocument* a = app.OpenDocumentFile("a.c");
  EditorDocument* b = app.OpenDocumentFile("b.c");
  Type(*a, "x");
  Type(*b, "y");
  b->Buffer().SetRenameForTesting(FailRename);
  ScriptedMessenger messenger;
  EXPECT_FALSE(app.SaveAllDocuments(false));
  ASSERT_EQ(messenger.asked.size(), 1u);
  EXPECT_THAT(messenger.asked[0].text, HasSubstr("b.c"));
  EXPECT_EQ(ReadFile("a.c"), "xa\r\n");
  b->Buffer().SetRenameForTesting(nullptr);
  EXPECT_TRUE(app.SaveAllDocuments(false));
  EXPECT_EQ(ReadFile("b.c"), "yb\r\n");
}

TEST(EditorApp, SaveAndCloseRequestCancelledKeepsTheDocument) {
  Sandbox sandbox;
  WriteFile("a.c", "a\r\n");
  EditorApp app;
  Type(*app.OpenDocumentFile("a.c"), "x");
  ScriptedMessenger messenger({std::nullopt});
  std::intptr_t result = 1;
  EXPECT_EQ(
      app.BroadcastRequest(kSaveAndCloseFile, reinterpret_cast<std::intptr_t>(&result), "a.c"), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(app.Documents().size(), 1u);
  ScriptedMessenger no({1});
  EXPECT_EQ(
      app.BroadcastRequest(kSaveAndCloseFile, reinterpret_cast<std::intptr_t>(&result), "a.c"), 1);
  EXPECT_TRUE(app.Documents().empty());
  EXPECT_EQ(ReadFile("a.c"), "a\r\n");
}

TEST(EditorApp, OpenFileListKeepsNamesHoldingTheSeparator) {
  Sandbox sandbox;
  WriteFile("a|b.c", "a\r\n");
  WriteFile("plain.c", "b\r\n");
  platform::IniFile store;
  {
    EditorApp app;
    EditorDocument* odd = app.OpenDocumentFile("a|b.c");
    app.OpenDocumentFile("plain.c");
    app.SaveOpenFileList(
        store, odd, [](EditorDocument&) { return std::string("1,2,30,40"); }, true);
  }
  EditorApp app;
  bool maximised = false;
  const auto restored = app.RestoreOpenFileList(store, &maximised);
  ASSERT_EQ(restored.size(), 2u);
  EXPECT_EQ(restored[0].document->PathName().filename(), "plain.c");
  EXPECT_EQ(restored[1].document->PathName().filename(), "a|b.c");  // the active one, last
  EXPECT_EQ(restored[1].rect, "1,2,30,40");
  EXPECT_TRUE(maximised);
}

// The count is the file's own word: one beyond the entries or beyond any int costs nothing.
TEST(EditorApp, OpenFileListCountIsOnlyABound) {
  Sandbox sandbox;
  WriteFile("a.c", "a\r\n");
  WriteFile("b.c", "b\r\n");
  struct Case {
    std::string_view count;
    std::size_t restored;
  };
  for (const Case& c : {Case{"2000000000", 2}, Case{"1", 1}, Case{"1e300", 0}, Case{"-3", 0}}) {
    const platform::IniFile store("[OpenFiles]\nFile1=a.c|\nFile2=b.c|\nCount=" +
                                  std::string(c.count) + "\nFrameState=1e300\n");
    EditorApp app;
    bool maximised = true;
    EXPECT_EQ(app.RestoreOpenFileList(store, &maximised).size(), c.restored) << c.count;
    EXPECT_FALSE(maximised);
  }
  // A name cut short at a NUL would open a.c under a name that is not there.
  const platform::IniFile nul(std::string("[OpenFiles]\nFile1=a.c\0x|\nCount=1\n", 33));
  EditorApp app;
  EXPECT_TRUE(app.RestoreOpenFileList(nul, nullptr).empty());
}

TEST(EditorApp, LaunchesOtherFilesWithoutAShell) {
  const std::vector<std::string> arguments = OpenerArguments("/tmp/it's \"odd\".pdf");
  ASSERT_EQ(arguments.size(), 2u);
  EXPECT_EQ(arguments[1], "/tmp/it's \"odd\".pdf");
  EXPECT_TRUE(IsEditableFile("x.c"));
  EXPECT_FALSE(IsEditableFile("x.pdf"));
}

}  // namespace
}  // namespace kavolt::editor

#include "editor/doc/script_text.h"

namespace kavolt::editor {
namespace {

TEST(ScriptText, LinesStayApartWhenRunAsAScript) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertText(nullptr, {0, 0}, "a = 1\rtype $(a)", nullptr);
  EXPECT_EQ(ScriptTextOf(buffer, {}), "a = 1\r\ntype $(a)");
  EXPECT_EQ(ScriptTextOf(buffer, {{4, 0}, {4, 1}}), "1\r\ntype");
}

}  // namespace
}  // namespace kavolt::editor
