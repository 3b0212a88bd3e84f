// INI files, read and changed without losing what is not changed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::platform {

// Sections of key=value lines or of free text. Names match without regard to case, and the first
// match counts. Whatever is not changed, comments and order included, is written back as it was
// read. The views returned last until the next change.
class IniFile {
 public:
  struct Entry {
    std::string_view key;
    std::string_view value;  // trimmed, and without enclosing quotes
  };

  IniFile() : IniFile(std::string_view()) {}
  explicit IniFile(std::string_view text);

  // None, with errno set, for a file that cannot be read or is larger than any settings file.
  static std::optional<IniFile> Load(const std::filesystem::path& path);
  [[nodiscard]] bool Save(const std::filesystem::path& path) const;
  std::string Text() const;

  std::vector<std::string_view> SectionNames() const;
  std::vector<Entry> Entries(std::string_view section) const;
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;

  // Everything between the section's heading and the next, line ends included.
  std::optional<std::string_view> Body(std::string_view section) const;

  // Creates what is missing. Line breaks in a name, key or value become blanks.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

  // False if there was nothing of that name.
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);
  bool RenameKey(std::string_view section, std::string_view key, std::string_view name);
  bool RenameSection(std::string_view section, std::string_view name);

 private:
  struct Section {
    std::string name;
    std::string heading;
    std::string body;
  };

  const Section* Find(std::string_view name) const;
  Section* Find(std::string_view name);
  Section& FindOrAdd(std::string_view name);
  void SetName(Section& section, std::string_view name) const;
  void EndLine(std::string& text) const;

  std::vector<Section> sections_;  // The first holds what precedes the first heading.
  std::string_view lineEnd_;
};

}  // namespace kavolt::platform
