// Window placements and the histories of the find boxes, kept in the editor's settings file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace kavolt::editor {

inline constexpr int kHistoryLimit = 10;

// The file dialogs of the editor, and the section that each hands to the core's file dialog.
enum class FileDialogKind {
  OpenSources,
  SaveSourceAs,
  AddToFolder,
  OpenWorkspace,
  SaveWorkspaceAs,
  OpenSamples
};

struct FileDialogUse {
  std::string_view section;
  bool flag;
  bool save;
  bool multiple;
};

FileDialogUse DescribeFileDialog(FileDialogKind kind);

// The name of the settings store: the file-name part of the application's profile when settings
// are per user, else of the editor's own default path.
std::string SettingsStoreName(bool perUser, std::string_view profilePath,
                              std::string_view defaultPath);

// How a window is shown, by the numbers that "ShowState" keeps.
enum ShowState : std::int32_t { kShowNormal = 1, kShowMaximized = 3, kShowDefault = 5 };

struct WindowRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

struct Placement {
  std::optional<WindowRect> rect;  // none when nothing usable was stored
  std::int32_t showState = kShowDefault;
};

struct WindowState {
  WindowRect rect;
  bool maximized = false;
  bool minimized = false;
};

std::string FormatRect(const WindowRect& rect);
std::optional<WindowRect> ParseRect(std::string_view text);

Placement LoadPlacement(const platform::IniFile& file, std::string_view section);
// A minimised window writes nothing, a maximised one only its show state.
void SavePlacement(platform::IniFile& file, std::string_view section, const WindowState& window);

// Value names come from a pattern in which "%d" stands for the entry number from 1.
std::string HistoryKey(std::string_view pattern, int number);
std::vector<std::string> LoadHistory(const platform::IniFile& file, std::string_view section,
                                     std::string_view pattern, int maximum = kHistoryLimit);
int SaveHistory(platform::IniFile& file, std::string_view section, std::string_view pattern,
                const std::vector<std::string>& entries, int maximum = kHistoryLimit);
// Moves the text to the top, dropping an equal entry; answers where the walk for it stopped.
int PutOnTop(std::vector<std::string>& entries, std::string_view text);

}  // namespace kavolt::editor
