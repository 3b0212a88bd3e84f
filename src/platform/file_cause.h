// Why a file operation failed, in the numbers that scripts see, and how errno maps to them.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kavolt::platform {

enum class FileCause : std::int32_t {
  None = 0,
  Generic = 1,
  FileNotFound = 2,
  BadPath = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidFile = 6,
  RemoveCurrentDirectory = 7,
  DirectoryFull = 8,
  BadSeek = 9,
  HardIo = 10,
  SharingViolation = 11,
  LockViolation = 12,
  DiskFull = 13,
  EndOfFile = 14,
};

// Generic for an error that has no cause of its own.
FileCause CauseOfError(int error);

// The same for an operation on `path`, where a name that is missing because its folder is missing
// is a bad path rather than a missing file.
FileCause CauseOfError(int error, const std::filesystem::path& path);

}  // namespace kavolt::platform
