#include "fit/engine/library/definition_checks.h"

#include <fmt/core.h>

#include <algorithm>

#include "fit/engine/library/lists.h"

namespace kavolt::fit {
namespace {

bool HasReservedName(const std::vector<std::string>& names) {
  return std::ranges::any_of(names, IsReservedSysVarName);
}

std::string NameOr(const std::vector<std::string>& names, std::size_t index, const char* fallback) {
  return index < names.size() && !names[index].empty() ? names[index] : fallback;
}

}  // namespace

NameFault CheckVariableNames(const HostLink& host, const FitFuncDef& definition) {
  if (CountListNames(definition.dependents) == 0) return NameFault::NoDependent;
  if (CountListNames(definition.independents) == 0) return NameFault::NoIndependent;
  if (HasReservedName(definition.DependentNames())) return NameFault::ReservedDependent;
  if (HasReservedName(definition.IndependentNames())) return NameFault::ReservedIndependent;
  for (const std::string& name : definition.ParameterNames()) {
    if (IsReservedSysVarName(name)) return NameFault::ReservedParameter;
    if (name.empty() || IsHostVariableName(host, name)) return NameFault::SystemParameter;
  }
  if (definition.IsUserDefined() && CountListNames(definition.name) == 0) {
    return NameFault::NoFunctionName;
  }
  return NameFault::None;
}

StringId MessageFor(NameFault fault) {
  switch (fault) {
    case NameFault::ReservedDependent:
    case NameFault::ReservedIndependent:
    case NameFault::ReservedParameter:
      return StringId::ReservedName;
    case NameFault::SystemParameter:
      return StringId::SystemVariableName;
    default:
      return StringId::IncorrectFunction;
  }
}

bool FixCompileOptionForForm(const HostLink& host, FitFuncDef& definition) {
  if (definition.compile == 0 || definition.form == Keyword::Equations) return false;
  if (definition.form == Keyword::YScript) {
    definition.form = Keyword::Equations;
    return true;
  }
  definition.compile = 0;
  host.PrintLine(
      fmt::format("'Use Kavolt C' option requires function form 'Equation' or 'Y-Script'\r\n"
                  "Changing 'Compile' field of '{}' function to 0",
                  definition.name));
  return true;
}

bool CanCompileForm(LibraryUi& ui, Keyword form) {
  if (form != Keyword::Expression) return true;
  ui.Inform(std::string(LoadLocalizedString(StringId::FormCannotBeCompiled)));
  return false;
}

bool CheckIndepVarCount(LibraryUi& ui, std::string_view list) {
  if (CountListNames(list) <= kMaxVariables) return true;
  ui.Inform(FormatFromStringId(StringId::TooManyIndependents, {kMaxVariables}));
  return false;
}

std::string BuildDefaultFormulaText(const FitFuncDef& definition) {
  const std::vector<std::string> parameters = definition.ParameterNames();
  const std::string rate = NameOr(parameters, 0, "P1");
  const std::string factor = parameters.size() > 1 ? parameters[1] + '*' : "";
  const std::string x = NameOr(definition.IndependentNames(), 0, "x");
  const std::string y = NameOr(definition.DependentNames(), 0, "y");
  const std::string example(LoadLocalizedString(StringId::Example));
  if (definition.form == Keyword::YScript) {
    return fmt::format("{}temp = {}*{}; {} = {}exp(-temp);", example, rate, x, y, factor);
  }
  const std::string decay = fmt::format("{}exp(-{}*{})", factor, rate, x);
  return example + (definition.form == Keyword::Expression ? decay : y + " = " + decay + ';');
}

}  // namespace kavolt::fit
