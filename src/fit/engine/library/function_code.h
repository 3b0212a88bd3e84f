// Runs the code of a fitting function, wherever that is: in a library, in the core's script
// engine, or compiled.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "abi/fit_function.h"
#include "fit/engine/library/function_library.h"
#include "fit/engine/library/script_function.h"
#include "fit/engine/state/fit_error.h"

namespace kavolt::fit {

// One evaluation. The arrays count from 1, as in abi::FitFunction.
struct FunctionCall {
  std::int32_t flags = abi::kFitValue;
  std::int32_t row = 0;
  std::int16_t parameterCount = 0;
  double* p = nullptr;  // the fit set's parameters, replicas included
  const double* constants = nullptr;
  const double* x = nullptr;
  double* y = nullptr;
  // A user-defined function of m dependent variables stores the derivative of y[j] by p[i] at
  // (i - 1) * m + j. The others have one derivative for each parameter.
  double* dydp = nullptr;
  const abi::DatasetHandle* independentDatasets = nullptr;  // for functions bound by ordinal
  // True if `p` is not the start of the published parameters, as with a second fit set.
  bool isRemapped = false;
};

class FunctionCode {
 public:
  explicit FunctionCode(FunctionLibrary& library) : library_(library), host_(library.Host()) {}
  FunctionCode(const FunctionCode&) = delete;
  FunctionCode& operator=(const FunctionCode&) = delete;
  ~FunctionCode() { UnpublishParameters(false); }

  // Needed after the definition is bound and after every change of its formula or its switches.
  // Also makes the first call of a function that is bound by ordinal. Never fails.
  void Prepare(const FitFuncDef& definition);

  // Builds a compiled function, and tests that a formula can be evaluated: that it parses and
  // every name in it is known. Call it before a fit, once the parameters are published and the
  // constants applied. False, with the reason reported, if the function cannot run.
  bool Verify(const FitFuncDef& definition);
  // Why the last Verify failed, for a window to say; empty after one that passed, or where the
  // builder of compiled code has said it already.
  const std::string& VerifyFailure() const { return verifyFailure_; }

  // False if the function refuses or fails. The caller tests the values for being finite and not
  // missing.
  bool Evaluate(const FitFuncDef& definition, const FunctionCall& call) {
    abi::FitFunction* func = definition.binding.func;
    if (func == nullptr) return EvaluateOther(definition, call);
    return func(call.flags, host_.Callback(), call.parameterCount, call.row, 0, call.p,
                call.constants, call.x, call.y, call.dydp) == abi::kFitServed;
  }

  // The formula that Evaluate hands to the core's script engine for this definition, held so that
  // a pass over the rows asks for it once; null for a function whose code lies elsewhere.
  ScriptFunction* ScriptFor(const FitFuncDef& definition) {
    const bool viaHost = definition.binding.func == nullptr &&
                         definition.binding.ordinalFunc == nullptr && !definition.IsCompiled() &&
                         definition.IsUserDefined();
    return viaHost ? &script_ : nullptr;
  }

  // Where Evaluate runs the definition's compiled code and that is built, gives it `parameters`
  // (counting from 1) once for every evaluation with them until UnbindCompiled, as around a pass
  // over a fit set's rows. False where there is no such code, or it is bound already.
  bool BindCompiled(const FitFuncDef& definition, double* parameters);
  void UnbindCompiled();
  // Whether the code that is bound reads nothing but its own variables.
  bool BoundCodeReadsOnlyVariables() const { return bound_ && bound_->code->ReadsOnlyVariables(); }

  // Makes each name a variable of the core that reads and writes the parameter at the place with
  // the same index, and drops the previous links. The places must stay valid until then.
  void PublishParameters(std::vector<std::string> names, std::vector<double*> places);

  // Drops the links. With `keepValues`, plain variables with the present values remain.
  void UnpublishParameters(bool keepValues);

  // The parameters and datasets of one fit set, for code that sets parameters.
  struct FitSetData {
    std::vector<double*> parameters;           // nParaDef places, through the set's map
    std::vector<abi::DatasetHandle> datasets;  // the independent ones, then the dependent ones
  };

  // Both run script once, and compiled code once for each set.
  FitError RunParameterInitialization(FitFuncDef& definition, std::span<const FitSetData> sets);
  FitError RunOnParamChange(const FitFuncDef& definition, std::span<const FitSetData> sets);

 private:
  bool EvaluateOther(const FitFuncDef& definition, const FunctionCall& call);
  bool CallOrdinalFitFunction(const FitFuncDef& definition, const FunctionCall& call) const;
  bool EvaluateCompiledFunction(const FitFuncDef& definition, const FunctionCall& call);
  bool EvaluateUserFunctionViaHost(const FunctionCall& call);
  FitError RunCompiled(const FitFuncDef& definition, CodeKind kind,
                       std::span<const FitSetData> sets);

  struct CompiledBinding {
    const FitFuncDef* definition = nullptr;
    CNLCompiledCode* code = nullptr;
  };

  FunctionLibrary& library_;
  HostLink host_;
  ScriptFunction script_;
  std::optional<CompiledBinding> bound_;
  std::string verifyFailure_;
  std::vector<std::string> names_;
  std::vector<double*> places_;
};

}  // namespace kavolt::fit
