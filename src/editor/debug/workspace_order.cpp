#include "editor/debug/workspace_order.h"

#include "platform/text.h"

namespace kavolt::editor {
namespace {

struct SortKey {
  std::string extension;
  std::string name;
};

// "x.c (read only)" sorts as "x.c", and "src/x.c", shown while its folder shows paths, by "x.c".
SortKey KeyOf(std::string_view text) {
  if (const std::size_t slash = text.find_last_of("/\\"); slash != text.npos)
    text.remove_prefix(slash + 1);
  if (const std::size_t open = text.rfind('('); open != text.npos && open > 0)
    text = text.substr(0, open - 1);
  const std::size_t dot = text.rfind('.');
  const std::string_view extension = dot == text.npos ? std::string_view() : text.substr(dot + 1);
  return {platform::ToLower(extension), platform::ToLower(text)};
}

}  // namespace

std::size_t FileInsertIndex(const std::vector<std::string>& siblings, std::string_view name) {
  const SortKey key = KeyOf(name);
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    const SortKey child = KeyOf(siblings[i]);
    if (key.extension < child.extension) return i;
    if (key.extension > child.extension) continue;
    if (key.name < child.name) return i;
    const bool lastOfExtension =
        i + 1 == siblings.size() || KeyOf(siblings[i + 1]).extension != child.extension;
    if (lastOfExtension) return i + 1;
  }
  return siblings.size();
}

}  // namespace kavolt::editor
