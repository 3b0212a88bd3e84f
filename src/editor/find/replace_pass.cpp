#include "editor/find/replace_pass.h"

#include <fmt/core.h>

#include <cstdlib>

#include "editor/edit/code_edit_view.h"
#include "platform/messages.h"

namespace kavolt::editor {

ReplacePass::ReplacePass(std::string findText, std::string replaceText, std::uint32_t options)
    : find_(std::move(findText)),
      replace_(std::move(replaceText)),
      options_(options & (kMatchCase | kWholeWord)) {}

TextPos ReplacePass::MatchEnd() const {
  return {match_.column + static_cast<std::int32_t>(findBytes_.size()), match_.line};
}

// Every command first takes the texts in the bytes of the view's text, then looks at the caret:
// moved elsewhere, it starts a new pass from there.
bool ReplacePass::Begin(CodeEditView& view) {
  std::optional<std::string> find = view.FromOutsideText(find_);
  std::optional<std::string> replace = view.FromOutsideText(replace_);
  if (!find || !replace) {
    currentMatch_ = false;
    platform::ShowMessage(fmt::format("The text's code page has no character for \"{}\" or \"{}\".",
                                      find_, replace_));
    return false;
  }
  findBytes_ = std::move(*find);
  replaceBytes_ = std::move(*replace);
  if (!currentMatch_ || view.GetCaret() != MatchEnd()) {
    start_ = view.GetCaret();
    currentMatch_ = false;
  }
  return true;
}

std::optional<TextPos> ReplacePass::SearchOnce(CodeEditView& view, TextPos from) const {
  if (scope_ == Scope::Selection && from < selection_.start) from = selection_.start;
  const auto hit = view.Find().Search(findBytes_, from, options_, false);
  if (!hit) return std::nullopt;
  if (scope_ == Scope::Selection) {
    const TextPos end{hit->column + static_cast<std::int32_t>(findBytes_.size()), hit->line};
    if (selection_.end < end) return std::nullopt;
  }
  return hit;
}

void ReplacePass::EndPass() {
  currentMatch_ = false;
  firstMatch_.reset();
  platform::ShowMessage(fmt::format("No more occurrences of \"{}\".", find_));
}

// The first hit of a pass is remembered. A hit before it on its line will grow it by the length
// difference once replaced, so that shift comes before the test for having come round.
bool ReplacePass::TakeHit(CodeEditView& view, TextPos hit) {
  if (firstMatch_) {
    if (hit.line == firstMatch_->line && hit.column < firstMatch_->column) {
      firstMatch_->column += lengthDifference_;
    }
    if (hit.line == firstMatch_->line && std::abs(hit.column - firstMatch_->column) <
                                             static_cast<std::int32_t>(replaceBytes_.size())) {
      EndPass();
      return false;
    }
  } else {
    firstMatch_ = hit;
  }
  match_ = hit;
  currentMatch_ = true;
  view.Find().SelectFound(hit, static_cast<std::int32_t>(findBytes_.size()));
  return true;
}

bool ReplacePass::SearchFrom(CodeEditView& view, TextPos from) {
  if (!currentMatch_) {
    firstMatch_.reset();
    lengthDifference_ = static_cast<std::int32_t>(replaceBytes_.size()) -
                        static_cast<std::int32_t>(findBytes_.size());
  }
  running_ = from;
  std::optional<TextPos> hit = SearchOnce(view, from);
  if (!hit && start_ != TextPos{}) {
    hit = SearchOnce(view, scope_ == Scope::Selection ? selection_.start : TextPos{});
  }
  if (!hit) {
    EndPass();
    return false;
  }
  return TakeHit(view, *hit);
}

bool ReplacePass::FindNext(CodeEditView& view) {
  if (!Begin(view)) return false;
  const TextPos from = currentMatch_ ? TextPos{match_.column + 1, match_.line} : view.GetCaret();
  return SearchFrom(view, from);
}

bool ReplacePass::MatchIsSelected(const CodeEditView& view) const {
  return currentMatch_ && view.GetSelection() == TextRange{match_, MatchEnd()};
}

bool ReplacePass::ReplaceMatch(CodeEditView& view) {
  if (!view.ReplaceSelection(replaceBytes_)) return false;
  if (scope_ == Scope::Selection) {
    for (TextPos* end : {&selection_.start, &selection_.end}) {
      if (end->line == match_.line && end->column > match_.column) {
        end->column += lengthDifference_;
      }
    }
  }
  return true;
}

bool ReplacePass::Replace(CodeEditView& view) {
  if (!Begin(view)) return false;
  if (!MatchIsSelected(view)) return SearchFrom(view, view.GetCaret());
  if (!ReplaceMatch(view)) return false;
  return SearchFrom(view,
                    {match_.column + static_cast<std::int32_t>(replaceBytes_.size()), match_.line});
}

// All the replacements are one step of the undo history, which one Undo takes back whole, however
// many there were.
int ReplacePass::ReplaceAll(CodeEditView& view) {
  if (!Begin(view)) return 0;
  if (!MatchIsSelected(view) && !SearchFrom(view, view.GetCaret())) return 0;
  TextBuffer& buffer = *view.GetBuffer();
  const std::int32_t before = buffer.UndoPosition();
  buffer.BeginUndoGroup(false);
  int count = 0;
  while (currentMatch_) {
    if (!ReplaceMatch(view)) break;
    ++count;
    SearchFrom(view,
               {match_.column + static_cast<std::int32_t>(replaceBytes_.size()), match_.line});
  }
  // A step that recorded nothing closes without telling the view, which would take the step
  // before it for one that just ended.
  buffer.EndUndoGroup(buffer.UndoPosition() != before ? &view : nullptr);
  return count;
}

}  // namespace kavolt::editor
