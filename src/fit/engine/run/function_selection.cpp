#include "fit/engine/run/function_selection.h"

#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/session.h"

namespace kavolt::fit {
namespace {

FunctionLibrary::Definition FindOrLoad(FitObject& fit, std::string_view name) {
  FunctionLibrary& library = fit.library;
  if (auto listed = library.FindFitFuncByName(name)) return listed;
  const auto category = library.FindCategoryOfFunction(name);
  if (!category) return nullptr;
  library.LoadCategoryFunctions(*category);
  fit.ui->ShowFunctionChange();
  return library.FindFitFuncByName(name);
}

FitError SelectAndCommit(FitObject& fit, FunctionLibrary::Definition function) {
  const RememberedFunction previous(fit);
  fit.library.SetCurrent(std::move(function));
  return previous.Commit();
}

}  // namespace

RememberedFunction::RememberedFunction(FitObject& fit)
    : fit_(fit), function_(fit.library.ShareCurrent()), category_(fit.library.funcGroup) {}

bool RememberedFunction::IsChanged() const { return fit_.Function() != function_.get(); }

void RememberedFunction::Revert() const {
  if (!platform::EqualsNoCase(fit_.library.funcGroup, category_)) {
    fit_.library.LoadCategoryFunctions(category_);
  }
  fit_.library.SetCurrent(function_);
  fit_.ui->ShowFunctionChange();
}

bool RememberedFunction::ConfirmFunctionChange() const {
  const FunctionLibrary::Definition chosen = fit_.library.ShareCurrent();
  if (!function_ || !chosen || !IsChanged() || !fit_.session.active) return true;
  const auto answer = fit_.ui->Ask(
      FormatFromStringId(StringId::EndSessionForFunction, {function_->name, chosen->name}),
      {LoadLocalizedString(StringId::Yes), LoadLocalizedString(StringId::No)});
  if (answer == 0) {
    fit_.library.SetCurrent(function_);
    EndFitSession(fit_, kAllActions);
    fit_.library.SetCurrent(chosen);
  } else if (answer) {
    Revert();
  }
  return answer.has_value();
}

FitError RememberedFunction::Commit() const {
  if (!IsChanged() && fit_.bound == function_) return FitError::None;
  EndFitSession(fit_, kNoActions);
  fit_.parameters.ClearSharing();
  const FitError error = BindFitFunction(fit_, Rebind::NewFunction);
  if (error == FitError::None && fit_.Function() != nullptr) fit_.library.SaveDefaultFunction();
  return error;
}

FitError SelectFunction(FitObject& fit, std::string_view name) {
  const FunctionLibrary::Definition function = FindOrLoad(fit, name);
  const FitError error = SelectAndCommit(fit, function);
  if (function != nullptr) return error;
  if (const auto problem = fit.library.LoadProblem(name)) return fit.errors.Fail(*problem);
  return fit.errors.With(FitError::NoSuchFunction, std::string(name));
}

// A default function that is gone or damaged leaves none current, and is no error.
void SelectFitCategory(FitObject& fit, std::string_view category) {
  if (fit.session.active && fit.Function() == nullptr) {
    fit.host.PrintLine("NULL fitfunc pointer, but in fitting session!");
  }
  fit.library.LoadCategoryFunctions(std::string(category));
  SelectAndCommit(fit, FindOrLoad(fit, fit.library.DefaultFunction()));
}

}  // namespace kavolt::fit
