#include "platform/ini_file.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Removes the first line from `text` and returns it with its line end.
std::string_view TakeLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = end == std::string_view::npos ? text : text.substr(0, end + 1);
  text.remove_prefix(line.size());
  return line;
}

std::optional<std::string_view> ParseHeading(std::string_view line) {
  if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  line = TrimLeft(line);
  const std::size_t close = line.find(']');
  if (!line.starts_with('[') || close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

std::optional<IniFile::Entry> ParseEntry(std::string_view line) {
  line = Trim(line);
  const std::size_t equals = line.find('=');
  if (line.starts_with(';') || equals == std::string_view::npos) return std::nullopt;
  return IniFile::Entry{Trim(line.substr(0, equals)), Unquote(Trim(line.substr(equals + 1)))};
}

std::optional<std::string_view> FindLine(std::string_view body, std::string_view key) {
  while (!body.empty()) {
    const std::string_view line = TakeLine(body);
    const auto entry = ParseEntry(line);
    if (entry && EqualsNoCase(entry->key, Trim(key))) return line;
  }
  return std::nullopt;
}

std::string OneLine(std::string_view text) {
  std::string line(text);
  std::ranges::replace_if(
      line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

}  // namespace

IniFile::IniFile(std::string_view text)
    : sections_(1), lineEnd_(text.find("\r\n") == std::string_view::npos ? "\n" : "\r\n") {
  while (!text.empty()) {
    const std::string_view line = TakeLine(text);
    if (const auto name = ParseHeading(line)) {
      sections_.push_back({std::string(*name), std::string(line), {}});
    } else {
      sections_.back().body += line;
    }
  }
}

std::optional<IniFile> IniFile::Load(const std::filesystem::path& path) {
  const auto text = ReadSettingsFile(path);
  if (!text) return std::nullopt;
  return IniFile(*text);
}

bool IniFile::Save(const std::filesystem::path& path) const { return ReplaceFile(path, Text()); }

std::string IniFile::Text() const {
  std::string text;
  for (const Section& section : sections_) text.append(section.heading).append(section.body);
  return text;
}

std::vector<std::string_view> IniFile::SectionNames() const {
  std::vector<std::string_view> names;
  for (std::size_t i = 1; i < sections_.size(); ++i) names.push_back(sections_[i].name);
  return names;
}

std::vector<IniFile::Entry> IniFile::Entries(std::string_view section) const {
  std::vector<Entry> entries;
  for (std::string_view rest = Body(section).value_or(""); !rest.empty();) {
    if (const auto entry = ParseEntry(TakeLine(rest))) entries.push_back(*entry);
  }
  return entries;
}

std::optional<std::string_view> IniFile::Value(std::string_view section,
                                               std::string_view key) const {
  const auto line = FindLine(Body(section).value_or(""), key);
  if (!line) return std::nullopt;
  return ParseEntry(*line)->value;
}

std::optional<std::string_view> IniFile::Body(std::string_view section) const {
  const Section* found = Find(section);
  if (found == nullptr) return std::nullopt;
  return found->body;
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string text = OneLine(key) + '=' + OneLine(value) + std::string(lineEnd_);
  std::string& body = FindOrAdd(section).body;
  if (const auto line = FindLine(body, text.substr(0, key.size()))) {
    body.replace(line->data() - body.data(), line->size(), text);
    return;
  }
  // A new key follows the last line with text, so that blank lines go on separating sections.
  EndLine(body);
  const std::size_t used = TrimRight(body).size();
  body.insert(used == 0 ? 0 : body.find('\n', used) + 1, text);
}

bool IniFile::RemoveKey(std::string_view section, std::string_view key) {
  Section* found = Find(section);
  const auto line = found != nullptr ? FindLine(found->body, key) : std::nullopt;
  if (line) found->body.erase(line->data() - found->body.data(), line->size());
  return line.has_value();
}

bool IniFile::RemoveSection(std::string_view section) {
  const Section* found = Find(section);
  if (found != nullptr) sections_.erase(sections_.begin() + (found - sections_.data()));
  return found != nullptr;
}

bool IniFile::RenameKey(std::string_view section, std::string_view key, std::string_view name) {
  Section* found = Find(section);
  const auto line = found != nullptr ? FindLine(found->body, key) : std::nullopt;
  if (line) found->body.replace(line->data() - found->body.data(), line->find('='), OneLine(name));
  return line.has_value();
}

bool IniFile::RenameSection(std::string_view section, std::string_view name) {
  Section* found = Find(section);
  if (found != nullptr) SetName(*found, name);
  return found != nullptr;
}

const IniFile::Section* IniFile::Find(std::string_view name) const {
  const auto found = std::find_if(sections_.begin() + 1, sections_.end(), [&](const Section& each) {
    return EqualsNoCase(each.name, Trim(name));
  });
  return found == sections_.end() ? nullptr : &*found;
}

IniFile::Section* IniFile::Find(std::string_view name) {
  return const_cast<Section*>(std::as_const(*this).Find(name));
}

IniFile::Section& IniFile::FindOrAdd(std::string_view name) {
  Section added;
  SetName(added, name);
  Section* found = Find(added.name);
  Section& last = found != nullptr ? *found : sections_.back();
  EndLine(last.heading);
  if (found != nullptr) return *found;
  EndLine(last.body);
  return sections_.emplace_back(std::move(added));
}

void IniFile::SetName(Section& section, std::string_view name) const {
  section.name = OneLine(Trim(name));
  section.heading = '[' + section.name + ']' + std::string(lineEnd_);
}

void IniFile::EndLine(std::string& text) const {
  if (!text.empty() && !text.ends_with('\n')) text += lineEnd_;
}

}  // namespace kavolt::platform
