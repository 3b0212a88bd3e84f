// What a text view offers the find and replace dialogs: its search state, selecting what was
// found, the quick and repeated finds, and matching brackets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "editor/text/search.h"
#include "editor/text/text_pos.h"

namespace kavolt::editor {

class TextViewCore;

// What the find dialog starts with.
struct FindSetup {
  std::string text;
  std::uint32_t options = 0;  // kMatchCase, kWholeWord, kSearchUp
  TextPos start;
};

// What the replace dialog starts with: with a selection over several lines the replace stays in
// it.
struct ReplaceSetup {
  std::string text;
  std::uint32_t options = 0;
  TextPos caret;
  bool selectionMode = false;
  TextRange selection;
};

class FindSupport {
 public:
  explicit FindSupport(TextViewCore& view) : view_(view) {}

  bool IsSetUp() const { return used_; }
  void Forget() { used_ = false; }
  std::uint32_t Options() const { return options_; }
  bool Found() const { return found_; }
  // Called with each text of a quick find, for the frame's find box history.
  void SetHistorySink(std::function<void(std::string_view)> sink) { history_ = std::move(sink); }

  std::optional<TextPos> Search(std::string_view text, TextPos from, std::uint32_t options,
                                bool wrap) const;
  void SelectFound(TextPos position, std::int32_t length);
  std::string GetSelectedWord() const;
  std::string GetWordAtCaret() const;
  std::optional<std::string> GetWordAtPoint(int x, int y);
  // Where an upward search starts: the selection's start, else the caret.
  TextPos UpwardStart() const;

  void QuickFind(bool up);
  void RepeatFind(bool otherWay);
  FindSetup PrepareFind(std::uint32_t dialogOptions);
  // A search made from a dialog is the one that the repeat commands repeat.
  void Remember(std::string text, std::uint32_t options);
  // Before the replace dialog is shown; FinishReplacePreparation once it is, which selects a
  // selection that the view kept again.
  ReplaceSetup PrepareReplace();
  void FinishReplacePreparation();

  // Brackets.
  int BracketDirection(char byte, TextPos position) const;
  std::int32_t FindMatchingBracketInCode(char byte, int direction, TextPos position);
  // The same search, without selecting anything.
  std::optional<TextPos> LocateMatchInCode(char byte, int direction, TextPos position) const;
  bool IsInCode(TextPos position) const;
  void MatchBracket();

 private:
  std::string ProposedText() const;
  std::optional<TextPos> Walk(char byte, char partner, int direction, TextPos position) const;

  TextViewCore& view_;
  bool used_ = false;
  std::uint32_t options_ = 0;
  std::string lastText_;
  bool found_ = false;
  std::function<void(std::string_view)> history_;
};

}  // namespace kavolt::editor
