// The series tests' fixture: series of every number type, made through the core.
#pragma once

#include <string>
#include <vector>

#include "support/value_fixture.h"

namespace kavolt::test {

using testing::ElementsAre;
using testing::IsEmpty;

inline constexpr double M = kMissingValue;

inline constexpr nubo::TypeCode kNumberCodes[] = {type::kChar,   type::kByte,  type::kShort,
                                                  type::kUShort, type::kInt,   type::kUInt,
                                                  type::kFloat,  type::kDouble};

class SeriesTest : public ValueTest {
 protected:
  Value Local(const std::vector<double>& numbers = {}, nubo::TypeCode element = type::kDouble) {
    return LocalOf(numbers, element);
  }

  template <class T>
  Value LocalOf(const std::vector<T>& elements, nubo::TypeCode element) {
    Value series = Create(type::kLocalSeries | element, {static_cast<int>(elements.size())});
    for (std::size_t i = 0; i < elements.size(); ++i)
      series[static_cast<int>(i)].Write(elements[i]);
    return series;
  }

  Value Bind(const std::string& name, nubo::TypeCode element = type::kDouble) {
    return Create(type::kBoundSeries | element, {name});
  }

  Value Bound(const std::string& name, const std::vector<double>& numbers) {
    SetColumn(name, numbers);
    return Bind(name);
  }

  // The elements from the lower to the upper bound.
  template <class T = double>
  static std::vector<T> All(const ValueRef& series) {
    std::int32_t row = 0;
    std::int32_t end = 0;
    EXPECT_EQ(series->GetSubscriptRange(row, end, series.Ref().subscript), Error::None);
    std::vector<T> elements;
    for (; row < end; ++row) elements.push_back(series[row].Read<T>());
    return elements;
  }

  static void Run(const ValueRef& series, std::string_view method,
                  const Arguments& arguments = {}) {
    EXPECT_EQ(series.TryCall(method, arguments), Error::None) << method;
  }
  using ValueTest::Run;
};

}  // namespace kavolt::test
