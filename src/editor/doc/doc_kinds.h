// The six kinds of document that the editor opens, in the order in which requests walk them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kavolt::editor {

enum class DocKind : std::int32_t {
  Text = 139,
  Code = 137,
  Header = 140,
  CodeModule = 145,
  Script = 136,
  HostCode = 146,
};

enum class Syntax { None, KavoltC, Scrivel };

struct DocKindInfo {
  DocKind kind;
  std::string_view typeName;   // shown in the new-file dialog and the file dialogs' filters
  std::string_view extension;  // with its dot
  Syntax syntax;
  bool opensAtLine;  // answers the requests that name a line or a function of a file
};

// In the order of registration.
std::span<const DocKindInfo> DocKinds();
const DocKindInfo& DescribeKind(DocKind kind);

// Whether the path ends in the kind's extension, without regard to case: extensions are typed by
// people, file names are not compared here.
bool MatchesExtension(const DocKindInfo& kind, const std::filesystem::path& path);

// The kind that opens the path: the first whose extension matches, else plain text.
const DocKindInfo& KindForPath(const std::filesystem::path& path);

// Whether the editor edits files of this name; others go to the desktop's opener.
bool IsEditableFile(const std::filesystem::path& path);

// A compiled file names its source: the same name with the first source extension when that file
// exists, else the second; none when neither does.
inline constexpr std::string_view kDerivedExtension = ".kco";
std::filesystem::path SourceOfDerived(const std::filesystem::path& path);

}  // namespace kavolt::editor
