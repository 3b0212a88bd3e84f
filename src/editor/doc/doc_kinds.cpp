#include "editor/doc/doc_kinds.h"

#include "platform/text.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;

constexpr DocKindInfo kKinds[] = {
    {DocKind::Text, "Text file", ".txt", Syntax::None, false},
    {DocKind::Code, "Kavolt C source", ".c", Syntax::KavoltC, true},
    {DocKind::Header, "Kavolt C header", ".h", Syntax::KavoltC, true},
    {DocKind::CodeModule, "Kavolt C module", ".cpp", Syntax::KavoltC, true},
    {DocKind::Script, "Scrivel script", ".kgs", Syntax::Scrivel, true},
    {DocKind::HostCode, "Kavolt C host code", ".kch", Syntax::KavoltC, true},
};

// Beyond the kinds' own extensions, files that are text to a programmer.
constexpr std::string_view kMoreEditable[] = {".ini", ".log", ".csv", ".dat"};

constexpr std::string_view kSourceExtensions[] = {".c", ".cpp"};

}  // namespace

std::span<const DocKindInfo> DocKinds() { return kKinds; }

const DocKindInfo& DescribeKind(DocKind kind) {
  for (const DocKindInfo& info : kKinds) {
    if (info.kind == kind) return info;
  }
  return kKinds[0];
}

bool MatchesExtension(const DocKindInfo& kind, const fs::path& path) {
  const std::string extension = path.extension().string();
  return !kind.extension.empty() && !extension.empty() &&
         platform::EqualsNoCase(extension, kind.extension);
}

const DocKindInfo& KindForPath(const fs::path& path) {
  for (const DocKindInfo& info : kKinds) {
    if (MatchesExtension(info, path)) return info;
  }
  return kKinds[0];
}

bool IsEditableFile(const fs::path& path) {
  const std::string extension = path.extension().string();
  if (extension.empty()) return true;
  for (const DocKindInfo& info : kKinds) {
    if (MatchesExtension(info, path)) return true;
  }
  for (std::string_view more : kMoreEditable) {
    if (platform::EqualsNoCase(extension, more)) return true;
  }
  return false;
}

fs::path SourceOfDerived(const fs::path& path) {
  if (!platform::EqualsNoCase(path.extension().string(), kDerivedExtension)) return path;
  for (std::string_view extension : kSourceExtensions) {
    fs::path source = path;
    source.replace_extension(extension);
    std::error_code failure;
    if (fs::is_regular_file(source, failure)) return source;
  }
  return {};
}

}  // namespace kavolt::editor
