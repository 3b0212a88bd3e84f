#include "value/series/vector_base.h"

namespace kavolt::value {

std::int32_t CVectorBase::GetBlockLBound(std::int32_t block) const {
  return IsBlockUsable(block) ? GetBlockRows(block).first : -1;
}

Error CVectorBase::Locate(Position& out, const Subscript& at) const {
  const int blockIndices = GetDataMode() ? 1 : 0;
  if (at.Count() < blockIndices || at.Count() > blockIndices + 1) return Error::Failed;
  const Position position{blockIndices > 0 ? at[0] : 0,
                          at.Count() > blockIndices ? at.Last() : kWholeRange};
  if (!HasBlock(position.block)) return Error::SeriesSubscript;
  if (!position.IsWholeBlock() && !GetBlockRows(position.block).Contains(position.row)) {
    return Error::SeriesSubscript;
  }
  out = position;
  return Error::None;
}

std::int32_t CVectorBase::WholeBlock(const Subscript& at, Error ifElement) const {
  Position position;
  Check(Locate(position, at));
  Require(position.IsWholeBlock(), ifElement);
  return position.block;
}

CVectorBase::Position CVectorBase::OneElement(const Subscript& at) const {
  Position position;
  Require(!Failed(Locate(position, at)) && !position.IsWholeBlock(), Error::NeedsElement);
  return position;
}

bool CVectorBase::FormatText(std::string& text) const {
  text = "vector";
  return true;
}

Error CVectorBase::ResolveSubscript(SourceRun& out, const Subscript& at) {
  Position position;
  if (const Error error = Locate(position, at); Failed(error)) return error;
  if (!position.IsWholeBlock()) {
    out = {.first = {this, at}};
    return Error::None;
  }
  if (!IsBlockUsable(position.block)) return Error::ArrayDimensions;
  const RowRange rows = GetBlockRows(position.block);
  const Subscript first = GetDataMode() ? Subscript(position.block, rows.first) : rows.first;
  out = {.first = {this, first}, .end = rows.end};
  return Error::None;
}

Error CVectorBase::GetSubscriptUBound(std::int32_t& out, const Subscript& at) const {
  return Guarded([&] { return GetSubUBound(WholeBlock(at, Error::OutOfRange), out); });
}

Error CVectorBase::GetSubscriptRange(std::int32_t& first, std::int32_t& end, const Subscript& at) {
  SourceRun run;
  if (const Error error = ResolveSubscript(run, at); Failed(error)) return error;
  if (run.IsSingle()) return Error::Failed;
  first = run.first.subscript.Last();
  end = run.end;
  return Error::None;
}

Error CVectorBase::SetSubscriptSize(std::int32_t size, const Subscript& at) {
  return Guarded([&] { return SetSubSize(WholeBlock(at, Error::OutOfRange), size); });
}

Error CVectorBase::ResizeAt(std::int32_t size, const Subscript& at) {
  return Guarded([&] { return SetBlockSize(WholeBlock(at, Error::Failed), size); });
}

Error CVectorBase::SetSizeAt(std::int32_t size, const Subscript& at) {
  const std::int32_t block = GetSingleIndex(at);
  return block < 0 ? Error::Refused : SetSubSize(block, size);
}

Error CVectorBase::SetSubSize(std::int32_t block, std::int32_t size) {
  return HasBlock(block) ? SetBlockSize(block, size) : Error::OutOfRange;
}

Error CVectorBase::GetSubUBound(std::int32_t block, std::int32_t& out) const {
  if (!HasBlock(block)) return Error::OutOfRange;
  out = GetBlockUBound(block);
  return Error::None;
}

bool CVectorBase::IsRangeForm(const CCallFrame& frame) {
  return frame.GetArgCount() == 4 && frame.GetArgType(0) == type::kRange;
}

}  // namespace kavolt::value
