// The translation pack that travels at the end of the program's own file: its title, the name of
// the file it was made for, the translator's record and the translation list.
//
//   ... the program ... | title length (2) | title | name length (2) | name | record (640) |
//   list text | N (4): the size of the pack in front of it
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/byte_reader.h"

namespace kavolt::patch {

// tagAUTHORINFO: each field a zero-terminated text in an area of its own. Texts here are UTF-8.
struct AuthorInfo {
  std::string name;
  std::string company;
  std::string address;
  std::string postalCode;
  std::string phone;
  std::string fax;
  std::string mobile;
  std::string pager;
  std::string icq;
  std::string email;
  std::string homePage;  // without its scheme
  std::string date;
  std::string words;
};

inline constexpr std::size_t kAuthorRecordSize = 640;
inline constexpr std::size_t kPackTextLimit = 1023;

struct AuthorField {
  std::size_t offset;
  std::size_t size;
  std::string AuthorInfo::*field;
};

inline constexpr AuthorField kAuthorFields[] = {
    {0, 20, &AuthorInfo::name},       {20, 100, &AuthorInfo::company},
    {120, 100, &AuthorInfo::address}, {220, 20, &AuthorInfo::postalCode},
    {240, 40, &AuthorInfo::phone},    {280, 20, &AuthorInfo::fax},
    {300, 20, &AuthorInfo::mobile},   {320, 40, &AuthorInfo::pager},
    {360, 20, &AuthorInfo::icq},      {380, 40, &AuthorInfo::email},
    {420, 40, &AuthorInfo::homePage}, {460, 30, &AuthorInfo::date},
    {490, 150, &AuthorInfo::words},
};

struct TranslationPack {
  std::string title;       // UTF-8
  std::string targetName;  // UTF-8; read over, not used
  AuthorInfo author;
  std::string list;  // the translation list, in the listing's code page
};

// The pack at the end of a file; none when the file holds no whole pack: its size or a length
// that points outside the file, a title or name above 1023 bytes, a list of negative size.
std::optional<TranslationPack> ReadPack(platform::Bytes file);

// The pack of the program's own file.
std::optional<TranslationPack> ReadPackOf(const std::filesystem::path& program);

// The maker line of the main form: who made the patcher and when.
std::string MakerText(const AuthorInfo& author);

}  // namespace kavolt::patch
