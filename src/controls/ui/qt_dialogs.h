// The dialogs and popups of the items on Qt. Installing them gives the items their windows.
#pragma once

#include "controls/dialogs.h"

namespace kavolt::controls::ui {

class QtDialogs final : public Dialogs {
 public:
  std::optional<ColorRef> ChooseColor(ParentWindow* parent, ColorRef initial) override;
  bool RunRangeEditor(ParentWindow* parent, KRangeEditor& editor) override;
  bool RunPaletteEditor(CKPaletteEditor& editor) override;
  bool TrackColorMenu(ParentWindow* parent, CColorMenuController& menu, Point screen) override;
};

// Installs the Qt dialogs once and registers the custom controls of the templates.
void InstallQtDialogs();

}  // namespace kavolt::controls::ui
