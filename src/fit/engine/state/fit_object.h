// One fitter: a function, its parameters and data, and what came of fitting the one to the other.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "abi/fit_records.h"
#include "coreutil/host_link.h"
#include "fit/engine/library/function_code.h"
#include "fit/engine/numerics/constraints.h"
#include "fit/engine/state/error_state.h"
#include "fit/engine/state/fit_data.h"
#include "fit/engine/state/fitter_ui.h"
#include "fit/engine/state/minimiser_records.h"
#include "fit/engine/state/parameters.h"
#include "fit/engine/state/settings.h"

namespace kavolt::fit {

// The matrices have a row and a column for each entry of `varying`.
struct FitStatistics {
  ChiSquare chiSquare;
  double cod = 0;
  double cor = 0;
  double tValue = 0;  // Student's t, or for bands that times the root of the reduced chi-square
  Vector values;      // of all parameters, when the normal equations were formed
  std::vector<int> varying;
  Matrix alpha;  // J'WJ
  Vector beta;   // J'W(y - f)
  Matrix varCov;
  bool stale = true;  // to be computed again before bands are drawn
  // The parameter that the last inversion of the curvature found to have no influence: the model
  // no longer moves with it at its value, so its error is missing.
  std::string uninfluential;
};

struct FitSession {
  bool active = false;
  bool fitDone = false;  // the after-fit actions are due
  int iterTotal = 0;
};

// Where the x values of output curves come from.
enum class XMode : std::int32_t { DataRows, Uniform, FuncXRows, None, DataRange, Grid };

struct CurveOptions {
  XMode xMode = XMode::DataRows;
  ValueRange range;  // XBEGIN and XEND
  double xStep = 1;
  DatasetHandle funcX = nullptr;
  DatasetHandle varCov = nullptr;
  bool simulating = false;
};

struct GraphLayer {
  abi::LayerHandle window = abi::LayerHandle::None;
  int layer = 0;  // counted from 1; negative if the fit is to have no graph
};

// What the fitter is in the middle of when a script calls it.
enum class Activity : std::uint8_t { Idle, EventScript, Computing };

// What the fitter's windows keep of a fit while their pages are closed. They define what it holds;
// it goes with the fit, so a fit made later, even at the same address, starts without one.
struct WindowRecord {
  virtual ~WindowRecord() = default;
};

// It stays at one address, by which the core knows it.
struct FitObject {
  explicit FitObject(HostLink link) : host(link) {}

  // The current function; null if there is none.
  FitFuncDef* Function() const { return library.Current(); }

  // The grid that new dataset records start with.
  Grid DefaultGrid() const { return {curves.range, settings.xPoints}; }

  void ShowStatus(abi::FitStatus status, const std::string& text = {}) const;

  // For the scripts that run between the steps of an operation, and so may use the fitter.
  bool RunEventScript(const std::string& text);

  const HostLink host;
  const std::unique_ptr<FitterUi> ui = CreateFitterUi();
  Activity activity = Activity::Idle;
  ErrorState errors;
  FitSettings settings;

  Parameters parameters;
  Vector constants;
  LinearConstraints constraints;
  FitData data;

  FunctionLibrary library{host, *ui};
  FunctionCode code{library};
  FunctionLibrary::Definition bound;  // the function that the parameters and data are laid out for

  FitSession session;
  IterationState iteration;
  FitStatistics statistics;

  CurveOptions curves;
  GraphLayer outputLayer;    // receives the curves and the label
  GraphLayer recordedLayer;  // the output layer while a script has set that aside

  std::unique_ptr<WindowRecord> windowRecord;  // none until a window keeps something
};

}  // namespace kavolt::fit
