#include "core/project/project.h"

#include <algorithm>

namespace kavolt::core {

using abi::LayerHandle;

Matrix* Project::AddMatrix(std::string name, int rows, int columns, abi::CellKind kind) {
  if (!Matrix::IsPossibleSize(rows, columns) || !datasets_.IsFree(name)) return nullptr;
  Matrix* matrix = AddWindow<Matrix>(std::move(name), datasets_, kind);
  if (matrix != nullptr) matrix->Resize(rows, columns);
  return matrix;
}

void Project::AttachMatrix(const Matrix* matrix) {
  attached_ = matrix != nullptr ? HandleOf(*matrix) : LayerHandle::None;
}

void Project::RemoveWindow(const Window& window) {
  const LayerHandle handle = HandleOf(window);
  for (const auto& [name, object] : memoryObjects_[handle]) frames_.erase(object);
  memoryObjects_.erase(handle);
  frames_.erase(handle);
  windows_.erase(handle);
}

std::vector<Window*> Project::Windows() const {
  std::vector<Window*> windows;
  for (const auto& [handle, window] : windows_) windows.push_back(window.get());
  return windows;
}

Window* Project::FindWindow(std::string_view name) const {
  for (const auto& [handle, window] : windows_) {
    if (platform::EqualsNoCase(window->Name(), name)) return window.get();
  }
  return nullptr;
}

Window* Project::FindWindow(LayerHandle handle) const {
  const auto found = windows_.find(handle);
  return found == windows_.end() ? nullptr : found->second.get();
}

LayerHandle Project::HandleOf(const Window& window) const {
  for (const auto& [handle, each] : windows_) {
    if (each.get() == &window) return handle;
  }
  return LayerHandle::None;
}

std::string Project::FreeWindowName(std::string_view stem) const {
  for (int number = 1;; ++number) {
    std::string name = std::string(stem) + std::to_string(number);
    if (FindWindow(name) == nullptr && datasets_.Find(name) == nullptr) return name;
  }
}

Layer* Project::ActiveLayer() const {
  auto* graph = dynamic_cast<Graph*>(ActiveWindow());
  return graph != nullptr ? &graph->layer : nullptr;
}

bool Project::DeleteDataset(Dataset& dataset) {
  if (FindMatrix(dataset.Name()) != nullptr) return false;
  for (const auto& [handle, window] : windows_) {
    if (auto* graph = dynamic_cast<Graph*>(window.get())) graph->layer.RemovePlot(dataset);
  }
  if (Worksheet* sheet = dataset.Sheet()) return sheet->RemoveColumn(sheet->NumberOf(dataset));
  datasets_.Delete(dataset);
  return true;
}

Dataset* Project::CurrentDataset() const {
  if (const Layer* layer = ActiveLayer()) {
    const std::vector<Dataset*> plotted = layer->Datasets();
    return plotted.empty() ? nullptr : plotted.front();
  }
  const Worksheet* sheet = FindWorksheet(active_);
  if (sheet == nullptr) return nullptr;
  const auto column = std::ranges::find(sheet->Columns(), ColumnRole::Y, &Worksheet::Column::role);
  return column == sheet->Columns().end() ? nullptr : column->data;
}

Project::Frame* Project::FindFrame(LayerHandle handle) {
  const auto found = frames_.find(handle);
  return found == frames_.end() ? nullptr : &found->second;
}

LayerHandle Project::CreateMemoryObject(LayerHandle layer, std::string_view name) {
  if (FindWindow(layer) == nullptr) return LayerHandle::None;
  LayerHandle& object = memoryObjects_[layer][std::string(name)];
  if (object == LayerHandle::None) object = NewFrame();
  return object;
}

bool Project::ReleaseMemoryObject(LayerHandle layer, std::string_view name) {
  if (FindWindow(layer) == nullptr) return false;
  const auto object = memoryObjects_[layer].extract(std::string(name));
  return object && frames_.erase(object.mapped()) != 0;
}

Window* Project::Adopt(std::unique_ptr<Window> window) {
  active_ = NewFrame();
  ++activations_;
  return (windows_[active_] = std::move(window)).get();
}

LayerHandle Project::NewFrame() {
  lastHandle_ = LayerHandle{abi::ToWord(lastHandle_) + 1};
  frames_[lastHandle_];
  return lastHandle_;
}

}  // namespace kavolt::core
