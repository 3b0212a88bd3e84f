// A file loaded into the editor, edited by the commands that the rest of the input spells, and
// saved: every save gives back the buffer's bytes, and undoing every step gives back the file.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/edit/code_edit_view.h"
#include "editor/find/replace_pass.h"
#include "editor/syntax/scanners.h"
#include "fuzz_target.h"
#include "platform/messages.h"
#include "support/sandbox.h"

namespace {

using namespace kavolt::editor;

constexpr std::size_t kMostSteps = 200;

class NoWindow : public Surface {
 public:
  CellSize GetCellSize() override { return {8, 16}; }
  ClientSize GetClientSize() override { return {400, 160}; }
  void InvalidateRows(int, int) override {}
  void InvalidateAll() override {}
  void ScrollPixels(int, int, bool) override {}
  void SetCaret(const CaretShape&) override {}
  void SetScrollBar(ScrollBar, const ScrollBarState&) override {}
  void Beep() override {}
  void ShowStatus(std::string_view) override {}
  bool PutClipboardText(std::string_view text) override {
    clipboard = text;
    return true;
  }
  std::optional<std::string> GetClipboardText() override { return clipboard; }
  bool HasClipboardText() const override { return true; }
  void StartTimer(int, int) override {}
  void StopTimer(int) override {}
  void SetCapture(bool) override {}
  void SetCursor(CursorShape) override {}
  Point GetPointer() override { return {}; }
  // A drag ends with a drop back into the same view, as the next step said.
  DropEffect RunDrag(std::string_view text, bool) override {
    if (target == nullptr) return DropEffect::None;
    return target->OnDrop(dropPoint, DropText{std::string(text), true}, {.control = copy});
  }
  std::string clipboard = "a\nb";
  CodeEditView* target = nullptr;
  Point dropPoint;
  bool copy = false;
};

constexpr int kCommands[] = {
    kCharLeft,
    kCharRight + 1,
    kWordLeft + 1,
    kWordRight,
    kLineUp + 1,
    kLineDown,
    kPageDown,
    kLineStart,
    kLineEndCommand + 1,
    kTextEnd,
    kDeleteCommand,
    kBackspaceCommand,
    kTabCommand,
    kBackTabCommand,
    kOverwriteCommand,
    kCut,
    kCopy,
    kPaste,
    kSelectAll,
    kUndo,
    kRedo,
    kFindSelectedDown,
    kFindSelectedUp,
    kToggleUnnamedBookmark,
};

class Quiet : public kavolt::platform::Messenger {
 public:
  std::optional<int> Ask(std::string_view, std::span<const std::string_view>) override {
    return std::nullopt;
  }
};

std::vector<std::string> Lines(const TextBuffer& buffer) {
  std::vector<std::string> lines;
  for (int i = 0; i < buffer.GetLineCount(); ++i) lines.emplace_back(buffer.GetLine(i));
  return lines;
}

std::string Bytes(const TextBuffer& buffer) {
  std::string bytes;
  for (int i = 0; i < buffer.GetLineCount(); ++i) {
    if (i > 0) bytes += LineEndText(buffer.GetLineEndKind());
    bytes += buffer.GetLine(i);
  }
  return bytes;
}

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kavolt::test::Sandbox sandbox;
  static Quiet quiet;
  static kavolt::platform::Messenger* const previous = kavolt::platform::SetMessenger(&quiet);
  (void)previous;
  if (size < 2) return 0;
  const std::size_t fileSize = std::min<std::size_t>((data[0] << 8 | data[1]), size - 2);
  const std::string_view file(reinterpret_cast<const char*>(data) + 2, fileSize);
  kavolt::test::WriteFile("input.txt", file);

  TextBuffer buffer;
  if (!buffer.LoadFile("input.txt")) std::abort();
  if (buffer.GetLineCount() > 1) kavolt::fuzz::Accepted();
  Check(Bytes(buffer) == file, "Bytes(buffer) == file");
  const std::vector<std::string> original = Lines(buffer);

  NoWindow window;
  CodeEditView view(window);
  const CScanner scanner;
  view.AttachBuffer(&buffer);
  view.SetScanner(&scanner);
  view.OnFocus(true);
  const std::uint8_t* step = data + 2 + fileSize;
  const std::uint8_t* end = data + size;
  for (std::size_t steps = 0; end - step >= 3 && steps < kMostSteps; ++steps, step += 3) {
    const std::uint8_t what = step[0] % 8;
    const int a = step[1];
    const int b = step[2];
    if (what == 0) {
      view.OnCommand(kCommands[a % std::size(kCommands)]);
    } else if (what == 1) {
      view.OnCharacter(a == 0 ? U'\r' : static_cast<char32_t>(a < 0x80 ? a : 0xE0 + b % 32));
    } else if (what == 2) {
      view.MoveCaretTo({b, a % std::max(buffer.GetLineCount(), 1)});
      view.SetSelection(view.GetCaret(), {a % 7, b % std::max(buffer.GetLineCount(), 1)});
    } else if (what == 3) {
      buffer.SetProtected(a % buffer.GetLineCount(), (b & 1) != 0, true);
    } else if (what == 4) {
      view.OnDrop({a, b}, DropText{std::string("x\ny\rz"), false}, {});
    } else if (what == 5) {
      view.PaintRow(a % 12);
    } else if (what == 6) {
      ReplacePass pass(std::string(1, static_cast<char>('a' + a % 3)), b % 2 != 0 ? "aa" : "",
                       b & 2);
      pass.ReplaceAll(view);
    } else {
      window.target = &view;
      window.dropPoint = {a, b % 160};
      window.copy = (a & 1) != 0;
      const Point press{20 + (b % 40) * 8, (a % 10) * 16};
      view.OnLeftButtonDown(press, {});
      view.OnMouseMove({press.x + 8, press.y});
      view.OnLeftButtonUp({press.x + 8, press.y});
    }
    Check(view.GetCaret().line < buffer.GetLineCount(),
          "view.GetCaret().line < buffer.GetLineCount()");
  }

  Check(buffer.SaveFile("output.txt"), "buffer.SaveFile('output.txt')");
  // The bytes, not the lines: a joined line may hold the separator, which splits it on loading.
  Check(kavolt::test::ReadFile("output.txt") == Bytes(buffer),
        "kavolt::test::ReadFile('output.txt') == Bytes(buffer)");

  // Once the undo limit has dropped old steps, the file can no longer be reached.
  if (buffer.DroppedRecordCount() > 0) return 0;
  buffer.SetProtectedRange(0, buffer.GetLineCount() - 1, false, false);
  while (buffer.CanUndo()) Check(buffer.Undo(nullptr), "buffer.Undo(nullptr)");
  Check(Lines(buffer) == original, "Lines(buffer) == original");
  return 0;
}
