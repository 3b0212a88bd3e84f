// The indentation rules of the two languages, applied when an undo step of typing ends.
#pragma once

#include <optional>
#include <string_view>

#include "editor/edit/code_edit_view.h"

namespace kavolt::editor {

// Kavolt C: braces, labels and statements after Enter and after typing a brace or a colon.
class CEditView : public CodeEditView {
 public:
  using CodeEditView::CodeEditView;
  int OnUndoStepEnd(Action action, std::string_view text) override;

 private:
  bool AfterEnter();
  bool AfterClosingBrace();
  bool AfterOpeningBrace();
  bool AfterLabelColon();
  std::int32_t NearestNonBlankAbove(std::int32_t line) const;
  void Indent(int mode, std::int32_t referenceLine);
  void Reindent(int mode, std::int32_t referenceLine);
  std::optional<std::int32_t> MatchingBraceLine() const;
};

// Scrivel: a section label typed at the start of a line goes flush left.
class ScriptEditView : public CodeEditView {
 public:
  using CodeEditView::CodeEditView;
  int OnUndoStepEnd(Action action, std::string_view text) override;
};

}  // namespace kavolt::editor
