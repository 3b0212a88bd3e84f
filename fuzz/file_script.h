// The file object's fuzz targets' help: a worksheet and the file object open on the input.
#pragma once

#include <string_view>

#include "support/session.h"

namespace kavolt::fuzz {

// Runs `work` with a new worksheet S, and with the file object open on a file of this content.
template <class Work>
void WithOpenFile(std::string_view content, Work work) {
  static test::Session session;
  test::WriteFile("input", content);
  session.Run("newsheet S T Data; file.reset(); file.open(input,2)");
  work(session);
  session.Run("file.closeall()");
  core::Project& project = session.core.GetProject();
  project.RemoveWindow(*project.FindWorksheet("S"));
}

}  // namespace kavolt::fuzz
