#include "fit/engine/library/function_code.h"

#include <fmt/core.h>

#include <algorithm>

#include "abi/missing.h"

namespace kavolt::fit {
namespace {

double* DerivativesOf(const FunctionCall& call) {
  return (call.flags & abi::kFitDerivatives) != 0 && call.dydp != nullptr ? call.dydp + 1 : nullptr;
}

}  // namespace

void FunctionCode::Prepare(const FitFuncDef& definition) {
  const bool isScript = definition.IsUserDefined() && !definition.IsCompiled();
  script_ = isScript ? ScriptFunction(host_, definition) : ScriptFunction();
  library_.Compiler().ResetCompiledCode(definition, CodeKind::Function);
  if (abi::OrdinalFitFunction* func = definition.binding.ordinalFunc) {
    abi::OrdinalRow block{};
    const double parameters[kMaxParameters] = {};
    func(host_.Context(), &block, 0, parameters, host_.Callback());
  }
}

bool FunctionCode::Verify(const FitFuncDef& definition) {
  verifyFailure_.clear();
  if (!definition.IsUserDefined()) return true;
  if (definition.IsCompiled()) {
    return library_.Compiler().FindOrCreate(definition, CodeKind::Function).Build(definition);
  }
  const std::string subject = fmt::format("cannot evaluate the formula of {}", definition.name);
  const auto fail = [&](std::string reason) {
    verifyFailure_ = std::move(reason);
    return Fail(host_, verifyFailure_);
  };
  if (const auto& problem = script_.Problem()) return fail(subject + ": " + *problem);
  // Any x will do, since a value that is out of range is missing, not refused.
  const std::vector<double> x(definition.IndependentNames().size(), 1);
  std::vector<double> y(definition.DependentNames().size());
  return script_.Evaluate(x.data(), y.data(), nullptr) || fail(subject);
}

void FunctionCode::PublishParameters(std::vector<std::string> names, std::vector<double*> places) {
  UnpublishParameters(false);
  names_ = std::move(names);
  places_ = std::move(places);
  for (std::size_t i = 0; i < names_.size(); ++i) {
    abi::VariableSetting link{*places_[i], abi::kParameterLink, double(i + 1), places_[i]};
    host_.Ask(abi::Request::SetVariable, names_[i].c_str(), &link);
  }
}

void FunctionCode::UnpublishParameters(bool keepValues) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    host_.Ask(abi::Request::UnlinkVariable, names_[i].c_str());
    if (keepValues) SetVariable(host_, names_[i], *places_[i]);
  }
  names_.clear();
  places_.clear();
}

bool FunctionCode::EvaluateOther(const FitFuncDef& definition, const FunctionCall& call) {
  if (definition.binding.ordinalFunc != nullptr) return CallOrdinalFitFunction(definition, call);
  if (definition.IsCompiled()) return EvaluateCompiledFunction(definition, call);
  return definition.IsUserDefined() && EvaluateUserFunctionViaHost(call);
}

bool FunctionCode::CallOrdinalFitFunction(const FitFuncDef& definition,
                                          const FunctionCall& call) const {
  const bool isPoint = definition.numIndep == 1 && definition.numDepend == 1;
  abi::OrdinalPoint point{call.x[1], static_cast<double>(call.row)};
  abi::OrdinalRow row{call.row, call.independentDatasets, 0, call.x, call.y};
  void* block = isPoint ? static_cast<void*>(&point) : &row;
  if (definition.binding.ordinalFunc(host_.Context(), block, call.parameterCount, call.p + 1,
                                     host_.Callback()) != 0) {
    std::fill_n(call.y + 1, definition.numDepend, kMissingValue);
    return false;
  }
  if (isPoint) call.y[1] = point.value;
  return true;
}

bool FunctionCode::EvaluateCompiledFunction(const FitFuncDef& definition,
                                            const FunctionCall& call) {
  const bool isBound = bound_ && bound_->definition == &definition && bound_->code->IsBuilt();
  CNLCompiledCode& code =
      isBound ? *bound_->code : library_.Compiler().FindOrCreate(definition, CodeKind::Function);
  return code.Build(definition) &&
         code.Evaluate(call.p + 1, call.x + 1, call.y + 1, DerivativesOf(call));
}

bool FunctionCode::BindCompiled(const FitFuncDef& definition, double* parameters) {
  const bool runsCompiledCode = definition.binding.func == nullptr &&
                                definition.binding.ordinalFunc == nullptr &&
                                definition.IsCompiled();
  if (!runsCompiledCode || bound_) return false;
  CNLCompiledCode& code = library_.Compiler().FindOrCreate(definition, CodeKind::Function);
  if (code.IsBound() || !code.Bind(parameters)) return false;
  bound_ = {&definition, &code};
  return true;
}

void FunctionCode::UnbindCompiled() {
  if (bound_) bound_->code->Unbind();
  bound_.reset();
}

// The formula knows only the names of the first fit set, so the values of another take their place
// for the time of the call.
bool FunctionCode::EvaluateUserFunctionViaHost(const FunctionCall& call) {
  const std::size_t count =
      call.isRemapped ? std::min<std::size_t>(call.parameterCount, places_.size()) : 0;
  const auto exchange = [&] {
    for (std::size_t i = 0; i < count && i < places_.size(); ++i) {
      std::swap(*places_[i], call.p[i + 1]);
    }
  };
  exchange();
  const bool succeeded = script_.Evaluate(call.x + 1, call.y + 1, DerivativesOf(call));
  exchange();
  return succeeded;
}

FitError FunctionCode::RunParameterInitialization(FitFuncDef& definition,
                                                  std::span<const FitSetData> sets) {
  if (IsParaInitCompiled(definition)) {
    return RunCompiled(definition, CodeKind::Initialization, sets);
  }
  return host_.RunScript(definition.parameterInitialization) ? FitError::None : FitError::Failed;
}

FitError FunctionCode::RunOnParamChange(const FitFuncDef& definition,
                                        std::span<const FitSetData> sets) {
  if (platform::Trim(definition.onParamChange).empty()) return FitError::None;
  if ((definition.compileOnParamChange & 1) != 0) {
    return RunCompiled(definition, CodeKind::OnParamChange, sets);
  }
  return host_.RunScript(definition.onParamChange) ? FitError::None : FitError::Failed;
}

FitError FunctionCode::RunCompiled(const FitFuncDef& definition, CodeKind kind,
                                   std::span<const FitSetData> sets) {
  CNLCompiledCode& code = library_.Compiler().FindOrCreate(definition, kind);
  if (code.IsChangedFrom(definition)) code.Release();
  if (!code.Build(definition)) return FitError::BuildFailed;
  for (const FitSetData& set : sets) {
    std::vector<double> values;
    for (const double* place : set.parameters) values.push_back(*place);
    values.resize(std::max<std::size_t>(values.size(), definition.ParameterNames().size()));
    std::vector<abi::DatasetHandle> datasets = set.datasets;
    datasets.push_back(nullptr);
    if (!code.RunForDatasets(values.data(), datasets.data())) return FitError::RoutineFailed;
    for (std::size_t i = 0; i < set.parameters.size(); ++i) *set.parameters[i] = values[i];
  }
  return FitError::None;
}

}  // namespace kavolt::fit
