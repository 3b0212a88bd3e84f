// The fit's graph. The fitter has no view of the host's windows: it sends scripts and reads their
// variables back.
#pragma once

#include <string>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

using abi::WindowKind;

// Runs a script that leaves its answer in the variable intTemp.
int AskByScript(const FitObject& fit, const std::string& script);

std::string ActiveWindowName(const FitObject& fit);
WindowKind ActiveWindowKind(const FitObject& fit);
WindowKind WindowKindOf(const FitObject& fit, abi::LayerHandle window);
bool IsFitWindowActive(const FitObject& fit);

GraphLayer GetActiveLayer(const FitObject& fit);

// False if the window is no graph any more.
bool ActivateGraphLayer(const FitObject& fit, GraphLayer layer);

// Makes the active layer the fit's. If that is no graph's, a new graph gets the fit's datasets.
enum class NewGraph : bool { Never, IfNeeded };
void EnsureFitGraphWindow(FitObject& fit, NewGraph create);

// Brings the fit's layer forward, or finds it a new one.
void ActivateFitGraph(FitObject& fit);

// A run's turn to the windows once it is prepared: the fit's layer brought forward unless the fit
// only simulates, and with `curvesOnData` a curve made on each dependent's data.
void ShowRunOnGraph(FitObject& fit, bool curvesOnData);

void Plot(const FitObject& fit, DatasetHandle dataset, abi::PlotKind kind);

// Leaves the names of the active layer's datasets in %Z.
int CountLayerDatasets(const FitObject& fit);

bool IsDatasetInActiveLayer(const FitObject& fit, DatasetHandle dataset);

// Plots each dependent dataset against its main variable, in a graph that can take them.
void UpdateDatasetPlots(FitObject& fit);

// The OUTPUT method. With the name of a graph, chooses the active layer for the output; with "0",
// sets the choice aside; with nothing, takes it up again.
enum class OutputChoice : std::int32_t { Done = 0, NoSuchGraph = 1, NotActive = 3 };
OutputChoice ChooseOutputLayer(FitObject& fit, const std::string& name);

}  // namespace kavolt::fit
