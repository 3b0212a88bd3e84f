#include "fit/engine/state/fit_error.h"

#include <algorithm>
#include <utility>

#include "platform/printf.h"

namespace kavolt::fit {
namespace {

constexpr std::pair<FitError, std::string_view> kErrorTexts[] = {
    {FitError::OutOfMemory,
     "Error! Not enough memory to continue. Close all other applications or restart Windows."},
    {FitError::InversionFailed,
     "Error! Internal Gaussian matrix inversion failed. This may occur in the constraint operation "
     "or Chi-Square minimization routine."},
    {FitError::GeneralFailure,
     "Error! General fitting failure. May be due to poor parameter initialization."},
    {FitError::ConstraintSyntax, "Error! Illegal syntax in constraints."},
    {FitError::UnknownConstraintName,
     "Error! '%s' in the constraints is neither a predefined variable nor a parameter name."},
    {FitError::CannotReduce, "Chi-Square value cannot be reduced further."},
    {FitError::ConstraintsViolated, "Error! Constraints are violated during fitting iterations."},
    {FitError::Stopped, "The fitting process is stopped as requested."},
    {FitError::AllFixed, "All parameters are fixed. The operation cannot be performed."},
    {FitError::TooFewPoints, "Error! Too few data points, or the data step is too big."},
    {FitError::NoSuchColumn, "Error! No '%s' column exists. Create it first."},
    {FitError::ZeroDiagonal, "Error 28036. Try setting parameter '%s' as fixed"},
    {FitError::ZeroCurvature,
     "Error 28037. Likely caused by errors in user defined formula or poor parameter "
     "initialization."},
    {FitError::ConstraintsIneffective,
     "Constraints are not effective. Too many parameters may have been fixed or there is no "
     "parameter at all in the constraints."},
    {FitError::NoSuchFunction, "Error! The function '%s' does not exist."},
    {FitError::MutualDependency,
     "Warning! Mutual dependency exists between parameters %s. You may have overparameterized the "
     "fitting function. Fixing one of them may eliminate this problem."},
    {FitError::Uninitialized,
     "Error! Parameter(s) %s is(are) not properly initialized. Check their values."},
    {FitError::ZeroError, "Error! An error bar of zero cannot be used as a weight."},
    {FitError::ZeroValue, "Error! Statistical weighting cannot be used where a value is zero."},
    {FitError::CompileFailed, "Unable to compile user defined function"},
    {FitError::UnknownFunction, "Error! The function '%s' does not exist."},
    {FitError::BuildFailed, "Error during compilation"},
    {FitError::RoutineFailed, "Error occurs in executing compiled routine"},
};

constexpr std::pair<StringId, std::string_view> kStrings[] = {
    {StringId::FitActiveOrOther,
     "No fitting dataset is specified. You can fit the current active dataset '%s', specify other "
     "fitting dataset(s), or 'Cancel' to return."},
    {StringId::FitActive,
     "No fitting dataset is specified. You can fit the current active dataset '%s', or 'Cancel' to "
     "return."},
    {StringId::SpecifyDataset,
     "No fitting dataset is specified. You can specify the fitting dataset(s), or 'Cancel' to "
     "return."},
    {StringId::NoFitDataset,
     "No fitting dataset is specified. You must have the fitting dataset(s) specified to continue "
     "fitting."},
    {StringId::FitColumns, "Fit '%s' function to column(s): %s of worksheet %s."},
    {StringId::InvalidSelection,
     "The dataset selection is invalid. You can hightlight a column or a data range to fit, or "
     "explicitly specify the fitting dataset(s)."},
    {StringId::NoErrorBar,
     "Dataset '%s' has no associated error bar. You cannot use instrumental weighting method."},
    {StringId::EndSessionForDatasets,
     "Do you want to end the fitting session with dataset(s) '%s' and start fitting '%s'?"},
    {StringId::FitAllOrActive, "Fit all datasets in the layer, or just the active dataset '%s'?"},
    {StringId::EndSessionForFunction,
     "Do you want to end the fitting session with function '%s' and start fitting with function "
     "'%s'?"},
    {StringId::DatasetsDiffer,
     "The datasets in the active graph window are different from the previously assigned fitting "
     "datasets. Do you want to start fitting the current active dataset '%s' in the graph window?"},
    {StringId::ModifyFunction,
     "Function definition is incorrect. You must modify it or select another function."},
    {StringId::ReservedName,
     "System variables X1,X2,X3,X4,Y1,Y2,Y3,Y4,Z1,Z2,Z3,Z4 cannot be used as parameters or "
     "independent/dependent variables in a fitting function. You must modify the function or "
     "select another function."},
    {StringId::IncorrectFunction,
     "Function definition is incorrect. You cannot use it to perform fitting or other "
     "calculations."},
    {StringId::SystemVariableName,
     "System variables X, Y, Z, T, I, J, E cannot be used as parameters in a fitting function. You "
     "must modify the function or select another function."},
    {StringId::Yes, "Yes"},
    {StringId::No, "No"},
    {StringId::SessionCancel, "Cancel"},
    {StringId::SessionActiveDataset, "Active Dataset"},
    {StringId::SessionOtherDataset, "Other Dataset"},
    {StringId::DatasetsCancel, "Cancel"},
    {StringId::Dataset, "Dataset"},
    {StringId::Cancel, "Cancel"},
    {StringId::ActiveDataset, "Active Dataset "},
    {StringId::OtherDataset, "Other Dataset"},
    {StringId::Ok, "Ok"},
    {StringId::Modify, "Modify"},
    {StringId::Another, "Another"},
    {StringId::Continue, "Continue"},
    {StringId::FitAll, "Fit All"},
    {StringId::OnlyActive, "Only Active"},
    {StringId::VarCovName, "VarCov"},
    {StringId::ParametersName, "Parameters"},
    {StringId::PlusMinus, "±"},
    {StringId::OutputName, "ZAVE"},
    {StringId::Create, "Create"},
    {StringId::XColumnName, "A"},
    {StringId::YColumnName, "B"},
    {StringId::LowerConfidenceName, "LCL"},
    {StringId::UpperConfidenceName, "UCL"},
    {StringId::LowerPredictionName, "LPL"},
    {StringId::UpperPredictionName, "UPL"},
    {StringId::UpperConfidenceLabel, "Upper %s Confidence Limit"},
    {StringId::LowerConfidenceLabel, "Lower %s Confidence Limit"},
    {StringId::UpperPredictionLabel, "Upper %s Prediction Limit"},
    {StringId::LowerPredictionLabel, "Lower %s Prediction Limit"},
    {StringId::FitLabel, "%s fit of %s"},
    {StringId::IndependentLabel, "Independent variable"},
    {StringId::FitPeakLabel, "%s fit peak %d for %s"},
    {StringId::SimulatedPeakLabel, "%s simulated Peak %d "},
    {StringId::SimulationLabel, "%s simulation"},
    {StringId::NoWeighting, "No weighting"},
    {StringId::InstrumentalWeighting, "Instrumental"},
    {StringId::StatisticalWeighting, "Statistical"},
    {StringId::ArbitraryWeighting, "Arbitrary Dataset"},
    {StringId::DirectWeighting, "Direct Weighting"},
    {StringId::ReportData, "Data: "},
    {StringId::ReportModel, "Model: %s"},
    {StringId::ReportEquation, "Equation: %s"},
    {StringId::ReportWeighting, "Weighting: "},
    {StringId::ReportHeading, "Parameter\tValue\tError"},
    {StringId::Example, "Example: "},
    {StringId::On, "On"},
    {StringId::InvalidCategoryName, "This is not a valid category name."},
    {StringId::CategoryExists,
     "A category with this name already exists. Please specify a new name."},
    {StringId::FunctionOpenInEditor,
     "Fitting function '%s' is currently open in Code Loom.\nPlease use Code Loom to perform "
     "compilation."},
    {StringId::InitializationOpenInEditor,
     "Parameter initialization function '%s' is currently open in Code Loom.\nPlease use Code Loom "
     "to perform compilation."},
    {StringId::InvalidFunctionName, "'%s' is not a valid function name."},
    {StringId::NameUsedByFunction,
     "Name '%s' is used by another function. Please select different name."},
    {StringId::FunctionFileFilter, "Function Definition Files (*.fdf)|*.fdf||"},
    {StringId::RenameTitle, "Rename Function File"},
    {StringId::FormCannotBeCompiled,
     "Please change function form to 'Equation' or 'Y-Script' before to select 'Use Kavolt C' "
     "option."},
    {StringId::CopyToDefaultFolder,
     "Would you like selected file(s) to be copied to the default folder?\nSelect 'No' to use "
     "file(s) from the current location."},
    {StringId::NameTooLong, "Function name should not exceed %d characters."},
    {StringId::NameUsedByFile, "Name '%s' is used by another file. Please select different name."},
    {StringId::MakeWritable,
     "Warning! The file %s is read-only. Do you want to change it as writable to continue adding "
     "file?"},
    {StringId::TooManyIndependents, "Number of independent variables must not exceed %d"},
};

template <class Table, class Id>
std::string_view TextOf(const Table& table, Id id) {
  const auto found = std::ranges::find(table, id, &std::pair<Id, std::string_view>::first);
  return found == std::end(table) ? "" : found->second;
}

}  // namespace

std::string_view LoadLocalizedString(StringId id) { return TextOf(kStrings, id); }

std::string FormatFromStringId(StringId id, StringArguments arguments) {
  return platform::FormatPrintf(LoadLocalizedString(id), arguments);
}

std::string ErrorText(FitError error, std::string_view argument) {
  return platform::FormatPrintf(TextOf(kErrorTexts, error), {argument});
}

}  // namespace kavolt::fit
