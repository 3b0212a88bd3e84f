// The script's numeric variables and their table.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace kavolt::core {

// A numeric variable. Compiled expressions keep its address, so it is never destroyed, only made
// undefined.
class Variable {
 public:
  Variable() = default;
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

  const std::string& Name() const { return name_; }
  bool IsDefined() const { return value_ != nullptr; }

  double Get() const { return *value_; }  // Requires IsDefined().
  // Where its number is kept: its own place, or the one it is linked to; null while undefined.
  const double* Place() const { return value_; }

  void Set(double value) {
    if (!IsDefined()) value_ = &own_;
    *value_ = value;
  }

  // Makes the variable stand for a number that is kept elsewhere, until it is made undefined.
  void LinkTo(double& value) { value_ = &value; }
  void Undefine() { value_ = nullptr; }

 private:
  friend class VariableTable;

  double* value_ = nullptr;
  double own_ = 0;
  std::string name_;
};

class VariableTable {
 public:
  // A name not met before gives an undefined variable.
  Variable& operator[](std::string_view name) {
    if (const auto found = variables_.find(name); found != variables_.end()) return found->second;
    Variable& variable = variables_[std::string(name)];
    variable.name_ = name;
    return variable;
  }

  // Undefines every variable whose name starts with the prefix.
  void UndefineStartingWith(std::string_view prefix) {
    for (auto& [name, variable] : variables_) {
      if (name.size() >= prefix.size() &&
          platform::EqualsNoCase(name.substr(0, prefix.size()), prefix)) {
        variable.Undefine();
      }
    }
  }

  // Each defined variable, in the order of their names.
  template <class Visit>
  void ForEachDefined(Visit visit) const {
    for (const auto& [name, variable] : variables_) {
      if (variable.IsDefined()) visit(variable);
    }
  }

  // Null if the name was never met; the variable may still be undefined.
  const Variable* Find(std::string_view name) const {
    const auto found = variables_.find(name);
    return found != variables_.end() ? &found->second : nullptr;
  }

 private:
  platform::NameMap<Variable> variables_;
};

}  // namespace kavolt::core
