#include "patch/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kavolt::patch {
namespace {

// What is read at first from a file whose size is not known beforehand, such as a pipe.
constexpr std::size_t kFirstBlock = 1 << 16;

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
  // A file that shrank while it was read is read again from the start, to its end.
  if (isSized && ReadAt(file.number, bytes.read_.get(), 0, size) &&
      lseek(file.number, static_cast<off_t>(size), SEEK_SET) >= 0) {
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
