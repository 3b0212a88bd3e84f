#include "fit/engine/library/keywords.h"

#include "platform/text.h"

namespace kavolt::fit {
namespace {

struct FitFuncKeyword {
  Keyword id;
  std::string_view name;
};

// Three keys carry names that do not say what they do; stored files fix them.
constexpr FitFuncKeyword kKeywords[] = {
    {Keyword::GeneralFunctions, "General Functions"},
    {Keyword::Spectroscopy, "Spectroscopy"},
    {Keyword::Chromatography, "Chromatography"},
    {Keyword::GeneralInformation, "GENERAL INFORMATION"},
    {Keyword::FittingParameters, "FITTING PARAMETERS"},
    {Keyword::Controls, "CONTROLS"},
    {Keyword::CompileFunction, "COMPILE FUNCTION"},
    {Keyword::IndependentVariables, "INDEPENDENT VARIABLES"},
    {Keyword::DependentVariables, "DEPENDENT VARIABLES"},
    {Keyword::Formula, "FORMULA"},
    {Keyword::Constraints, "CONSTRAINTS"},
    {Keyword::Initializations, "INITIALIZATIONS"},
    {Keyword::AfterFitting, "AFTER FITTING"},
    {Keyword::Constants, "CONSTANTS"},
    {Keyword::OnParamChange, "ON PARAM CHANGE"},
    {Keyword::ParametersInitialization, "Parameters Initialization"},
    {Keyword::FunctionHeader, "KAVOLT C FUNCTION HEADER"},
    {Keyword::InitializationHeader, "KAVOLT C PARAMETER INITIALIZATION HEADER"},
    {Keyword::Names, "Names"},
    {Keyword::InitialValues, "Initial Values"},
    {Keyword::Meanings, "Meanings"},
    {Keyword::LowerBounds, "Lower Bounds"},
    {Keyword::UpperBounds, "Upper Bounds"},
    {Keyword::SignificantDigits, "Number Of Significant Digits"},
    {Keyword::NamingMethod, "Naming Method"},
    {Keyword::FunctionName, "Function Name"},
    {Keyword::Path, "Path"},
    {Keyword::FunctionSource, "Function Source"},
    {Keyword::Description, "Brief Description"},
    {Keyword::ParameterCount, "Number Of Parameters"},
    {Keyword::FunctionType, "Function Type"},
    {Keyword::FunctionForm, "Function Form"},
    {Keyword::IndependentCount, "Number Of Independent Variables"},
    {Keyword::DependentCount, "Number Of Dependent Variables"},
    {Keyword::AnalyticDerivatives, "Analytical Derivatives for User-Defined"},
    {Keyword::UseConstraints, "General Linear Constraints"},
    {Keyword::UseInitializations, "Initialization Scripts"},
    {Keyword::UseAfterFitting, "Scripts After Fitting"},
    {Keyword::DuplicateCount, "Number Of Duplicates"},
    {Keyword::DuplicateOffset, "Duplicate Offset"},
    {Keyword::DuplicateUnit, "Duplicate Unit"},
    {Keyword::GenerateCurves, "Generate Curves After Fitting"},
    {Keyword::CurveSpacing, "Curve Point Spacing"},
    {Keyword::PeaksAfterFitting, "Generate Peaks After Fitting"},
    {Keyword::PeaksDuringFitting, "Generate Peaks During Fitting"},
    {Keyword::PeaksWithBaseline, "Generate Peaks with Baseline"},
    {Keyword::PasteToPlot, "Paste Parameters to Plot After Fitting"},
    {Keyword::PasteToLog, "Paste Parameters to Notes Window After Fitting"},
    {Keyword::GenerateResiduals, "Generate Residuals After Fitting"},
    {Keyword::KeepParameters, "Keep Parameters"},
    {Keyword::Compile, "Compile"},
    {Keyword::CompileInitialization, "Compile Parameters Initialization"},
    {Keyword::CompileOnParamChange, "On Param Change Scripts Enabled"},
    {Keyword::OnParamChangeTiming, "Enable Parameters Initialization"},
    {Keyword::AutoInitialize, "Compile On Param Change Script"},
    {Keyword::BuiltIn, "Built-in"},
    {Keyword::ExternalDll, "External DLL"},
    {Keyword::UserDefined, "User-Defined"},
    {Keyword::Expression, "Expression"},
    {Keyword::YScript, "Y-Script"},
    {Keyword::Equations, "Equations"},
    {Keyword::DefaultNaming, "Default"},
    {Keyword::Off, "Off"},
    {Keyword::On, "On"},
    {Keyword::Yes, "Yes"},
    {Keyword::No, "No"},
    {Keyword::SameX, "Same X as Fitting Data"},
    {Keyword::Uniform, "Uniform"},
    {Keyword::GivenX, "According to Given X Column"},
    {Keyword::UniformGrid, "Uniform"},
    {Keyword::UniformOnScale, "Uniform on X-Axis Scale"},
};

}  // namespace

std::string_view GetFdfSectionName(Keyword keyword) {
  for (const auto& [id, name] : kKeywords) {
    if (id == keyword) return name;
  }
  return {};
}

std::optional<Keyword> GetFdfKeywordId(std::string_view name) {
  for (const FitFuncKeyword& keyword : kKeywords) {
    if (platform::EqualsNoCase(keyword.name, name)) return keyword.id;
  }
  return std::nullopt;
}

}  // namespace kavolt::fit
