// Moving within a file. Each method answers the position, or -1 if the file refuses.

#include <algorithm>
#include <cmath>
#include <limits>

#include "objects/file/methods.h"

namespace kavolt::file {
namespace {

std::int64_t ByteCount(double bytes) {
  constexpr double kLimit = BufferedFile::kFarthest;
  return platform::SaturateTo<std::int64_t>(std::clamp(bytes, -kLimit, kLimit));
}

template <class Motion>
void Move(Call& call, Motion motion) {
  FIO_File& file = call.File();
  call.result = -1;
  OnFault(kCannotSeek, [&] { motion(file); });
  call.result = static_cast<double>(file.Position());
}

void JumpBy(Call& call, double count, std::int32_t size) {
  Move(call, [&](BufferedFile& file) { file.Skip(ByteCount(std::trunc(count) * size)); });
}

}  // namespace

void GetPos(Call& call) {
  call.result = -1;
  const std::int64_t position = OnFault(kCannotTell, [&] { return call.File().Position(); });
  if (position > std::numeric_limits<std::int32_t>::max()) {
    call.result = kMissingValue;
    throw Failure(kPositionTooLarge, "the position is 2 GiB or more");
  }
  call.result = static_cast<double>(position);
}

void SetPos(Call& call) {
  const std::int64_t position = ByteCount(call.Number("pos", kValueMissing));
  Move(call, [&](BufferedFile& file) { file.Seek(position); });
}

void Rewind(Call& call) {
  Move(call, [](BufferedFile& file) { file.Seek(0); });
}

void ToEnd(Call& call) {
  Move(call, [](BufferedFile& file) { file.Seek(file.Length()); });
}

void Jump(Call& call) { JumpBy(call, call.Number("offset", kOffsetMissing), 1); }

void JumpChunk(Call& call) {
  const double count = call.Number("offset", kOffsetMissing);
  const std::int32_t size = call.IntegerOr("nBytes", call.fio.nBytes.Value());
  call.fio.nBytes.Check(size);
  JumpBy(call, count, size);
}

}  // namespace kavolt::file
