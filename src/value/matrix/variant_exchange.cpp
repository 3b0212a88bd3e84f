// How a layer leaves and enters the arrays of automation clients, and raw memory.

#include "value/matrix/variant_exchange.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/variant.h"
#include "value/element/variants.h"
#include "value/matrix/layer.h"
#include "value/matrix/plane/conversion.h"
#include "value/matrix/plane/geometry.h"
#include "value/series/series.h"

namespace kavolt::value {
namespace {

std::vector<platform::ArrayBound> BoundsFromOne(Shape shape) {
  return {{shape.rows, 1}, {shape.cols, 1}};
}

PlaneView ViewOf(const void* memory, Shape shape, ElementType type) {
  return {static_cast<std::byte*>(const_cast<void*>(memory)), shape, type};
}

// An array of variants, each of which holds one column. They are all equally long.
CBuffer2D PlaneFromColumns(std::span<const Variant> columns, ElementType type) {
  const auto columnOf = [](const Variant& variant) -> const SafeArray& {
    const SafeArray* array = variant.Array();
    if (array == nullptr || array->Dimensions() != 1 || array->Count() == 0) Refuse(Error::Refused);
    return *array;
  };
  Require(!columns.empty(), Error::Refused);
  const std::size_t rows = columnOf(columns[0]).Count();
  CBuffer2D transposed(type, ValidShape(std::ssize(columns), static_cast<std::int64_t>(rows)));
  const Shape line{1, transposed.View().shape.cols};
  for (int i = 0; i < std::ssize(columns); ++i) {
    const SafeArray& column = columnOf(columns[i]);
    Require(column.Count() == rows, Error::Refused);
    CopyElements(PlaneFromArray(column, line, type), transposed.View().OneRow(i));
  }
  return Transposed(transposed);
}

Layer WholeLayer(CTypedMatrix& matrix, const Subscript& at) {
  CMatrixBase::Position position;
  Check(matrix.Locate(at, position));
  Require(position.IsLayer(), Error::ArrayDimensions);
  return Layer(matrix, position.layer);
}

}  // namespace

CBuffer2D PlaneFromArray(const SafeArray& array, Shape shape, ElementType type) {
  const int dimensions = array.Dimensions();
  Require(dimensions == 1 || dimensions == 2, Error::MatrixSubscript);
  Require(shape.Count() <= array.Count(), Error::MatrixSubscript);
  CBuffer2D byColumns(type, shape.Transposed());
  const bool holdsNumbers = platform::VisitNumberType(array.ElementType(), [&]<class T>(T) {
    ConvertElements(ViewOf(array.Bytes().data(), shape, ElementTraits<T>::kCode), byColumns,
                    Narrowing::Wrapping);
  });
  if (!holdsNumbers) {
    Require(array.ElementType() == VarType::Variant, Error::Failed);
    VisitCellType(type, [&]<class T>(T) {
      const Variant* next = array.Elements<Variant>().data();
      for (T& element : byColumns.View().Elements<T>()) Check(VariantTo(*next++, element));
    });
  }
  return Transposed(byColumns);
}

Error CTypedMatrix::CopyDataIn(const void* source, std::int32_t rows, std::int32_t columns) {
  return Guarded([&] {
    Require(source != nullptr, Error::Failed);
    Layer(*this, {}).Store(CBuffer2D(ViewOf(source, ValidShape(rows, columns), Type())));
    return Error::None;
  });
}

// The two counts of the array only carry the size: the bytes lie row after row.
Error CTypedMatrix::ExportRaw(Variant& out, const Subscript& at) {
  return Guarded([&] {
    const PlaneView plane = WholeLayer(*this, at).View();
    const std::size_t columnBytes = plane.shape.rows * plane.CellSize();
    Require(std::in_range<std::int32_t>(columnBytes), Error::ArrayAccess);
    return BytesToVariantArray(out, plane.data, static_cast<std::int32_t>(columnBytes),
                               plane.shape.cols);
  });
}

Error CTypedMatrix::ImportRaw(const Variant& value, const Subscript& at) {
  return Guarded([&] {
    const Layer layer = WholeLayer(*this, at);
    ByteTable raw;
    Check(VariantArrayToBytes(value, raw));
    const Shape shape = ValidShape(raw.rows / std::int64_t(ElementSize(Type())), raw.columns);
    layer.Store(CBuffer2D(ViewOf(raw.bytes.data(), shape, Type())));
    return Error::None;
  });
}

Error CTypedMatrix::GetElementVariant(Variant& out, const Subscript& at) const {
  out = {};
  return Guarded([&] {
    Require(Type() != type::kComplex, Error::Failed);
    Position position;
    Check(Locate(at, position));
    const PlaneView plane = GetPlaneBuffer(position.layer);
    if (position.IsLayer()) {
      const CBuffer2D byColumns = Transposed(plane);
      out = ToVariantArray({Type(), byColumns.View().data, std::int32_t(plane.shape.Count())},
                           BoundsFromOne(plane.shape));
      return Error::None;
    }
    Require(position.IsElement(), Error::Failed);
    VisitCellType(Type(), [&]<class T>(T) {
      if constexpr (RealElement<T>)
        out = ToVariant(plane.Row<T>(position.cell.row)[position.cell.col]);
    });
    return Error::None;
  });
}

Error CTypedMatrix::ToSafeArray(Variant& out, const Subscript& at) {
  return Guarded([&] {
    const PlaneView plane = Layer(*this, at).View();
    auto array = SafeArray::Create(TypeCodeToVarType(Type()), BoundsFromOne(plane.shape));
    if (!array) return Error::ArrayAccess;
    CopyElements(Transposed(plane), ViewOf(array->Bytes().data(), plane.shape, Type()));
    out = Variant(*std::move(array));
    return Error::None;
  });
}

Error CTypedMatrix::ToSafeArrayEx(Variant& out, bool skip, std::int32_t layer) {
  return skip ? Error::None : ToSafeArray(out, layer);
}

Error CTypedMatrix::FromSafeArray(const Variant& value, const Subscript& at, std::int32_t rows,
                                  std::int32_t columns) {
  return Guarded([&] {
    const Layer layer(*this, at);
    if (value.Array() == nullptr) return Error::MatrixSubscript;
    layer.Store(PlaneFromArray(*value.Array(), ValidShape(rows, columns), Type()));
    return Error::None;
  });
}

Error CTypedMatrix::FromVariantArray(const Variant& value, const Subscript& at) {
  const SafeArray* array = value.Array();
  if (array == nullptr) return Error::Refused;
  if (array->Dimensions() == 2)
    return FromSafeArray(value, at, array->Bounds()[0].count, array->Bounds()[1].count);
  if (array->Dimensions() != 1 || array->ElementType() != VarType::Variant) return Error::Refused;
  return Guarded([&] {
    Layer(*this, at).Store(PlaneFromColumns(array->Elements<Variant>(), Type()));
    return Error::None;
  });
}

Error CTypedMatrix::SetFromVariant(const Variant& value, const Subscript& at) {
  return value.Array() != nullptr ? FromVariantArray(value, at) : Error::WrongObject;
}

}  // namespace kavolt::value
