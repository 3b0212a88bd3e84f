// The system's font files, found through fontconfig.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _FcConfig;

namespace kavolt::gfx {

struct FontQuery {
  std::string family;
  std::string fallbackFamily;
  int weight;
  bool italic;

  auto operator<=>(const FontQuery&) const = default;
};

struct FontFile {
  std::string path;
  int index;  // within a collection

  auto operator<=>(const FontFile&) const = default;
};

// The fonts of the system, and those in the folders that KAVOLT_FONT_PATH lists.
class FontCatalog {
 public:
  // Reading the configuration takes longer than most pictures do, so it is kept until that
  // variable changes.
  static std::shared_ptr<const FontCatalog> Current();

  explicit FontCatalog(std::string extraFolders);

  // The nearest outline font, which has the character if one is given.
  std::optional<FontFile> Match(const FontQuery& query, std::optional<char32_t> character) const;

  // Whether an installed font has this family name, in any case.
  bool HasFamily(const std::string& family) const;

  // The files named *.fon in the font folders.
  const std::vector<std::filesystem::path>& ResourceFiles() const { return resourceFiles_; }

 private:
  void FindResourceFiles(const std::filesystem::path& folder);

  std::string extraFolders_;
  std::unique_ptr<_FcConfig, void (*)(_FcConfig*)> config_;
  std::vector<std::filesystem::path> resourceFiles_;
};

}  // namespace kavolt::gfx
