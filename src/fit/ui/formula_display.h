// The formula display: the function's picture over the preview area of the Select Function
// page, with scroll bars when it is larger than the area. It scrolls by lines of its font and by
// its average character width, and follows a bar's thumb when the thumb is let go.
#pragma once

#include <QImage>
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

// Without a function: the display in plain cyan over `area`.
void ShowEmptyFormulaDisplay(QWidget& area);

// The picture that the display (the control named "c113") shows; null for any other widget.
QImage FormulaDisplayPicture(const QWidget& display);

}  // namespace kavolt::fit::ui
