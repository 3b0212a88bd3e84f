#include <fmt/core.h>

#include <algorithm>

#include "editor/commands.h"
#include "editor/view/text_view_core.h"
#include "platform/code_page.h"

namespace kavolt::editor {

// --- Mouse ---

void TextViewCore::SelectLinesTo(std::int32_t line) {
  const std::int32_t anchorLine = extensionAnchor_.line;
  const auto lineAfter = [this](std::int32_t l) {
    return l + 1 < GetLineCount() ? TextPos{0, l + 1} : TextPos{GetLineLength(l), l};
  };
  if (line >= anchorLine) {
    caret_ = lineAfter(line);
    SetSelection({0, anchorLine}, caret_);
  } else {
    caret_ = {0, line};
    SetSelection(lineAfter(anchorLine), caret_);
  }
}

void TextViewCore::SelectWithMode(TextPos position) {
  caret_ = position;
  if (wordMode_) {
    const TextPos earlier = std::min(extensionAnchor_, caret_);
    const TextPos later = std::max(extensionAnchor_, caret_);
    caret_ = GetWordEnd(later);
    SetSelection(GetWordStart(earlier), caret_);
  } else {
    SetSelection(extensionAnchor_, caret_);
  }
}

void TextViewCore::StartMouseSelecting() {
  UpdateCaret();
  EnsureVisible(caret_);
  surface_.SetCapture(true);
  surface_.StartTimer(kAutoScrollTimer, kAutoScrollPeriodMs);
  mouseSelecting_ = true;
}

void TextViewCore::EndMouseSelecting() {
  surface_.SetCapture(false);
  surface_.StopTimer(kAutoScrollTimer);
  mouseSelecting_ = false;
}

void TextViewCore::OnLeftButtonDown(Point point, KeyState keys) {
  mouseDown_ = true;
  if (point.x < MarginWidth()) {
    if (keys.control) {
      SelectAll();
      return;
    }
    const TextPos at = PointToPosition(point, false);
    if (!keys.shift) extensionAnchor_ = {0, at.line};
    lineMode_ = true;
    wordMode_ = false;
    // From the end of the anchor's line, with its break, back to the start of the clicked line.
    const std::int32_t anchorLine = extensionAnchor_.line;
    const TextPos afterAnchor = anchorLine + 1 < GetLineCount()
                                    ? TextPos{0, anchorLine + 1}
                                    : TextPos{GetLineLength(anchorLine), anchorLine};
    caret_ = {0, at.line};
    SetSelection(afterAnchor, caret_);
    desiredColumn_ = DisplayColumn(caret_);
    StartMouseSelecting();
    return;
  }
  const TextPos under = PointToPosition(point, false);
  const TextRange selection = GetSelection();
  if (HasSelection() && selection.Contains(under) && buffer_ != nullptr &&
      !buffer_->IsRangeProtected(selection.start.line, selection.end.line)) {
    dragPending_ = true;
    return;
  }
  const TextPos at = PointToPosition(point, true);
  caret_ = at;
  desiredColumn_ = DisplayColumn(at);
  if (!keys.shift) extensionAnchor_ = at;
  wordMode_ = keys.control;
  lineMode_ = false;
  SelectWithMode(at);
  StartMouseSelecting();
}

void TextViewCore::OnMouseMove(Point point) {
  if (dragPending_) {
    dragPending_ = false;
    if (buffer_ == nullptr || !HasSelection()) return;
    const TextRange range = GetSelection();
    buffer_->BeginUndoGroup(false);
    buffer_->BeginDrag(range);
    dragging_ = true;
    const DropEffect effect = OfferDrag(buffer_->GetText(range.start, range.end));
    if (effect != DropEffect::None) OnDragDone(effect);
    dragging_ = false;
    buffer_->EndDrag();
    mouseDown_ = false;
    buffer_->EndUndoGroup(this);
    return;
  }
  if (!mouseSelecting_) return;
  const TextPos at = PointToPosition(point, true);
  if (lineMode_) {
    if (point.x < MarginWidth()) {
      SelectLinesTo(at.line);
      UpdateCaret();
      return;
    }
    lineMode_ = wordMode_ = false;
    surface_.SetCursor(CursorShape::Beam);
  }
  SelectWithMode(at);
  UpdateCaret();
}

DropEffect TextViewCore::OfferDrag(std::string_view text) {
  return surface_.RunDrag(ToOutsideText(text), false);
}

void TextViewCore::OnLeftButtonUp(Point point) {
  mouseDown_ = false;
  if (mouseSelecting_) {
    OnMouseMove(point);
    EnsureVisible(caret_);
    EndMouseSelecting();
    desiredColumn_ = DisplayColumn(caret_);
    return;
  }
  if (dragPending_) {
    dragPending_ = false;
    MoveCaretTo(PointToPosition(point, true));
  }
}

void TextViewCore::OnDoubleClick(Point point) {
  if (mouseSelecting_) return;
  mouseDown_ = true;
  const TextPos at = PointToPosition(point, false);
  const TextPos start = GetWordStart(at);
  caret_ = GetWordEnd(at);
  extensionAnchor_ = start;
  SetSelection(start, caret_);
  wordMode_ = true;
  lineMode_ = false;
  StartMouseSelecting();
}

void TextViewCore::OnRightButtonDown(Point point) {
  const TextPos at = PointToPosition(point, true);
  if (!GetSelection().Contains(at)) MoveCaretTo(at);
}

void TextViewCore::OnTimer(int id) {
  if (id != kAutoScrollTimer || !mouseSelecting_) return;
  const Point pointer = surface_.GetPointer();
  const ClientSize client = surface_.GetClientSize();
  std::int32_t line = firstLine_;
  std::int32_t column = firstColumn_;
  if (pointer.y < 0) line -= pointer.y >= -LineHeight() ? 1 : 3;
  if (pointer.y >= client.height) line += pointer.y < client.height + LineHeight() ? 1 : 3;
  if (pointer.x < 0) --column;
  if (pointer.x >= client.width) ++column;
  line = std::clamp(line, 0, GetLineCount() - 1);
  column = std::clamp(column, 0, std::max(GetWidestLine() - 1, 0));
  if (line == firstLine_ && column == firstColumn_) return;
  if (line != firstLine_) {
    ScrollToLine(line);
    SyncPanes(true);
  }
  if (column != firstColumn_) {
    ScrollToColumn(column);
    SyncPanes(false);
  }
  caret_ = PointToPosition(pointer, true);
  SetSelection(extensionAnchor_, caret_);
  UpdateCaret();
}

void TextViewCore::OnFocus(bool gained) {
  focus_ = gained;
  const TextRange selection = GetSelection();
  if (!selection.IsEmpty()) Invalidate(selection.start.line, selection.end.line);
  UpdateCaret();
  if (!gained && mouseSelecting_) EndMouseSelecting();
}

CursorShape TextViewCore::CursorAt(Point point) {
  if (point.x < MarginWidth()) return CursorShape::Margin;
  if (GetSelection().Contains(PointToPosition(point, false))) return CursorShape::Arrow;
  return CursorShape::Beam;
}

std::string TextViewCore::ToOutsideText(std::string_view bytes) const {
  if (buffer_ == nullptr || buffer_->IsUtf8()) return ToOutsideBreaks(bytes);
  std::u32string characters;
  characters.reserve(bytes.size());
  while (!bytes.empty()) characters += platform::TakeCharacter(bytes, platform::kSystemCodePage);
  return ToOutsideBreaks(platform::ToUtf8(characters));
}

std::optional<std::string> TextViewCore::FromOutsideText(std::string_view text) const {
  std::string bytes = FromOutsideBreaks(text);
  if (buffer_ == nullptr || buffer_->IsUtf8()) return bytes;
  return platform::FromUtf8(bytes, platform::kSystemCodePage);
}

void TextViewCore::RefuseForCodePage(std::string_view what) {
  surface_.Beep();
  surface_.ShowStatus(
      fmt::format("The file's code page ({}) cannot hold {}.", platform::kSystemCodePage, what));
}

bool TextViewCore::PutTextOnClipboard(std::string_view text) {
  if (text.empty()) return false;
  return surface_.PutClipboardText(ToOutsideText(text));
}

std::optional<std::string> TextViewCore::GetClipboardText() {
  const std::optional<std::string> text = surface_.GetClipboardText();
  if (!text) return std::nullopt;
  std::string outside = FromOutsideBreaks(*text);
  if (buffer_ == nullptr || buffer_->IsUtf8()) return outside;
  // What the code page holds goes in; each character that it lacks is named once.
  std::string bytes;
  std::u32string left;
  for (const char32_t character : platform::DecodeUtf8(outside)) {
    const std::optional<std::string> encoded =
        platform::EncodeCharacter(character, platform::kSystemCodePage);
    if (encoded && !encoded->empty()) {
      bytes += *encoded;
    } else if (left.find(character) == left.npos) {
      left += character;
    }
  }
  if (!left.empty()) {
    RefuseForCodePage(fmt::format("{}, which {} not pasted", NameCharacters(left),
                                  left.size() == 1 ? "was" : "were"));
  }
  return bytes;
}

std::string NameCharacter(char32_t character) {
  return fmt::format("\"{}\" (U+{:04X})", platform::ToUtf8(std::u32string(1, character)),
                     static_cast<std::uint32_t>(character));
}

std::string NameCharacters(std::u32string_view characters) {
  constexpr std::size_t kNamedAtMost = 4;
  std::string names;
  const std::size_t named = std::min(characters.size(), kNamedAtMost);
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) names += i + 1 == characters.size() ? " and " : ", ";
    names += NameCharacter(characters[i]);
  }
  if (characters.size() > named) names += fmt::format(" and {} more", characters.size() - named);
  return names;
}

}  // namespace kavolt::editor
