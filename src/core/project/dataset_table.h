// The table that owns every dataset and finds it by name or handle.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/project/dataset.h"
#include "platform/text.h"

namespace kavolt::core {

// Owns every dataset, and finds one by name or, in constant time, by handle.
class DatasetTable {
 public:
  DatasetTable();

  // False if the name is empty, too long or taken.
  bool IsFree(std::string_view name) const;

  // Null unless the name is free.
  Dataset* Create(std::string_view name, abi::CellKind kind = abi::CellKind::Double);
  Dataset* CreateTemporary();
  bool Rename(Dataset& dataset, std::string_view name);

  // A worksheet's columns are deleted through the worksheet.
  void Delete(Dataset& dataset);

  Dataset* Find(std::string_view name) const;

  // A text that is not one of our handles counts as a name.
  Dataset* FromHandle(abi::DatasetHandle handle) const {
    const std::uintptr_t offset =
        reinterpret_cast<std::uintptr_t>(handle) - reinterpret_cast<std::uintptr_t>(anchors_.get());
    const std::size_t index = offset / sizeof(DatasetAnchor);
    if (index < datasets_.size()) return anchors_[index].dataset;
    return Find(platform::ViewOf(handle));
  }

  std::vector<Dataset*> All() const;

  // The most names that the table ever holds, and how many new ones it takes still. A name that
  // was deleted may take its old place again, beyond the room.
  static constexpr std::size_t kMaxNames = 1 << 18;
  std::size_t Room() const { return kMaxNames - datasets_.size(); }

  // A number that names a dataset for as long as it lives, counted from 1; null for a number
  // that names none now.
  std::int32_t IdOf(const Dataset& dataset) const;
  Dataset* FromId(std::int32_t id) const;

 private:
  std::size_t IndexOf(const Dataset& dataset) const;

  // One block, so that anchors never move. Its pages are not touched until they are needed.
  std::unique_ptr<DatasetAnchor[]> anchors_;
  std::vector<std::unique_ptr<Dataset>> datasets_;  // parallel to the anchors in use
  platform::NameMap<std::size_t> indexes_;
};

}  // namespace kavolt::core
