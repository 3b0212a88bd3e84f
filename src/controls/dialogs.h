// The windows that items open: cell editors live in the grid's window, dialogs and popups are run
// by the windowed host. Without a host every dialog is cancelled and no editor opens.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/cell_canvas.h"
#include "controls/export.h"

namespace kavolt::controls {

class CProperty;
class COwnerCombo;
class KRangeEditor;
class CKPaletteEditor;
class CColorMenuController;

// Messages that a cell editor posts to the grid, with the item and the editor.
enum class GridMessage : std::uint32_t { EditEnded = 1429, TabPressed = 1430 };

struct FontDescription {
  int height = 0;
  int width = 0;
  std::uint8_t charset = 0;
  std::string faceName;
};

// The window of a combo cell editor, made by the grid for the editor's logic.
class PROPCTRLS_API ComboWindow {
 public:
  virtual ~ComboWindow() = default;
  // Item -1 is the selection field.
  virtual void SetItemHeight(int item, int height) = 0;
  virtual void ResizeOnTop(int width, int height) = 0;
  virtual void InsertString(int index, const std::string& text) = 0;
  virtual void SetFont(const FontDescription& font) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void ShowDropDown() = 0;
  virtual void Focus() = 0;
  // -1 for none.
  virtual int CurrentSelection() const = 0;
  virtual void SetCurrentSelection(int index) = 0;
};

// The grid's window, which items are edited in.
class PROPCTRLS_API ParentWindow {
 public:
  virtual ~ParentWindow() = default;
  virtual void Post(GridMessage message, CProperty* item, COwnerCombo* editor) = 0;
  // None when the window cannot be made.
  virtual std::unique_ptr<ComboWindow> CreateComboWindow(COwnerCombo& editor, const Rect& cell,
                                                         std::uint32_t id) = 0;
  // None when the window has no font.
  virtual std::optional<FontDescription> Font() const = 0;
  virtual int PixelsPerInchY() const = 0;
  virtual Point ClientToScreen(Point point) const = 0;
  // A command chosen in a popup menu that an item showed over the window.
  virtual void MenuCommand(std::uint32_t command) = 0;
};

class PROPCTRLS_API Dialogs {
 public:
  virtual ~Dialogs() = default;
  // None when cancelled.
  virtual std::optional<ColorRef> ChooseColor(ParentWindow* parent, ColorRef initial) = 0;
  // True when confirmed; the editor's control then holds the user's values.
  virtual bool RunRangeEditor(ParentWindow* parent, KRangeEditor& editor) = 0;
  virtual bool RunPaletteEditor(CKPaletteEditor& editor) = 0;
  // Shows the popup; a chosen command goes to the window as a menu command.
  virtual bool TrackColorMenu(ParentWindow* parent, CColorMenuController& menu, Point screen) = 0;
};

// Installs the process's dialogs and returns the previous ones.
PROPCTRLS_API Dialogs* SetDialogs(Dialogs* dialogs);
PROPCTRLS_API Dialogs* GetDialogs();

}  // namespace kavolt::controls
