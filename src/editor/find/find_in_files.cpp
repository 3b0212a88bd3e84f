#include "editor/find/find_in_files.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMinJumpLength = 10;
constexpr std::size_t kMaxJumpLength = 2048;
constexpr char kPatternSeparator = ';';
constexpr char kClosingMark = ')';

bool MatchFrom(std::string_view pattern, std::string_view name) {
  // The last star seen and where in the name its run ends, to retry from there.
  std::size_t p = 0, n = 0, star = pattern.npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || platform::ToLower(pattern[p]) == platform::ToLower(name[n]))) {
      ++p;
      ++n;
    } else if (star != pattern.npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The names of the folder's entries, in order, so that the list reads the same on every run.
std::vector<fs::path> SortedEntries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    entries.push_back(it->path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  if (MatchFrom(pattern, name)) return true;
  // "x.*" also names "x", as the system's enumeration does.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == name.npos)
    return MatchFrom(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

std::string HitLine(const fs::path& file, const FileHit& hit) {
  std::string line = file.string() + "(" + std::to_string(hit.line) + "): " + hit.text;
  if (hit.text.find('\n') == hit.text.npos) line += '\n';
  return line;
}

int FolderSearch::Run(const fs::path& folder, std::string_view patterns, std::string_view text,
                      std::int32_t flags) {
  text_ = std::string(text);
  flags_ = flags;
  entered_.clear();
  return SearchFolder(folder, patterns);
}

int FolderSearch::SearchFolder(const fs::path& folder, std::string_view patterns) {
  if (!EnterOnce(folder)) return 0;
  int hits = 0;
  for (std::string_view rest = patterns;;) {
    const std::size_t end = rest.find(kPatternSeparator);
    hits += SearchPattern(folder, rest.substr(0, end));
    if (end == rest.npos) break;
    rest.remove_prefix(end + 1);
  }
  if ((flags_ & kSearchSubfolders) == 0) return hits;
  for (const fs::path& entry : SortedEntries(folder)) {
    if (searcher_.BreakRequested()) break;
    std::error_code error;
    if (fs::is_directory(entry, error)) hits += SearchFolder(entry, patterns);
  }
  return hits;
}

int FolderSearch::SearchPattern(const fs::path& folder, std::string_view pattern) {
  int count = 0;
  std::vector<FileHit> hits;
  for (const fs::path& entry : SortedEntries(folder)) {
    std::error_code error;
    if (!MatchesWildcard(pattern, entry.filename().string()) || !fs::is_regular_file(entry, error))
      continue;
    hits.clear();
    searcher_.Search(entry, text_, flags_ & ~kSearchSubfolders, hits);
    for (const FileHit& hit : hits) output_(HitLine(entry, hit));
    count += static_cast<int>(hits.size());
  }
  return count;
}

bool FolderSearch::EnterOnce(const fs::path& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return false;
  return entered_.emplace(status.st_dev, status.st_ino).second;
}

std::optional<JumpTarget> ParseJumpLine(std::string_view line) {
  line = line.substr(0, kMaxJumpLength);
  line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
  if (line.size() < kMinJumpLength) return std::nullopt;
  const std::size_t open = line.find('(');
  if (open == line.npos || open == 0) return std::nullopt;
  const std::size_t close = line.find(kClosingMark, open);
  if (close == line.npos || close < open + 2) return std::nullopt;
  const fs::path file = platform::PathFromText(line.substr(0, open));
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  // A line number that does not read goes to the first line of the file.
  const int number =
      platform::ParseInteger<int>(line.substr(open + 1, close - open - 1)).value_or(1);
  return JumpTarget{file, std::max(number - 1, 0)};
}

}  // namespace kavolt::editor
