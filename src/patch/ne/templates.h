// Menus, dialogs and string tables of 16-bit NE files, whose texts are bytes of the code page,
// and their icon images.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "patch/author_control.h"
#include "patch/listing.h"
#include "platform/byte_reader.h"

namespace kavolt::patch::ne {

using patch::AuthorControl;

struct DialogFont {
  std::string face;  // in the code page
  std::uint16_t pointSize = 0;
};

void ReadMenu(platform::Bytes resource, Listing& listing);
void ReadString(platform::Bytes resource, Listing& listing);
void ReadDialog(platform::Bytes resource, Listing& listing);

// Each gives the new bytes, zero-filled to whole units of `unit` bytes; a resource that breaks
// its format is copied.
std::string WriteMenu(platform::Bytes resource, const std::vector<std::string>& lines,
                      std::size_t unit);
std::string WriteString(platform::Bytes resource, const std::vector<std::string>& lines,
                        std::size_t unit);
// `author`, when given, adds the author control below the other controls.
std::string WriteDialog(platform::Bytes resource, const std::vector<std::string>& lines,
                        const DialogFont& font, const AuthorControl* author, std::size_t unit);
std::string WriteIcon(platform::Bytes resource);

}  // namespace kavolt::patch::ne
