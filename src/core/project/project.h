// The project: the datasets, the windows and what components keep with them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "abi/host.h"
#include "core/project/dataset_table.h"
#include "core/project/graph.h"
#include "core/project/matrix.h"
#include "core/project/worksheet.h"
#include "platform/text.h"

namespace kavolt::core {

// The user's data: datasets, the windows that show them, and what components store with them.
class Project {
 public:
  // Named texts that components keep with the project or with one of its layers.
  using Frame = platform::NameMap<std::string>;

  static constexpr abi::LayerHandle kOwnFrame{1};

  DatasetTable& Datasets() { return datasets_; }

  // A new window becomes the active one. Null if the name is empty or taken.
  template <class T, class... Arguments>
  T* AddWindow(std::string name, Arguments&&... arguments) {
    if (name.empty() || FindWindow(name) != nullptr) return nullptr;
    auto window = std::make_unique<T>(std::move(name), std::forward<Arguments>(arguments)...);
    return static_cast<T*>(Adopt(std::move(window)));
  }

  Worksheet* AddWorksheet(std::string name) {
    return AddWindow<Worksheet>(std::move(name), datasets_);
  }

  // Null also if a dataset has the name, or the size is not a possible one.
  Matrix* AddMatrix(std::string name, int rows, int columns,
                    abi::CellKind kind = abi::CellKind::Double);

  void RemoveWindow(const Window& window);

  // In the order they were made.
  std::vector<Window*> Windows() const;

  Window* FindWindow(std::string_view name) const;
  Window* FindWindow(abi::LayerHandle handle) const;
  abi::LayerHandle HandleOf(const Window& window) const;

  template <class Key>
  Worksheet* FindWorksheet(Key key) const {
    return dynamic_cast<Worksheet*>(FindWindow(key));
  }

  Matrix* FindMatrix(std::string_view name) const {
    return dynamic_cast<Matrix*>(FindWindow(name));
  }

  // The matrix that a component's next requests are about; null for none.
  void AttachMatrix(const Matrix* matrix);
  Matrix* AttachedMatrix() const { return static_cast<Matrix*>(FindWindow(attached_)); }

  Window* ActiveWindow() const { return FindWindow(active_); }
  void Activate(const Window& window) {
    active_ = HandleOf(window);
    ++activations_;
  }
  // Counts every activation, also of the window that was active already, and every new window.
  std::uint64_t Activations() const { return activations_; }

  // The stem followed by the first number that gives a name which is not in use.
  std::string FreeWindowName(std::string_view stem) const;

  // Null unless the active window is a graph.
  Layer* ActiveLayer() const;

  // Also takes the dataset out of its worksheet and of every graph. A matrix's stays.
  bool DeleteDataset(Dataset& dataset);

  // The dataset that is meant when none is named: the active worksheet's first Y column, or the
  // active layer's first plot.
  Dataset* CurrentDataset() const;

  // Null unless the handle is kOwnFrame, a window's or a memory object's.
  Frame* FindFrame(abi::LayerHandle handle);

  // A memory object is a named frame of a layer that lasts until it is released.
  abi::LayerHandle CreateMemoryObject(abi::LayerHandle layer, std::string_view name);
  bool ReleaseMemoryObject(abi::LayerHandle layer, std::string_view name);

  // The names that scripts pass as numbers. Handle i stands for entry i - 1.
  std::vector<std::string> handledNames;

  abi::ScaleMode scaleMode = abi::ScaleMode::Plain;

  // The name of the worksheet that was last made for a component's output.
  std::string lastOutputSheet;

 private:
  Window* Adopt(std::unique_ptr<Window> window);
  abi::LayerHandle NewFrame();

  DatasetTable datasets_;
  std::map<abi::LayerHandle, std::unique_ptr<Window>> windows_;
  std::map<abi::LayerHandle, Frame> frames_ = {{kOwnFrame, {}}};
  std::map<abi::LayerHandle, platform::NameMap<abi::LayerHandle>> memoryObjects_;
  abi::LayerHandle lastHandle_ = kOwnFrame;
  abi::LayerHandle active_ = abi::LayerHandle::None;
  std::uint64_t activations_ = 0;
  abi::LayerHandle attached_ = abi::LayerHandle::None;
};

}  // namespace kavolt::core
