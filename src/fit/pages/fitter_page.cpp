#include "fit/pages/fitter_page.h"

#include "fit/engine/library/compiled_code.h"
#include "fit/engine/library/function_library.h"
#include "fit/pages/fitter_strings.h"

namespace kavolt::fit {

void FitterPage::ShowControlTip(int id, platform::forms::Notification notification) {
  using platform::forms::Notification;
  if (notification != Notification::Clicked && notification != Notification::FocusGained) return;
  if (const std::string_view tip = FitterText(id); !tip.empty()) host().ShowStatus(tip);
}

void FitterPage::OpenCodeInEditor(FunctionLibrary& library, const FitFuncDef& function,
                                  CodeKind kind) {
  if (library.Compiler().FindOrCreate(function, kind).OpenInEditor(function)) return;
  host().ShowStatus(kNoCodeEditorMessage);
  host().Beep();
}

bool FitterPage::ScrollRows(int id, platform::forms::Notification notification) {
  ParameterGrid* grid = RowGrid();
  if (grid == nullptr || id != kRowScrollBar ||
      notification != platform::forms::Notification::Scrolled)
    return false;
  grid->Scroll(form(), ScrollCode::Thumb, form().ScrollPosition(kRowScrollBar));
  return true;
}

bool FitterPage::ScrollRowsByTab(int control, bool backward) {
  ParameterGrid* grid = RowGrid();
  return grid != nullptr && grid->ScrollByTab(form(), control, backward);
}

}  // namespace kavolt::fit
