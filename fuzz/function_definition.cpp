// Any text as a definition file: read, written again, and fitted with.

#include <cstdlib>

#include "fit/engine/library/definition_file.h"
#include "fitter_files.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  const std::string_view text = platform::AsText({data, size});
  const fit::FitFuncDef definition = fit::ReadDefinition(text, fit::kStandardControls);
  const fit::FitFuncDef again =
      fit::ReadDefinition(WriteDefinition(definition), fit::kStandardControls);
  if (again.name != definition.name || again.nParaDef != definition.nParaDef) std::abort();

  // To call whatever export a definition names is the purpose of this type.
  if (FindDamage(definition) || definition.type == fit::Keyword::ExternalDll) return 0;
  const bool ran = fuzz::RunFitter(
      "[ZAVE Control]\nITERATION=5\nFunction Group=C\n[C]\nDefault Function=F\nF=F\n", text,
      R"(try zave.y1$ = S_B; try zave.x1$ = S_A; try zave.x2$ = S_A
                     try zave.execute(P); try zave.fit(2); try zave.end()
                     try zave.numreplica = 1; try zave.funcval(1); zave.addfunc(D, FitFunc/F.fdf))");
  if (ran) fuzz::Accepted();
  return 0;
}
