// Draws a run of the display list, one character a cell, on the screen or on a printer.
#pragma once

#include <QPainter>

#include "editor/view/display_list.h"

namespace kavolt::editor::ui {

QColor FromColourRef(std::uint32_t colour);

// Each character is placed in its own cell, two for a wide one, so that no glyph can shift the
// columns.
void DrawRunCells(QPainter& painter, const TextRun& run, int baseline, int cellWidth);

}  // namespace kavolt::editor::ui
