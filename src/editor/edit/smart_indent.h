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

 protected:
  std::int32_t NearestNonBlankAbove(std::int32_t line) const;

 private:
  bool AfterEnter();
  bool AfterClosingBrace();
  bool AfterOpeningBrace();
  bool AfterLabelColon();
  void Indent(int mode, std::int32_t referenceLine);
  void Reindent(int mode, std::int32_t referenceLine);
  std::optional<std::int32_t> MatchingBraceLine() const;
};

// Scrivel: a section label typed at the start of a line goes flush left, and the lines under it
// start where it does; braces, statements and labels indent by the rules of Kavolt C.
class ScriptEditView : public CEditView {
 public:
  using CEditView::CEditView;
  int OnUndoStepEnd(Action action, std::string_view text) override;
};

}  // namespace kavolt::editor
