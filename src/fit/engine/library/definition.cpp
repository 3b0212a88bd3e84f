#include "fit/engine/library/definition.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "fit/engine/library/lists.h"
#include "platform/integers.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

std::vector<std::string> VariableNames(std::string_view list, int count, const char* fallback) {
  if (count <= 0) return {fallback};
  std::vector<std::string> names;
  for (std::string_view item : ListItems(list)) names.emplace_back(ItemName(item));
  names.resize(count);
  return names;
}

auto Settings(const FitFuncDef& d) {
  return std::tie(d.namingMethod, d.type, d.form, d.useConstraints, d.useInitializations,
                  d.useAfterFitting, d.nDup, d.dupOffset, d.dupUnit, d.controls, d.compile,
                  d.compileInitialization, d.compileOnParamChange, d.onParamChangeTiming,
                  d.autoInitialize);
}

}  // namespace

bool FitFuncDef::SetField(std::string FitFuncDef::*field, std::string_view text) {
  if (this->*field == text) return false;
  this->*field = text;
  isModified = true;
  return true;
}

void FitFuncDef::SetSwitch(std::int16_t FitFuncDef::*word, bool on) {
  std::int16_t& value = this->*word;
  if (((value & 1) != 0) == on) return;
  value = static_cast<std::int16_t>((value & ~1) | (on ? 1 : 0));
  isModified = true;
}

std::vector<std::string> FitFuncDef::ParameterNames() const {
  std::vector<std::string> list;
  std::string_view rest = names;
  for (int i = 1; i <= nParaDef; ++i) {
    list.push_back(namingMethod == Keyword::DefaultNaming ? "P" + std::to_string(i)
                                                          : std::string(NextToken(rest, " ,")));
  }
  return list;
}

std::vector<std::string> FitFuncDef::IndependentNames() const {
  return VariableNames(independents, numIndep, "x");
}

std::vector<std::string> FitFuncDef::DependentNames() const {
  return VariableNames(dependents, numDepend, "y");
}

FitFuncDef DefaultFitFuncDef(const std::string& path) {
  FitFuncDef definition{
      .name = std::filesystem::path(path).filename(),
      .path = path,
      .source = "N/A",
      .form = Keyword::Equations,
      .nParaDef = 1,
      .numIndep = 1,
      .numDepend = 1,
      .namingMethod = Keyword::DefaultNaming,
      .names = "P1",
      .meanings = "?",
      .initialValues = "--(V)",
      .lowerBounds = "--(X,OFF)",
      .upperBounds = "--(X,OFF)",
      .independents = "x=",
      .dependents = "y=",
      .constraints = "/*Enter general linear constraints here*/",
      .parameterInitialization = "/*Code to be executed to initialize parameters.*/",
      .initializations =
          "/*Code to be executed before fitting, a good place for complicated initialization.*/",
      .afterFitting = "/*Code to be executed after fitting, a good place for generating results.*/",
      .onParamChange = "/*Code to be executed when parameters change.*/",
      .isModified = true,
      .isNew = true,
  };
  std::ranges::transform(kStandardControls.values, definition.controls.values.begin(),
                         [](Keyword value) { return Control{value}; });
  return definition;
}

bool FitFuncDefCompare(const FitFuncDef& a, const FitFuncDef& b) {
  if (Settings(a) != Settings(b)) return true;
  const bool canDerive = a.IsCompiled() || (a.IsUserDefined() && a.form == Keyword::YScript);
  if (canDerive && a.analyticDerivatives != b.analyticDerivatives) return true;

  // Case counts in Kavolt C, and so in every text that reaches the compiler.
  const bool initializationCompiled = (a.compileInitialization & 1) != 0;
  const bool anyCompiled = a.IsCompiled() || initializationCompiled;
  using D = FitFuncDef;
  const std::pair<std::string D::*, bool> texts[] = {
      {&D::name, false},
      {&D::path, false},
      {&D::description, false},
      {&D::source, false},
      {&D::meanings, false},
      {&D::initialValues, false},
      {&D::lowerBounds, false},
      {&D::upperBounds, false},
      {&D::significantDigits, false},
      {&D::constraints, false},
      {&D::initializations, false},
      {&D::afterFitting, false},
      {&D::names, anyCompiled},
      {&D::constants, anyCompiled},
      {&D::independents, anyCompiled},
      {&D::dependents, anyCompiled},
      {&D::formula, a.IsCompiled()},
      {&D::onParamChange, (a.compileOnParamChange & 1) != 0},
      {&D::parameterInitialization, initializationCompiled},
  };
  return std::ranges::any_of(texts, [&](const auto& text) {
    const auto [field, caseCounts] = text;
    return caseCounts ? a.*field != b.*field : !platform::EqualsNoCase(a.*field, b.*field);
  });
}

bool IsParaInitCompiled(FitFuncDef& definition) {
  if (platform::Trim(definition.parameterInitialization).empty()) {
    definition.compileInitialization = 0;
    definition.autoInitialize = 0;
  }
  return (definition.compileInitialization & 1) != 0;
}

int GetFitFuncConstCount(FitFuncDef& definition) {
  if (definition.type != Keyword::BuiltIn) {
    definition.constantCount =
        platform::SaturateTo<std::int16_t>(CountListNames(definition.constants));
  }
  return definition.constantCount;
}

}  // namespace kavolt::fit
