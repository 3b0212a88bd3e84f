// The formula display: the function's picture over the preview area of the Select Function
// page, with scroll bars when it is larger than the area.
#pragma once

#include <QWidget>
#include <string>

#include "fit/engine/library/host_services.h"
#include "fit/pages/fitter_page.h"

namespace kavolt::fit::ui {

inline constexpr int kFormulaDisplay = 113;

// Shows the picture of the preview kind over `area`, or hides the display so that the area's
// text is seen: for the file view, without a function, or when the picture cannot be drawn.
void ShowFormulaDisplay(QWidget& area, const HostLink& host, const std::string& basePath,
                        PageMemory::Preview preview);

}  // namespace kavolt::fit::ui
