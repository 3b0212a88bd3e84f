#include "editor/text/text_buffer.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "editor/text/utf8.h"
#include "platform/files.h"

namespace kavolt::editor {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadBlock = 32768;
constexpr std::size_t kWriteBlock = 1 << 20;
constexpr std::string_view kBackupSuffix = ".bak";
constexpr std::string_view kCrLf = "\r\n";

constexpr std::string_view kActionNames[] = {
    "Edit",   "Paste",         "Delete",  "Cut",        "Typing",      "Backspace",
    "Indent", "Drag and Drop", "Replace", "Delete Key", "Auto Indent",
};

std::string Join(const std::vector<std::string>& segments, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) text += separator;
    text += segments[i];
  }
  return text;
}

// The line end that a file uses, from its first line feed in the first block.
LineEnd DetectLineEnd(std::string_view block) {
  const std::size_t feed = block.find('\n');
  if (feed == std::string_view::npos || (feed > 0 && block[feed - 1] == '\r')) {
    return LineEnd::CrLf;
  }
  if (feed + 1 < block.size() && block[feed + 1] == '\r') return LineEnd::LfCr;
  return LineEnd::Lf;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string_view LineEndText(LineEnd kind) {
  switch (kind) {
    case LineEnd::LfCr:
      return "\n\r";
    case LineEnd::Lf:
      return "\n";
    case LineEnd::CrLf:
      break;
  }
  return kCrLf;
}

std::vector<std::string> SplitAtBreaks(std::string_view text) {
  std::vector<std::string> segments;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t cr = text.find('\r', begin);
    if (cr == std::string_view::npos) break;
    segments.emplace_back(text.substr(begin, cr - begin));
    begin = cr + 1;
    if (begin < text.size() && text[begin] == '\n') ++begin;
  }
  segments.emplace_back(text.substr(begin));
  return segments;
}

// --- Lifetime and files ---

// A loaded or new text starts without history: records made on an earlier text (a reload into
// the same buffer) would undo or redo at places that no longer hold what they recorded.
void TextBuffer::StartLoaded(bool readOnly) {
  records_.clear();
  lastGroupStart_ = 0;
  loaded_ = true;
  readOnly_ = readOnly;
  modified_ = false;
  inGroup_ = false;
  groupStartPending_ = false;
  undoPosition_ = 0;
  savedPosition_ = 0;
  ++textChanges_;
  UpdateViews(nullptr, nullptr, kHintReset, 0);
}

bool TextBuffer::InitNew(LineEnd kind) {
  lines_.assign(1, Line{});
  flags_.clear();
  loadedText_.reset();
  lineEnd_ = kind;
  utf8_ = true;
  StartLoaded(false);
  return true;
}

bool TextBuffer::Refuse(const std::string& why) {
  error_ = why;
  return false;
}

bool IsReadOnlyFile(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::access(path.c_str(), W_OK) != 0 && errno != ENOENT;
}

bool TextBuffer::ReadWholeFile(const fs::path& path, std::string& content, bool& readOnly) {
  const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    return Refuse(fmt::format("cannot open {}: {}", path.string(), platform::LastSystemError()));
  }
  struct stat status {};
  if (fstat(file.Get(), &status) != 0) {
    return Refuse(fmt::format("cannot read {}: {}", path.string(), platform::LastSystemError()));
  }
  if (S_ISDIR(status.st_mode)) return Refuse(fmt::format("{} is a folder", path.string()));
  if (!S_ISREG(status.st_mode)) {
    return Refuse(fmt::format("{} is not a regular file", path.string()));
  }
  readOnly = IsReadOnlyFile(path);
  posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  content.resize(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == content.size()) content.resize(content.size() + kReadBlock);
    const ssize_t count = read(file.Get(), content.data() + used, content.size() - used);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      return Refuse(fmt::format("cannot read {}: {}", path.string(), platform::LastSystemError()));
    }
    if (count == 0) break;
    used += static_cast<std::size_t>(count);
  }
  content.resize(used);
  return true;
}

namespace {

// How many times the byte occurs, found by memchr many bytes at a time.
std::size_t CountByte(std::string_view text, char byte) {
  if (text.empty()) return 0;
  const char* const end = text.data() + text.size();
  std::size_t count = 0;
  for (const char* at = text.data();; ++at, ++count) {
    at = static_cast<const char*>(std::memchr(at, byte, static_cast<std::size_t>(end - at)));
    if (at == nullptr) return count;
  }
}

}  // namespace

// The lines of a loaded text, as views into it. Each separator is found by its first byte, which
// memchr finds many bytes at a time, and then checked whole. The records are made room for at
// once, as many as there are line feeds, so that a large file's are not copied as they grow.
std::vector<TextBuffer::Line> TextBuffer::LinesOf(std::string_view content, LineEnd kind) {
  const std::string_view separator = LineEndText(kind);
  std::vector<Line> lines;
  lines.reserve(CountByte(content, '\n') + 1);
  std::size_t begin = 0;
  std::size_t from = 0;
  while (from < content.size()) {
    const void* found =
        std::memchr(content.data() + from, separator.front(), content.size() - from);
    if (found == nullptr) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - content.data());
    from = at + 1;
    if (content.substr(at, separator.size()) != separator) continue;
    lines.push_back(Line::Loaded(content.substr(begin, at - begin), begin));
    begin = from = at + separator.size();
  }
  lines.push_back(Line::Loaded(content.substr(begin), begin));
  return lines;
}

bool TextBuffer::LoadFile(const fs::path& path, int kind) {
  std::string content;
  bool readOnly = false;
  if (!ReadWholeFile(path, content, readOnly)) return false;
  if (kind < 0 || kind > static_cast<int>(LineEnd::Lf)) {
    lineEnd_ = DetectLineEnd(std::string_view(content).substr(0, kReadBlock));
  } else {
    lineEnd_ = static_cast<LineEnd>(kind);
  }
  auto text = std::make_unique<const std::string>(std::move(content));
  lines_ = LinesOf(*text, lineEnd_);
  flags_.clear();
  loadedText_ = std::move(text);
  utf8_ = IsValidUtf8(*loadedText_);
  error_.clear();
  StartLoaded(readOnly);
  return true;
}

fs::path TextBuffer::BackupPath(const fs::path& target) {
  fs::path backup = target;
  backup += kBackupSuffix;
  return backup;
}

// Keeps the old file under the backup name once the new one is written whole, just before it is
// replaced: a second name for the same file where the file system allows it, else a copy, itself
// written in full before it replaces the old backup.
bool TextBuffer::WriteBackup(const fs::path& target) {
  std::error_code failure;
  const fs::path original = fs::canonical(target, failure);
  if (failure) return true;  // Nothing there yet to keep.
  const fs::path backup = BackupPath(target);
  if (unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
  if (link(original.c_str(), backup.c_str()) == 0) return true;
  const auto content = platform::ReadFile(original);
  return content && platform::ReplaceFile(backup, *content);
}

bool TextBuffer::SaveFile(const fs::path& path, int kind, bool markSaved) {
  const LineEnd separatorKind =
      kind < 0 || kind > static_cast<int>(LineEnd::Lf) ? lineEnd_ : static_cast<LineEnd>(kind);
  const std::string_view separator = LineEndText(separatorKind);
  platform::FileReplacement file(path);
  if (rename_ != nullptr) file.SetRenameForTesting(rename_);
  // Whole blocks go out at once; a write per line would cost more than the disk.
  std::string block;
  block.reserve(kWriteBlock + kReadBlock);
  for (std::size_t i = 0; i < lines_.size() && file.IsGood(); ++i) {
    if (i > 0) block += separator;
    block += lines_[i].Text(Loaded());
    if (block.size() >= kWriteBlock) {
      file.Write(block);
      block.clear();
    }
  }
  file.Write(block);
  if (!file.Finish()) {
    return Refuse(fmt::format("cannot save {}: {}", path.string(), platform::LastSystemError()));
  }
  if (keepBackup_ && !WriteBackup(path)) {
    return Refuse(
        fmt::format("cannot keep a backup of {}: {}", path.string(), platform::LastSystemError()));
  }
  if (!file.Commit()) {
    return Refuse(fmt::format("cannot save {}: {}", path.string(), platform::LastSystemError()));
  }
  error_.clear();
  if (markSaved) {
    SetModified(false);
    savedPosition_ = undoPosition_;
  }
  return true;
}

bool TextBuffer::ReloadAsStep(const fs::path& path) {
  TextBuffer file;
  if (!file.LoadFile(path)) return Refuse(file.ErrorText());
  if (IsRangeProtected(0, GetLineCount() - 1)) return Refuse("protected lines cannot be replaced");
  readOnly_ = false;  // the file's state follows the text
  BeginUndoGroup(false);
  const TextPos end = EndOfText();
  if (end != TextPos{}) DeleteTextWithUndo(nullptr, {}, end, Action::Replace);
  if (file.EndOfText() != TextPos{}) {
    InsertSegmentsWithUndo(nullptr, {}, file.GetSegments({}, file.EndOfText()), nullptr,
                           Action::Replace);
  }
  EndUndoGroup(nullptr);
  readOnly_ = file.readOnly_;
  lineEnd_ = file.lineEnd_;
  utf8_ = file.utf8_;
  error_.clear();
  SetModified(false);
  savedPosition_ = undoPosition_;
  return true;
}

void TextBuffer::Clear() {
  lines_.clear();
  lines_.shrink_to_fit();
  flags_.clear();
  flags_.shrink_to_fit();
  loadedText_.reset();
  records_.clear();
  lastGroupStart_ = 0;
  undoPosition_ = 0;
  savedPosition_ = 0;
  loaded_ = false;
}

// --- Views ---

void TextBuffer::AddView(BufferView* view) { views_.push_back(view); }

void TextBuffer::RemoveView(BufferView* view) {
  const auto found = std::find(views_.begin(), views_.end(), view);
  if (found != views_.end()) views_.erase(found);
}

int TextBuffer::UpdateViews(BufferView* sender, const EditHint* hint, int code, int line) {
  int answer = 0;
  // A view may detach itself while it is told; walk a copy.
  const std::vector<BufferView*> views = views_;
  for (BufferView* view : views) answer = view->OnBufferChanged(sender, hint, code, line);
  return answer;
}

// --- Reading ---

std::int32_t TextBuffer::GetLineLength(std::int32_t line) const {
  return static_cast<std::int32_t>(GetLine(line).size());
}

TextPos TextBuffer::EndOfText() const {
  if (lines_.empty()) return {};
  return {GetLineLength(GetLineCount() - 1), GetLineCount() - 1};
}

bool TextBuffer::IsValidRange(TextPos start, TextPos end) const {
  const auto lineExists = [this](std::int32_t line) { return line >= 0 && line < GetLineCount(); };
  if (!lineExists(start.line) || !lineExists(end.line)) return false;
  if (start.column < 0 || start.column > GetLineLength(start.line)) return false;
  if (end.column < 0 || end.column > GetLineLength(end.line)) return false;
  if (end.line < start.line) return false;
  return end.line != start.line || start.column < end.column;
}

std::vector<std::string> TextBuffer::GetSegments(TextPos start, TextPos end) const {
  std::vector<std::string> segments;
  if (!IsValidRange(start, end)) return segments;
  if (start.line == end.line) {
    segments.emplace_back(
        GetLine(start.line).substr(Index(start.column), Index(end.column - start.column)));
    return segments;
  }
  segments.reserve(Index(end.line - start.line + 1));
  segments.emplace_back(GetLine(start.line).substr(Index(start.column)));
  for (std::int32_t line = start.line + 1; line < end.line; ++line) {
    segments.emplace_back(GetLine(line));
  }
  segments.emplace_back(GetLine(end.line).substr(0, Index(end.column)));
  return segments;
}

std::string TextBuffer::GetText(TextPos start, TextPos end, const char* separator) const {
  return Join(GetSegments(start, end), separator != nullptr ? separator : kCrLf);
}

bool TextBuffer::IsTrailByte(std::int32_t line, std::int32_t column) const {
  if (!utf8_ || column <= 0 || column >= GetLineLength(line)) return false;
  return IsContinuationByte(static_cast<unsigned char>(GetLine(line)[Index(column)]));
}

// --- Editing without undo ---

void TextBuffer::NoteModified() {
  if (!modified_) SetModified(true);
}

void TextBuffer::Announce(BufferView* sender, const EditHint& hint, int code, std::int32_t line) {
  if (drag_) drag_ = TextRange{hint.AdjustPosition(drag_->start), hint.AdjustPosition(drag_->end)};
  ++textChanges_;
  UpdateViews(sender, &hint, code, line);
  NoteModified();
}

bool TextBuffer::InsertText(BufferView* sender, TextPos at, std::string_view text, TextPos* end) {
  return InsertSegments(sender, at, SplitAtBreaks(text), end);
}

bool TextBuffer::InsertSegments(BufferView* sender, TextPos at,
                                const std::vector<std::string>& segments, TextPos* end) {
  if (readOnly_ || segments.empty() || at.line < 0 || at.line >= GetLineCount()) return false;
  if (at.column < 0 || at.column > GetLineLength(at.line) || IsProtected(at.line)) return false;
  std::string& first = OwnLine(at.line);
  std::string tail = first.substr(Index(at.column));
  first.resize(Index(at.column));
  first += segments.front();
  if (segments.size() > 1) {
    std::vector<Line> added;
    added.reserve(segments.size() - 1);
    for (std::size_t i = 1; i < segments.size(); ++i) added.emplace_back(segments[i]);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at.line) + 1,
                  std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    InsertFlags(at.line + 1, segments.size() - 1);
  }
  const std::int32_t lastLine = at.line + static_cast<std::int32_t>(segments.size()) - 1;
  std::string& last = OwnLine(lastLine);
  const TextPos stop{static_cast<std::int32_t>(last.size()), lastLine};
  last += tail;
  if (end != nullptr) *end = stop;
  Announce(sender, EditHint(EditHint::Kind::Insertion, at, stop),
           segments.size() > 1 ? kHintLines : kHintLineText, at.line);
  return true;
}

bool TextBuffer::DeleteText(BufferView* sender, TextPos start, TextPos end) {
  if (!IsValidRange(start, end) || readOnly_ || IsRangeProtected(start.line, end.line)) {
    return false;
  }
  std::string& first = OwnLine(start.line);
  int code = kHintLineText;
  if (start.line == end.line) {
    first.erase(Index(start.column), Index(end.column - start.column));
  } else {
    const std::string tail(GetLine(end.line).substr(Index(end.column)));
    first.resize(Index(start.column));
    first += tail;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(start.line) + 1,
                 lines_.begin() + static_cast<std::ptrdiff_t>(end.line) + 1);
    EraseFlags(start.line + 1, end.line);
    code = kHintLines;
  }
  Announce(sender, EditHint(EditHint::Kind::Deletion, start, end), code, start.line);
  return true;
}

// --- Editing with undo ---

bool TextBuffer::BeginUndoGroup(bool merge) {
  inGroup_ = true;
  groupStartPending_ = undoPosition_ == 0 || !merge;
  return groupStartPending_;
}

void TextBuffer::EndUndoGroup(BufferView* sender) {
  if (sender != nullptr && undoPosition_ > 0) {
    groupStartPending_ = true;
    const UndoRecord& last = records_[Index(undoPosition_ - 1)];
    sender->OnUndoStepEnd(last.action, Join(last.segments, kCrLf));
  }
  inGroup_ = false;
}

// The oldest whole steps make room, but never the step that the next record continues.
void TextBuffer::DropOldestSteps() {
  while (RecordCount() >= kUndoLimit) {
    if (lastGroupStart_ == 0 && !groupStartPending_) return;  // one step, and it is open
    std::int32_t next = 1;
    while (next < RecordCount() && !records_[Index(next)].groupStart) ++next;
    records_.erase(records_.begin(), records_.begin() + next);
    droppedRecords_ += next;
    undoPosition_ -= next;
    lastGroupStart_ = std::max(lastGroupStart_ - next, 0);
    if (savedPosition_ >= 0) savedPosition_ = savedPosition_ >= next ? savedPosition_ - next : -1;
  }
}

void TextBuffer::CutRedoTail() {
  if (undoPosition_ >= RecordCount()) return;
  // The redo tail goes; when it held the saved state, that state can no longer be reached.
  if (savedPosition_ > undoPosition_) savedPosition_ = -1;
  records_.resize(Index(undoPosition_));
  lastGroupStart_ = RecordCount() - 1;
  while (lastGroupStart_ > 0 && !records_[Index(lastGroupStart_)].groupStart) --lastGroupStart_;
  lastGroupStart_ = std::max(lastGroupStart_, 0);
}

void TextBuffer::AddUndoRecord(bool insertion, TextPos start, TextPos end, Action action,
                               std::vector<std::string> segments) {
  CutRedoTail();
  DropOldestSteps();
  UndoRecord record{.insertion = insertion,
                    .groupStart = groupStartPending_ || records_.empty(),
                    .start = start,
                    .end = end,
                    .action = action,
                    .segments = std::move(segments)};
  groupStartPending_ = false;
  if (record.groupStart) lastGroupStart_ = RecordCount();
  records_.push_back(std::move(record));
  undoPosition_ = RecordCount();
}

bool TextBuffer::InsertTextWithUndo(BufferView* sender, TextPos at, std::string_view text,
                                    TextPos* end, Action action) {
  return InsertSegmentsWithUndo(sender, at, SplitAtBreaks(text), end, action);
}

bool TextBuffer::InsertSegmentsWithUndo(BufferView* sender, TextPos at,
                                        const std::vector<std::string>& segments, TextPos* end,
                                        Action action) {
  TextPos stop;
  if (!InsertSegments(sender, at, segments, &stop)) return false;
  if (end != nullptr) *end = stop;
  if (stop == at) return true;  // An empty text changes nothing, and leaves nothing to undo.
  const bool opened = !inGroup_;
  if (opened) BeginUndoGroup(false);
  AddUndoRecord(true, at, stop, action, segments);
  if (opened) EndUndoGroup(nullptr);
  return true;
}

bool TextBuffer::DeleteTextWithUndo(BufferView* sender, TextPos start, TextPos end, Action action) {
  std::vector<std::string> segments = GetSegments(start, end);
  if (!DeleteText(sender, start, end)) return false;
  const bool opened = !inGroup_;
  if (opened) BeginUndoGroup(false);
  AddUndoRecord(false, start, end, action, std::move(segments));
  if (opened) EndUndoGroup(nullptr);
  return true;
}

bool TextBuffer::ApplyRecord(const UndoRecord& record, bool reverse, TextPos* caret) {
  const bool insert = record.insertion != reverse;
  TextPos at = record.start;
  if (record.start == record.end) {
    if (caret != nullptr) *caret = at;
    return true;
  }
  const bool done = insert ? InsertSegments(nullptr, record.start, record.segments, &at)
                           : DeleteText(nullptr, record.start, record.end);
  if (done && caret != nullptr) *caret = at;
  return done;
}

void TextBuffer::FollowSavedPosition() {
  if (modified_ && undoPosition_ == savedPosition_) SetModified(false);
  if (!modified_ && undoPosition_ != savedPosition_) SetModified(true);
}

// A step goes back whole or not at all: when a record of it meets a protected line, the records
// already undone are done again, and the history stays as it was.
bool TextBuffer::Undo(TextPos* caret) {
  if (!CanUndo() || readOnly_) return false;
  std::int32_t position = undoPosition_;
  do {
    --position;
    if (!ApplyRecord(records_[Index(position)], true, caret)) {
      for (std::int32_t i = position + 1; i < undoPosition_; ++i) {
        ApplyRecord(records_[Index(i)], false, nullptr);
      }
      FollowSavedPosition();
      return false;
    }
  } while (position > 0 && !records_[Index(position)].groupStart);
  undoPosition_ = position;
  FollowSavedPosition();
  return true;
}

bool TextBuffer::Redo(TextPos* caret) {
  if (!CanRedo() || readOnly_) return false;
  std::int32_t position = undoPosition_;
  do {
    if (!ApplyRecord(records_[Index(position)], false, caret)) {
      for (std::int32_t i = position - 1; i >= undoPosition_; --i) {
        ApplyRecord(records_[Index(i)], true, nullptr);
      }
      FollowSavedPosition();
      return false;
    }
    ++position;
  } while (position < RecordCount() && !records_[Index(position)].groupStart);
  undoPosition_ = position;
  FollowSavedPosition();
  return true;
}

bool TextBuffer::GetActionName(Action action, std::string& name) const {
  const auto code = static_cast<std::size_t>(action);
  if (code >= std::size(kActionNames)) {
    name.clear();
    return false;
  }
  name = kActionNames[code];
  return true;
}

std::int32_t TextBuffer::GetUndoName(std::string& name, std::int32_t position) const {
  name.clear();
  std::int32_t index = (position != 0 ? position : undoPosition_) - 1;
  if (index < 0 || index >= RecordCount()) return 0;
  while (index > 0 && !records_[Index(index)].groupStart) --index;
  GetActionName(records_[Index(index)].action, name);
  return index;
}

void TextBuffer::GetRedoName(std::string& name, std::int32_t position) const {
  name.clear();
  const std::int32_t index = position != 0 ? position : undoPosition_;
  if (index >= 0 && index < RecordCount()) GetActionName(records_[Index(index)].action, name);
}

// --- Line flags ---

void TextBuffer::InsertFlags(std::int32_t at, std::size_t count) {
  if (!flags_.empty()) flags_.insert(flags_.begin() + at, count, 0);
}

void TextBuffer::EraseFlags(std::int32_t first, std::int32_t last) {
  if (!flags_.empty()) flags_.erase(flags_.begin() + first, flags_.begin() + last + 1);
}

// The words of the flags are made when the first line takes one.
void TextBuffer::StoreFlags(std::int32_t line, std::uint32_t flags) {
  if (flags_.empty()) {
    if (flags == 0) return;
    flags_.assign(lines_.size(), 0);
  }
  flags_[Index(line)] = flags;
}

void TextBuffer::SetLineFlag(std::int32_t line, std::uint32_t mask, bool on, bool exclusive) {
  if (SingleFlagIndex(mask) < 0) return;
  if (line == -1) {
    line = FindLineWithFlag(mask);
    if (line < 0) return;
    exclusive = false;
  }
  if (line < 0 || line >= GetLineCount()) return;
  const std::uint32_t old = GetLineFlags(line);
  const std::uint32_t flags = on ? old | mask : old & ~mask;
  if (flags == old) return;
  ++flagChanges_;
  if (exclusive && on) {
    const std::int32_t holder = FindLineWithFlag(mask);
    if (holder >= 0) {
      StoreFlags(holder, GetLineFlags(holder) & ~mask);
      UpdateViews(nullptr, nullptr, kHintLineFlags, holder);
    }
  }
  StoreFlags(line, flags);
  UpdateViews(nullptr, nullptr, kHintLineFlags, line);
}

void TextBuffer::SetFlagOnAllLines(std::uint32_t mask, bool on, bool notify) {
  ++flagChanges_;
  for (std::int32_t line = 0; line < GetLineCount(); ++line) {
    const std::uint32_t flags = GetLineFlags(line);
    StoreFlags(line, on ? flags | mask : flags & ~mask);
    if (notify) UpdateViews(nullptr, nullptr, kHintLineFlags, line);
  }
}

void TextBuffer::SetProtected(std::int32_t line, bool on, bool notify) {
  if (line < 0 || line >= GetLineCount()) return;
  const std::uint32_t flags = GetLineFlags(line);
  StoreFlags(line, on ? flags | kProtected : flags & ~kProtected);
  if (notify) UpdateViews(nullptr, nullptr, kHintLineFlags, line);
}

void TextBuffer::SetProtectedRange(std::int32_t first, std::int32_t last, bool on, bool notify) {
  for (std::int32_t line = first; line <= last; ++line) SetProtected(line, on, notify);
}

bool TextBuffer::IsRangeProtected(std::int32_t first, std::int32_t last) const {
  for (std::int32_t line = std::max(first, 0); line <= last && line < GetLineCount(); ++line) {
    if (IsProtected(line)) return true;
  }
  return false;
}

std::int32_t TextBuffer::FindLineWithFlag(std::uint32_t mask) const {
  return FindLineWithFlag(mask, 0, GetLineCount() - 1);
}

// The first line from `from` towards `to` (either way, both included) with any bit of the mask.
std::int32_t TextBuffer::FindLineWithFlag(std::uint32_t mask, std::int32_t from,
                                          std::int32_t to) const {
  if (flags_.empty()) return -1;  // no line has a flag
  const std::int32_t step = to >= from ? 1 : -1;
  for (std::int32_t line = from; line >= 0 && line < GetLineCount(); line += step) {
    if ((GetLineFlags(line) & mask) != 0) return line;
    if (line == to) break;
  }
  return -1;
}

std::int32_t TextBuffer::FindNextBookmark(std::int32_t line) const {
  return FindLineWithFlag(kUnnamedBookmark, std::max(line, 0), GetLineCount() - 1);
}

std::int32_t TextBuffer::FindPreviousBookmark(std::int32_t line) const {
  return FindLineWithFlag(kUnnamedBookmark, std::min(line, GetLineCount() - 1), 0);
}

}  // namespace kavolt::editor
