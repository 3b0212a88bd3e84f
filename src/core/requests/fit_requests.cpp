// The fitter's object, its messages and its progress.

#include <fmt/core.h>

#include <cstring>

#include "abi/fit_records.h"
#include "core/fitter_state.h"
#include "core/requests/request_table.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"
#include "coreutil/progress.h"
#include "platform/messages.h"

namespace kavolt::core {
namespace {

using abi::FitStatus;

bool RegisterFitObject(Core& core, void* object) {
  core.Fitter().object = object;
  return true;
}

bool UnregisterFitObject(Core& core) { return RegisterFitObject(core, nullptr); }

bool FindFitObject(Core& core, void*& object) {
  object = core.Fitter().object;
  return object != nullptr;
}

bool ShowFitterPage(Core& core, abi::Word page) {
  core.Fitter().page = page;
  return true;
}

// The tip shows where the pointer is; without a record, or away from the buttons, it goes.
bool RelayToolbarTip(Core& core, abi::Word button, const abi::ToolbarTip* tip) {
  const bool shown = button != 0 && tip != nullptr;
  core.Fitter().tip = shown
                          ? std::string(tip->text, strnlen(tip->text, abi::ToolbarTip::kTextLimit))
                          : std::string();
  if (core.application.showTip)
    core.application.showTip(core.Fitter().tip, shown ? tip->x : 0, shown ? tip->y : 0);
  return true;
}

bool ShowFitError(Core& core, std::int32_t code, std::string_view text) {
  if (code == abi::kUselessParameterWarning) {
    platform::ShowMessage(fmt::format("Error {}. Try setting parameter '{}' as fixed", code, text));
  } else if (code == abi::kMutualDependencyWarning) {
    platform::ShowMessage(
        fmt::format("Warning! Mutual dependency exists between parameters {}.", text));
  } else {
    core.Objects().NoteFailure(code, text);
  }
  return true;
}

std::string_view CaptionOf(FitStatus status) {
  switch (status) {
    case FitStatus::Damping:
      return "Damping ";
    case FitStatus::ParsingConstraints:
      return "Reading the constraints";
    case FitStatus::Iterating:
      return "Iterations to do: ";
    case FitStatus::NormalEquations:
      return "Iteration ";
    case FitStatus::Trial:
      return "Trial ";
    case FitStatus::ConfidenceLimits:
      return "Confidence limits of ";
    default:
      return "";
  }
}

bool ShowFitStatus(Core&, FitStatus status, std::string_view text) {
  coreutil::ShowStatus(fmt::format("{}{}", CaptionOf(status), text));
  return true;
}

bool GetVariable(Core& core, std::string_view name, double& value) {
  const Variable& variable = core.Script().Variables()[name];
  if (variable.IsDefined()) value = variable.Get();
  return variable.IsDefined();
}

bool PublishSetting(Core& core, std::string_view name, const double& value) {
  core.Script().Variables()[name].Set(value);
  return true;
}

}  // namespace

void AddFitRequests(RequestTable& table) {
  using abi::Request;
  table.Add<RegisterFitObject>(Request::RegisterFitObject);
  table.Add<UnregisterFitObject>(Request::UnregisterFitObject);
  table.Add<FindFitObject>(Request::FindFitObject);
  table.Add<ShowFitterPage>(Request::ShowFitterPage);
  table.Add<RelayToolbarTip>(Request::RelayToolbarTip);
  table.Add<ShowFitError>(Request::ShowFitError);
  table.Add<ShowFitStatus>(Request::ShowFitStatus);
  table.Add<GetVariable>(Request::GetVariable);
  table.Add<PublishSetting>(Request::PublishSetting);
}

}  // namespace kavolt::core
