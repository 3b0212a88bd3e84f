// A pair of datasets: the y values with their x values and errors.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "value/binding/dataset.h"

namespace kavolt::value {

// A dataset of y values together with the dataset of its x values and those of its errors. A link
// that the pair makes to a lasting dataset is undone when the pair ends.
class CDatasetPair : public CDataset {
 public:
  // Both take their x values from wherever the core does.
  explicit CDatasetPair(const DatasetLocator& locator);
  explicit CDatasetPair(const CDataset& y);
  // Two new temporary datasets.
  CDatasetPair(abi::RowRange rows, bool owned, abi::CellKind kind = abi::CellKind::Double);
  // The same y values with a temporary copy of the x values.
  CDatasetPair(const CDatasetPair& other);
  ~CDatasetPair() override;

  bool IsComplete() const { return IsBound() && (linked_ == nullptr || linked_->IsBound()); }

  // Null when the x values are implicit.
  CDataset* GetLinkedDataset() const { return linked_.get(); }
  std::optional<std::string> GetLinkedLabel() const;

  // Each takes the x values from another dataset, or leaves the link as it is and answers false.
  bool LinkText(std::string_view name);
  bool LinkByName(std::string_view wholeName);
  bool LinkTo(const CDataset& x);
  bool ReplaceLinked(const CDataset& source);  // by a temporary copy

  // Takes over what another binding of the y values was to do when it ends.
  void Succeed(CDataset& former);

  // From this pair's own x dataset, even if another pair has linked the y values anew.
  double GetX(int row) const override;
  int Trim(TrimSide side, std::int32_t options) override;

  CDataset* FindRelated(abi::Relation relation) const;
  CDataset* AddRelated(abi::Relation relation, const char* name);
  // Replaces the related datasets by those the core knows; answers their number, or -1.
  int LoadRelated();

  abi::PairDescription DescribeLink() const;

 private:
  void FindLink();
  bool Link(std::unique_ptr<CDataset> x);

  abi::DatasetHandle initialLink_ = nullptr;
  std::unique_ptr<CDataset> linked_;
  bool linkChanged_ = false;
  std::map<abi::Relation, std::unique_ptr<CDataset>> related_;
};

}  // namespace kavolt::value
