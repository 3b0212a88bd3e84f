// Sums, extremes, differences, moving averages and searches. Real elements are worked on as
// doubles, which hold each of them exactly, so no sum wraps in the element type.

#include <algorithm>
#include <cmath>
#include <tuple>

#include "value/element/convert.h"
#include "value/element/numeric.h"
#include "value/element/operators.h"
#include "value/series/series_methods.h"
#include "value/series/vector_block.h"

namespace kavolt::value::series {
namespace {

// A result must not go into a variable of a narrower type than the elements'.
void RequireWideEnough(const CCallFrame& frame, TypeCode element) {
  Require(ElementTypeOf(frame.GetArg(0).GetTypeCode()) >= element, Error::ElementType);
}

double SumOf(std::span<const double> numbers) {
  double sum = 0;
  for (double number : numbers) {
    if (IsMissing(number)) return kMissingValue;
    sum += number;
  }
  return sum;
}

void StoreNumber(const CCallFrame& frame, double number) {
  const TypeCode variable = ElementTypeOf(frame.GetArgType(0));
  if (variable <= type::kInt) return frame.SetArgInt(0, SaturatingCast<std::int32_t>(number));
  if (variable <= type::kDouble) return frame.SetArgDouble(0, number);
  frame.SetArgComplex(0, {number, 0});
}

// Complex elements are ranked by their moduli.
ElementRun Ranks(const VectorBlock& block) {
  if (block.ElementCode() != type::kComplex) return block.Numbers();
  ElementRun moduli(type::kDouble, block.Size());
  std::ranges::transform(block.Read<Complex>(), moduli.As<double>().begin(), Magnitude);
  return moduli;
}

// The sums over the windows of one length, centred on each element and cut off at the ends, for
// elements of `width` components each. Each window is summed afresh, since a running sum would
// carry the rounding error of a large element on to all later ones.
std::vector<double> WindowSums(std::span<const double> components, std::int64_t width,
                               std::int64_t window) {
  const std::int64_t count = std::ssize(components) / width;
  std::vector<double> sums(components.size());
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t first = i - window / 2;
    const std::span<double> sum = std::span(sums).subspan(i * width, width);
    for (std::int64_t k = std::max<std::int64_t>(first, 0); k < std::min(first + window, count);
         ++k) {
      const std::span<const double> term = components.subspan(k * width, width);
      if (IsGap(term[0])) {
        std::ranges::fill(sum, 0);
        sum[0] = kMissingValue;
        break;
      }
      for (std::int64_t c = 0; c < width; ++c) {
        sum[c] = IsMissing(sum[c]) || IsMissing(term[c]) ? kMissingValue : sum[c] + term[c];
      }
    }
  }
  return sums;
}

}  // namespace

Error Sum(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(1);
  RequireWideEnough(frame, self.ElementCode());
  const VectorBlock block(self, frame);
  VisitElementType(self.ElementCode(), [&]<class T>(T sum) {
    if constexpr (RealElement<T>) {
      StoreNumber(frame, SumOf(block.Numbers().As<double>()));
    } else {
      for (const T& element : block.Read<T>()) ApplyOpToElement(sum, element, OpCode::Add);
      if constexpr (TupleElement<T>) {
        Require(frame.GetArg(0).SetTuple(sum), Error::Refused);
      } else {
        frame.SetArgComplex(0, sum);
      }
    }
  });
  return frame.SetReturnInt(0);
}

Error MinMax(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(4);
  RequireWideEnough(frame,
                    self.ElementCode() == type::kComplex ? type::kDouble : self.ElementCode());
  for (int i : {0, 1}) frame.GetArgObject(i, type::kDouble, Error::ElementType);
  const VectorBlock block(self, frame);

  double least = kMissingValue;
  double greatest = kMissingValue;
  std::int32_t leastRow = -1;
  std::int32_t greatestRow = -1;
  std::int32_t count = 0;
  std::int32_t row = block.Rows().first;
  const ElementRun ranks = Ranks(block);
  for (double rank : ranks.As<double>()) {
    if (!IsGap(rank)) {
      if (count == 0 || rank < least) std::tie(least, leastRow) = std::pair(rank, row);
      if (count == 0 || rank > greatest) std::tie(greatest, greatestRow) = std::pair(rank, row);
      ++count;
    }
    ++row;
  }
  if (frame.GetArgType(2) != type::kUnset) frame.SetArgInt(2, leastRow);
  if (frame.GetArgType(3) != type::kUnset) frame.SetArgInt(3, greatestRow);
  Require(frame.GetArg(0).SetDouble(least) && frame.GetArg(1).SetDouble(greatest),
          Error::WrongObject);
  return frame.SetReturnInt(count);
}

Error Difference(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(1);
  const VectorBlock block(self, frame);
  if (block.Size() < 2) return frame.SetReturnInt(0);
  const VectorBlock target = VectorBlock::Arg(frame, 0);
  if (target.ElementCode() != block.ElementCode()) return frame.SetReturnInt(0);

  std::vector<double> numbers = block.Read<double>();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    const bool missing = IsMissing(numbers[i]) || IsMissing(numbers[i + 1]);
    numbers[i] = missing ? kMissingValue : numbers[i + 1] - numbers[i];
  }
  numbers.pop_back();
  ElementRun differences = ElementRun::Over<double>(numbers);
  target.Assign(IsIntegerTypeCode(target.ElementCode())
                    ? Wrapped(std::move(differences), target.ElementCode())
                    : std::move(differences));
  return frame.SetReturnInt(1);
}

Error MovingAverage(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(3);
  const std::int32_t window = frame.GetArgInt(1);
  frame.GetArgInt(2);
  if (window <= 0) return Error::None;
  const VectorBlock source = VectorBlock::Arg(frame, 0);
  const VectorBlock block(self, frame);
  const bool tuples = IsTupleTypeCode(block.ElementCode());
  if (tuples) RequireCompatible(source.ElementCode(), block.ElementCode());

  const ElementRun elements = source.Load().To(block.ElementCode());
  const ElementRun components = elements.Components();
  const auto width = static_cast<std::int64_t>(elements.Width() / components.Width());
  std::vector<double> results =
      WindowSums(elements.Components().To(type::kDouble).As<double>(), width, window);
  for (double& result : results) {
    if (!tuples && !IsMissing(result)) result /= window;
  }
  block.Assign(Wrapped(ElementRun::Over<double>(results), components.Code())
                   .Reinterpreted(block.ElementCode()));
  return Error::None;
}

Error FindInRange(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(6);
  const VectorBlock block(self, frame);
  const VectorBlock found = VectorBlock::Arg(frame, 0);
  if (found.ElementCode() != type::kUInt) return frame.SetReturnInt(-1);
  const double low = frame.GetArgDouble(1);
  const double high = frame.GetArgDouble(2);
  const std::int32_t digits = frame.GetArgInt(3);
  if (digits <= 0) return frame.SetReturnInt(-1);
  RowRange rows{frame.GetArgInt(4), frame.GetArgInt(5)};
  if (rows.end == -1) rows.end = block.Rows().end;
  if (rows.first < 0 || rows.first >= block.Rows().end || rows.end < rows.first)
    return frame.SetReturnInt(-1);

  rows = Intersect(rows, block.Rows());
  const double tolerance = std::pow(10.0, -digits);
  const ElementRun numbers = block.Load(rows).To(type::kDouble);
  std::vector<std::uint32_t> hits;
  for (std::int32_t row = rows.first; row < rows.end; ++row) {
    const double x = numbers.As<double>()[row - rows.first];
    if (IsGap(x)) continue;
    if (IsMissing(high) ? EqualWithin(x, low, tolerance) : low <= x && x <= high)
      hits.push_back(row);
  }
  found.Assign(hits);
  return frame.SetReturnInt(0);
}

}  // namespace kavolt::value::series
