// The file layer: positioned reads and writes, and the causes for which they fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_cause.h"
#include "platform/open_files.h"

namespace kavolt::file {

class FileFault : public std::runtime_error {
 public:
  FileFault(platform::FileCause why, const std::string& words)
      : std::runtime_error(words), cause(why) {}

  // From errno. The words are "cannot <action> <path>: <the system's reason>".
  static FileFault Last(std::string_view action, const std::filesystem::path& path);

  platform::FileCause cause;  // scripts see it in SYSERR
};

enum class OpenMode : std::int32_t { Read = 0, Write = 1, ReadWrite = 2 };

// A file that keeps its own position, so that small reads and short jumps cost no system call.
// Writes are not held back: the call that writes is the one that learns of a full disk. Every
// failure is a FileFault.
class BufferedFile {
 public:
  // Positions stay below this and distances within it, so that their sums cannot overflow.
  static constexpr std::int64_t kFarthest = std::int64_t{1} << 61;

  BufferedFile() = default;
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;
  ~BufferedFile();

  // Never truncates. A file that is open for writing is locked against other writers, those of
  // other programs and of the other file layer of this one.
  void Open(const std::filesystem::path& path, OpenMode mode, bool create = false);
  void Close();

  const std::filesystem::path& Path() const { return path_; }  // absolute
  OpenMode Mode() const { return mode_; }

  std::int64_t Length() const;
  std::int64_t Position() const;

  // Both may go past the end. After Seek, reads see what other programs have written since.
  void Seek(std::int64_t position);
  void Skip(std::int64_t distance);

  std::optional<char> Get() {
    const std::string_view ahead = Peek();
    if (ahead.empty()) return std::nullopt;
    ++position_;
    return ahead.front();
  }

  // The number of bytes read, which is short only at the end of the file.
  std::size_t Read(std::span<char> bytes);

  // The next line without its LF or CR LF. False at the end of the file.
  bool ReadLine(std::string& line);

  // As ReadLine, but a line that lies whole in the buffer is not copied: it is seen there, and
  // only a line across the buffer's end is gathered in `spill`. The view lasts until the next read.
  std::optional<std::string_view> NextLine(std::string& spill);

  void Write(std::string_view bytes);

 private:
  // Some of the bytes at the position; none at the end of the file.
  std::string_view Peek() {
    const auto offset = static_cast<std::uint64_t>(position_ - bufferStart_);
    if (offset >= buffered_ || writesSeen_ != writeCount_) return Refill();
    return {buffer_.data() + offset, buffered_ - offset};
  }

  std::string_view Refill();
  void MoveTo(std::int64_t position);
  void RequireOpen(std::string_view action) const;

  // A script may write a file through one handle and read it through another, so every write
  // makes every buffer stale.
  static inline std::uint64_t writeCount_ = 0;

  int descriptor_ = -1;
  std::optional<platform::WriterClaim> writer_;
  std::filesystem::path path_;
  OpenMode mode_ = OpenMode::Read;
  std::int64_t position_ = 0;

  std::vector<char> buffer_;
  std::int64_t bufferStart_ = 0;
  std::size_t buffered_ = 0;
  std::uint64_t writesSeen_ = 0;
};

void RemoveFile(const std::filesystem::path& path);

}  // namespace kavolt::file
