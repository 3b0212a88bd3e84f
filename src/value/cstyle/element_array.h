// The memory of a C-style variable, owned or an alias.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavolt::value {

// The memory of a C-style variable: an owned block with guard elements behind the data, or an
// alias of memory that belongs to someone else.
class ElementArray {
 public:
  // The count of an alias whose end is unknown.
  static constexpr std::int32_t kUnbounded = -1;

  // A count of 0 gives one element.
  ElementArray(std::size_t elementSize, std::int32_t count);
  ElementArray(const ElementArray&) = delete;
  ElementArray& operator=(const ElementArray&) = delete;
  ~ElementArray() { ReleaseData(); }

  std::int32_t Count() const { return size_ == kUnbounded ? kUnbounded : size_ - position_; }
  std::size_t ElementSize() const { return elementSize_; }
  bool IsOwned() const { return !block_.empty(); }

  std::byte* At(std::int32_t index) const {
    return first_ == nullptr ? nullptr
                             : first_ + (std::ptrdiff_t{position_} + index) *
                                            static_cast<std::ptrdiff_t>(elementSize_);
  }

  // Whether `count` elements from `index` on exist.
  bool Holds(std::int32_t index, std::int64_t count = 1) const;

  void Attach(void* data, std::int32_t count);

  // Moves element 0 along the array. False if it would leave a bounded one.
  bool Advance(std::int32_t elements);

 private:
  void ReleaseData();

  std::size_t elementSize_;
  std::vector<std::byte> block_;
  std::byte* first_ = nullptr;
  std::int32_t size_;
  std::int32_t position_ = 0;
};

}  // namespace kavolt::value
