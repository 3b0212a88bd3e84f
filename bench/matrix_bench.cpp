#include <Eigen/LU>

#include <algorithm>
#include <random>
#include <vector>

#include "comparison.h"
#include "core/project/project.h"
#include "core/values/value_loader.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

namespace type = nubo::type;
using benchmark::State;
using nubo::OpCode;

constexpr int kOrder = 512;
constexpr int kLargeOrder = 2000;

std::vector<double> RandomSquare(int order) {
  std::mt19937 engine(order);
  std::uniform_real_distribution<double> uniform(-1, 1);
  std::vector<double> elements(order * order);
  for (double& element : elements) element = uniform(engine);
  return elements;
}

struct Library : test::Session {
  core::Value RandomMatrix(int order) {
    core::Value matrix = values.Create(type::kLocalMatrix | type::kDouble);
    matrix->CopyDataIn(RandomSquare(order).data(), order, order);
    matrix.Assign(matrix);
    return matrix;
  }

  core::ValueLibrary values{core};
};

void AddMatrices(State& state) {
  Library library;
  const core::Value a = library.RandomMatrix(kLargeOrder), b = library.RandomMatrix(kLargeOrder);
  for (auto _ : state) a.Apply(OpCode::Add, b);
}

void AddInALoop(State& state) {
  std::vector<double> a = RandomSquare(kLargeOrder);
  const std::vector<double> b = a;
  for (auto _ : state) {
    for (std::size_t i = 0; i < a.size(); ++i)
      a[i] = IsMissing(a[i]) || IsMissing(b[i]) ? kMissingValue : a[i] + b[i];
    benchmark::DoNotOptimize(a.data());
  }
}

void MultiplyMatrices(State& state) {
  Library library;
  const core::Value a = library.RandomMatrix(kOrder), product = library.RandomMatrix(kOrder);
  for (auto _ : state) {
    product.Assign(a);
    product.Apply(OpCode::Multiply, a);
  }
}

void MultiplyInALoop(State& state) {
  const std::vector<double> a = RandomSquare(kOrder);
  std::size_t n = kOrder;
  benchmark::DoNotOptimize(n);
  for (auto _ : state) {
    std::vector<double> product(a.size());
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t k = 0; k < n; ++k) {
        const double factor = a[i * n + k];
        for (std::size_t j = 0; j < n; ++j) product[i * n + j] += factor * a[k * n + j];
      }
    }
    benchmark::DoNotOptimize(product.data());
  }
}

void InvertMatrix(State& state) {
  Library library;
  const core::Value a = library.RandomMatrix(kOrder);
  for (auto _ : state) {
    if (a.Call("Inverse") != 0) state.SkipWithError("the matrix was refused");
  }
}

void InvertWithEigen(State& state) {
  Eigen::MatrixXd a = Eigen::MatrixXd::Map(RandomSquare(kOrder).data(), kOrder, kOrder);
  for (auto _ : state) {
    a = a.inverse().eval();
    benchmark::DoNotOptimize(a.data());
  }
}

constexpr int kImageOrder = 200;
constexpr int kWindow = 7;

void FilterByMedian(State& state) {
  Library library;
  const core::Value noise = library.RandomMatrix(kImageOrder), image = library.RandomMatrix(1);
  for (auto _ : state) {
    image.Assign(noise);
    image.Call("FilterByWindow", {kWindow, 1});
  }
}

void SortEachWindow(State& state) {
  constexpr int kPadded = kImageOrder + kWindow - 1;
  const std::vector<double> noise = RandomSquare(kPadded);
  std::vector<double> window(kWindow * kWindow);
  for (auto _ : state) {
    for (int cell = 0; cell < kImageOrder * kImageOrder; ++cell) {
      const double* corner = &noise[cell / kImageOrder * kPadded + cell % kImageOrder];
      for (int i = 0; i < kWindow; ++i)
        std::copy_n(corner + i * kPadded, kWindow, &window[i * kWindow]);
      std::ranges::sort(window);
      benchmark::DoNotOptimize(window[window.size() / 2]);
    }
  }
}

Measurement InterpolateOn(int order) {
  return [order](State& state) {
    constexpr int kBicubic = 2;
    Library library;
    library.core.GetProject().AddMatrix("Grid", order, order);
    const core::Value grid = library.values.Create(type::kBoundMatrix | type::kDouble, {"Grid"});
    const core::Value status = library.values.Create(type::kInt);
    for (auto _ : state)
      benchmark::DoNotOptimize(grid.Call<double>("InterpolateAt", {2.5, 3.5, kBicubic, status}));
  };
}

const Comparison kSum("matrix a += b, 2000 x 2000", AddMatrices, "plain loop", AddInALoop, 1.5);
const Comparison kProduct("matrix product, 512 x 512", MultiplyMatrices, "i-k-j loop",
                          MultiplyInALoop, 1.3);
const Comparison kInverse("matrix inverse, 512 x 512", InvertMatrix, "Eigen", InvertWithEigen, 1.3);
const Comparison kMedian("matrix median filter, 7 x 7", FilterByMedian, "sorting each window",
                         SortEachWindow, 1.0);
const Comparison kPoint("matrix bicubic point, 2000 x 2000", InterpolateOn(kLargeOrder), "8 x 8",
                        InterpolateOn(8), 1.3);

}  // namespace
}  // namespace kavolt::bench
