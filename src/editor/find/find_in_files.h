// Find in files: the walk over a folder and its patterns, the lines that list the hits, and the
// jump from such a line back to the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavolt::editor {

inline constexpr std::int32_t kSearchSubfolders = 4;

// `*` any run, `?` one character, case ignored; `*.*` also matches a name without a dot. An empty
// pattern matches nothing.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

struct FileHit {
  std::string text;
  std::int32_t line = 0;  // from 1
};

// The searching of one file, and the check for a break, which are the core's.
class FileSearcher {
 public:
  virtual ~FileSearcher() = default;
  virtual void Search(const std::filesystem::path& file, std::string_view text, std::int32_t flags,
                      std::vector<FileHit>& hits) = 0;
  virtual bool BreakRequested() = 0;
};

// "path(line): text", ending in one line end.
std::string HitLine(const std::filesystem::path& file, const FileHit& hit);

// Searches every file of the folder that one of the patterns (separated by ';') names, and with
// kSearchSubfolders its subfolders too. Links to folders are followed, but each folder is entered
// once, so a link that leads back ends the walk there.
class FolderSearch {
 public:
  using Output = std::function<void(const std::string& line)>;
  FolderSearch(FileSearcher& searcher, Output output) : searcher_(searcher), output_(output) {}

  // The number of hits.
  int Run(const std::filesystem::path& folder, std::string_view patterns, std::string_view text,
          std::int32_t flags);

 private:
  int SearchFolder(const std::filesystem::path& folder, std::string_view patterns);
  int SearchPattern(const std::filesystem::path& folder, std::string_view pattern);
  bool EnterOnce(const std::filesystem::path& folder);

  FileSearcher& searcher_;
  Output output_;
  std::string text_;
  std::int32_t flags_ = 0;
  std::set<std::pair<std::uintmax_t, std::uintmax_t>> entered_;  // device and inode
};

struct JumpTarget {
  std::filesystem::path file;
  int line = 0;  // from 0
};

// The place that a listed line names: only an existing regular file.
std::optional<JumpTarget> ParseJumpLine(std::string_view line);

}  // namespace kavolt::editor
