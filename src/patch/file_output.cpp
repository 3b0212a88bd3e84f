#include "patch/file_output.h"

#include "platform/files.h"

namespace kavolt::patch {

bool ReplaceExecutable(const std::filesystem::path& path, std::string_view content) {
  platform::FileReplacement file(path, platform::FileReplacement::ReadOnly::Replace);
  return file.Write(content) && file.Commit();
}

}  // namespace kavolt::patch
