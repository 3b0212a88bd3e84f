// Histograms of block 0. A bin includes its lower edge and excludes its upper one, and a value that
// equals an edge within the tolerance counts as lying on it.

#include <algorithm>
#include <cmath>

#include "value/element/numeric.h"
#include "value/series/series_methods.h"
#include "value/series/vector_block.h"

namespace kavolt::value::series {
namespace {

constexpr std::int32_t kUnderflowBin = 0x1;
constexpr std::int32_t kOverflowBin = 0x2;

// The results of the forms with a step.
constexpr std::int32_t kCounted = 0;
constexpr std::int32_t kNoStep = 1;
constexpr std::int32_t kStepTooLarge = 2;

VectorBlock NumbersArgument(const CCallFrame& frame, int i) {
  const VectorBlock block = VectorBlock::Arg(frame, i);
  Require(IsNumberTypeCode(block.ElementCode()), Error::ElementType);
  return block;
}

// `locate` gives a value's bin, -1 below the first and `bins` above the last.
template <class Locate>
std::vector<std::uint32_t> Count(const VectorBlock& block, std::int32_t bins, std::int32_t flags,
                                 Locate locate) {
  std::vector<std::uint32_t> counts(bins + 2);
  const ElementRun numbers = block.Numbers();
  for (double x : numbers.As<double>()) {
    if (!IsGap(x)) ++counts[locate(x) + 1];
  }
  if ((flags & kOverflowBin) == 0) counts.pop_back();
  if ((flags & kUnderflowBin) == 0) counts.erase(counts.begin());
  return counts;
}

// (edges, counts, flags)
Error CountInBins(const VectorBlock& block, const CCallFrame& frame) {
  const std::vector<double> edges = NumbersArgument(frame, 0).Read<double>();
  const VectorBlock counts = NumbersArgument(frame, 1);
  const std::int32_t flags = frame.GetArgInt(2);
  Require(!edges.empty(), Error::NoBlock);
  counts.Assign(Count(block, static_cast<std::int32_t>(edges.size()) - 1, flags,
                      [&](double x) { return FindBracketIndex(edges, x, {.clamp = true}); }));
  return frame.SetReturnInt(kCounted);
}

// (minimum, maximum, step, [edges,] counts, flags)
Error CountInSteps(const VectorBlock& block, const CCallFrame& frame) {
  const double minimum = frame.GetArgDouble(0);
  const double maximum = frame.GetArgDouble(1);
  const double step = frame.GetArgDouble(2);
  if (!(step > 0)) return frame.SetReturnInt(kNoStep);
  if (!(step <= maximum - minimum)) return frame.SetReturnInt(kStepTooLarge);
  const double bins = std::ceil((maximum - minimum) / step);
  Require(bins < kMaxElements, Error::Failed);
  const int last = frame.GetArgCount() - 1;
  const auto edges = last == 5 ? std::optional(NumbersArgument(frame, 3)) : std::nullopt;
  const VectorBlock counts = NumbersArgument(frame, last - 1);

  const auto counted =
      Count(block, static_cast<std::int32_t>(bins), frame.GetArgInt(last), [&](double x) {
        const double position = (x - minimum) / step;
        const double edge = std::ceil(position);
        const double bin = TolerantlyEqual(position, edge) ? edge : std::floor(position);
        return static_cast<std::int32_t>(std::clamp(bin, -1.0, bins));
      });
  if (edges) {
    std::vector<double> values(static_cast<std::size_t>(bins) + 1);
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] = static_cast<double>(i) * step + minimum;
    edges->Assign(values);
  }
  counts.Assign(counted);
  return frame.SetReturnInt(kCounted);
}

}  // namespace

Error FrequencyCount(CSeries& self, CCallFrame& frame) {
  Require(IsNumberTypeCode(self.ElementCode()), Error::ElementType);
  if (frame.GetArgCount() == 3) return CountInBins({self, 0}, frame);
  frame.ExpectArgs(5, 6);
  return CountInSteps({self, 0}, frame);
}

}  // namespace kavolt::value::series
