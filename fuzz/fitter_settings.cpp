// Any text as zave.ini: read, fitted with, changed and written back.

#include "fitter_files.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  const bool ran = fuzz::RunFitter(
      platform::AsText({data, size}),
      "[GENERAL INFORMATION]\nFunction Name=F\nFunction Type=Built-in\n"
      "Function Source=fitfuncs.Line\n[FITTING PARAMETERS]\nNames=a,b\n"
      "Initial Values=1(V),1(V)\n[INDEPENDENT VARIABLES]\nx=\n[DEPENDENT VARIABLES]\ny=",
      R"(try zave.func$ = F; try zave.y1$ = S_B; try zave.x1$ = S_A; try zave.iterate(2)
                     try zave.addfunc(B, FitFunc/F.fdf); try zave.renamecategory(A, C)
                     try zave.category(B); try zave.deletecategory(C); zave.addcategory(D))");
  if (ran) fuzz::Accepted();
  return 0;
}
