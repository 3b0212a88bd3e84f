// An open file, and the modes that scripts know by number.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/file_cause.h"
#include "platform/open_files.h"

namespace kavolt::value {

using platform::FileCause;

// The cause for the current errno.
FileCause LastSystemCause();

struct OpenMode {
  static constexpr std::uint32_t kWrite = 0x1;
  static constexpr std::uint32_t kReadWrite = 0x2;
  static constexpr std::uint32_t kShareMask = 0x70;
  static constexpr std::uint32_t kDenyWrite = 0x20;
  static constexpr std::uint32_t kDenyRead = 0x30;
  static constexpr std::uint32_t kDenyNone = 0x40;
  static constexpr std::uint32_t kNotInherited = 0x80;
  static constexpr std::uint32_t kCreate = 0x1000;
  static constexpr std::uint32_t kNoTruncate = 0x2000;

  std::uint32_t word = 0;

  bool Has(std::uint32_t bit) const { return (word & bit) != 0; }
  // Both access bits together give no access at all.
  bool Reads() const { return !Has(kWrite); }
  bool Writes() const { return Has(kWrite) != Has(kReadWrite); }
  bool LetsOthersRead() const { return Sharing() == kDenyWrite || Sharing() == kDenyNone; }
  bool LetsOthersWrite() const { return Sharing() == kDenyRead || Sharing() == kDenyNone; }

 private:
  std::uint32_t Sharing() const { return word & kShareMask; }
};

// The system has no sharing modes, so they are upheld among the handles of this library only. A
// file that another layer of this process writes is not opened for writing here, nor the reverse.
class FileHandle {
 public:
  static constexpr int kClosed = -1;

  FileHandle() = default;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }

  // The handle must be closed.
  FileCause Open(const std::filesystem::path& path, OpenMode mode);
  FileCause Close();
  // Gives the descriptor up, to an owner that closes it.
  int Release();

  int Descriptor() const { return descriptor_; }
  bool IsOpen() const { return descriptor_ != kClosed; }
  OpenMode Mode() const { return mode_; }

 private:
  FileCause Claim(const std::filesystem::path& path);

  int descriptor_ = kClosed;
  OpenMode mode_;
  std::pair<dev_t, ino_t> identity_;
  std::optional<platform::WriterClaim> writer_;
};

}  // namespace kavolt::value
