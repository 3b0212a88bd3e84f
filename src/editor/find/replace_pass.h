// The replace dialog's work on a view: find next, replace one, and replace all, in the whole text
// or inside a selection. A pass starts at the caret, wraps once, and ends when it comes back to
// its first match or finds nothing more.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editor/text/text_pos.h"
#include "editor/view/find_support.h"

namespace kavolt::editor {

class CodeEditView;

class ReplacePass {
 public:
  enum class Scope { Selection, WholeText };

  ReplacePass(std::string findText, std::string replaceText, std::uint32_t options);
  // Limits the pass to the selection that the view reported.
  void SetSelection(TextRange selection) {
    selection_ = selection;
    scope_ = Scope::Selection;
  }
  const TextRange& Selection() const { return selection_; }

  bool FindNext(CodeEditView& view);
  bool Replace(CodeEditView& view);
  int ReplaceAll(CodeEditView& view);
  bool HasMatch() const { return currentMatch_; }

 private:
  bool Begin(CodeEditView& view);
  bool SearchFrom(CodeEditView& view, TextPos from);
  std::optional<TextPos> SearchOnce(CodeEditView& view, TextPos from) const;
  bool TakeHit(CodeEditView& view, TextPos hit);
  bool MatchIsSelected(const CodeEditView& view) const;
  bool ReplaceMatch(CodeEditView& view);
  void EndPass();
  TextPos MatchEnd() const;

  std::string find_;  // as the dialog gives them
  std::string replace_;
  std::string findBytes_;  // as the view's text holds them
  std::string replaceBytes_;
  std::uint32_t options_;
  Scope scope_ = Scope::WholeText;
  TextRange selection_;
  bool currentMatch_ = false;
  TextPos match_;
  TextPos running_;
  TextPos start_;
  std::optional<TextPos> firstMatch_;
  std::int32_t lengthDifference_ = 0;
};

}  // namespace kavolt::editor
