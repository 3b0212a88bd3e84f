// The file value, read and written without a buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/nubo/kavolt_c_object.h"
#include "value/builtin/file_handle.h"
#include "value/module.h"

namespace kavolt::value {

// A file that is read and written without a buffer. A failure of input or output is no error of
// the method: it delivers 0, and GetErrorCause tells why.
class CFileValue : public KavoltCObject {
 public:
  // A frame with a name and a mode opens the file.
  explicit CFileValue(const CCallFrame* frame);

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  bool FormatText(std::string& text) const override;

  const FileHandle& Handle() const { return handle_; }
  FileCause LastError() const { return lastError_; }
  // Keeps the cause, if there is one, and answers whether there was none.
  bool Note(FileCause cause);

  // Every method moves bytes through these, so that a stream's buffer is never bypassed.
  virtual bool OpenFile(std::string_view name, OpenMode mode);
  virtual bool Close();
  virtual bool Flush();
  virtual std::optional<std::int32_t> Seek(std::int32_t offset, int whence);
  virtual std::size_t Read(std::span<std::uint8_t> bytes);
  virtual std::size_t Write(std::span<const std::uint8_t> bytes);

 protected:
  // Answers the name if the frame gave one.
  std::string OpenFromFrame(const CCallFrame* frame);
  std::optional<std::int32_t> NotePosition(std::int64_t position);

  FileHandle handle_;

 private:
  FileCause lastError_ = FileCause::None;
  std::string fileName_;
};

// The same through a buffered stream, which can also read and write lines.
class CStdioFileValue final : public CFileValue {
 public:
  explicit CStdioFileValue(const CCallFrame* frame);
  ~CStdioFileValue() override { Close(); }

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  bool OpenFile(std::string_view name, OpenMode mode) override;
  bool Close() override;
  bool Flush() override;
  std::optional<std::int32_t> Seek(std::int32_t offset, int whence) override;
  std::size_t Read(std::span<std::uint8_t> bytes) override;
  std::size_t Write(std::span<const std::uint8_t> bytes) override;

  Error GetPosition(CCallFrame& frame);
  Error WriteLine(CCallFrame& frame);
  Error ReadLine(CCallFrame& frame);

 private:
  // Also forgets that the end was reached, since the file may grow.
  bool NoteStreamError(FileCause cause);

  std::FILE* stream_ = nullptr;
};

// The first checks of a method that needs an open file.
void ExpectOpenFile(const CFileValue& file, const CCallFrame& frame, int argumentCount);

}  // namespace kavolt::value
