// Any bytes as the fitter's settings, read as the wizard's parameter dialog reads them: a kept
// place comes back only when it fits the screen, and saves to one that comes back the same; the
// kept column widths make the dialog's columns and save to the same text.

#include <cstdlib>
#include <string_view>

#include "fit/pages/wizard_dialog.h"
#include "fuzz_target.h"
#include "platform/forms/list_model.h"
#include "platform/forms/text_utilities.h"
#include "platform/ini_file.h"

namespace {

using namespace kavolt;
using platform::forms::ScreenMetrics;
using platform::forms::WindowRect;

constexpr ScreenMetrics kScreen{.width = 1280,
                                .height = 1024,
                                .minWindowWidth = 112,
                                .minWindowHeight = 27,
                                .captionHeight = 23};

void CheckPlacement(const platform::IniFile& ini) {
  const auto rect = fit::RestorePlacement(ini, fit::kParamDlgKey, kScreen);
  if (!rect) return;
  fuzz::Accepted();
  WindowRect fitted = *rect;
  if (!platform::forms::FitRectToScreen(fitted, false, kScreen) || fitted != *rect) std::abort();
  platform::IniFile saved;
  fit::SavePlacement(saved, fit::kParamDlgKey, *rect, fit::ShowState::Normal, true);
  if (fit::RestorePlacement(saved, fit::kParamDlgKey, kScreen) != rect) std::abort();
}

void CheckColumnWidths(const platform::IniFile& ini) {
  platform::forms::ListModel list;
  list.LoadColumnWidths(ini.Value(fit::kWinPosSection, fit::kColWidthsKey).value_or(""));
  fit::BuildParamColumns(list, true);
  const std::string text = list.SavedWidthsText();
  platform::forms::ListModel again;
  again.LoadColumnWidths(text);
  if (again.SavedWidthsText() != text) std::abort();
  for (int c = 0; c < list.ColumnCount(); ++c) {
    if (again.SavedColumnWidth(c) != list.SavedColumnWidth(c)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::IniFile ini(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckPlacement(ini);
  CheckColumnWidths(ini);
  return 0;
}
