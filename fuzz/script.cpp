// Any text as a script. The core finds no plug-ins, so a script cannot write files.

#include "core/core.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "fuzz_target.h"
#include "patience.h"
#include "platform/byte_reader.h"
#include "support/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  static const test::Sandbox sandbox;
  std::ostream nowhere(nullptr);
  core::Core core({.userFolder = "user", .libraryFolder = sandbox.Folder(), .log = &nowhere});

  fuzz::RequestStopSoon();
  try {
    core.Script().RunNamed(platform::AsText({data, size}), "script");
    fuzz::Accepted();
  } catch (const core::ScriptError&) {
  }
  return 0;
}
