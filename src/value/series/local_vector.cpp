#include "value/series/local_vector.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "value/element/numeric.h"
#include "value/series/series_tables.h"
#include "value/series/vector_block.h"

namespace kavolt::value {
namespace {

VectorBlock SeriesAt(const ObjectRef& ref) {
  const std::optional<VectorBlock> block = VectorBlock::Find(ref);
  Require(block.has_value(), Error::Failed);
  return *block;
}

}  // namespace

CLocalVector::CLocalVector(SeriesShape shape)
    : CSeries(shape.element | type::kLocalSeries, shape),
      width_(ElementSize(shape.element)),
      blocks_(std::max(shape.blocks, 1)) {}

Error CLocalVector::InitFromFrame(CCallFrame& frame) {
  const bool twoArguments = frame.GetArgCount() == 2;
  if (IsNumberTypeCode(ElementCode()) && IsRangeForm(frame)) {
    InitFromRange(frame);
  } else if (IsNumberTypeCode(ElementCode()) && twoArguments &&
             frame.IsArgOfType(0, type::kBoundSeries)) {
    InitCompact(frame);
  } else if (ElementCode() == type::kComplex && twoArguments &&
             frame.IsArgOfType(0, type::kAnySeries)) {
    InitFromParts(frame);
  } else {
    return SetSize(frame);
  }
  return Error::None;
}

// A negative first or last row means the first or last one that holds a value.
void CLocalVector::InitFromRange(const CCallFrame& frame) {
  const ObjectRef range = frame.GetArgObject(0, type::kRange, Error::Failed);
  const std::int32_t first = frame.GetArgInt(1);
  const std::int32_t last = frame.GetArgInt(2);
  const std::int32_t options = frame.GetArgInt(3);
  Require(last < kMaxElements, Error::Failed);
  ObjectRef ref;
  Check(range.object->GetRangeSource(ref, range.subscript));
  const VectorBlock source = SeriesAt(ref);

  const RowRange present =
      source.ElementCode() == type::kDouble ? source.PresentRows() : source.Rows();
  const RowRange rows{first < 0 ? present.first : first, last < 0 ? present.end : last + 1};
  if (rows.Count() <= 0) return;
  const VectorBlock copy(*this, 0);
  copy.Resize(rows.Count());
  if (ElementCode() == type::kDouble) copy.Load().Blank();
  if (const RowRange common = Intersect(rows, source.Rows()); common.Count() > 0) {
    copy.Store(common.first - rows.first, source.Load(common));
  }
  if (options != 0) link_ = {ref, rows, options};
}

void CLocalVector::InitCompact(const CCallFrame& frame) {
  const ObjectRef source = frame.GetArgObject(0);
  if (frame.GetArgInt(1) == 0) return Check(OperateFrom(0, OpCode::Assign, source, {}));
  std::vector<double> numbers = SeriesAt(source).Read<double>();
  std::erase_if(numbers, IsMissing);
  VectorBlock(*this, 0).Assign(numbers);
}

void CLocalVector::InitFromParts(const CCallFrame& frame) {
  const VectorBlock real = VectorBlock::Arg(frame, 0);
  const VectorBlock imaginary = VectorBlock::Arg(frame, 1);
  if (real.Rows() != imaginary.Rows()) return;
  std::vector<Complex> numbers = ZipParts(real, imaginary);
  std::erase_if(numbers, HasMissingPart);
  VectorBlock(*this, 0).Assign(numbers);
}

const MemberTable* CLocalVector::Members() const {
  if (IsNumberTypeCode(ElementCode())) return &kNumberMembers;
  return ElementCode() == type::kComplex ? &kComplexMembers : &kSeriesMembers;
}

RowRange CLocalVector::GetBlockRows(std::int32_t block) const {
  if (!HasBlock(block)) return {};
  return {0, static_cast<std::int32_t>(blocks_[block].size() / width_)};
}

std::byte* CLocalVector::PlainCells(std::int32_t block) const {
  return const_cast<std::byte*>(blocks_[block].data());
}

Error CLocalVector::SetBlockCount(std::int32_t count) {
  if (count > kMaxBlocks) return Error::Failed;
  return Guarded([&] {
    blocks_.resize(std::max(count, 1));
    return Error::None;
  });
}

Error CLocalVector::SetBlockSize(std::int32_t block, std::int32_t size) {
  if (block != kWholeRange) return ResizeAndFill(block, {0, size});
  for (block = 0; block < GetCount(); ++block) {
    if (const Error error = ResizeAndFill(block, {0, size}); Failed(error)) return error;
  }
  return Error::None;
}

Error CLocalVector::ResizeAndFill(std::int32_t block, RowRange rows) {
  if (!HasBlock(block) || !IsValidSize(rows.end) || rows.first < 0 || rows.Count() < 0)
    return Error::Failed;
  return Guarded([&] {
    blocks_[block].resize(width_ * rows.end);
    if (rows.end == 0) blocks_[block].shrink_to_fit();
    if (rows.first > 0) Load(block, {0, rows.first}).Blank();
    return Error::None;
  });
}

Error CLocalVector::ClearData() {
  for (std::vector<std::byte>& block : blocks_) std::ranges::fill(block, std::byte{});
  ForgetAssignment();
  return Error::None;
}

Error CLocalVector::CopyDataIn(const void* source, std::int32_t count, std::int32_t blocks) {
  if (!IsValidSize(count) || (source == nullptr && count > 0)) return Error::Failed;
  return Guarded([&] {
    const auto* bytes = static_cast<const std::byte*>(source);
    std::vector<std::byte> copy(bytes, bytes + width_ * count);
    Check(SetBlockCount(blocks));
    blocks_[0] = std::move(copy);
    return Error::None;
  });
}

Error CLocalVector::CommitToSource() {
  return Guarded([&] {
    if (const std::optional<Link> link = std::exchange(link_, std::nullopt)) WriteBack(*link);
    return Error::None;
  });
}

void CLocalVector::WriteBack(const Link& link) {
  const VectorBlock target = SeriesAt(link.source);
  const ElementRun copy = VectorBlock(*this, 0).Load().Owned();
  const auto allows = [&](std::int32_t change) {
    return (link.options & (kKeepSize | change)) == change;
  };
  const RowRange old = target.Rows();
  RowRange rows{link.rows.first, link.rows.first + copy.Count()};

  if (rows.end < link.rows.end && allows(kMayShrink)) {
    const RowRange surplus = Intersect({rows.end, link.rows.end}, old);
    if (surplus.Count() > 0) target.RemoveElements(surplus);
  } else if (rows.end > link.rows.end && !allows(kMayGrow)) {
    rows.end = link.rows.end;
  } else if (rows.end > link.rows.end && link.rows.end < old.end) {
    target.InsertElements(std::max(link.rows.end, old.first), rows.end - link.rows.end);
  } else if (rows.end > link.rows.end) {
    target.SetEnd(rows.end);
  }

  const RowRange written = Intersect(rows, target.Rows());
  if (written.Count() > 0)
    target.Store(written.first, copy.Part(written.first - rows.first, written.Count()));
}

bool CLocalVector::FormatText(std::string& text) const {
  text = fmt::format("{} of {}", GetTypeName(), GetBlockRows(0).end);
  return true;
}

void* CLocalVector::GetTypedPtr(TypeCode code, const Subscript* at) {
  if (code != GetTypeCode()) return nullptr;
  if (at == nullptr) return &blocks_;
  return HasBlock((*at)[0]) ? &blocks_[(*at)[0]] : nullptr;
}

}  // namespace kavolt::value
