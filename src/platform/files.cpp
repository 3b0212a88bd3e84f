#include "platform/files.h"

#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace kavolt::platform {

namespace fs = std::filesystem;

fs::path PathFromText(std::string_view text) {
  std::string path(text);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::FILE* stream = std::fopen(path.c_str(), "rbe");
  if (stream == nullptr) return std::nullopt;
  std::string content;
  char block[1 << 16];
  while (const std::size_t count = std::fread(block, 1, sizeof block, stream)) {
    content.append(block, count);
  }
  const bool failed = std::ferror(stream) != 0;
  const int cause = errno;
  std::fclose(stream);
  errno = cause;
  if (failed) return std::nullopt;
  return content;
}

std::optional<std::int64_t> GetFileSize(const fs::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return status.st_size;
}

FileReplacement::FileReplacement(const fs::path& target) {
  std::error_code unresolved;
  target_ = fs::canonical(target, unresolved);
  if (unresolved) target_ = target;

  struct stat old {};
  if (stat(target_.c_str(), &old) != 0) {
    OpenDraft();
  } else if (!S_ISREG(old.st_mode)) {
    stream_ = std::fopen(target_.c_str(), "wbe");
    Check(stream_ != nullptr);
  } else if (Check(access(target_.c_str(), W_OK) == 0)) {  // A rename would ignore protection.
    OpenDraft();
    if (IsGood()) fchmod(fileno(stream_), old.st_mode & ACCESSPERMS);
  }
}

FileReplacement::~FileReplacement() {
  const int cause = errno;
  if (stream_ != nullptr) std::fclose(stream_);
  if (!draft_.empty()) unlink(draft_.c_str());
  errno = cause;
}

void FileReplacement::OpenDraft() {
  for (int attempt = 0;; ++attempt) {
    fs::path draft = target_.parent_path() / fmt::format(".kavolt-{}-{}.tmp", getpid(), attempt);
    stream_ = std::fopen(draft.c_str(), "wbxe");
    if (stream_ == nullptr && errno == EEXIST) continue;
    if (Check(stream_ != nullptr)) draft_ = std::move(draft);
    return;
  }
}

// Remembers the first failure, and leaves it in errno.
bool FileReplacement::Check(bool succeeded) {
  if (!succeeded && error_ == 0) error_ = errno != 0 ? errno : EIO;
  if (error_ != 0) errno = error_;
  return error_ == 0;
}

bool FileReplacement::Write(std::string_view bytes) {
  return Check(stream_ != nullptr) &&
         (bytes.empty() || Check(std::fwrite(bytes.data(), bytes.size(), 1, stream_) == 1));
}

bool FileReplacement::Commit() {
  if (!Check(stream_ != nullptr) || !Check(std::fflush(stream_) == 0)) return false;
  if (!draft_.empty() && !Check(fdatasync(fileno(stream_)) == 0)) return false;
  if (!Check(std::fclose(std::exchange(stream_, nullptr)) == 0)) return false;
  if (!draft_.empty() && !Check(rename_(draft_.c_str(), target_.c_str()) == 0)) return false;
  draft_.clear();
  return true;
}

bool ReplaceFile(const fs::path& path, std::string_view content) {
  FileReplacement file(path);
  return file.Write(content) && file.Commit();
}

std::string LastSystemError() { return std::strerror(errno); }

}  // namespace kavolt::platform
