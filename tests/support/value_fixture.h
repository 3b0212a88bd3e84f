// The value library's tests' fixture: values made and called through the core, and their printers.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "abi/missing.h"
#include "core/values/host_objects.h"
#include "core/values/value_loader.h"
#include "support/session_test.h"

namespace kavolt::nubo {

inline void PrintTo(Error error, std::ostream* out) {
  *out << static_cast<int>(error) << " (" << Describe(error) << ')';
}
inline void PrintTo(Complex z, std::ostream* out) { *out << '(' << z.re << ", " << z.im << ')'; }

}  // namespace kavolt::nubo

namespace kavolt::test {

namespace type = nubo::type;
using core::Arguments;
using core::Value;
using core::ValueRef;
using nubo::Complex;
using nubo::Error;
using nubo::OpCode;
using nubo::OperatorWord;

// The built value library on the real core.
class ValueTest : public SessionTest {
 protected:
  Value Create(nubo::TypeCode code, const Arguments& arguments = {}, std::int32_t count = 0) {
    return values.Create(code, arguments, count);
  }

  // The first `count` elements of an array or a series.
  template <class T = double>
  static std::vector<T> Elements(const ValueRef& value, int count) {
    std::vector<T> elements;
    for (int i = 0; i < count; ++i) elements.push_back(value[i].Read<T>());
    return elements;
  }

  core::ValueLibrary values{core};
};

}  // namespace kavolt::test
