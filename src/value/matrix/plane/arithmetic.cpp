#include "value/matrix/plane/arithmetic.h"

#include <algorithm>
#include <vector>

#include "value/element/numeric.h"
#include "value/element/operators.h"
#include "value/matrix/plane/plain_arithmetic.h"

namespace kavolt::value {
namespace {

// Whether the element operators would do nothing but multiply and add.
template <class T>
bool IsPlainProduct(std::span<const T> left, std::span<const T> right) {
  if constexpr (std::integral<T>) {
    return true;
  } else {
    double largest = 0;
    for (const std::span<const T> elements : {left, right}) {
      for (const T& element : elements) {
        if constexpr (std::same_as<T, Complex>) {
          if (HasMissingPart(element)) return false;
        } else {
          if (IsMissing(element)) return false;
          largest = std::max<double>(largest, std::abs(element));
        }
      }
    }
    if constexpr (std::same_as<T, Complex>) {
      return true;
    } else {
      return !Registered().guards.GuardsProducts() || largest * largest < kOverflowLimit<T> / 2;
    }
  }
}

// Whole rows of `right` are added to a row of the product, so that memory is read in order. Taking
// two at a time halves the passes over the sums and leaves the order of the terms as it is.
template <class T>
void MultiplyPlainly(const PlaneView& left, const PlaneView& right, const PlaneView& product) {
  for (int row = 0; row < left.shape.rows; ++row) {
    const std::span<T> sums = product.Row<T>(row);
    const std::span<const T> factors = left.Row<T>(row);
    int k = 0;
    for (; k + 1 < left.shape.cols; k += 2) {
      const T a = factors[k], b = factors[k + 1];
      const std::span<const T> first = right.Row<T>(k), second = right.Row<T>(k + 1);
      for (std::size_t j = 0; j < sums.size(); ++j)
        sums[j] =
            PlainSum(PlainSum(sums[j], PlainProduct(a, first[j])), PlainProduct(b, second[j]));
    }
    if (k == left.shape.cols) continue;
    const std::span<const T> last = right.Row<T>(k);
    for (std::size_t j = 0; j < sums.size(); ++j)
      sums[j] = PlainSum(sums[j], PlainProduct(factors[k], last[j]));
  }
}

template <class T>
void MultiplyByOperators(const PlaneView& left, const PlaneView& right, const PlaneView& product) {
  std::vector<T> terms(right.shape.cols);
  for (int row = 0; row < left.shape.rows; ++row) {
    for (int k = 0; k < left.shape.cols; ++k) {
      std::ranges::fill(terms, left.Row<T>(row)[k]);
      ApplyOpToElements<T>(terms, right.Row<T>(k), OpCode::Multiply);
      ApplyOpToElements<T>(product.Row<T>(row), terms, OpCode::Add);
    }
  }
}

}  // namespace

void ApplyUnaryFlagsTo(const PlaneView& plane, OperatorWord op) {
  if (!op.Has(OperatorWord::kUnaryFlags)) return;
  VisitCellType(plane.type, [&]<class T>(T) {
    for (T& element : plane.Elements<T>()) element = ApplyUnaryFlags(element, op);
  });
}

bool CanCombine(const PlaneView& operands, OpCode code) {
  bool can = false;
  VisitCellType(operands.type, [&]<class T>(T) {
    can = SupportsOperator<T>(code) && !DividesByZero<T>(operands.Elements<T>(), code);
  });
  return can;
}

void Combine(const PlaneView& plane, const PlaneView& operands, OpCode code) {
  VisitCellType(plane.type, [&]<class T>(T) {
    const std::span<const T> values = operands.Elements<T>();
    Check(values.size() == 1 ? ApplyOpToElements(plane.Elements<T>(), values[0], code)
                             : ApplyOpToElements(plane.Elements<T>(), values, code));
  });
}

bool HoldsForAll(const PlaneView& plane, const PlaneView& operands, OpCode comparison) {
  bool holds = true;
  VisitCellType(plane.type, [&]<class T>(T) {
    const std::span<const T> elements = plane.Elements<T>();
    const std::span<const T> values = operands.Elements<T>();
    for (std::size_t i = 0; holds && i < elements.size(); ++i)
      holds = CompareElements(elements[i], values[values.size() == 1 ? 0 : i], comparison) == true;
  });
  return holds;
}

CBuffer2D MultiplyMatrix(const PlaneView& left, const PlaneView& right) {
  CBuffer2D product(left.type, {left.shape.rows, right.shape.cols});
  VisitCellType(left.type, [&]<class T>(T) {
    if (IsPlainProduct<T>(left.Elements<T>(), right.Elements<T>())) {
      MultiplyPlainly<T>(left, right, product);
    } else if constexpr (!std::integral<T>) {
      MultiplyByOperators<T>(left, right, product);
    }
  });
  return product;
}

}  // namespace kavolt::value
