#include "platform/files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace kavolt::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDraftPrefix = ".kavolt-";
constexpr std::string_view kDraftSuffix = ".tmp";
constexpr std::size_t kReadBlock = 1 << 16;

// The process that made a draft named ".kavolt-PID-ATTEMPT.tmp", or none for any other name.
std::optional<pid_t> DraftOwner(std::string_view name) {
  if (!name.starts_with(kDraftPrefix) || !name.ends_with(kDraftSuffix)) return std::nullopt;
  name.remove_prefix(kDraftPrefix.size());
  name.remove_suffix(kDraftSuffix.size());
  pid_t owner = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), owner);
  if (error != std::errc() || owner <= 0 || end == name.data() + name.size() || *end != '-') {
    return std::nullopt;
  }
  int attempt = 0;
  const char* last = name.data() + name.size();
  const auto tail = std::from_chars(end + 1, last, attempt);
  if (tail.ec != std::errc() || tail.ptr != last) return std::nullopt;
  return owner;
}

bool ProcessIsGone(pid_t process) { return kill(process, 0) != 0 && errno == ESRCH; }

// Reads straight into the text, which is made as long as the file says it is and one byte more,
// so that a file of that size is read without a copy and its end is seen without growing the
// text. A file that grows meanwhile, or a stream of no known size, grows the text by doubling; a
// text that fills less than half its room gives the room back.
std::optional<std::string> ReadStream(std::FILE* stream) {
  struct stat status {};
  const bool isSized = fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode);
  std::string content(isSized ? static_cast<std::size_t>(status.st_size) + 1 : kReadBlock, '\0');
  std::size_t size = 0;
  for (std::size_t count = 1; count != 0; size += count) {
    if (size == content.size()) content.resize(2 * content.size());
    count = std::fread(content.data() + size, 1, content.size() - size, stream);
  }
  content.resize(size);
  if (content.capacity() > 2 * content.size() + 1) content.shrink_to_fit();
  const bool failed = std::ferror(stream) != 0;
  const int cause = errno;
  std::fclose(stream);
  errno = cause;
  if (failed) return std::nullopt;
  return content;
}

}  // namespace

fs::path PathFromText(std::string_view text) {
  std::string path(text);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == name.npos;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::FILE* stream = std::fopen(path.c_str(), "rbe");
  if (stream == nullptr) return std::nullopt;
  return ReadStream(stream);
}

int OpenRegularFile(const fs::path& path) {
  // Without O_NONBLOCK, opening a pipe waits for a writer.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return -1;
  struct stat status {};
  int cause = 0;
  if (fstat(descriptor, &status) != 0) {
    cause = errno;
  } else if (!S_ISREG(status.st_mode)) {
    cause = EINVAL;
  } else if (fcntl(descriptor, F_SETFL, 0) != 0) {
    cause = errno;
  }
  if (cause == 0) return descriptor;
  close(descriptor);
  errno = cause;
  return -1;
}

namespace {

std::optional<std::string> ReadRegularFileUpTo(const fs::path& path, std::int64_t largest) {
  const int descriptor = OpenRegularFile(path);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && status.st_size > largest) {
    close(descriptor);
    errno = EFBIG;
    return std::nullopt;
  }
  std::FILE* stream = fdopen(descriptor, "rb");
  if (stream == nullptr) {
    const int cause = errno;
    close(descriptor);
    errno = cause;
    return std::nullopt;
  }
  return ReadStream(stream);
}

}  // namespace

std::optional<std::string> ReadRegularFile(const fs::path& path) {
  return ReadRegularFileUpTo(path, std::numeric_limits<std::int64_t>::max());
}

std::optional<std::string> ReadSettingsFile(const fs::path& path) {
  return ReadRegularFileUpTo(path, kLargestSettingsFile);
}

std::string ReadFailure(const fs::path& path) {
  const int cause = errno;
  std::error_code unknown;
  const fs::file_status status = fs::status(path, unknown);
  errno = cause;
  if (cause == EINVAL && fs::exists(status) && !fs::is_regular_file(status)) {
    return "it is not a regular file";
  }
  if (cause == EFBIG && fs::is_regular_file(status)) {
    return fmt::format("it is larger than {} MB, more than any settings file holds",
                       kLargestSettingsFile >> 20);
  }
  return LastSystemError();
}

std::optional<std::int64_t> GetFileSize(const fs::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return status.st_size;
}

namespace {

// As many links as the kernel follows in one path before it gives up.
constexpr int kMostLinks = 40;

// Whether the kernel, guarding links in shared folders, would follow the link `link` that lies in
// `folder`: a link in a sticky folder that everybody may write to is followed only where it
// belongs to the user or to the folder's owner.
bool MayFollow(const struct stat& link, const struct stat& folder) {
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  return link.st_uid == geteuid() || (folder.st_mode & kShared) != kShared ||
         link.st_uid == folder.st_uid;
}

}  // namespace

std::optional<fs::path> ResolveLinksSafely(const fs::path& path) {
  std::error_code unknown;
  const fs::path absolute = fs::absolute(path, unknown);
  if (unknown) {
    errno = unknown.value();
    return std::nullopt;
  }
  // The names still to walk, the next one last.
  const fs::path relative = absolute.relative_path();
  std::vector<fs::path> ahead(relative.begin(), relative.end());
  std::reverse(ahead.begin(), ahead.end());
  fs::path resolved = absolute.root_path();
  for (int links = 0; !ahead.empty();) {
    const fs::path name = std::move(ahead.back());
    ahead.pop_back();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      resolved = resolved.parent_path();
      continue;
    }
    const fs::path next = resolved / name;
    struct stat entry {};
    if (lstat(next.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
      resolved = next;  // a name that is missing or no link is kept as it stands
      continue;
    }
    struct stat folder {};
    if (++links > kMostLinks) {
      errno = ELOOP;
      return std::nullopt;
    }
    if (stat(resolved.c_str(), &folder) != 0) return std::nullopt;
    if (!MayFollow(entry, folder)) {
      errno = EACCES;
      return std::nullopt;
    }
    std::error_code unreadable;
    const fs::path destination = fs::read_symlink(next, unreadable);
    if (unreadable) {
      errno = unreadable.value();
      return std::nullopt;
    }
    if (destination.is_absolute()) resolved = destination.root_path();
    const fs::path rest = destination.relative_path();
    for (auto part = rest.end(); part != rest.begin();) ahead.push_back(*--part);
  }
  return resolved;
}

bool IsSameFile(const fs::path& one, const fs::path& other) {
  struct stat first {};
  struct stat second {};
  return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

FileReplacement::FileReplacement(const fs::path& target, ReadOnly readOnly) {
  std::optional<fs::path> resolved = ResolveLinksSafely(target);
  if (!Check(resolved.has_value())) return;
  target_ = std::move(*resolved);

  struct stat old {};
  if (stat(target_.c_str(), &old) != 0) {
    OpenDraft(DEFFILEMODE);
  } else if (!S_ISREG(old.st_mode)) {
    stream_ = std::fopen(target_.c_str(), "wbe");
    Check(stream_ != nullptr);
  } else if (readOnly == ReadOnly::Replace ||
             Check(access(target_.c_str(), W_OK) == 0)) {  // A rename would ignore protection.
    // Readable by no one else until it has the old file's owner, group and mode, so that no one
    // can open it meanwhile and read what it will hold.
    OpenDraft(S_IRUSR | S_IWUSR);
    if (IsGood()) KeepOwnership(old);
  }
}

// The new file takes the old one's owner where the user may give it away, as only root may, its
// group where the user belongs to that group, and then its permissions, after the owner, whose
// change may clear some of them.
void FileReplacement::KeepOwnership(const struct stat& old) {
  const int cause = errno;
  const int descriptor = fileno(stream_);
  if (fchown(descriptor, old.st_uid, old.st_gid) != 0) {
    static_cast<void>(fchown(descriptor, static_cast<uid_t>(-1), old.st_gid));
  }
  fchmod(descriptor, old.st_mode & ACCESSPERMS);
  errno = cause;
}

FileReplacement::~FileReplacement() {
  const int cause = errno;
  if (stream_ != nullptr) std::fclose(stream_);
  if (!draft_.empty()) unlink(draft_.c_str());
  errno = cause;
}

void FileReplacement::OpenDraft(mode_t permissions) {
  RemoveOrphanedDrafts();
  for (int attempt = 0;; ++attempt) {
    fs::path draft = target_.parent_path() / fmt::format(".kavolt-{}-{}.tmp", getpid(), attempt);
    const int descriptor =
        open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, permissions);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (!Check(descriptor >= 0)) return;
    draft_ = std::move(draft);
    stream_ = fdopen(descriptor, "wb");
    if (!Check(stream_ != nullptr)) close(descriptor);
    return;
  }
}

void FileReplacement::RemoveOrphanedDrafts() const {
  const int cause = errno;
  std::error_code unreadable;
  for (fs::directory_iterator
           entry(target_.parent_path().empty() ? "." : target_.parent_path(), unreadable),
       end;
       !unreadable && entry != end; entry.increment(unreadable)) {
    const auto owner = DraftOwner(entry->path().filename().native());
    std::error_code unknown;
    if (owner && ProcessIsGone(*owner) && entry->is_regular_file(unknown)) {
      unlink(entry->path().c_str());
    }
  }
  errno = cause;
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

bool FileReplacement::Finish() {
  if (!IsGood()) return Check(false);
  if (stream_ == nullptr) return true;  // finished before
  if (!Check(std::fflush(stream_) == 0)) return false;
  if (!draft_.empty() && !Check(fdatasync(fileno(stream_)) == 0)) return false;
  return Check(std::fclose(std::exchange(stream_, nullptr)) == 0);
}

bool FileReplacement::Commit() {
  if (!Finish()) return false;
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
