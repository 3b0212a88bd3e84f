// A fit sets its variables and evaluates its formula on every row of its data. Once the records
// hold the core's notes of the variable and of the compiled formula, those requests are answered
// from the notes alone, ahead of the request table, with the table's answer. The setting reports
// its change as the table would; the formula, which reads only variables, changes nothing.
#pragma once

#include <exception>

#include "abi/formula_records.h"
#include "abi/host.h"
#include "abi/requests.h"
#include "core/core.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"

namespace kavolt::core {

// What SetVariable does with a record whose variable the core has noted.
inline bool SetNotedVariable(const abi::VariableSetting* setting) {
  if (setting == nullptr || setting->found == 0 || setting->kind == abi::kParameterLink) {
    return false;
  }
  abi::FromWord<Variable*>(setting->found)->Set(setting->value);
  return true;
}

// The formula that EvaluatePrepared can evaluate from the note alone; null for any other request.
inline const Expression* NotedExpression(Core& core, const abi::PreparedText* text,
                                         const double* value) {
  if (text == nullptr || value == nullptr) return nullptr;
  return core.Script().KeptExpression(*text);
}

[[gnu::cold, gnu::noinline]] inline abi::Word RefuseNoted(Core& core, const std::exception& error) {
  core.Objects().NoteCause(error.what());
  return abi::kRefused;
}

// What EvaluatePrepared does with it.
inline abi::Word EvaluateNoted(Core& core, const Expression& expression, double* value) {
  try {
    *value = expression.Evaluate();
    return abi::kDone;
  } catch (const std::exception& error) {
    return RefuseNoted(core, error);
  }
}

}  // namespace kavolt::core
