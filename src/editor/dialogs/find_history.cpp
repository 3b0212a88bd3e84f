#include "editor/dialogs/find_history.h"

#include "editor/frame/persistence.h"

namespace kavolt::editor {

std::vector<std::string> LoadTextHistory(const platform::IniFile& file, std::string_view section,
                                         std::string_view pattern) {
  return LoadHistory(file, section, pattern);
}

std::vector<std::string> SaveTextHistory(platform::IniFile& file, std::string_view section,
                                         std::string_view pattern, std::string_view text) {
  std::vector<std::string> history = LoadHistory(file, section, pattern);
  if (!text.empty()) PutOnTop(history, text);
  SaveHistory(file, section, pattern, history);
  return history;
}

}  // namespace kavolt::editor
