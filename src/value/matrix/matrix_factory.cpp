#include "value/matrix/matrix_factory.h"

#include <memory>

#include "value/matrix/bound_matrix.h"
#include "value/matrix/local_matrix.h"
#include "value/matrix/methods/methods.h"
#include "value/matrix/vector_argument.h"
#include "value/module.h"

namespace kavolt::value {
namespace {

constexpr int kMaxLayers = 1 << 20;

// With both family flags, a matrix of shorts is bound and any other is local.
bool AsksForBound(TypeCode typeWord) {
  const ElementType element = ElementTypeOf(typeWord);
  if (element == type::kComplex) return false;
  if (element == type::kShort) return (typeWord & type::kBoundMatrix) != 0;
  return (typeWord & type::kLocalMatrix) == 0;
}

void InitMatrixFromVector(const Layer& layer, const CCallFrame& frame) {
  frame.ExpectArgs(1);
  CBuffer2D column = VectorArgument::Get(frame, 0).Read(layer.Type());
  column.SetSize(column.View().shape.Transposed());
  layer.Store(std::move(column));
}

void AssignFromArgument(const Layer& layer, const CCallFrame& frame) {
  layer.Store(CBuffer2D(Layer::Argument(frame, 0).Data()));
}

Error InitLocal(CLocalMatrix& matrix, CCallFrame& frame) {
  const TypeCode first = frame.GetArgType(0);
  if (first == type::kSourceReference) {
    frame.ExpectArgs(2);
    if (matrix.Type() != type::kComplex) matrix.InitFromSourceForm(frame);
  } else if (IsNumberTypeCode(first)) {
    return methods::SetDimensions(matrix, frame);
  } else if (frame.IsArgOfType(0, type::kAnyMatrix)) {
    AssignFromArgument(Layer(matrix, frame.GetSubscript()), frame);
  } else if (frame.IsArgOfType(0, type::kBoundSeries)) {
    InitMatrixFromVector(Layer(matrix, frame.GetSubscript()), frame);
  }
  return Error::None;
}

}  // namespace

ValuePtr CreateMatrixValue(TypeCode typeWord, CCallFrame* frame, int layerCount) {
  const ElementType element = ElementTypeOf(typeWord);
  if (element == type::kMatrixRoot) return std::make_unique<CMatrixBase>(type::kMatrixRoot);
  if (!IsMatrixElement(element) || layerCount < 0 || layerCount > kMaxLayers) return nullptr;

  if (AsksForBound(typeWord)) {
    auto matrix = std::make_unique<CBoundMatrix>(element, layerCount);
    if (frame != nullptr && Failed(Guarded([&] { return matrix->AttachMethod(*frame); })))
      ReportError(Error::InitFailed);
    return matrix;
  }
  auto matrix = std::make_unique<CLocalMatrix>(element, layerCount);
  if (frame != nullptr) Guarded([&] { return InitLocal(*matrix, *frame); });
  return matrix;
}

}  // namespace kavolt::value
