// A grid window and combo windows without a screen, which record what the editors ask of them.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controls/dialogs.h"
#include "controls/owner_combo.h"

namespace kavolt::controls::test {

struct FakeCombo : ComboWindow {
  std::map<int, int> itemHeights;
  int width = 0;
  int height = 0;
  std::vector<std::string> strings;
  FontDescription font;
  bool shown = false;
  bool dropped = false;
  bool focused = false;
  int selection = -1;

  void SetItemHeight(int item, int h) override { itemHeights[item] = h; }
  void ResizeOnTop(int w, int h) override {
    width = w;
    height = h;
  }
  void InsertString(int index, const std::string& text) override {
    strings.insert(strings.begin() + index, text);
  }
  void SetFont(const FontDescription& f) override { font = f; }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  void ShowDropDown() override { dropped = true; }
  void Focus() override { focused = true; }
  int CurrentSelection() const override { return selection; }
  void SetCurrentSelection(int index) override { selection = index; }
};

struct FakeGrid : ParentWindow {
  std::vector<std::pair<GridMessage, CProperty*>> posted;
  FakeCombo* lastCombo = nullptr;
  bool canCreate = true;
  std::optional<FontDescription> font = FontDescription{-11, 0, 0, "Sans"};
  int dpi = 96;

  void Post(GridMessage message, CProperty* item, COwnerCombo*) override {
    posted.emplace_back(message, item);
  }
  std::unique_ptr<ComboWindow> CreateComboWindow(COwnerCombo&, const Rect&,
                                                 std::uint32_t) override {
    if (!canCreate) return nullptr;
    auto combo = std::make_unique<FakeCombo>();
    lastCombo = combo.get();
    return combo;
  }
  std::optional<FontDescription> Font() const override { return font; }
  int PixelsPerInchY() const override { return dpi; }
  Point ClientToScreen(Point point) const override { return {point.x + 1000, point.y + 500}; }
  void MenuCommand(std::uint32_t command) override { commands.push_back(command); }

  std::vector<std::uint32_t> commands;
};

}  // namespace kavolt::controls::test
