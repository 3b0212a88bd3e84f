// Any bytes as a QDA data file, imported by the application's own script into the active
// worksheet: read column by column, or refused with a result other than 0.

#include "apps/shell/scripts/qda_script.h"
#include "core/core.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "fuzz_target.h"
#include "patience.h"
#include "platform/byte_reader.h"
#include "platform/messages.h"
#include "support/sandbox.h"

namespace {

// The script asks about what it cannot read; no one is there to answer.
class Quiet : public kavolt::platform::Messenger {
 public:
  std::optional<int> Ask(std::string_view, std::span<const std::string_view>) override {
    return std::nullopt;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  static const test::Sandbox sandbox;
  static Quiet quiet;
  static platform::Messenger* const previous = platform::SetMessenger(&quiet);
  (void)previous;
  test::WriteFile("data.qda", platform::AsText({data, size}));
  std::ostream nowhere(nullptr);
  core::Core core({.userFolder = "user", .log = &nowhere});
  core.Script().AddBuiltInScript(shell::kQdaScriptName, std::string(shell::QdaImportScript()));
  fuzz::RequestStopSoon();
  try {
    core.Script().Run("newsheet Data1 A; getfile -s data.qda; run.section(qdaread, Main)");
    if (core.Script().Evaluate("ImportResult") == 0) fuzz::Accepted();
  } catch (const core::ScriptError&) {
  }
  return 0;
}
