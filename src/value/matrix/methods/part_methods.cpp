// The methods that map each element on its own: the parts of complex numbers, and rounding.

#include <algorithm>
#include <cmath>

#include "value/element/convert.h"
#include "value/element/numeric.h"
#include "value/matrix/methods/methods.h"
#include "value/matrix/plane/conversion.h"

namespace kavolt::value::methods {
namespace {

Layer DoubleArgument(const CCallFrame& frame, int i) {
  return Layer::Argument(frame, i, type::kDouble, Error::MatrixElementType);
}

Error ExtractPart(const Layer& layer, CCallFrame& frame, double (*part)(Complex)) {
  const Layer target = DoubleArgument(frame, 0);
  const PlaneView plane = layer.View();
  if (plane.IsEmpty()) return frame.SetReturnInt(kNotDone);
  CBuffer2D parts(type::kDouble, plane.shape);
  std::ranges::transform(plane.Elements<Complex>(), parts.View().Elements<double>().begin(), part);
  target.Store(std::move(parts));
  return frame.SetReturnInt(kDone);
}

double RoundHalfDown(double x) { return std::ceil(x) - x >= 0.5 ? std::floor(x) : std::ceil(x); }

// The layer in doubles, or in complex numbers, with each part that is not missing rounded.
CBuffer2D Rounded(const Layer& layer, double (*round)(double)) {
  const auto keepMissing = [round](double x) { return IsMissing(x) ? x : round(x); };
  const bool isComplex = layer.Type() == type::kComplex;
  CBuffer2D result = Converted(layer.View(), isComplex ? type::kComplex : type::kDouble);
  if (isComplex) {
    for (Complex& z : result.View().Elements<Complex>()) z = {keepMissing(z.re), keepMissing(z.im)};
  } else {
    for (double& x : result.View().Elements<double>()) x = keepMissing(x);
  }
  return result;
}

Error RoundInto(const Layer& layer, CCallFrame& frame, double (*round)(double)) {
  Layer::Argument(frame, 0, layer.Type(), Error::MatrixElementType).Store(Rounded(layer, round));
  return frame.SetReturnInt(kOk);
}

}  // namespace

Error GetRealPart(const Layer& layer, CCallFrame& frame) {
  return ExtractPart(layer, frame, [](Complex z) { return z.re; });
}

Error GetImaginaryPart(const Layer& layer, CCallFrame& frame) {
  return ExtractPart(layer, frame, [](Complex z) { return z.im; });
}

Error GetPhase(const Layer& layer, CCallFrame& frame) { return ExtractPart(layer, frame, Phase); }

Error GetMagnitude(const Layer& layer, CCallFrame& frame) {
  return ExtractPart(layer, frame, Magnitude);
}

Error Conjugate(const Layer& layer, CCallFrame& frame) {
  if (layer.Type() != type::kComplex) return frame.SetReturnInt(kOk);
  const CLayerViewGuard plane(layer);
  for (Complex& z : plane.Elements<Complex>()) z = value::Conjugate(z);
  return frame.SetReturnInt(plane.IsEmpty() ? kBadArgument : kOk);
}

Error MakeComplex(const Layer& layer, CCallFrame& frame) {
  const PlaneView real = DoubleArgument(frame, 0).View();
  const PlaneView imaginary = DoubleArgument(frame, 1).View();
  if (real.shape != imaginary.shape) return frame.SetReturnInt(kBadArgument);
  CBuffer2D result(type::kComplex, real.shape);
  std::ranges::transform(real.Elements<double>(), imaginary.Elements<double>(),
                         result.View().Elements<Complex>().begin(), [](double re, double im) {
                           return Complex{re, im};
                         });
  layer.Store(std::move(result));
  return frame.SetReturnInt(kOk);
}

Error AsDoubleMatrix(const Layer& layer, CCallFrame& frame) {
  const std::optional<Layer> target = Layer::FindArgument(frame, 0);
  Require(target && target->Type() == type::kDouble, Error::NeedsDoubleMatrix);
  target->Store(Converted(layer.View(), type::kDouble));
  return frame.SetReturnInt(kOk);
}

// A double that no int can hold keeps its low bits, and such a float becomes the lowest int.
Error RoundToInt(const Layer& layer, CCallFrame& frame) {
  const Layer target = Layer::Argument(frame, 0, type::kInt);
  const CBuffer2D rounded = Rounded(layer, RoundHalfDown);
  if (layer.Type() == type::kFloat) {
    const RealLimits limits = LimitsOf(type::kInt);
    for (double& x : rounded.View().Elements<double>())
      x = limits.Clamp(x) == x ? x : limits.lowest;
  }
  target.Store(Converted(rounded, type::kInt, Narrowing::Wrapping));
  return frame.SetReturnInt(kOk);
}

Error Ceil(const Layer& layer, CCallFrame& frame) {
  return RoundInto(layer, frame, [](double x) { return std::ceil(x); });
}

Error Floor(const Layer& layer, CCallFrame& frame) {
  return RoundInto(layer, frame, [](double x) { return std::floor(x); });
}

Error Trunc(const Layer& layer, CCallFrame& frame) {
  return RoundInto(layer, frame, [](double x) { return std::trunc(x); });
}

// Halves go away from zero, but in the parts of a complex number they go down.
Error Round(const Layer& layer, CCallFrame& frame) {
  if (layer.Type() == type::kComplex) return RoundInto(layer, frame, RoundHalfDown);
  return RoundInto(layer, frame, [](double x) { return std::round(x); });
}

}  // namespace kavolt::value::methods
