// The colour popup: an owner-drawn menu whose items show a sample of each choice of colour value,
// and the controller that holds the value and names it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/color_value.h"
#include "controls/localize.h"
#include "controls/runtime_class.h"

namespace kavolt::controls {

class ParentWindow;

// The commands of the colour menu.
enum ColorCommand : std::uint32_t {
  kCmdNone = 10064,
  kCmdAutomatic = 10065,
  kCmdIndividual = 10066,
  kCmdCustom = 10067,
  kCmdIncrement = 10068,
  kCmdIndexing = 10069,
  kCmdDirectRgb = 10070,
  kCmdMapping = 10071,
  kCmdFirstIndexing = 10072,
  kCmdFirstDirectRgb = 10104,
  kCmdFirstMapping = 10136,
  kCmdFirstPalette = 10168,
  kCmdFirstIncrement = 10204,
  kCmdLast = 10239,
};

inline constexpr int kColorMenuId = 2761;
// A sub-menu has room for this many commands before the next one's begin.
inline constexpr int kMaxPaletteEntries = kCmdFirstIncrement - kCmdFirstPalette;

// The text of a main item of menu 2761 in a language; English where it has none.
PROPCTRLS_API std::string ColorMenuText(std::uint32_t command, Language language);

class CKKColorMenu;

class PROPCTRLS_API CKKMenuItem : public CObject {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  CKKMenuItem(std::string itemText, std::int32_t sample, CKKColorMenu* owner)
      : text(std::move(itemText)), value(sample), menu(owner) {}

  std::string text;
  std::int32_t value;
  CKKColorMenu* menu;
};

class PROPCTRLS_API CKKColorMenu : public CObject {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  enum Kind { kColumns = 0, kMain = 1, kPaletteColors = 2, kStartingColors = 3 };
  static constexpr std::uint32_t kSeparator = 0;

  struct Entry {
    std::uint32_t command = kSeparator;
    std::unique_ptr<CKKMenuItem> data;
    CKKColorMenu* popup = nullptr;  // owned by the controller
  };

  CKKColorMenu(Kind menuKind, int detach) : kind(menuKind), detachOnDestruction(detach) {}

  Entry* Find(std::uint32_t command);
  void Append(std::uint32_t command, std::string text, std::int32_t sample);

  // The item's size in pixels for a proposed height.
  void MeasureItem(std::uint32_t command, int controlId, int& width, int& height) const;
  void DrawItem(CellCanvas& canvas, const Rect& rect, const Entry& entry, bool selected,
                bool grayed, bool focus) const;

  Kind kind;
  int detachOnDestruction;
  std::uint32_t currentItem = 0;
  std::int32_t automaticColor = kNoChoice;
  std::vector<Entry> entries;
};

class PROPCTRLS_API CColorMenuController {
 public:
  CColorMenuController();
  CColorMenuController(const CColorMenuController&) = delete;
  CColorMenuController& operator=(const CColorMenuController&) = delete;
  ~CColorMenuController();

  void SetMenuOptions(std::uint32_t options);
  int EnsureMenuLoaded(std::uint32_t options);
  int TrackAt(ParentWindow* window, Point screen);
  void ReleaseMenus();
  void OnMenuCommand(std::uint32_t command, int unused = 0);
  void UpdateCurrentText();
  void ChooseCustomColor(ParentWindow* parent = nullptr);
  // 0 for the column categories, whose cells show no sample.
  int GetCurrentText(std::string& text);
  std::int32_t GetColorValue(int which = 1) const;
  // The value as drawn: palette colour 0 where the options took the value's category away.
  std::int32_t ShownValue() const { return OfferedValue(value_); }
  void SetColorValue(std::int32_t value);

  // The popup while it is built; null otherwise.
  const CKKColorMenu* MainMenu() const { return main_; }

 private:
  enum Category {
    kNone,
    kAuto,
    kPalette,
    kCustom,
    kIncrement,
    kIndexing,
    kDirectRgb,
    kMapping,
    kCategoryCount
  };

  static std::optional<Category> CategoryOf(std::int32_t value);
  CKKColorMenu* NewMenu(CKKColorMenu::Kind kind, int detach);
  void BuildMain();
  void BuildSubMenus();
  void SetSample(Category category, std::int32_t value);
  // The value shown where the category of `value` was taken out of the menu.
  std::int32_t OfferedValue(std::int32_t value) const;
  std::string PaletteText(int index) const;
  std::string ColumnText(Category category, std::int32_t value, const char* separator) const;

  std::vector<std::unique_ptr<CKKColorMenu>> menus_;
  CKKColorMenu* main_ = nullptr;
  CKKColorMenu* palette_ = nullptr;
  CKKColorMenu* starting_ = nullptr;
  std::array<bool, kCategoryCount> offered_{};
  std::array<int, kCategoryCount> positions_;
  std::int32_t value_ = 0;
  std::array<std::int32_t, kCategoryCount> last_;
  std::string text_;
};

}  // namespace kavolt::controls
