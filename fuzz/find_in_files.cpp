// Any bytes as the files that find in files reads, and as the text that it seeks: every listed hit
// names a line of its file and lists it whole, a NUL as its picture, and jumps back to that file
// and line.

#include "editor/find/find_in_files.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor/editor_host.h"
#include "fuzz_target.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace kavolt::editor;

constexpr std::size_t kMostTextLength = 8;

// The core's reading of a file, as the editor reaches it through the core's host.
class CoreSearcher final : public FileSearcher {
 public:
  void Search(const fs::path& file, std::string_view text, std::int32_t flags,
              std::vector<FileHit>& hits) override {
    kavolt::core::SearchFile(
        file, text, flags,
        [](kavolt::abi::Word sink, const char* line, std::int32_t number) {
          reinterpret_cast<std::vector<FileHit>*>(sink)->push_back({line, number});
        },
        reinterpret_cast<kavolt::abi::Word>(&hits));
  }
  bool BreakRequested() override { return false; }
};

// A line as the list shows it: each NUL as the picture U+2400.
std::string Shown(std::string_view line) {
  std::string shown;
  for (const char c : line) {
    if (c == '\0') {
      shown += "\xE2\x90\x80";
    } else {
      shown += c;
    }
  }
  return shown;
}

std::vector<std::string> LinesOf(std::string_view content) {
  std::vector<std::string> lines;
  while (!content.empty()) {
    const std::size_t end = std::min(content.find('\n'), content.size());
    std::string line(content.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    content.remove_prefix(std::min(end + 1, content.size()));
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kavolt::test::Sandbox sandbox;
  if (size < 2) return 0;
  const std::int32_t flags = data[0] & 7;
  const std::size_t textLength = std::min<std::size_t>(data[1] % kMostTextLength, size - 2);
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, textLength);
  const std::string_view content(reinterpret_cast<const char*>(data) + 2 + textLength,
                                 size - 2 - textLength);
  const fs::path file = sandbox.Folder() / "sub" / "a.c";
  kavolt::test::WriteFile(file, content);
  const std::vector<std::string> lines = LinesOf(content);

  CoreSearcher searcher;
  std::vector<std::string> listed;
  FolderSearch search(searcher, [&](const std::string& line) { listed.push_back(line); });
  const int count = search.Run(sandbox.Folder(), "*.c", text, flags | kSearchSubfolders);
  if (count != static_cast<int>(listed.size())) std::abort();
  if (count > 0) kavolt::fuzz::Accepted();
  for (const std::string& line : listed) {
    const auto target = ParseJumpLine(line);
    if (!target || target->file != file) std::abort();
    if (target->line < 0 || target->line >= static_cast<int>(lines.size())) std::abort();
    const std::size_t textStart = line.find("): ") + 3;
    std::string_view shown = std::string_view(line).substr(textStart);
    if (!shown.empty() && shown.back() == '\n') shown.remove_suffix(1);
    if (Shown(lines[target->line]) != shown) std::abort();
  }
  return 0;
}
