// Windows, and the layers, plots and labels of graphs.

#include "abi/fit_records.h"
#include "core/project/project.h"
#include "core/requests/request_table.h"
#include "coreutil/tokens.h"

namespace kavolt::core {
namespace {

using abi::LayerHandle;

bool GetWindowName(Core& core, LayerHandle handle, char* buffer) {
  const Window* window = core.GetProject().FindWindow(handle);
  return window != nullptr && platform::CopyToTextBuffer(window->Name(), buffer);
}

WindowKind FindWindow(Core& core, std::string_view name, LayerHandle* handle) {
  const Window* window = core.GetProject().FindWindow(name);
  if (window == nullptr) return WindowKind::None;
  if (handle != nullptr) *handle = core.GetProject().HandleOf(*window);
  return window->Kind();
}

int GetActiveLayer(Core& core, Ignored, LayerHandle& handle) {
  const Project& project = core.GetProject();
  const Window* window = project.ActiveWindow();
  handle = window != nullptr ? project.HandleOf(*window) : LayerHandle::None;
  return project.ActiveLayer() != nullptr ? Graph::kLayerNumber : 0;
}

bool ActivateLayer(Core& core, std::string_view name, int layer) {
  const Window* window = core.GetProject().FindWindow(name);
  if (window == nullptr || window->Kind() != WindowKind::Graph) return false;
  if (layer == Graph::kLayerNumber) core.GetProject().Activate(*window);
  return layer == Graph::kLayerNumber;
}

// A window of the same kind keeps its name for reuse.
bool MakeWindowName(Core& core, char* buffer, WindowKind kind) {
  std::string name(platform::ViewOf(buffer));
  std::erase_if(name, [](char c) { return !platform::IsLetter(c) && !platform::IsDigit(c); });
  if (name.empty() || !platform::IsLetter(name.front())) name.insert(0, "Window");
  const Window* window = core.GetProject().FindWindow(name);
  const bool usable = window != nullptr ? window->Kind() == kind : core.Datasets().IsFree(name);
  return platform::CopyToTextBuffer(usable ? name : core.GetProject().FreeWindowName(name), buffer);
}

bool PlotDataset(Core& core, const Dataset& dataset, const abi::PlotStyle* style) {
  Layer* layer = core.GetProject().ActiveLayer();
  if (layer != nullptr)
    layer->AddPlot(dataset, style != nullptr ? style->kind : abi::PlotKind::Data);
  return layer != nullptr;
}

// Each option has one value. All but the name are about drawing.
bool AddLabel(Core& core, std::string_view text) {
  Layer* layer = core.GetProject().ActiveLayer();
  if (layer == nullptr) return false;
  std::string name = "Text" + std::to_string(layer->labels.size() + 1);
  while (text.starts_with('-')) {
    const std::string_view option = coreutil::TakeWord(text);
    const std::string_view value = coreutil::TakeWord(text);
    if (platform::EqualsNoCase(option, "-N")) name = value;
  }
  layer->labels[name] = text;
  return true;
}

}  // namespace

void AddWindowRequests(RequestTable& table) {
  using abi::Request;
  table.Add<GetWindowName>(Request::GetWindowName);
  table.Add<FindWindow>(Request::FindWindow);
  table.Add<GetActiveLayer>(Request::GetActiveLayer);
  table.Add<ActivateLayer>(Request::ActivateLayer);
  table.Add<MakeWindowName>(Request::MakeWindowName);
  table.Add<PlotDataset>(Request::PlotDataset);
  table.Add<AddLabel>(Request::AddLabel);
}

}  // namespace kavolt::core
