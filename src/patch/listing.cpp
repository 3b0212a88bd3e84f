#include "patch/listing.h"

#include <fmt/core.h>

#include <algorithm>

#include "patch/ansi_text.h"

namespace kavolt::patch {
namespace {

constexpr char kSeparator = '@';
// Below it a byte is a character of its own, and never part of a double-byte one.
constexpr unsigned char kAsciiEnd = 0x80;
constexpr std::string_view kPackError = "汉化器数据有错误，可能影响汉化结果！";

struct Escape {
  char byte;
  char letter;
};

constexpr Escape kEscapes[] = {{'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}, {' ', 's'}, {'\\', '\\'}};

bool IsTranslatable(std::string_view line) {
  return !line.empty() && (line.front() == kTextMarker || line.front() == kCaptionMarker);
}

// A source can hold "@" itself, so the separator is the first "@" behind which the translation
// begins with the source's marker; without one, the first "@".
std::size_t FindSeparator(std::string_view line) {
  const std::size_t first = line.find(kSeparator);
  if (first == std::string_view::npos || !IsTranslatable(line)) return first;
  for (std::size_t at = first; at != std::string_view::npos; at = line.find(kSeparator, at + 1)) {
    if (at + 1 < line.size() && line[at + 1] == line.front()) return at;
  }
  return first;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The bytes at the front that stay as they are, copied at once when an escape or the end comes.
  std::size_t plain = 0;
  while (plain < text.size()) {
    if (static_cast<unsigned char>(text[plain]) >= kAsciiEnd) {
      plain += CharacterLength(text.substr(plain));
      continue;
    }
    const auto escape = std::ranges::find(kEscapes, text[plain], &Escape::byte);
    if (escape == std::end(kEscapes)) {
      ++plain;
      continue;
    }
    out.append(text.substr(0, plain));
    out += '\\';
    out += escape->letter;
    text.remove_prefix(plain + 1);
    plain = 0;
  }
  out.append(text);
  return out;
}

std::string UnescapeText(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  while (!line.empty()) {
    const std::size_t length = CharacterLength(line);
    if (length == 1 && line.front() == '\\' && line.size() > 1) {
      const auto escape = std::ranges::find(kEscapes, line[1], &Escape::letter);
      if (escape != std::end(kEscapes)) {
        out += escape->byte;
        line.remove_prefix(2);
        continue;
      }
    }
    out.append(line.substr(0, length));
    line.remove_prefix(length);
  }
  return out;
}

std::string SectionHead(std::string_view kind, std::uint32_t identifier) {
  return fmt::format("{},{}", kind, identifier);
}

SectionWriter::SectionWriter(Listing& listing, std::string head)
    : listing_(listing), start_(listing.size()) {
  listing_.push_back(std::move(head));
  listing_.emplace_back(kOpening);
}

bool SectionWriter::Close() {
  if (listing_.size() == start_ + 2) {
    listing_.resize(start_);
    return false;
  }
  listing_.emplace_back(kClosing);
  return true;
}

TranslationList TranslationList::Parse(std::string_view text, Reporter& reporter) {
  std::vector<std::string> sources;
  std::vector<std::string> translations;
  for (const std::string_view line : SplitLines(text)) {
    const std::size_t at = FindSeparator(line);
    if (at == std::string_view::npos) {
      if (line.empty() || line.front() != kModuleMarker) reporter.Error(kPackError);
      sources.emplace_back(line);
      translations.emplace_back(line);
    } else {
      sources.emplace_back(line.substr(0, at));
      translations.emplace_back(line.substr(at + 1));
    }
  }
  return TranslationList(std::move(sources), std::move(translations));
}

TranslationList::TranslationList(std::vector<std::string> sources,
                                 std::vector<std::string> translations)
    : sources_(std::move(sources)), translations_(std::move(translations)) {
  translations_.resize(sources_.size());
  BuildIndex();
}

void TranslationList::BuildIndex() {
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    const std::string& source = sources_[i];
    const std::string& translation = translations_[i];
    if (IsTranslatable(source) && !translation.empty() && translation.front() == source.front()) {
      takeable_[source].push_back(i);
    }
  }
}

// The first entry at or after `start`, else the first one before it.
std::optional<std::size_t> TranslationList::Find(const std::string& line, std::size_t start) const {
  const auto found = takeable_.find(line);
  if (found == takeable_.end()) return std::nullopt;
  const std::vector<std::size_t>& entries = found->second;
  const auto after = std::ranges::lower_bound(entries, start);
  return after != entries.end() ? *after : entries.front();
}

Listing TranslationList::Translate(const Listing& listing, std::string_view moduleFileName) const {
  const std::string key = std::string(1, kModuleMarker) + std::string(moduleFileName);
  const auto section = std::ranges::find(sources_, key);
  const std::size_t start =
      section == sources_.end() ? 0 : static_cast<std::size_t>(section - sources_.begin()) + 1;
  Listing translated;
  translated.reserve(listing.size());
  for (const std::string& line : listing) {
    const auto hit = IsTranslatable(line) ? Find(line, start) : std::nullopt;
    translated.push_back(hit ? translations_[*hit] : line);
  }
  return translated;
}

namespace {

// The lines of the section whose head stands at `line`.
std::vector<std::string> SectionAt(const Listing& listing, Listing::const_iterator line) {
  std::vector<std::string> lines;
  line += std::min<std::ptrdiff_t>(2, listing.end() - line);
  for (; line != listing.end() && *line != kClosing; ++line) {
    if (line->empty()) continue;
    if (line->front() == kCaptionMarker) lines.insert(lines.begin(), line->substr(1));
    if (line->front() == kTextMarker) lines.push_back(line->substr(1));
  }
  return lines;
}

bool MayBeHead(std::string_view line) {
  return line.empty() || (line.front() != kTextMarker && line.front() != kCaptionMarker &&
                          line.front() != kFontMarker);
}

}  // namespace

std::optional<std::vector<std::string>> ExtractSingleResource(const Listing& listing,
                                                              std::string_view head,
                                                              std::size_t occurrence) {
  auto line = listing.begin();
  for (std::size_t seen = 0;; ++seen, ++line) {
    line = std::find(line, listing.end(), head);
    if (line == listing.end()) return std::nullopt;
    if (seen == occurrence) break;
  }
  return SectionAt(listing, line);
}

SectionIndex::SectionIndex(const Listing& listing) : listing_(listing) {
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (MayBeHead(listing[i])) heads_[listing[i]].push_back(i);
  }
}

std::optional<std::vector<std::string>> SectionIndex::Extract(const std::string& head,
                                                              std::size_t occurrence) const {
  const auto found = heads_.find(head);
  if (!MayBeHead(head)) return ExtractSingleResource(listing_, head, occurrence);
  if (found == heads_.end() || occurrence >= found->second.size()) return std::nullopt;
  return SectionAt(listing_,
                   listing_.begin() + static_cast<std::ptrdiff_t>(found->second[occurrence]));
}

}  // namespace kavolt::patch
