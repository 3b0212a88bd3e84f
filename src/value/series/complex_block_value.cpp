#include "value/series/complex_block_value.h"

#include <algorithm>

namespace kavolt::value {

CComplexBlockValue::CComplexBlockValue(std::int32_t blocks)
    : CTypedVectorBase(type::kComplexParts | type::kLocalSeries, {type::kComplex, blocks}),
      real_({type::kDouble, blocks}),
      imaginary_({type::kDouble, blocks}) {}

// Only lack of memory can fail the second part alone, and then the first gives up what it gained.
template <class Change>
Error CComplexBlockValue::ChangeBoth(Change change) {
  const Error first = Guarded([&] { return change(real_); });
  const Error second = Guarded([&] { return change(imaginary_); });
  if (Failed(first) || Failed(second)) {
    const std::int32_t blocks = std::min(real_.GetCount(), imaginary_.GetCount());
    for (CLocalVector* part : {&real_, &imaginary_}) {
      part->SetBlockCount(blocks);
      for (std::int32_t block = 0; block < blocks; ++block) {
        part->SetBlockSize(
            block, std::min(real_.GetBlockRows(block).end, imaginary_.GetBlockRows(block).end));
      }
    }
  }
  return Failed(first) ? first : second;
}

Error CComplexBlockValue::InitFromFrame(CCallFrame& frame) {
  return ChangeBoth([&](CLocalVector& part) { return part.InitFromFrame(frame); });
}

Error CComplexBlockValue::SetBlockCount(std::int32_t count) {
  return ChangeBoth([&](CLocalVector& part) { return part.SetBlockCount(count); });
}

Error CComplexBlockValue::SetBlockSize(std::int32_t block, std::int32_t size) {
  return ChangeBoth([&](CLocalVector& part) { return part.SetBlockSize(block, size); });
}

Error CComplexBlockValue::ResizeAndFill(std::int32_t block, RowRange rows) {
  return ChangeBoth([&](CLocalVector& part) { return part.ResizeAndFill(block, rows); });
}

Error CComplexBlockValue::ClearData() {
  ForgetAssignment();
  return ChangeBoth([](CLocalVector& part) { return part.ClearData(); });
}

Error CComplexBlockValue::ReadElement(ElementOut out, const Subscript& at) const {
  Complex* const* place = std::get_if<Complex*>(&out);
  if (place == nullptr) return Error::NotSupported;
  return Guarded([&] {
    const auto [block, row] = OneElement(at);
    ReadRows(block, row, ElementRun(type::kComplex, *place, 1));
    return Error::None;
  });
}

Error CComplexBlockValue::WriteElement(const Element& value, const Subscript& at) {
  const Complex* number = std::get_if<Complex>(&value);
  if (number == nullptr) return Error::NotSupported;
  return Guarded([&] {
    const auto [block, row] = OneElement(at);
    Store(block, row, ElementRun::Over<Complex>({number, 1}));
    return Error::None;
  });
}

void CComplexBlockValue::ReadRows(std::int32_t block, std::int32_t first,
                                  const ElementRun& out) const {
  const RowRange rows{first, first + out.Count()};
  const std::span<double> re = real_.Load(block, rows).As<double>();
  const std::span<double> im = imaginary_.Load(block, rows).As<double>();
  for (std::size_t i = 0; i < re.size(); ++i) out.As<Complex>()[i] = {re[i], im[i]};
}

void CComplexBlockValue::WriteRows(std::int32_t block, std::int32_t first, const ElementRun& run,
                                   Texts /*texts*/) {
  const RowRange rows{first, first + run.Count()};
  const std::span<double> re = real_.Load(block, rows).As<double>();
  const std::span<double> im = imaginary_.Load(block, rows).As<double>();
  for (std::size_t i = 0; i < re.size(); ++i) {
    re[i] = run.As<Complex>()[i].re;
    im[i] = run.As<Complex>()[i].im;
  }
}

}  // namespace kavolt::value
