#include "platform/file_cause.h"

#include <cerrno>

#include "platform/files.h"

namespace kavolt::platform {
namespace {

struct ErrorCause {
  int error;
  FileCause cause;
};

constexpr ErrorCause kCauses[] = {
    {0, FileCause::None},
    {ENOENT, FileCause::FileNotFound},
    {ENOTDIR, FileCause::BadPath},
    {ENAMETOOLONG, FileCause::BadPath},
    {ELOOP, FileCause::BadPath},
    {EXDEV, FileCause::BadPath},
    {EMFILE, FileCause::TooManyOpenFiles},
    {ENFILE, FileCause::TooManyOpenFiles},
    {EACCES, FileCause::AccessDenied},
    {EPERM, FileCause::AccessDenied},
    {EROFS, FileCause::AccessDenied},
    {EISDIR, FileCause::AccessDenied},
    {EEXIST, FileCause::AccessDenied},
    {EBADF, FileCause::AccessDenied},  // The file is open, but not for this direction.
    {ESTALE, FileCause::InvalidFile},
    {ENXIO, FileCause::InvalidFile},
    {EBUSY, FileCause::RemoveCurrentDirectory},
    {EMLINK, FileCause::DirectoryFull},
    {ESPIPE, FileCause::BadSeek},
    {EINVAL, FileCause::BadSeek},
    {EOVERFLOW, FileCause::BadSeek},
    {EIO, FileCause::HardIo},
    {EWOULDBLOCK, FileCause::SharingViolation},  // A lock that another holder keeps.
    {ETXTBSY, FileCause::SharingViolation},
    {ENOLCK, FileCause::LockViolation},
    {EDEADLK, FileCause::LockViolation},
    {ENOSPC, FileCause::DiskFull},
    {EDQUOT, FileCause::DiskFull},
    {EFBIG, FileCause::DiskFull},
    {ENODATA, FileCause::EndOfFile},
};

}  // namespace

FileCause CauseOfError(int error) {
  for (const auto& [number, cause] : kCauses) {
    if (number == error) return cause;
  }
  return FileCause::Generic;
}

FileCause CauseOfError(int error, const std::filesystem::path& path) {
  const bool lacksFolder = path.has_parent_path() && !GetFileSize(path.parent_path());
  return error == ENOENT && lacksFolder ? FileCause::BadPath : CauseOfError(error);
}

}  // namespace kavolt::platform
