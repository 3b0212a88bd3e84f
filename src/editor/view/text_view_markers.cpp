#include <algorithm>

#include "editor/commands.h"
#include "editor/view/text_view_core.h"

namespace kavolt::editor {

// --- Markers and bookmarks ---

void TextViewCore::GoToLineStart(std::int32_t line) { MoveCaretTo({0, line}); }

bool TextViewCore::BookmarkCommand(int id) {
  if (id >= kToggleBookmark0 && id < kToggleBookmark0 + kBookmarkCount) {
    if (buffer_ == nullptr) return true;
    const std::uint32_t mask = BookmarkMask(id - kToggleBookmark0);
    const bool set = (buffer_->GetLineFlags(caret_.line) & mask) == 0;
    buffer_->SetLineFlag(caret_.line, mask, set, true);
    return true;
  }
  if (id >= kGoToBookmark0 && id < kGoToBookmark0 + kBookmarkCount) {
    if (buffer_ == nullptr) return true;
    const std::int32_t line = buffer_->FindLineWithFlag(BookmarkMask(id - kGoToBookmark0));
    if (line >= 0) GoToLineStart(line);
    return true;
  }
  if (buffer_ == nullptr) return id >= kClearBookmarks && id <= kClearUnnamedBookmarks;
  const std::int32_t last = buffer_->GetLineCount() - 1;
  const bool onLine = (buffer_->GetLineFlags(caret_.line) & kUnnamedBookmark) != 0;
  switch (id) {
    case kClearBookmarks:
      for (int n = 0; n < kBookmarkCount; ++n)
        buffer_->SetLineFlag(-1, BookmarkMask(n), false, true);
      return true;
    case kToggleUnnamedBookmark:
      buffer_->SetLineFlag(caret_.line, kUnnamedBookmark, !onLine, false);
      anyUnnamedBookmark_ = buffer_->FindLineWithFlag(kUnnamedBookmark) >= 0;
      return true;
    case kNextUnnamedBookmark: {
      std::int32_t line = buffer_->FindNextBookmark(onLine ? caret_.line + 1 : caret_.line);
      if (onLine && caret_.line == last) line = -1;
      if (line < 0) line = buffer_->FindNextBookmark(0);
      if (line >= 0) GoToLineStart(line);
      return true;
    }
    case kPreviousUnnamedBookmark: {
      std::int32_t line =
          onLine && caret_.line == 0
              ? -1
              : buffer_->FindPreviousBookmark(onLine ? caret_.line - 1 : caret_.line);
      if (line < 0) line = buffer_->FindPreviousBookmark(last);
      if (line >= 0) GoToLineStart(line);
      return true;
    }
    case kClearUnnamedBookmarks:
      for (std::int32_t line = 0; line <= last; ++line) {
        if ((buffer_->GetLineFlags(line) & kUnnamedBookmark) != 0) {
          buffer_->SetLineFlag(line, kUnnamedBookmark, false, false);
        }
      }
      anyUnnamedBookmark_ = false;
      return true;
    default:
      return false;
  }
}

void TextViewCore::ToggleBreakpoint() {
  if (buffer_ == nullptr) return;
  const std::int32_t line = caret_.line;
  if ((buffer_->GetLineFlags(line) & kSecondMark) != 0) {
    buffer_->SetLineFlag(line, kSecondMark, false, false);
  }
  const bool set = (buffer_->GetLineFlags(line) & kBreakpoint) == 0;
  buffer_->SetLineFlag(line, kBreakpoint, set, false);
  if (set) SetCheckNeeded(true);
  SetHasBreakpoints(buffer_->FindLineWithFlag(kBreakpoint) >= 0);
}

void TextViewCore::ToggleSecondMark() {
  if (buffer_ == nullptr) return;
  const std::int32_t line = caret_.line;
  if ((buffer_->GetLineFlags(line) & kBreakpoint) != 0) {
    buffer_->SetLineFlag(line, kBreakpoint, false, false);
  }
  const bool set = (buffer_->GetLineFlags(line) & kSecondMark) == 0;
  buffer_->SetLineFlag(line, kSecondMark, set, false);
}

void TextViewCore::ClearBreakpoints() {
  SetHasBreakpoints(false);
  if (buffer_ != nullptr) buffer_->SetFlagOnAllLines(kBreakpoint, false, true);
}

void TextViewCore::ClearMarker(std::uint32_t mask) {
  if (buffer_ != nullptr) buffer_->SetLineFlag(-1, mask, false, true);
}

void TextViewCore::MarkLineAndGoTo(std::int32_t line, std::uint32_t mask) {
  if (buffer_ == nullptr || line < 0 || line >= buffer_->GetLineCount()) return;
  if ((buffer_->GetLineFlags(line) & mask) == 0) buffer_->SetLineFlag(line, mask, true, true);
  const int visible = VisibleLines();
  if (line < firstLine_ || line >= firstLine_ + visible) {
    const std::int32_t top = line - visible / 2;
    ScrollToLine(top < 1 ? 0 : top);
    SyncPanes(true);
  }
  GoToPosition(0, line);
}

void TextViewCore::GoToPosition(std::int32_t column, std::int32_t line) {
  if (line < 0) return;
  MoveCaretTo({std::clamp(column, 0, GetLineLength(line)), std::min(line, GetLineCount() - 1)});
}

}  // namespace kavolt::editor
