#include "platform/link/worksheet_block.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>

#include "platform/byte_reader.h"
#include "platform/link/socket_folder.h"

namespace kavolt::platform::link {
namespace {

class BlockWriter {
 public:
  explicit BlockWriter(std::size_t size) : bytes_(size, 0) {}

  template <class T>
  void Put(T value) {
    const auto raw = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(bytes_.data() + position_, raw.data(), raw.size());
    } else {
      for (std::size_t i = 0; i < raw.size(); ++i) bytes_[position_ + i] = raw[raw.size() - 1 - i];
    }
    position_ += sizeof(T);
  }

  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

void CheckShape(const WorksheetBlock& block) {
  for (const auto& column : block.columns) {
    if (column.size() != block.Rows()) throw LinkError("the block's columns differ in length");
  }
  if (block.Rows() > kMaxBlockRows) {
    throw LinkError(fmt::format("a block holds at most {} rows", kMaxBlockRows));
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeBlock(const WorksheetBlock& block) {
  CheckShape(block);
  BlockWriter writer(BlockSize(block.Rows()));
  writer.Put<std::uint16_t>(kReleaseFlag);
  writer.Put<std::uint16_t>(kWorksheetFormatNumber);
  writer.Put<std::uint16_t>(block.flags);
  writer.Put<std::uint16_t>(kBlockColumns);
  writer.Put<std::uint16_t>(static_cast<std::uint16_t>(block.Rows()));
  writer.Put<std::uint16_t>(0);
  writer.Put<std::uint16_t>(0);
  for (const auto& column : block.columns) {
    for (double value : column) writer.Put(value);
  }
  return writer.Take();
}

WorksheetBlock DecodeBlock(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < BlockSize(0)) throw LinkError("the worksheet block is cut short");
  ByteReader reader(bytes);
  reader.Seek(4);
  WorksheetBlock block;
  block.flags = reader.Read<std::uint16_t>();
  const auto columns = reader.Read<std::uint16_t>();
  const auto rows = reader.Read<std::uint16_t>();
  if (columns != kBlockColumns) {
    throw LinkError(fmt::format("the worksheet block has {} columns, not 4", columns));
  }
  if (bytes.size() != BlockSize(rows)) {
    throw LinkError(fmt::format("a worksheet block of {} rows must be {} bytes, not {}", rows,
                                BlockSize(rows), bytes.size()));
  }
  reader.Seek(kBlockHeaderSize);
  for (auto& column : block.columns) {
    column.resize(rows);
    for (double& value : column) value = reader.Read<double>();
  }
  return block;
}

}  // namespace kavolt::platform::link
