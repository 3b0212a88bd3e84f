#include "editor/ui/frame_placement.h"

#include <algorithm>

#include "editor/frame/persistence.h"

namespace kavolt::editor::ui {

std::filesystem::path SettingsStorePath(bool perUser, const std::filesystem::path& application,
                                        std::string_view ownName) {
  return application.parent_path() /
         SettingsStoreName(perUser, application.string(), std::string(ownName));
}

FrameGeometry KeepOnScreen(FrameGeometry geometry, const ScreenArea& screen) {
  if (!geometry.known || screen.width <= 0 || screen.height <= 0) return geometry;
  geometry.width = std::min(geometry.width, screen.width);
  geometry.height = std::min(geometry.height, screen.height);
  geometry.left =
      std::clamp(geometry.left, screen.left, screen.left + screen.width - geometry.width);
  geometry.top = std::clamp(geometry.top, screen.top, screen.top + screen.height - geometry.height);
  return geometry;
}

FrameGeometry KeepFrameOnScreen(FrameGeometry geometry, const FrameMargins& frame,
                                const ScreenArea& screen) {
  const ScreenArea inner{screen.left + frame.left, screen.top + frame.top,
                         screen.width - frame.left - frame.right,
                         screen.height - frame.top - frame.bottom};
  return KeepOnScreen(geometry, inner);
}

FrameGeometry LoadFrameGeometry(const platform::IniFile& file, std::string_view section) {
  const editor::Placement placement = LoadPlacement(file, section);
  FrameGeometry geometry;
  geometry.maximized = placement.showState == kShowMaximized;
  if (!placement.rect) return geometry;
  const WindowRect& rect = *placement.rect;
  geometry.known = rect.right > rect.left && rect.bottom > rect.top;
  geometry.left = rect.left;
  geometry.top = rect.top;
  geometry.width = rect.right - rect.left;
  geometry.height = rect.bottom - rect.top;
  return geometry;
}

void SaveFrameGeometry(platform::IniFile& file, std::string_view section,
                       const FrameGeometry& geometry, bool minimized) {
  const WindowRect rect{geometry.left, geometry.top, geometry.left + geometry.width,
                        geometry.top + geometry.height};
  SavePlacement(file, section,
                {.rect = rect, .maximized = geometry.maximized, .minimized = minimized});
}

FrameGeometry ParseChildPlace(std::string_view text) {
  const std::optional<WindowRect> rect = ParseRect(text);
  if (!rect) return {};
  return {.known = true,
          .left = rect->left,
          .top = rect->top,
          .width = rect->right - rect->left + 1,
          .height = rect->bottom - rect->top + 1};
}

}  // namespace kavolt::editor::ui
