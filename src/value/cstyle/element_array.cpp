#include "value/cstyle/element_array.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <utility>

#include "value/module.h"

namespace kavolt::value {
namespace {

constexpr std::byte kGuardPattern{0xCC};

}  // namespace

ElementArray::ElementArray(std::size_t elementSize, std::int32_t count)
    : elementSize_(elementSize), size_(std::max(count, 1)) {
  const abi::GuardSettings guards = Registered().guards;
  const std::size_t guardElements = guards.Length() / elementSize + 1;
  block_.assign((size_ + guardElements) * elementSize,
                guards.GuardsArrays() ? kGuardPattern : std::byte{0});
  first_ = block_.data();
}

bool ElementArray::Holds(std::int32_t index, std::int64_t count) const {
  return first_ != nullptr && index >= 0 && count >= 0 &&
         (size_ == kUnbounded || index + count <= Count());
}

void ElementArray::Attach(void* data, std::int32_t count) {
  ReleaseData();
  first_ = static_cast<std::byte*>(data);
  size_ = data == nullptr ? 0 : count > 0 ? count : kUnbounded;
  position_ = 0;
}

bool ElementArray::Advance(std::int32_t elements) {
  const std::int64_t position = std::int64_t{position_} + elements;
  const bool inside = size_ == kUnbounded ? std::in_range<std::int32_t>(position)
                                          : position >= 0 && position < size_;
  if (inside) position_ = static_cast<std::int32_t>(position);
  return inside;
}

void ElementArray::ReleaseData() {
  if (IsOwned() && Registered().guards.GuardsArrays()) {
    const std::size_t dataBytes = size_ * elementSize_;
    const auto firstGuard = std::span(block_).subspan(dataBytes, elementSize_);
    if (std::ranges::any_of(firstGuard, [](std::byte byte) { return byte != kGuardPattern; })) {
      Host().PrintLine(fmt::format("An array of {} bytes was overrun.", dataBytes));
    }
  }
  block_ = std::vector<std::byte>();
}

}  // namespace kavolt::value
