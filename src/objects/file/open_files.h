// The file object's open files and their numbers.
#pragma once

#include <cstdint>
#include <list>

#include "objects/file/buffered_file.h"

namespace kavolt::file {

// An open file and the number by which scripts name it.
struct FIO_File : BufferedFile {
  static constexpr std::int32_t kMaxNumber = 99999;
  std::int32_t number = 0;
};

// The open files, in the order in which they were opened. Whatever goes wrong is a Failure.
class OpenFiles {
 public:
  const std::list<FIO_File>& All() const { return files_; }

  FIO_File& Find(std::int32_t number);

  // A file that does not exist is created, in any mode.
  FIO_File& Open(const std::filesystem::path& path, OpenMode mode);

  // A file that cannot be closed stays in the list.
  void Close(FIO_File& file);
  void CloseAll(bool stopsAtFailure);

 private:
  std::int32_t NextNumber();

  std::list<FIO_File> files_;
  std::int32_t lastNumber_ = 0;
};

}  // namespace kavolt::file
