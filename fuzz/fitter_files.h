#pragma once

#include <filesystem>
#include <string_view>

#include "core/core.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "patience.h"
#include "support/sandbox.h"

namespace kavolt::fuzz {

// Runs a script on a fitter whose user folder holds just these two files. The files may hold script
// too, so the core gets no other plug-in with which that could write.
inline void RunFitter(std::string_view settings, std::string_view definition, const char* script) {
  namespace fs = std::filesystem;
  static const test::Sandbox sandbox;
  for (const char* plugin : {"curvefit", "fitfuncs"}) {
    const fs::path path = test::PluginPath(plugin);
    if (!fs::exists(path.filename())) fs::create_symlink(path, path.filename());
  }
  fs::remove_all("user");
  test::WriteFile("user/zave.ini", settings);
  test::WriteFile("user/FitFunc/F.fdf", definition);

  std::ostream nowhere(nullptr);
  core::Core core({.userFolder = "user", .libraryFolder = sandbox.Folder(), .log = &nowhere});
  RequestStopSoon();
  try {
    core.Script().Run("newsheet S A B; for (i=1; i<=8; i+=1) { S_A[i] = i; S_B[i] = sqrt(i) }");
    core.Script().Run(script);
  } catch (const core::ScriptError&) {
  }
}

}  // namespace kavolt::fuzz
