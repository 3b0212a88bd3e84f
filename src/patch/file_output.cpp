#include "patch/file_output.h"

#include <sys/stat.h>

#include "platform/files.h"

namespace kavolt::patch {

bool ReplaceExecutable(const std::filesystem::path& path, std::string_view content) {
  struct stat old {};
  const bool known = stat(path.c_str(), &old) == 0;
  const bool readOnly = known && (old.st_mode & S_IWUSR) == 0;
  if (readOnly) chmod(path.c_str(), old.st_mode | S_IWUSR);
  const bool replaced = platform::ReplaceFile(path, content);
  if (readOnly) chmod(path.c_str(), old.st_mode & ALLPERMS);
  return replaced;
}

}  // namespace kavolt::patch
