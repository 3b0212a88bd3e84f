// The keyboard's focus as a person must see it: a ring of at least 3:1 contrast against the
// ground it is drawn on, on every control that takes the keys (empty lists and read-only texts
// among them), from a window's first paint rather than only after the first Tab. The default
// button is framed in the text colour, not the focus's, and selected text reads at 4.5:1.
#pragma once

#include <QColor>

class QApplication;

namespace kavolt::platform::ui {

// The contrast of two colours as screen readers' guidelines count it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// The colour of the focus ring on `ground`: the palette's highlight, darkened until it stands
// out at 3:1.
QColor FocusColour(const QColor& highlight, const QColor& ground);

// The colour of selected items and text under `text`: the palette's highlight, darkened until the
// text on it reads at 4.5:1.
QColor SelectionColour(const QColor& highlight, const QColor& text);

// For the whole program, once its QApplication exists: the ring, the default button told apart
// from it, and the selection's colour.
void ShowFocusPlainly(QApplication& application);

}  // namespace kavolt::platform::ui
