#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "comparison.h"
#include "editor/commands.h"
#include "editor/edit/code_edit_view.h"
#include "editor/syntax/scanners.h"
#include "editor/text/search.h"
#include "support/sandbox.h"

namespace kavolt::bench {
namespace {

using namespace kavolt::editor;

constexpr int kLines = 100'000;
constexpr int kPaintedRows = 60;

// About 40 bytes a line, of C text.
std::string SourceText(int lines, bool openComment = false) {
  std::string text = openComment ? "/* a comment that stays open\r\n" : "";
  for (int i = 0; text.size() < static_cast<std::size_t>(lines) * 40 && i < lines; ++i) {
    text += "\tint value" + std::to_string(i) + " = 0x1F + 12.5; // note\r\n";
  }
  return text;
}

class NoWindow : public Surface {
 public:
  CellSize GetCellSize() override { return {8, 16}; }
  ClientSize GetClientSize() override { return {8 * 120, 16 * kPaintedRows}; }
  void InvalidateRows(int, int) override {}
  void InvalidateAll() override {}
  void ScrollPixels(int, int, bool) override {}
  void SetCaret(const CaretShape&) override {}
  void SetScrollBar(ScrollBar, const ScrollBarState&) override {}
  void Beep() override {}
  void ShowStatus(std::string_view) override {}
  bool PutClipboardText(std::string_view) override { return true; }
  std::optional<std::string> GetClipboardText() override { return std::nullopt; }
  bool HasClipboardText() const override { return false; }
  void StartTimer(int, int) override {}
  void StopTimer(int) override {}
  void SetCapture(bool) override {}
  void SetCursor(CursorShape) override {}
  Point GetPointer() override { return {}; }
  DropEffect RunDrag(std::string_view, bool) override { return DropEffect::None; }
};

void LoadBuffer(benchmark::State& state) {
  const test::Sandbox sandbox;
  test::WriteFile("source.c", SourceText(kLines));
  for (auto _ : state) {
    TextBuffer buffer;
    buffer.LoadFile("source.c");
    benchmark::DoNotOptimize(buffer.GetLineCount());
  }
}

void GetLines(benchmark::State& state) {
  const test::Sandbox sandbox;
  test::WriteFile("source.c", SourceText(kLines));
  for (auto _ : state) {
    std::ifstream file("source.c", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(std::move(line));
    benchmark::DoNotOptimize(lines.data());
  }
}

const Comparison kLoad("editor: load 100,000 lines", LoadBuffer, "std::getline into a vector",
                       GetLines, 2.0);

void SaveBuffer(benchmark::State& state) {
  const test::Sandbox sandbox;
  test::WriteFile("source.c", SourceText(kLines));
  TextBuffer buffer;
  buffer.LoadFile("source.c");
  for (auto _ : state) benchmark::DoNotOptimize(buffer.SaveFile("copy.c"));
}

void WriteAndRename(benchmark::State& state) {
  const test::Sandbox sandbox;
  const std::string text = SourceText(kLines);
  for (auto _ : state) {
    std::FILE* file = std::fopen("draft.tmp", "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    fdatasync(fileno(file));
    std::fclose(file);
    std::rename("draft.tmp", "copy.c");
  }
}

const Comparison kSave("editor: save 100,000 lines", SaveBuffer, "fwrite, fdatasync and rename",
                       WriteAndRename, 1.5);

void ColourFromCold(benchmark::State& state) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertText(nullptr, {0, 0}, SourceText(kLines), nullptr);
  const CScanner scanner;
  NoWindow window;
  for (auto _ : state) {
    TextViewCore view(window);
    view.AttachBuffer(&buffer);
    view.SetScanner(&scanner);
    view.ScrollToLine(buffer.GetLineCount() - kPaintedRows);
    benchmark::DoNotOptimize(view.Paint(0, kPaintedRows - 1));
  }
}

// The least that a scanner must do: look at every byte once through a table.
void ByteClassLoop(benchmark::State& state) {
  const std::string text = SourceText(kLines);
  std::array<std::uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) classes[c] = std::isalnum(c) ? 1 : (c == '/' ? 2 : 0);
  for (auto _ : state) {
    std::uint32_t scan = 0;
    for (const char c : text) scan = scan * 3 + classes[static_cast<unsigned char>(c)];
    benchmark::DoNotOptimize(scan);
  }
}

const Comparison kColour("editor: colour the last 60 lines of 100,000 from cold", ColourFromCold,
                         "a byte-class table loop", ByteClassLoop, 3.0);

// A keystroke in the middle of a text under an open block comment, and the repaint of its rows.
Measurement Keystroke(int lines) {
  return [lines](benchmark::State& state) {
    TextBuffer buffer;
    buffer.InitNew();
    buffer.InsertText(nullptr, {0, 0}, SourceText(lines, true), nullptr);
    const CScanner scanner;
    NoWindow window;
    CodeEditView view(window);
    view.AttachBuffer(&buffer);
    view.SetScanner(&scanner);
    view.OnFocus(true);
    const std::int32_t line = buffer.GetLineCount() / 2;
    view.MoveCaretTo({0, line});
    view.Paint(0, kPaintedRows - 1);
    for (auto _ : state) {
      view.OnCharacter(U'x');
      benchmark::DoNotOptimize(view.Paint(0, kPaintedRows - 1));
      view.OnCommand(kBackspaceCommand);
    }
  };
}

const Comparison kKeystroke("editor: a keystroke and repaint in 100,000 lines", Keystroke(kLines),
                            "the same in 1,000 lines", Keystroke(1'000), 1.5);

Measurement IndentRuns(int lines, int runs) {
  return [lines, runs](benchmark::State& state) {
    TextBuffer buffer;
    buffer.InitNew();
    buffer.InsertText(nullptr, {0, 0}, SourceText(lines), nullptr);
    NoWindow window;
    CodeEditView view(window);
    view.AttachBuffer(&buffer);
    for (auto _ : state) {
      for (int run = 0; run < runs; ++run) {
        view.SelectAll();
        view.OnCommand(kTabCommand);
        view.OnCommand(kUndo);
      }
    }
  };
}

const Comparison kIndent("editor: block indent and undo over 100,000 lines", IndentRuns(kLines, 1),
                         "ten runs over 10,000", IndentRuns(kLines / 10, 10), 1.5);

void SearchMissing(benchmark::State& state) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertText(nullptr, {0, 0}, SourceText(kLines), nullptr);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Search(buffer, "Missing", {0, 0}, 0, false));
  }
}

void StdSearch(benchmark::State& state) {
  const std::string text = SourceText(kLines);
  const std::string needle = "MISSING";
  std::string upper;
  for (auto _ : state) {
    upper.resize(text.size());
    std::transform(text.begin(), text.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    benchmark::DoNotOptimize(std::search(upper.begin(), upper.end(), needle.begin(), needle.end()));
  }
}

const Comparison kSearch("editor: search for a missing word, ignoring case", SearchMissing,
                         "std::search, upper-casing in the loop", StdSearch, 2.0);

}  // namespace
}  // namespace kavolt::bench
