#include <QApplication>

#include "comparison.h"
#include "editor/commands.h"
#include "editor/doc/document.h"
#include "editor/syntax/scanners.h"
#include "editor/ui/source_view.h"
#include "screen.h"
#include "support/sandbox.h"
#include "windows.h"

namespace kavolt::bench {
namespace {

using benchmark::State;

constexpr Colour kNumberColour = 0x0000FF;

std::string SourceText(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += "\tint value" + std::to_string(i) + " = 0x1F + 12.5; // note\r\n";
  }
  return text;
}

// After loading: the first paint of a source view, a jump to the end of the text and the paint
// there, then back to the start for the next round.
Measurement PaintAndScroll(int lines) {
  return [lines](State& state) {
    EnsureApplication();
    test::Sandbox sandbox;
    test::WriteFile("source.c", SourceText(lines));
    editor::EditorDocument document(editor::DocKind::Code, nullptr);
    if (!document.OpenDocument("source.c")) return state.SkipWithError("cannot load");
    const editor::CScanner scanner;
    for (auto _ : state) {
      state.PauseTiming();  // opening the window belongs to the loading
      editor::ui::SourceView view(document, &scanner, nullptr, 0, 0);
      view.resize(800, 600);
      view.show();
      QApplication::processEvents();
      state.ResumeTiming();
      view.viewport()->repaint();
      view.RunCommand(editor::kTextEnd);
      view.viewport()->repaint();
      benchmark::DoNotOptimize(view.Engine().FirstLine());
    }
  };
}

// What a person waits for on opening a file: reading it, and the source view's first paint.
Measurement OpenAndPaint(int lines) {
  return [lines](State& state) {
    EnsureApplication();
    test::Sandbox sandbox;
    test::WriteFile("source.c", SourceText(lines));
    const editor::CScanner scanner;
    for (auto _ : state) {
      editor::EditorDocument document(editor::DocKind::Code, nullptr);
      if (!document.OpenDocument("source.c")) return state.SkipWithError("cannot load");
      editor::ui::SourceView view(document, &scanner, nullptr, 0, 0);
      view.resize(800, 600);
      view.show();
      view.viewport()->repaint();
      benchmark::DoNotOptimize(view.Engine().FirstLine());
    }
  };
}

// Numbers show in their own colour, which nothing else of kavolt's or the editor's windows has:
// once they are on the screen, the file's text is painted.
bool ShowsNumbers(const Pixels& pixels) {
  return pixels.Holds([](Colour colour) { return colour == kNumberColour; });
}

// A person's wait on opening a file from kavolt's command window: from the Enter of the request
// to the file's text painted in the editor's window. The window is closed again for the next
// round, outside the time.
Measurement OpenOnTheDesktop(int lines) {
  return [lines](State& state) {
    test::Sandbox sandbox;
    const std::string file = "lines" + std::to_string(lines) + ".c";
    test::WriteFile(file, SourceText(lines));
    DesktopKavolt kavolt("");
    TimeRequests(state, kavolt, "editor.open(" + file + ")", file, ShowsNumbers);
  };
}

const Comparison kOpen("editor: open a 100,000-line file until it shows", OpenOnTheDesktop(100'000),
                       "the same for 1,000 lines", OpenOnTheDesktop(1'000), 2);

const Comparison kOpenOffscreen("source view: read 100,000 lines and paint offscreen",
                                OpenAndPaint(100'000), "the same for 1,000 lines",
                                OpenAndPaint(1'000), 2);

const Comparison kPaint("source view: first paint and scroll to the end of 100,000 lines",
                        PaintAndScroll(100'000), "the same for 1,000 lines", PaintAndScroll(1'000),
                        1.5);

}  // namespace
}  // namespace kavolt::bench
