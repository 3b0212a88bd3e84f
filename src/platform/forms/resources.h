// Strings, menus and dialog tables by id and language. The caller passes the interface language
// (the core's setting; kNeutral when none is chosen). A resource that the language lacks is taken
// from the neutral entries, which hold the English texts.
//
//   constexpr Resource<std::string_view> kStrings[] = {
//       {23654, kNeutral, "Cancel"},
//       {23654, kGerman, "Abbrechen"},
//   };
//   constexpr ResourceTable strings{kStrings};
//   strings.Find(23654, language)  // "Abbrechen" in German, "Cancel" in Japanese
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kavolt::platform::forms {

using LanguageId = std::uint16_t;

inline constexpr LanguageId kNeutral = 0;
inline constexpr LanguageId kGerman = 1031;
inline constexpr LanguageId kEnglish = 1033;
inline constexpr LanguageId kJapanese = 1041;

template <class T>
struct Resource {
  int id = 0;
  LanguageId language = kNeutral;
  T value{};
};

template <class T>
class ResourceTable {
 public:
  constexpr ResourceTable(std::span<const Resource<T>> entries) : entries_(entries) {}

  // The entry in the language, else the neutral one; null when the id has neither.
  constexpr const T* Find(int id, LanguageId language = kNeutral) const {
    if (language != kNeutral) {
      if (const T* found = Exact(id, language)) return found;
    }
    if (const T* found = Exact(id, kNeutral)) return found;
    return Exact(id, kEnglish);
  }

  constexpr bool Contains(int id) const { return Find(id) != nullptr; }

 private:
  constexpr const T* Exact(int id, LanguageId language) const {
    for (const auto& entry : entries_) {
      if (entry.id == id && entry.language == language) return &entry.value;
    }
    return nullptr;
  }

  std::span<const Resource<T>> entries_;
};

template <class T, std::size_t N>
ResourceTable(const Resource<T> (&)[N]) -> ResourceTable<T>;

using StringTable = ResourceTable<std::string_view>;

// The string of the id in the language, with the neutral fallback; none when the id is unknown.
inline std::optional<std::string_view> LoadString(const StringTable& table, int id,
                                                  LanguageId language) {
  const std::string_view* found = table.Find(id, language);
  if (found == nullptr) return std::nullopt;
  return *found;
}

}  // namespace kavolt::platform::forms
