// What a screen reader reads of a source view: its text by character, word and line, the caret
// and the selection, under the name of the file, and the events that tell it of their changes.
#pragma once

#include <QString>

namespace kavolt::editor::ui {

class SourceView;

// Once per program, before the first view shows.
void InstallSourceViewAccessibility();

// What a view last told the screen reader, so that it tells only what changed.
struct SpokenState {
  QString text;
  int caret = -1;
  int selectionStart = 0;
  int selectionEnd = 0;
};

// Tells the screen reader what changed in the view's text, caret and selection since `spoken`.
void AnnounceChanges(SourceView& view, SpokenState& spoken);

}  // namespace kavolt::editor::ui
