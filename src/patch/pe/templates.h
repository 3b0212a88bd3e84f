// Menus, dialogs, string-table blocks and icon images of PE files: their texts for the listing,
// and the same resources written again with translated texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "patch/author_control.h"
#include "patch/listing.h"
#include "platform/byte_reader.h"

namespace kavolt::patch::pe {

using patch::AuthorControl;

struct DialogFont {
  std::u16string face;
  std::uint16_t pointSize = 0;
};

// Readers append the resource's lines; a resource that breaks its format adds none. Writers give
// the resource's new bytes, without filler; one that breaks its format is copied unchanged.
void ReadMenu(platform::Bytes resource, Listing& listing);
void ReadString(platform::Bytes resource, Listing& listing);
void ReadDialog(platform::Bytes resource, Listing& listing);

std::string WriteMenu(platform::Bytes resource, const std::vector<std::string>& lines);
std::string WriteString(platform::Bytes resource, const std::vector<std::string>& lines);
std::string WriteDialog(platform::Bytes resource, const std::vector<std::string>& lines,
                        const DialogFont& font);
std::string WriteIcon(platform::Bytes resource);

// Adds the author control to a finished dialog template; the template is returned unchanged when
// it cannot be read.
std::string AddAuthorIntoDialog(const std::string& dialog, const AuthorControl& author);

}  // namespace kavolt::patch::pe
