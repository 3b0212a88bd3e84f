#include <QApplication>

#include "comparison.h"
#include "editor/commands.h"
#include "editor/doc/document.h"
#include "editor/syntax/scanners.h"
#include "editor/ui/source_view.h"
#include "support/sandbox.h"
#include "windows.h"

namespace kavolt::bench {
namespace {

using benchmark::State;

// After loading: the first paint of a source view, a jump to the end of the text and the paint
// there, then back to the start for the next round.
Measurement PaintAndScroll(int lines) {
  return [lines](State& state) {
    EnsureApplication();
    test::Sandbox sandbox;
    std::string text;
    for (int i = 0; i < lines; ++i) {
      text += "\tint value" + std::to_string(i) + " = 0x1F + 12.5; // note\r\n";
    }
    test::WriteFile("source.c", text);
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

const Comparison kPaint("source view: first paint and scroll to the end of 100,000 lines",
                        PaintAndScroll(100'000), "the same for 1,000 lines", PaintAndScroll(1'000),
                        1.5);

}  // namespace
}  // namespace kavolt::bench
