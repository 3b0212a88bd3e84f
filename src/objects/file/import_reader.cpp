#include "objects/file/import_reader.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>

namespace kavolt::file {
namespace {

template <class Work>
auto Step(Code onFault, Work work) {
  return WithOldNumber(kOldStepFailed, [&] { return OnFault(onFault, work); });
}

}  // namespace

ImportReader::ImportReader(BufferedFile& file, ByteOrder order, bool isSigned)
    : file_(file),
      length_(Step(kCannotMeasure, [&] { return file.Length(); })),
      converter_(order),
      isSigned_(isSigned) {}

void ImportReader::GoTo(std::int64_t position) {
  Step(kCannotSeek, [&] { file_.Seek(position); });
}

void ImportReader::Skip(std::int64_t distance) {
  Step(kCannotSeek, [&] { file_.Skip(distance); });
}

std::int64_t ImportReader::Integer(int width) {
  if (Remaining() <= 0) throw Truncated();
  const NumberFormat format{NumberKind::Integer, width, isSigned_};
  return static_cast<std::int64_t>(
      Step(kCannotReadNumber, [&] { return ReadNumber(file_, format, converter_); }));
}

std::optional<std::int64_t> ImportReader::ByteOrEnd() {
  if (Remaining() <= 0) return std::nullopt;
  return Integer(1);
}

std::int32_t ImportReader::Records(const RecordTemplate& layout, std::int64_t count,
                                   const FieldSink& sink) {
  if (count < 0) throw Malformed("a count is negative");
  const auto wanted = static_cast<std::int32_t>(
      std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
  try {
    return ReadRecords(file_, layout, wanted, converter_, sink);
  } catch (Failure& failure) {
    if (failure.error != kCoreRefused) failure.error.oldNumber = kOldStepFailed;
    throw;
  }
}

int ImportReader::ColumnOfIndex(std::int64_t index) const {
  constexpr std::int64_t kMostColumns = 1 << 16;
  if (index < 0 || index >= std::min(length_, kMostColumns)) {
    throw Malformed(fmt::format("it cannot have a column {}", index + 1));
  }
  return static_cast<int>(index) + 1;
}

Failure ImportReader::Truncated() const {
  return EndOfFile({kEndOfFile.newNumber, kOldStepFailed}, file_);
}

Failure ImportReader::Malformed(std::string_view reason) const {
  return {kBadFormat, fmt::format("cannot import {}: {}", file_.Path().string(), reason)};
}

}  // namespace kavolt::file
