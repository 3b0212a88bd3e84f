// The methods that add and remove elements.

#include "value/series/series_methods.h"
#include "value/series/vector_block.h"

namespace kavolt::value::series {
namespace {

ElementRun ElementArgument(const VectorBlock& block, const CCallFrame& frame, int i) {
  const ObjectRef value = frame.GetArgObject(i, type::kAny, Error::NoBlock);
  ElementRun element(block.ElementCode(), 1);
  VisitElementType(element.Code(), [&]<class T>(T) {
    Check(value.object->GetElement(element.As<T>()[0], value.subscript));
  });
  return element;
}

std::int32_t RowArgument(const VectorBlock& block, const CCallFrame& frame) {
  const std::int32_t row = frame.GetArgInt(0);
  Require(row >= block.Rows().first, Error::OutOfRange);
  return row;
}

std::int32_t CountArgument(const CCallFrame& frame, int i) {
  const std::int32_t count = frame.GetArgInt(i);
  Require(count > 0, Error::OutOfRange);
  return count;
}

// (enable)
template <class Trim>
Error TrimIfEnabled(CSeries& self, CCallFrame& frame, Trim trim) {
  frame.ExpectArgs(1);
  if (frame.GetArgInt(0) == 0) return frame.SetReturnInt(1);
  const VectorBlock block(self, frame);
  if (block.Size() == 0) return frame.SetReturnInt(0);
  trim(block, block.PresentRows());
  return frame.SetReturnInt(1);
}

}  // namespace

Error Append(CSeries& self, CCallFrame& frame) {
  const VectorBlock block(self, frame);
  const std::int32_t row = block.Rows().end;
  block.Append(ElementArgument(block, frame, 0));
  return frame.SetReturnInt(row);
}

Error SetAt(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(2);
  const VectorBlock block(self, frame);
  const std::int32_t row = RowArgument(block, frame);
  const ElementRun element = ElementArgument(block, frame, 1);
  if (row >= block.Rows().end) block.SetEnd(std::int64_t{row} + 1);
  block.Store(row, element);
  return frame.SetReturnInt(1);
}

Error InsertAt(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(3);
  const VectorBlock block(self, frame);
  const std::int32_t row = RowArgument(block, frame);
  const std::int32_t count = CountArgument(frame, 2);
  const ElementRun element = ElementArgument(block, frame, 1);
  if (row < block.Rows().end) {
    block.InsertElements(row, count);
  } else {
    block.SetEnd(std::int64_t{row} + count);
  }
  self.OperateRows(block.Index(), {row, row + count}, OpCode::Assign, element);
  return frame.SetReturnInt(1);
}

Error RemoveAt(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(2);
  const VectorBlock block(self, frame);
  const std::int32_t row = RowArgument(block, frame);
  const std::int32_t count = CountArgument(frame, 1);
  Require(count <= block.Rows().end - row, Error::OutOfRange);
  block.RemoveElements({row, row + count});
  return frame.SetReturnInt(1);
}

Error RemoveMissing(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(0);
  const VectorBlock block(self, frame);
  if (block.Size() == 0) return frame.SetReturnInt(0);
  block.RemoveGaps();
  return frame.SetReturnInt(1);
}

Error TrimLeft(CSeries& self, CCallFrame& frame) {
  return TrimIfEnabled(self, frame, [](const VectorBlock& block, RowRange present) {
    block.RemoveElements({0, present.Count() > 0 ? present.first : block.Size()});
  });
}

Error TrimRight(CSeries& self, CCallFrame& frame) {
  return TrimIfEnabled(
      self, frame, [](const VectorBlock& block, RowRange present) { block.SetEnd(present.end); });
}

Error UBound(CSeries& self, CCallFrame& frame) {
  return frame.SetReturnInt(VectorBlock(self, frame).Rows().end - 1);
}

Error LBound(CSeries& self, CCallFrame& frame) {
  return frame.SetReturnInt(VectorBlock(self, frame).Rows().first);
}

}  // namespace kavolt::value::series
