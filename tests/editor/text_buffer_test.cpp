#include "editor/text/text_buffer.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/sandbox.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Sandbox;
using test::WriteFile;

struct RecordedHint {
  int code;
  int line;
  bool operator==(const RecordedHint&) const = default;
};

class HintRecorder : public BufferView {
 public:
  int OnBufferChanged(BufferView*, const EditHint*, int code, int line) override {
    hints.push_back({code, line});
    return 0;
  }
  std::vector<RecordedHint> hints;
};

std::string AllText(const TextBuffer& buffer) {
  return buffer.GetText({0, 0}, buffer.EndOfText(), "\n");
}

std::vector<std::string> AllLines(const TextBuffer& buffer) {
  std::vector<std::string> lines;
  for (int i = 0; i < buffer.GetLineCount(); ++i) lines.emplace_back(buffer.GetLine(i));
  return lines;
}

TEST(TextBuffer, LoadAndSaveGiveBackTheSameBytes) {
  const std::string boundary = std::string(32767, 'x') + "\r\n" + "tail";
  const std::string longLine = std::string(100000, 'q');
  struct Case {
    const char* name;
    std::string bytes;
    LineEnd kind;
    int lines;
  };
  const std::vector<Case> cases = {
      {"crlf", "a\r\nb\r\n", LineEnd::CrLf, 3},
      {"lfcr", "a\n\rb\n\rc", LineEnd::LfCr, 3},
      {"lf", "a\nb\nc\n", LineEnd::Lf, 4},
      {"mixed", "a\r\nb\nc\rd\r\n", LineEnd::CrLf, 3},
      {"lone cr", "one\rstill one\r\ntwo", LineEnd::CrLf, 2},
      {"nul", std::string("a\0b\r\n\0", 6), LineEnd::CrLf, 2},
      {"empty", "", LineEnd::CrLf, 1},
      {"no final break", "a\r\nlast", LineEnd::CrLf, 2},
      {"break across the block boundary", boundary, LineEnd::CrLf, 2},
      {"long line", longLine + "\r\n" + longLine, LineEnd::CrLf, 2},
      {"random bytes", std::string("\xff\xfe\x80\r\n\xc3", 6), LineEnd::CrLf, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox sandbox;
    WriteFile("in.txt", c.bytes);
    TextBuffer buffer;
    ASSERT_TRUE(buffer.LoadFile("in.txt"));
    EXPECT_EQ(buffer.GetLineEndKind(), c.kind);
    EXPECT_EQ(buffer.GetLineCount(), c.lines);
    ASSERT_TRUE(buffer.SaveFile("out.txt"));
    EXPECT_EQ(ReadFile("out.txt"), c.bytes);
  }
}

// A reload as a step keeps the file's bytes, counts as saved, and one Undo brings back the text it
// replaced; a protected line refuses it, changing nothing.
TEST(TextBuffer, AReloadAsAStepIsUndoneWhole) {
  Sandbox sandbox;
  WriteFile("a.txt", "old\r\ntext");
  WriteFile("b.txt", "x\ny\rz\n");  // a carriage return alone stays a byte of its line
  TextBuffer buffer;
  ASSERT_TRUE(buffer.LoadFile("a.txt"));
  ASSERT_TRUE(buffer.InsertTextWithUndo(nullptr, {0, 0}, "my ", nullptr, Action::Typing));
  ASSERT_TRUE(buffer.ReloadAsStep("b.txt"));
  EXPECT_FALSE(buffer.IsModified());
  EXPECT_EQ(buffer.GetLineEndKind(), LineEnd::Lf);
  ASSERT_TRUE(buffer.SaveFile("c.txt"));
  EXPECT_EQ(ReadFile("c.txt"), "x\ny\rz\n");
  ASSERT_TRUE(buffer.Undo(nullptr));
  EXPECT_EQ(buffer.GetText({0, 0}, buffer.EndOfText()), "my old\r\ntext");
  EXPECT_TRUE(buffer.IsModified());

  buffer.SetProtected(1, true, false);
  EXPECT_FALSE(buffer.ReloadAsStep("b.txt"));
  EXPECT_EQ(buffer.GetText({0, 0}, buffer.EndOfText()), "my old\r\ntext");
  EXPECT_FALSE(buffer.ReloadAsStep("missing.txt"));
}

TEST(TextBuffer, DetectsTheLineEndFromTheFirstBlockOnly) {
  Sandbox sandbox;
  WriteFile("late.txt", std::string(40000, 'a') + "\nb");
  TextBuffer buffer;
  ASSERT_TRUE(buffer.LoadFile("late.txt"));
  EXPECT_EQ(buffer.GetLineEndKind(), LineEnd::CrLf);
  EXPECT_EQ(buffer.GetLineCount(), 1);
  ASSERT_TRUE(buffer.SaveFile("out.txt", static_cast<int>(LineEnd::Lf)));
  EXPECT_EQ(ReadFile("out.txt"), std::string(40000, 'a') + "\nb");
}

TEST(TextBuffer, RefusesWhatIsNoRegularFileInWords) {
  Sandbox sandbox;
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  TextBuffer buffer;
  buffer.InitNew();
  EXPECT_FALSE(buffer.LoadFile("folder"));
  EXPECT_NE(buffer.ErrorText().find("is a folder"), std::string::npos);
  for (const char* device : {"pipe", "/dev/zero"}) {
    EXPECT_FALSE(buffer.LoadFile(device));
    EXPECT_EQ(buffer.ErrorText(), std::string(device) + " is not a regular file");
  }
  EXPECT_FALSE(buffer.LoadFile("missing"));
  EXPECT_NE(buffer.ErrorText().find("cannot open missing"), std::string::npos);
  EXPECT_EQ(buffer.GetLineCount(), 1);  // What it held is kept.
}

// A file whose mode allows writing is read-only on a read-only mount: the system is asked. The
// mount is made in a child's own mount namespace, which needs the right to make one.
TEST(TextBuffer, AFileOnAReadOnlyMountOpensReadOnly) {
  Sandbox sandbox;
  fs::create_directory("mount");
  const fs::path folder = fs::absolute("mount");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0) _exit(2);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(2);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, nullptr) != 0) _exit(2);
    WriteFile(folder / "a.c", "text\r\n");
    chmod((folder / "a.c").c_str(), 0644);
    if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) _exit(2);
    TextBuffer buffer;
    const bool opened = buffer.LoadFile(folder / "a.c");
    _exit(opened && buffer.IsReadOnly() && IsReadOnlyFile(folder / "a.c") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no right to make a mount here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Beside it, a file of the ordinary folder is writable, and one without write bits is not.
  WriteFile("b.c", "text\r\n");
  EXPECT_FALSE(IsReadOnlyFile("b.c"));
  chmod("b.c", 0444);
  EXPECT_TRUE(IsReadOnlyFile("b.c"));
}

TEST(TextBuffer, AReadErrorFailsTheLoadAndAVanishedFileIsSavedAgain) {
  TextBuffer buffer;
  buffer.InitNew();
  // A regular file of the system whose first read fails.
  EXPECT_FALSE(buffer.LoadFile("/proc/self/mem"));
  EXPECT_NE(buffer.ErrorText().find("cannot read"), std::string::npos);

  Sandbox sandbox;
  fs::create_directory("folder");
  WriteFile("folder/doc.c", "kept\r\ntext");
  ASSERT_TRUE(buffer.LoadFile("folder/doc.c"));
  fs::remove("folder/doc.c");
  ASSERT_TRUE(buffer.SaveFile("folder/doc.c"));
  EXPECT_EQ(ReadFile("folder/doc.c"), "kept\r\ntext");
  buffer.InsertTextWithUndo(nullptr, {0, 0}, "x", nullptr, Action::Typing);
  fs::remove_all("folder");
  EXPECT_FALSE(buffer.SaveFile("folder/doc.c"));
  EXPECT_TRUE(buffer.IsModified());
  EXPECT_EQ(AllText(buffer), "xkept\ntext");
}

int FailingRename(const char*, const char*) {
  errno = EXDEV;
  return -1;
}

TEST(TextBuffer, AFailedSaveLeavesTheTargetWholeAndNoDraft) {
  for (bool keepBackup : {false, true}) {
    SCOPED_TRACE(keepBackup);
    Sandbox sandbox;
    WriteFile("doc.c", "old\r\ntext");
    TextBuffer buffer;
    ASSERT_TRUE(buffer.LoadFile("doc.c"));
    buffer.SetKeepBackup(keepBackup);
    ASSERT_TRUE(buffer.InsertTextWithUndo(nullptr, {0, 0}, "new ", nullptr, Action::Typing));
    buffer.SetRenameForTesting(&FailingRename);
    EXPECT_FALSE(buffer.SaveFile("doc.c"));
    EXPECT_FALSE(buffer.ErrorText().empty());
    EXPECT_EQ(ReadFile("doc.c"), "old\r\ntext");
    EXPECT_TRUE(buffer.IsModified());
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename());
    EXPECT_EQ(left.size(), keepBackup ? 2u : 1u);
  }
}

TEST(TextBuffer, KeepsTheOldBytesAsBackup) {
  Sandbox sandbox;
  WriteFile("doc.c", "first");
  WriteFile("doc.c.bak", "stale backup");
  TextBuffer buffer;
  ASSERT_TRUE(buffer.LoadFile("doc.c"));
  buffer.SetKeepBackup(true);
  buffer.InsertTextWithUndo(nullptr, {5, 0}, " and second", nullptr, Action::Typing);
  ASSERT_TRUE(buffer.SaveFile("doc.c"));
  EXPECT_EQ(ReadFile("doc.c"), "first and second");
  EXPECT_EQ(ReadFile(TextBuffer::BackupPath("doc.c")), "first");
  EXPECT_FALSE(buffer.IsModified());
}

TEST(TextBuffer, SplitsInsertedTextOnlyAtCarriageReturns) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"x\ny", {"ax\nyb"}},
      {"x\ry", {"ax", "yb"}},
      {"x\r\ny", {"ax", "yb"}},
      {"\r\n\r", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    TextBuffer buffer;
    buffer.InitNew();
    buffer.InsertText(nullptr, {0, 0}, "ab", nullptr);
    TextPos end;
    ASSERT_TRUE(buffer.InsertText(nullptr, {1, 0}, c.text, &end));
    EXPECT_EQ(AllLines(buffer), c.lines);
    EXPECT_EQ(end.line, static_cast<int>(c.lines.size()) - 1);
    EXPECT_EQ(end.column, static_cast<int>(c.lines.back().size()) - 1);
  }
}

TEST(TextBuffer, RefusesEditsOfProtectedLinesWithoutRecording) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertText(nullptr, {0, 0}, "a\rb\rc", nullptr);
  buffer.SetProtected(1, true, false);
  const int records = buffer.RecordCount();
  EXPECT_FALSE(buffer.InsertTextWithUndo(nullptr, {0, 1}, "x", nullptr, Action::Typing));
  EXPECT_FALSE(buffer.DeleteTextWithUndo(nullptr, {1, 0}, {0, 2}, Action::Delete));
  EXPECT_FALSE(buffer.IsValidRange({2, 3}, {2, 3}));
  EXPECT_EQ(buffer.GetText({2, 3}, {2, 3}), "");
  EXPECT_EQ(buffer.RecordCount(), records);
  EXPECT_EQ(AllText(buffer), "a\nb\nc");
  buffer.SetReadOnly(true);
  EXPECT_FALSE(buffer.InsertText(nullptr, {0, 0}, "x", nullptr));
}

TEST(TextBuffer, UndoPutsBackExactlyTheBytesAndLinesItRemoved) {
  TextBuffer buffer;
  buffer.InitNew();
  const std::vector<std::string> segments = {"lone\rcr", std::string("nul\0here", 8), "", "end"};
  ASSERT_TRUE(buffer.InsertSegments(nullptr, {0, 0}, segments, nullptr));
  const auto before = AllLines(buffer);
  ASSERT_TRUE(buffer.DeleteTextWithUndo(nullptr, {2, 0}, {1, 3}, Action::Delete));
  EXPECT_EQ(AllLines(buffer), (std::vector<std::string>{"lond"}));
  TextPos caret;
  ASSERT_TRUE(buffer.Undo(&caret));
  EXPECT_EQ(AllLines(buffer), before);
  EXPECT_EQ(caret, (TextPos{1, 3}));
  ASSERT_TRUE(buffer.Redo(&caret));
  EXPECT_EQ(AllLines(buffer), (std::vector<std::string>{"lond"}));
  EXPECT_EQ(caret, (TextPos{2, 0}));
}

TEST(TextBuffer, AStepThatMeetsAProtectedLineIsNotUndoneInPart) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertText(nullptr, {0, 0}, "a\rb\rc", nullptr);
  buffer.BeginUndoGroup(false);
  buffer.InsertTextWithUndo(nullptr, {1, 0}, "1", nullptr, Action::Indent);
  buffer.InsertTextWithUndo(nullptr, {1, 2}, "3", nullptr, Action::Indent);
  buffer.EndUndoGroup(nullptr);
  buffer.SetProtected(0, true, false);
  EXPECT_FALSE(buffer.Undo(nullptr));
  EXPECT_EQ(AllText(buffer), "a1\nb\nc3");
  EXPECT_TRUE(buffer.CanUndo());
  buffer.SetProtected(0, false, false);
  ASSERT_TRUE(buffer.Undo(nullptr));
  EXPECT_EQ(AllText(buffer), "a\nb\nc");
  buffer.SetProtected(2, true, false);
  EXPECT_FALSE(buffer.Redo(nullptr));
  EXPECT_EQ(AllText(buffer), "a\nb\nc");
  buffer.SetProtected(2, false, false);
  ASSERT_TRUE(buffer.Redo(nullptr));
  EXPECT_EQ(AllText(buffer), "a1\nb\nc3");
}

TEST(TextBuffer, MergedTypingAfterAPasteIsOneStep) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.BeginUndoGroup(false);
  buffer.InsertTextWithUndo(nullptr, {0, 0}, "pasted", nullptr, Action::Paste);
  buffer.EndUndoGroup(nullptr);
  for (const char* letter : {"a", "b"}) {
    buffer.BeginUndoGroup(true);
    buffer.InsertTextWithUndo(nullptr, buffer.EndOfText(), letter, nullptr, Action::Typing);
    buffer.EndUndoGroup(nullptr);
  }
  EXPECT_EQ(buffer.RecordCount(), 3);
  std::string name;
  EXPECT_EQ(buffer.GetUndoName(name), 0);
  EXPECT_EQ(name, "Paste");
  TextPos caret{9, 9};
  buffer.Undo(&caret);
  EXPECT_EQ(AllText(buffer), "");
  EXPECT_EQ(caret, (TextPos{0, 0}));
  EXPECT_FALSE(buffer.CanUndo());
}

TEST(TextBuffer, ModifiedFollowsTheSavedPosition) {
  Sandbox sandbox;
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertTextWithUndo(nullptr, {0, 0}, "a", nullptr, Action::Typing);
  ASSERT_TRUE(buffer.SaveFile("f.txt"));
  EXPECT_FALSE(buffer.IsModified());
  buffer.InsertTextWithUndo(nullptr, {1, 0}, "b", nullptr, Action::Typing);
  EXPECT_TRUE(buffer.IsModified());
  buffer.Undo(nullptr);
  EXPECT_FALSE(buffer.IsModified());
  buffer.Undo(nullptr);
  EXPECT_TRUE(buffer.IsModified());
  buffer.Redo(nullptr);
  EXPECT_FALSE(buffer.IsModified());
  // A new edit after an undo discards the saved state from the redo tail.
  buffer.Undo(nullptr);
  buffer.InsertTextWithUndo(nullptr, {0, 0}, "c", nullptr, Action::Typing);
  buffer.Undo(nullptr);
  buffer.Redo(nullptr);
  EXPECT_EQ(AllText(buffer), "c");
  EXPECT_TRUE(buffer.IsModified());
}

// Reloading a file into a buffer that has history leaves nothing to undo or redo on the new
// text.
TEST(TextBuffer, ReloadingForgetsTheHistoryOfTheEarlierText) {
  Sandbox sandbox;
  WriteFile("f.txt", "one\r\ntwo");
  TextBuffer buffer;
  ASSERT_TRUE(buffer.LoadFile("f.txt"));
  buffer.InsertTextWithUndo(nullptr, {3, 1}, "!", nullptr, Action::Typing);
  buffer.DeleteTextWithUndo(nullptr, {0, 0}, {3, 0}, Action::Delete);
  ASSERT_TRUE(buffer.Undo(nullptr));
  ASSERT_TRUE(buffer.CanRedo());
  WriteFile("f.txt", "x");
  ASSERT_TRUE(buffer.LoadFile("f.txt"));
  EXPECT_FALSE(buffer.CanUndo());
  EXPECT_FALSE(buffer.CanRedo());
  EXPECT_FALSE(buffer.Redo(nullptr));
  EXPECT_EQ(AllText(buffer), "x");
  EXPECT_FALSE(buffer.IsModified());
  // A new text on the same buffer is one empty line, whatever it held.
  buffer.InsertTextWithUndo(nullptr, {1, 0}, "y", nullptr, Action::Typing);
  ASSERT_TRUE(buffer.InitNew());
  EXPECT_EQ(AllLines(buffer), std::vector<std::string>{""});
  EXPECT_FALSE(buffer.CanUndo());
}

TEST(TextBuffer, TheUndoLimitDropsOnlyOlderWholeSteps) {
  TextBuffer buffer;
  buffer.InitNew();
  // Step one: 600 records; step two, still open: 1500 records.
  buffer.BeginUndoGroup(false);
  for (int i = 0; i < 600; ++i) {
    buffer.InsertTextWithUndo(nullptr, buffer.EndOfText(), "a", nullptr, Action::Typing);
  }
  buffer.EndUndoGroup(nullptr);
  buffer.BeginUndoGroup(false);
  for (int i = 0; i < 1500; ++i) {
    buffer.InsertTextWithUndo(nullptr, buffer.EndOfText(), "b", nullptr, Action::Typing);
  }
  buffer.EndUndoGroup(nullptr);
  EXPECT_EQ(buffer.RecordCount(), 1500);
  buffer.Undo(nullptr);
  EXPECT_EQ(AllText(buffer), std::string(600, 'a'));
  EXPECT_FALSE(buffer.CanUndo());
  EXPECT_TRUE(buffer.IsModified());  // never saved, and the oldest step is gone
}

TEST(TextBuffer, ASavedStateDroppedFromTheHistoryStaysModified) {
  Sandbox sandbox;
  TextBuffer buffer;
  buffer.InitNew();
  ASSERT_TRUE(buffer.SaveFile("f.txt"));
  for (int i = 0; i < TextBuffer::kUndoLimit + 5; ++i) {
    buffer.InsertTextWithUndo(nullptr, buffer.EndOfText(), "x", nullptr, Action::Typing);
  }
  while (buffer.CanUndo()) buffer.Undo(nullptr);
  EXPECT_EQ(AllText(buffer), "xxxxx");
  EXPECT_TRUE(buffer.IsModified());
}

TEST(TextBuffer, AnExclusiveFlagMovesAndRepaintsBothLines) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertText(nullptr, {0, 0}, "a\rb\rc", nullptr);
  HintRecorder recorder;
  buffer.AddView(&recorder);
  buffer.SetLineFlag(0, BookmarkMask(3), true, true);
  buffer.SetLineFlag(2, BookmarkMask(3), true, true);
  EXPECT_EQ(recorder.hints, (std::vector<RecordedHint>{
                                {kHintLineFlags, 0}, {kHintLineFlags, 0}, {kHintLineFlags, 2}}));
  EXPECT_EQ(buffer.FindLineWithFlag(BookmarkMask(3)), 2);
  buffer.SetLineFlag(1, 0x3, true, true);  // not a single flag
  EXPECT_EQ(buffer.GetLineFlags(1), 0u);
  buffer.RemoveView(&recorder);
}

// The flags are kept apart from the lines' bytes; they must move with their lines as lines come
// and go above them, go with a line that is removed, and not outlive the text they were set on.
TEST(TextBuffer, FlagsStayWithTheirLinesAsLinesComeAndGo) {
  Sandbox sandbox;
  WriteFile("lines.c", "l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7");
  TextBuffer buffer;
  ASSERT_TRUE(buffer.LoadFile("lines.c"));
  const auto lineWith = [&](std::uint32_t mask) {
    const std::int32_t line = buffer.FindLineWithFlag(mask);
    return line < 0 ? std::string("none") : std::string(buffer.GetLine(line));
  };
  buffer.SetLineFlag(5, kUnnamedBookmark, true, false);
  buffer.SetLineFlag(3, BookmarkMask(1), true, true);
  buffer.SetProtected(7, true, false);
  ASSERT_TRUE(buffer.InsertText(nullptr, {0, 1}, "new\rlines\r", nullptr));
  EXPECT_EQ(buffer.FindLineWithFlag(kUnnamedBookmark), 7);
  EXPECT_EQ(lineWith(BookmarkMask(1)), "l3");
  EXPECT_TRUE(buffer.IsProtected(9));
  EXPECT_FALSE(buffer.IsProtected(7));
  // The lines from "new" to "l3" go; "l3"'s flag goes with it, and the first line keeps its own.
  ASSERT_TRUE(buffer.DeleteText(nullptr, {1, 1}, {2, 5}));
  EXPECT_EQ(lineWith(BookmarkMask(1)), "none");
  EXPECT_EQ(lineWith(kUnnamedBookmark), "l5");
  EXPECT_EQ(buffer.FindLineWithFlag(kProtected), buffer.GetLineCount() - 1);
  EXPECT_EQ(lineWith(kProtected), "l7");
  ASSERT_TRUE(buffer.LoadFile("lines.c"));
  EXPECT_EQ(buffer.FindLineWithFlag(~0u, 0, buffer.GetLineCount() - 1), -1);
}

// A plain string model of the text, in which "\n" stands for a line break.
struct Model {
  std::vector<std::string> lines{""};
};

// Half the rounds start from the text typed in, half from the same text loaded from a file, whose
// lines read the file's bytes until they change.
TEST(TextBuffer, RandomEditsUndoToTheOriginalAndRedoToTheEnd) {
  const std::vector<std::string> start = {"int a;", "\tb = \"\r\";", "", "c\nd"};
  Sandbox sandbox;
  WriteFile("start.c", "int a;\r\n\tb = \"\r\";\r\n\r\nc\nd");
  std::mt19937 random(20261228);
  for (int round = 0; round < 40; ++round) {
    TextBuffer buffer;
    if (round % 2 == 0) {
      buffer.InitNew();
      buffer.InsertSegments(nullptr, {0, 0}, start, nullptr);
    } else {
      ASSERT_TRUE(buffer.LoadFile("start.c"));
      ASSERT_EQ(AllLines(buffer), start);
    }
    buffer.SetProtected(2, true, false);
    const auto original = AllLines(buffer);
    std::vector<std::vector<std::string>> states{original};
    const std::string texts[] = {"x", "\r", "\r\n", "\n", "ab\rcd", std::string("\0", 1), "\t"};
    for (int step = 0; step < 60; ++step) {
      const int line = static_cast<int>(random() % buffer.GetLineCount());
      const int column = static_cast<int>(random() % (buffer.GetLineLength(line) + 1));
      bool changed;
      if (random() % 3 != 0) {
        changed = buffer.InsertTextWithUndo(nullptr, {column, line}, texts[random() % 7], nullptr,
                                            Action::Typing);
      } else {
        const int endLine =
            std::min(buffer.GetLineCount() - 1, line + static_cast<int>(random() % 3));
        const int endColumn = static_cast<int>(random() % (buffer.GetLineLength(endLine) + 1));
        changed = buffer.DeleteTextWithUndo(nullptr, {column, line}, {endColumn, endLine},
                                            Action::Delete);
      }
      if (changed) states.push_back(AllLines(buffer));
    }
    for (std::size_t i = states.size() - 1; i > 0; --i) {
      ASSERT_TRUE(buffer.Undo(nullptr));
      ASSERT_EQ(AllLines(buffer), states[i - 1]);
    }
    EXPECT_FALSE(buffer.CanUndo());
    while (buffer.CanRedo()) buffer.Redo(nullptr);
    EXPECT_EQ(AllLines(buffer), states.back());
    ASSERT_TRUE(buffer.SaveFile("end.c"));
    const std::vector<std::string>& end = states.back();
    std::string saved = end.front();
    for (std::size_t i = 1; i < end.size(); ++i) saved += "\r\n" + end[i];
    EXPECT_EQ(ReadFile("end.c"), saved);
  }
}

}  // namespace
}  // namespace kavolt::editor
