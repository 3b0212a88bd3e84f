// Series of 10,000,000 doubles against plain loops with the same rule for the missing value.

#include <algorithm>
#include <random>
#include <vector>

#include "abi/missing.h"
#include "comparison.h"
#include "core/values/value_loader.h"
#include "framework/nubo/call_frame.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

namespace type = nubo::type;
using benchmark::State;
using core::Value;

constexpr int kCount = 10'000'000;

std::vector<double> Numbers() {
  std::mt19937_64 engine(1);
  std::vector<double> numbers(kCount);
  std::ranges::generate(numbers, [&] { return std::generate_canonical<double, 53>(engine); });
  return numbers;
}

struct Bench : test::Session {
  Value Empty(bool bound, const char* column = "S_A") {
    if (!bound) return values.Create(type::kLocalSeries | type::kDouble);
    SetColumn(column, {});
    return values.Create(type::kBoundSeries | type::kDouble, {column});
  }

  Value Filled(bool bound, const char* column = "S_A") {
    Value series = Empty(bound, column);
    series.Call("FillUniform", {kCount, 1});
    return series;
  }

  core::ValueLibrary values{core};
};

template <bool kBound>
void Add(State& state) {
  Bench bench;
  const Value a = bench.Filled(kBound);
  const Value b = bench.Filled(kBound, "S_B");
  for (auto _ : state) a.Apply(nubo::OpCode::Add, b);
}

void PlainAdd(State& state) {
  std::vector<double> a = Numbers();
  const std::vector<double> b = a;
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i)
      a[i] = IsMissing(a[i]) || IsMissing(b[i]) ? kMissingValue : a[i] + b[i];
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

template <bool kBound>
void Sum(State& state) {
  Bench bench;
  const Value series = bench.Filled(kBound);
  const Value sum = bench.values.Create(type::kDouble);
  for (auto _ : state) series.Call("Sum", {sum});
}

void PlainSum(State& state) {
  const std::vector<double> numbers = Numbers();
  for (auto _ : state) {
    double sum = 0;
    const bool whole =
        std::ranges::none_of(numbers, [&](double x) { return sum += x, IsMissing(x); });
    benchmark::DoNotOptimize(whole ? sum : kMissingValue);
  }
}

void Sort(State& state) {
  Bench bench;
  const Value unsorted = bench.Filled(false);
  const Value series = bench.Empty(false);
  for (auto _ : state) {
    series.Assign(unsorted);
    series.CallInto(nullptr, "Sort", {1, 0, 0});
  }
}

void PlainSort(State& state) {
  const std::vector<double> unsorted = Numbers();
  std::vector<double> numbers;
  for (auto _ : state) {
    numbers = unsorted;
    std::ranges::stable_sort(numbers);
    benchmark::DoNotOptimize(numbers.data());
  }
}

// The same number of calls to one series or to a hundred. In linear time the first is slower only
// for touching fresh memory; in quadratic time it would be a hundred times slower.
template <bool kBound, int kSeries>
void Append(State& state) {
  Bench bench;
  const Value element = bench.values.Create(type::kDouble, {1.0});
  const Value row = bench.values.Create(type::kInt);
  nubo::CScriptNuboObject* const arguments[] = {&*element};
  nubo::CCallFrame frame(arguments, &*row);
  for (auto _ : state) {
    for (int i = 0; i < kSeries; ++i) {
      const Value series = bench.Empty(kBound);
      const nubo::MemberBody append =
          series->FindMember("Append", nubo::MemberKind::Method)->method;
      for (int n = 0; n < kCount / kSeries; ++n) nubo::Check(series->Invoke(append, frame));
    }
  }
}

const Comparison kComparisons[] = {
    {"series a += b, local", Add<false>, "plain loop", PlainAdd, 1.5},
    {"series a += b, bound", Add<true>, "plain loop", PlainAdd, 1.5},
    {"series Sum, local", Sum<false>, "plain loop", PlainSum, 1.5},
    {"series Sum, bound", Sum<true>, "plain loop", PlainSum, 1.5},
    {"series Sort", Sort, "std::stable_sort", PlainSort, 1.3},
    {"series Append, 10M to one local", Append<false, 1>, "100k to each of 100", Append<false, 100>,
     2},
    {"series Append, 10M to one bound", Append<true, 1>, "100k to each of 100", Append<true, 100>,
     2},
};

}  // namespace
}  // namespace kavolt::bench
