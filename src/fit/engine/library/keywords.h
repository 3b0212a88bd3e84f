// The words of definition files and of the fitter's settings. Scripts see the numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kavolt::fit {

enum class Keyword : std::int32_t {
  // Categories.
  GeneralFunctions = 8192,
  Spectroscopy = 8193,
  Chromatography = 8194,

  // Sections.
  GeneralInformation = 12288,
  FittingParameters = 12289,
  Controls = 12291,
  CompileFunction = 12292,
  IndependentVariables = 4096,
  DependentVariables = 4097,
  Formula = 4098,
  Constraints = 4099,
  Initializations = 4100,
  AfterFitting = 4101,
  Constants = 4102,
  OnParamChange = 4113,
  ParametersInitialization = 12293,
  FunctionHeader = 12294,
  InitializationHeader = 12295,

  // The keys of FITTING PARAMETERS.
  Names = 4103,
  InitialValues = 4104,
  Meanings = 4105,
  LowerBounds = 4106,
  UpperBounds = 4107,
  SignificantDigits = 4111,
  NamingMethod = 8195,

  // The keys of GENERAL INFORMATION.
  FunctionName = 4108,
  Path = 4109,
  FunctionSource = 4110,
  Description = 4112,
  ParameterCount = 8196,
  FunctionType = 8197,
  FunctionForm = 8198,
  IndependentCount = 8199,
  DependentCount = 8200,
  AnalyticDerivatives = 8225,

  // The keys of CONTROLS and COMPILE FUNCTION.
  UseConstraints = 8210,
  UseInitializations = 8211,
  UseAfterFitting = 8212,
  DuplicateCount = 8213,
  DuplicateOffset = 8214,
  DuplicateUnit = 8215,
  GenerateCurves = 8216,
  CurveSpacing = 8217,
  PeaksAfterFitting = 8218,
  PeaksDuringFitting = 8219,
  PeaksWithBaseline = 8220,
  PasteToPlot = 8221,
  PasteToLog = 8222,
  GenerateResiduals = 8223,
  KeepParameters = 8224,
  Compile = 8226,
  CompileInitialization = 8227,
  CompileOnParamChange = 8228,
  OnParamChangeTiming = 8229,
  AutoInitialize = 8230,

  // Function types, forms and naming methods.
  BuiltIn = 8202,
  ExternalDll = 8203,
  UserDefined = 8392,
  Expression = 8205,
  YScript = 8206,
  Equations = 8207,
  DefaultNaming = 8209,

  // Switches and curve spacings.
  Off = 0,
  On = 1,
  Yes = 2,
  No = 3,
  SameX = 129,
  Uniform = 130,
  GivenX = 131,
  UniformGrid = 132,
  UniformOnScale = 133,
};

// Empty for a number that is no keyword.
std::string_view GetFdfSectionName(Keyword keyword);

// Case does not count.
std::optional<Keyword> GetFdfKeywordId(std::string_view name);

}  // namespace kavolt::fit
