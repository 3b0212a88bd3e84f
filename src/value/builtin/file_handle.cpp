#include "value/builtin/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kavolt::value {
namespace {

std::vector<const FileHandle*> claims;
constinit const platform::FileLayer kValueFiles;

bool Tolerates(OpenMode holder, OpenMode other) {
  return (!other.Reads() || holder.LetsOthersRead()) &&
         (!other.Writes() || holder.LetsOthersWrite());
}

bool HasAccess(OpenMode mode) { return mode.Reads() || mode.Writes(); }

int OpenFlags(OpenMode mode) {
  int flags = !mode.Writes() ? O_RDONLY : mode.Reads() ? O_RDWR : O_WRONLY;
  if (mode.Has(OpenMode::kCreate)) flags |= O_CREAT;
  if (mode.Has(OpenMode::kNotInherited)) flags |= O_CLOEXEC;
  return flags;
}

}  // namespace

// The methods check the direction before each transfer and take no locks of their own, so here a
// bad descriptor is a closed handle, a busy file is one in use elsewhere, and EAGAIN is a region
// that another program has locked.
FileCause LastSystemCause() {
  switch (errno) {
    case EBADF:
      return FileCause::InvalidFile;
    case EBUSY:
      return FileCause::SharingViolation;
    case EAGAIN:
      return FileCause::LockViolation;
    default:
      return platform::CauseOfError(errno);
  }
}

FileCause FileHandle::Open(const std::filesystem::path& path, OpenMode mode) {
  mode_ = mode;
  descriptor_ = ::open(path.c_str(), OpenFlags(mode), DEFFILEMODE);
  if (!IsOpen()) {
    const FileCause cause = LastSystemCause();
    return cause == FileCause::FileNotFound ? platform::CauseOfError(ENOENT, path) : cause;
  }
  const FileCause cause = Claim(path);
  if (cause != FileCause::None) Close();
  return cause;
}

// The file is emptied only once it is certain that it may be opened.
FileCause FileHandle::Claim(const std::filesystem::path& path) {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) return LastSystemCause();
  if (S_ISDIR(status.st_mode)) return FileCause::AccessDenied;
  if (!S_ISREG(status.st_mode)) return FileCause::None;

  const bool truncates = mode_.Has(OpenMode::kCreate) && !mode_.Has(OpenMode::kNoTruncate);
  identity_ = {status.st_dev, status.st_ino};
  for (const FileHandle* other : claims) {
    if (other->identity_ != identity_) continue;
    const bool shared = Tolerates(other->mode_, mode_) && Tolerates(mode_, other->mode_) &&
                        (!truncates || other->mode_.LetsOthersWrite());
    if (!shared && (HasAccess(mode_) || truncates)) return FileCause::SharingViolation;
  }
  if (mode_.Writes() || truncates) {
    writer_ = platform::WriterClaim::Take(descriptor_, kValueFiles);
    if (!writer_) return FileCause::SharingViolation;
  }
  if (truncates && ::truncate(path.c_str(), 0) != 0) return LastSystemCause();
  if (HasAccess(mode_)) claims.push_back(this);
  return FileCause::None;
}

FileCause FileHandle::Close() {
  return !IsOpen() || ::close(Release()) == 0 ? FileCause::None : LastSystemCause();
}

int FileHandle::Release() {
  std::erase(claims, this);
  writer_.reset();
  return std::exchange(descriptor_, kClosed);
}

}  // namespace kavolt::value
