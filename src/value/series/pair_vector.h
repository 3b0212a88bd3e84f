// CBoundPairVector, a bound series whose blocks are pairs of datasets (x and y), attached by their
// names; its elements are the y values.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "value/binding/dataset_pair.h"
#include "value/series/bound_vector.h"

namespace kavolt::value {

// A bound series whose blocks are points. Its elements are the y values.
class CBoundPairVector : public CBoundVector {
 public:
  explicit CBoundPairVector(SeriesShape shape)
      : CBoundVector(shape.element | type::kPairSeries, shape) {}

  // Also the Attach method; docs/values.md lists its forms.
  Error InitFromFrame(CCallFrame& frame) override;

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  // Null unless the block exists and is bound to a pair.
  CDatasetPair* PairOf(std::int32_t block) const {
    return dynamic_cast<CDatasetPair*>(DatasetOf(block));
  }
  // Ends the calling method with NotAllocated where PairOf is null.
  CDatasetPair& RequirePair(std::int32_t block) const;

  // Without an x name the x values come from wherever the core takes them.
  bool AttachPairByNames(std::string_view xName, std::string_view yName,
                         std::int32_t block) override;
  bool AttachPairWithRelated(std::string_view xName, std::string_view yName,
                             std::span<const abi::RelatedDataset> related,
                             std::int32_t block) override;
  // Binds block 0 to the dataset whose handle this is; null only unbinds it.
  Error SetPointer(void* handle) override;
  // Answers 0 for success, unlike a plain bound series.
  std::int32_t AttachTemporary(std::int32_t block, std::int32_t rows, bool keep) override;
  Error EnsureBlock(std::int32_t block, std::int32_t rows) override;

  // From another pair series, an assignment takes whole points, and any other operator takes the
  // source's y at each of this block's x.
  Error OperateFrom(std::int32_t block, OperatorWord op, const ObjectRef& source,
                    const OperatorOptions& options) override;
  // Gives the rows of this block, from `first` on, the x values of the source's rows. False when
  // the x values of this block are implicit.
  bool AssignPartFrom(std::int32_t block, std::int32_t first, std::span<const double> x);

  bool FormatText(std::string& text) const override;
  bool GetDisplayString(std::string& text, std::int32_t index) const override;
  Error ResolveNamePath(NamePath& path, PathStep step, bool create) override;

 private:
  bool Bind(std::int32_t block, std::unique_ptr<CDatasetPair> pair);
  bool BindNames(std::int32_t block, const DatasetLocator& y, std::string_view xName);
  Error TakeOver(std::int32_t block, const CCallFrame& frame);
  bool JoinSlots(std::int32_t block, CDatasetSlot* x, CDatasetSlot& y);
  void CleanCopy(const CCallFrame& frame);
};

// The pair that a reference to a pair series selects; ends the calling method if there is none.
CDatasetPair& PairAt(const ObjectRef& ref);

// The x values of the pair's rows.
std::vector<double> XValues(const CDatasetPair& pair);

}  // namespace kavolt::value
