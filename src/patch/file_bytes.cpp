#include "patch/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/parts.h"

namespace kavolt::patch {
namespace {

// What is read at first from a file whose size is not known beforehand, such as a pipe.
constexpr std::size_t kFirstBlock = 1 << 16;
// A large file is read in parts of this many blocks at once, on several threads: one thread's copy
// out of the system's cache is bound by its own speed, not by that of the memory.
constexpr std::size_t kBlock = 1 << 20;
constexpr int kBlocksAPart = 4;

struct Descriptor {
  int number;
  ~Descriptor() {
    const int cause = errno;
    close(number);
    errno = cause;
  }
};

// Whether all of bytes [from, from + count) of the file were read into `into`.
bool ReadAt(int file, char* into, std::size_t from, std::size_t count) {
  for (std::size_t done = 0; done < count;) {
    const ssize_t got =
        pread(file, into + from + done, count - done, static_cast<off_t>(from + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// Whether the first `size` bytes of the file were all read, in parts at once. A part that comes
// short, of a file that shrank meanwhile, or fails leaves the reading to one pass from the start.
bool ReadInParts(int file, char* into, std::size_t size) {
  const std::size_t blocks = (size + kBlock - 1) / kBlock;
  if (blocks > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  const int cause = errno;
  std::vector<char> whole(
      static_cast<std::size_t>(platform::PartCount(static_cast<int>(blocks), kBlocksAPart)), 0);
  platform::ForEachPart(
      static_cast<int>(blocks), kBlocksAPart, [&](int part, int first, int count) {
        const std::size_t from = static_cast<std::size_t>(first) * kBlock;
        const std::size_t length = std::min(static_cast<std::size_t>(count) * kBlock, size - from);
        whole[static_cast<std::size_t>(part)] = ReadAt(file, into, from, length);
      });
  errno = cause;
  return std::ranges::all_of(whole, [](char read) { return read != 0; }) &&
         lseek(file, static_cast<off_t>(size), SEEK_SET) >= 0;
}

}  // namespace

std::optional<FileBytes> FileBytes::Read(const std::filesystem::path& path) {
  const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
  if (file.number < 0) return std::nullopt;
  struct stat status {};
  if (fstat(file.number, &status) != 0) return std::nullopt;
  const bool isSized = S_ISREG(status.st_mode);
  const auto size = static_cast<std::size_t>(status.st_size);
  // A byte more than the size, so that the end is found without a larger buffer.
  std::size_t capacity = isSized ? size + 1 : kFirstBlock;
  FileBytes bytes;
  bytes.read_ = std::make_unique_for_overwrite<char[]>(capacity);
  if (isSized && ReadInParts(file.number, bytes.read_.get(), size)) {
    bytes.size_ = size;
  } else if (lseek(file.number, 0, SEEK_SET) < 0 && errno != ESPIPE) {
    return std::nullopt;
  }
  // The rest, from a file that grew while it was read or has no size of its own.
  for (;;) {
    if (bytes.size_ == capacity) {
      auto larger = std::make_unique_for_overwrite<char[]>(2 * capacity);
      std::memcpy(larger.get(), bytes.read_.get(), bytes.size_);
      bytes.read_ = std::move(larger);
      capacity *= 2;
    }
    const ssize_t count =
        read(file.number, bytes.read_.get() + bytes.size_, capacity - bytes.size_);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) return bytes;
    bytes.size_ += static_cast<std::size_t>(count);
  }
}

}  // namespace kavolt::patch
