#include "core/editor/editor_host.h"

#include <algorithm>
#include <string>

#include "coreutil/progress.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::core {
namespace {

namespace fs = std::filesystem;

EditorHost& Self(abi::Word self) { return *abi::FromWord<EditorHost*>(self); }

bool IsWordCharacter(char c) { return platform::IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

bool IsWholeWord(std::string_view line, std::size_t at, std::size_t length) {
  const bool before = at > 0 && IsWordCharacter(line[at - 1]);
  const bool after = at + length < line.size() && IsWordCharacter(line[at + length]);
  return !before && !after;
}

bool Holds(std::string_view line, std::string_view text, std::int32_t flags) {
  const bool matchCase = (flags & abi::kSearchMatchCase) != 0;
  const std::string lowered = matchCase ? std::string() : platform::ToLower(line);
  const std::string wanted = matchCase ? std::string(text) : platform::ToLower(text);
  const std::string_view haystack = matchCase ? line : std::string_view(lowered);
  for (std::size_t at = haystack.find(wanted); at != haystack.npos;
       at = haystack.find(wanted, at + 1)) {
    if ((flags & abi::kSearchWholeWord) == 0 || IsWholeWord(haystack, at, wanted.size()))
      return true;
  }
  return false;
}

std::int32_t SearchEntry(abi::Word, const char* path, const char* text, std::int32_t flags,
                         abi::HitSink sink, abi::Word sinkContext) {
  if (path == nullptr || text == nullptr) return -1;
  return SearchFile(platform::PathFromText(path), text, flags, sink, sinkContext);
}

std::int32_t BreakEntry(abi::Word) { return coreutil::IsStopRequested() ? 1 : 0; }

// A hit's line crosses to the editor as a C text, which would end at a NUL: a NUL goes as the
// picture that the editor's views draw for it.
std::string ListedLine(std::string_view line) {
  constexpr std::string_view kNulPicture = "\xE2\x90\x80";  // U+2400
  std::string listed;
  listed.reserve(line.size());
  for (const char c : line) {
    if (c == '\0') {
      listed += kNulPicture;
    } else {
      listed += c;
    }
  }
  return listed;
}

}  // namespace

int SearchFile(const fs::path& file, std::string_view text, std::int32_t flags, abi::HitSink sink,
               abi::Word sinkContext) {
  const auto content = platform::ReadRegularFile(file);
  if (!content) return -1;
  if (text.empty()) return 0;
  int hits = 0;
  std::string_view rest = *content;
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string line(rest.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!Holds(line, text, flags)) continue;
    ++hits;
    if (sink != nullptr) sink(sinkContext, ListedLine(line).c_str(), number);
  }
  return hits;
}

EditorHost::EditorHost()
    : table_{abi::ToWord(this),
             flags_.data(),
             [](abi::Word self, const abi::EditorLinkTable* link) { Self(self).link_ = link; },
             SearchEntry,
             BreakEntry,
             [](abi::Word self, std::int32_t on) { Self(self).RequestStop(on != 0); }} {}

void EditorHost::SetBusy(bool on) {
  if (on && flags_[kBusyByte] == 0 && link_ != nullptr && link_->runStarts != nullptr)
    link_->runStarts(link_->self);
  flags_[kBusyByte] = on ? 1 : 0;
  if (!on && stopAsked_) RequestStop(false);
}

void EditorHost::RequestStop(bool on) {
  stopAsked_ = on;
  SetStop(on);
  coreutil::SetStopRequested(on);
}

}  // namespace kavolt::core
