// The rules of XML 1.0 for names, characters and references. All texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavolt::platform::xml {

bool IsName(std::string_view text);

// False for broken UTF-8 and for the control characters that no document can hold.
bool IsCharacterData(std::string_view text);

// Replaces references to characters and to the five predefined entities. Any other fails, so no
// document can make its reader expand or fetch anything.
std::optional<std::string> ExpandReferences(std::string_view text);

}  // namespace kavolt::platform::xml
