#include "fit/engine/script/methods.h"

#include <fmt/core.h>

#include <algorithm>

#include "fit/engine/library/function_files.h"
#include "fit/engine/output/curve_datasets.h"
#include "fit/engine/output/curve_maker.h"
#include "fit/engine/output/fit_graph.h"
#include "fit/engine/output/report.h"
#include "fit/engine/output/residuals.h"
#include "fit/engine/problem/evaluator.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/run/confidence_limits.h"
#include "fit/engine/run/curve_commands.h"
#include "fit/engine/run/dataset_assignment.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/function_selection.h"
#include "fit/engine/run/session.h"

namespace kavolt::fit::member {
namespace {

constexpr double kFailedValue = -1;
constexpr char kNoWindows[] = "The fitter's windows are not available in this program.";

std::vector<std::string> Arguments(const MemberCall& call) {
  return SplitArgs(call.fit.host, call.Argument());
}

std::string FirstArgument(const MemberCall& call) {
  const std::vector<std::string> arguments = Arguments(call);
  return arguments.empty() ? "" : arguments.front();
}

char FirstLetter(const MemberCall& call) {
  return platform::ToUpper(FirstArgument(call).c_str()[0]);
}

std::optional<int> EvaluateInteger(const FitObject& fit, std::string_view text) {
  const std::optional<double> value = text.empty() ? std::nullopt : fit.host.Evaluate(text);
  if (!value || IsMissing(*value)) return std::nullopt;
  return platform::SaturateTo<int>(*value);
}

// Counted from 0.
struct Cell {
  int row;
  int column;
};

std::optional<Cell> CellArgument(const MemberCall& call) {
  const std::vector<std::string> arguments = Arguments(call);
  if (arguments.size() < 2) return std::nullopt;
  const std::optional<int> row = EvaluateInteger(call.fit, arguments[0]);
  const std::optional<int> column = EvaluateInteger(call.fit, arguments[1]);
  if (!row || !column || *row < 1 || *column < 1) return std::nullopt;
  return Cell{*row - 1, *column - 1};
}

// The argument names the actions to leave out.
Actions ActionsArgument(const MemberCall& call) {
  const std::optional<int> skipped = EvaluateInteger(call.fit, call.Argument());
  return skipped ? ~static_cast<Actions>(*skipped) : kAllActions;
}

FitError Usage(const MemberCall& call, std::string_view arguments) {
  return call.fit.errors.Fail(fmt::format("The method needs {}.", arguments));
}

FitError OutcomeOf(bool succeeded) { return succeeded ? FitError::None : FitError::Failed; }

}  // namespace

FitError Nothing(const MemberCall&) { return FitError::None; }

FitError RunMinimiser(const MemberCall& call, RunRequest request) {
  const FitError error = RunFitIterations(call.fit, request);
  if (error != FitError::None) {
    call.Give(kFailedValue);
  } else if (request.kind != RunKind::Simplex) {
    call.Give(call.fit.iteration.nIter);
  }
  return error;
}

FitError RunMinimiser(const MemberCall& call, RunKind kind) {
  const std::optional<double> count = call.fit.host.Evaluate(call.Argument());
  if (!count || IsMissing(*count)) return Usage(call, "a number of iterations");
  return RunMinimiser(call, {.kind = kind, .count = *count, .fromScript = true});
}

FitError Begin(const MemberCall& call) {
  return call.fetches ? call.Give(call.fit.session.active)
                      : BeginFitSession(call.fit, Scripts::Run);
}

FitError End(const MemberCall& call) { return EndFitSession(call.fit, ActionsArgument(call)); }

FitError Execute(const MemberCall& call) {
  FitObject& fit = call.fit;
  const auto run = [&](const std::string& script) {
    return fit.RunEventScript(script) ? FitError::None : fit.errors.Fail("The script failed.");
  };
  const char letter = FirstLetter(call);
  const FitError error = letter == 'A'   ? run(call.Function().afterFitting)
                         : letter == 'B' ? run(call.Function().initializations)
                         : letter == 'P' ? RunParameterInitialization(fit)
                                         : Usage(call, "A, B or P");
  call.Give(error == FitError::None ? 0 : kFailedValue);
  return error;
}

FitError ParaConf(const MemberCall& call) {
  FitError error = RequireFunctionAndData(call.fit);
  if (error == FitError::None) error = BeginFitSession(call.fit, Scripts::Skip);
  if (error == FitError::None) error = PrepareFit(call.fit);
  return error != FitError::None ? error : ComputeConfidenceLimits(call.fit);
}

// Without a text, the host's value record gives the row and then the x values.
FitError FuncVal(const MemberCall& call) {
  FitObject& fit = call.fit;
  FitError error = RequireFunction(fit);
  if (error == FitError::None) error = PrepareEvaluation(fit);
  if (error != FitError::None) {
    call.Give(kMissingValue);
    return error;
  }
  if (call.argument == 0) {
    const std::span x(static_cast<const double*>(call.value) + 1, fit.data.VariablesPerSet());
    return call.Give(EvalDependentAtX(fit, 0, call.Integer(), x));
  }
  const double x = fit.host.Evaluate(call.Argument()).value_or(kMissingValue);
  return call.Give(EvalDependentAtX(fit, 0, fit.iteration.curRow, {&x, 1}));
}

// Rows and columns count the varying parameters; those left over hold 0.
FitError VarCovar(const MemberCall& call) {
  const FitObject& fit = call.fit;
  const std::optional<Cell> cell = fit.session.active ? CellArgument(call) : std::nullopt;
  if (!cell || !fit.parameters.Has(std::max(cell->row, cell->column)))
    return call.Give(kMissingValue);
  const Matrix& varCov = fit.statistics.varCov;
  const bool inside = std::max(cell->row, cell->column) < varCov.Rows();
  return call.Give(inside ? varCov(cell->row, cell->column) : 0);
}

FitError PrepareSessionConstraints(FitObject& fit) {
  FitError error = RequireFunction(fit);
  if (error == FitError::None) error = BeginFitSession(fit, Scripts::Skip);
  return error != FitError::None ? error : FitRun(fit).PrepareConstraints();
}

FitError Parse(const MemberCall& call) {
  call.fit.constraints.Reset();
  const FitError error = RequireFunction(call.fit);
  return error != FitError::None ? error : FitRun(call.fit).PrepareConstraints();
}

FitError CheckConstraints(const MemberCall& call) {
  const FitError error = PrepareSessionConstraints(call.fit);
  if (error != FitError::None) return error;
  return call.fit.constraints.CheckConstraints(call.fit.parameters.VaryingValues());
}

FitError ParaRange(const MemberCall& call) {
  const FitError error = PrepareSessionConstraints(call.fit);
  return error != FitError::None ? error : FitRun(call.fit).MakeFeasible();
}

// A row holds its coefficients, then its relation, then its right-hand side.
FitError ConstraintMatrix(const MemberCall& call) {
  call.Give(kMissingValue);
  if (const FitError error = PrepareSessionConstraints(call.fit); error != FitError::None)
    return error;
  const std::optional<Cell> cell = CellArgument(call);
  const std::span<const Constraint> rows = call.fit.constraints.Effective();
  const int count = call.fit.parameters.VaryingCount();
  if (!cell || cell->row >= std::ssize(rows) || cell->column > count + 1) {
    return Usage(call, "a row and a column of the effective constraints");
  }
  const Constraint& row = rows[cell->row];
  if (cell->column < count) return call.Give(row.coefficients[cell->column]);
  return cell->column == count ? call.Give(row.relation) : call.Give(row.bound);
}

FitError ClearDatasets(const MemberCall& call) {
  call.fit.data.ClearDatasets();
  return FitError::None;
}

FitError SetVariableDataset(const MemberCall& call) {
  const std::vector<std::string> arguments = Arguments(call);
  if (arguments.size() < 2) return Usage(call, "a variable and a dataset");
  return AssignDatasetByVariable(call.fit, arguments[0], arguments[1]);
}

FitError SetWeight(const MemberCall& call) {
  FitObject& fit = call.fit;
  const std::vector<std::string> arguments = Arguments(call);
  const int number = arguments.size() >= 3 ? EvaluateInteger(fit, arguments[0]).value_or(0) : 0;
  if (number < 1 || number > fit.data.DependentCount()) {
    return Usage(call, "the number of a dependent dataset, a name and a dataset");
  }
  Dependent& dependent = fit.data.dependents[number - 1];
  dependent.weightName = arguments[1];
  DeclareVariable(fit.host, dependent.weightName);
  dependent.weights = fit.host.FindDataset(arguments[2]);
  fit.statistics.stale = true;
  if (dependent.weights != nullptr) return FitError::None;
  return fit.errors.Fail(ErrorText(FitError::NoSuchColumn, arguments[2]));
}

FitError Make(const MemberCall& call) { return MakeCurveCommand(call.fit, false, call.Argument()); }

FitError MakeCurve(const MemberCall& call) {
  return MakeCurveCommand(call.fit, true, call.Argument());
}

FitError CreateCurves(const MemberCall& call) {
  FitObject& fit = call.fit;
  const CurveKind kind{FirstLetter(call)};
  if (kind == CurveKind{}) return RequireFunction(fit);
  if (kind != CurveKind::Fit && kind != CurveKind::Confidence && kind != CurveKind::Prediction) {
    return Usage(call, "F, C or P");
  }
  FitError error = RequireFunctionAndData(fit);
  if (error == FitError::None) error = PrepareEvaluation(fit);
  if (error == FitError::None && kind != CurveKind::Fit) error = PrepareBands(fit, kind);
  for (int i = 0; i < fit.data.DependentCount() && error == FitError::None; ++i) {
    error = MakeFitCurve(fit, kind, i);
  }
  return error;
}

FitError Residuals(const MemberCall& call) {
  FitObject& fit = call.fit;
  const std::string name = FirstArgument(call);
  const std::vector<Dependent>& dependents = fit.data.dependents;
  const auto named = std::ranges::find_if(dependents, [&](const Dependent& dependent) {
    return name.empty() ? dependents.size() == 1 : platform::EqualsNoCase(dependent.name, name);
  });
  if (named == dependents.end()) return Usage(call, "the name of a dependent variable");
  FitError error = RequireFunctionAndData(fit);
  if (error == FitError::None) error = PrepareEvaluation(fit);
  if (error != FitError::None) return error;
  return MakeResidualDataset(fit, static_cast<int>(named - dependents.begin()));
}

FitError Report(const MemberCall& call) {
  return RunAfterFitOutputs(call.fit, ActionsArgument(call));
}

FitError PasteParams(const MemberCall& call) {
  const char letter = FirstLetter(call);
  if (letter != 'P' && letter != 'R') return Usage(call, "P for the plot or R for the results log");
  WriteFitReport(call.fit, letter == 'P' ? ReportTarget::Plot : ReportTarget::Log);
  return FitError::None;
}

FitError ParamWks(const MemberCall& call) {
  std::string name = FirstArgument(call);
  if (name.empty()) name = LoadLocalizedString(StringId::ParametersName);
  if (call.fit.RunEventScript(fmt::format("run.section(fit.kgs,ParaConf,{})", name))) {
    return FitError::None;
  }
  return call.fit.errors.Fail(fmt::format("The worksheet {} cannot be made.", name));
}

FitError Output(const MemberCall& call) {
  const OutputChoice choice = ChooseOutputLayer(call.fit, FirstArgument(call));
  call.Give(choice);
  return static_cast<FitError>(choice);
}

FitError Category(const MemberCall& call) {
  const std::string name = FirstArgument(call);
  if (name.empty()) return Usage(call, "the name of a category");
  if (!platform::EqualsNoCase(name, call.fit.library.funcGroup)) SelectFitCategory(call.fit, name);
  return FitError::None;
}

FitError AddFunc(const MemberCall& call) {
  const bool added = CNLStdio(call.fit.library).AddFunctionMethod(call.Argument());
  call.Give(added ? 0 : 1);
  return OutcomeOf(added);
}

FitError AddCategory(const MemberCall& call) {
  const std::string name = FirstArgument(call).substr(0, kMaxCategoryNameLength);
  if (name.empty()) return Usage(call, "the name of a category");
  if (!call.fit.library.AddCategory(name)) return FitError::Failed;
  SelectFitCategory(call.fit, name);
  call.fit.library.fitFlags = 0;
  return FitError::None;
}

FitError DeleteCategory(const MemberCall& call) {
  const std::string name = FirstArgument(call);
  if (name.empty()) return Usage(call, "the name of a category");
  return OutcomeOf(call.fit.library.DeleteCategory(name));
}

FitError RenameCategory(const MemberCall& call) {
  const std::vector<std::string> names = Arguments(call);
  if (names.size() < 2) return Usage(call, "the old and the new name");
  return OutcomeOf(call.fit.library.RenameCategory(names[0].substr(0, kMaxCategoryNameLength),
                                                   names[1].substr(0, kMaxCategoryNameLength)));
}

FitError OpenControlPage(const MemberCall& call) {
  const std::string page = FirstArgument(call);
  if (call.fit.ui->OpenFitterPage(call.fit, page)) return FitError::None;
  return call.fit.errors.Fail(kNoWindows);
}

FitError OpenWizard(const MemberCall& call) {
  return call.fit.ui->OpenWizardDialog(call.fit) ? FitError::None
                                                 : call.fit.errors.Fail(kNoWindows);
}

FitError UpdateChiSqr(const MemberCall& call) {
  call.fit.ui->WizardNotify(call.fit, call.Argument());
  return FitError::None;
}

}  // namespace kavolt::fit::member
