#include "value/matrix/engine.h"

#include <utility>

#include "platform/variant.h"
#include "value/element/operators.h"
#include "value/matrix/plane/arithmetic.h"
#include "value/matrix/plane/conversion.h"
#include "value/matrix/plane/geometry.h"
#include "value/matrix/variant_exchange.h"

namespace kavolt::value {
namespace {

// The right side of an operator, in the layer's element type and with the unary flags applied.
class Operand {
 public:
  Operand(ElementType type, OperatorWord op, const ObjectRef& source) : copy_(type) {
    SourceBlock block;
    if (source.object != nullptr && op.TakesOperand())
      Check(source.object->ResolveSubscript2(block, source.subscript));
    isSingle_ = block.IsSingle();
    if (isSingle_) {
      LoadSingle(op, source);
    } else {
      Require(block.rows > 0 && block.columns > 0, Error::BadPosition);
      LoadBlock(op, source, block);
    }
  }

  bool IsSingle() const { return isSingle_; }
  PlaneView View() const { return borrowed_ ? *borrowed_ : copy_.View(); }

 private:
  void LoadSingle(OperatorWord op, const ObjectRef& source) {
    copy_.SetSize({1, 1});
    VisitCellType(View().type,
                  [&]<class T>(T) { Check(LoadOperand(View().Elements<T>()[0], source, op)); });
  }

  void LoadBlock(OperatorWord op, const ObjectRef& source, const SourceBlock& block) {
    const ElementType type = View().type;
    if (const auto* matrix = dynamic_cast<const CTypedMatrix*>(block.first.object)) {
      const PlaneView plane =
          matrix->GetPlaneBuffer(matrix->IsMultiLayer() ? block.first.subscript[0] : 0);
      if (plane.type == type && !op.Has(OperatorWord::kUnaryFlags)) {
        borrowed_ = plane;
        return;
      }
      copy_ = Converted(plane, type);
    } else {
      const platform::Variant* variant = source.object->GetElementArray(source.subscript);
      if (variant == nullptr || variant->Array() == nullptr) Refuse(Error::NotSupported);
      Require(!op.IsComparison(), Error::Failed);
      copy_ = PlaneFromArray(*variant->Array(), {block.rows, block.columns}, type);
    }
    ApplyUnaryFlagsTo(copy_, op);
  }

  CBuffer2D copy_;
  std::optional<PlaneView> borrowed_;
  bool isSingle_ = false;
};

bool Compare(const PlaneView& plane, const Operand& operand, OpCode code) {
  Require(code >= OpCode::Equal && code <= OpCode::GreaterOrEqual, Error::Failed);
  const bool isInverted = code == OpCode::NotEqual;
  const bool fits = operand.IsSingle() ? !plane.IsEmpty() : operand.View().shape == plane.shape;
  return (fits && HoldsForAll(plane, operand.View(), isInverted ? OpCode::Equal : code)) !=
         isInverted;
}

// A matrix of one element that has only been sized can stand for a number.
bool StandsForNumber(const Operand& operand, const ObjectRef& source) {
  if (operand.View().shape != Shape{1, 1}) return false;
  bool isUnassigned = false;
  Check(source.object->IsUnassigned(isUnassigned));
  return isUnassigned;
}

void OperateOnCorner(const PlaneView& plane, const PlaneView& operands, OpCode code) {
  const auto [rows, cols] = operands.shape;
  Require(rows <= plane.shape.rows && cols <= plane.shape.cols, Error::ShapeMismatch);
  if (cols == plane.shape.cols) return Combine(plane.As(operands.shape), operands, code);
  for (int row = 0; row < rows; ++row)
    Combine(plane.OneRow(row).As({1, cols}), operands.OneRow(row), code);
}

}  // namespace

void OperateFrom(const Layer& layer, OperatorWord op, const ObjectRef& source,
                 OperatorOptions& options, Multiplication multiplication) {
  const OpCode code = op.Code();
  const Operand operand(layer.Type(), op, source);
  const PlaneView operands = operand.View();
  const PlaneView plane = layer.View();
  if (op.IsComparison()) {
    options.holds = Compare(plane, operand, code);
    return;
  }
  Require(CanCombine(operands, code), Error::Failed);

  if (operand.IsSingle()) {
    if (plane.IsEmpty() && source.object != nullptr && op.TakesOperand()) layer.ResizeFill({1, 1});
    Combine(layer.View(), operands, code);
  } else if (code == OpCode::Assign || !layer.Matrix().IsAssigned()) {
    const bool fillsLayer = code == OpCode::Assign && options.broadcast && !plane.IsEmpty() &&
                            StandsForNumber(operand, source);
    if (!fillsLayer) layer.ResizeFill(operands.shape);
    Combine(layer.View(), operands, code);
    layer.Matrix().SetAssigned(true);
  } else if (code == OpCode::Multiply && multiplication == Multiplication::MatrixProduct) {
    Require(plane.shape.cols == operands.shape.rows, Error::ShapeMismatch);
    layer.Store(MultiplyMatrix(plane, operands));
  } else {
    OperateOnCorner(plane, operands, code);
  }
  layer.NotifyChanged();
}

void OperateOnCell(const Layer& layer, Cell cell, OperatorWord op, const ObjectRef& operand) {
  VisitCellType(layer.Type(), [&]<class T>(T value) {
    Check(LoadOperand(value, operand, op));
    Check(ApplyOpToElement(layer.View().Row<T>(cell.row)[cell.col], value, op.Code()));
  });
  layer.NotifyChanged();
}

}  // namespace kavolt::value
