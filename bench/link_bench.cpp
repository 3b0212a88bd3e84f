// Feeding a running application: worksheet blocks poked over the local link, against a script
// in the application that writes the same cells.

#include <cmath>
#include <memory>

#include "apps/link/running_shell.h"
#include "comparison.h"
#include "platform/link/worksheet_block.h"

namespace kavolt::bench {
namespace {

using benchmark::State;
namespace link = platform::link;

constexpr int kRows = 2000;

// One application for both rows, started on first use with folders of its own.
link::Conversation* Shell() {
  static std::unique_ptr<test::Sandbox> sandbox;
  static std::unique_ptr<test::RunningShell> shell;
  static std::optional<link::Conversation> conversation;
  if (!shell) {
    sandbox = std::make_unique<test::Sandbox>();
    test::UsePrivateRuntime(sandbox->Folder());
    shell = std::make_unique<test::RunningShell>();
    conversation = test::OpenWhenServed(link::kTopicScript);
  }
  return conversation ? &*conversation : nullptr;
}

link::WorksheetBlock Block() {
  link::WorksheetBlock block;
  for (int i = 0; i < kRows; ++i) {
    block.columns[0].push_back(i + 1);
    block.columns[1].push_back(std::sin((i + 1) / 300.0));
    block.columns[2].push_back(std::cos((i + 1) / 300.0));
    block.columns[3].push_back((i + 1) * 0.001);
  }
  return block;
}

void PokeBlocks(State& state) {
  link::Conversation* shell = Shell();
  if (shell == nullptr) return state.SkipWithError("the application did not start");
  const link::WorksheetBlock block = Block();
  for (auto _ : state) {
    if (!shell->PokeBlock("Bench", block).Done()) return state.SkipWithError("the poke failed");
  }
}

void ScriptWrites(State& state) {
  link::Conversation* shell = Shell();
  if (shell == nullptr) return state.SkipWithError("the application did not start");
  if (!shell->PokeBlock("Bench", Block()).Done()) return state.SkipWithError("no worksheet");
  const std::string script =
      "for (i=1; i<=2000; i+=1) { Bench_A[i]=i; Bench_B[i]=sin(i/300); Bench_C[i]=cos(i/300); "
      "Bench_D[i]=i*0.001 }";
  for (auto _ : state) {
    if (!shell->Execute(script).Done()) return state.SkipWithError("the script failed");
  }
}

const Comparison kPoke("link: poke a 2,000-row worksheet block", PokeBlocks,
                       "a script in the application writing the same cells", ScriptWrites, 3);

}  // namespace
}  // namespace kavolt::bench
