// The fitter's fuzz targets' help: a script run on a fitter whose user folder holds the input.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/core.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "patience.h"
#include "support/sandbox.h"

namespace kavolt::fuzz {

// Runs a script on a fitter whose user folder holds just these two files, and answers whether its
// last statement, which is not tried, succeeded. The files may hold script too, so the core gets no
// other plug-in with which that could write; the fitter's own libraries come along, since it finds
// them beside itself.
inline bool RunFitter(std::string_view settings, std::string_view definition, const char* script) {
  namespace fs = std::filesystem;
  static const test::Sandbox sandbox;
  static const bool linked = [] {
    const fs::path plugins = test::PluginPath("curvefit").parent_path();
    for (const fs::directory_entry& entry : fs::directory_iterator(plugins)) {
      const std::string name = entry.path().filename().string();
      if (name == "curvefit.so" || name == "fitfuncs.so" || name.starts_with("lib"))
        fs::create_symlink(entry.path(), name);
    }
    return true;
  }();
  (void)linked;
  fs::remove_all("user");
  test::WriteFile("user/zave.ini", settings);
  test::WriteFile("user/FitFunc/F.fdf", definition);

  std::ostream nowhere(nullptr);
  core::Core core({.userFolder = "user", .libraryFolder = sandbox.Folder(), .log = &nowhere});
  RequestStopSoon();
  try {
    core.Script().Run("newsheet S A B; for (i=1; i<=8; i+=1) { S_A[i] = i; S_B[i] = sqrt(i) }");
    core.Script().Run(script);
    return true;
  } catch (const core::ScriptError&) {
    return false;
  }
}

}  // namespace kavolt::fuzz
