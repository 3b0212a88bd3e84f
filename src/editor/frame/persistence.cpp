#include "editor/frame/persistence.h"

#include <fmt/core.h>

#include <charconv>

#include "platform/forms/localized.h"
#include "platform/text.h"

namespace kavolt::editor {

namespace {

constexpr std::string_view kWinPos = "WinPos";
constexpr std::string_view kShowStateKey = "ShowState";
constexpr std::string_view kNumberMark = "%d";

std::optional<std::int32_t> TakeInteger(std::string_view& text) {
  text = platform::TrimLeft(text);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  text = platform::TrimLeft(text);
  if (!text.empty() && text.front() == ',') text.remove_prefix(1);
  return value;
}

constexpr std::string_view kSourceSection = "KavoltC";
constexpr std::string_view kWorkspaceSection = "KavoltCWorkspace";

constexpr FileDialogUse kFileDialogs[] = {
    {kSourceSection, true, false, true},     {kSourceSection, false, true, false},
    {kSourceSection, true, false, true},     {kWorkspaceSection, false, false, false},
    {kWorkspaceSection, false, true, false}, {kSourceSection, true, false, true},
};

}  // namespace

FileDialogUse DescribeFileDialog(FileDialogKind kind) {
  return kFileDialogs[static_cast<std::size_t>(kind)];
}

std::string SettingsStoreName(bool perUser, std::string_view profilePath,
                              std::string_view defaultPath) {
  const std::string_view path = perUser ? profilePath : defaultPath;
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FormatRect(const WindowRect& r) {
  return fmt::format("{},{},{},{}", r.left, r.top, r.right, r.bottom);
}

std::optional<WindowRect> ParseRect(std::string_view text) {
  WindowRect rect;
  for (std::int32_t* side : {&rect.left, &rect.top, &rect.right, &rect.bottom}) {
    const auto value = TakeInteger(text);
    if (!value) return std::nullopt;
    *side = *value;
  }
  if (!platform::TrimLeft(text).empty() || rect.right <= rect.left || rect.bottom <= rect.top) {
    return std::nullopt;
  }
  return rect;
}

Placement LoadPlacement(const platform::IniFile& file, std::string_view section) {
  Placement placement;
  if (const auto text = file.Value(section, kWinPos)) placement.rect = ParseRect(*text);
  if (auto text = file.Value(section, kShowStateKey)) {
    if (const auto state = TakeInteger(*text)) placement.showState = *state;
  }
  return placement;
}

void SavePlacement(platform::IniFile& file, std::string_view section, const WindowState& window) {
  if (window.minimized) return;
  if (window.maximized) {
    file.SetValue(section, kShowStateKey, std::to_string(kShowMaximized));
    return;
  }
  file.SetValue(section, kShowStateKey, std::to_string(kShowNormal));
  file.SetValue(section, kWinPos, FormatRect(window.rect));
}

std::string HistoryKey(std::string_view pattern, int number) {
  if (pattern.find(kNumberMark) == std::string_view::npos) {
    return std::string(pattern) + std::to_string(number);
  }
  return platform::forms::FormatPrintf(pattern, {number});
}

std::vector<std::string> LoadHistory(const platform::IniFile& file, std::string_view section,
                                     std::string_view pattern, int maximum) {
  std::vector<std::string> entries;
  for (int number = 1; number <= maximum; ++number) {
    const auto value = file.Value(section, HistoryKey(pattern, number));
    if (!value || value->empty()) break;
    entries.emplace_back(*value);
  }
  return entries;
}

int SaveHistory(platform::IniFile& file, std::string_view section, std::string_view pattern,
                const std::vector<std::string>& entries, int maximum) {
  const int count = std::min(static_cast<int>(entries.size()), maximum);
  for (int i = 0; i < count; ++i) file.SetValue(section, HistoryKey(pattern, i + 1), entries[i]);
  return count;
}

int PutOnTop(std::vector<std::string>& entries, std::string_view text) {
  int index = 0;
  for (; index < static_cast<int>(entries.size()); ++index) {
    if (entries[index] == text) {
      entries.erase(entries.begin() + index);
      break;
    }
  }
  entries.insert(entries.begin(), std::string(text));
  return index;
}

}  // namespace kavolt::editor
