#include "fit/engine/output/fit_graph.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "abi/script_records.h"
#include "fit/engine/output/curve_datasets.h"
#include "fit/engine/state/dataset_names.h"
#include "platform/integers.h"

namespace kavolt::fit {
namespace {

using abi::LayerHandle;
using abi::Request;

std::string WindowName(const FitObject& fit, LayerHandle window) {
  char name[abi::kTextCapacity];
  return fit.host.Ask(Request::GetWindowName, window, name) ? name : "";
}

void PlotDependents(FitObject& fit) {
  for (const Dependent& dependent : fit.data.dependents) {
    fit.host.Send(Request::PlotDataset, dependent.dataset);
  }
}

// The axes are fitted to the new plots, and keep those that were there in view.
void AddFitDatasetsToLayer(FitObject& fit) {
  const int present = CountLayerDatasets(fit);
  PlotDependents(fit);
  fit.host.RunScript(present < 1 ? "layer -a" : fmt::format("layer -ao {}", present));
}

// Another graph of the user's is left alone, unless it shows all the fit's datasets already.
void ShowFitDatasets(FitObject& fit) {
  const auto isShown = [&](const Dependent& dependent) {
    return IsDatasetInActiveLayer(fit, dependent.dataset);
  };
  if (WindowKindOf(fit, fit.outputLayer.window) != WindowKind::Graph) {
    EnsureFitGraphWindow(fit, NewGraph::IfNeeded);
  } else if (ActiveWindowKind(fit) != WindowKind::Graph) {
    ActivateFitGraph(fit);
  } else if (!IsFitWindowActive(fit)) {
    if (!std::ranges::all_of(fit.data.dependents, isShown)) return;
    EnsureFitGraphWindow(fit, NewGraph::IfNeeded);
  }
  AddFitDatasetsToLayer(fit);
}

OutputChoice ResumeOutputLayer(FitObject& fit) {
  const GraphLayer& recorded = fit.recordedLayer;
  const bool usable = recorded.layer > 0 && WindowKindOf(fit, recorded.window) == WindowKind::Graph;
  if (fit.outputLayer.window != LayerHandle::None && !usable) return OutputChoice::NoSuchGraph;
  fit.outputLayer = std::exchange(fit.recordedLayer, {});
  return OutputChoice::Done;
}

}  // namespace

int AskByScript(const FitObject& fit, const std::string& script) {
  fit.host.RunScript(script);
  const double answer = fit.host.Evaluate("intTemp").value_or(0);
  fit.host.RunScript("del -v intTemp");
  return platform::SaturateTo<int>(answer);
}

std::string ActiveWindowName(const FitObject& fit) {
  return fit.host.TextVariable(abi::kActiveWindowVariable).value_or("");
}

WindowKind ActiveWindowKind(const FitObject& fit) {
  return WindowKind{AskByScript(fit, "intTemp=exist(%H)")};
}

WindowKind WindowKindOf(const FitObject& fit, LayerHandle window) {
  return WindowKind{AskByScript(fit, fmt::format("intTemp=exist({})", WindowName(fit, window)))};
}

bool IsFitWindowActive(const FitObject& fit) {
  LayerHandle active = LayerHandle::None;
  fit.host.Send(Request::FindWindow, ActiveWindowName(fit).c_str(), &active);
  return active != LayerHandle::None && active == fit.outputLayer.window;
}

GraphLayer GetActiveLayer(const FitObject& fit) {
  GraphLayer active;
  active.layer = fit.host.Send<int>(Request::GetActiveLayer, nullptr, &active.window);
  return active;
}

bool ActivateGraphLayer(const FitObject& fit, GraphLayer layer) {
  if (WindowKindOf(fit, layer.window) != WindowKind::Graph) return false;
  fit.host.Send(Request::ActivateLayer, WindowName(fit, layer.window).c_str(), layer.layer);
  return true;
}

void EnsureFitGraphWindow(FitObject& fit, NewGraph create) {
  if (fit.outputLayer.layer < 0) return;
  if (ActiveWindowKind(fit) != WindowKind::Graph) {
    if (create == NewGraph::Never) return;
    fit.host.RunScript("win -t plot");
    PlotDependents(fit);
  }
  fit.outputLayer = fit.recordedLayer = GetActiveLayer(fit);
}

void ActivateFitGraph(FitObject& fit) {
  if (fit.outputLayer.layer < 0 || ActivateGraphLayer(fit, fit.outputLayer)) return;
  EnsureFitGraphWindow(fit, NewGraph::IfNeeded);
}

void ShowRunOnGraph(FitObject& fit, bool curvesOnData) {
  if (!fit.curves.simulating) ActivateFitGraph(fit);
  for (int i = 0; curvesOnData && i < fit.data.DependentCount(); ++i) CreateCurveOnData(fit, i);
}

void Plot(const FitObject& fit, DatasetHandle dataset, abi::PlotKind kind) {
  const abi::PlotStyle style{.kind = kind};
  if (dataset != nullptr) fit.host.Send(Request::PlotDataset, dataset, &style);
}

int CountLayerDatasets(const FitObject& fit) {
  if (!fit.host.RunScript("layer -c")) return 0;
  return platform::SaturateTo<int>(fit.host.Evaluate("count").value_or(0));
}

bool IsDatasetInActiveLayer(const FitObject& fit, DatasetHandle dataset) {
  const std::string name = NameOf(fit, dataset);
  fit.host.SetTextVariable(0, name);
  return !name.empty() &&
         AskByScript(
             fit,
             "layer -c;intTemp=0;for(i=1;i<=count;i+=1){if(%A==%[%z,#i ]){intTemp=1;break;}}") != 0;
}

void UpdateDatasetPlots(FitObject& fit) {
  for (int i = 0; i < fit.data.DependentCount(); ++i) {
    const Independent& x = fit.data.MainVariableOf(i);
    fit.host.Send(x.implicitX ? Request::ShareX : Request::SetX, fit.data.dependents[i].dataset,
                  x.dataset);
  }
  ShowFitDatasets(fit);
}

OutputChoice ChooseOutputLayer(FitObject& fit, const std::string& name) {
  if (name.empty()) return ResumeOutputLayer(fit);

  LayerHandle window = LayerHandle::None;
  if (fit.host.Send<WindowKind>(Request::FindWindow, name.c_str(), &window) == WindowKind::Graph) {
    const GraphLayer active = GetActiveLayer(fit);
    if (active.window != window) {
      ResumeOutputLayer(fit);
      return OutputChoice::NotActive;
    }
    fit.outputLayer = active;
    return OutputChoice::Done;
  }

  if (!name.starts_with('0')) return OutputChoice::NoSuchGraph;
  if (fit.outputLayer.window != LayerHandle::None) {
    fit.recordedLayer = std::exchange(fit.outputLayer, {});
  }
  return OutputChoice::Done;
}

}  // namespace kavolt::fit
