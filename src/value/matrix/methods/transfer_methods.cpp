// Moving rows, columns and whole layers to and from vectors and variants.

#include <algorithm>

#include "platform/variant.h"
#include "value/matrix/local_matrix.h"
#include "value/matrix/methods/methods.h"
#include "value/matrix/plane/geometry.h"
#include "value/matrix/vector_argument.h"

namespace kavolt::value::methods {
namespace {

// The elements that go to or come from a vector, and their order in it.
struct Selection {
  Region region;
  bool isByColumns = false;
};

using Selector = Selection(Shape shape, int argument);

Selection OneRow(Shape shape, int row) {
  Require(row >= 0 && row < shape.rows, Error::OutOfRange);
  return {{{row, 0}, {1, shape.cols}}};
}

Selection OneColumn(Shape shape, int col) {
  Require(col >= 0 && col < shape.cols, Error::OutOfRange);
  return {{{0, col}, {shape.rows, 1}}};
}

Selection WholeLayer(Shape shape, int order) {
  constexpr int kByRows = 1;
  Require(!shape.IsEmpty(), Error::OutOfRange);
  return {{{}, shape}, order != kByRows};
}

CBuffer2D InVectorOrder(const PlaneView& plane, const Selection& selection) {
  CBuffer2D elements = Extracted(plane, selection.region);
  if (selection.isByColumns) return Transposed(elements);
  return elements;
}

Error ToVector(const Layer& layer, CCallFrame& frame, Selector select) {
  const PlaneView plane = layer.View();
  const Selection selection = select(plane.shape, frame.GetArgInt(1));
  VectorArgument::Get(frame, 0, type::kPlainSeries).Assign(InVectorOrder(plane, selection));
  return frame.SetReturnInt(kDone);
}

// Answers by how many elements the vector is too short, and moves as many as both have.
Error FromVector(const Layer& layer, CCallFrame& frame, Selector select) {
  const Selection selection = select(layer.View().shape, frame.GetArgInt(1));
  const CBuffer2D given = VectorArgument::Get(frame, 0, type::kPlainSeries).Read(layer.Type());
  const int wanted = static_cast<int>(selection.region.shape.Count());
  const int available = given.View().shape.cols;

  const CLayerViewGuard plane(layer);
  CBuffer2D elements = InVectorOrder(plane, selection);
  CopyElements(given.View().As({1, std::min(wanted, available)}), elements);
  if (selection.isByColumns) elements = Transposed(elements);
  CopyRegion(elements, {{}, selection.region.shape}, plane, selection.region.first);
  return frame.SetReturnInt(wanted - available);
}

}  // namespace

Error GetRow(const Layer& layer, CCallFrame& frame) { return ToVector(layer, frame, OneRow); }

Error GetColumn(const Layer& layer, CCallFrame& frame) { return ToVector(layer, frame, OneColumn); }

Error CopyToVector(const Layer& layer, CCallFrame& frame) {
  return ToVector(layer, frame, WholeLayer);
}

Error SetRow(const Layer& layer, CCallFrame& frame) { return FromVector(layer, frame, OneRow); }

Error SetColumn(const Layer& layer, CCallFrame& frame) {
  return FromVector(layer, frame, OneColumn);
}

Error CopyFromVector(const Layer& layer, CCallFrame& frame) {
  return FromVector(layer, frame, WholeLayer);
}

Error GetAsVariant(const Layer& layer, CCallFrame& frame) {
  CScriptNuboObject* result = frame.GetReturnObject(type::kVariant);
  if (result == nullptr) return Error::Failed;
  platform::Variant* variant = nullptr;
  Check(result->GetVariantPtr(variant, {}));
  return layer.Matrix().ToSafeArray(*variant, layer.Index());
}

Error SetFromVariantArg(const Layer& layer, CCallFrame& frame) {
  const ObjectRef argument = frame.GetArgObject(0, type::kVariant, Error::NoBlock);
  platform::Variant* variant = nullptr;
  Check(argument.object->GetVariantPtr(variant, argument.subscript));
  const bool done = !Failed(layer.Matrix().SetFromVariant(*variant, layer.Index()));
  return frame.SetReturnInt(done ? kDone : kNotDone);
}

Error GetSourceLink(const Layer& layer, CCallFrame& frame) {
  const auto* matrix = dynamic_cast<const CLocalMatrix*>(&layer.Matrix());
  if (matrix == nullptr) return Error::NotAvailable;
  Require(frame.GetArgCount() >= 2, Error::ArgumentCount);
  const Shape shape = matrix->Link() ? matrix->Link()->shape : Shape{-1, -1};
  frame.SetArgInt(0, shape.rows);
  frame.SetArgInt(1, shape.cols);
  return frame.SetReturnInt(matrix->Link() ? 1 : 0);
}

}  // namespace kavolt::value::methods
