// Replacing a patched file: written beside it and renamed, so that a failure leaves the file as
// it was and no draft behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "patch/spliced_file.h"

namespace kavolt::patch {

// Where a replacement stopped, so that its message can name the cause.
enum class ReplaceOutcome { Done, NoDraft, NoSpace, NotReplaced };

// A read-only file is replaced as well, and keeps its permissions.
ReplaceOutcome ReplaceExecutable(const std::filesystem::path& path, std::string_view content);
ReplaceOutcome ReplaceExecutable(const std::filesystem::path& path, const SplicedFile& content);

// The message for a replacement that failed; `noDraft` is the format's own words for a draft that
// cannot be made.
std::string ReplaceFailureText(ReplaceOutcome outcome, std::string_view noDraft);

// Whether errno tells of a full disk or a file size limit.
bool OutOfSpace(int error);

}  // namespace kavolt::patch
