#include "value/cstyle/complex_value.h"

#include "value/cstyle/components.h"
#include "value/element/numeric.h"
#include "value/script_names.h"

namespace kavolt::value {
namespace {

// The methods succeed whether or not the caller takes the result.

Error ConjugateMethod(CComplexValue& self, CCallFrame& frame) {
  frame.ExpectArgs(0, Error::Failed);
  frame.SetReturnComplex(Conjugate(CalledElement<Complex>(self, frame)));
  return Error::None;
}

template <double (*kMeasure)(Complex)>
Error MeasureMethod(CComplexValue& self, CCallFrame& frame) {
  frame.ExpectArgs(0);
  frame.SetReturnDouble(kMeasure(CalledElement<Complex>(self, frame)));
  return Error::None;
}

constexpr MethodEntry kEntries[] = {
    Method<ConjugateMethod>(names::kConjugate),
    kRealPart,
    kImaginaryPart,
    Method<MeasureMethod<Phase>>("Phase"),
    Method<MeasureMethod<Magnitude>>("Magnitude"),
};

constexpr MemberTable kTable{kEntries};

}  // namespace

CComplexValue::CComplexValue(std::int32_t count) : CTypedArrayValue(type::kComplex, count) {
  ClearData();
}

void CComplexValue::ConstructFromFrame(const CCallFrame& frame) {
  Complex value;
  if (frame.GetArgType(0) != type::kUnset) frame.GetArg(0).GetComplex(value);
  if (frame.GetArgCount() >= 2) {
    value = {frame.TryArgDouble(0).value_or(value.re), frame.TryArgDouble(1).value_or(value.im)};
  }
  SetComplex(value);
}

const MemberTable* CComplexValue::Members() const { return &kTable; }

}  // namespace kavolt::value
