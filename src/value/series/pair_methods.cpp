// The script methods of the pair series.

#include <algorithm>
#include <array>

#include "value/element/numeric.h"
#include "value/script_names.h"
#include "value/series/pair_vector.h"
#include "value/series/vector_block.h"

namespace kavolt::value {
namespace {

using abi::Relation;

CDatasetPair* SelectedPair(const CBoundPairVector& self, const CCallFrame& frame) {
  return self.PairOf(GetSingleIndex(frame.GetSubscript()));
}

// (source) gives this block the source's x values.
Error SetLinkedFrom(CBoundPairVector& self, CCallFrame& frame) {
  const std::int32_t block = GetSingleIndex(frame.GetSubscript());
  Require(block >= 0, Error::OutOfRange);
  frame.ExpectArgs(1);
  const CDatasetPair& source = PairAt(frame.GetArgObject(0));
  return frame.SetReturnInt(self.AssignPartFrom(block, source.Rows().first, XValues(source)));
}

// ([text]) tells whether there is an x dataset, and its name.
Error GetLinkedLabel(CBoundPairVector& self, CCallFrame& frame) {
  const CDatasetPair* pair = SelectedPair(self, frame);
  const auto label = pair != nullptr ? pair->GetLinkedLabel() : std::nullopt;
  if (label && frame.GetArgType(0) == type::kString) frame.SetArgString(0, *label);
  return frame.SetReturnInt(label.has_value());
}

// (bound series of doubles, restrict) binds it to the x dataset, if asked over this block's rows.
Error AttachLinked(CBoundPairVector& self, CCallFrame& frame) {
  CDatasetSlot* target = FindSlot(frame.FindArgObject(0, type::kBoundSeries | type::kDouble));
  const CDatasetPair* pair = SelectedPair(self, frame);
  Require(target != nullptr && pair != nullptr, Error::PairRefused);
  const bool ownRowsOnly = frame.GetArgInt(1) != 0;
  const CDataset* x = pair->GetLinkedDataset();
  const bool bound =
      x != nullptr && target->Attach(std::make_unique<CDataset>(*x), abi::CellKind::Double);
  if (bound && ownRowsOnly) {
    target->SetRowRange(pair->Rows());
    target->Dataset()->SetDisplayRange(pair->Rows());
  }
  return frame.SetReturnInt(bound);
}

// (order) sorts the points by x.
Error SortByX(CBoundPairVector& self, CCallFrame& frame) {
  Require(frame.HasReturnSlot(), Error::NoReturnSlot);
  CDatasetPair* pair = SelectedPair(self, frame);
  return frame.SetReturnInt(pair != nullptr && frame.GetArgCount() == 1 &&
                            pair->SortByX(frame.GetArgInt(0)));
}

// (upper left, lower right, x, y, rows) appends the points in the rectangle.
Error SelectInRectangle(CBoundPairVector& self, CCallFrame& frame) {
  frame.ExpectArgs(5);
  DoublePair upperLeft;
  DoublePair lowerRight;
  Require(frame.GetArg(0).GetTuple(&upperLeft) && frame.GetArg(1).GetTuple(&lowerRight),
          Error::Refused);
  constexpr TypeCode kDoubles = type::kLocalSeries | type::kDouble;
  if (frame.GetArgType(2) != kDoubles || frame.GetArgType(3) != kDoubles ||
      frame.GetArgType(4) != (type::kLocalSeries | type::kInt)) {
    return frame.SetReturnInt(-1);
  }
  const std::array outputs{VectorBlock::Arg(frame, 2), VectorBlock::Arg(frame, 3),
                           VectorBlock::Arg(frame, 4)};

  std::array<std::vector<double>, 3> selected;
  const CDatasetPair* pair = SelectedPair(self, frame);
  const RowRange rows = pair != nullptr ? pair->Rows() : RowRange{};
  for (std::int32_t row = rows.first; row < rows.end; ++row) {
    const auto point = pair->GetPoint(row);
    if (point && upperLeft.x <= point->x && point->x <= lowerRight.x && lowerRight.y <= point->y &&
        point->y <= upperLeft.y) {
      selected[0].push_back(point->x);
      selected[1].push_back(point->y);
      selected[2].push_back(row);
    }
  }
  for (std::size_t i = 0; i < outputs.size(); ++i)
    outputs[i].Append(ElementRun::Over<double>(selected[i]));
  return frame.SetReturnInt(outputs[2].Size());
}

const CDataset* FirstRelated(const CDatasetPair& pair, std::initializer_list<Relation> relations) {
  for (Relation relation : relations) {
    if (const CDataset* dataset = pair.FindRelated(relation)) return dataset;
  }
  return nullptr;
}

// One over the squared error; 1 where there is no error or it is too small to divide by.
double Weight(const CDataset* errors, std::int32_t row) {
  const double error = errors != nullptr ? errors->GetValue(row) : kMissingValue;
  const double weight = IsMissing(error) ? kMissingValue : GuardedDivide(1.0, error * error);
  return IsGap(weight) ? 1 : weight;
}

// (x, y, x weights, y weights), each of which may be absent. A missing point weighs nothing.
Error GetFitData(CBoundPairVector& self, CCallFrame& frame) {
  const CDatasetPair& pair = self.RequirePair(self.WholeBlock(frame.GetSubscript(), Error::Failed));
  Require(frame.GetArgCount() >= 4, Error::ArgumentCount);
  std::array<std::optional<VectorBlock>, 4> outputs;
  for (int i = 0; i < 4; ++i) {
    if (frame.GetArgType(i) != type::kUnset) outputs[i] = VectorBlock::Arg(frame, i, Error::Failed);
  }
  if (std::ranges::none_of(outputs, &std::optional<VectorBlock>::has_value))
    return frame.SetReturnInt(0);

  const CDataset* xErrors =
      FirstRelated(pair, {Relation::XError, Relation::XErrorPlus, Relation::XErrorMinus});
  const CDataset* yErrors =
      FirstRelated(pair, {Relation::YError, Relation::YErrorPlus, Relation::YErrorMinus});
  std::array<std::vector<double>, 4> columns;
  for (std::int32_t row = pair.Rows().first; row < pair.Rows().end; ++row) {
    const double x = pair.GetX(row);
    const double y = pair.GetValue(row);
    const bool present = !IsMissing(x) && !IsMissing(y);
    columns[0].push_back(x);
    columns[1].push_back(y);
    columns[2].push_back(present ? Weight(xErrors, row) : 0);
    columns[3].push_back(present ? Weight(yErrors, row) : 0);
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i]) outputs[i]->Assign(columns[i]);
  }
  return frame.SetReturnInt(1);
}

constexpr MethodEntry kEntries[] = {
    Method<&CBoundPairVector::InitFromFrame>("Attach"),
    Method<SetLinkedFrom>("LinkPair"),
    Method<AttachLinked>("AttachPairTo"),
    Method<GetLinkedLabel>("PairQuery"),
    Method<SortByX>(names::kSort),
    Method<SelectInRectangle>("SelectInRectangle"),
    Method<GetFitData>("GetFitData"),
};

}  // namespace

constinit const MemberTable CBoundPairVector::kMembers{kEntries, &CBoundVector::kMembers};

}  // namespace kavolt::value
