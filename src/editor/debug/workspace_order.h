// Where the workspace tree puts a file among the items of its folder: by extension, then by name,
// case ignored, a remark in parentheses at the end of an item's text left out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::editor {

// The index before which `name` goes among `siblings`, which are in the tree's order.
std::size_t FileInsertIndex(const std::vector<std::string>& siblings, std::string_view name);

}  // namespace kavolt::editor
