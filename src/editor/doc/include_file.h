// The file that a line of Kavolt C includes, which the source view's context menu opens.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavolt::editor {

struct IncludeName {
  std::string name;
  bool angleBrackets = false;  // <name>, else "name"
};

// `#include "name"` or `#include <name>`, with blanks before and after the '#'; none for any
// other line, and for a name that is empty or not closed.
std::optional<IncludeName> IncludeOnLine(std::string_view line);

// The included file beside the including one; none when it is not there. A name that leaves the
// folder through ".." is taken as written: including it is the user's own choice.
std::optional<std::filesystem::path> ResolveInclude(const IncludeName& include,
                                                    const std::filesystem::path& includingFile);

}  // namespace kavolt::editor
