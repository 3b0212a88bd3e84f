// The histories of the find boxes, kept apart from the views' headers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace kavolt::editor {

std::vector<std::string> LoadTextHistory(const platform::IniFile& file, std::string_view section,
                                         std::string_view pattern);
// Puts the text on top (unless it is empty), saves the history and answers it.
std::vector<std::string> SaveTextHistory(platform::IniFile& file, std::string_view section,
                                         std::string_view pattern, std::string_view text);

}  // namespace kavolt::editor
