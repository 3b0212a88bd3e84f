// Assignment and the compound operators. The operands are read before the target changes, so a
// source that cannot be read leaves the target as it was.

#include <algorithm>

#include "platform/variant.h"
#include "value/element/convert.h"
#include "value/element/operators.h"
#include "value/element/variants.h"
#include "value/series/vector_block.h"

namespace kavolt::value {
namespace {

using platform::SafeArray;

void RequireOperator(TypeCode element, OpCode code) {
  VisitElementType(element, [&]<class T>(T) { Require(SupportsOperator<T>(code), Error::Failed); });
}

// For a target that is resized before the operator could refuse them.
void RequireDivisors(const ElementRun& operands, OpCode code) {
  VisitElementType(operands.Code(), [&]<class T>(T) {
    Require(!DividesByZero<T>(operands.As<T>(), code), Error::Failed);
  });
}

ElementRun WithUnaryFlags(ElementRun run, OperatorWord op) {
  if (!op.Has(OperatorWord::kUnaryFlags)) return run;
  run = std::move(run).Owned();
  VisitElementType(run.Code(), [&]<class T>(T) {
    for (T& operand : run.As<T>()) operand = ApplyUnaryFlags(operand, op);
  });
  return run;
}

// One at a time through the value interface, advancing the last index of the source.
ElementRun LoadOperands(TypeCode element, ObjectRef source, std::int32_t count, OperatorWord op) {
  ElementRun run(element, count);
  VisitElementType(element, [&]<class T>(T) {
    for (T& operand : run.As<T>()) {
      Check(LoadOperand(operand, source, op));
      if (count > 1) source.subscript.SetLast(source.subscript.Last() + 1);
    }
  });
  return run;
}

// The first dimension of the array, or of its first column. Reals wrap into integers.
ElementRun LoadArray(TypeCode element, const SafeArray& array) {
  Require(array.Dimensions() == 1 || array.Dimensions() == 2, Error::ArrayDimensions);
  Require(IsNumberTypeCode(element), Error::Failed);
  const auto count =
      static_cast<std::int32_t>(std::min<std::size_t>(array.Bounds()[0].count, array.Count()));
  ElementRun run(element, 0);
  const bool holdsNumbers = platform::VisitNumberType(array.ElementType(), [&]<class From>(From) {
    run = Wrapped(ElementRun::Over(array.Elements<From>().first(count)).To(type::kDouble), element);
  });
  if (holdsNumbers) return run;

  Require(array.ElementType() == platform::VarType::Variant, Error::Failed);
  run = ElementRun(element, count);
  VisitElementType(element, [&]<class T>(T) {
    if constexpr (RealElement<T>) {
      for (std::int32_t i = 0; i < count; ++i)
        Check(VariantTo(array.Elements<platform::Variant>()[i], run.As<T>()[i]));
    }
  });
  return run;
}

// The operands of a source that is no series.
ElementRun LoadForeign(TypeCode element, const SourceRun& source, OperatorWord op) {
  const platform::Variant* holder = source.first.object->GetElementArray(source.first.subscript);
  if (holder != nullptr && holder->Array() != nullptr) {
    return WithUnaryFlags(LoadArray(element, *holder->Array()), op);
  }
  return LoadOperands(element, source.first, source.end - source.first.subscript.Last(), op);
}

bool IsUnassignedSeries(const CScriptNuboObject& value) {
  bool unassigned = false;
  return !Failed(value.IsUnassigned(unassigned)) && unassigned;
}

}  // namespace

Error CTypedVectorBase::ApplyOperator(const Subscript& at, OperatorWord op,
                                      const ObjectRef& operand, OperatorOptions& options) {
  return Guarded([&] {
    Position position;
    Check(Locate(position, at));
    if (position.IsWholeBlock()) return OperateFrom(position.block, op, operand, options);
    Require(operand.object != nullptr || !op.TakesOperand(), Error::NoSource);
    OperateRows(position.block, {position.row, position.row + 1}, op.Code(),
                LoadOperands(element_, operand, 1, op));
    return Error::None;
  });
}

Error CTypedVectorBase::OperateFrom(std::int32_t block, OperatorWord op, const ObjectRef& source,
                                    const OperatorOptions& options) {
  return Guarded([&] {
    Require(HasBlock(block), Error::OutOfRange);
    Require(IsBlockUsable(block), Error::BadPosition);
    RequireOperator(element_, op.Code());
    if (!op.TakesOperand()) {
      OperateRows(block, GetBlockRows(block), op.Code(), ElementRun(element_, 1));
      return Error::None;
    }
    Require(source.object != nullptr, Error::NoSource);
    SourceRun run;
    Check(source.object->ResolveSubscript(run, source.subscript));

    const bool assigns = op.Code() == OpCode::Assign;
    if (run.IsSingle()) {
      OperateFromSingle(block, op, run.first, assigns && options.append);
    } else if (assigns && options.broadcast && run.end == 1 && GetBlockRows(block).Count() > 0 &&
               IsUnassignedSeries(*run.first.object)) {
      OperateFromSingle(block, op, run.first, false);
      assigned_ = true;
    } else {
      OperateFromRun(block, op, run, options);
    }
    return Error::None;
  });
}

void CTypedVectorBase::OperateFromSingle(std::int32_t block, OperatorWord op,
                                         const ObjectRef& source, bool append) {
  const ElementRun operand = LoadOperands(element_, source, 1, op);
  const VectorBlock target(*this, block);
  if (append) return target.Append(operand);
  RequireDivisors(operand, op.Code());
  if (target.Rows().end == 0) target.Resize(1);
  OperateRows(block, target.Rows(), op.Code(), operand);
}

// The elements of a source keep their row numbers, unless they are appended.
void CTypedVectorBase::OperateFromRun(std::int32_t block, OperatorWord op, const SourceRun& source,
                                      const OperatorOptions& options) {
  const Subscript& first = source.first.subscript;
  Require(!first.IsEmpty() && first.Last() >= 0 && first.Last() <= source.end &&
              IsValidSize(source.end),
          Error::Failed);
  const RowRange from{first.Last(), source.end};
  const bool assigns = op.Code() == OpCode::Assign;
  const bool resizes = assigns || !assigned_;
  const VectorBlock target(*this, block);
  Require(resizes || target.Rows() == from, Error::Failed);

  // A series cannot fail to be read once its type fits, and may share its memory with the target.
  // So it is read only when the target has its size.
  const auto* series = dynamic_cast<const CTypedVectorBase*>(source.first.object);
  if (series != nullptr && IsTupleTypeCode(element_)) RequireCompatible(series->element_, element_);
  ElementRun operands =
      series == nullptr ? LoadForeign(element_, source, op) : ElementRun(element_, 0);
  RowRange rows{from.first, series == nullptr ? from.first + operands.Count() : from.end};
  const auto loadSeries = [&] {
    return WithUnaryFlags(series->Load(series->dataMode_ ? first[0] : 0, from).To(element_), op);
  };
  RequireDivisors(operands, op.Code());
  if (series != nullptr && resizes && !assigns) RequireDivisors(loadSeries(), op.Code());

  if (resizes && options.append) {
    const RowRange old = target.Rows();
    Require(IsValidSize(std::int64_t{old.end} + rows.Count()), Error::Failed);
    rows = {old.end, old.end + rows.Count()};
    ResizeBlock(block, {old.first, rows.end});
  } else if (assigns) {
    Check(ResizeAndFill(block, rows));
  } else if (resizes) {
    ResizeBlock(block, rows);
  }
  assigned_ = true;

  if (series != nullptr) operands = loadSeries();
  if (assigns) return Store(block, rows.first, operands);
  OperateRows(block, rows, op.Code(), operands);
}

void CTypedVectorBase::OperateRows(std::int32_t block, RowRange rows, OpCode code,
                                   const ElementRun& operands) {
  const ElementRun elements = Load(block, rows);
  VisitElementType(element_, [&]<class T>(T) {
    Check(operands.Count() == 1 ? ApplyOpToElements<T>(elements.As<T>(), operands.As<T>()[0], code)
                                : ApplyOpToElements<T>(elements.As<T>(), operands.As<T>(), code));
  });
  Store(block, rows.first, elements, code == OpCode::Assign ? Texts::Replace : Texts::Keep);
}

}  // namespace kavolt::value
