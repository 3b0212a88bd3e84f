// The text of one source document: its lines with their flags, undo and redo, the line-end kind,
// and the views that show it. Every change goes through here and is announced to every view.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/text/hints.h"
#include "editor/text/line_flags.h"
#include "editor/text/text_pos.h"

namespace kavolt::editor {

enum class LineEnd : std::int32_t { CrLf = 0, LfCr = 1, Lf = 2 };
inline constexpr int kOwnLineEnd = -1;  // LoadFile detects, SaveFile uses the buffer's own

std::string_view LineEndText(LineEnd kind);

// The action that an undo step is named after.
enum class Action : std::int32_t {
  None = 0,
  Paste = 1,
  DeleteSelection = 2,
  Cut = 3,
  Typing = 4,
  Backspace = 5,
  Indent = 6,
  DragDrop = 7,
  Replace = 8,
  Delete = 9,
  AutoIndent = 10,
};

// Whether the file cannot be written: as the system answers for this process (a read-only mount,
// a folder or file it may not write), or as the file's mode says for everyone, which the superuser
// alone would pass.
bool IsReadOnlyFile(const std::filesystem::path& path);

class TextBuffer;

// What a view of the buffer implements. The sender is the view that made the change, or null.
class BufferView {
 public:
  virtual ~BufferView() = default;
  virtual int OnBufferChanged(BufferView* sender, const EditHint* hint, int code, int line) = 0;
  // Called on the sender when an undo step closes, with the last record's action and text.
  virtual int OnUndoStepEnd(Action /*action*/, std::string_view /*text*/) { return 0; }
};

// Splits text at line breaks as the buffer does: a CR, or a CR and the LF after it, breaks a line;
// a lone LF is an ordinary byte. The result holds one segment more than there are breaks.
std::vector<std::string> SplitAtBreaks(std::string_view text);

class TextBuffer {
 public:
  static constexpr int kUndoLimit = 1024;

  using RenameFunction = int (*)(const char* from, const char* to);

  TextBuffer() = default;
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  virtual ~TextBuffer() = default;

  // Lifetime and files.
  bool InitNew(LineEnd kind = LineEnd::CrLf);
  // The kind is a LineEnd or kOwnLineEnd. On failure ErrorText says why and the lines are kept.
  bool LoadFile(const std::filesystem::path& path, int kind = kOwnLineEnd);
  bool SaveFile(const std::filesystem::path& path, int kind = kOwnLineEnd, bool markSaved = true);
  // Loads the file again in place of the text as one step that Undo takes back, so that edits
  // which the file's text replaces are not lost; the loaded text counts as saved. False, changing
  // nothing, when the file cannot be read or a protected line stands in the way.
  bool ReloadAsStep(const std::filesystem::path& path);
  void Clear();
  const std::string& ErrorText() const { return error_; }
  void SetKeepBackup(bool on) { keepBackup_ = on; }
  static std::filesystem::path BackupPath(const std::filesystem::path& target);
  // Lets a test make the final rename of a save fail.
  void SetRenameForTesting(RenameFunction rename) { rename_ = rename; }

  // Views.
  void AddView(BufferView* view);
  void RemoveView(BufferView* view);
  int UpdateViews(BufferView* sender, const EditHint* hint, int code, int line);

  // Reading. Line indices are not checked; callers pass valid ones.
  std::int32_t GetLineCount() const { return static_cast<std::int32_t>(lines_.size()); }
  std::int32_t GetLineLength(std::int32_t line) const;
  std::string_view GetLine(std::int32_t line) const { return lines_[Index(line)].Text(Loaded()); }
  std::uint32_t GetLineFlags(std::int32_t line) const {
    return flags_.empty() ? 0 : flags_[Index(line)];
  }
  LineEnd GetLineEndKind() const { return lineEnd_; }
  bool IsLoaded() const { return loaded_; }
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on) { readOnly_ = on; }
  bool IsModified() const { return modified_; }
  virtual void SetModified(bool on) { modified_ = on; }
  // Counts the changes of the text, each edit, undo, load and reload: while it stays, the text is
  // the one it was.
  std::uint64_t TextChanges() const { return textChanges_; }
  void SetPrintPreview(bool on) { printPreview_ = on; }
  bool IsPrintPreview() const { return printPreview_; }
  TextPos EndOfText() const;

  bool IsValidRange(TextPos start, TextPos end) const;
  // The range's text, lines joined by the separator ("\r\n" when null); empty for a bad range.
  std::string GetText(TextPos start, TextPos end, const char* separator = nullptr) const;
  // The range's lines exactly as they stand, without joining; empty for a bad range.
  std::vector<std::string> GetSegments(TextPos start, TextPos end) const;

  // A text that is valid UTF-8 shows one character a cell; any other is shown a byte a cell.
  bool IsUtf8() const { return utf8_; }
  // Whether the byte at the column continues a character that began further left.
  bool IsTrailByte(std::int32_t line, std::int32_t column) const;

  // Editing without undo. The text is split at line breaks as SplitAtBreaks does.
  bool InsertText(BufferView* sender, TextPos at, std::string_view text, TextPos* end);
  bool InsertSegments(BufferView* sender, TextPos at, const std::vector<std::string>& segments,
                      TextPos* end);
  bool DeleteText(BufferView* sender, TextPos start, TextPos end);

  // Editing with undo.
  bool InsertTextWithUndo(BufferView* sender, TextPos at, std::string_view text, TextPos* end,
                          Action action);
  bool InsertSegmentsWithUndo(BufferView* sender, TextPos at,
                              const std::vector<std::string>& segments, TextPos* end,
                              Action action);
  bool DeleteTextWithUndo(BufferView* sender, TextPos start, TextPos end, Action action);
  bool BeginUndoGroup(bool merge);
  void EndUndoGroup(BufferView* sender);
  bool CanUndo() const { return undoPosition_ > 0; }
  bool CanRedo() const { return undoPosition_ < RecordCount(); }
  // False, changing nothing, when the step would touch a protected line.
  bool Undo(TextPos* caret);
  bool Redo(TextPos* caret);
  // The index where the step before the position (the undo position when 0) begins, and its name.
  std::int32_t GetUndoName(std::string& name, std::int32_t position = 0) const;
  void GetRedoName(std::string& name, std::int32_t position = 0) const;
  virtual bool GetActionName(Action action, std::string& name) const;
  std::int32_t RecordCount() const { return static_cast<std::int32_t>(records_.size()); }
  std::int32_t UndoPosition() const { return undoPosition_; }
  // How many records the undo limit has dropped since the buffer was made.
  std::int64_t DroppedRecordCount() const { return droppedRecords_; }

  // The text being dragged out of any view of this buffer; it follows every edit, so that a drop
  // into it is recognised from any pane and the moved text is found when the drag ends.
  void BeginDrag(TextRange range) { drag_ = range; }
  void EndDrag() { drag_.reset(); }
  const std::optional<TextRange>& DragRange() const { return drag_; }

  // Line flags. A single-flag mask must have exactly one bit; any other does nothing.
  void SetLineFlag(std::int32_t line, std::uint32_t mask, bool on, bool exclusive);
  void SetFlagOnAllLines(std::uint32_t mask, bool on, bool notify);
  void SetProtected(std::int32_t line, bool on, bool notify);
  void SetProtectedRange(std::int32_t first, std::int32_t last, bool on, bool notify);
  bool IsProtected(std::int32_t line) const { return (GetLineFlags(line) & kProtected) != 0; }
  bool IsRangeProtected(std::int32_t first, std::int32_t last) const;
  std::int32_t FindLineWithFlag(std::uint32_t mask) const;
  std::int32_t FindLineWithFlag(std::uint32_t mask, std::int32_t from, std::int32_t to) const;
  std::int32_t FindNextBookmark(std::int32_t line) const;
  std::int32_t FindPreviousBookmark(std::int32_t line) const;
  // Counts the flags set or cleared in any buffer: while it stays, no line took a flag, and what
  // was found by flag holds.
  static std::uint64_t FlagChanges() { return flagChanges_; }

 private:
  // A loaded line reads its bytes in the file's text, which the buffer keeps whole, so that a
  // file of many lines costs no block a line and a record of one word: the line's offset in the
  // text and its size, or, once a change gives the line bytes of its own, a pointer to them. A
  // pointer is aligned, so the lowest bit tells the two apart. The flags are kept beside the
  // records, and only once a line has one.
  class Line {
   public:
    Line() = default;
    explicit Line(std::string text)
        : word_(reinterpret_cast<Word>(new std::string(std::move(text)))) {}
    Line(const Line& other) : word_(other.word_) {
      if (other.Owned()) word_ = reinterpret_cast<Word>(new std::string(*other.OwnText()));
    }
    Line(Line&& other) noexcept : word_(std::exchange(other.word_, kEmpty)) {}
    Line& operator=(Line other) noexcept {
      std::swap(word_, other.word_);
      return *this;
    }
    ~Line() {
      if (Owned()) delete OwnText();
    }

    // A line that starts beyond what the record's offset can reach, or is as long as its size
    // can get, takes bytes of its own at once.
    static Line Loaded(std::string_view text, std::size_t offset) {
      if (offset > kLargestOffset || text.size() > kLargestSize) return Line(std::string(text));
      Line line;
      line.word_ = static_cast<Word>(offset) << kOffsetShift | static_cast<Word>(text.size()) << 1 |
                   kLoadedBit;
      return line;
    }
    // The bytes of the line, a loaded one's in `loaded`, the text that it was loaded from.
    std::string_view Text(const char* loaded) const {
      if (Owned()) return *OwnText();
      const std::size_t size = (word_ & kSizeMask) >> 1;
      if (size == 0) return {};
      return {loaded + (word_ >> kOffsetShift), size};
    }
    std::string& Own(const char* loaded) {
      if (!Owned()) word_ = reinterpret_cast<Word>(new std::string(Text(loaded)));
      return *OwnText();
    }

   private:
    using Word = std::uintptr_t;
    static_assert(sizeof(Word) == sizeof(std::uint64_t), "a record holds an offset and a size");
    static constexpr Word kLoadedBit = 1;
    static constexpr int kOffsetShift = 32;
    static constexpr Word kSizeMask = (Word{1} << kOffsetShift) - 1 - kLoadedBit;
    static constexpr Word kEmpty = kLoadedBit;
    static constexpr std::size_t kLargestOffset = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::size_t kLargestSize = std::numeric_limits<std::int32_t>::max();

    bool Owned() const { return (word_ & kLoadedBit) == 0; }
    std::string* OwnText() const { return reinterpret_cast<std::string*>(word_); }

    Word word_ = kEmpty;
  };

  struct UndoRecord {
    bool insertion = false;
    bool groupStart = false;
    TextPos start;
    TextPos end;
    Action action = Action::None;
    std::vector<std::string> segments;  // the text's lines, exactly; one more than its breaks
  };

  static inline std::uint64_t flagChanges_ = 0;
  std::uint64_t textChanges_ = 0;

  static std::size_t Index(std::int32_t i) { return static_cast<std::size_t>(i); }
  const char* Loaded() const { return loadedText_ ? loadedText_->data() : nullptr; }
  std::string& OwnLine(std::int32_t line) { return lines_[Index(line)].Own(Loaded()); }
  // Keeps the flags in step with lines added and removed, and stores a line's flags.
  void InsertFlags(std::int32_t at, std::size_t count);
  void EraseFlags(std::int32_t first, std::int32_t last);
  void StoreFlags(std::int32_t line, std::uint32_t flags);
  void StartLoaded(bool readOnly);
  bool ReadWholeFile(const std::filesystem::path& path, std::string& content, bool& readOnly);
  static std::vector<Line> LinesOf(std::string_view content, LineEnd kind);
  bool WriteBackup(const std::filesystem::path& target);
  bool Refuse(const std::string& why);
  void NoteModified();
  void AddUndoRecord(bool insertion, TextPos start, TextPos end, Action action,
                     std::vector<std::string> segments);
  void DropOldestSteps();
  void CutRedoTail();
  bool ApplyRecord(const UndoRecord& record, bool reverse, TextPos* caret);
  void FollowSavedPosition();
  void Announce(BufferView* sender, const EditHint& hint, int code, std::int32_t line);

  std::vector<Line> lines_;
  std::vector<std::uint32_t> flags_;  // empty while no line has a flag, else one word a line
  // The text of the file last loaded, which the loaded lines read; it never moves while they do.
  std::unique_ptr<const std::string> loadedText_;
  std::vector<UndoRecord> records_;
  std::vector<BufferView*> views_;
  std::string error_;
  std::optional<TextRange> drag_;
  RenameFunction rename_ = nullptr;
  LineEnd lineEnd_ = LineEnd::CrLf;
  std::int32_t undoPosition_ = 0;
  std::int32_t lastGroupStart_ = 0;  // where the last step begins
  std::int64_t droppedRecords_ = 0;
  std::int32_t savedPosition_ = 0;  // -1 once the saved state has been dropped from the history
  bool loaded_ = false;
  bool readOnly_ = false;
  bool modified_ = false;
  bool keepBackup_ = false;
  bool printPreview_ = false;
  bool utf8_ = true;
  bool inGroup_ = false;
  bool groupStartPending_ = false;
};

}  // namespace kavolt::editor
