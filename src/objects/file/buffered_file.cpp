#include "objects/file/buffered_file.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/files.h"

namespace kavolt::file {
namespace {

namespace fs = std::filesystem;
using platform::FileCause;

constexpr std::size_t kBufferSize = 1 << 15;
constinit const platform::FileLayer kFileObjectFiles;

FileFault Fault(FileCause cause, std::string_view action, const fs::path& path,
                std::string_view reason) {
  return {cause, fmt::format("cannot {} {}: {}", action, path.string(), reason)};
}

// What speaks against keeping a descriptor that was just opened.
std::optional<FileFault> Claim(int descriptor, const fs::path& path, OpenMode mode) {
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    return Fault(FileCause::AccessDenied, "open", path, "it is a folder");
  }
  // A file system without locks is no reason to refuse the file.
  if (mode != OpenMode::Read && flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    return Fault(FileCause::SharingViolation, "open", path, "it is already open for writing");
  }
  return std::nullopt;
}

}  // namespace

FileFault FileFault::Last(std::string_view action, const fs::path& path) {
  const int error = errno;
  const std::string reason = platform::LastSystemError();
  return Fault(platform::CauseOfError(error, path), action, path, reason);
}

BufferedFile::~BufferedFile() {
  if (descriptor_ >= 0) close(descriptor_);
}

void BufferedFile::Open(const fs::path& path, OpenMode mode, bool create) {
  constexpr int kAccess[] = {O_RDONLY, O_WRONLY, O_RDWR};
  // Without O_NONBLOCK, opening a named pipe would wait for its other end.
  const int flags = kAccess[static_cast<int>(mode)] | O_CLOEXEC | O_NONBLOCK;
  Close();
  const int descriptor = open(path.c_str(), flags | (create ? O_CREAT : 0), DEFFILEMODE);
  if (descriptor < 0) throw FileFault::Last(create ? "create" : "open", path);
  if (const auto fault = Claim(descriptor, path, mode)) {
    close(descriptor);
    throw FileFault(*fault);
  }
  if (mode != OpenMode::Read) {
    writer_ = platform::WriterClaim::Take(descriptor, kFileObjectFiles);
    if (!writer_) {
      close(descriptor);
      throw Fault(FileCause::SharingViolation, "open", path, "it is already open for writing");
    }
  }
  descriptor_ = descriptor;
  std::error_code noFolder;
  const fs::path absolute = fs::absolute(path, noFolder);
  path_ = noFolder ? path : absolute;
  mode_ = mode;
  position_ = 0;
}

void BufferedFile::Close() {
  buffered_ = 0;
  writer_.reset();
  if (descriptor_ >= 0 && close(std::exchange(descriptor_, -1)) != 0) {
    throw FileFault::Last("close", path_);
  }
}

void BufferedFile::RequireOpen(std::string_view action) const {
  if (descriptor_ < 0) throw Fault(FileCause::InvalidFile, action, path_, "it is closed");
}

std::int64_t BufferedFile::Length() const {
  RequireOpen("measure");
  struct stat status {};
  if (fstat(descriptor_, &status) != 0) throw FileFault::Last("measure", path_);
  return status.st_size;
}

std::int64_t BufferedFile::Position() const {
  RequireOpen("find the position in");
  return position_;
}

void BufferedFile::Seek(std::int64_t position) {
  MoveTo(position);
  buffered_ = 0;
}

void BufferedFile::Skip(std::int64_t distance) { MoveTo(position_ + distance); }

void BufferedFile::MoveTo(std::int64_t position) {
  RequireOpen("move in");
  if (position < 0 || position >= kFarthest) {
    throw Fault(FileCause::BadSeek, "move in", path_, "there is no such position");
  }
  position_ = position;
}

std::string_view BufferedFile::Refill() {
  RequireOpen("read");
  if (mode_ == OpenMode::Write) {
    throw Fault(FileCause::AccessDenied, "read", path_, "it is open for writing only");
  }
  buffered_ = 0;
  buffer_.resize(kBufferSize);
  const ssize_t count =
      TEMP_FAILURE_RETRY(pread(descriptor_, buffer_.data(), buffer_.size(), position_));
  if (count < 0) throw FileFault::Last("read", path_);
  bufferStart_ = position_;
  buffered_ = count;
  writesSeen_ = writeCount_;
  return {buffer_.data(), buffered_};
}

std::size_t BufferedFile::Read(std::span<char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t count = Peek().copy(bytes.data() + done, bytes.size() - done);
    if (count == 0) break;
    position_ += count;
    done += count;
  }
  return done;
}

bool BufferedFile::ReadLine(std::string& line) {
  line.clear();
  for (std::string_view ahead; !(ahead = Peek()).empty();) {
    const std::size_t length = std::min(ahead.find('\n'), ahead.size());
    line.append(ahead.data(), length);
    position_ += length;
    if (length < ahead.size()) {
      ++position_;
      if (line.ends_with('\r')) line.pop_back();
      return true;
    }
  }
  return !line.empty();
}

std::optional<std::string_view> BufferedFile::NextLine(std::string& spill) {
  const std::string_view ahead = Peek();
  const std::size_t length = ahead.find('\n');
  if (length == std::string_view::npos) {
    if (!ReadLine(spill)) return std::nullopt;
    return spill;
  }
  position_ += static_cast<std::int64_t>(length) + 1;
  std::string_view line = ahead.substr(0, length);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

void BufferedFile::Write(std::string_view bytes) {
  ++writeCount_;
  while (!bytes.empty()) {
    RequireOpen("write");
    if (mode_ == OpenMode::Read) {
      throw Fault(FileCause::AccessDenied, "write", path_, "it is open for reading only");
    }
    const ssize_t count =
        TEMP_FAILURE_RETRY(pwrite(descriptor_, bytes.data(), bytes.size(), position_));
    if (count <= 0) throw FileFault::Last("write", path_);
    position_ += count;
    bytes.remove_prefix(count);
  }
}

void RemoveFile(const fs::path& path) {
  if (unlink(path.c_str()) != 0) throw FileFault::Last("remove", path);
}

}  // namespace kavolt::file
