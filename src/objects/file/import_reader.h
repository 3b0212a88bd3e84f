// The reading steps of the imports of foreign formats.
#pragma once

#include <cstdint>
#include <optional>

#include "objects/file/block_transfer.h"
#include "objects/file/errors.h"

namespace kavolt::file {

// The steps that imports of foreign formats are made of. They fail as READ, SETPOS and AREAD do,
// but under the old numbering all with one code. They change no property.
class ImportReader {
 public:
  explicit ImportReader(BufferedFile& file, ByteOrder order = ByteOrder::Native,
                        bool isSigned = false);

  BufferedFile& File() const { return file_; }
  std::int64_t Length() const { return length_; }
  std::int64_t Position() const { return file_.Position(); }
  std::int64_t Remaining() const { return length_ - Position(); }

  void SetByteOrder(ByteOrder order) { converter_ = FIO_TypeConverter(order); }

  void GoTo(std::int64_t position);
  void Skip(std::int64_t distance);

  std::int64_t Integer(int width);
  std::optional<std::int64_t> ByteOrEnd();

  // As ReadRecords: never more than the file holds, whatever it claims.
  std::int32_t Records(const RecordTemplate& layout, std::int64_t count, const FieldSink& sink);

  // A file cannot describe more columns than it has bytes, so a higher index is no reason to make
  // them. Answers the column's number, from 1.
  int ColumnOfIndex(std::int64_t index) const;

  Failure Truncated() const;
  Failure Malformed(std::string_view reason) const;

 private:
  BufferedFile& file_;
  std::int64_t length_;
  FIO_TypeConverter converter_;
  bool isSigned_;
};

}  // namespace kavolt::file
