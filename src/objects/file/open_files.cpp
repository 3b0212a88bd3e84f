#include "objects/file/open_files.h"

#include <fmt/core.h>

#include <algorithm>

#include "objects/file/errors.h"

namespace kavolt::file {
namespace {

void OpenOrCreate(BufferedFile& file, const std::filesystem::path& path, OpenMode mode) {
  try {
    return file.Open(path, mode);
  } catch (const FileFault& fault) {
    if (fault.cause != platform::FileCause::FileNotFound)
      throw Failure::WithoutOldCause(kCannotOpen, fault);
  }
  try {
    file.Open(path, mode, /*create=*/true);
  } catch (const FileFault& fault) {
    throw Failure::WithoutOldCause(kCannotCreate, fault);
  }
}

}  // namespace

FIO_File& OpenFiles::Find(std::int32_t number) {
  if (number < 0 || number > FIO_File::kMaxNumber) {
    throw Failure(kBadHandle, fmt::format("{} is not the number of a file", number));
  }
  const auto found = std::ranges::find(files_, number, &FIO_File::number);
  if (found != files_.end()) return *found;
  throw Failure(kNotOpen, fmt::format("file {} is not open", number), kNotOpenCause);
}

FIO_File& OpenFiles::Open(const std::filesystem::path& path, OpenMode mode) {
  std::list<FIO_File> added(1);
  OpenOrCreate(added.front(), path, mode);
  added.front().number = NextNumber();
  files_.splice(files_.end(), added);
  return files_.back();
}

void OpenFiles::Close(FIO_File& file) {
  OnFault(kCannotClose, [&] { file.Close(); });
  files_.remove_if([&](const FIO_File& other) { return &other == &file; });
}

void OpenFiles::CloseAll(bool stopsAtFailure) {
  while (stopsAtFailure && !files_.empty()) Close(files_.front());
  files_.clear();
}

// Numbers go round, so that one which a script kept after closing does not soon name another file.
std::int32_t OpenFiles::NextNumber() {
  for (std::int32_t tries = 0; tries < FIO_File::kMaxNumber; ++tries) {
    lastNumber_ = lastNumber_ % FIO_File::kMaxNumber + 1;
    if (std::ranges::count(files_, lastNumber_, &FIO_File::number) == 0) return lastNumber_;
  }
  throw Failure::WithoutOldCause(
      kCannotOpen, {platform::FileCause::TooManyOpenFiles, "too many files are open"});
}

}  // namespace kavolt::file
