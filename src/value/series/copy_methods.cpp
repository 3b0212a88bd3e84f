// The methods that copy a block, or a part of it, to or from another series or a variant.

#include <algorithm>

#include "value/series/series_methods.h"
#include "value/series/vector_block.h"

namespace kavolt::value::series {
namespace {

// The other series has the same elements, or bytes. The source may be the target itself.
Error CopyRaw(const VectorBlock& own, const VectorBlock& other, bool outwards) {
  const bool fits = IsSameElementType(own.ElementCode(), other.ElementCode()) ||
                    ElementSize(other.ElementCode()) == 1;
  Require(fits && !own.Series().HasCellHeaders(own.Index()), Error::ElementType);
  const VectorBlock& source = outwards ? own : other;
  const VectorBlock& target = outwards ? other : own;
  target.Assign(source.Load().Owned().Reinterpreted(target.ElementCode()));
  return Error::None;
}

// ([lower bound]). The result is the variant that `convert` makes of the block and its bounds.
template <class Convert>
Error ReturnArray(CSeries& self, const CCallFrame& frame, Convert convert) {
  const VectorBlock block(self, self.WholeBlock(frame.GetSubscript(), Error::Failed));
  const std::int32_t lower = frame.GetArgCount() > 0 ? frame.GetArgInt(0) : 0;
  CScriptNuboObject* result = frame.GetReturnObject(type::kVariant);
  Require(result != nullptr, Error::Failed);
  platform::Variant* variant = nullptr;
  Check(result->GetVariantPtr(variant, {}));
  *variant = platform::Variant();  // also what a failure leaves
  *variant = convert(block.Load(), std::vector<platform::ArrayBound>{{block.Size(), lower}});
  return Error::None;
}

}  // namespace

Error GetSubVector(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(3);
  const VectorBlock block(self, frame);
  const VectorBlock target = VectorBlock::Arg(frame, 0);
  const std::int32_t first = frame.GetArgInt(1);
  const std::int32_t last = frame.GetArgInt(2);
  const std::int32_t end = last == -1 || last >= block.Rows().end ? block.Rows().end : last + 1;
  const RowRange rows = Intersect({first, end}, block.Rows());
  if (first < 0 || rows.Count() == 0) return frame.SetReturnInt(-1);

  RequireCompatible(block.ElementCode(), target.ElementCode());
  Require(block.ElementCode() != type::kComplex || target.ElementCode() == type::kComplex,
          Error::NotSupported);
  target.Assign(block.Load(rows).Owned());
  return frame.SetReturnInt(0);
}

Error SetSubVector(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(2);
  const VectorBlock block(self, frame);
  const VectorBlock source = VectorBlock::Arg(frame, 0);
  const std::int32_t row = frame.GetArgInt(1);
  if (!block.Rows().Contains(row)) return frame.SetReturnInt(-1);
  if (IsTupleTypeCode(block.ElementCode()))
    RequireCompatible(source.ElementCode(), block.ElementCode());
  block.Store(row, source.Load().Part(0, std::min(source.Size(), block.Rows().end - row)));
  return frame.SetReturnInt(0);
}

Error ToBytes(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(1);
  return CopyRaw({self, frame}, VectorBlock::Arg(frame, 0), true);
}

Error FromBytes(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(1);
  return CopyRaw({self, frame}, VectorBlock::Arg(frame, 0), false);
}

Error ToSafeArray(CSeries& self, CCallFrame& frame) {
  return ReturnArray(
      self, frame, [&](const ElementRun& run, std::vector<platform::ArrayBound> bounds) {
        platform::SafeArray array =
            MakeArray(TypeCodeToVarType(self.ElementCode()), std::move(bounds));
        std::copy_n(run.Data(), run.Bytes(), std::as_writable_bytes(array.Bytes()).begin());
        return platform::Variant(std::move(array));
      });
}

Error ToVariantMethod(CSeries& self, CCallFrame& frame) {
  return ReturnArray(self, frame, ToVariantArray);
}

}  // namespace kavolt::value::series
