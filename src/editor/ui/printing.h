// Printing a source view: whole lines in the view's font and point size, with its colours, inside
// the page margins, cut at the right margin, and a centred footer with the page number.
#pragma once

#include "editor/view/pagination.h"

class QPrinter;

namespace kavolt::editor::ui {

class SourceView;

// Answered when the margins leave no room for a line of text on the page; nothing is printed.
inline constexpr int kNoRoomForText = -1;

// Answers the number of pages printed; 0 when the printer could not be started.
int PrintView(SourceView& view, QPrinter& printer, const PageMargins& margins, bool selectionOnly);

}  // namespace kavolt::editor::ui
