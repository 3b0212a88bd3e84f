#include "editor/edit/smart_indent.h"

#include <algorithm>
#include <array>

#include "editor/view/find_support.h"

namespace kavolt::editor {

namespace {

// The statements whose body follows on the next line; the first eleven add a level to it.
constexpr std::array<std::string_view, 15> kControlKeywords = {
    "if",  "else",  "for",     "while",  "do",    "switch",   "case", "default",
    "try", "catch", "finally", "return", "break", "continue", "goto",
};
constexpr std::size_t kIndentingKeywords = 11;
constexpr std::string_view kSwitchKeyword = "switch";
constexpr std::string_view kCaseKeywords[] = {"case", "default"};
constexpr std::string_view kFlushLeftScriptTokens[] = {"["};

enum IndentMode { kSameIndent = 0, kDeeperIndent = 1 };

bool IsControlKeyword(std::string_view token, std::size_t among = kControlKeywords.size()) {
  return std::find(kControlKeywords.begin(), kControlKeywords.begin() + among, token) !=
         kControlKeywords.begin() + among;
}

}  // namespace

std::int32_t CEditView::NearestNonBlankAbove(std::int32_t line) const {
  for (std::int32_t l = line - 1; l >= 0; --l) {
    if (!IsBlankLine(l)) return l;
  }
  return -1;
}

void CEditView::Indent(int mode, std::int32_t referenceLine) {
  if (referenceLine < 0) return;
  MoveCaretTo(IndentLike(mode, referenceLine));
}

bool CEditView::AfterEnter() {
  const std::int32_t line = GetCaret().line;
  const std::string token = GetFirstToken(line);
  if (token == "{") {
    Indent(kDeeperIndent, line - 1);
    return true;
  }
  if (token == "}") {
    if (const auto match = MatchingBraceLine()) Indent(kSameIndent, *match);
    return true;
  }
  const std::int32_t above = NearestNonBlankAbove(line);
  if (above < 0) return false;
  const char last = GetLastCodeChar(above);
  if (last == ':' || last == ']' || last == '{') {
    Indent(kDeeperIndent, above);
  } else if (last == ';') {
    // After a statement: back to the level of a control statement that held it on one line.
    std::int32_t holder = above - 1;
    while (holder >= 0 && (IsBlankLine(holder) || GetLastCodeChar(holder) == ':')) --holder;
    if (holder >= 0 && IsControlKeyword(GetFirstToken(holder))) {
      DeleteLeadingBlanks(line);
      MoveCaretTo({0, line});
      Indent(kSameIndent, holder);
    } else {
      Indent(kSameIndent, above);
    }
  } else {
    const bool deeper = IsControlKeyword(GetFirstToken(above), kIndentingKeywords);
    Indent(deeper ? kDeeperIndent : kSameIndent, above);
  }
  return true;
}

// Gives the caret line the indentation and keeps the caret where it stood in the line's text.
void CEditView::Reindent(int mode, std::int32_t referenceLine) {
  std::string indent;
  GetIndent(referenceLine, indent);
  if (mode == kSameIndent && indent.empty()) return;
  const TextPos caret = GetCaret();
  std::string old;
  const int before = GetIndent(caret.line, old);
  IndentLike(mode, referenceLine);
  const auto now = static_cast<std::int32_t>(indent.size()) + (mode == kDeeperIndent ? 1 : 0);
  MoveCaretTo({std::max(caret.column - before, 0) + now, caret.line});
}

std::optional<std::int32_t> CEditView::MatchingBraceLine() const {
  const std::int32_t line = GetCaret().line;
  const auto match = Find().LocateMatchInCode('}', -1, {FirstNonBlank(line), line});
  if (!match) return std::nullopt;
  return match->line;
}

bool CEditView::AfterClosingBrace() {
  if (const auto line = MatchingBraceLine()) Reindent(kSameIndent, *line);
  return true;
}

bool CEditView::AfterOpeningBrace() {
  const std::int32_t above = NearestNonBlankAbove(GetCaret().line);
  if (above < 0) return false;
  Reindent(GetFirstToken(above) == "{" ? kDeeperIndent : kSameIndent, above);
  return true;
}

bool CEditView::AfterLabelColon() {
  for (std::int32_t l = GetCaret().line - 1; l >= 0; --l) {
    if (GetFirstToken(l) == kSwitchKeyword) {
      Reindent(kSameIndent, l);
      return true;
    }
  }
  return false;
}

int CEditView::OnUndoStepEnd(Action action, std::string_view text) {
  if (!IsAutoIndentOn() || action != Action::Typing || IsOverwrite()) return 0;
  const std::string token = GetFirstToken(GetCaret().line);
  bool handled = false;
  if (text == "\r\n") {
    handled = AfterEnter();
  } else if (text == "}" && token == "}") {
    handled = AfterClosingBrace();
  } else if (text == "{" && token == "{") {
    handled = AfterOpeningBrace();
  } else if (text == ":" && std::find(std::begin(kCaseKeywords), std::end(kCaseKeywords), token) !=
                                std::end(kCaseKeywords)) {
    handled = AfterLabelColon();
  }
  return handled ? 1 : CodeEditView::OnUndoStepEnd(action, text);
}

int ScriptEditView::OnUndoStepEnd(Action action, std::string_view text) {
  if (IsAutoIndentOn() && action == Action::Typing && !IsOverwrite()) {
    const std::int32_t line = GetCaret().line;
    // A section's label ends in "]", which is no bracket that opens a level.
    const std::int32_t above = NearestNonBlankAbove(line);
    if (text == "\r\n" && above >= 0 && GetFirstToken(above) == kFlushLeftScriptTokens[0]) {
      return CodeEditView::OnUndoStepEnd(action, text);
    }
    for (std::string_view token : kFlushLeftScriptTokens) {
      if (text == token && GetFirstToken(line) == token) {
        const TextPos caret = GetCaret();
        const int removed = DeleteLeadingBlanks(line);
        MoveCaretTo({caret.column - removed, line});
        return 1;
      }
    }
  }
  return CEditView::OnUndoStepEnd(action, text);
}

}  // namespace kavolt::editor
