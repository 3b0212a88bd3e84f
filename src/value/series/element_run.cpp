#include "value/series/element_run.h"

#include <algorithm>
#include <limits>

#include "value/element/convert.h"

namespace kavolt::value {
namespace {

template <class To, class From>
void Convert(const From* in, To* out, std::size_t count) {
  if constexpr (TupleElement<To> && RealElement<From>) {
    for (std::size_t i = 0; i < count; ++i) out[i].x = ConvertElement<decltype(To::x)>(in[i]);
  } else if constexpr (TupleElement<To> && !std::same_as<To, From>) {
    Refuse(Error::NotSupported);
  } else {
    std::transform(in, in + count, out, ConvertElement<To, From>);
  }
}

}  // namespace

void ConvertElements(TypeCode from, const void* in, TypeCode to, void* out, std::size_t count) {
  VisitElementType(from, [&]<class From>(From) {
    VisitElementType(to, [&]<class To>(To) {
      Convert(static_cast<const From*>(in), static_cast<To*>(out), count);
    });
  });
}

ElementRun::ElementRun(TypeCode code, std::int32_t count)
    : code_(code), count_(count), width_(ElementSize(code)), own_(Bytes()), data_(own_.data()) {}

ElementRun::ElementRun(TypeCode code, void* borrowed, std::int32_t count)
    : code_(code),
      count_(count),
      width_(ElementSize(code)),
      data_(static_cast<std::byte*>(borrowed)) {}

ElementRun ElementRun::Components() const {
  if (IsNumberTypeCode(code_)) return Part(0, count_);
  return Reinterpreted(code_ == type::kIntPair ? type::kInt : type::kDouble);
}

ElementRun ElementRun::Reinterpreted(TypeCode code) const {
  const std::size_t count = Bytes() / ElementSize(code);
  Require(count <= std::numeric_limits<std::int32_t>::max(), Error::Failed);
  return {code, data_, static_cast<std::int32_t>(count)};
}

ElementRun ElementRun::Copy() const {
  ElementRun copy(code_, count_);
  std::copy_n(data_, Bytes(), copy.data_);
  return copy;
}

ElementRun ElementRun::To(TypeCode code) && {
  if (IsSameElementType(code, code_)) return std::move(*this);
  ElementRun converted(code, count_);
  ConvertElements(code_, data_, code, converted.data_, count_);
  return converted;
}

void ElementRun::Blank() const {
  VisitElementType(
      code_, [&]<class T>(T) { std::ranges::fill(As<T>(), ConvertElement<T>(kMissingValue)); });
}

ElementRun Wrapped(ElementRun doubles, TypeCode code) {
  if (!IsIntegerTypeCode(code)) return std::move(doubles).To(code);
  ElementRun bits(type::kUInt, doubles.Count());
  std::ranges::transform(doubles.As<double>(), bits.As<std::uint32_t>().begin(),
                         PlainCast<std::uint32_t>);
  return std::move(bits).To(code);
}

}  // namespace kavolt::value
