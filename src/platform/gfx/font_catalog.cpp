#include "platform/gfx/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "platform/text.h"

namespace kavolt::gfx {
namespace {

namespace fs = std::filesystem;

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

const FcChar8* AsFcText(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

Owned<FcPattern> MakePattern(const FontQuery& query, std::optional<char32_t> character) {
  constexpr int kHeaviest = 1000;
  Owned<FcPattern> pattern(FcPatternCreate(), FcPatternDestroy);
  if (!query.family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, AsFcText(query.family));
  FcPatternAddString(pattern.get(), FC_FAMILY, AsFcText(query.fallbackFamily));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                      FcWeightFromOpenType(std::clamp(query.weight, 1, kHeaviest)));
  FcPatternAddInteger(pattern.get(), FC_SLANT, query.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcPatternAddBool(pattern.get(), FC_COLOR, FcFalse);
  if (character) {
    const Owned<FcCharSet> characters(FcCharSetCreate(), FcCharSetDestroy);
    FcCharSetAddChar(characters.get(), *character);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters.get());
  }
  return pattern;
}

}  // namespace

std::shared_ptr<const FontCatalog> FontCatalog::Current() {
  static std::mutex mutex;
  static std::shared_ptr<const FontCatalog> current;
  const std::scoped_lock lock(mutex);
  const std::string folders(platform::ViewOf(std::getenv("KAVOLT_FONT_PATH")));
  if (!current || current->extraFolders_ != folders) {
    current = std::make_shared<const FontCatalog>(folders);
  }
  return current;
}

FontCatalog::FontCatalog(std::string extraFolders)
    : extraFolders_(std::move(extraFolders)), config_(FcInitLoadConfigAndFonts(), FcConfigDestroy) {
  if (!config_) throw std::runtime_error("the fonts of the system cannot be listed");
  for (const std::string_view folder : platform::Split(extraFolders_, ':')) {
    if (folder.empty()) continue;
    FcConfigAppFontAddDir(config_.get(), AsFcText(std::string(folder)));
    FindResourceFiles(folder);
  }
  const Owned<FcStrList> folders(FcConfigGetFontDirs(config_.get()), FcStrListDone);
  while (const FcChar8* folder = FcStrListNext(folders.get())) {
    FindResourceFiles(reinterpret_cast<const char*>(folder));
  }
}

void FontCatalog::FindResourceFiles(const fs::path& folder) {
  const std::size_t known = resourceFiles_.size();
  std::error_code unreadable;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, unreadable)) {
    if (platform::EqualsNoCase(entry.path().extension().native(), ".fon")) {
      resourceFiles_.push_back(entry.path());
    }
  }
  std::sort(resourceFiles_.begin() + known, resourceFiles_.end());
}

std::optional<FontFile> FontCatalog::Match(const FontQuery& query,
                                           std::optional<char32_t> character) const {
  const Owned<FcPattern> pattern = MakePattern(query, character);
  FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  const Owned<FcPattern> match(FcFontMatch(config_.get(), pattern.get(), &result),
                               FcPatternDestroy);
  FcChar8* path = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) {
    return std::nullopt;
  }
  FontFile file{reinterpret_cast<const char*>(path), 0};
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.index);
  return file;
}

bool FontCatalog::HasFamily(const std::string& family) const {
  // Fontconfig compares family names without regard to case.
  const Owned<FcPattern> pattern(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pattern.get(), FC_FAMILY, AsFcText(family));
  const Owned<FcObjectSet> properties(FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
  const Owned<FcFontSet> fonts(FcFontList(config_.get(), pattern.get(), properties.get()),
                               FcFontSetDestroy);
  return fonts && fonts->nfont > 0;
}

}  // namespace kavolt::gfx
