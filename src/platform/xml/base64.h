// Base64, for the binary content of XML elements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"

namespace kavolt::platform::xml {

// Padded, and in one line.
std::string EncodeBase64(Bytes bytes);

// Blanks and line ends may stand anywhere. Any other stray character, and a cut group, fail.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace kavolt::platform::xml
