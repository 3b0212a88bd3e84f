// The main window's placement in the settings file, kept apart from the views' headers.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/ini_file.h"

namespace kavolt::editor::ui {

struct FrameGeometry {
  bool known = false;  // false when nothing usable was stored
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;
};

struct ScreenArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A stored place that the screens no longer show (another monitor, a smaller one) is moved
// onto the screen, and shrunk to it when it is larger.
FrameGeometry KeepOnScreen(FrameGeometry geometry, const ScreenArea& screen);

// What the window manager's frame adds around a window's own area, on each side.
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The window's own area such that the window, with its frame, lies on the screen whole: a first
// window of the default size on a small screen, or a stored place whose frame reaches past the
// bottom.
FrameGeometry KeepFrameOnScreen(FrameGeometry geometry, const FrameMargins& frame,
                                const ScreenArea& screen);

// The editor's settings file beside the application's: per user the application's own file,
// shared by all users one of the editor's own name.
std::filesystem::path SettingsStorePath(bool perUser, const std::filesystem::path& application,
                                        std::string_view ownName);

// A child window's place as the list of open files keeps it: left, top, right and bottom, the last
// two inside the window. Unknown when the text holds no such place.
FrameGeometry ParseChildPlace(std::string_view text);

FrameGeometry LoadFrameGeometry(const platform::IniFile& file, std::string_view section);
void SaveFrameGeometry(platform::IniFile& file, std::string_view section,
                       const FrameGeometry& geometry, bool minimized);

}  // namespace kavolt::editor::ui
