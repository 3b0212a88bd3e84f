#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>

#include "support/session_test.h"

namespace kavolt {
namespace {

using abi::Request;

// A fit evaluates its formula over a block of rows in one request, and for differences with a
// parameter shifted. Each value must have the bits that the row's own evaluation gives.
class FormulaRun : public test::SessionTest {
 protected:
  FormulaRun() {
    Run("a = 1.5; b = -0.75; c = 3; y0 = 0.5; xc = 4.5; A = 8");
    for (auto [name, place] : {std::pair{"w", &w}, std::pair{"k", &k}}) {
      abi::VariableSetting link{*place, abi::kParameterLink, 1, place};
      host.Ask(Request::SetVariable, name, &link);
    }
    std::mt19937 random(7);
    std::normal_distribution<double> normal(0, 6);
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    x = {0.0,       -0.0,       1e-310,        1,
         -1,        700,        709.9,         710,
         -745,      -760,       1e300,         -1e300,
         kInfinity, -kInfinity, kMissingValue, std::numeric_limits<double>::quiet_NaN()};
    constexpr int kRandomRows = 3000;
    for (int i = 0; i < kRandomRows; ++i) x.push_back(normal(random));
    for (int i = 0; i < kRandomRows; ++i) x.push_back(std::ldexp(normal(random), i % 64 - 32));
  }

  // The values row by row, as a pass that sets the variable and evaluates at each row gets them.
  std::vector<double> RowByRow(abi::PreparedText& formula) {
    std::vector<double> values;
    for (double value : x) {
      setting.value = value;
      EXPECT_TRUE(host.Ask(Request::SetVariable, "x", &setting));
      double result = 0;
      EXPECT_TRUE(host.Ask(Request::EvaluatePrepared, &formula, &result)) << formula.text;
      values.push_back(result);
    }
    return values;
  }

  abi::Word Evaluate(abi::PreparedText& formula, std::vector<double>& y,
                     std::vector<std::vector<double>>& shiftedY,
                     const std::vector<const double*>& places, const std::vector<double>& values,
                     abi::FormulaRun parts = {}) {
    y.assign(x.size(), 0);
    shiftedY.assign(places.size(), std::vector<double>(x.size()));
    std::vector<double*> outputs;
    for (std::vector<double>& each : shiftedY) outputs.push_back(each.data());
    abi::FormulaRun run{.variable = &setting,
                        .x = x.data(),
                        .count = static_cast<std::int32_t>(x.size()),
                        .y = y.data(),
                        .shifts = static_cast<std::int32_t>(places.size()),
                        .places = places.data(),
                        .shiftedValues = values.data(),
                        .shiftedY = outputs.data(),
                        .partRows = parts.partRows,
                        .consume = parts.consume,
                        .consumer = parts.consumer};
    return host.Send<abi::Word>(Request::EvaluatePreparedRun, &formula, &run);
  }

  static void ExpectSameBits(const std::vector<double>& run, const std::vector<double>& rows,
                             const std::vector<double>& x, const std::string& what) {
    ASSERT_EQ(run.size(), rows.size());
    int different = 0;
    for (std::size_t i = 0; i < rows.size() && different < 5; ++i) {
      if (std::bit_cast<std::uint64_t>(run[i]) == std::bit_cast<std::uint64_t>(rows[i])) continue;
      ++different;
      ADD_FAILURE() << what << " at x = " << x[i] << ": " << run[i] << " where the row gives "
                    << rows[i];
    }
  }

  coreutil::HostLink host = core.Host();
  abi::VariableSetting setting{.value = 0};
  double w = 1.5, k = 0.25;
  std::vector<double> x;
};

TEST_F(FormulaRun, EachValueAndEachShiftedValueIsTheRowsOwn) {
  const char* formulas[] = {
      "y0+A/(w*sqrt(pi/2))*exp(-2*((x-xc)/w)^2)",
      "exp(x)",
      "exp(-x*k) + exp(x/w)",
      "a*x^3 - b/x + c",
      "-x^2 + sin(a*x) - ln(abs(x)+1) + k",
      "2*x + a",
      "a - (x*b)/(c + x) + w/x",
      "x/a + b*c*w",
      "(x > a) * x + pow(x, b) + (x == k)",
      "1/(1+exp(-(x-a)/w))",
      "tanh(x) + erf(x*k) + int(x) + cosh(x/100) - atan(x) + log(abs(x))",
      "a*w",
      "x",
  };
  const std::vector<const double*> places = {&w, &k, &w};
  const std::vector<double> shiftedValues = {1.5 + 1e-7, -3, 0};
  for (const char* text : formulas) {
    abi::PreparedText formula{text};
    const std::vector<double> rows = RowByRow(formula);
    std::vector<double> y;
    std::vector<std::vector<double>> shifted;
    ASSERT_EQ(Evaluate(formula, y, shifted, places, shiftedValues), abi::kDone) << text;
    ExpectSameBits(y, rows, x, text);
    EXPECT_EQ(Number("x"), x.back()) << "the variable is left at the last value";
    for (std::size_t shift = 0; shift < places.size(); ++shift) {
      const double kept = *places[shift];
      *const_cast<double*>(places[shift]) = shiftedValues[shift];
      const std::vector<double> shiftedRows = RowByRow(formula);
      *const_cast<double*>(places[shift]) = kept;
      ExpectSameBits(shifted[shift], shiftedRows, x, std::string(text) + " shifted");
    }
  }
}

// Runs that the core does not serve are asked for row by row instead, and a formula that fails,
// fails as at a row, saying why.
TEST_F(FormulaRun, WhatIsNotServedSaysSoAndAFailureIsARefusal) {
  std::vector<double> y;
  std::vector<std::vector<double>> shifted;
  abi::PreparedText jumps{"(x > 0 && a > 0) * x"};
  RowByRow(jumps);
  EXPECT_EQ(Evaluate(jumps, y, shifted, {}, {}), abi::kUnknownRequest);
  abi::PreparedText readsCells{"x + S_A[1]"};
  SetColumn("S_A", {1});
  RowByRow(readsCells);
  EXPECT_EQ(Evaluate(readsCells, y, shifted, {}, {}), abi::kUnknownRequest);
  abi::PreparedText fresh{"x + a"};
  EXPECT_EQ(Evaluate(fresh, y, shifted, {}, {}), abi::kUnknownRequest) << "not compiled yet";

  abi::PreparedText unknown{"x + later"};
  Run("later = 1");
  RowByRow(unknown);
  ASSERT_TRUE(host.Ask(Request::UnlinkVariable, "later"));
  EXPECT_EQ(Evaluate(unknown, y, shifted, {}, {}), abi::kRefused);
}

// A caller that takes each part as it is done gets every part once, of its size, with the part's
// values in place; a part that fails is not handed on.
TEST_F(FormulaRun, APartIsHandedOnOnceItsValuesAreInPlace) {
  struct Taken {
    std::mutex mutex;
    std::vector<std::pair<int, int>> parts;
    const std::vector<double>* y = nullptr;
    std::vector<double> rows;
    int wrong = 0;
  } taken;
  const auto take = [](void* context, std::int32_t first, std::int32_t count) {
    auto& each = *static_cast<Taken*>(context);
    int wrong = 0;
    for (int i = first; i < first + count; ++i) {
      wrong +=
          std::bit_cast<std::uint64_t>((*each.y)[i]) != std::bit_cast<std::uint64_t>(each.rows[i]);
    }
    const std::lock_guard lock(each.mutex);
    each.parts.emplace_back(first, count);
    each.wrong += wrong;
  };
  constexpr int kPartRows = 1000;
  const abi::FormulaRun parts{.partRows = kPartRows, .consume = take, .consumer = &taken};
  std::vector<double> y;
  std::vector<std::vector<double>> shifted;
  taken.y = &y;

  abi::PreparedText formula{"a*x^3 - b/x + c"};
  taken.rows = RowByRow(formula);
  ASSERT_EQ(Evaluate(formula, y, shifted, {}, {}, parts), abi::kDone);
  std::ranges::sort(taken.parts);
  std::vector<std::pair<int, int>> expected;
  for (int first = 0; first < std::ssize(x); first += kPartRows) {
    expected.emplace_back(first, std::min<int>(kPartRows, std::ssize(x) - first));
  }
  EXPECT_EQ(taken.parts, expected);
  EXPECT_EQ(taken.wrong, 0);

  abi::PreparedText unknown{"x + later"};
  Run("later = 1");
  RowByRow(unknown);
  ASSERT_TRUE(host.Ask(Request::UnlinkVariable, "later"));
  taken.parts.clear();
  EXPECT_EQ(Evaluate(unknown, y, shifted, {}, {}, parts), abi::kRefused);
  EXPECT_THAT(taken.parts, testing::IsEmpty());
}

}  // namespace
}  // namespace kavolt
