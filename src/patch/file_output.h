// Replacing a patched file: written beside it and renamed, so that a failure leaves the file as
// it was and no draft behind.
#pragma once

#include <filesystem>
#include <string_view>

namespace kavolt::patch {

// A read-only file is replaced as well, and keeps its permissions.
bool ReplaceExecutable(const std::filesystem::path& path, std::string_view content);

}  // namespace kavolt::patch
