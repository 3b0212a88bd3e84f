#include "editor/doc/include_file.h"

#include <system_error>

namespace kavolt::editor {
namespace {

constexpr std::string_view kDirective = "include";

std::string_view SkipBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

}  // namespace

std::optional<IncludeName> IncludeOnLine(std::string_view line) {
  line = SkipBlanks(line);
  if (line.empty() || line.front() != '#') return std::nullopt;
  line = SkipBlanks(line.substr(1));
  if (!line.starts_with(kDirective)) return std::nullopt;
  line = SkipBlanks(line.substr(kDirective.size()));
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
  const bool angle = line.front() == '<';
  const std::size_t close = line.find(angle ? '>' : '"', 1);
  if (close == std::string_view::npos || close == 1) return std::nullopt;
  return IncludeName{std::string(line.substr(1, close - 1)), angle};
}

std::optional<std::filesystem::path> ResolveInclude(const IncludeName& include,
                                                    const std::filesystem::path& includingFile) {
  if (includingFile.empty()) return std::nullopt;
  const std::filesystem::path candidate =
      (std::filesystem::absolute(includingFile).parent_path() / include.name).lexically_normal();
  std::error_code failure;
  if (!std::filesystem::is_regular_file(candidate, failure)) return std::nullopt;
  return candidate;
}

}  // namespace kavolt::editor
