// The window's keys in the terms of the editor's key table: the table decides what a key does,
// and this only names Qt's keys for it, both ways.
#pragma once

#include <QKeyEvent>
#include <QKeySequence>
#include <optional>

#include "editor/view/key_bindings.h"

namespace kavolt::editor::ui {

// The chord of a key press, or none for a key that the table does not know.
std::optional<KeyChord> ChordOf(const QKeyEvent& event);

// The key sequence that a menu shows and answers for a chord.
QKeySequence SequenceOf(KeyChord chord);

}  // namespace kavolt::editor::ui
