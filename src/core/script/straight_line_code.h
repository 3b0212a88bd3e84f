// Straight-line Kavolt C, run without a compiler.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/script/expression.h"

namespace kavolt::core {

class Scanner;

// The part of Kavolt C that needs no compiler: declarations of doubles and assignments. As in C,
// case counts, log is the natural logarithm and rows count from 0; unlike C, every number is real.
// The code has variables of its own. Whatever fails throws ScriptError.
class StraightLineCode {
 public:
  explicit StraightLineCode(Core& core) : core_(core) {}

  Variable& Declare(std::string_view name);

  // Lets the code write name[row] and size(name).
  void DeclareDataset(std::string_view name, std::string_view dataset);

  void Compile(std::string_view code);

  void Run() const {
    for (const auto& [variable, value] : assignments_) variable->Set(value.Evaluate());
  }

  // Whether running it asks for nothing beyond its variables.
  bool IsSelfContained() const {
    return std::ranges::all_of(
        assignments_, [](const auto& assignment) { return assignment.second.IsSelfContained(); });
  }

  // Each declared variable that holds a value, by its name.
  template <class Visit>
  void ForEachValue(Visit visit) const {
    for (const auto& [name, variable] : variables_) {
      if (variable->IsDefined()) visit(name, variable->Get());
    }
  }

 private:
  void CompileStatement(std::string_view statement);
  void CompileAssignment(Variable& variable, Scanner& input);
  std::string Translate(std::string_view expression) const;
  std::string TranslateName(std::string_view name, Scanner& input) const;

  Core& core_;
  VariableTable storage_;
  std::map<std::string, Variable*, std::less<>> variables_;
  std::map<std::string, std::string, std::less<>> datasets_;
  std::vector<std::pair<Variable*, Expression>> assignments_;
};

}  // namespace kavolt::core
