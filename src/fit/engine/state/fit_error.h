// The fitter's result codes and its string table.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/printf.h"

namespace kavolt::fit {

// What the fitter's operations answer, and what scripts read as ERR.
enum class FitError : std::int32_t {
  None = 0,
  Failed = 1,
  BuildFailed = 24048,
  RoutineFailed = 24090,
  OutOfMemory = 28023,
  InversionFailed = 28024,
  GeneralFailure = 28025,
  ConstraintSyntax = 28026,
  UnknownConstraintName = 28027,
  CannotReduce = 28028,
  ConstraintsViolated = 28029,
  Stopped = 28030,
  AllFixed = 28032,
  TooFewPoints = 28033,
  NoSuchColumn = 28035,
  ZeroDiagonal = 28036,
  ZeroCurvature = 28037,
  ConstraintsIneffective = 28038,
  NoSuchFunction = 28041,
  Converged = 28044,
  MutualDependency = 28050,
  Uninitialized = 28051,
  ZeroError = 28052,
  ZeroValue = 28053,
  CompileFailed = 28054,
  UnknownFunction = 28055,
};

// Codes from here on are shown to the user.
inline constexpr std::int32_t kFirstReportedError = 28000;

enum class StringId : std::int32_t {
  // Questions and warnings.
  FitActiveOrOther = 4097,
  FitActive = 4098,
  SpecifyDataset = 4099,
  NoFitDataset = 4100,
  FitColumns = 4102,
  InvalidSelection = 4103,
  NoErrorBar = 4105,
  EndSessionForDatasets = 4107,
  FitAllOrActive = 4108,
  EndSessionForFunction = 4110,
  DatasetsDiffer = 4114,
  ModifyFunction = 4115,
  ReservedName = 4116,
  IncorrectFunction = 4117,
  SystemVariableName = 4118,

  // Buttons.
  Yes = 23626,
  No = 23627,
  SessionCancel = 23628,
  SessionActiveDataset = 23629,
  SessionOtherDataset = 23630,
  DatasetsCancel = 23631,
  Dataset = 23653,
  Cancel = 23654,
  ActiveDataset = 23655,
  OtherDataset = 23656,
  Ok = 23657,
  Modify = 23658,
  Another = 23659,
  Continue = 23660,
  FitAll = 23661,
  OnlyActive = 23662,

  // The names and labels of output datasets.
  VarCovName = 23572,
  ParametersName = 23573,
  PlusMinus = 23574,
  OutputName = 23575,
  Create = 23576,
  XColumnName = 23577,
  YColumnName = 23578,
  LowerConfidenceName = 23579,
  UpperConfidenceName = 23580,
  LowerPredictionName = 23581,
  UpperPredictionName = 23582,
  UpperConfidenceLabel = 24001,
  LowerConfidenceLabel = 24002,
  UpperPredictionLabel = 24003,
  LowerPredictionLabel = 24004,
  FitLabel = 24005,
  IndependentLabel = 24006,
  FitPeakLabel = 24007,
  SimulatedPeakLabel = 24008,
  SimulationLabel = 24010,

  // The report.
  NoWeighting = 23670,
  InstrumentalWeighting = 23671,
  StatisticalWeighting = 23672,
  ArbitraryWeighting = 23673,
  DirectWeighting = 23674,
  ReportData = 28066,
  ReportModel = 28067,
  ReportEquation = 28068,
  ReportWeighting = 28069,
  ReportHeading = 28070,

  // Function definitions and their files.
  Example = 23613,
  On = 24043,
  InvalidCategoryName = 28065,
  CategoryExists = 28062,
  FunctionOpenInEditor = 28072,
  InitializationOpenInEditor = 28073,
  InvalidFunctionName = 28074,
  NameUsedByFunction = 28075,
  FunctionFileFilter = 28076,
  RenameTitle = 28077,
  FormCannotBeCompiled = 28078,
  CopyToDefaultFolder = 28079,
  NameTooLong = 28081,
  NameUsedByFile = 28082,
  MakeWritable = 28083,
  TooManyIndependents = 28084,
};

std::string_view LoadLocalizedString(StringId id);

// The arguments of a string: an integer for each %d, a text for each %s.
using StringArguments = std::initializer_list<platform::MessageArgument>;

// The string with each conversion filled by the next argument.
std::string FormatFromStringId(StringId id, StringArguments arguments);

// The words for a code; empty if it has none.
std::string ErrorText(FitError error, std::string_view argument = {});

}  // namespace kavolt::fit
