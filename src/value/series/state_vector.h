// The state series, ints that stand for groups.
#pragma once

#include <cstddef>
#include <cstdint>

#include "value/series/bound_vector.h"

namespace kavolt::value {

// A bound series of ints that stand for groups, counted from 1. It binds to a column of any kind,
// and so reads and writes each element through the core.
class CStateVector : public CBoundVector {
 public:
  CStateVector() : CBoundVector(type::kStateVector, {type::kInt}) {}

  // Also the Attach method: (dataset, option) or (worksheet, column, option).
  Error InitFromFrame(CCallFrame& frame) override;

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  std::byte* PlainCells(std::int32_t /*block*/) const override { return nullptr; }
  bool HasCellHeaders(std::int32_t /*block*/) const override { return false; }
  Error EnsureBlock(std::int32_t /*block*/, std::int32_t /*rows*/) override {
    return Error::Refused;
  }

 private:
  ElementRun LendCells(std::int32_t /*block*/) override { Refuse(Error::Failed); }
  void ReadRows(std::int32_t block, std::int32_t first, const ElementRun& out) const override;
  void WriteRows(std::int32_t block, std::int32_t first, const ElementRun& run,
                 Texts texts) override;
};

}  // namespace kavolt::value
