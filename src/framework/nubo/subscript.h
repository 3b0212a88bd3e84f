// The indices written after a value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kavolt::nubo {

class CScriptNuboObject;

// The indices written after a value. Those past the count read as 0.
class Subscript {
 public:
  static constexpr int kMaxIndices = 3;

  constexpr Subscript() = default;
  constexpr Subscript(std::int32_t i) : count_(1), indices_{i} {}
  constexpr Subscript(std::int32_t i, std::int32_t j) : count_(2), indices_{i, j} {}
  constexpr Subscript(std::int32_t i, std::int32_t j, std::int32_t k)
      : count_(3), indices_{i, j, k} {}

  constexpr int Count() const { return count_; }
  constexpr bool IsEmpty() const { return count_ == 0; }

  constexpr std::int32_t operator[](int position) const { return indices_[position]; }

  // The position must be below the count.
  constexpr void Set(int position, std::int32_t index) { indices_[position] = index; }

  // These two need at least one index.
  constexpr std::int32_t Last() const { return indices_[count_ - 1]; }
  constexpr void SetLast(std::int32_t index) { indices_[count_ - 1] = index; }

  // False, and no change, when there is no room.
  constexpr bool Append(std::int32_t index) {
    if (count_ == kMaxIndices) return false;
    indices_[count_++] = index;
    return true;
  }

  // The indices from `position` on.
  constexpr Subscript From(int position) const {
    Subscript rest;
    for (int i = position; i < count_; ++i) rest.Append(indices_[i]);
    return rest;
  }

  bool operator==(const Subscript&) const = default;

 private:
  int count_ = 0;
  std::array<std::int32_t, kMaxIndices> indices_{};
};

// To series and matrices this index means the whole range.
inline constexpr std::int32_t kWholeRange = -1;

// The indices of both in order, if there are no more than three.
constexpr std::optional<Subscript> AppendSubscript(Subscript leading, const Subscript& trailing) {
  for (int i = 0; i < trailing.Count(); ++i) {
    if (!leading.Append(trailing[i])) return std::nullopt;
  }
  return leading;
}

// The block or layer that a method's subscript selects: 0 without an index, -1 with several.
constexpr std::int32_t GetSingleIndex(const Subscript& subscript) {
  return subscript.Count() <= 1 ? subscript[0] : -1;
}

// A value, which is not owned, or a part of it.
struct ObjectRef {
  CScriptNuboObject* object = nullptr;
  Subscript subscript = {};

  bool operator==(const ObjectRef&) const = default;
};

// A reference as the source of an assignment to a series. The last index of `first` runs up to
// `end`; a single value has no end.
struct SourceRun {
  ObjectRef first = {};
  std::int32_t end = -1;

  bool IsSingle() const { return end < 0; }
};

// A reference as the source of an assignment to a matrix. The last two indices of `first` are its
// first row and column; a single value has no extent.
struct SourceBlock {
  ObjectRef first = {};
  std::int32_t rows = -1;
  std::int32_t columns = -1;

  bool IsSingle() const { return rows < 0; }
};

}  // namespace kavolt::nubo
