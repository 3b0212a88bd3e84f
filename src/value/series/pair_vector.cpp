#include "value/series/pair_vector.h"

#include <fmt/format.h>

#include "value/element/convert.h"
#include "value/element/operators.h"

namespace kavolt::value {

CDatasetPair& PairAt(const ObjectRef& ref) {
  const auto* series = dynamic_cast<const CBoundPairVector*>(ref.object);
  Require(series != nullptr, Error::NotAllocated);
  return series->RequirePair(GetSingleIndex(ref.subscript));
}

std::vector<double> XValues(const CDatasetPair& pair) {
  std::vector<double> x;
  for (std::int32_t row = pair.Rows().first; row < pair.Rows().end; ++row)
    x.push_back(pair.GetX(row));
  return x;
}

CDatasetPair& CBoundPairVector::RequirePair(std::int32_t block) const {
  CDatasetPair* pair = PairOf(block);
  Require(pair != nullptr, Error::NotAllocated);
  return *pair;
}

Error CBoundPairVector::OperateFrom(std::int32_t block, OperatorWord op, const ObjectRef& source,
                                    const OperatorOptions& options) {
  return Guarded([&] {
    Require(HasBlock(block), Error::OutOfRange);
    const auto* points =
        op.TakesOperand() ? dynamic_cast<const CBoundPairVector*>(source.object) : nullptr;
    Position from;
    if (points != nullptr) Check(points->Locate(from, source.subscript));
    if (points == nullptr || !from.IsWholeBlock()) {
      RequirePair(block);
      return CBoundVector::OperateFrom(block, op, source, options);
    }

    const CDatasetPair& other = points->RequirePair(from.block);
    if (PairOf(block) == nullptr && options.createPair) Check(EnsureBlock(block, 1));
    const CDatasetPair& own = RequirePair(block);
    if (op.Code() == OpCode::Assign) {
      const std::vector<double> x = XValues(other);
      const std::int32_t first = options.append ? GetBlockRows(block).end : other.Rows().first;
      Check(CBoundVector::OperateFrom(block, op, source, options));
      AssignPartFrom(block, first, x);
      return Error::None;
    }

    const RowRange rows = GetBlockRows(block);
    std::vector<double> operands;
    for (std::int32_t row = rows.first; row < rows.end; ++row) {
      operands.push_back(ApplyUnaryFlags(other.GetValueAt(own.GetX(row)), op));
    }
    OperateRows(block, rows, op.Code(), ElementRun::Over<double>(operands).To(ElementCode()));
    return Error::None;
  });
}

bool CBoundPairVector::AssignPartFrom(std::int32_t block, std::int32_t first,
                                      std::span<const double> x) {
  CDataset* linked = RequirePair(block).GetLinkedDataset();
  if (linked == nullptr) return false;
  linked->SetDisplayRange({first, first + static_cast<std::int32_t>(x.size())});
  // What is there already is left alone, above all when both pairs share their x dataset.
  for (std::int32_t row = first; double value : x) {
    if (linked->GetValue(row) != value) linked->SetValue(row, value);
    ++row;
  }
  linked->RefetchRange();
  return true;
}

bool CBoundPairVector::FormatText(std::string& text) const {
  const CDatasetPair* pair = PairOf(0);
  if (pair == nullptr || !CBoundVector::FormatText(text)) return false;
  if (const auto xLabel = pair->GetLinkedLabel()) text = fmt::format("{}, {}", *xLabel, text);
  return true;
}

bool CBoundPairVector::GetDisplayString(std::string& text, std::int32_t index) const {
  if (!CBoundVector::GetDisplayString(text, index)) return false;
  if (index < 0 || ElementCode() != type::kDouble) return true;
  const CDatasetPair* pair = PairOf(0);
  const bool hasX = pair != nullptr && pair->GetLinkedDataset() != nullptr &&
                    GetBlockRows(0).Contains(index) && !IsRowMasked(0, index);
  text = fmt::format("({}, {})", ElementText(hasX ? pair->GetX(index) : kMissingValue), text);
  return true;
}

Error CBoundPairVector::ResolveNamePath(NamePath& path, PathStep step, bool create) {
  const CDatasetPair* pair = step == PathStep::DescribePair ? PairOf(path.first) : nullptr;
  if (pair == nullptr || path.pair == nullptr)
    return CBoundVector::ResolveNamePath(path, step, create);
  *path.pair = pair->DescribeLink();
  return Error::None;
}

}  // namespace kavolt::value
