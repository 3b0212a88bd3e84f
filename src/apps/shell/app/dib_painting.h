// Draws a bitmap of the shell's bitmap class with Qt.
#pragma once

#include <QImage>
#include <QRect>

#include "apps/shell/dib/dib.h"

class QPainter;

namespace kavolt::shell {

// An 8-bit bitmap as an indexed image with its colour table; other depths in true colour.
QImage ToImage(const CKKDIB& bitmap);

// Stretches the whole bitmap into the rectangle, or at its own size at (0, 0) without one.
// Returns the scan lines drawn: none without a painter.
int DrawDib(const CKKDIB& bitmap, QPainter* painter, const QRect* rectangle);

}  // namespace kavolt::shell
