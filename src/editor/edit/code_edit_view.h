// The view that changes text: typing in insert and overwrite mode, Enter, Delete, Backspace, Tab
// and Shift+Tab on lines and blocks, cut and paste, drops, undo and redo, and indentation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/view/key_bindings.h"
#include "editor/view/text_view_core.h"

namespace kavolt::editor {

// What happens to the caret and the selection after an edit, at R: the end of an insertion or
// the start of a deletion.
enum Placement : std::uint32_t {
  kSetAnchor = 0x1,
  kSetSelection = 0x2,
  kPlaceCaret = 0x4,
  kScrollIntoView = 0x8,
  kSelectInserted = 0x10,
  kNoSender = 0x20,
  kPlacementOnly = 0x40,
  kPlaceCollapsed = 15,
  kPlaceSelected = 31,
  kPlaceWithoutSender = 47,
  kOnlyPlace = 79,
};

// Text offered to a drop. Text from our own drag carries its lines exactly.
struct DropText {
  std::string text;
  bool fromEditor = false;
};

class CodeEditView : public TextViewCore {
 public:
  explicit CodeEditView(Surface& surface) : TextViewCore(surface) {}

  void ResetView() override;
  bool CanEdit() const { return buffer_ != nullptr && !buffer_->IsReadOnly(); }
  void SetAutoIndent(bool on) { autoIndent_ = on; }
  // Called after the buffer's reset hint put the view's defaults back (tab size, automatic
  // indentation), so that the window's options hold again.
  void SetResetListener(std::function<void(CodeEditView&)> listener) {
    onReset_ = std::move(listener);
  }
  bool IsOverwrite() const { return overwrite_; }
  bool IsAutoIndentOn() const { return autoIndent_; }

  // The editing operations.
  bool InsertAt(TextPos at, std::string_view text, Action action, std::uint32_t placement);
  bool InsertSegmentsAt(TextPos at, const std::vector<std::string>& segments, Action action,
                        std::uint32_t placement);
  bool DeleteRangeAt(TextPos start, TextPos end, Action action, std::uint32_t placement);
  bool DeleteSelection();
  bool ReplaceSelection(std::string_view text);

  // Input. A character is a Unicode character from the keyboard; 13 is Enter.
  void OnCharacter(char32_t character);
  // A key that the key table binds runs its command; Enter without Control breaks the line.
  // False for a key that is neither, which the window then treats as text or passes on.
  bool OnKey(KeyChord chord);
  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
  std::string UndoMenuText(bool redo = false) const;
  // The text of a status-bar indicator: position, line-end kind, overwrite, read-only; empty for
  // one that is off, for the one that is always disabled, and for any other id.
  std::string IndicatorText(int id) const;

  // Drops from any view or program. A drop held within a few pixels of an edge of the view
  // scrolls it that way, a line or a column at each beat of the drag-scroll timer, until it moves
  // away from the edge, leaves or lands.
  DropEffect OnDragEnter(Point point, bool hasText, KeyState keys);
  DropEffect OnDragOver(Point point, bool hasText, KeyState keys);
  void OnDragLeave();
  DropEffect OnDragScroll(Point point, KeyState keys);
  DropEffect OnDrop(Point point, const std::optional<DropText>& data, KeyState keys);
  // The exact lines of the drag that this process runs, if any.
  static const std::vector<std::string>* ActiveDrag();

  // Indentation helpers, on which the source views build their own rules.
  int GetIndent(std::int32_t line, std::string& indent) const;
  TextPos IndentLike(int mode, std::int32_t referenceLine);
  bool IsBlankLine(std::int32_t line) const;
  std::int32_t FirstNonBlank(std::int32_t line) const;
  int DeleteLeadingBlanks(std::int32_t line);
  std::string GetFirstToken(std::int32_t line) const;
  bool CaretLineStartsWith(std::string_view token) const;
  char GetLastCodeChar(std::int32_t line) const;

  void OnTimer(int id) override;
  int OnUndoStepEnd(Action action, std::string_view text) override;
  int OnBufferChanged(BufferView* sender, const EditHint* hint, int code, int line) override;
  void SaveReplaceSelection(TextRange range) override { replaceSelection_ = range; }
  void EndReplaceSelection() override;
  const std::optional<TextRange>& ReplaceSelectionKept() const { return replaceSelection_; }

 protected:
  DropEffect OfferDrag(std::string_view text) override;
  void OnDragDone(DropEffect effect) override;

 private:
  void Place(TextPos start, TextPos result, std::uint32_t placement);
  void TypeBytes(const std::string& bytes);
  void Enter();
  void DeleteForward();
  void Backspace();
  void Tab();
  void BackTab();
  void Cut();
  void Paste();
  void UndoOrRedo(bool redo);
  struct Block {
    std::int32_t first;
    std::int32_t last;
  };
  Block SelectBlock();
  bool SpansLines() const;
  void ShowDropCaret(Point point);
  void HideDropCaret();
  // The edges of the view within a few pixels of the point, which a drop held there scrolls to.
  struct DragScrollEdges {
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    bool Any() const { return top || bottom || left || right; }
  };
  DragScrollEdges DragScrollEdgesAt(Point point);
  void FollowDragScroll(Point point, KeyState keys);
  void StopDragScroll();
  bool EditRefused();

  bool overwrite_ = false;
  bool autoIndent_ = true;
  std::function<void(CodeEditView&)> onReset_;
  bool dropCaretShown_ = false;
  TextPos savedCaret_;
  // Where a drop held at an edge of the view is, while the drag-scroll timer runs.
  struct HeldDrop {
    Point point;
    KeyState keys;
  };
  std::optional<HeldDrop> heldDrop_;
  std::optional<TextRange> replaceSelection_;
};

}  // namespace kavolt::editor
