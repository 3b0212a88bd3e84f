#include "value/builtin/file_value.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "platform/files.h"

namespace kavolt::value {
namespace {

// The memory of the data argument, for the length of one transfer.
class LockedData {
 public:
  LockedData(const CCallFrame& frame, std::int64_t size) : data_(frame.GetArgObject(0)) {
    Require(size >= 0 && size <= std::numeric_limits<std::int32_t>::max(), Error::Failed);
    if (size == 0) return;
    void* address = nullptr;
    Check(data_.object->LockElement(address, static_cast<std::int32_t>(size), data_.subscript));
    Require(address != nullptr, Error::NoTarget);
    bytes_ = {static_cast<std::uint8_t*>(address), static_cast<std::size_t>(size)};
  }
  LockedData(const LockedData&) = delete;
  LockedData& operator=(const LockedData&) = delete;
  ~LockedData() {
    if (!bytes_.empty()) data_.object->UnlockElement(data_.subscript);
  }

  std::span<std::uint8_t> Bytes() const { return bytes_; }

 private:
  ObjectRef data_;
  std::span<std::uint8_t> bytes_;
};

// Goes on after an interruption or a part, until all is moved, the file ends or a call fails.
template <class Byte, class Call>
std::size_t MoveAll(CFileValue& file, std::span<Byte> bytes, Call call) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t moved = call(file.Handle().Descriptor(), &bytes[done], bytes.size() - done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0) file.Note(LastSystemCause());
    if (moved <= 0) break;
    done += moved;
  }
  return done;
}

void ReverseEach(std::span<std::uint8_t> bytes, std::size_t size) {
  for (; bytes.size() >= size; bytes = bytes.subspan(size)) std::ranges::reverse(bytes.first(size));
}

std::filesystem::path PathArg(const CCallFrame& frame, int i) {
  return platform::PathFromText(frame.GetArgText(i));
}

Error DeliverCount(const CCallFrame& frame, std::size_t count) {
  return frame.SetReturnInt(static_cast<std::int32_t>(count));
}

Error DeliverOutcome(CFileValue& self, const CCallFrame& frame, int systemResult) {
  return frame.SetReturnInt(self.Note(systemResult == 0 ? FileCause::None : LastSystemCause()));
}

Error Open(CFileValue& self, CCallFrame& frame) {
  frame.ExpectArgs(2);
  const std::string name = frame.GetArgText(0);
  const bool opened = self.OpenFile(name, {static_cast<std::uint32_t>(frame.GetArgInt(1))});
  return frame.HasReturnSlot() ? frame.SetReturnInt(opened) : Error::None;
}

template <bool (CFileValue::*kAction)()>
Error Perform(CFileValue& self, CCallFrame& frame) {
  frame.ExpectArgs(0);
  return frame.SetReturnInt((self.*kAction)());
}

Error Seek(CFileValue& self, CCallFrame& frame) {
  static constexpr int kStartingPoints[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  ExpectOpenFile(self, frame, 2);
  const std::int32_t offset = frame.GetArgInt(0);
  const std::int32_t from = frame.GetArgInt(1);
  if (from < 0 || from >= std::ssize(kStartingPoints)) return frame.SetReturnInt(0);
  return frame.SetReturnInt(self.Seek(offset, kStartingPoints[from]).value_or(0));
}

Error SeekToBegin(CFileValue& self, CCallFrame& frame) {
  ExpectOpenFile(self, frame, 0);
  self.Seek(0, SEEK_SET);
  return Error::None;
}

template <int kWhence>
Error PositionAt(CFileValue& self, CCallFrame& frame) {
  ExpectOpenFile(self, frame, 0);
  return frame.SetReturnInt(self.Seek(0, kWhence).value_or(0));
}

Error GetLength(CFileValue& self, CCallFrame& frame) {
  ExpectOpenFile(self, frame, 0);
  const std::optional<std::int32_t> position = self.Seek(0, SEEK_CUR);
  if (!position) return frame.SetReturnInt(0);
  const std::optional<std::int32_t> length = self.Seek(0, SEEK_END);
  return frame.SetReturnInt(self.Seek(*position, SEEK_SET) ? length.value_or(0) : 0);
}

Error Write(CFileValue& self, CCallFrame& frame) {
  ExpectOpenFile(self, frame, 2);
  const std::int32_t count = frame.GetArgInt(1);
  const std::size_t written = self.Write(LockedData(frame, count).Bytes());
  return DeliverCount(frame, std::cmp_equal(written, count) ? written : 0);
}

Error Read(CFileValue& self, CCallFrame& frame) {
  ExpectOpenFile(self, frame, 2);
  const std::size_t read = self.Read(LockedData(frame, frame.GetArgInt(1)).Bytes());
  return DeliverCount(frame, read);
}

std::size_t ReadElements(CFileValue& self, std::span<std::uint8_t> bytes, std::size_t size,
                         bool native) {
  const std::size_t read = self.Read(bytes);
  if (!native) ReverseEach(bytes.first(read), size);
  return read;
}

std::size_t WriteElements(CFileValue& self, std::span<std::uint8_t> bytes, std::size_t size,
                          bool native) {
  if (!native) ReverseEach(bytes, size);
  const std::size_t written = self.Write(bytes);
  if (!native) ReverseEach(bytes, size);
  return written;
}

// The arguments are the data, the size of an element, the count and whether the order is native.
template <auto kMove, std::int32_t... kSizes>
Error MoveElements(CFileValue& self, CCallFrame& frame) {
  ExpectOpenFile(self, frame, 4);
  const std::int32_t size = frame.GetArgInt(1);
  const std::int64_t count = frame.GetArgInt(2);
  const bool native = frame.GetArgInt(3) != 0;
  if (((size != kSizes) && ...)) return frame.SetReturnInt(0);
  const std::size_t moved = kMove(self, LockedData(frame, size * count).Bytes(), size, native);
  return DeliverCount(frame, moved / size);
}

Error GetErrorCause(CFileValue& self, CCallFrame& frame) {
  frame.ExpectArgs(0);
  return frame.SetReturnInt(static_cast<std::int32_t>(self.LastError()));
}

// An existing file is never replaced.
Error Rename(CFileValue& self, CCallFrame& frame) {
  frame.ExpectArgs(2);
  const std::filesystem::path from = PathArg(frame, 0);
  const std::filesystem::path to = PathArg(frame, 1);
  int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  // Some file systems lack the flag.
  if (result != 0 && errno == EINVAL) {
    errno = EEXIST;
    if (::access(to.c_str(), F_OK) != 0) result = std::rename(from.c_str(), to.c_str());
  }
  return DeliverOutcome(self, frame, result);
}

Error Remove(CFileValue& self, CCallFrame& frame) {
  frame.ExpectArgs(1);
  const std::filesystem::path path = PathArg(frame, 0);
  return DeliverOutcome(self, frame, ::unlink(path.c_str()));
}

Error GetHandle(CFileValue& self, CCallFrame& frame) {
  frame.ExpectArgs(0);
  return frame.SetReturnInt(self.Handle().IsOpen() ? self.Handle().Descriptor() : 0);
}

Error IsOpen(CFileValue& self, CCallFrame& frame) {
  frame.ExpectArgs(0);
  return frame.SetReturnInt(self.Handle().IsOpen());
}

constexpr MethodEntry kEntries[] = {
    Method<Open>("Open"),
    Method<Perform<&CFileValue::Close>>("Close"),
    Method<Seek>("Seek"),
    Method<SeekToBegin>("SeekToBegin"),
    Method<PositionAt<SEEK_END>>("SeekToEnd"),
    Method<Write>("Write"),
    Method<Read>("Read"),
    Method<PositionAt<SEEK_CUR>>("GetPosition"),
    Method<GetErrorCause>("GetErrorCause"),
    Method<Rename>("Rename"),
    Method<Remove>("Remove"),
    Method<Perform<&CFileValue::Flush>>("Flush"),
    Method<GetHandle>("GetHandle"),
    Method<MoveElements<ReadElements, 1, 2, 4>>("ReadIntegers"),
    Method<MoveElements<WriteElements, 1, 2, 4>>("WriteIntegers"),
    Method<MoveElements<ReadElements, 4, 8>>("ReadReals"),
    Method<MoveElements<WriteElements, 4, 8>>("WriteReals"),
    Method<IsOpen>("IsOpen"),
    Method<GetLength>("GetLength"),
};

}  // namespace

constinit const MemberTable CFileValue::kMembers{kEntries, &KavoltCObject::kMembers};

void ExpectOpenFile(const CFileValue& file, const CCallFrame& frame, int argumentCount) {
  frame.ExpectArgs(argumentCount);
  Require(file.Handle().IsOpen(), Error::NotOpen);
}

CFileValue::CFileValue(const CCallFrame* frame) : KavoltCObject(type::kFile) {
  fileName_ = OpenFromFrame(frame);
}

std::string CFileValue::OpenFromFrame(const CCallFrame* frame) {
  if (frame == nullptr || frame->GetArgCount() != 2) return {};
  const std::optional<std::string> name = frame->TryArgText(0);
  const std::optional<std::int32_t> mode = frame->TryArgInt(1);
  if (name && mode) OpenFile(*name, {static_cast<std::uint32_t>(*mode)});
  return name.value_or("");
}

bool CFileValue::FormatText(std::string& text) const {
  text = fileName_ + (handle_.IsOpen() ? " (open)" : " (closed)");
  return true;
}

bool CFileValue::Note(FileCause cause) {
  if (cause != FileCause::None) lastError_ = cause;
  return cause == FileCause::None;
}

// Scripts have 32 bits for a position.
std::optional<std::int32_t> CFileValue::NotePosition(std::int64_t position) {
  if (position >= 0 && position <= std::numeric_limits<std::int32_t>::max()) return position;
  Note(FileCause::BadSeek);
  return std::nullopt;
}

bool CFileValue::OpenFile(std::string_view name, OpenMode mode) {
  if (handle_.IsOpen()) Close();
  return Note(handle_.Open(platform::PathFromText(name), mode));
}

bool CFileValue::Close() {
  fileName_.clear();
  return Note(handle_.Close());
}

bool CFileValue::Flush() {
  // EINVAL: a pipe or a device, which has nothing to flush.
  return ::fsync(handle_.Descriptor()) == 0 || errno == EINVAL || Note(LastSystemCause());
}

std::optional<std::int32_t> CFileValue::Seek(std::int32_t offset, int whence) {
  return NotePosition(::lseek(handle_.Descriptor(), offset, whence));
}

std::size_t CFileValue::Read(std::span<std::uint8_t> bytes) {
  if (bytes.empty() || handle_.Mode().Reads()) return MoveAll(*this, bytes, ::read);
  Note(FileCause::AccessDenied);
  return 0;
}

std::size_t CFileValue::Write(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || handle_.Mode().Writes()) return MoveAll(*this, bytes, ::write);
  Note(FileCause::AccessDenied);
  return 0;
}

}  // namespace kavolt::value
