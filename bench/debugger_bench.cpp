#include <QApplication>
#include <QWidget>

#include "comparison.h"
#include "core/core.h"
#include "core/script/interpreter.h"
#include "support/session.h"
#include "windows.h"

namespace kavolt::bench {
namespace {

using benchmark::State;

// Enough turns for a run of some 100 ms, well above the timer's noise.
constexpr int kTurns = 1'500'000;
constexpr int kOpenFiles = 15;

std::string Loop() {
  return "total = 0\nfor (i = 1; i <= " + std::to_string(kTurns) +
         "; i += 1) {\n  total = total + i\n}\n";
}

// A script of its own runs while the editor holds `openFiles` other files open, none with a
// breakpoint; with none, the editor is never opened.
Measurement RunLoop(int openFiles) {
  return [openFiles](State& state) {
    EnsureApplication();
    test::Session session;
    const std::filesystem::path script = session.sandbox.Folder() / "loop.kgs";
    test::WriteFile(script, Loop());
    for (int i = 0; i < openFiles; ++i) {
      const std::filesystem::path file =
          session.sandbox.Folder() / ("open" + std::to_string(i) + ".kgs");
      test::WriteFile(file, "type file " + std::to_string(i) + "\n" + Loop());
      session.Run("editor.open(" + file.string() + ")");
    }
    for (auto _ : state) session.core.Script().RunFile(script);
    if (session.Number("total") != kTurns * (kTurns + 1.0) / 2)
      state.SkipWithError("the loop summed wrongly");
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    Settle();
  };
}

const Comparison kLoop("script: 1,500,000-turn loop, 15 files open in the editor",
                       RunLoop(kOpenFiles), "the same with the editor closed", RunLoop(0), 1.5);

}  // namespace
}  // namespace kavolt::bench
