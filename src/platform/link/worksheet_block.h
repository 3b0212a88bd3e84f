// The worksheet block that a client pokes: a poke header, then four columns of doubles.
//
//   offset 0   16-bit  poke flags (the release bit)
//          2   16-bit  format number (ours; the server goes by the format's name)
//          4   16-bit  block flags: 4, plus 16 to append to the worksheet
//          6   16-bit  columns: 4
//          8   16-bit  rows n
//         10   2 x 16-bit zero
//         14   4 x n doubles, column by column, then 4 zero bytes
//
// All little-endian; 32 n + 18 bytes in all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kavolt::platform::link {

inline constexpr std::uint16_t kReleaseFlag = 1U << 13;
inline constexpr std::uint16_t kWorksheetFormatNumber = 0xC0DE;
inline constexpr std::uint16_t kBlockFlagAlways = 4;
inline constexpr std::uint16_t kBlockFlagAppend = 16;
inline constexpr std::uint16_t kBlockColumns = 4;
inline constexpr std::size_t kBlockHeaderSize = 14;
inline constexpr std::size_t kBlockTrailerSize = 4;
inline constexpr std::size_t kMaxBlockRows = 0xFFFF;

constexpr std::size_t BlockSize(std::size_t rows) {
  return kBlockHeaderSize + rows * kBlockColumns * sizeof(double) + kBlockTrailerSize;
}

inline constexpr std::size_t kMaxBlockSize = BlockSize(kMaxBlockRows);

struct WorksheetBlock {
  std::uint16_t flags = kBlockFlagAlways;
  std::array<std::vector<double>, kBlockColumns> columns;  // all of one length

  std::size_t Rows() const { return columns[0].size(); }
  bool Appends() const { return (flags & kBlockFlagAppend) != 0; }
};

// Throws LinkError for columns of unequal length or more rows than the count can hold.
std::vector<std::uint8_t> EncodeBlock(const WorksheetBlock& block);

// Throws LinkError unless the block is 32 n + 18 bytes long for the n at offset 8 and has 4
// columns.
WorksheetBlock DecodeBlock(std::span<const std::uint8_t> bytes);

}  // namespace kavolt::platform::link
