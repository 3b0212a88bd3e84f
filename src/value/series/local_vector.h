// The local series, in memory of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "value/series/series.h"

namespace kavolt::value {

// A series in memory of its own. It has at least one block, and the rows of each start at 0.
class CLocalVector : public CSeries {
 public:
  // The options of a copy of a range, which say what CommitToSource may do to the source's size.
  static constexpr std::int32_t kKeepSize = 0x1;
  static constexpr std::int32_t kMayGrow = 0x2;
  static constexpr std::int32_t kMayShrink = 0x8;

  explicit CLocalVector(SeriesShape shape);

  // Takes a size; for numbers also a range, or a bound series and whether to leave out its missing
  // values; for complex elements also the series of the real and the imaginary parts.
  Error InitFromFrame(CCallFrame& frame);

  const MemberTable* Members() const override;
  std::int32_t GetCount() const override { return static_cast<std::int32_t>(blocks_.size()); }
  RowRange GetBlockRows(std::int32_t block) const override;
  std::byte* PlainCells(std::int32_t block) const override;

  Error SetBlockCount(std::int32_t count) override;
  // Block -1 stands for all of them.
  Error SetBlockSize(std::int32_t block, std::int32_t size) override;
  Error ResizeAndFill(std::int32_t block, RowRange rows) override;
  Error ClearData() override;
  Error CopyDataIn(const void* source, std::int32_t count, std::int32_t blocks) override;
  Error CommitToSource() override;

  bool FormatText(std::string& text) const override;
  void* GetTypedPtr(TypeCode code, const Subscript* at) override;

 private:
  // Where block 0 was copied from. The caller keeps the source alive.
  struct Link {
    ObjectRef source;
    RowRange rows;
    std::int32_t options = 0;
  };

  ElementRun LendCells(std::int32_t block) override { return Load(block, GetBlockRows(block)); }
  void InitFromRange(const CCallFrame& frame);
  void InitCompact(const CCallFrame& frame);
  void InitFromParts(const CCallFrame& frame);
  void WriteBack(const Link& link);

  std::size_t width_;
  std::vector<std::vector<std::byte>> blocks_;
  std::optional<Link> link_;
};

}  // namespace kavolt::value
