// The listing of a PE resource section, and the section rebuilt from the saved resources with the
// translated lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "patch/form/form_resource.h"
#include "patch/listing.h"
#include "patch/pe/templates.h"
#include "patch/reporter.h"

namespace kavolt::patch::pe {

// tagLANGSAVETYPE
enum class SaveType : std::int32_t { Restore = 0, Chinese = 1, ChineseBeside = 2 };

inline constexpr std::uint16_t kChinese = 2052;
inline constexpr std::uint16_t kEnglish = 1033;
// The language whose texts are listed from the saved resources, and so rebuilt.
inline constexpr std::uint16_t kListedLanguage = kEnglish;

enum class AuthorKind : std::uint8_t { None = 0, Dialog = 1, Form = 2 };

struct AuthorLine {
  AuthorKind kind = AuthorKind::None;
  std::uint16_t resourceId = 0;
  AuthorControl control;
};

struct ResourceOptions {
  bool modifyDialog = true;
  bool modifyMenu = true;
  bool modifyString = true;
  bool modifyForm = true;
  bool modifyIcon = true;
  DialogFont font;
  form::FormFont formFont;
};

// The section's resources as a listing. An author line found after a dialog is taken out of the
// listing and recorded in `author`. Throws platform::MalformedData for a broken tree.
void ReadResource(platform::Bytes section, std::uint32_t sectionRva, Listing& listing,
                  std::uint16_t preferredLanguage, AuthorLine& author);
// Records the author line that ReadResource would find, reading only the kinds that can carry it.
void ReadAuthor(platform::Bytes section, std::uint32_t sectionRva, std::uint16_t preferredLanguage,
                AuthorLine& author);

// The new section, from the saved one and the translated listing; none after a reported refusal.
std::optional<std::string> WriteResource(platform::Bytes saved, std::uint32_t sectionRva,
                                         SaveType type, const Listing& translated,
                                         std::uint16_t language, const ResourceOptions& options,
                                         const AuthorLine& author, Reporter& reporter);

}  // namespace kavolt::patch::pe
