#include "fit/engine/library/script_function.h"

#include <fmt/core.h>

#include <algorithm>

#include "abi/missing.h"
#include "fit/engine/library/lists.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

// Equations end at a comma, a semicolon or a line end, but not inside brackets.
std::vector<std::string_view> SplitEquations(std::string_view text) {
  std::vector<std::string_view> equations;
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ';';
    depth += (c == '(' || c == '[') - (c == ')' || c == ']');
    if (c != ';' && (depth > 0 || (c != ',' && c != '\n' && c != '\r'))) continue;
    const std::string_view equation = platform::Trim(text.substr(start, i - start));
    if (!equation.empty()) equations.push_back(equation);
    start = i + 1;
    depth = 0;
  }
  return equations;
}

bool IsName(std::string_view text) {
  return !text.empty() && platform::IsLetter(text.front()) && std::ranges::all_of(text, [](char c) {
    return platform::IsLetter(c) || platform::IsDigit(c) || c == '_';
  });
}

// A script of nothing but assignments "name = expression", one a statement, does what its
// equations would do, and they need not pass through the script engine row by row. Anything that
// might be more (a command, a block, a text, a comment, a substitution, a compound assignment)
// stays a script.
bool IsStraightLine(std::string_view script) {
  constexpr std::string_view kScriptOnly = "{}\"%$'";
  if (script.find_first_of(kScriptOnly) != script.npos || script.find("//") != script.npos ||
      script.find("/*") != script.npos) {
    return false;
  }
  int depth = 0;
  for (char c : script) {
    depth += (c == '(' || c == '[') - (c == ')' || c == ']');
    if (c == ',' && depth == 0) return false;
  }
  const std::vector<std::string_view> statements = SplitEquations(script);
  return !statements.empty() && std::ranges::all_of(statements, [](std::string_view statement) {
    const std::size_t equals = statement.find('=');
    return equals != statement.npos && statement.substr(equals + 1, 1) != "=" &&
           IsName(platform::Trim(statement.substr(0, equals)));
  });
}

// Whether `name` stands in `expression` as a name of its own, in letters of either case.
bool Names(std::string_view expression, std::string_view name) {
  const auto isNamePart = [](char c) {
    return platform::IsLetter(c) || platform::IsDigit(c) || c == '_';
  };
  for (std::size_t i = 0; i < expression.size();) {
    if (!isNamePart(expression[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < expression.size() && isNamePart(expression[end])) ++end;
    if (platform::EqualsNoCase(expression.substr(i, end - i), name)) return true;
    i = end;
  }
  return false;
}

std::string_view WithoutTerminator(std::string_view text) {
  text = platform::Trim(text);
  return text.substr(0, text.size() - (text.ends_with(';') ? 1 : 0));
}

}  // namespace

ScriptFunction::ScriptFunction(const HostLink& host, const FitFuncDef& definition) : host_(host) {
  for (std::string& name : definition.IndependentNames()) independents_.push_back({name});
  const auto text = definition.form == Keyword::YScript
                        ? definition.formula
                        : host.AskText(abi::Request::PrepareFormula, definition.formula.c_str());
  if (!text) {
    problem_ = "it is too long, or a substitution in it fails";
    return;
  }
  if (platform::Trim(*text).empty()) return;
  problem_.reset();

  if (definition.form == Keyword::Expression) {
    results_.push_back({std::string(WithoutTerminator(*text))});
    if (definition.numDepend > 1) problem_ = "an expression gives only one dependent variable";
    inOneVariable_ = independents_.size() == 1;
    return;
  }
  for (const std::string& name : definition.DependentNames()) results_.push_back({name});
  if (definition.form == Keyword::Equations) {
    ParseEquations(*text);
    TakeSoleEquation();
    return;
  }
  if (!definition.HasDerivatives() && IsStraightLine(*text)) {
    ParseEquations(*text);
    TakeSoleEquation();
    if (!problem_) return;
    problem_.reset();
    equations_.clear();
    resultEquations_.clear();
  }
  script_ = Prepared{*text};
  for (const Prepared& result : results_) assigned_.push_back({result.text});
  if (definition.HasDerivatives()) DeclareDerivatives(definition);
}

void ScriptFunction::ParseEquations(std::string_view text) {
  for (std::string_view equation : SplitEquations(text)) {
    if (ItemName(equation).empty() || ItemValue(equation).empty()) {
      problem_ = fmt::format("'{}' is not of the form name = expression", equation);
    }
    equations_.push_back({{std::string(ItemName(equation))}, {std::string(ItemValue(equation))}});
  }
  for (const Prepared& dependent : results_) {
    const auto isSet = [&](const Equation& each) {
      return platform::EqualsNoCase(each.variable.name, dependent.text);
    };
    const auto last = std::ranges::find_if(equations_.rbegin(), equations_.rend(), isSet);
    if (last == equations_.rend()) {
      if (!problem_) problem_ = fmt::format("no equation gives {}", dependent.text);
      continue;
    }
    resultEquations_.push_back(static_cast<std::size_t>(equations_.rend() - last) - 1);
  }
}

// One equation that gives the one dependent variable of the one independent, and does not read
// what it sets, is that variable's expression, and is evaluated as such, a run of rows at once
// where the core can. The variable is still set as the equation sets it: to each value in turn,
// and after a run to the value of its last evaluation.
void ScriptFunction::TakeSoleEquation() {
  if (problem_ || equations_.size() != 1 || results_.size() != 1 || independents_.size() != 1) {
    return;
  }
  Equation& equation = equations_.front();
  if (Names(equation.expression.text, equation.variable.name)) return;
  sets_ = std::move(equation.variable);
  results_.front() = std::move(equation.expression);
  equations_.clear();
  resultEquations_.clear();
  inOneVariable_ = true;
}

// A script need not set the derivatives by the parameters that stay fixed.
void ScriptFunction::DeclareDerivatives(const FitFuncDef& definition) {
  for (const std::string& parameter : definition.ParameterNames()) {
    for (const std::string& dependent : definition.DependentNames()) {
      derivatives_.push_back({dependent + '\'' + parameter});
      SetVariable(host_, derivatives_.back().text, 0);
    }
  }
}

// For the formula that reads only variables, the core evaluates the whole run at once where it
// can; else the same two requests as Evaluate, with what stays the same from one point to the
// next looked up once.
bool ScriptFunction::EvaluateRun(std::span<const double> x, double* y, std::uint8_t* given) {
  bool all = true;
  if (!ReadsOnlyVariables() || !host_.IsConnected()) {
    for (std::size_t i = 0; i < x.size(); ++i) all &= given[i] = Evaluate(&x[i], y + i, nullptr);
    return all;
  }
  if (const RunAnswer answer = EvaluateShiftedRun(x, y, {}); answer != RunAnswer::NotServed) {
    std::fill_n(given, x.size(), static_cast<std::uint8_t>(answer == RunAnswer::Done));
    return answer == RunAnswer::Done;
  }
  const abi::HostCallback ask = host_.Callback();
  const abi::Word context = host_.Context();
  Variable& variable = independents_.front();
  const abi::Word name = abi::ToWord(variable.name.c_str());
  const abi::Word setting = abi::ToWord(&variable.setting);
  Prepared& formula = results_.front();
  formula.record.text = formula.text.c_str();
  const abi::Word record = abi::ToWord(&formula.record);
  constexpr auto kSet = static_cast<std::int32_t>(abi::Request::SetVariable);
  constexpr auto kEvaluate = static_cast<std::int32_t>(abi::Request::EvaluatePrepared);
  for (std::size_t i = 0; i < x.size(); ++i) {
    variable.setting.value = x[i];
    all &= given[i] = ask(context, kSet, name, setting) == abi::kDone &&
                      ask(context, kEvaluate, record, abi::ToWord(y + i)) == abi::kDone &&
                      SetsResult(y[i]);
  }
  return all;
}

// The core serves a run once it has noted the variable and compiled the formula, which a point's
// own evaluation has it do.
ScriptFunction::RunAnswer ScriptFunction::EvaluateShiftedRun(std::span<const double> x, double* y,
                                                             std::span<const Shift> shifts,
                                                             Parts parts) {
  Variable& variable = independents_.front();
  Prepared& formula = results_.front();
  if (!ReadsOnlyVariables() || !host_.IsConnected() || variable.setting.found == 0 ||
      formula.record.compiled == 0) {
    return RunAnswer::NotServed;
  }
  places_.clear();
  shiftedValues_.clear();
  shiftedY_.clear();
  for (const Shift& shift : shifts) {
    places_.push_back(shift.place);
    shiftedValues_.push_back(shift.value);
    shiftedY_.push_back(shift.y);
  }
  abi::FormulaRun run{.variable = &variable.setting,
                      .x = x.data(),
                      .count = static_cast<std::int32_t>(x.size()),
                      .y = y,
                      .shifts = static_cast<std::int32_t>(shifts.size()),
                      .places = places_.data(),
                      .shiftedValues = shiftedValues_.data(),
                      .shiftedY = shiftedY_.data(),
                      .partRows = parts.rows,
                      .consume = parts.take,
                      .consumer = parts.context};
  // The last evaluation is the last shift's at the last row, whose value a part's taker may turn
  // into a difference: it is kept as the part arrives.
  LastValue last{
      .row = x.size() - 1, .values = shifts.empty() ? y : shifts.back().y, .parts = parts};
  if (sets_ && !x.empty() && parts.take != nullptr) {
    run.consume = [](void* context, std::int32_t first, std::int32_t count) {
      auto& kept = *static_cast<LastValue*>(context);
      if (kept.row >= static_cast<std::size_t>(first) &&
          kept.row < static_cast<std::size_t>(first) + static_cast<std::size_t>(count)) {
        kept.value = kept.values[kept.row];
      }
      kept.parts.take(kept.parts.context, first, count);
    };
    run.consumer = &last;
  }
  formula.record.text = formula.text.c_str();
  const abi::Word answer = host_.Callback()(
      host_.Context(), static_cast<std::int32_t>(abi::Request::EvaluatePreparedRun),
      abi::ToWord(&formula.record), abi::ToWord(&run));
  if (answer == abi::kDone && !x.empty()) {
    variable.setting.value = x.back();
    if (parts.take == nullptr) last.value = last.values[last.row];
    if (!SetsResult(last.value)) return RunAnswer::Refused;
  }
  if (answer == abi::kDone) return RunAnswer::Done;
  return answer == abi::kUnknownRequest ? RunAnswer::NotServed : RunAnswer::Refused;
}

bool ScriptFunction::EvaluateAll(const double* x, double* y, double* derivatives) {
  if (problem_) return false;
  for (Variable& independent : independents_) {
    if (!Set(independent, *x++)) return false;
  }
  if (!equations_.empty()) return EvaluateEquations(y);
  if (script_ && !RunScript()) return false;
  return ReadAll(results_, y) && (derivatives == nullptr || ReadAll(derivatives_, derivatives));
}

// A script that skips its assignment must not leave the value of the previous row.
bool ScriptFunction::RunScript() {
  for (Variable& dependent : assigned_) Set(dependent, kMissingValue);
  return Run(*script_, nullptr);
}

// What the equations gave needs no asking again.
bool ScriptFunction::EvaluateEquations(double* y) {
  for (auto& [variable, expression, value] : equations_) {
    if (!Run(expression, &value) || !Set(variable, value)) return false;
  }
  for (std::size_t equation : resultEquations_) *y++ = equations_[equation].value;
  return true;
}

bool ScriptFunction::ReadAll(std::vector<Prepared>& expressions, double* values) const {
  for (Prepared& expression : expressions) {
    if (!Run(expression, values++)) return false;
  }
  return true;
}

}  // namespace kavolt::fit
