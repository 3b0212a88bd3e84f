#include "core/project/dataset_table.h"

#include <string>

namespace kavolt::core {

DatasetTable::DatasetTable()
    : anchors_(std::make_unique_for_overwrite<DatasetAnchor[]>(kMaxNames)) {}

Dataset* DatasetTable::Create(std::string_view name, abi::CellKind kind) {
  if (!IsFree(name)) return nullptr;
  auto known = indexes_.find(name);
  if (known == indexes_.end()) {
    if (datasets_.size() == kMaxNames) return nullptr;
    anchors_[datasets_.size()] = {};
    datasets_.emplace_back();
    known = indexes_.emplace(name, datasets_.size() - 1).first;
  }
  DatasetAnchor& anchor = anchors_[known->second];
  platform::CopyText(name, anchor.name);
  datasets_[known->second] = std::make_unique<Dataset>(anchor, kind);
  return anchor.dataset;
}

Dataset* DatasetTable::CreateTemporary() {
  std::string name;
  for (int number = 1; !IsFree(name); ++number) name = "_Temp" + std::to_string(number);
  Dataset* dataset = Create(name);
  if (dataset != nullptr) dataset->isTemporary = true;
  return dataset;
}

bool DatasetTable::Rename(Dataset& dataset, std::string_view name) {
  if (Find(name) != &dataset && !IsFree(name)) return false;
  const std::size_t index = IndexOf(dataset);
  indexes_.erase(std::string(dataset.Name()));
  indexes_.insert_or_assign(std::string(name), index);
  platform::CopyText(name, anchors_[index].name);
  return true;
}

void DatasetTable::Delete(Dataset& dataset) { datasets_[IndexOf(dataset)].reset(); }

Dataset* DatasetTable::Find(std::string_view name) const {
  const auto known = indexes_.find(name);
  return known == indexes_.end() ? nullptr : datasets_[known->second].get();
}

std::vector<Dataset*> DatasetTable::All() const {
  std::vector<Dataset*> all;
  for (const auto& dataset : datasets_) {
    if (dataset) all.push_back(dataset.get());
  }
  return all;
}

std::int32_t DatasetTable::IdOf(const Dataset& dataset) const {
  return static_cast<std::int32_t>(IndexOf(dataset) + 1);
}

Dataset* DatasetTable::FromId(std::int32_t id) const {
  if (id < 1 || static_cast<std::size_t>(id) > datasets_.size()) return nullptr;
  return datasets_[static_cast<std::size_t>(id) - 1].get();
}

bool DatasetTable::IsFree(std::string_view name) const {
  return !name.empty() && name.size() < DatasetAnchor::kNameCapacity && Find(name) == nullptr;
}

std::size_t DatasetTable::IndexOf(const Dataset& dataset) const {
  return indexes_.find(dataset.Name())->second;
}

}  // namespace kavolt::core
