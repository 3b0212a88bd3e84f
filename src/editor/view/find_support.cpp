#include "editor/view/find_support.h"

#include <fmt/core.h>

#include "editor/view/text_view_core.h"
#include "platform/messages.h"

namespace kavolt::editor {

namespace {

constexpr std::string_view kOpening = "([{";
constexpr std::string_view kClosing = ")]}";

char PartnerOf(char byte) {
  if (const auto i = kOpening.find(byte); i != std::string_view::npos) return kClosing[i];
  if (const auto i = kClosing.find(byte); i != std::string_view::npos) return kOpening[i];
  return 0;
}

}  // namespace

std::optional<TextPos> FindSupport::Search(std::string_view text, TextPos from,
                                           std::uint32_t options, bool wrap) const {
  const TextBuffer* buffer = view_.GetBuffer();
  if (buffer == nullptr) return std::nullopt;
  return editor::Search(*buffer, text, from, options, wrap);
}

void FindSupport::SelectFound(TextPos position, std::int32_t length) {
  view_.SetKeepSelection(true);
  const TextPos end{position.column + length, position.line};
  view_.PlaceCaret(end);
  view_.SetExtensionAnchor(end);
  view_.SetSelection(position, end);
  view_.UpdateCaret();
  view_.EnsureVisible(end);
}

std::string FindSupport::GetSelectedWord() const {
  const TextRange range = view_.GetSelection();
  if (range.IsEmpty() || range.start.line != range.end.line) return {};
  const std::string_view line = view_.GetLineText(range.start.line);
  return std::string(line.substr(range.start.column, range.end.column - range.start.column));
}

std::string FindSupport::GetWordAtCaret() const {
  const TextPos caret = view_.GetCaret();
  const TextPos start = view_.GetWordStart(caret);
  const TextPos end = view_.GetWordEnd(caret);
  return std::string(view_.GetLineText(caret.line).substr(start.column, end.column - start.column));
}

std::optional<std::string> FindSupport::GetWordAtPoint(int x, int y) {
  if (view_.IsMouseSelecting()) return std::nullopt;
  const TextPos at = view_.PointToPosition({x, y}, true);
  const int cell = (x - view_.MarginWidth()) / view_.CharWidth() + view_.FirstColumn();
  if (cell >= view_.GetLineWidthUpTo(at.line, cell + 1)) return std::nullopt;  // past its end
  const TextPos start = view_.GetWordStart(at);
  const TextPos end = view_.GetWordEnd(at);
  if (start == end) return std::nullopt;
  return std::string(view_.GetLineText(at.line).substr(start.column, end.column - start.column));
}

TextPos FindSupport::UpwardStart() const {
  return view_.HasSelection() ? view_.GetSelection().start : view_.GetCaret();
}

std::string FindSupport::ProposedText() const {
  std::string text = GetSelectedWord();
  return text.empty() ? GetWordAtCaret() : text;
}

void FindSupport::QuickFind(bool up) {
  const std::string text = ProposedText();
  if (text.empty()) return;
  lastText_ = text;
  if (history_) history_(view_.ToOutsideText(text));
  const std::uint32_t options = up ? options_ | kSearchUp : options_ & ~kSearchUp;
  const TextPos from = up ? UpwardStart() : view_.GetCaret();
  if (const auto hit = Search(text, from, options, true)) {
    SelectFound(*hit, static_cast<std::int32_t>(text.size()));
  }
}

void FindSupport::RepeatFind(bool otherWay) {
  if (!used_) return;
  const std::uint32_t options = otherWay ? options_ ^ kSearchUp : options_;
  const TextPos from = (options & kSearchUp) != 0 ? UpwardStart() : view_.GetCaret();
  if (const auto hit = Search(lastText_, from, options, true)) {
    SelectFound(*hit, static_cast<std::int32_t>(lastText_.size()));
    found_ = true;
    return;
  }
  platform::ShowMessage(
      fmt::format("Cannot find the text \"{}\".", view_.ToOutsideText(lastText_)));
}

FindSetup FindSupport::PrepareFind(std::uint32_t dialogOptions) {
  std::string text = ProposedText();
  if (used_ && text.empty()) text = lastText_;
  // The dialog shows characters; the view keeps the bytes of its text.
  FindSetup setup{view_.ToOutsideText(text), used_ ? options_ : dialogOptions & ~kSearchUp,
                  view_.GetCaret()};
  view_.SetKeepSelection(false);
  used_ = true;
  lastText_ = std::move(text);
  options_ = setup.options;
  return setup;
}

void FindSupport::Remember(std::string text, std::uint32_t options) {
  used_ = true;
  lastText_ = std::move(text);
  options_ = options;
}

ReplaceSetup FindSupport::PrepareReplace() {
  ReplaceSetup setup;
  const TextRange range = view_.GetSelection();
  setup.caret = view_.GetCaret();
  if (range.start.line != range.end.line) {
    setup.selectionMode = true;
    setup.selection = range;
    view_.SaveReplaceSelection(range);
  }
  std::string text = ProposedText();
  if (used_ && text.empty()) text = lastText_;
  setup.text = view_.ToOutsideText(text);
  setup.options = options_ & ~kSearchUp;
  view_.SetKeepSelection(true);
  return setup;
}

void FindSupport::FinishReplacePreparation() { view_.EndReplaceSelection(); }

// --- Brackets ---

int FindSupport::BracketDirection(char byte, TextPos position) const {
  const TextPos last{view_.GetLineLength(view_.GetLineCount() - 1) - 1, view_.GetLineCount() - 1};
  if (kOpening.find(byte) != std::string_view::npos) return position == last ? 0 : 1;
  if (kClosing.find(byte) != std::string_view::npos) return position == TextPos{} ? 0 : -1;
  return 0;
}

std::optional<TextPos> FindSupport::Walk(char byte, char partner, int direction,
                                         TextPos position) const {
  int depth = 1;
  TextPos p = position;
  for (;;) {
    if (direction > 0) {
      ++p.column;
      while (p.column >= view_.GetLineLength(p.line)) {
        if (p.line + 1 >= view_.GetLineCount()) return std::nullopt;
        p = {0, p.line + 1};
        if (view_.GetLineLength(p.line) > 0) break;
      }
    } else {
      --p.column;
      while (p.column < 0) {
        if (p.line == 0) return std::nullopt;
        --p.line;
        p.column = view_.GetLineLength(p.line) - 1;
      }
    }
    const char c = view_.GetLineText(p.line)[p.column];
    if (c == byte) ++depth;
    if (c == partner && --depth == 0) return p;
  }
}

// A walk through the line up to the position, for literals and comments opened on it.
bool FindSupport::IsInCode(TextPos position) const {
  const std::string_view line = view_.GetLineText(position.line);
  if (line.empty()) return false;
  char open = 0;  // the quote of an open literal, or '*' in a block comment
  for (std::int32_t i = 0; i < position.column && i < static_cast<std::int32_t>(line.size()); ++i) {
    const char c = line[i];
    const char next = i + 1 < static_cast<std::int32_t>(line.size()) ? line[i + 1] : '\0';
    if (open == '*') {
      if (c == '*' && next == '/') {
        open = 0;
        ++i;
      }
    } else if (open != 0) {
      if (c == '\\') {
        ++i;
      } else if (c == open) {
        open = 0;
      }
    } else if (c == '"' || c == '\'') {
      open = c;
    } else if (c == '/' && next == '/') {
      return false;
    } else if (c == '/' && next == '*') {
      open = '*';
      ++i;
    }
  }
  return open == 0;
}

std::optional<TextPos> FindSupport::LocateMatchInCode(char byte, int direction,
                                                      TextPos position) const {
  const char partner = PartnerOf(byte);
  TextPos from = position;
  while (partner != 0 && direction != 0) {
    const auto match = Walk(byte, partner, direction, from);
    if (!match) break;
    if (view_.GetLineStartState(match->line) != 0) {
      // The match's line ends inside a comment or literal: go on past that line.
      if (direction < 0) {
        if (match->line == 0) break;
        from = {view_.GetLineLength(match->line - 1), match->line - 1};
      } else {
        if (match->line + 1 >= view_.GetLineCount()) break;
        from = {-1, match->line + 1};
      }
      continue;
    }
    if (!IsInCode(*match)) {
      from = *match;
      continue;
    }
    return match;
  }
  return std::nullopt;
}

std::int32_t FindSupport::FindMatchingBracketInCode(char byte, int direction, TextPos position) {
  if (const auto match = LocateMatchInCode(byte, direction, position)) {
    SelectFound(*match, 1);
    return match->line;
  }
  view_.MoveCaretTo(position);
  SelectFound(position, 1);
  return -1;
}

void FindSupport::MatchBracket() {
  const TextPos caret = view_.GetCaret();
  if (view_.GetLineStartState(caret.line) != 0) return;
  const TextRange range = view_.GetSelection();
  const std::string_view line = view_.GetLineText(caret.line);
  TextPos at = caret;
  char byte = 0;
  if (!range.IsEmpty() && range.start.line == range.end.line &&
      range.end.column - range.start.column == 1) {
    at = range.start;
    byte = view_.GetLineText(at.line)[at.column];
  } else if (caret.column < static_cast<std::int32_t>(line.size()) &&
             PartnerOf(line[caret.column]) != 0) {
    byte = line[caret.column];
  } else if (caret.column > 0) {
    at = {caret.column - 1, caret.line};
    byte = line[at.column];
  }
  if (PartnerOf(byte) == 0) return;
  FindMatchingBracketInCode(byte, BracketDirection(byte, at), at);
}

}  // namespace kavolt::editor
