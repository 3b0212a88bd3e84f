#include "value/binding/dataset_pair.h"

#include <algorithm>
#include <utility>

#include "value/module.h"

namespace kavolt::value {
namespace {

using abi::Request;

std::unique_ptr<CDataset> Existing(std::string_view name) {
  return std::make_unique<CDataset>(
      DatasetLocator{DatasetLocator::Kind::Existing, std::string(name)});
}

}  // namespace

CDatasetPair::CDatasetPair(const DatasetLocator& locator) : CDataset(locator) { FindLink(); }

CDatasetPair::CDatasetPair(const CDataset& y) : CDataset(y) { FindLink(); }

CDatasetPair::CDatasetPair(abi::RowRange rows, bool owned, abi::CellKind kind) {
  if (!CreateTemp(0, kind)) return;
  if (!SetRange(rows) || !Link(std::make_unique<CTempDataset>(rows, owned))) ReleaseTemp();
  SetDeleteTemp(owned);
  linkChanged_ = false;  // The two belong together, also when they are kept.
}

CDatasetPair::CDatasetPair(const CDatasetPair& other) : CDataset(other) {
  FindLink();
  if (linked_ != nullptr) {
    ReplaceLinked(*linked_);
  } else if (auto x = std::make_unique<CTempDataset>(Rows(), true); x->FillWithXOf(other)) {
    Link(std::move(x));
  }
}

CDatasetPair::~CDatasetPair() {
  if (linkChanged_ && IsBound()) Host().Ask(Request::LinkX, GetName(), initialLink_);
}

void CDatasetPair::FindLink() {
  if (!IsBound()) return;
  initialLink_ = Host().Send<abi::DatasetHandle>(Request::GetX, GetName());
  if (initialLink_ != nullptr) linked_ = Existing(initialLink_);
}

bool CDatasetPair::Link(std::unique_ptr<CDataset> x) {
  if (!IsBound() || !x->IsBound() || !Host().Ask(Request::SetX, GetName(), x->GetName())) {
    return false;
  }
  linked_ = std::move(x);
  linkChanged_ = true;
  return true;
}

std::optional<std::string> CDatasetPair::GetLinkedLabel() const {
  return linked_ != nullptr ? linked_->GetLabel() : std::nullopt;
}

bool CDatasetPair::LinkText(std::string_view name) {
  return !name.empty() && Link(std::make_unique<CNamedDataset>(name));
}

bool CDatasetPair::LinkByName(std::string_view wholeName) { return Link(Existing(wholeName)); }

bool CDatasetPair::LinkTo(const CDataset& x) { return Link(std::make_unique<CDataset>(x)); }

bool CDatasetPair::ReplaceLinked(const CDataset& source) {
  auto copy = std::make_unique<CDataset>();
  return copy->CopyTempOf(source) && Link(std::move(copy));
}

void CDatasetPair::Succeed(CDataset& former) {
  TakeTempFrom(former);
  if (auto* pair = dynamic_cast<CDatasetPair*>(&former); pair != nullptr && pair->linkChanged_) {
    initialLink_ = pair->initialLink_;
    linkChanged_ = std::exchange(pair->linkChanged_, false);
  }
}

double CDatasetPair::GetX(int row) const {
  return linked_ != nullptr ? linked_->GetValue(row) : CDataset::GetX(row);
}

int CDatasetPair::Trim(TrimSide side, std::int32_t options) {
  const int trimmed = CDataset::Trim(side, options);
  if (linked_ != nullptr && (options & abi::TrimOptions::kTogetherWithX) != 0) {
    linked_->RefetchRange();
  }
  return trimmed;
}

CDataset* CDatasetPair::FindRelated(abi::Relation relation) const {
  const auto found = related_.find(relation);
  return found != related_.end() ? found->second.get() : nullptr;
}

CDataset* CDatasetPair::AddRelated(abi::Relation relation, const char* name) {
  related_.erase(relation);
  if (name == nullptr || *name == '\0') return nullptr;
  auto dataset = std::make_unique<CNamedDataset>(name);
  if (!dataset->IsBound()) return nullptr;
  return (related_[relation] = std::move(dataset)).get();
}

int CDatasetPair::LoadRelated() {
  related_.clear();
  abi::RelatedDatasets record{.of = GetName()};
  if (!IsBound() || !Host().Ask(Request::GetRelated, nullptr, &record)) return -1;
  for (int i = 0; i < std::min<int>(record.count, record.entries.size()); ++i) {
    const auto& [dataset, relation] = record.entries[i];
    if (dataset != nullptr) related_[relation] = Existing(dataset);
  }
  return static_cast<int>(related_.size());
}

abi::PairDescription CDatasetPair::DescribeLink() const {
  abi::PairDescription description{GetName(), linked_ != nullptr ? linked_->GetName() : nullptr};
  for (const auto& [relation, dataset] : related_) {
    description.related.push_back({dataset->GetName(), relation});
  }
  return description;
}

}  // namespace kavolt::value
