// The methods that take a complex series apart and put it together.

#include <algorithm>

#include "value/element/numeric.h"
#include "value/series/series_methods.h"
#include "value/series/vector_block.h"

namespace kavolt::value::series {
namespace {

VectorBlock DoublesArgument(const CCallFrame& frame, int i) {
  const VectorBlock block = VectorBlock::Arg(frame, i);
  Require(block.ElementCode() == type::kDouble, Error::WrongElements);
  return block;
}

// An element whose real part is missing is missing as a whole.
template <class Part>
Error GetParts(CSeries& self, CCallFrame& frame, Part part) {
  frame.ExpectArgs(1);
  const VectorBlock block(self, frame);
  const VectorBlock target = DoublesArgument(frame, 0);
  if (block.Size() == 0) return frame.SetReturnInt(-1);
  std::vector<double> parts(block.Size());
  std::ranges::transform(block.Read<Complex>(), parts.begin(),
                         [&](Complex z) { return IsMissing(z.re) ? kMissingValue : part(z); });
  target.Assign(parts);
  return frame.SetReturnInt(0);
}

}  // namespace

Error GetRealParts(CSeries& self, CCallFrame& frame) {
  return GetParts(self, frame, [](Complex z) { return z.re; });
}

Error GetImaginaryParts(CSeries& self, CCallFrame& frame) {
  return GetParts(self, frame, [](Complex z) { return z.im; });
}

Error GetAmplitudes(CSeries& self, CCallFrame& frame) { return GetParts(self, frame, Magnitude); }

Error GetPhases(CSeries& self, CCallFrame& frame) { return GetParts(self, frame, Phase); }

Error ConjugateElements(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(0);
  const VectorBlock block(self, frame);
  if (block.Size() == 0) return frame.SetReturnInt(-1);
  const ElementRun run = block.Load();
  for (Complex& z : run.As<Complex>()) z = Conjugate(z);
  block.Store(0, run);
  return frame.SetReturnInt(0);
}

Error Compose(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(2);
  const VectorBlock block(self, frame);
  const VectorBlock real = DoublesArgument(frame, 0);
  const VectorBlock imaginary = DoublesArgument(frame, 1);
  if (real.Rows() != imaginary.Rows()) return frame.SetReturnInt(-1);
  block.Assign(ZipParts(real, imaginary));
  return frame.SetReturnInt(0);
}

}  // namespace kavolt::value::series
