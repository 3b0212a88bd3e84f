#include "core/script/straight_line_code.h"

#include "abi/missing.h"
#include "core/script/scanner.h"
#include "core/script/script.h"
#include "coreutil/number_text.h"

namespace kavolt::core {
namespace {

// The functions that scripts know by another name.
constexpr std::pair<std::string_view, std::string_view> kScriptNames[] = {
    {"log", "ln"}, {"log10", "log"}, {"fabs", "abs"}};

[[noreturn]] void FailAsUnsupported(std::string_view statement) {
  Fail("only declarations of doubles and assignments can be compiled, not '{}'", statement);
}

}  // namespace

// The evaluator ignores case, so it sees numbered names.
Variable& StraightLineCode::Declare(std::string_view name) {
  Variable& variable = storage_["v" + std::to_string(variables_.size())];
  if (!variables_.emplace(name, &variable).second) Fail("{} is declared twice", name);
  variable.Set(kMissingValue);
  return variable;
}

void StraightLineCode::DeclareDataset(std::string_view name, std::string_view dataset) {
  datasets_.emplace(name, dataset);
}

void StraightLineCode::Compile(std::string_view code) {
  const std::string plain = WithoutComments(code);
  for (std::string_view statement : platform::Split(plain, ';')) {
    if (!platform::Trim(statement).empty()) CompileStatement(platform::Trim(statement));
  }
}

void StraightLineCode::CompileStatement(std::string_view statement) {
  Scanner input(statement);
  std::string_view name = input.TakeName();
  if (name == "const") name = input.TakeName();
  if (name == "double") {
    for (std::string_view declarator : coreutil::SplitArguments(input.Rest())) {
      Scanner declaration(declarator);
      const std::string_view declared = declaration.TakeName();
      if (declared.empty()) FailAsUnsupported(statement);
      Variable& variable = Declare(declared);
      if (!declaration.AtEnd()) CompileAssignment(variable, declaration);
    }
  } else if (const auto found = variables_.find(name); found != variables_.end()) {
    CompileAssignment(*found->second, input);
  } else if (!name.empty() && input.Take("=")) {
    Fail("{} is not declared", name);
  } else {
    FailAsUnsupported(statement);
  }
}

void StraightLineCode::CompileAssignment(Variable& variable, Scanner& input) {
  std::string combine;
  for (std::string_view symbol : {"+", "-", "*", "/"}) {
    if (combine.empty() && input.Take(symbol)) combine = variable.Name() + symbol.front();
  }
  input.Expect("=");
  const std::string value = Translate(input.Rest());
  const std::string text = combine.empty() ? value : combine + '(' + value + ')';
  assignments_.emplace_back(&variable, Expression(core_, text, storage_));
}

std::string StraightLineCode::Translate(std::string_view expression) const {
  std::string script;
  for (Scanner input(expression); !input.AtEnd();) {
    if (const std::string_view name = input.TakeName(); !name.empty()) {
      script += ' ' + TranslateName(name, input) + ' ';
      continue;
    }
    // A number is passed whole, so that its exponent is not taken for a name.
    std::string_view rest = input.Rest();
    const bool isNumber = coreutil::TakeNumber(rest).has_value();
    const std::size_t length = isNumber ? input.Rest().size() - rest.size() : 1;
    script.append(input.Rest().substr(0, length)).append(isNumber ? " " : "");
    input.Skip(length);
  }
  return script;
}

std::string StraightLineCode::TranslateName(std::string_view name, Scanner& input) const {
  if (const auto found = variables_.find(name); found != variables_.end()) {
    return found->second->Name();
  }
  if (const auto found = datasets_.find(name); found != datasets_.end()) {
    return input.Take("[") ? found->second + "[1 +" : found->second;
  }
  for (const auto& [cName, scriptName] : kScriptNames) {
    if (name == cName) return std::string(scriptName);
  }
  if (!IsBuiltInName(name)) Fail("{} is not declared", name);
  return std::string(name);
}

}  // namespace kavolt::core
