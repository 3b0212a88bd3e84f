#include "value/matrix/vector_argument.h"

namespace kavolt::value {

std::optional<VectorArgument> VectorArgument::Find(const CCallFrame& frame, int i,
                                                   TypeCode families) {
  ObjectRef argument = frame.FindArgObject(i, families);
  if (dynamic_cast<CTypedVectorBase*>(argument.object) == nullptr) return std::nullopt;
  if (!argument.subscript.IsEmpty()) {
    SourceRun run;
    Check(argument.object->ResolveSubscript(run, argument.subscript));
    Require(!run.IsSingle(), Error::NeedsElement);
    const Subscript& first = run.first.subscript;
    argument.subscript = first.Count() > 1 ? Subscript(first[0]) : Subscript();
  }
  return VectorArgument(*VectorBlock::Find(argument));
}

VectorArgument VectorArgument::Get(const CCallFrame& frame, int i, TypeCode families) {
  const std::optional<VectorArgument> vector = Find(frame, i, families);
  if (!vector) Refuse(Error::NoBlock);
  return *vector;
}

CBuffer2D VectorArgument::Read(ElementType type) const {
  const ElementRun run = block_.Load().To(type);
  return CBuffer2D(PlaneView{run.Data(), {1, run.Count()}, type});
}

void VectorArgument::Assign(const PlaneView& plane) const {
  block_.Assign(ElementRun(plane.type, plane.data, static_cast<std::int32_t>(plane.shape.Count())));
}

}  // namespace kavolt::value
