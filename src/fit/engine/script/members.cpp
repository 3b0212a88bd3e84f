#include "fit/engine/script/members.h"

#include <algorithm>

#include "fit/engine/script/host_calls.h"
#include "fit/engine/script/methods.h"
#include "fit/engine/script/properties.h"

namespace kavolt::fit {
namespace {

using namespace member;
using enum MemberKind;

// In the order in which they are listed.
constexpr Member kMembers[] = {
    {"NAME", 2049, Text, ParameterName},
    {"NPARA", 513, Number, ParameterCount, kNoFunction | kReadOnly},
    {"CONSTR", 19, Text, ConstraintText, kDirect},
    {"DATABEGIN", 4609, Number, DataRow<&RowRange::first>, kOfDependent | kDirectFetch},
    {"DATAEND", 517, Number, DataRow<&RowRange::end>, kOfDependent | kDirectFetch},
    {"DATASTEP", 1543, Number, DataStep, kOfDependent | kDirectFetch},
    {"FUNCX", 28, Text, CurveDataset<&CurveOptions::funcX>},
    {"XMODE", 525, Number, CurveXMode, kNoFunction | kDirect},
    {"CONF", 14, Number, Setting<&FitSettings::confLevel>, kNoFunction},
    {"WTYPE", 514, Number, WeightingType, kOfDependent},
    {"STATUS", 518, Number, SessionStatus, kNoFunction | kReadOnly},
    {"COD", 9, Number, Statistic<&FitStatistics::cod>, kNoFunction | kReadOnly},
    {"CHISQR", 10, Number, OfChiSquare<&ChiSquare::reduced>, kNoFunction | kReadOnly},
    {"DERIVSTEP", 13, Number, DerivStep, kNoFunction | kDirect},
    {"TOLERANCE", 1030, Number, Setting<&FitSettings::tolerance>, kNoFunction},
    {"MU", 15, Number, OfIteration<&IterationState::mu>, kNoFunction},
    {"MUMIN", 16, Number, OfIteration<&IterationState::muMin>, kNoFunction},
    {"COR", 17, Number, Statistic<&FitStatistics::cor>, kNoFunction | kReadOnly},
    {"PARACHANGE", 18, Number, Setting<&FitSettings::paraChange>, kNoFunction},
    {"XBEGIN", 22, Number, CurveLimit<&ValueRange::begin>, kNoFunction},
    {"XEND", 24, Number, CurveLimit<&ValueRange::end>, kNoFunction},
    {"XSTEP", 23, Number, CurveStep, kNoFunction},
    {"XPOINTS", 515, Number, CurvePoints, kNoFunction},
    {"COVAR", 11, Text, CurveDataset<&CurveOptions::varCov>},
    {"ERR", 516, Number, LastError, kNoFunction | kReadOnly},
    {"DOF", 523, Number, DegreesOfFreedom, kReadOnly},
    {"NPOINTS", 519, Number, OfChiSquare<&ChiSquare::points>, kNoFunction | kReadOnly},
    {"SSR", 25, Number, OfChiSquare<&ChiSquare::ssr>, kNoFunction | kReadOnly},
    {"FUNC", 26, Text, FunctionName, kNoFunction | kRestructures},
    {"NPARAVARY", 520, Number, VaryingCount, kNoFunction | kReadOnly},
    {"NCONSTR", 521, Number, ConstraintCount, kReadOnly | kComputesOnFetch},
    {"NCONSTREFF", 522, Number, EffectiveConstraintCount, kReadOnly | kComputesOnFetch},
    {"CONSTRAINTS", 125, Number, ConstraintSwitch, kNoFunction},
    {"NITER", 524, Number, OfIteration<&IterationState::nIter>, kNoFunction | kReadOnly},
    {"CURROW", 4610, Number, OfIteration<&IterationState::curRow>, kNoFunction},
    {"MSGPROMPT", 526, Number, MessagePrompt, kNoFunction},
    {"FTYPE", 529, Number, OfFunction<&FitFuncDef::type>, kReadOnly},
    {"NUMDEPEND", 527, Number, DependentCount, kReadOnly},
    {"NUMINDEP", 528, Number, OfFunction<&FitFuncDef::numIndep>, kReadOnly},
    {"FITCOLNUM", 531, Number, DataColumnNumber, kOfDependent | kReadOnly},
    {"FITWKSNAME", 41, Text, DataSheetName, kOfDependent | kReadOnly},
    {"MINDERIVSTEP", 44, Number, Setting<&FitSettings::minDerivStep>, kNoFunction},
    {"MAXDERIVSTEP", 45, Number, Setting<&FitSettings::maxDerivStep>, kNoFunction},
    {"SINGULARCRITERION", 50, Number, Setting<&FitSettings::singularCriterion>, kNoFunction},
    {"NOFITCURVE", 49, Number, Setting<&FitSettings::noFitCurve>, kNoFunction},
    {"NUMREPLICA", 57, Number, ReplicaCount, kRestructures},
    {"PASTETOPLOT", 96, Number, FunctionControl<Keyword::PasteToPlot>, kNoFunction},
    {"PASTETOLOG", 97, Number, FunctionControl<Keyword::PasteToLog>, kNoFunction},
    {"KEEPPARAM", 98, Number, FunctionControl<Keyword::KeepParameters>, kNoFunction},
    {"NUMFITSETS", 95, Number, FitSetCount, kNoFunction | kRestructures},
    {"ISDIALOGOPEN", 59, Number, OpenPage, kNoFunction | kReadOnly},
    {"ISBADDATA", 93, Number, IsBadData, kNoFunction | kReadOnly | kDirect | kComputesOnFetch},
    {"ISBADFUNC", 56, Number, IsBadFunction, kNoFunction | kReadOnly | kDirect},
    {"CHISQRERR", 103, Number, ErrorsWithChiSquare, kNoFunction | kDirectFetch},
    {"P", 2050, Number, ParameterValue, kOfParameter | kMissingPastEnd | kAlwaysSafe},
    {"V", kVaryId, Number, ParameterVaries, kOfParameter},
    {"E", 2051, Number, OfParameter<&Parameter::error>, kOfParameter | kMissingPastEnd | kReadOnly},
    {"U", 2052, Number, OfParameter<&Parameter::upperLimit>,
     kOfParameter | kMissingPastEnd | kReadOnly},
    {"L", 2053, Number, OfParameter<&Parameter::lowerLimit>,
     kOfParameter | kMissingPastEnd | kReadOnly},
    {"N", 2049, Text, ParameterName},
    {"D", 2054, Number, OfParameter<&Parameter::dependency>,
     kOfParameter | kMissingPastEnd | kReadOnly},
    {"C", 2055, Number, OfParameter<&Parameter::halfWidth>,
     kOfParameter | kMissingPastEnd | kReadOnly},
    {"S", 128, Number, ParameterShared, kOfParameter | kMissingPastEnd | kRestructures},
    {"X", 4, Text, IndependentDataset, kOfVariable},
    {"Y", 5, Text, DependentDataset<TakeX::FirstUnassigned>, kOfDependent},
    {"W", 6, Text, WeightDataset, kOfDependent},
    {"FITDATA", 58, Text, DependentDataset<TakeX::First>, kOfDependent},
    {"LB", 99, Number, BoundValue<&Parameter::lower>, kOfParameter},
    {"UB", 100, Number, BoundValue<&Parameter::upper>, kOfParameter},
    {"LBX", 101, Number, BoundExclusive<&Parameter::lower, 2>, kOfParameter},
    {"UBX", 102, Number, BoundExclusive<&Parameter::upper, 4>, kOfParameter},
    {"LBON", 126, Number, BoundToggle<&Parameter::lower, 1>, kOfParameter},
    {"UBON", 127, Number, BoundToggle<&Parameter::upper, 16>, kOfParameter},
    {"CONFCOL", 37, Text, OutputDataset<&Curves::lowerConfidence>, kOfDependent},
    {"PREDCOL", 39, Text, OutputDataset<&Curves::lowerPrediction>, kOfDependent},
    {"LCONFCOL", 37, Text, OutputDataset<&Curves::lowerConfidence>, kOfDependent},
    {"UCONFCOL", 38, Text, OutputDataset<&Curves::upperConfidence>, kOfDependent},
    {"LPREDCOL", 39, Text, OutputDataset<&Curves::lowerPrediction>, kOfDependent},
    {"UPREDCOL", 40, Text, OutputDataset<&Curves::upperPrediction>, kOfDependent},
    {"FUNCCOL", 21, Text, OutputDataset<&Curves::fit>, kOfDependent},
    {"FUNCFORMULA", 104, Text, Formula},
    {"COMPILEFUNC", 109, Number, CompileSwitch},
    {"COMPILEPARAINIT", 110, Number, OfFunction<&FitFuncDef::compileInitialization>},
    {"PARAINIT", 121, Number, OfFunction<&FitFuncDef::autoInitialize>},
    {"INIT", kInitId, Method, Nothing, kNoFunction | kRestructures},
    {"UNINIT", kUninitId, Method, Nothing, kNoFunction | kRestructures},
    {"BEGIN", kBeginId, Method, Begin},
    {"END", 8, Method, End, kRestructures},
    {"ITERATE", 1026, Method, Minimise<RunKind::Iterate>},
    {"SIMPLEX", 1027, Method, Minimise<RunKind::Simplex>},
    {"FIT", 1028, Method, Minimise<RunKind::Fit>},
    {"PARSE", 3, Method, Parse},
    {"CHKCONSTR", 12, Method, CheckConstraints},
    {"SVCONSTR", 29, Method, Nothing},
    {"RSCONSTR", 30, Method, Nothing},
    {"PARARANGE", 1029, Method, ParaRange},
    {"MAKE", 31, Method, Make},
    {"MAKECURVE", 32, Method, MakeCurve},
    {"PARACONF", 20, Method, ParaConf},
    {"FUNCVAL", 27, Method, FuncVal, kDirect},
    {"VARCOVAR", 43, Method, VarCovar},
    {"UPDATEDIALOG", 54, Method, Tell<&FitterUi::ShowParameters>},
    {"CLEANUPFITDATA", 42, Method, ClearDatasets},
    {"SETINDEP", 35, Method, SetVariableDataset},
    {"SETDEPEND", 34, Method, SetVariableDataset},
    {"SETWEIGHT", 36, Method, SetWeight},
    {"CMATRIX", 33, Method, ConstraintMatrix},
    {"CONTROL", 55, Method, OpenControlPage, kNoFunction},
    {"CATEGORY", 94, Method, Category, kNoFunction | kRestructures},
    {"REPORT", 62, Method, Report},
    {"RESIDUALS", 105, Method, Residuals},
    {"PARAMETERS", 106, Method, OpenWizard},
    {"CLOSEPARAMS", 107, Method, Tell<&FitterUi::CloseWizardDialog>},
    {"UPDATEPARAMS", 108, Method, Tell<&FitterUi::WizardOnIterate>},
    {"MAXITER", 111, Number, Setting<&FitSettings::maxIter>},
    {"EXECUTE", 112, Method, Execute},
    {"ITERATEEX", 113, Method, Minimise<RunKind::Live>},
    {"CREATECURVES", 114, Method, CreateCurves},
    {"PRED", 115, Number, Setting<&FitSettings::predLevel>},
    {"PASTEPARAMS", 116, Method, PasteParams},
    {"OUTPUT", 117, Method, Output, kDirect},
    {"PARAMWKS", 118, Method, ParamWks},
    {"UPDATECHISQR", 119, Method, UpdateChiSqr},
    {"ADDFUNC", 120, Method, AddFunc, kNoFunction | kRestructures},
    {"ADDCATEGORY", 122, Method, AddCategory, kNoFunction | kRestructures},
    {"DELETECATEGORY", 123, Method, DeleteCategory, kNoFunction},
    {"RENAMECATEGORY", 124, Method, RenameCategory, kNoFunction},
};

constexpr Member kHostCalls[] = {
    {"", 46, Method, CurvesByKind},
    {"", 47, Method, SubtractFit, kDirect},
    {"", 48, Number, NumberByCode, kNoFunction},
    {"", 51, Method, RunScriptOf<&FitFuncDef::afterFitting>},
    {"", 52, Method, RunScriptOf<&FitFuncDef::initializations>},
    {"", 53, Method, Tell<&FitterUi::ReadAndApplyParameters>},
    {"", 60, Method, Publish, kNoFunction},
    {"", 61, Method, CleanUp, kNoFunction | kRestructures},
    {"", 65, Method, ProbeMessages, kNoFunction | kDirect},
    {"", 66, Method, ResetCompiledCode, kNoFunction},
    {"", 67, Number, ValueAtX, kNoFunction | kComputesOnFetch},
    {"", 68, Number, XForValue, kNoFunction | kComputesOnFetch},
    {"", 69, Method, EditorNotice, kNoFunction | kDirect | kAlwaysSafe},
    {"", 70, Method, CompileRequest, kNoFunction | kDirect | kAlwaysSafe},
    {"", 530, Number, Setting<&FitSettings::hostValue>, kNoFunction},
    {"", 1025, Method, IterateLive},
};

const Member* FindById(std::span<const Member> members, std::int32_t id) {
  const auto found = std::ranges::find(members, id, &Member::id);
  return found != members.end() ? &*found : nullptr;
}

}  // namespace

std::span<const Member> ZaveMembers() { return kMembers; }

const Member* FindZaveMember(std::string_view name) {
  const auto found = std::ranges::find_if(
      kMembers, [&](const Member& member) { return platform::EqualsNoCase(member.name, name); });
  return found != std::end(kMembers) ? found : nullptr;
}

const Member* FindZaveMember(std::int32_t id) {
  const Member* named = FindById(kMembers, id);
  return named != nullptr ? named : FindById(kHostCalls, id);
}

}  // namespace kavolt::fit
